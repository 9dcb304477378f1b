/*
 * Carries the time bar's state between the running frame and the project file's sections, with one
 * function for each direction. The two functions of a pair must stay mirror images, field by
 * field, or a saved project would load with other values. The time state is copied into objects
 * the caller passes, whose other members keep their contents, while the animation settings are
 * returned as a new object.
 */
#include "frame/TimeBarSections.h"

namespace frame {

namespace {

// The file's order of the seven times: current time, the window of time
// graphs, the slider range, the window of coordinate graphs.
enum TimeSlot { Current = 0, TimeGraphWindow = 1, SliderRange = 3, CoordinateWindow = 5 };

} // namespace

void CaptureTimeBar(const SliderState& slider, const SyncDefaults& sync, TimeBarState& section)
{
    section.times[Current] = slider.currentTime;
    // Fills slots 1 to 6 in pairs: with end = 1 the second slider limit goes to times[4].
    for (size_t end = 0; end < 2; ++end) {
        section.times[TimeGraphWindow + end] = slider.timeLimits[end];
        section.times[SliderRange + end] = slider.sliderLimits[end];
        section.times[CoordinateWindow + end] = slider.xLimits[end];
    }
    section.tSyncCheck = sync.tSyncAll;
    section.autoCheck = sync.autoState;
    section.shiftCheck = sync.shiftWindow;
}

void RestoreTimeBar(const TimeBarState& section, SliderState& slider, SyncDefaults& sync)
{
    slider.currentTime = section.times[Current];
    for (size_t end = 0; end < 2; ++end) {
        slider.timeLimits[end] = section.times[TimeGraphWindow + end];
        slider.sliderLimits[end] = section.times[SliderRange + end];
        slider.xLimits[end] = section.times[CoordinateWindow + end];
    }
    sync.tSyncAll = section.tSyncCheck;
    sync.autoState = section.autoCheck;
    sync.shiftWindow = section.shiftCheck;
}

TimeBarAnimation AnimationSection(const AnimationSettings& settings)
{
    TimeBarAnimation section;
    section.minDuration = settings.shortestTime;
    section.maxDuration = settings.longestTime;
    section.duration = settings.animationTime;
    section.interval = settings.interval;
    section.increment = settings.timeIncrement;
    section.fixedInterval = settings.constantInterval ? 1 : 0;
    section.stepByIncrement = settings.constantIncrement ? 1 : 0;
    return section;
}

// Takes the durations as the file holds them, even a minimum above the maximum; with 5000 and
// 3000, AnimationTimeOfSpeed then gives 3000.
AnimationSettings AnimationOf(const TimeBarAnimation& section)
{
    AnimationSettings settings;
    settings.shortestTime = section.minDuration;
    settings.longestTime = section.maxDuration;
    settings.animationTime = section.duration;
    settings.interval = section.interval;
    settings.timeIncrement = section.increment;
    // A word of 2 also counts as on, and AnimationSection would write it back as 1.
    settings.constantInterval = section.fixedInterval != 0;
    settings.constantIncrement = section.stepByIncrement != 0;
    return settings;
}

} // namespace frame
