/*
 * Supplies the two tests for drawing a symbol: a value window slightly wider than the axis limits,
 * and rectangle helpers for the pixel area. Limits 0 and 10 become -0.005 and 10.005.
 */
#include "graph/SymbolWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWidening = 0.0005;

// `limit` moved by `step` (negative: down); a move lost in floating point
// becomes a relative one.
double widened(double limit, double step, double relativeStep)
{
    const double moved = limit + step;
    // Near 1e9 a step of 1e-8 is lost in a double; the fallback with 1e-6 then moves the limit by
    // 1000.
    if (moved != limit)
        return moved;
    return limit + (step < 0 ? -1 : 1) * relativeStep * std::fabs(limit);
}

} // namespace

SymbolValueWindow WidenedSymbolWindow(double xMin, double xMax, double yMin, double yMax, bool timeGraph)
{
    const double relative = timeGraph ? 1e-13 : 1e-6;
    const double dx = kWidening * (xMax - xMin);
    const double dy = kWidening * (yMax - yMin);
    return {widened(xMin, -dx, relative), widened(xMax, dx, relative), widened(yMin, -dy, relative),
            widened(yMax, dy, relative)};
}

PixelRect Grown(const PixelRect& rect, int margin)
{
    return {rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
}

PixelRect Intersected(const PixelRect& a, const PixelRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
