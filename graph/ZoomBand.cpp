/*
 * Turns a dragged pixel rectangle into axis limits by measuring each band side from the plot's
 * left or bottom edge and dividing by the axis scale. Pixel y grows downward, so the band's bottom
 * gives the lower Y limit. A log axis is computed in decades first and then turned back into
 * signed values.
 */
#include "graph/ZoomBand.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int Sign(double v)
{
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

} // namespace

PixelRect BandBetween(PixelPoint a, PixelPoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::optional<ZoomLimits> ZoomToBand(PixelPoint anchor, PixelPoint end, const PixelRect& plot, const ZoomLimits& old,
                                     std::array<double, 2> pixelsPerUnit, bool logY)
{
    if (anchor.x == end.x || anchor.y == end.y)
        return std::nullopt;
    const PixelRect band = BandBetween(anchor, end);
    if (!(band.right > plot.left && band.left < plot.right && band.bottom > plot.top && band.top < plot.bottom))
        return std::nullopt;
    const double sx = pixelsPerUnit[0];
    const double sy = pixelsPerUnit[1];
    ZoomLimits zoomed = old;
    if (band.left > plot.left)
        zoomed.xMin = old.xMin + (band.left - plot.left) / sx;
    // Measured from the old xMin, as zoomed.xMin may have moved already: with plot.left 60, xMin 0
    // and 50 pixels per unit, a side at 110 gives 1.
    if (band.right < plot.right)
        zoomed.xMax = old.xMin + (band.right - plot.left) / sx;
    if (!logY) {
        if (band.bottom < plot.bottom)
            zoomed.yMin = old.yMin + (plot.bottom - band.bottom) / sy;
        if (band.top > plot.top)
            zoomed.yMax = old.yMin + (plot.bottom - band.top) / sy;
        return zoomed;
    }
    // The log axis shows |y|: a limit of 0 takes the sign opposite to the
    // other one.
    int s0 = Sign(old.yMin);
    int s1 = Sign(old.yMax);
    if (s0 == 0)
        s0 = -s1;
    if (s1 == 0)
        s1 = -s0;
    const double low = old.logY[0];
    if (band.bottom < plot.bottom) {
        zoomed.logY[0] = low + (plot.bottom - band.bottom) / sy;
        zoomed.yMin = s0 * std::pow(10.0, zoomed.logY[0]);
    }
    if (band.top > plot.top) {
        zoomed.logY[1] = low + (plot.bottom - band.top) / sy;
        zoomed.yMax = s1 * std::pow(10.0, zoomed.logY[1]);
    }
    // Below zero, y falls as |y| grows: decades 1 and 2 give -10 and -100, swapped here to -100
    // and -10, while logY keeps its order.
    if (zoomed.yMax < zoomed.yMin)
        std::swap(zoomed.yMin, zoomed.yMax);
    return zoomed;
}
