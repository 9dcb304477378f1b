/*
 * Computes integer pixel geometry for one axis from numbers the caller supplies; nothing is drawn,
 * measured or remembered here. A label goes through three steps: LayoutTickLabel turns measured
 * text sizes into piece offsets and a total size, TickLabelGap gives the distance from the plot,
 * and PlaceTickLabel turns that size and gap into a corner to which the offsets are added. Client
 * y grows downward, so side 1 of the X axis has the larger y while side 1 of the Y axis has the
 * smaller x, which is why the signs differ between the axes.
 */
#include "graph/AxisLayout.h"

#include "formula/NumericRoutines.h"

#include <cmath>

namespace {

constexpr int kXLabelGap = 5;
constexpr int kYLabelGap = 6;

} // namespace

TickLabelLayout LayoutTickLabel(const TickLabelText& label, const TickLabelMetrics& m)
{
    TickLabelLayout layout;
    if (!label.ten) {
        layout.suffix = {m.main.width + 1, 0};
        layout.width = m.main.width + (label.suffix.empty() ? 0 : 1 + m.suffix.width);
        layout.height = m.main.height;
        return layout;
    }
    // Rounded up, so an exponent 12 pixels high pushes the other pieces down by 2.
    const int raise = static_cast<int>(std::ceil(m.exponent.height * 0.1));
    layout.main = {0, raise};
    // Centred on the height of "10": with heights 16 and 10 and a raise of 2 the sign starts at y
    // 5.
    layout.timesSign = {m.main.width, raise + (m.ten.height - m.timesSign.height) / 2};
    layout.ten = {m.main.width + m.timesSign.width, raise};
    layout.exponent = {layout.ten.x + m.ten.width + 1, 0};
    layout.suffix = {layout.exponent.x + m.exponent.width + 1, raise};
    layout.width = layout.exponent.x + m.exponent.width + (label.suffix.empty() ? 0 : 1 + m.suffix.width);
    layout.height = raise + m.ten.height;
    return layout;
}

int TickLabelGap(AxisKind axis, bool outsideTickMarks, int tickLength)
{
    if (axis == AxisKind::X)
        return outsideTickMarks ? tickLength + 4 : kXLabelGap;
    return outsideTickMarks ? tickLength + 6 : kYLabelGap;
}

PixelPoint PlaceTickLabel(AxisKind axis, AxisSide side, int tick, const PixelRect& plot, TextSize label, int gap)
{
    using formula::RoundToInteger;
    if (axis == AxisKind::X) {
        const int left = tick - RoundToInteger(label.width * 0.5);
        return {left, side == AxisSide::Side1 ? plot.bottom + gap : plot.top - gap - label.height};
    }
    const int top = tick - RoundToInteger(label.height * 0.5);
    return {side == AxisSide::Side1 ? plot.left - gap - label.width : plot.right + gap, top};
}

PixelSegment GridLine(AxisKind axis, int tick, const PixelRect& plot)
{
    if (axis == AxisKind::X)
        return {{tick, plot.bottom - 1}, {tick, plot.top + 1}};
    return {{plot.left, tick}, {plot.right - 1, tick}};
}

bool GridLineCoversAxisLine(AxisKind axis, int tick, bool first, bool last, const PixelRect& plot,
                            bool otherAxisLineSide1, bool otherAxisLineSide2)
{
    // The comparisons take in ticks beyond the corner as well as on it. On the Y axis the first
    // tick is the lowest one, hence the largest y.
    if (axis == AxisKind::X)
        return (first && otherAxisLineSide1 && tick <= plot.left) || (last && otherAxisLineSide2 && tick >= plot.right);
    return (first && otherAxisLineSide1 && tick >= plot.bottom) || (last && otherAxisLineSide2 && tick <= plot.top);
}

PixelSegment TickMark(AxisKind axis, AxisSide side, int tick, const PixelRect& plot, int length, bool outside)
{
    // Side 1 lies at the larger y (X axis) or the smaller x (Y axis).
    const bool side1 = side == AxisSide::Side1;
    if (axis == AxisKind::X) {
        const int edge = side1 ? plot.bottom : plot.top;
        // Side 2 pointing inward also gives +1, because down from the top edge enters the plot. An
        // outward mark of length 4 at bottom 200 covers pixels 201 to 204, leaving the axis line's
        // own pixel alone.
        const int step = (side1 == outside) ? 1 : -1; // down leaves the plot on side 1
        return {{tick, edge + step}, {tick, edge + step * length}};
    }
    const int edge = side1 ? plot.left : plot.right;
    const int step = (side1 == outside) ? -1 : 1;
    return {{edge + step, tick}, {edge + step * length, tick}};
}

PixelSegment AxisLine(AxisKind axis, AxisSide side, const PixelRect& plot)
{
    if (axis == AxisKind::X) {
        if (side == AxisSide::Side1)
            return {{plot.left, plot.bottom}, {plot.right, plot.bottom}};
        return {{plot.right, plot.top}, {plot.left, plot.top}};
    }
    if (side == AxisSide::Side1)
        return {{plot.left, plot.bottom}, {plot.left, plot.top + 1}};
    return {{plot.right, plot.top}, {plot.right, plot.bottom - 1}};
}
