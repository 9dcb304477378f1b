#include "app/WindowStacking.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

void RestoreStackingOrder(QMdiArea& area, std::vector<StackedWindow> windows)
{
    std::erase_if(windows, [](const StackedWindow& stacked) { return stacked.window == nullptr; });
    if (windows.empty())
        return;
    std::stable_sort(windows.begin(), windows.end(),
                     [](const StackedWindow& a, const StackedWindow& b) { return a.orderCounter > b.orderCounter; });
    for (const StackedWindow& stacked : windows)
        stacked.window->raise();
    area.setActiveSubWindow(windows.back().window);
}
