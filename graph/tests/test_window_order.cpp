#include "graph/WindowOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The stack as a list from the top down.
class FakeStack : public WindowStack {
public:
    void PlaceBehind(int32_t window, int32_t front) override
    {
        std::erase(order, window);
        const auto at = front < 0 ? order.begin() : std::find(order.begin(), order.end(), front) + 1;
        order.insert(at, window);
    }
    std::vector<int32_t> order;
};

} // namespace

TEST(RestoreWindowOrder, GraphsEndInTheirSavedOrderWhateverTheRestoringOrder)
{
    struct Case {
        std::vector<int64_t> counters; // of windows 0, 1, 2
        std::vector<int32_t> restoring;
        std::vector<int32_t> expected; // from the top down
    } cases[] = {
        {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
        {{0, 1, 2}, {2, 1, 0}, {0, 1, 2}},
        {{5, 3, 9}, {0, 2, 1}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        std::vector<StackedWindow> windows;
        FakeStack stack;
        for (int32_t id = 0; id < 3; ++id) {
            windows.push_back({id, c.counters[static_cast<size_t>(id)], false});
            stack.order.insert(stack.order.begin(), id); // each new window opens on top
        }
        for (int32_t id : c.restoring)
            RestoreWindowOrder(id, windows, stack);
        EXPECT_EQ(stack.order, c.expected);
        EXPECT_TRUE(std::all_of(windows.begin(), windows.end(), [](const StackedWindow& w) { return w.placed; }));
    }
}

TEST(RestoreWindowOrder, AnAlreadyPlacedOtherWindowCountsButAnUnplacedOneDoesNot)
{
    // The information window (id 7, counter 1) is open and placed; graph 1
    // (counter 4) is not restored yet.
    std::vector<StackedWindow> windows = {{0, 2, false}, {1, 4, false}, {7, 1, true}};
    FakeStack stack;
    stack.order = {0, 1, 7};
    RestoreWindowOrder(0, windows, stack);
    EXPECT_EQ(stack.order, (std::vector<int32_t>{1, 7, 0}));
}
