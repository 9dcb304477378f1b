/*
 * Finds a restored window's place among those already placed.
 */
#include "graph/WindowOrder.h"

#include <algorithm>

void RestoreWindowOrder(int32_t id, std::vector<StackedWindow>& windows, WindowStack& stack)
{
    auto self = std::find_if(windows.begin(), windows.end(), [id](const StackedWindow& w) { return w.id == id; });
    if (self == windows.end())
        return;
    const StackedWindow* front = nullptr;
    for (const StackedWindow& w : windows) {
        // Unplaced windows are skipped and get their own turn later. With placed counters 2 and 5,
        // counter 7 goes behind 5.
        if (w.id == id || !w.placed || w.counter >= self->counter)
            continue;
        if (!front || w.counter > front->counter)
            front = &w;
    }
    stack.PlaceBehind(id, front ? front->id : -1);
    self->placed = true;
}
