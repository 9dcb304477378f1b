#pragma once
// How a time window follows a moving current time: the X window of a time
// graph (or the time bar's own window when no graph is open) while a run
// appends times or the animation advances, and the map between times and
// positions of the time slider.
#include <cstdint>
#include <functional>

namespace frame {

// A time window of width maximum - minimum inside a slider range.
struct TimeWindow {
    double minimum = 0.0;
    double maximum = 1.0;
    double sliderMinimum = 0.0;
    double sliderMaximum = 1.0;
};

// Asks the store of model times for a new slider range (the stored times,
// or with `withLimits` also the run's initial and final time).
using ModelTimeRange = std::function<void(double& low, double& high, bool withLimits)>;

// Brings `lastTime` to `t` and moves the window after it: a window that has
// lost the last time is first centred on it; then the window moves by the
// step of the time (with `shiftWindow` by whole widths, and only once the
// time has left it), never beyond the slider range. Without `follow` only
// the last time is taken. A t outside the slider range asks `range` for a
// new one. Returns true when the window moved.
bool FollowCurrentTime(double t, bool follow, bool sync, bool shiftWindow, double& lastTime, TimeWindow& window,
                       const ModelTimeRange& range);

// How far a time may lie from a window's end or middle and still count as
// lying on it: the trace of rounding that the window's steps leave there.
double WindowRoundingSlack(double t, double width);

// Centres a window that has lost time t on it, pushed inside the slider
// range where it overhangs one end only. Returns true when the window moved.
bool CentreWindowOnLostTime(double t, TimeWindow& window);

// The largest position of the time slider.
inline constexpr int32_t kSliderPositions = 65535;

// The slider position of time t in [sliderMinimum, sliderMaximum], clamped
// to 0 .. kSliderPositions (0 for an empty range).
double SliderPosition(double t, double sliderMinimum, double sliderMaximum);
// Where the slider shows time t of a graph: that position truncated toward
// zero.
int32_t ShownSliderPosition(double t, double sliderMinimum, double sliderMaximum);

} // namespace frame
