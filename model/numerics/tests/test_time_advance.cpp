/*
 * Tests the clipping of a time step to an output time, with time kept as a sum plus a small
 * compensation. A step that would reach or pass the output time must land on it exactly, with no
 * residual, and return 1; otherwise the step stays as it is and 0 is returned.
 */
#include "model/numerics/TimeAdvance.h"

#include <gtest/gtest.h>

namespace drift {
namespace {

double valueOf(const CompensatedPair& pair)
{
    return pair.sum + pair.compensation;
}

TEST(TryAdvanceTime, StepPastTheOutputTimeLandsExactlyOnIt)
{
    struct Case {
        CompensatedPair now;
        double dt;
        double T;
    };
    const Case cases[] = {
        {{0.0, 0.0}, 0.5, 0.3},   {{0.1, 0.0}, 0.2, 0.3},           // 0.1 + 0.2 rounds above 0.3
        {{1.0, 1e-17}, 1.0, 1.7}, {{1e6, 3e-11}, 1e-3, 1e6 + 1e-4}, // a large time with a residual
        {{0.3, 0.0}, 1e300, 0.7},
    };
    for (const Case& c : cases) {
        double dt = c.dt;
        // Starts from impossible values, so the checks below show that both fields were written.
        CompensatedPair next{-1.0, -1.0};
        EXPECT_EQ(TryAdvanceTime(&dt, &next, 1, c.now, c.T), 1) << c.T;
        EXPECT_EQ(next.sum, c.T);
        EXPECT_EQ(next.compensation, 0.0);
        EXPECT_LT(dt, c.dt);
        // The shortened step is the exact distance to the output time.
        CompensatedPair check = c.now;
        CompensatedAdd(dt, &check);
        EXPECT_NEAR(valueOf(check), c.T, 1e-15 * c.T);
    }
}

TEST(TryAdvanceTime, StepThatReachesTheOutputTimeExactlyReturnsOne)
{
    // All three numbers are exact in binary, so the sum hits 0.75 without rounding and the step
    // must come back unchanged.
    double dt = 0.25;
    CompensatedPair next;
    EXPECT_EQ(TryAdvanceTime(&dt, &next, 1, CompensatedPair{0.5, 0.0}, 0.75), 1);
    EXPECT_EQ(dt, 0.25);
    EXPECT_EQ(next.sum, 0.75);
    EXPECT_EQ(next.compensation, 0.0);
}

TEST(TryAdvanceTime, StepBeforeTheOutputTimeIsKept)
{
    double dt = 0.125;
    CompensatedPair next;
    EXPECT_EQ(TryAdvanceTime(&dt, &next, 1, CompensatedPair{0.5, 0.0}, 0.75), 0);
    EXPECT_EQ(dt, 0.125);
    EXPECT_EQ(next.sum, 0.625);
}

TEST(TryAdvanceTime, WithoutClipNeverChangesTheStep)
{
    for (double dt0 : {0.1, 0.25, 10.0}) {
        double dt = dt0;
        CompensatedPair next;
        EXPECT_EQ(TryAdvanceTime(&dt, &next, 0, CompensatedPair{0.5, 0.0}, 0.75), 0);
        EXPECT_EQ(dt, dt0);
        EXPECT_EQ(valueOf(next), 0.5 + dt0);
    }
}

TEST(TryAdvanceTime, ManySmallStepsNeverOvershootTheOutputTime)
{
    CompensatedPair now{0.0, 0.0};
    const double T = 1.0;
    int landed = 0;
    // Since 1 / 0.0123 is about 81.3, the landing is due on step 82; the bound of 100 only keeps a
    // failing test from looping forever.
    for (int i = 0; i < 100 && landed == 0; ++i) {
        double dt = 0.0123;
        CompensatedPair next;
        landed = TryAdvanceTime(&dt, &next, 1, now, T);
        EXPECT_LE(next.sum, T);
        // With the sum already equal to T, a positive compensation would put the true time past T.
        EXPECT_TRUE(next.sum < T || next.compensation <= 0.0);
        now = next;
    }
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(now.sum, T);
    EXPECT_EQ(now.compensation, 0.0);
}

} // namespace
} // namespace drift
