// Model time functions, coordinate function profiles and free curves read
// as functions of their argument.
#include "formula/DatasetInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace formula;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(InterpolateFtFunction, InterpolatesAndExtendsTheEndIntervals)
{
    const double times[] = {0, 1, 2};
    const double values[] = {10, 20, 40};
    // Each pointer comes with its own count, because the number of stored times and the number of
    // values may differ.
    const TimeFunctionData function{3, times, 3, values};
    struct Case {
        double t, value;
    };
    // 1.5 lies halfway between 20 and 40 and gives 30. Outside the times the end slopes carry on:
    // 3 gives 40 + 20 = 60 and -1 gives 10 - 10 = 0.
    for (const Case& c : {Case{1.5, 30}, Case{3, 60}, Case{-1, 0}, Case{0, 10}, Case{1, 20}, Case{2, 40}})
        EXPECT_DOUBLE_EQ(InterpolateFtFunction(function, c.t), c.value) << c.t;
    EXPECT_TRUE(std::isnan(InterpolateFtFunction(function, kNaN)));
}

TEST(InterpolateFtFunction, RepeatedFirstTimeUsesTheIntervalAfterTheRepeat)
{
    // The interval from 0 to 0 has no width, so dividing by it must be avoided. Time 0 therefore
    // gives 7, the later of the two values stored there, and 0.5 gives 7 + 0.5 * 2 = 8.
    const double times[] = {0, 0, 1};
    const double values[] = {5, 7, 9};
    EXPECT_DOUBLE_EQ(InterpolateFtFunction({3, times, 3, values}, 0), 7);
    EXPECT_DOUBLE_EQ(InterpolateFtFunction({3, times, 3, values}, 0.5), 8);
}

TEST(InterpolateFtFunction, MissingOrSingleStoredTimes)
{
    const double times[] = {4, 5};
    const double values[] = {1.25, 2};
    EXPECT_TRUE(std::isnan(InterpolateFtFunction(TimeFunctionData{}, 1)));
    // One stored time has no slope to extend, so its value holds before, at and after it.
    for (double t : {-10.0, 4.0, 100.0})
        EXPECT_EQ(InterpolateFtFunction({1, times, 1, values}, t), 1.25);
    // Values lagging behind the times (a run appending unlocked): only the
    // common part is read.
    EXPECT_EQ(InterpolateFtFunction({2, times, 1, values}, 5), 1.25);
}

TEST(InterpolateFxFunction, EveryPrecisionCombinationOfNodesAndValues)
{
    const double nodesD[] = {0, 1, 3};
    const float nodesF[] = {0, 1, 3};
    const double valuesD[] = {2, 4, 0};
    const float valuesF[] = {2, 4, 0};
    const NodeProfileData profiles[] = {
        {3, nodesD, nullptr, valuesD, nullptr},
        {3, nodesD, nullptr, nullptr, valuesF},
        {3, nullptr, nodesF, valuesD, nullptr},
        {3, nullptr, nodesF, nullptr, valuesF},
    };
    for (const NodeProfileData& profile : profiles) {
        // 77 is no interval of a three-node profile, so a call that left the output unwritten
        // would show.
        int32_t interval = 77;
        // Position 2 is halfway from node 1 (value 4) to node 3 (value 0). Beyond the ends the
        // slopes are 2 and -2, so -1 gives 2 - 2 = 0 and 4 gives 0 - 2 = -2.
        EXPECT_DOUBLE_EQ(InterpolateFxFunction(profile, 2, &interval), 2);
        EXPECT_EQ(interval, 1);
        EXPECT_DOUBLE_EQ(InterpolateFxFunction(profile, -1, &interval), 0);
        EXPECT_EQ(interval, 0);
        EXPECT_DOUBLE_EQ(InterpolateFxFunction(profile, 4, &interval), -2);
        EXPECT_EQ(interval, 1);
    }
}

TEST(InterpolateFxFunction, OneNodeEmptyProfileAndMissingData)
{
    const float node[] = {0.5f};
    const float value[] = {3.5f};
    for (double x : {-1.0, 0.5, 9.0})
        EXPECT_EQ(InterpolateFxFunction({1, nullptr, node, nullptr, value}, x), 3.5);
    EXPECT_TRUE(std::isnan(InterpolateFxFunction(NodeProfileData{}, 0)));
    // A negative count is treated like an empty profile, and a node without values of either
    // precision also gives NaN.
    EXPECT_TRUE(std::isnan(InterpolateFxFunction({-2, nullptr, node, nullptr, value}, 0)));
    EXPECT_TRUE(std::isnan(InterpolateFxFunction({1, nullptr, node, nullptr, nullptr}, 0)));
}

TEST(InterpolateFreeCurve, TableInterpolationOfTheCurvesPoints)
{
    const double xs[] = {0, 1, 2};
    const double ys[] = {0, 10, 40};
    EXPECT_DOUBLE_EQ(InterpolateFreeCurve({3, xs, ys}, 3), 70);
    // The count rules over the arrays: only the first point is read here, so its ordinate 0 holds
    // everywhere.
    EXPECT_DOUBLE_EQ(InterpolateFreeCurve({1, xs, ys}, 3), 0);
    EXPECT_TRUE(std::isnan(InterpolateFreeCurve(FreeCurveData{}, 1)));
}

TEST(FindDatasetInterval, ProportionalEstimateLandsOnTheInterval)
{
    double grid[101];
    float gridF[101];
    for (int i = 0; i <= 100; ++i) {
        grid[i] = i * i / 100.0; // uneven: the estimate has to walk
        gridF[i] = static_cast<float>(grid[i]);
    }
    for (double u : {-1.0, 0.0, 0.005, 3.3, 50.0, 99.99, 100.0, 200.0}) {
        const int32_t e = FindDatasetInterval(grid, 101, u);
        ASSERT_GE(e, 0);
        // With 101 points the last interval starts at index 99, which keeps grid[e + 1] inside the
        // array.
        ASSERT_LE(e, 99);
        if (u > 0 && u < 100) {
            // An interval leaves out its left point and includes its right one. For 3.3 that is
            // index 18, since grid[18] is 3.24 and grid[19] is 3.61.
            EXPECT_LT(grid[e], u) << u;
            EXPECT_GE(grid[e + 1], u) << u;
        }
        // The inner positions tried fall strictly between grid values and the ends 0 and 100 are
        // exact as floats, so the rounding to float must not change the interval.
        EXPECT_EQ(FindDatasetInterval(gridF, 101, u), e) << u;
    }
    // A NaN position still yields a usable index, not a negative one.
    EXPECT_EQ(FindDatasetInterval(grid, 101, kNaN), 0);
}

} // namespace
