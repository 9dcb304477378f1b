#pragma once
// The stacking order of the windows of a loaded project: every window that
// was saved with a stacking position (0 the topmost) goes back to it, in
// whatever order the windows were made.
#include <cstdint>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

struct StackedSubWindow {
    int32_t orderCounter = 0;
    QMdiSubWindow* window = nullptr;
};

// Places the windows, in the order they were made, by the rule of
// `RestoreWindowOrder` and activates the topmost one.
void RestoreStackingOrder(QMdiArea& area, std::vector<StackedSubWindow> windows);
