#pragma once
// The time bar's rules, without its widgets: the time state of the active
// graph that the bar shows and moves, a move of the current time by the
// slider or a typed value with the window moves it causes, the texts of the
// edits, and the animation's step and tick.
#include "frame/FollowTime.h"

#include <optional>
#include <string>

namespace frame {

// The time state of one graph as the time bar edits it.
struct GraphTimeState {
    double currentTime = 0.0;
    TimeWindow window;           // the X limits (time graphs) and the slider range
    double timeMultiplier = 1.0; // times are shown multiplied by it
    bool timeGraph = true;
    bool timeSynced = false;
    bool xSynced = false;
    bool shiftWindow = false;
    // A coordinate graph's current time is this stored time.
    std::optional<double> storedTime{};
};

// The time of slider value `value`: the slider's ends give the range's ends,
// other values move the current time by their distance from the last value.
double SliderValueTime(double value, double lastValue, const GraphTimeState& state);

// Moves the current time to `time`, clamped into the slider range, and the
// window that shows it: a time graph's own X window, or for a coordinate
// graph of the t-sync group `groupWindow`, the X window the group's time
// graphs show (its slider range is the graph's). A window that had lost the
// time is centred on it first, then the window moves by the step (with shift
// window, by whole widths once the time leaves it). Returns true when that
// window moved.
bool SetCurrentTime(GraphTimeState& state, double time, TimeWindow* groupWindow = nullptr);

// What a time-synchronised graph takes of the time state the active graph
// published: its current time and slider range, and a time graph also the
// published window of time graphs. `windowChanged` tells whether that window
// differs from the graph's.
GraphTimeState SyncedTimeState(GraphTimeState member, double currentTime, const double (&sliderLimits)[2],
                               const double (&timeLimits)[2], bool& windowChanged);

// The shown texts of the edits: a time times the multiplier, by its
// magnitude a: "%12.9f" for 0.0001 <= a < 1, "%12.4f" for 1 <= a < 100000,
// else (and for 0) "%12.4e", without the leading blanks.
std::string TimeText(double time, double multiplier);
// The stored time that a coordinate graph's current time stands on, in
// brackets: "[%s]" of the time times the multiplier printed with "%-.5g".
std::string StoredTimeText(double time, double multiplier);

// The animation: the time it takes from one end of the slider to the other,
// the timer interval and the options of the animation dialog.
struct AnimationSettings {
    int32_t animationTime = 10000; // ms
    int32_t shortestTime = 1000;
    int32_t longestTime = 30000;
    int32_t interval = 25; // ms
    double timeIncrement = 1.0;
    bool constantInterval = true;
    bool constantIncrement = false;
};

// Slider units per tick of an animation started at slider value `value`; 0
// when it does not start (at the end already, or fewer than one tick).
double AnimationStep(const AnimationSettings& settings, double value);

// The speed slider's position (0 .. kSliderPositions) for the animation time,
// 0 for a time beyond its bounds; and the animation time of a position.
int32_t SpeedPosition(const AnimationSettings& settings);
int32_t AnimationTimeOfSpeed(const AnimationSettings& settings, int32_t position);
// The speed slider moved to `position` over a slider range of `range`: the
// animation time follows, and with it the increment (constant interval) or
// the interval (constant increment). With both options on the time follows
// from the other two, and the slider only shows it.
void SetAnimationSpeed(AnimationSettings& settings, int32_t position, double range);

} // namespace frame

namespace frame {

// The active graph as the time bar sees it.
class TimeBarGraph {
public:
    virtual ~TimeBarGraph() = default;
    virtual GraphTimeState timeState() const = 0;
    // Takes a new current time and window (`windowMoved`) and shows them.
    virtual void ApplyTimeState(const GraphTimeState& state, bool windowMoved) = 0;
    // Takes new X limits: a time graph's typed into the bar, or those of an
    // x-synchronised graph.
    virtual void SetTimeWindow(double minimum, double maximum) = 0;
    // "Auto": the graph follows the newest simulated time.
    virtual bool autoFollow() const = 0;
    virtual void SetAutoFollow(bool follow) = 0;
    // "[<-->]": the window moves by whole widths.
    virtual void SetShiftWindow(bool shift) = 0;
    // The graph's t-sync flag.
    virtual void SetTimeSyncFlag(bool synced) = 0;
    // The graph's x-sync flag.
    virtual void SetXSyncFlag(bool synced) = 0;
    // The slider limits dialog: whether a time graph shows the current-time
    // edit, the project's number format, the range "Optimal limits" offers
    // (the model's time range, a time graph's widened by its X datasets), and
    // the dialog's result.
    virtual bool showsTimeEdit() const = 0;
    virtual std::string numberFormat() const = 0;
    virtual void OptimalSliderRange(double& low, double& high) = 0;
    virtual void SetSliderRange(double minimum, double maximum, double timeMultiplier, bool showTimeEdit) = 0;
    // Before the bar acts on the graph: the point display and the shape
    // editing of a free-form line end.
    virtual void EndEditing() = 0;
};

} // namespace frame
