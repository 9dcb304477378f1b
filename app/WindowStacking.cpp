#include "app/WindowStacking.h"

#include "graph/WindowOrder.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// The MDI area's stack of the windows being placed, by their index.
class MdiWindowStack : public WindowStack {
public:
    explicit MdiWindowStack(const std::vector<StackedSubWindow>& windows)
        : m_windows(windows)
    {
    }

    void PlaceBehind(int32_t window, int32_t front) override
    {
        QMdiSubWindow* placed = m_windows[static_cast<size_t>(window)].window;
        if (front < 0)
            placed->raise();
        else
            placed->stackUnder(m_windows[static_cast<size_t>(front)].window);
    }

private:
    const std::vector<StackedSubWindow>& m_windows;
};

} // namespace

void RestoreStackingOrder(QMdiArea& area, std::vector<StackedSubWindow> windows)
{
    std::erase_if(windows, [](const StackedSubWindow& stacked) { return stacked.window == nullptr; });
    if (windows.empty())
        return;
    // Activating a window reorders the ones behind it by the area's own
    // activation history, so the topmost is made active before the windows
    // are placed: placing them activates none.
    const auto topmost = std::min_element(windows.begin(), windows.end(),
                                          [](const auto& a, const auto& b) { return a.orderCounter < b.orderCounter; });
    area.setActiveSubWindow(topmost->window);
    std::vector<StackedWindow> order;
    for (size_t i = 0; i < windows.size(); ++i)
        order.push_back({static_cast<int32_t>(i), windows[i].orderCounter, false});
    MdiWindowStack stack(windows);
    for (size_t i = 0; i < windows.size(); ++i)
        RestoreWindowOrder(static_cast<int32_t>(i), order, stack);
}
