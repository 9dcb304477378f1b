#include "frame/LogWindowRules.h"

#include <algorithm>

namespace frame {

namespace {

constexpr int kShowNormal = 1;

int halfWithin(int extent, int smallest, int largest)
{
    return std::min(std::clamp(extent / 2, smallest, largest), extent);
}

} // namespace

WINDOWPLACEMENT DefaultLogPlacement(int clientWidth, int clientHeight)
{
    const int width = halfWithin(std::max(clientWidth, 0), 300, 600);
    const int height = halfWithin(std::max(clientHeight, 0), 200, 400);
    WINDOWPLACEMENT placement;
    placement.length = static_cast<int32_t>(WINDOWPLACEMENT::kImageSize);
    placement.showCommand = kShowNormal;
    placement.normalLeft = clientWidth - width;
    placement.normalTop = 0;
    placement.normalRight = clientWidth;
    placement.normalBottom = height;
    return placement;
}

bool UsesStoredLogPlacement(const WINDOWPLACEMENT& stored, int stackingOrder, bool remember)
{
    return stackingOrder >= 0 || (remember && stored.normalRight > stored.normalLeft);
}

int LogFontPixelHeight(int points, int dpiY)
{
    return static_cast<int>(std::clamp(points, 10, 40) * dpiY / 72.0 + 0.5);
}

} // namespace frame
