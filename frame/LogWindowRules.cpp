/*
 * Works out the information window's first place, whether a stored one is used, and its font
 * height.
 */
#include "frame/LogWindowRules.h"

#include "core/WindowPlacement.h"

#include <algorithm>

namespace frame {

WINDOWPLACEMENT DefaultLogPlacement(int clientWidth, int clientHeight)
{
    const ChildWindowSize size = DefaultChildWindowSize(clientWidth, clientHeight);
    WINDOWPLACEMENT placement;
    StoreGeometry({clientWidth - size.width, 0, size.width, size.height}, placement);
    return placement;
}

bool UsesStoredLogPlacement(const WINDOWPLACEMENT& stored, int stackingOrder, bool remember)
{
    return stackingOrder >= 0 || (remember && stored.normalRight > stored.normalLeft);
}

int LogFontPixelHeight(int points, int dpiY)
{
    // Adding 0.5 rounds to the nearest pixel: 5 points at 96 dpi are held at 10, and 10 * 96 / 72
    // = 13.33 gives 13.
    return static_cast<int>(std::clamp(points, 10, 40) * dpiY / 72.0 + 0.5);
}

} // namespace frame
