#pragma once
// The stacking order of the windows of a project being read: every window
// was saved with a counter, a smaller one further in front. Each graph is put
// right behind the placed window with the next smaller counter, or on top
// when there is none, so the windows end in their saved order whatever the
// order they are restored in.
#include <cstdint>
#include <vector>

// A window that takes part: its counter and whether it is in its place yet.
struct StackedWindow {
    int32_t id = 0;
    int64_t counter = 0;
    bool placed = false;
};

// The windowing system's stack, kept apart so the rule runs in tests.
class WindowStack {
public:
    virtual ~WindowStack() = default;
    // Moves `window` right behind `front`, or to the top when `front` is -1,
    // without activating, moving or sizing it.
    virtual void PlaceBehind(int32_t window, int32_t front) = 0;
};

// Places window `id` of `windows` by its counter and marks it placed.
void RestoreWindowOrder(int32_t id, std::vector<StackedWindow>& windows, WindowStack& stack);
