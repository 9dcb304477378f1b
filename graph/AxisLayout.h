#pragma once
// Where the pieces of one axis go: tick labels, grid lines, tick marks and
// axis lines, in client pixels around the plot rectangle. Side 1 is the
// bottom (X axis) or left (Y axis) side of the plot rectangle, side 2 the top
// or right side. Text sizes are measured by the caller in its fonts.

#include "graph/PlotGeometry.h"
#include "graph/TickLabelText.h"

enum class AxisKind { X, Y };
enum class AxisSide { Side1, Side2 };

struct TextSize {
    int width = 0;
    int height = 0;
};

// The measured sizes of the pieces of one tick label: the main text and the
// suffix in the label font, " x " in the font of the multiplication sign,
// "10" in the label font, the exponent in the exponent font. Pieces that the
// label lacks are left at 0.
struct TickLabelMetrics {
    TextSize main;
    TextSize timesSign;
    TextSize ten;
    TextSize exponent;
    TextSize suffix;
};

// Where each piece of a label starts, from the label's top-left corner, and
// the label's size.
struct TickLabelLayout {
    int width = 0;
    int height = 0;
    PixelPoint main;
    PixelPoint timesSign;
    PixelPoint ten;
    PixelPoint exponent;
    PixelPoint suffix;
};

// Lays a label out on one line; the exponent stands raised above the others,
// which are moved down by a tenth of its height.
TickLabelLayout LayoutTickLabel(const TickLabelText& label, const TickLabelMetrics& metrics);

// Pixels between the plot rectangle and the labels on a side, more when that
// side has tick marks pointing out of the plot.
int TickLabelGap(AxisKind axis, bool outsideTickMarks, int tickLength);

// Top-left corner of a label for the tick at client pixel `tick` (x on the X
// axis, y on the Y axis): centred on the tick, beside the plot rectangle.
PixelPoint PlaceTickLabel(AxisKind axis, AxisSide side, int tick, const PixelRect& plot, TextSize label, int gap);

// A straight run of pixels, from its first to its last pixel (both drawn).
struct PixelSegment {
    PixelPoint from;
    PixelPoint to;

    bool operator==(const PixelSegment&) const = default;
};

// The grid line of a tick, across the inside of the plot rectangle.
PixelSegment GridLine(AxisKind axis, int tick, const PixelRect& plot);
// A first or last grid line that falls on a drawn axis line of the other axis
// is left out.
bool GridLineCoversAxisLine(AxisKind axis, int tick, bool first, bool last, const PixelRect& plot,
                            bool otherAxisLineSide1, bool otherAxisLineSide2);
// The tick mark of a tick on a side of the plot rectangle: `length` pixels
// beside the side, out of the plot or into it.
PixelSegment TickMark(AxisKind axis, AxisSide side, int tick, const PixelRect& plot, int length, bool outside);
// The axis line along a side. The X axis lines run from corner to corner; the
// Y axis lines leave out the top corner (side 1) or the bottom corner (side 2),
// which the X axis lines cover.
PixelSegment AxisLine(AxisKind axis, AxisSide side, const PixelRect& plot);
