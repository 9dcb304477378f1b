#include "frame/TimeBar.h"

#include "formula/NumericRoutines.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace frame {

double SliderValueTime(double value, double lastValue, const GraphTimeState& state)
{
    const TimeWindow& w = state.window;
    if (value <= 0)
        return w.sliderMinimum;
    if (value >= kSliderPositions)
        return w.sliderMaximum;
    const double timePerUnit = (w.sliderMaximum - w.sliderMinimum) / kSliderPositions;
    return state.currentTime + (value - lastValue) * timePerUnit;
}

bool SetCurrentTime(GraphTimeState& state, double time, TimeWindow* groupWindow)
{
    const TimeWindow& w = state.window;
    if (std::isnan(time))
        return false;
    const double clamped = std::clamp(time, w.sliderMinimum, std::max(w.sliderMinimum, w.sliderMaximum));
    double last = state.currentTime;
    // A coordinate graph's own window holds coordinates: in the t-sync group
    // its time moves the window of the group's time graphs.
    TimeWindow* shown = state.timeGraph ? &state.window : state.timeSynced ? groupWindow : nullptr;
    state.currentTime = clamped;
    if (!shown)
        return false;
    if (shown != &state.window) {
        shown->sliderMinimum = w.sliderMinimum;
        shown->sliderMaximum = w.sliderMaximum;
    }
    // A window that has lost the current time comes back to it also when
    // the time does not change, as when a time typed beyond the slider
    // range is clamped to the end where it already stood.
    const bool centred = CentreWindowOnLostTime(last, *shown);
    return FollowCurrentTime(clamped, true, state.timeSynced, state.shiftWindow, last, *shown, nullptr) || centred;
}

GraphTimeState SyncedTimeState(GraphTimeState member, double currentTime, const double (&sliderLimits)[2],
                               const double (&timeLimits)[2], bool& windowChanged)
{
    member.currentTime = currentTime;
    member.window.sliderMinimum = sliderLimits[0];
    member.window.sliderMaximum = sliderLimits[1];
    windowChanged = member.timeGraph && timeLimits[1] > timeLimits[0] &&
        (member.window.minimum != timeLimits[0] || member.window.maximum != timeLimits[1]);
    if (windowChanged) {
        member.window.minimum = timeLimits[0];
        member.window.maximum = timeLimits[1];
    }
    return member;
}

std::string TimeText(double time, double multiplier)
{
    const std::string text =
        formula::FormatNumberByMagnitude(time * multiplier, 1e-4, 1, 1e5, "%12.9f", "%12.4f", "%12.4e");
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string StoredTimeText(double time, double multiplier)
{
    return platform::formatText("[%s]", {platform::formatText("%-.5g", {time * multiplier})});
}

double AnimationStep(const AnimationSettings& settings, double value)
{
    if (value >= kSliderPositions || settings.interval <= 0)
        return 0;
    const int32_t ticks = settings.animationTime / settings.interval;
    return ticks > 0 ? static_cast<double>(kSliderPositions) / ticks : 0;
}

// The durations come from project files too: computed in doubles, so that
// any values read give a position and a time within the slider's range.
int32_t SpeedPosition(const AnimationSettings& settings)
{
    const double time = settings.animationTime;
    if (time < settings.shortestTime || time > settings.longestTime)
        return 0;
    const double span = std::max(static_cast<double>(settings.longestTime) - settings.shortestTime, 1.0);
    const double share = (time - settings.shortestTime) / span;
    return static_cast<int32_t>(std::lround(
        std::clamp(kSliderPositions - share * kSliderPositions, 0.0, static_cast<double>(kSliderPositions))));
}

int32_t AnimationTimeOfSpeed(const AnimationSettings& settings, int32_t position)
{
    const double longest = settings.longestTime;
    const double shortest = std::min<double>(settings.shortestTime, longest);
    const double share = static_cast<double>(position) / kSliderPositions;
    return static_cast<int32_t>(std::lround(std::clamp(longest - share * (longest - shortest), shortest, longest)));
}

void SetAnimationSpeed(AnimationSettings& settings, int32_t position, double range)
{
    if (settings.constantInterval && settings.constantIncrement)
        return;
    settings.animationTime = AnimationTimeOfSpeed(settings, position);
    const double time = settings.animationTime;
    // Without a slider range or a time there is nothing to pace.
    if (!(range > 0) || !(time > 0))
        return;
    if (settings.constantInterval) {
        if (settings.interval > 0)
            settings.timeIncrement = range / (time / settings.interval);
    } else if (settings.timeIncrement > 0) {
        const double interval = std::round(time / (range / settings.timeIncrement));
        settings.interval = static_cast<int32_t>(std::clamp(interval, 0.0, double(INT32_MAX)));
    }
}

} // namespace frame
