#include "frame/FollowTime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/NumberText.h"
#include "platform/TextFormat.h"

namespace frame {

namespace {

// Beyond this many widths the window moves by the plain step.
constexpr double kLargestWidthCount = 2e9;
// Window ends within this fraction of the width of a slider end lie on it.
constexpr double kEdgeFraction = 1e-13;

// The window, where it overhangs one end of the slider range only, pushed
// inside at the end it overhangs more.
void pushInside(TimeWindow& w)
{
    const bool below = w.minimum < w.sliderMinimum;
    const bool above = w.maximum > w.sliderMaximum;
    if (below == above)
        return;
    const double width = w.maximum - w.minimum;
    if (std::fabs(w.maximum - w.sliderMaximum) > std::fabs(w.minimum - w.sliderMinimum)) {
        w.minimum = w.sliderMinimum;
        w.maximum = w.minimum + width;
    } else {
        w.maximum = w.sliderMaximum;
        w.minimum = w.maximum - width;
    }
}

// A window that lies on a slider end is nudged by a trace of its width, so
// that rounding never leaves its far end just short of a round value.
void settleOnEnds(TimeWindow& w, double width)
{
    const double r = width * kEdgeFraction;
    if (w.minimum == w.sliderMinimum && w.maximum != w.sliderMaximum) {
        if (std::fabs(width + w.sliderMinimum) < r)
            w.maximum = 0;
        else if (w.maximum < width + w.sliderMinimum)
            w.maximum += r;
    } else if (w.maximum == w.sliderMaximum) {
        if (std::fabs(w.sliderMaximum - width) < r)
            w.minimum = 0;
        else if (w.minimum > w.sliderMaximum - width)
            w.minimum -= r;
    }
}

// The width to 14 significant digits. A window moved by many small steps keeps the width it was given instead of
// gathering rounding errors at both ends, which would show a round tMin as one just short of it.
double ShownWidth(double width)
{
    if (!std::isfinite(width))
        return width;
    const std::string text = platform::formatText("%.14g", {width});
    double shown = width;
    return platform::parseDouble(text, shown) == text.size() ? shown : width;
}

// A window moved far from where its width was set keeps at least the
// smallest width the numbers hold there: a width below their spacing would
// close it on one value, which no graph can scale with.
void keepOpen(TimeWindow& w)
{
    if (!(w.maximum > w.minimum) && std::isfinite(w.minimum))
        w.maximum = std::nextafter(w.minimum, std::numeric_limits<double>::infinity());
}

// A window that has lost time t, centred on it and pushed inside the slider
// range; false when t lies in the window (or is no number). A time that the
// window's last step left a trace beyond its end is still in it: the window
// would jump by half its width.
bool centreOnLostTime(double t, double width, TimeWindow& w)
{
    const double slack = WindowRoundingSlack(t, width);
    if (!(t < w.minimum - slack || t > w.maximum + slack))
        return false;
    w.minimum = t - width / 2;
    w.maximum = t + width / 2;
    pushInside(w);
    keepOpen(w);
    return true;
}

} // namespace

double WindowRoundingSlack(double t, double width)
{
    return std::max(std::fabs(width) * kEdgeFraction, std::fabs(t) * 4 * std::numeric_limits<double>::epsilon());
}

bool CentreWindowOnLostTime(double t, TimeWindow& window)
{
    return centreOnLostTime(t, ShownWidth(window.maximum - window.minimum), window);
}

bool FollowCurrentTime(double t, bool follow, bool sync, bool shiftWindow, double& lastTime, TimeWindow& window,
                       const ModelTimeRange& range)
{
    TimeWindow& w = window;
    if ((t < w.sliderMinimum || t > w.sliderMaximum) && range)
        range(w.sliderMinimum, w.sliderMaximum, sync);
    if (!follow) {
        lastTime = t;
        return false;
    }
    if (t == lastTime)
        return false;
    const double width = ShownWidth(w.maximum - w.minimum);
    bool moved = centreOnLostTime(lastTime, width, w);
    const double previous = lastTime;
    lastTime = t;
    const bool roomBelow = t < previous && w.sliderMinimum < w.minimum && w.maximum <= w.sliderMaximum;
    const bool roomAbove = t > previous && w.minimum >= w.sliderMinimum && w.maximum < w.sliderMaximum;
    if (!roomBelow && !roomAbove)
        return moved;
    if (shiftWindow && t >= w.minimum && t < w.maximum)
        return moved;
    double shift = t - previous;
    if (shiftWindow && width > 0) {
        const double k = t >= w.maximum ? (t - w.maximum) / width : -(w.minimum - t) / width;
        if (std::fabs(k) < kLargestWidthCount)
            shift = (k >= 0 ? std::trunc(k) + 1 : std::trunc(k) - 1) * width;
    }
    w.minimum += shift;
    w.maximum = w.minimum + width;
    if (w.maximum > w.sliderMaximum) {
        w.maximum = w.sliderMaximum;
        w.minimum = w.maximum - width;
    } else if (w.minimum < w.sliderMinimum) {
        w.minimum = w.sliderMinimum;
        w.maximum = w.minimum + width;
    }
    settleOnEnds(w, width);
    keepOpen(w);
    return true;
}

double SliderPosition(double t, double sliderMinimum, double sliderMaximum)
{
    const double span = sliderMaximum - sliderMinimum;
    if (!(span > 0) || std::isnan(t))
        return 0;
    return std::clamp(kSliderPositions * (t - sliderMinimum) / span, 0.0, static_cast<double>(kSliderPositions));
}

int32_t ShownSliderPosition(double t, double sliderMinimum, double sliderMaximum)
{
    return static_cast<int32_t>(SliderPosition(t, sliderMinimum, sliderMaximum));
}

} // namespace frame
