/*
 * Drives the step-wise root search the way a caller must and checks status, root and number of
 * function values. FindRootStep does not call the function itself: it puts a point in x, and the
 * caller hands over the value there as fx on the next call, until iflag is 1 or more. runSearch
 * wraps that loop for whole searches, while one test makes the first two calls by hand.
 */
#include "formula/RootFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace formula {
namespace {

struct Search {
    std::int32_t status = 0;
    double B = 0;
    double C = 0;
    int values = 0;
};

Search runSearch(const std::function<double(double)>& f, double B, double C, double re = 1e-9, double ae = 1e-100)
{
    ROOTSTATE state = NewRootState();
    std::int32_t iflag = 0;
    double x = 0, fx = 0;
    Search search;
    for (;;) {
        // On the first pass fx is 0 because nothing has been evaluated yet. From then on fx
        // belongs to the x of the previous step, so x, iflag and state must be carried unchanged
        // from pass to pass.
        FindRootStep(x, fx, B, C, re, ae, iflag, state);
        if (iflag >= 1)
            break;
        fx = f(x);
        ++search.values;
    }
    search.status = iflag;
    search.B = B;
    search.C = C;
    return search;
}

TEST(RootFinder, KnownSearchesEndWithTheirStatus)
{
    struct Case {
        const char* name;
        std::function<double(double)> f;
        double B, C;
        std::int32_t status;
        int values; // -1: not checked
    };
    // The first case needs three values: f(3) = 2 and f(0) = -1, then the secant through both
    // meets zero at 1.
    const Case cases[] = {
        {"secant step lands on the zero", [](double x) { return x - 1; }, 0, 3, RootExactZero, 3},
        {"square root of two", [](double x) { return x * x - 2; }, 0, 2, RootConverged, 9},
        {"pole", [](double x) { return 1 / (x - 1); }, 0, 3, RootNearPole, -1},
        {"no sign change", [](double x) { return (x - 1) * (x - 1) + 1; }, 0, 3, RootNoSignChange, -1},
        {"exact zero at B", [](double x) { return x; }, 0, 5, RootExactZero, 2},
        {"B equals C", [](double) { return 2.0; }, 1, 1, RootNoSignChange, 2},
        {"NaN values", [](double) { return std::numeric_limits<double>::quiet_NaN(); }, 0, 1, RootTooManyValues,
         kRootMaxValues},
    };
    for (const Case& c : cases) {
        Search search = runSearch(c.f, c.B, c.C);
        EXPECT_EQ(search.status, c.status) << c.name;
        if (c.values >= 0) {
            EXPECT_EQ(search.values, c.values) << c.name;
        }
    }
    // A relative tolerance of 1e-9 is about 1.4e-9 at this root, so 3e-9 allows roughly twice
    // that.
    EXPECT_NEAR(runSearch([](double x) { return x * x - 2; }, 0, 2).B, std::sqrt(2.0), 3e-9);
    EXPECT_EQ(runSearch([](double x) { return x - 1; }, 0, 3).B, 1.0);
    EXPECT_EQ(runSearch([](double x) { return x; }, 0, 5).B, 0.0);
}

TEST(RootFinder, AsksForCFirstAndBSecondAndRestartsOnAnyOtherFlag)
{
    for (std::int32_t startFlag : {0, 7, -7}) {
        ROOTSTATE state = NewRootState();
        double B = 5, C = -1, x = 0;
        std::int32_t iflag = startFlag;
        FindRootStep(x, 0, B, C, 1e-9, 0, iflag, state);
        EXPECT_EQ(x, -1.0);
        EXPECT_EQ(iflag, -1);
        FindRootStep(x, 1.0, B, C, 1e-9, 0, iflag, state);
        EXPECT_EQ(x, 5.0);
        EXPECT_EQ(iflag, -2);
    }
}

TEST(RootFinder, ZeroAtCIsFoundNextToCWithStatusConverged)
{
    // f(C) is 0 from the start, yet the status is RootConverged and not RootExactZero as for a
    // zero at B. B is therefore only required to come close to 3.
    Search search = runSearch([](double x) { return x - 3; }, 0, 3);
    EXPECT_EQ(search.status, RootConverged);
    EXPECT_NEAR(search.B, 3.0, 1e-8);
}

TEST(RootFinder, SlowSearchStopsAfterFiveHundredValues)
{
    // A relative tolerance below the floor is raised to 2^-52; an absolute
    // one of 0 with a zero at a subnormal-free spot still converges, so use
    // values that are NaN after the start to force the count limit.
    int calls = 0;
    Search search = runSearch(
        [&](double x) { return ++calls <= 2 ? x - 0.5 : std::numeric_limits<double>::quiet_NaN(); }, 0, 1, 0, -1);
    EXPECT_EQ(search.status, RootTooManyValues);
    EXPECT_EQ(search.values, kRootMaxValues);
}

TEST(RootFinder, TransferSignTakesTheSignOfTheSecondArgument)
{
    // Zero of either sign counts as positive and NaN as negative. This sets TransferSign apart
    // from std::copysign, which would give -2 for -0.0.
    EXPECT_EQ(TransferSign(-2, 0.0), 2);
    EXPECT_EQ(TransferSign(-2, -0.0), 2);
    EXPECT_EQ(TransferSign(2, -1), -2);
    EXPECT_EQ(TransferSign(2, std::numeric_limits<double>::quiet_NaN()), -2);
}

} // namespace
} // namespace formula
