#pragma once
// Which points of a curve get a symbol: those whose pixel lies in the plot
// rectangle grown by the largest symbol, and whose data value lies within the
// axis limits widened by a little, so that a symbol just on a limit is drawn
// while one beyond it is not, whatever its pixel.
#include "graph/PlotGeometry.h"

struct SymbolValueWindow {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    // Bounds included.
    bool Contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// The limits widened by 0.0005 of their range on each side. Where that
// leaves a limit unchanged in floating point (a range too narrow for its
// values), the limit moves by a relative step of its own size instead:
// 1e-13 in graphs of time functions, 1e-6 in coordinate graphs.
SymbolValueWindow WidenedSymbolWindow(double xMin, double xMax, double yMin, double yMax, bool timeGraph);

// A rectangle grown by `margin` pixels on every side.
PixelRect Grown(const PixelRect& rect, int margin);
// The part two rectangles share (empty: right not beyond left).
PixelRect Intersected(const PixelRect& a, const PixelRect& b);
