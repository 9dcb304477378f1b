/*
 * Checks two rules that adapt a smoothing factor alpha to a series of values: one looks at every
 * increment, the other at the increments between turning points. A steady drift should keep alpha
 * high in the first, and fluctuation around a mean should pull it down in both. Each step updates
 * a state that carries over to the next call and a statistics record that can be swapped on its
 * own. The tests use this to let the state settle first and then count into fresh statistics.
 */
#include "model/numerics/StationaritySmoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace drift {
namespace {

constexpr double kF = 0.1; // the run's increment smoothing factor
constexpr double kNodeScale = 1e20;

// Beyond 1 the magnitude becomes 1 + ln|v| and the sign is kept: e gives 1 + 1 = 2 and -e^2 gives
// -(1 + 2) = -3. Both branches give 1 at |v| = 1, so there is no jump.
TEST(CompressSmoothingValue, IsLogarithmicBeyondOne)
{
    const struct {
        double v;
        double expected;
    } cases[] = {{0.5, 0.5}, {-1.0, -1.0}, {1.0, 1.0}, {std::exp(1.0), 2.0}, {-std::exp(2.0), -3.0}, {0.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CompressSmoothingValue(c.v), c.expected) << c.v;
}

TEST(AdaptiveSmoothingStep, DriftingQuantityKeepsTheFactorAtItsLimit)
{
    AdaptiveSmoothingState state;
    SmoothingStatistics statistics;
    // Set beforehand so that the 0 expected at the end shows that evaluated steps clear it;
    // skipped steps leave it at 1.
    statistics.flag = 1;
    // Starts at 1 because a value of 0 would count as a skipped step and spoil the expected 50
    // evaluations.
    for (int i = 1; i <= 50; ++i) {
        AdaptiveSmoothingStep(kNodeScale, i * 1e-18, state, statistics, kF);
        EXPECT_DOUBLE_EQ(state.alpha, 0.995) << i;
    }
    EXPECT_EQ(statistics.evaluations, 50.0);
    EXPECT_NEAR(statistics.alphaSum, 50 * 0.995, 1e-12);
    EXPECT_DOUBLE_EQ(statistics.alphaMax, 0.995);
    EXPECT_EQ(statistics.skipped, 0);
    EXPECT_EQ(statistics.flag, 0);
}

// A quantity that only fluctuates, strictly alternating or as noise around
// a steady mean, settles far below the 0.995 of a drifting one.
TEST(AdaptiveSmoothingStep, FluctuatingQuantityDrivesTheFactorTowardsZero)
{
    const struct {
        const char* name;
        double (*value)(int i, std::mt19937& random);
    } cases[] = {
        {"alternating", [](int i, std::mt19937&) { return i % 2 == 0 ? 1e-18 : -1e-18; }},
        {"noise around a mean",
         [](int, std::mt19937& random) {
             return (5.0 + std::uniform_real_distribution<double>(-1, 1)(random)) * 1e-18;
         }},
    };
    for (const auto& c : cases) {
        // The fixed seed repeats the same noise on every run, so the bound on the mean can't fail
        // by chance.
        std::mt19937 random(3);
        AdaptiveSmoothingState state;
        SmoothingStatistics statistics;
        for (int i = 0; i < 400; ++i)
            AdaptiveSmoothingStep(kNodeScale, c.value(i, random), state, statistics, kF);
        // Only the statistics are new; the state keeps what 400 steps have built up, so the mean
        // covers the settled factor and not the start.
        SmoothingStatistics settled;
        for (int i = 400; i < 1400; ++i)
            AdaptiveSmoothingStep(kNodeScale, c.value(i, random), state, settled, kF);
        EXPECT_LT(settled.alphaSum / settled.evaluations, 0.25) << c.name;
        EXPECT_EQ(settled.evaluations, 1000.0) << c.name;
    }
}

TEST(AdaptiveSmoothingStep, ZeroValueCountsASkippedStepAndKeepsTheFactor)
{
    // The second field is alpha. Two skipped steps add 0.42 each to skippedAlphaSum, giving 0.84,
    // and also count towards alphaMax, but not towards evaluations.
    AdaptiveSmoothingState state{0.0, 0.42, 0.0, 0.0};
    SmoothingStatistics statistics;
    statistics.flag = 1;
    AdaptiveSmoothingStep(kNodeScale, 0.0, state, statistics, kF);
    AdaptiveSmoothingStep(kNodeScale, 0.0, state, statistics, kF);
    EXPECT_EQ(state.alpha, 0.42);
    EXPECT_EQ(statistics.skipped, 2);
    EXPECT_DOUBLE_EQ(statistics.skippedAlphaSum, 0.84);
    EXPECT_EQ(statistics.alphaMax, 0.42);
    EXPECT_EQ(statistics.evaluations, 0.0);
    EXPECT_EQ(statistics.flag, 1);
}

// Keeps the turning points, the smoothing state and the statistics together between steps, so that
// a test can preset any of them before it feeds in values.
struct TurningPointRun {
    TurningPointState turning;
    AdaptiveSmoothingState state;
    SmoothingStatistics statistics;

    void step(double value, double limit = 0.0, double tolerance = 1e-14, double alphaMin = 0.01)
    {
        TurningPointSmoothingStep(kNodeScale, limit, value, turning, state, tolerance, statistics, kF, alphaMin);
    }
};

// The first rise counts as a turn and, lacking an increment between turning points, sets alpha to
// alphaMin, 0.01. Later rises move only xCur: xPrev changes at a turn alone, so it stays at the
// initial 0 and alpha is not recomputed.
TEST(TurningPointSmoothingStep, MonotonicSeriesTurnsOnlyAtTheFirstStepAndKeepsTheFactor)
{
    TurningPointRun run;
    run.step(1.0);
    const double alphaAfterFirst = run.state.alpha;
    EXPECT_DOUBLE_EQ(alphaAfterFirst, 0.01); // the first turn sees no increment yet
    for (int i = 2; i <= 30; ++i) {
        run.step(i);
        EXPECT_EQ(run.state.alpha, alphaAfterFirst);
        EXPECT_EQ(run.turning.direction, 1);
        EXPECT_EQ(run.turning.xPrev, 0.0); // no further turning point
        EXPECT_EQ(run.turning.xCur, i);
    }
    EXPECT_EQ(run.statistics.evaluations, 30.0);
}

TEST(TurningPointSmoothingStep, OscillationAroundASteadyMeanGivesASmallFactor)
{
    TurningPointRun run;
    for (int i = 0; i < 200; ++i)
        run.step(i % 2 == 0 ? 1.0 : 0.0);
    SmoothingStatistics settled;
    // Clears the counters but not the state, so that alphaMax no longer includes the first 200
    // steps.
    run.statistics = settled;
    for (int i = 0; i < 100; ++i)
        run.step(i % 2 == 0 ? 1.0 : 0.0);
    EXPECT_LT(run.statistics.alphaMax, 0.3);
    EXPECT_EQ(run.statistics.evaluations, 100.0);
    // The last value fed in is 0.0, so the turning point before it is the 1.0 of the previous
    // step.
    EXPECT_EQ(run.turning.xPrev, 1.0); // every value is a turning point
}

TEST(TurningPointSmoothingStep, TurnWithoutIncrementTakesTheStationarityCriterion)
{
    TurningPointRun run;
    // Last turning point and current value are both 5, so the fall to 4 is a turn with an
    // increment of 5 - 5 = 0. Alpha then takes alphaMin; 0.037 differs from the default 0.01 to
    // show that the argument is used.
    run.turning = TurningPointState{5.0, 5.0, 1};
    run.step(4.0, 0.0, 1e-14, 0.037);
    EXPECT_EQ(run.state.alpha, 0.037);
    EXPECT_EQ(run.turning.direction, 0);
    EXPECT_EQ(run.turning.xPrev, 5.0);
    EXPECT_EQ(run.turning.xCur, 4.0);
    EXPECT_EQ(run.statistics.evaluations, 1.0);
}

TEST(TurningPointSmoothingStep, DirectionRule)
{
    const struct {
        const char* name;
        unsigned char direction;
        double value;
        unsigned char newDirection;
        bool turned;
    } cases[] = {
        {"rise after a fall turns", 0, 3.0, 1, true},  {"rise after a rise", 1, 3.0, 1, false},
        {"fall after a rise turns", 1, 1.0, 0, true},  {"fall after a fall", 0, 1.0, 0, false},
        {"equal after a rise turns", 1, 2.0, 0, true}, {"equal after a fall flips without a turn", 0, 2.0, 1, false},
    };
    for (const auto& c : cases) {
        TurningPointRun run;
        // With 0.5 and 2.0 as the stored values, xPrev tells whether a turn took place: a turn
        // moves the old xCur of 2.0 into it, otherwise 0.5 stays. An equal value counts as a fall
        // after a rise, but after a fall it only flips the direction.
        run.turning = TurningPointState{0.5, 2.0, c.direction};
        run.step(c.value);
        EXPECT_EQ(run.turning.direction, c.newDirection) << c.name;
        EXPECT_EQ(run.turning.xPrev, c.turned ? 2.0 : 0.5) << c.name;
        EXPECT_EQ(run.turning.xCur, c.value) << c.name;
    }
}

TEST(TurningPointSmoothingStep, UnchangedValueIsASkippedStep)
{
    TurningPointRun run;
    run.turning = TurningPointState{1.0, 2.0, 0};
    run.state.alpha = 0.3;
    // The relative change of about 1e-15 is below the tolerance of 1e-14. Without that test this
    // tiny rise after a fall would be a turn and would recompute alpha.
    run.step(2.0 * (1 + 1e-15));
    EXPECT_EQ(run.statistics.skipped, 1);
    EXPECT_DOUBLE_EQ(run.statistics.skippedAlphaSum, 0.3);
    EXPECT_EQ(run.statistics.evaluations, 0.0);
    EXPECT_EQ(run.state.alpha, 0.3);
}

TEST(TurningPointSmoothingStep, ValuesBelowTheLimitCountAsZero)
{
    const struct {
        double limit;
        double value;
        double stored;
    } cases[] = {
        {0.5, 0.4, 0.0},                       // below a nonnegative limit
        {0.5, -7.0, 0.0},                      // any value below it, also a large negative one
        {0.5, 0.6, 0.6},    {-0.5, -0.4, 0.0}, // negative limit: compared by magnitude
        {-0.5, -7.0, -7.0}, {-0.5, 0.49, 0.0},
    };
    for (const auto& c : cases) {
        // The old value goes through the limit as well. For 0.4 under a limit of 0.5 both old and
        // new value become 0, and that 0 must still replace the stored 0.3. Under -0.5 the
        // magnitude decides: 0.49 becomes 0, while -7 is kept.
        TurningPointRun run;
        run.turning.xCur = 0.3; // below both limits: thresholded first
        run.step(c.value, c.limit);
        EXPECT_EQ(run.turning.xCur, c.stored) << c.limit << " " << c.value;
    }
}

} // namespace
} // namespace drift
