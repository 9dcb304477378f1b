/*
 * Converts between client sizes, axis limits and pixels for the plot area. The fractional
 * PlotFrame is kept beside its rounded PixelRect: ticks are computed from the former and then made
 * relative to the latter.
 */
#include "graph/PlotGeometry.h"

#include "formula/NumericRoutines.h"

#include <algorithm>

namespace {

constexpr int kClampBeyondScreen = 30000;
// No window shows a plot edge beyond this; margins far outside 0..1 (from a
// damaged file's defaults) stop here, so that the pixels measured from the
// plot rectangle stay within the range of int.
constexpr double kPlotEdgeLimit = 1000000;

} // namespace

PixelClamp PixelClampForScreen(int screenWidth, int screenHeight)
{
    return {-kClampBeyondScreen, screenWidth + kClampBeyondScreen, -kClampBeyondScreen,
            screenHeight + kClampBeyondScreen};
}

PlotFrame ComputePlotFrame(int clientWidth, int clientHeight, AxisMargins x, AxisMargins y)
{
    const double w = clientWidth;
    const double h = clientHeight;
    // With a width of 800 and margins 0.1 and 0.05, left is 80 and right is 760.
    return {w * x.margin1, h * y.margin1, w * (1 - x.margin2), h * (1 - y.margin2)};
}

PixelRect RoundPlotFrame(const PlotFrame& frame)
{
    const auto round = [](double edge) {
        // The clamp must come before the conversion to int, which could not hold a huge edge.
        return formula::RoundToInteger(std::clamp(edge, -kPlotEdgeLimit, kPlotEdgeLimit));
    };
    return {round(frame.left), round(frame.top), round(frame.right), round(frame.bottom)};
}

double PixelsPerUnit(double pixels, double min, double max)
{
    // The limits must differ, or this divides by zero.
    return pixels / (max - min);
}

std::array<PixelRect, 4> EdgeBands(const PixelRect& p, int h)
{
    // The bands overlap at the corners, so a point there lies in two of them. The + 1 makes up for
    // the exclusive far edge: h = 3 around 400 spans 397 to 404, 7 pixels.
    return {{
        {p.left - h, p.bottom - h, p.right + h + 1, p.bottom + h + 1},
        {p.left - h, p.top - h, p.right + h + 1, p.top + h + 1},
        {p.left - h, p.top - h, p.left + h + 1, p.bottom + h + 1},
        {p.right - h, p.top - h, p.right + h + 1, p.bottom + h + 1},
    }};
}

int TickPixelX(double value, double min, double multiplier, double pixelsPerUnit, const PlotFrame& frame,
               const PixelRect& plot)
{
    // Dividing by the multiplier turns shown values back into axis units. Rounding comes before
    // the subtraction: 80.4 + (30 - 10) * 50 / 10 = 180.4 gives 180, less a plot.left of 80 is
    // 100.
    return formula::RoundToInteger(frame.left + (value - min) * pixelsPerUnit / multiplier) - plot.left;
}

int TickPixelY(double value, double min, double multiplier, double pixelsPerUnit, const PlotFrame& frame,
               const PixelRect& plot)
{
    // Subtracts from the bottom because pixel rows grow downwards while values grow upwards.
    return formula::RoundToInteger(frame.bottom - (value - min) * pixelsPerUnit / multiplier) - plot.top;
}
