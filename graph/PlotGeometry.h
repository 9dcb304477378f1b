#pragma once
#include <array>

// A point in whole client pixels.
struct PixelPoint {
    int x = 0;
    int y = 0;

    bool operator==(const PixelPoint&) const = default;
};

// A point in fractional client pixels or in data units.
struct DoublePoint {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const DoublePoint&) const = default;
};

// A rectangle of whole pixels: left and top inside, right and bottom the
// edges as the plot geometry computes them.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// The plot area in fractional client pixels.
struct PlotFrame {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    bool operator==(const PlotFrame&) const = default;
};

// The range to which drawn coordinates are clamped: 30000 pixels beyond the
// screen on every side.
struct PixelClamp {
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;

    bool operator==(const PixelClamp&) const = default;
};

PixelClamp PixelClampForScreen(int screenWidth, int screenHeight);

// The margins of one axis as fractions of the client size across it: the
// X axis's left and right margins, the Y axis's top and bottom margins.
struct AxisMargins {
    double margin1 = 0.0;
    double margin2 = 0.0;
};

// The plot frame in a client area of the given size.
PlotFrame ComputePlotFrame(int clientWidth, int clientHeight, AxisMargins x, AxisMargins y);
// The frame rounded to whole pixels (halves away from zero), each edge within
// a million pixels of the client's origin.
PixelRect RoundPlotFrame(const PlotFrame& frame);

// Pixels per axis unit along a frame extent of `pixels` for the limits
// min..max (decades on a log10 axis).
double PixelsPerUnit(double pixels, double min, double max);

// The four mouse hit bands along the plot rectangle's sides, 2 * halfWidth + 1
// pixels thick: bottom, top, left, right.
std::array<PixelRect, 4> EdgeBands(const PixelRect& plot, int halfWidth);

// The pixel of a tick at `value` on an axis whose shown values start at `min`,
// relative to the plot rectangle's left (X) or top (Y) edge. Shown values are
// axis values times `multiplier`; pass 1 for the decades of a log10 axis.
int TickPixelX(double value, double min, double multiplier, double pixelsPerUnit, const PlotFrame& frame,
               const PixelRect& plot);
int TickPixelY(double value, double min, double multiplier, double pixelsPerUnit, const PlotFrame& frame,
               const PixelRect& plot);
