/*
 * Checks how a pair of axis limits is made fit for display: put in order, rounded outward to 14
 * digits, kept within 1e150 divided by the multiplier, and opened up when both are equal. An empty
 * result stands for input that is not a number. Further tests cover limits fitted to measured data
 * and the exponents for a logarithmic axis.
 */
#include "graph/AxisLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// GoogleTest finds this by argument-dependent lookup, so it has to stand outside the unnamed
// namespace; without it a failure would not show the limits as min..max.
void PrintTo(const AxisLimits& limits, std::ostream* out)
{
    *out << limits.min << ".." << limits.max;
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AxisLimits, LimitsAreRoundedToFourteenDigitsWithoutCuttingOffTheData)
{
    std::optional<AxisLimits> limits = MakeAxisLimits(0.1234567890123456, 9.876543210987654, 1);
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->min, 0.12345678901234);
    EXPECT_EQ(limits->max, 9.8765432109877);
    // Rounding to 14 digits would cut these off; they move outward instead.
    limits = MakeAxisLimits(0.1234567890123466, 9.876543210987644, 1);
    ASSERT_TRUE(limits);
    EXPECT_LE(limits->min, 0.1234567890123466);
    EXPECT_EQ(limits->min, 0.12345678901234);
    EXPECT_GE(limits->max, 9.876543210987644);
    EXPECT_EQ(limits->max, 9.8765432109877);
    limits = MakeAxisLimits(-2.000000000000004, -1.999999999999996, 1);
    ASSERT_TRUE(limits);
    // Both would round to -2, on the wrong side of the data, so each moves outward to the next
    // step of 1e-13.
    EXPECT_EQ(limits->min, -2.0000000000001);
    EXPECT_EQ(limits->max, -1.9999999999999);
}

TEST(AxisLimits, LimitsStayWithinTheLargestShownValueOverTheMultiplier)
{
    EXPECT_EQ(MakeAxisLimits(-1e200, 1e200, 1), (AxisLimits{-1e150, 1e150}));
    EXPECT_EQ(MakeAxisLimits(-kInf, kInf, 1e3), (AxisLimits{-1e150 / 1e3, 1e150 / 1e3}));
    EXPECT_EQ(MakeAxisLimits(0, 1e200, 1e100), (AxisLimits{0, 1e150 / 1e100}));
}

TEST(AxisLimits, LimitsMoveWhenALimitDiffersWithinFourteenDigits)
{
    struct Case {
        AxisLimits before, after;
        bool moved;
    } cases[] = {
        {{0, 10}, {0, 10}, false},          {{0, 10}, {0, 10 + 1e-13}, false}, // the dialogs' text gives the same value
        {{0, 10}, {0, 10.000000001}, true}, {{0, 10}, {-1, 10}, true},         {{0, 10}, {kNaN, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.after));
        EXPECT_EQ(LimitsMoved(c.before, c.after), c.moved);
    }
}

TEST(AxisLimits, MaxStaysAboveMin)
{
    // Equal limits open by their own magnitude to each side, 3 to 0..6, and a pair of zeros to
    // -1..1. 1 + 1e-16 is already 1 in a double, so that pair counts as equal too.
    EXPECT_EQ(MakeAxisLimits(5, 2, 1), (AxisLimits{2, 5}));
    EXPECT_EQ(MakeAxisLimits(0, 0, 1), (AxisLimits{-1, 1}));
    EXPECT_EQ(MakeAxisLimits(3, 3, 1), (AxisLimits{0, 6}));
    EXPECT_EQ(MakeAxisLimits(-3, -3, 1), (AxisLimits{-6, 0}));
    EXPECT_EQ(MakeAxisLimits(1, 1 + 1e-16, 1), (AxisLimits{0, 2}));
    // Both limits come down to 1e150 and so are equal; opening them gives 0 to 2e150, and the
    // upper one is capped again.
    EXPECT_EQ(MakeAxisLimits(2e150, 3e150, 1), (AxisLimits{0, 1e150}));
    EXPECT_FALSE(MakeAxisLimits(kNaN, 1, 1));
    EXPECT_FALSE(MakeAxisLimits(0, kNaN, 1));
}

TEST(AxisLimits, YLimitsFitTheMeasuredExtent)
{
    const AxisLimits fallback{-1, 1};
    struct Case {
        bool measured;
        double min, max;
        AxisLimits expected;
    } cases[] = {
        {true, 2, 7, {2, 7}},
        {true, 5, 5, {0, 10}},
        {true, -3, -3, {-6, 0}},
        {true, 0, 0, fallback},
        {false, 2, 7, fallback},
        {true, 1e-301, 1e-301, fallback},
        {true, -4, -4 + 1e-301, {-8, 0}},
    };
    // An extent of a single value opens like equal limits, 5 to 0..10, but 0, a value as tiny as
    // 1e-301 or an extent not measured gives the fallback.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        EXPECT_EQ(FitLimitsToExtent(c.measured, c.min, c.max, fallback), c.expected);
    }
}

TEST(AxisLimits, LogLimitsComeFromTheYLimitsOrTheSmallestMagnitudeOfTheData)
{
    struct Case {
        AxisLimits y;
        double smallest, largest;
        AxisLimits expected;
    } cases[] = {
        {{0.01, 1000}, 0, 0, {-2, 3}},
        {{-1000, -0.1}, 0, 0, {-1, 3}},
        {{-1, 100}, 0.01, 50, {-2, 2}},
        {{-1, 100}, 0, 0, {0, 2}}, // nothing recorded
        {{0, 10}, 20, 5, {-1, 1}}, // smallest not below largest
        {{0, 0}, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), {-1, 1}}, // reset extents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y.min << ".." << c.y.max);
        // The upper exponent follows the Y limits and not the data: log10(100) = 2 although the
        // largest value is 50. Where Y reaches zero and the data give no usable magnitude, the
        // result is two decades wide.
        AxisLimits log = LogLimitsFromLimits(c.y, c.smallest, c.largest);
        EXPECT_NEAR(log.min, c.expected.min, 1e-12);
        EXPECT_NEAR(log.max, c.expected.max, 1e-12);
    }
}

} // namespace
