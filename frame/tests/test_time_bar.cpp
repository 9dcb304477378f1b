/*
 * Checks the calculations behind the time bar: moving a graph's window with its current time,
 * converting between times and slider positions from 0 to 65535, writing times as text, and
 * stepping the animation. SetCurrentTime changes the state it is given and returns whether a
 * window moved; in a synchronised group that is the group's window, not the graph's own. The last
 * test takes over a time state published by another graph.
 */
#include "frame/TimeBar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using frame::GraphTimeState;

// The slider range is fixed at 0 to 100, and the clamped cases depend on it. The graph stays a
// time graph unless a test clears that flag.
GraphTimeState timeGraph(double current, double min, double max, bool shift)
{
    GraphTimeState g;
    g.currentTime = current;
    g.window = {min, max, 0, 100};
    g.shiftWindow = shift;
    return g;
}

TEST(TimeBar, WindowMovesOfTheCurrentTime)
{
    // Without the shift option the window follows the step: 2 to 5 moves 0..10 to 3..13. With it
    // the window waits until the time leaves it and then moves by its width of 10. A time outside
    // its window is lost: 50 with 0..10 first gives 45..55, and the step to 51 then makes 46..56.
    // At the slider's end the window keeps its width, so 250 becomes 100 in 90..100.
    struct Case {
        const char* what;
        GraphTimeState before;
        double time;
        bool moved;
        double current, minimum, maximum;
    } cases[] = {
        {"the window goes along with the time", timeGraph(2, 0, 10, false), 5, true, 5, 3, 13},
        {"shift window: inside the window nothing moves", timeGraph(2, 0, 10, true), 5, false, 5, 0, 10},
        {"past the maximum: by the step", timeGraph(9, 0, 10, false), 12, true, 12, 3, 13},
        {"shift window: by one whole width", timeGraph(9, 0, 10, true), 12, true, 12, 10, 20},
        {"typed beyond the slider range: clamped, window at the end", timeGraph(50, 45, 55, false), 250, true, 100, 90,
         100},
        {"a lost time re-centres the window first", timeGraph(50, 0, 10, false), 51, true, 51, 46, 56},
        {"a lost time re-centres the window also when it stays", timeGraph(50, 0, 10, false), 50, true, 50, 45, 55},
        {"typed beyond the slider range at the end already: the window comes to the end", timeGraph(100, 0, 10, false),
         250, true, 100, 90, 100},
        {"a time that stays inside the window moves nothing", timeGraph(5, 0, 10, false), 5, false, 5, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A working copy, since SetCurrentTime changes the state in place.
        GraphTimeState g = c.before;
        EXPECT_EQ(frame::SetCurrentTime(g, c.time), c.moved);
        EXPECT_EQ(g.currentTime, c.current);
        EXPECT_NEAR(g.window.minimum, c.minimum, 1e-9);
        EXPECT_NEAR(g.window.maximum, c.maximum, 1e-9);
    }
}

TEST(TimeBar, ACoordinateGraphMovesOnlyItsTime)
{
    GraphTimeState g = timeGraph(2, 0, 10, false);
    g.timeGraph = false;
    // 60 lies beyond the window's end at 10, but that axis holds coordinates, so the window stays
    // and nothing is reported as moved.
    EXPECT_FALSE(frame::SetCurrentTime(g, 60));
    EXPECT_EQ(g.currentTime, 60);
    EXPECT_EQ(g.window.maximum, 10);
}

// In the t-sync group a coordinate graph's time moves the window of the
// group's time graphs; the coordinate graph's own window holds coordinates.
TEST(TimeBar, ASynchronisedCoordinateGraphMovesTheWindowOfTheGroupsTimeGraphs)
{
    GraphTimeState g = timeGraph(2, 0, 10, true);
    g.timeGraph = false;
    g.timeSynced = true;
    frame::TimeWindow group{0, 4, 0, 0};
    // The group's window is 4 wide, and 9 is reached after two whole widths: 0..4, 4..8, 8..12.
    EXPECT_TRUE(frame::SetCurrentTime(g, 9, &group));
    EXPECT_EQ(g.currentTime, 9);
    EXPECT_EQ(group.minimum, 8) << "by whole widths, the graph's shift option";
    EXPECT_EQ(group.maximum, 12);
    EXPECT_EQ(g.window.minimum, 0);
    EXPECT_EQ(g.window.maximum, 10);
    // Before a time graph showed a window there is none to move.
    EXPECT_FALSE(frame::SetCurrentTime(g, 60));
    EXPECT_EQ(g.currentTime, 60);
    EXPECT_EQ(g.window.maximum, 10);
}

TEST(TimeBar, SliderValuesAndTimes)
{
    const GraphTimeState g = timeGraph(50, 0, 10, false);
    EXPECT_EQ(frame::SliderValueTime(0, 100, g), 0);
    EXPECT_EQ(frame::SliderValueTime(65535, 100, g), 100);
    // 32767.5 is the middle of the slider and stands for time 50. 655.35 is a hundredth of 65535,
    // so it adds one of the 100 time units.
    EXPECT_NEAR(frame::SliderValueTime(32767.5 + 655.35, 32767.5, g), 51, 1e-9);
}

TEST(TimeBar, TimesAreShownByTheirMagnitude)
{
    // The multiplier is applied before the format is chosen, so 0.25 * 1000 is written as
    // 250.0000. Magnitudes from 0.0001 up to 1 get nine decimals, larger ones four, and the sign
    // doesn't count. Zero, smaller values and those from 100000 take the exponent form, with three
    // exponent digits.
    const struct {
        double time, multiplier;
        const char* text;
    } cases[] = {
        {0.5, 1, "0.500000000"},    {0.25, 1000, "250.0000"},   {12345.678, 1, "12345.6780"},
        {-3, 1, "-3.0000"},         {0.0001, 1, "0.000100000"}, {2e-5, 1, "2.0000e-005"},
        {100000, 1, "1.0000e+005"}, {0, 1, "0.0000e+000"},      {0.00010000000000001, 1, "0.000100000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::TimeText(c.time, c.multiplier), c.text) << c.time;
}

TEST(TimeBar, StoredTimesAreShownInBracketsWithFiveDigits)
{
    EXPECT_EQ(frame::StoredTimeText(0.5, 1), "[0.5]");
    // The scaled value 1.234567 is rounded to five significant digits. 123456.7 has six digits
    // before the point, too many for five, and so changes to the exponent form.
    EXPECT_EQ(frame::StoredTimeText(1.234567e-3, 1000), "[1.2346]");
    EXPECT_EQ(frame::StoredTimeText(123456.7, 1), "[1.2346e+005]");
    EXPECT_EQ(frame::StoredTimeText(0, 1), "[0]");
}

TEST(TimeBar, TheSliderShowsATimeAtItsTruncatedPosition)
{
    // The share of the range is multiplied by 65535 and the fraction dropped: 2.5 of 10 gives
    // 16383.75, shown as 16383. Times outside the range stop at the nearer end, and an empty range
    // gives 0 instead of dividing by its zero width.
    const struct {
        double time, minimum, maximum;
        int32_t position;
    } cases[] = {
        {2.5, 0, 10, 16383},                                   // 16383.75
        {5, 0, 100, 3276},                                     // 3276.75
        {-1, 0, 10, 0},      {11, 0, 10, 65535}, {3, 4, 4, 0}, // an empty range
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::ShownSliderPosition(c.time, c.minimum, c.maximum), c.position) << c.time;
}

TEST(TimeBar, TheAnimationStepsTheSliderInTicks)
{
    frame::AnimationSettings a; // 10000 ms at 25 ms: 400 ticks
    // The whole slider divided by the ticks: 65535 / 400 = 163.8375.
    EXPECT_DOUBLE_EQ(frame::AnimationStep(a, 0), 163.8375);
    EXPECT_EQ(frame::AnimationStep(a, 65535), 0) << "at the end it does not start";
    a.animationTime = 10;
    // 10 ms hold no whole tick of 25 ms, so the step is 0 and not a division by zero ticks.
    EXPECT_EQ(frame::AnimationStep(a, 0), 0) << "shorter than one tick";
}

TEST(TimeBar, TheSpeedSliderRunsFromTheLongestToTheShortestTime)
{
    // The default bounds are 1000 and 30000 ms. The position rises as the time gets shorter, so
    // the right end is the fastest animation.
    frame::AnimationSettings a;
    a.animationTime = 30000;
    EXPECT_EQ(frame::SpeedPosition(a), 0);
    a.animationTime = 1000;
    EXPECT_EQ(frame::SpeedPosition(a), 65535);
    EXPECT_EQ(frame::AnimationTimeOfSpeed(a, frame::SpeedPosition(a)), 1000);
    EXPECT_EQ(frame::AnimationTimeOfSpeed(a, 0), 30000);
    // A time beyond the slider's bounds (new slider limits with both
    // animation options on) puts it at its start, at either end.
    for (int32_t beyond : {999, 30001}) {
        a.animationTime = beyond;
        EXPECT_EQ(frame::SpeedPosition(a), 0) << beyond;
    }

    // Durations of a damaged project file: a position and a time still.
    a.shortestTime = INT32_MIN;
    a.longestTime = INT32_MAX;
    a.animationTime = INT32_MAX;
    EXPECT_EQ(frame::SpeedPosition(a), 0);
    a.shortestTime = 5000; // above the longest
    a.longestTime = 100;
    // With the bounds reversed the result is the longest time, 100, wherever the slider stands.
    EXPECT_EQ(frame::AnimationTimeOfSpeed(a, 30000), 100);
}

} // namespace

namespace {

TEST(TimeBar, SynchronisedGraphsTakeThePublishedTimeState)
{
    const double slider[2] = {0, 50};
    const double window[2] = {20, 30};
    GraphTimeState time = timeGraph(5, 0, 10, false);
    bool changed = false;
    // The window goes from 0..10 to 20..30, which sets changed; the slider limits are taken over
    // together with it.
    time = frame::SyncedTimeState(time, 25, slider, window, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(time.currentTime, 25);
    EXPECT_EQ(time.window.minimum, 20);
    EXPECT_EQ(time.window.sliderMaximum, 50);
    // Only the time differs here. The flag was true from the call before, so the function must
    // also write false.
    frame::SyncedTimeState(time, 26, slider, window, changed);
    EXPECT_FALSE(changed) << "the same window again";

    GraphTimeState profiles = timeGraph(5, 0, 1, false);
    profiles.timeGraph = false;
    // A coordinate graph takes the published time but leaves its window at 0..1, so no change is
    // reported.
    profiles = frame::SyncedTimeState(profiles, 25, slider, window, changed);
    EXPECT_FALSE(changed) << "a coordinate graph keeps its X window";
    EXPECT_EQ(profiles.currentTime, 25);
    EXPECT_EQ(profiles.window.maximum, 1);
}

} // namespace
