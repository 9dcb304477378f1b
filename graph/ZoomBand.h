#pragma once
// Zooming into the rectangle that the user drew with the middle button: the
// band's sides inside the plot become the new axis limits; a side beyond the
// plot keeps its limit.
#include "graph/PlotGeometry.h"

#include <array>
#include <optional>

struct ZoomLimits {
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    // log10 |y| limits of a log axis.
    std::array<double, 2> logY{};

    bool operator==(const ZoomLimits&) const = default;
};

// The limits after a band from `anchor` to `end`; none when the band has no
// width or height or does not overlap the plot. `pixelsPerUnit` are those of
// the X and Y axes (decades on the log axis).
std::optional<ZoomLimits> ZoomToBand(PixelPoint anchor, PixelPoint end, const PixelRect& plot, const ZoomLimits& old,
                                     std::array<double, 2> pixelsPerUnit, bool logY);

// The band between two points, normalised.
PixelRect BandBetween(PixelPoint a, PixelPoint b);
