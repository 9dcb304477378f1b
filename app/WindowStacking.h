#pragma once
// The stacking order of the windows of a loaded project: every window that
// was saved with a stacking position (0 the topmost) goes back to it, in
// whatever order the windows were made.
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdint>
#include <vector>

class QMdiArea;

// A window the open made; one closed before the windows are placed (the
// open answers events while it computes) is null here.
struct StackedSubWindow {
    int32_t orderCounter = 0;
    QPointer<QMdiSubWindow> window;
};

// Places the windows that still stand, in the order they were made, by the
// rule of `RestoreWindowOrder` and activates the topmost one.
void RestoreStackingOrder(QMdiArea& area, std::vector<StackedSubWindow> windows);
