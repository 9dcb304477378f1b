#pragma once
// Scaling, clamping and rounding of a stroke's exact points into device
// points: the stroke builder rounds as it builds, and a repaint at another
// client size scales first. Both give the same point for the same size.
#include "graph/PlotGeometry.h"

#include <cstdint>

// RoundToInteger (halves away from zero) for a value already clamped to the
// pixel limits, without branches: every point of every stroke is rounded,
// and the halves fall either way at random.
inline int RoundClampedPixel(double v)
{
    const auto whole = static_cast<int64_t>(v);
    const double fraction = v - static_cast<double>(whole);
    return static_cast<int>(whole + (fraction >= 0.5) - (fraction <= -0.5));
}

// Scales points to the client size and clamps and rounds them into device
// points; a NaN, which the stroke builder never leaves, goes to 0 as it does
// in RoundToInteger.
struct DeviceMap {
    double scaleX = 1.0, scaleY = 1.0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;

    DeviceMap() = default;
    DeviceMap(double sx, double sy, const PixelClamp& clamp)
        : scaleX(sx)
        , scaleY(sy)
        , xMin(clamp.xMin)
        , xMax(clamp.xMax)
        , yMin(clamp.yMin)
        , yMax(clamp.yMax)
    {
    }

    PixelPoint operator()(DoublePoint p) const
    {
        double x = p.x * scaleX;
        double y = p.y * scaleY;
        x = x != x ? 0 : (x < xMin ? xMin : (x > xMax ? xMax : x));
        y = y != y ? 0 : (y < yMin ? yMin : (y > yMax ? yMax : y));
        return {RoundClampedPixel(x), RoundClampedPixel(y)};
    }
};
