// The four smoothing methods on curves in place: what they keep, what they
// change, and the exact results of the exponential passes.
#include "analysis/AnalysisStrings.h"
#include "analysis/SmoothingMethods.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace analysis;

namespace {

// Uneven steps, so that the weighted triplet fits are exercised.
std::vector<double> UnevenX(int n)
{
    // The abscissas run 0, 1.3, 2.6, 3, 4.3, ..., so the gaps are 1.3, 1.3 and 0.4 in turn and X
    // still rises strictly.
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = i + 0.3 * (i % 3);
    return x;
}

std::vector<double> Zigzag(int n)
{
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i)
        y[i] = 5.0 + ((i % 2) != 0 ? 1.0 : -1.0);
    return y;
}

// Sums the absolute steps from first to last, both included. Zigzag over 3 to 10 has seven steps
// of 2, which gives 14; smoothing must bring the sum down.
double Roughness(const std::vector<double>& y, int first, int last)
{
    double sum = 0.0;
    for (int i = first + 1; i <= last; ++i)
        sum += std::fabs(y[i] - y[i - 1]);
    return sum;
}

using ThreePointMethod = std::function<int(const std::vector<double>& x, std::vector<double>& y, int first, int last)>;

// Binds the directions and fixed settings, so that tests can loop over variants with one
// signature. The lambda captures directions by value because it outlives this call. The two 1s
// mark x and y as arrays of double; the float test passes 0 for both.
ThreePointMethod ThreePoint(int directions)
{
    return [directions](const std::vector<double>& x, std::vector<double>& y, int first, int last) {
        return SmoothThreePoint(x.data(), y.data(), 1, 1, static_cast<int>(y.size()), first, last, directions, 3,
                                kNoThreshold, 1);
    };
}

int ThreePointOld(const std::vector<double>& x, std::vector<double>& y, int first, int last)
{
    return SmoothThreePointOld(x.data(), y.data(), 1, 1, static_cast<int>(y.size()), first, last, 3, kNoThreshold);
}

// Runs on doubles and leaves the final argument null. The return value is the number of points
// changed.
int Exponential(std::vector<double>& y, int first, int last, int directions, double alpha, int useCurrent,
                int autoMargin, int margin, int cycles = 1)
{
    return SmoothExponential(y.data(), 1, static_cast<int>(y.size()), first, last, directions, alpha, useCurrent,
                             autoMargin, margin, cycles, nullptr);
}

} // namespace

TEST(ThreePointMethods, StraightLineIsLeftUnchanged)
{
    const std::vector<double> x = UnevenX(12);
    std::vector<double> line(12);
    for (int i = 0; i < 12; ++i)
        line[i] = 2 * x[i] + 1;
    // The comparison is exact: rounding errors in the computed line must not be taken for bends,
    // in any direction or in the older method.
    for (const ThreePointMethod& method :
         {ThreePoint(3), ThreePoint(1), ThreePoint(2), ThreePointMethod(ThreePointOld)}) {
        std::vector<double> y = line;
        EXPECT_EQ(method(x, y, 0, 11), 0);
        EXPECT_EQ(y, line);
    }
}

TEST(ThreePointMethods, ZigzagIsSmoothedOnlyInsideTheRange)
{
    const std::vector<double> x = UnevenX(14);
    for (const ThreePointMethod& method : {ThreePoint(3), ThreePointMethod(ThreePointOld)}) {
        const std::vector<double> before = Zigzag(14);
        std::vector<double> y = before;
        EXPECT_GT(method(x, y, 3, 10), 0);
        EXPECT_LT(Roughness(y, 3, 10), Roughness(before, 3, 10));
        // These are the points on either side of the range 3 to 10. They must keep their exact
        // values even though the fits next to them change.
        for (int i : {0, 1, 2, 11, 12, 13})
            EXPECT_EQ(y[i], before[i]) << i;
    }
}

TEST(SmoothThreePoint, SingleInflectionIsLeftUnchanged)
{
    const std::vector<double> x = UnevenX(11);
    std::vector<double> y(11);
    // A cubic centred on x[5] changes the sign of its curvature once, at that point. A lone
    // inflection counts as shape, not noise.
    for (int i = 0; i < 11; ++i)
        y[i] = std::pow(x[i] - x[5], 3);
    const std::vector<double> before = y;
    EXPECT_EQ(ThreePoint(3)(x, y, 0, 10), 0);
    EXPECT_EQ(y, before);
}

TEST(SmoothThreePoint, OneDirectionMovesAllTheWayBothMeetHalfWay)
{
    const std::vector<double> x = UnevenX(12);
    std::vector<double> increasing = Zigzag(12), decreasing = Zigzag(12), both = Zigzag(12);
    ThreePoint(1)(x, increasing, 0, 11);
    ThreePoint(2)(x, decreasing, 0, 11);
    ThreePoint(3)(x, both, 0, 11);
    // Without these two checks a method that changed nothing would pass, since the mean of two
    // unchanged curves is the curve itself.
    ASSERT_NE(increasing, Zigzag(12));
    ASSERT_NE(decreasing, Zigzag(12));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(both[i], (increasing[i] + decreasing[i]) * 0.5) << i;
}

TEST(SmoothThreePoint, StepsBetweenValuesNotAboveTheThresholdAreFlat)
{
    const std::vector<double> x = UnevenX(16);
    std::vector<double> y(16);
    // The first eight values alternate between 0.001 and 0.002, all below the threshold of 0.01,
    // and the rest between 10 and 11. The zigzag of the low part must therefore stay while the
    // high part is smoothed. Points 6 and 7, next to the jump, are left out of the check.
    for (int i = 0; i < 16; ++i)
        y[i] = i < 8 ? 1e-3 * (1 + (i % 2)) : 10 + (i % 2);
    const std::vector<double> before = y;
    const int changed = SmoothThreePoint(x.data(), y.data(), 1, 1, 16, 0, 15, 3, 3, 0.01, 1);
    EXPECT_GT(changed, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(y[i], before[i]) << i;
}

TEST(SmoothThreePoint, ValuesThatAreNotNumbersAreNeverWritten)
{
    const std::vector<double> x = UnevenX(12);
    std::vector<double> y = Zigzag(12);
    y[5] = std::numeric_limits<double>::quiet_NaN();
    ThreePoint(3)(x, y, 0, 11);
    // NaN compares unequal to itself, so the vectors can't be compared directly. A count of one
    // shows that it has not spread to its neighbours.
    int nan = 0;
    for (double v : y)
        nan += std::isnan(v) ? 1 : 0;
    EXPECT_EQ(nan, 1);
}

TEST(SmoothThreePoint, FloatCurvesComputeInDoubleAndRoundOnce)
{
    const std::vector<double> xd = UnevenX(12);
    std::vector<float> xf(xd.begin(), xd.end()), yf(12);
    std::vector<double> yd(12);
    for (int i = 0; i < 12; ++i) {
        yf[i] = static_cast<float>(std::sin(1.7 * i) + 3);
        yd[i] = yf[i];
    }
    // Widened from the floats, not taken from xd, so that both runs start from identical numbers
    // and can differ only in how results are stored.
    std::vector<double> xr(xf.begin(), xf.end());
    SmoothThreePoint(xr.data(), yd.data(), 1, 1, 12, 0, 11, 3, 3, kNoThreshold, 1);
    SmoothThreePoint(xf.data(), yf.data(), 0, 0, 12, 0, 11, 3, 3, kNoThreshold, 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(yf[i], static_cast<float>(yd[i])) << i;
}

TEST(SmoothingMethods, RangesTooShortAreLeftAlone)
{
    const std::vector<double> x = UnevenX(6);
    // All four calls work on the same y, so the final comparison covers each of them. Three points
    // are too few for SmoothThreePoint, two for the older method and one for the exponential pass.
    const std::vector<double> before = Zigzag(6);
    std::vector<double> y = before;
    EXPECT_EQ(ThreePoint(3)(x, y, 1, 3), 0); // three points
    EXPECT_EQ(ThreePointOld(x, y, 1, 2), 0); // two points
    EXPECT_EQ(Exponential(y, 2, 2, 3, 0.5, 0, 0, 0), 0);
    EXPECT_EQ(ThreePoint(3)(x, y, 4, 2), 0); // reversed
    EXPECT_EQ(y, before);
}

TEST(SmoothExponential, PassesFromBothEndsMeetInTheMean)
{
    // Margin 0: each pass starts at its first point with that point's value.
    std::vector<double> y{0, 10, 0, 10, 0};
    // Without the current value each point receives the smoothed value of the points before it.
    // The forward pass gives 0, 0, 5, 2.5, 6.25 and the backward pass its mirror image; their
    // means are the values expected below.
    EXPECT_EQ(Exponential(y, 0, 4, 3, 0.5, 0, 0, 0), 5);
    EXPECT_EQ(y, (std::vector<double>{3.125, 1.25, 5, 1.25, 3.125}));

    std::vector<double> increasing{0, 10, 0, 10, 0};
    // The first point keeps its own value, so only four points change.
    EXPECT_EQ(Exponential(increasing, 0, 4, 1, 0.5, 0, 0, 0), 4);
    EXPECT_EQ(increasing, (std::vector<double>{0, 0, 5, 2.5, 6.25}));
}

TEST(SmoothExponential, FactorOneWithTheCurrentValueKeepsTheData)
{
    std::vector<double> y{3, -1, 4, 1, 5, -9, 2};
    const std::vector<double> before = y;
    // With factor 1 and the current value included, each pass returns its input, and the mean of
    // two equal values is exact. Ten cycles therefore cause no drift.
    Exponential(y, 0, 6, 3, 1.0, 1, 1, 0, 10);
    EXPECT_EQ(y, before);
}

TEST(SmoothExponential, AutomaticMarginWarmsUpOnThePointsBeforeTheRange)
{
    // alpha 1 without the current value shifts by one point; the margin
    // (2 / 1) - 1 = 1 starts the pass one point before the range.
    std::vector<double> y{1, 2, 3, 4, 5, 6};
    // The pass starts at index 1 with the value 2, which moves into index 2, and the old 3 moves
    // into index 3. Started at index 2 instead, it would leave the 3 there and change just one
    // point.
    EXPECT_EQ(Exponential(y, 2, 3, 1, 1.0, 0, 1, 0), 2);
    EXPECT_EQ(y, (std::vector<double>{1, 2, 2, 3, 5, 6}));
}

TEST(SmoothExponential, MarginOverTheWholeRangeIsRefusedWithAMessage)
{
    ScriptedMessageBoxes boxes;
    std::vector<double> y{1, 5, 2, 6};
    const std::vector<double> before = y;
    // A margin of 4 covers all four points of the range, so the call changes nothing and returns
    // 0.
    EXPECT_EQ(Exponential(y, 0, 3, 3, 0.5, 0, 0, 4), 0);
    EXPECT_EQ(y, before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Smoothing is not possible, because the smoothing margin includes the entire smoothing interval.");
    EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
}

TEST(SmoothExponential, TwoDirectionsWriteNoInfinity)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> y{1, 1, inf, 1, 1};
    // The forward pass carries the infinity into the last two points, the backward pass into the
    // first two. Those means are infinite and not written, so the old 1s stay. At the centre both
    // passes still hold 1, which replaces the infinity.
    Exponential(y, 0, 4, 3, 0.5, 0, 0, 0);
    EXPECT_EQ(y, (std::vector<double>{1, 1, 1, 1, 1}));
}

TEST(SmoothAdaptiveExponential, FactorFollowsTheRatioOfTheSmoothedErrors)
{
    std::vector<double> y{0, 1, 0, 1};
    // The pass starts with 0. At index 1 the error is 1, both smoothed errors are 0.5, and the
    // factor 1 moves the value to 1. At index 2 the error is -1, the smoothed errors become -0.25
    // and 0.75, and the factor 1/3 gives 1 - 1/3 = 2/3 for index 3.
    EXPECT_EQ(SmoothAdaptiveExponential(y.data(), 1, 4, 0, 3, 1, 0.5, 0, 1, nullptr), 3);
    EXPECT_DOUBLE_EQ(y[0], 0);
    EXPECT_DOUBLE_EQ(y[1], 0);
    EXPECT_DOUBLE_EQ(y[2], 1);
    EXPECT_DOUBLE_EQ(y[3], 2.0 / 3);
}
