/*
 * Computes the pixel outline of a curve symbol from plain integers, with no drawing.
 * TriangleDistancesFor depends only on shape and size, so one result can serve every symbol of a
 * curve; SymbolOutlineAt takes it as an argument and uses it for the two triangles only.
 */
#include "graph/SymbolGeometry.h"

#include <cmath>

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
// The two factors are these decimal values, not exact thirds.
constexpr double kApexShare = 0.66666666666667;
constexpr double kBaseShare = 0.33333333333333;

} // namespace

TriangleDistances TriangleDistancesFor(int shape, int halfSize)
{
    if (shape != SymbolTriangleUp && shape != SymbolTriangleDown)
        return {};
    const double h = halfSize * kSqrt3;
    int apex = static_cast<int>(std::trunc(h * kApexShare));
    if (h * kApexShare - apex >= 0.5)
        ++apex;
    int base = static_cast<int>(std::trunc(h * kBaseShare));
    // The base is rounded on what the apex left over, so the two add up to the rounded height.
    // Half size 5: h is 8.66, apex 5.77 becomes 6, base starts at 2, and the remaining 0.66 lifts
    // it to 3.
    if (h - apex - base >= 0.5)
        ++base;
    return {apex, base};
}

SymbolOutline SymbolOutlineAt(int x, int y, int shape, int c, int edgeWidth, TriangleDistances d)
{
    SymbolOutline outline;
    outline.box = {x - c, y - c, x + c + 1, y + c + 1};
    switch (shape) {
    case SymbolCircle: outline.kind = SymbolOutline::Ellipse; break;
    case SymbolTriangleUp:
        outline.kind = SymbolOutline::Polygon;
        outline.points = {{{x, y - d.apex}, {x - c, y + d.base}, {x + c, y + d.base}}};
        outline.pointCount = 3;
        break;
    case SymbolTriangleDown:
        outline.kind = SymbolOutline::Polygon;
        outline.points = {{{x, y + d.apex}, {x - c, y - d.base}, {x + c, y - d.base}}};
        outline.pointCount = 3;
        break;
    case SymbolDiamond:
        outline.kind = SymbolOutline::Polygon;
        outline.points = {{{x, y - c}, {x - c, y}, {x, y + c}, {x + c, y}}};
        outline.pointCount = 4;
        break;
    case SymbolCross: {
        // At c = 3 a thin line ends at x + 4, so pixel x + 3 is still drawn.
        const int e = edgeWidth < 2 ? 1 : 0;
        outline.kind = SymbolOutline::Cross;
        outline.points = {{{x - c, y - c}, {x + c + e, y + c + e}, {x + c, y - c}, {x - c - e, y + c + e}}};
        outline.pointCount = 4;
        break;
    }
    default: outline.kind = SymbolOutline::Box; break;
    }
    return outline;
}
