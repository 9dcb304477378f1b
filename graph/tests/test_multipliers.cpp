/*
 * Checks that multipliers are refused when they would push the axis limits, the current time or
 * the slider limits beyond 1e150 in size. CheckMultipliers tests the scaled values in that order
 * and returns the first refusal, which MultiplierRefusalText turns into the message.
 */
#include "graph/Multipliers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace graph;

TEST(Multipliers, FirstValueBeyondTheRangeRefuses)
{
    // The axis reaches 1e149, the current time is 5 and the slider ends at 2e147, so each of them
    // leaves the range at a different multiplier.
    MultiplierLimits limits{0.0, 1e149, 5.0, -1.0, 2e147};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, time;
        MultiplierRefusal expected;
    } cases[] = {
        {10.0, 1.0, MultiplierRefusal::None},           // axis up to 1e150 exactly
        {100.0, 1.0, MultiplierRefusal::AxisLimits},    // 1e151
        {0.0, 100.0, MultiplierRefusal::None},          // slider up to 2e149
        {0.0, 1000.0, MultiplierRefusal::SliderLimits}, // 2e150
        {0.0, 1e150, MultiplierRefusal::CurrentTime},   // 5e150, checked before the slider
        {100.0, 1e200, MultiplierRefusal::AxisLimits},  // the axis is checked first
        {0.0, 0.0, MultiplierRefusal::None},            // no multiplier is no check
        {0.0, -5.0, MultiplierRefusal::None},
        {nan, 1.0, MultiplierRefusal::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckMultipliers(limits, c.x, c.time), c.expected) << c.x << " " << c.time;

    // Times 100 the current time becomes 1e151, while the slider end of 2e149 would still pass.
    limits.currentTime = 1e149;
    EXPECT_EQ(CheckMultipliers(limits, 0.0, 100.0), MultiplierRefusal::CurrentTime);
    // A limit that is not a number is refused even with a multiplier of 1, whereas such a
    // multiplier counts as none.
    limits.xMax = nan;
    EXPECT_EQ(CheckMultipliers(limits, 1.0, 1.0), MultiplierRefusal::AxisLimits);
}

TEST(Multipliers, RefusalsSayWhichValueLeavesTheRange)
{
    EXPECT_EQ(MultiplierRefusalText(MultiplierRefusal::AxisLimits),
              "Axis multiplier is too large: axis limits must be between -1e150 and 1e150.");
    EXPECT_EQ(MultiplierRefusalText(MultiplierRefusal::CurrentTime),
              "Time multiplier is too large: the current time must be between -1e150 and 1e150.");
    EXPECT_EQ(MultiplierRefusalText(MultiplierRefusal::SliderLimits),
              "Time multiplier is too large: time slider limits must be between -1e150 and 1e150.");
    EXPECT_EQ(MultiplierRefusalText(MultiplierRefusal::None), "");
}
