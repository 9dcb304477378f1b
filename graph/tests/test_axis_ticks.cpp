/*
 * Pins down how ComputeAxisTicks turns an axis range, a density flag and a smallest step into a
 * step, a count and tick values. A table fixes the step, count and first tick for ordinary ranges;
 * the other tests cover the tick values themselves, a clean zero, the choice of labelled ticks,
 * and input that yields no ticks. Each test computes its own AxisTicks, so they share no state.
 */
#include "graph/AxisTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

void expectTicks(const AxisTicks& ticks, const std::vector<double>& expected)
{
    // A wrong count ends the helper here, before the loop indexes ticks.values by the expected
    // size; the calling test still goes on.
    ASSERT_EQ(ticks.count, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(ticks.values[i], expected[i], 1e-12 * ticks.step) << "tick " << i;
}

struct StepCase {
    double min, max;
    bool large;
    double step;
    int count;
    double first;
};

TEST(AxisTicks, StepFollowsTheRangeAndTheDensity)
{
    const StepCase cases[] = {
        {0, 1, false, 0.2, 6, 0},           {0, 1, true, 0.1, 11, 0},       {0, 7.4, false, 1, 8, 0},
        {0, 7.4, true, 0.5, 15, 0},         {0, 100, false, 20, 6, 0},      {0, 100, true, 10, 11, 0},
        {0, 2, false, 0.5, 5, 0},           {0, 2, true, 0.2, 11, 0},       {-3, 3, false, 1, 7, -3},
        {1e-9, 5e-9, true, 5e-10, 9, 1e-9}, {123, 987, false, 200, 4, 200}, {123, 987, true, 100, 8, 200},
        {-3, 3.3, false, 1, 7, -3}, // decades of a log10(|y|) axis
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.large ? " large" : " small"));
        AxisTicks ticks = ComputeAxisTicks(c.min, c.max, c.large, 0);
        EXPECT_DOUBLE_EQ(ticks.step, c.step);
        EXPECT_EQ(ticks.count, c.count);
        EXPECT_DOUBLE_EQ(ticks.values[0], c.first);
    }
}

TEST(AxisTicks, TicksCoverTheLimitsAndLandOnMultiplesOfTheStep)
{
    expectTicks(ComputeAxisTicks(0.13, 0.87, false, 0), {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8});
    expectTicks(ComputeAxisTicks(-0.87, -0.13, false, 0), {-0.8, -0.7, -0.6, -0.5, -0.4, -0.3, -0.2});
}

TEST(AxisTicks, ATickNearZeroIsExactlyZero)
{
    // Rounding a tiny negative limit up to a multiple of the step can give -0.0, which compares
    // equal to 0.0, so the sign bit is checked separately.
    AxisTicks ticks = ComputeAxisTicks(-1e-17, 1, false, 0);
    ASSERT_GT(ticks.count, 0);
    EXPECT_EQ(ticks.values[0], 0.0);
    EXPECT_FALSE(std::signbit(ticks.values[0]));
}

TEST(AxisTicks, WithThirteenTicksOrMoreOnlyEvenMultiplesOfTheStepAreLabelled)
{
    AxisTicks ticks = ComputeAxisTicks(0, 7.4, true, 0); // 15 ticks of 0.5
    for (int i = 0; i < ticks.count; ++i)
        EXPECT_EQ(ticks.IsLabelled(i),
                  ticks.values[static_cast<size_t>(i)] == std::floor(ticks.values[static_cast<size_t>(i)]))
            << ticks.values[static_cast<size_t>(i)];
    // Index 0 is -1 times 0.5 here, so labels start at index 1, the tick at 0.
    AxisTicks shifted = ComputeAxisTicks(-0.5, 6.9, true, 0); // first tick -0.5, an odd multiple
    EXPECT_EQ(shifted.labelParity, 1);
    EXPECT_FALSE(shifted.IsLabelled(0));
    EXPECT_TRUE(shifted.IsLabelled(1));
    AxisTicks few = ComputeAxisTicks(0, 1, false, 0);
    for (int i = 0; i < few.count; ++i)
        EXPECT_TRUE(few.IsLabelled(i));
}

TEST(AxisTicks, ASmallestStepRaisesTheStep)
{
    // Without the limit this range takes a step of 0.1; 0.25 is used as given, not rounded up to
    // 0.5.
    expectTicks(ComputeAxisTicks(0, 1, true, 0.25), {0, 0.25, 0.5, 0.75, 1});
}

TEST(AxisTicks, NoTicksForAnEmptyRangeOrAnUnusableStep)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ComputeAxisTicks(1, 1, false, 0).count, 0);
    EXPECT_EQ(ComputeAxisTicks(2, 1, false, 0).count, 0);
    EXPECT_EQ(ComputeAxisTicks(nan, 1, false, 0).count, 0);
    // The width, 2e308, overflows a double to infinity although both limits are finite.
    EXPECT_EQ(ComputeAxisTicks(-1e308, 1e308, false, 0).count, 0);
    EXPECT_EQ(ComputeAxisTicks(0, 1, false, inf).count, 0);
    EXPECT_EQ(ComputeAxisTicks(0, 1, false, nan).count, 6); // a missing smallest step changes nothing
}

} // namespace
