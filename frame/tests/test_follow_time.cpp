#include "frame/FollowTime.h"
#include "platform/TextFormat.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using frame::FollowCurrentTime;
using frame::TimeWindow;

TEST(FollowCurrentTime, WindowMovesOfTheCurrentTime)
{
    struct Case {
        const char* what;
        bool shift;
        double last, t;
        TimeWindow before;
        bool moved;
        double minimum, maximum;
    } cases[] = {
        {"shift: one width on past the maximum", true, 9, 10.5, {0, 10, 0, 100}, true, 10, 20},
        {"shift: whole widths on", true, 10.5, 35, {10, 20, 0, 100}, true, 30, 40},
        {"shift: inside the window nothing moves", true, 2, 5, {0, 10, 0, 100}, false, 0, 10},
        {"no shift: moves by the step", false, 10, 12, {0, 10, 0, 100}, true, 2, 12},
        {"a window filling the slider range stays", false, 5, 9, {0, 10, 0, 10}, false, 0, 10},
        {"stops at the slider maximum", false, 95, 120, {85, 95, 0, 100}, true, 90, 100},
        {"back down by the step", false, 50, 45, {40, 50, 0, 100}, true, 35, 45},
        {"a lost last time centres the window first", false, 50, 50.5, {0, 10, 0, 100}, true, 45.5, 55.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeWindow w = c.before;
        double last = c.last;
        EXPECT_EQ(FollowCurrentTime(c.t, true, false, c.shift, last, w, nullptr), c.moved);
        EXPECT_EQ(last, c.t);
        EXPECT_NEAR(w.minimum, c.minimum, 1e-9);
        EXPECT_NEAR(w.maximum, c.maximum, 1e-9);
    }
}

// A window narrower than the spacing of the numbers where the time takes it
// (1e-300 s wide, moved to 0.8 s) stays open by the smallest width they hold
// there: a closed window is one no graph can scale with, and one that a
// project saved and opened again would show otherwise.
TEST(FollowCurrentTime, AWindowTooNarrowForItsNewPlaceStaysOpen)
{
    struct Case {
        const char* what;
        bool shift;
        double last;
    } cases[] = {
        {"moved by the step", false, 0},
        {"shifted", true, 0},
        {"centred on a lost last time first", false, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeWindow w{0, 1e-300, 0, 10};
        double last = c.last;
        EXPECT_TRUE(FollowCurrentTime(0.8, true, false, c.shift, last, w, nullptr));
        EXPECT_GT(w.maximum, w.minimum);
        EXPECT_NEAR(w.minimum, 0.8, 1e-15);
    }
}

TEST(FollowCurrentTime, AWindowFollowingARunOfThousandsOfStepsKeepsItsRoundEnds)
{
    // A run stores times 0 .. 20 s in small steps; the slider range grows with
    // them; the 5 s window shows in milliseconds in the time bar.
    for (double step : {1e-4, 1e-3, 0.01}) {
        SCOPED_TRACE(step);
        TimeWindow w{0, 5, 0, 10};
        double last = 0, newest = 0;
        const frame::ModelTimeRange range = [&newest](double& low, double& high, bool) {
            low = 0;
            high = std::max(10.0, newest);
        };
        for (int i = 1; i * step <= 20 + step / 2; ++i) {
            newest = i * step;
            FollowCurrentTime(newest, true, false, false, last, w, range);
        }
        EXPECT_EQ(platform::formatText("%.14g", {w.minimum * 1000}), "15000");
        EXPECT_EQ(platform::formatText("%.14g", {w.maximum * 1000}), "20000");
    }
}

TEST(FollowCurrentTime, WithoutFollowingOnlyTheLastTimeIsTaken)
{
    TimeWindow w{0, 10, 0, 100};
    double last = 5;
    EXPECT_FALSE(FollowCurrentTime(50, false, false, false, last, w, nullptr));
    EXPECT_EQ(last, 50);
    EXPECT_EQ(w.maximum, 10);
}

TEST(FollowCurrentTime, ATimeBeyondTheSliderRangeAsksForANewRange)
{
    TimeWindow w{0, 10, 0, 10};
    double last = 10;
    bool asked = false;
    const frame::ModelTimeRange range = [&](double& low, double& high, bool withLimits) {
        asked = withLimits;
        low = 0;
        high = 20;
    };
    EXPECT_TRUE(FollowCurrentTime(12, true, true, false, last, w, range));
    EXPECT_TRUE(asked);
    EXPECT_EQ(w.sliderMaximum, 20);
    EXPECT_NEAR(w.maximum, 12, 1e-9);
}

TEST(SliderPosition, MapsTheRangeOntoTheSliderAndClamps)
{
    EXPECT_EQ(frame::SliderPosition(5, 0, 10), 32767.5);
    EXPECT_EQ(frame::SliderPosition(-1, 0, 10), 0);
    EXPECT_EQ(frame::SliderPosition(11, 0, 10), 65535);
    EXPECT_EQ(frame::SliderPosition(3, 4, 4), 0); // an empty range
}

} // namespace

#include "frame/LiveGraph.h"

namespace {

TEST(ChooseXRescales, OnlyTheFirstOfASynchronisedGroupRescales)
{
    using frame::XRescaleCandidate;
    const std::vector<XRescaleCandidate> graphs{
        {false, true, false}, // does not want to: takes nobody's turn
        {true, true, false},  {true, true, false},  {true, false, true},
        {true, true, true},   {true, false, false}, {true, false, false},
    };
    EXPECT_EQ(frame::ChooseXRescales(graphs), (std::vector<bool>{false, true, false, true, false, true, true}));
}

} // namespace
