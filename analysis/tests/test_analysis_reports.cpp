// The elementary analyses and their reports: Student's t values, the
// statistics, the integrals and the straight-line fits against values
// computed independently, and the report texts byte for byte.
#include "analysis/IntegralReport.h"
#include "analysis/LinearFitReport.h"
#include "analysis/ReportFrame.h"
#include "analysis/StatisticsReport.h"
#include "analysis/StudentT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace analysis;

namespace {

// A curve over vectors it does not own.
CurvePoints Points(const std::vector<double>& x, const std::vector<double>& y)
{
    // The count comes from x alone, so y must hold at least as many values. Both vectors must
    // outlive the returned curve.
    return {x.data(), 1, y.data(), 1, static_cast<int>(x.size())};
}

// Point numbers are zero-based and inclusive, and the X limits are given separately because they
// need not fall on points. A first number above the last, such as 3 and 2 with limits 2.25 and
// 2.75, stands for limits with no point between them. Statistics of Y are switched on here, so a
// test of X alone has to switch them off again.
ANALYSISOPTIONS Range(int first, int last, double xMin, double xMax)
{
    ANALYSISOPTIONS r;
    r.firstPoint = first;
    r.lastPoint = last;
    r.xMin = xMin;
    r.xMax = xMax;
    r.statisticsY = 1;
    return r;
}

// Needs a non-empty vector in ascending order, since the first and last values become the lower
// and upper limits.
ANALYSISOPTIONS WholeRange(const std::vector<double>& x)
{
    return Range(0, static_cast<int>(x.size()) - 1, x.front(), x.back());
}

// Fourteen significant digits, fewer than a double can hold, so neighbouring doubles can print
// alike. The FitLine test relies on this: 2 and 2.0000000000000004 both print as 2.
const char* const kFormat = "%-.14g";

} // namespace

// The argument of StudentT is the number of points, not the degrees of freedom: 2 points give
// 12.71, the 95 % value for one degree of freedom.
TEST(StudentT, TableRowsInterpolationAndTail)
{
    struct Case {
        int n;
        // In the order of the report rows: 70 %, 95 % and 99.8 %.
        std::array<double, 3> t;
    };
    for (const Case& c : {Case{2, {1.963, 12.71, 318.3}}, Case{31, {1.055, 2.042, 3.385}},
                          Case{40, {1.05, 2.021, 3.307}}, Case{120, {1.041, 1.98, 3.16}}}) {
        const std::array<double, 3> t = StudentT(c.n);
        for (size_t level = 0; level < 3; ++level)
            EXPECT_DOUBLE_EQ(t[level], c.t[level]) << c.n;
    }
    // 35 points lie 4 of 9 points from row 29 (31 points) to row 30 (40).
    EXPECT_DOUBLE_EQ(StudentT(35)[1], 2.042 + 4 * (2.021 - 2.042) / 9);
    const std::array<double, 3> tail = StudentT(1000);
    // The two-sided limits of the normal distribution. Student's t approaches them from above as
    // the sample grows, so the values for 1000 points must be slightly larger, never equal or
    // below.
    const std::array<double, 3> infinite{1.036, 1.96, 3.09};
    for (size_t level = 0; level < 3; ++level) {
        EXPECT_GT(tail[level], infinite[level]);
        EXPECT_LT(tail[level] - infinite[level], 0.01);
        // The values must go on falling with the number of points; a constant used for all large
        // samples would fail here.
        EXPECT_LT(StudentT(500)[level], StudentT(200)[level]);
    }
}

TEST(Statistics, AgreeWithTheTextbookSample)
{
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8};
    // The squared distances from the average 5 are 9, 1, 1, 1, 0, 0, 4 and 16, together 32.
    // Dividing by n - 1 = 7 gives the sample variance, and a further division by n = 8 gives the
    // variance of the average.
    const std::vector<double> y{2, 4, 4, 4, 5, 5, 7, 9};
    const SampleStatistics s = DescribeY(Points(x, y), 0, 7);
    EXPECT_DOUBLE_EQ(s.sum, 40);
    EXPECT_DOUBLE_EQ(s.average, 5);
    EXPECT_DOUBLE_EQ(s.variance, 32.0 / 7);
    EXPECT_DOUBLE_EQ(s.deviation, std::sqrt(32.0 / 7));
    EXPECT_DOUBLE_EQ(s.deviationOfAverage, std::sqrt(32.0 / 7 / 8));
    // Points 2 to 4 inclusive are the X values 3, 4 and 5, so the variance is (1 + 0 + 1) / 2 = 1.
    // Taking the numbers as one-based, or leaving out the last point, would change the average.
    const SampleStatistics sx = DescribeX(Points(x, y), 2, 4);
    EXPECT_DOUBLE_EQ(sx.average, 4);
    EXPECT_DOUBLE_EQ(sx.variance, 1);
}

TEST(Statistics, ConstantValuesHaveNoDeviationEvenWhenLarge)
{
    // Sums of squares would cancel catastrophically here and could leave a
    // negative variance whose square root is not a number.
    const std::vector<double> x{0, 1, 2, 3, 4};
    // The squares are near 1e18, where neighbouring doubles lie 128 apart, so a difference of such
    // sums carries no usable digits.
    const std::vector<double> y(5, 1e9 + 0.1);
    const SampleStatistics s = DescribeY(Points(x, y), 0, 4);
    // Compared with exact zero and no tolerance: even a tiny rounding remainder in the deviations
    // counts as a failure.
    EXPECT_EQ(s.variance, 0);
    EXPECT_EQ(s.deviation, 0);
    EXPECT_EQ(s.deviationOfAverage, 0);
}

TEST(StatisticsReport, BodyByteForByte)
{
    const std::vector<double> x{0, 1, 2};
    // Average 2 and deviation 1 make the table easy to check by hand. The t value for 3 points at
    // 95 % is 4.303: a single point gets the half-width 4.303 * 1, the average gets 4.303 /
    // sqrt(3) = 2.4843, and the limits are 2 minus and plus these.
    const std::vector<double> y{1, 2, 3};
    const std::string dashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "
                               "- - - - - - - - - - - - - - - - - - - - -\r\n";
    const std::string expected =
        "Range:                  from X[1] = 0  to  X[3] = 2\r\nNumber of points:       3\r\n\r\n"
        "Type of analysis:       Statistical analysis\r\n"
        "\r\nStatistical parameters of Y values\r\n\r\n"
        "Sum of Y values:        6\r\nY average:              2\r\nY variance:             1\r\n"
        "Y standard deviation:   1\r\nStd. dev. of average Y: 0.57735027\r\n\r\n"
        "Y confidence intervals\r\n" +
        dashes +
        "Confidence level    Half-width of Y confidence interval                  Limits of Y confidence interval\r\n"
        "                    For average Y    For a single point           For average Y                     For "
        "a single point\r\n" +
        dashes +
        "70 %                     0.80021            1.386        [       1.19979 ,       2.80021 ]  [         0.614 "
        ",         3.386 ]\r\n"
        "95 %                      2.4843            4.303        [     -0.484338 ,       4.48434 ]  [        -2.303 "
        ",         6.303 ]\r\n"
        "99.8 %                    12.892            22.33        [      -10.8922 ,       14.8922 ]  [        -20.33 "
        ",         24.33 ]\r\n" +
        dashes;
    EXPECT_EQ(StatisticsBody(Points(x, y), WholeRange(x), 1, 1), expected);
    // Guards the expected text itself: 63 dashes with 62 blanks between them, then CR and LF, make
    // 127 characters.
    EXPECT_EQ(dashes.size(), 63 * 2 - 1 + 2);
}

TEST(StatisticsReport, OnlyXAndMultipliersScaleTheValues)
{
    const std::vector<double> x{0, 1, 2};
    const std::vector<double> y{1, 2, 3};
    ANALYSISOPTIONS r = WholeRange(x);
    r.statisticsY = 0;
    r.statisticsX = 1;
    // The X multiplier 10 scales the sum from 3 to 30 and the average from 1 to 10, but the
    // variance by its square, from 1 to 100. The Y multiplier 1000 must leave no trace in these X
    // figures.
    const std::string body = StatisticsBody(Points(x, y), r, 10, 1000);
    EXPECT_NE(body.find("from X[1] = 0  to  X[3] = 20\r\n"), std::string::npos);
    EXPECT_EQ(body.find("Y values"), std::string::npos);
    EXPECT_NE(body.find("Sum of X values:        30\r\nX average:              10\r\nX variance:             100\r\n"),
              std::string::npos);
}

TEST(ReportFrame, HeaderMultiplierLinesAndClosingLine)
{
    ReportFrame frame;
    frame.time = {2024, 3, 5, 7, 8, 9};
    frame.graphTitle = "Graph 1";
    frame.curveName = "FT1";
    // Joined to the curve name as it stands, so the suffix brings its own leading blank.
    frame.timeSuffix = " (t = 0.25)";
    // A multiplier of 1 gets no line in the header, so the expected text goes straight from the
    // curve to the Y multiplier.
    frame.xMultiplier = 1;
    frame.yMultiplier = 1000;
    frame.xFormat = kFormat;
    frame.yFormat = kFormat;
    EXPECT_EQ(FramedReport(frame, "BODY\r\n"),
              "\r\n------------------------ 2024-03-05   7:08:09 -----------------------------\r\n"
              "Graph:                  Graph 1\r\nCurve:                  FT1 (t = 0.25)\r\n"
              "Y value multiplier:     1000\r\nBODY\r\n" +
                  std::string(75, '-') + "\r\n");
    // A multiplier that only prints as 1 in a short format counts as 1.
    frame.xMultiplier = 1e-9;
    // The 14 digits of kFormat would still show this difference from 1; the 7 digits set next do
    // not, so the line must vanish.
    frame.yMultiplier = 1 + 1e-12;
    frame.yFormat = "%-.7g";
    const std::string text = FramedReport(frame, "");
    // The exponent has three digits, where a printf following the C standard writes 1e-09. Report
    // texts keep the three-digit form on every platform that runs this test.
    EXPECT_NE(text.find("X value multiplier:     1e-009\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Y value multiplier"), std::string::npos);
}

TEST(LinearIntegral, ExactOnPiecewiseLinearData)
{
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{0, 2, 2, 5};
    // Ends on points, ends between points, and a range inside one segment.
    EXPECT_DOUBLE_EQ(LinearIntegral(Points(x, y), Range(0, 3, 0, 3), kFormat), 1 + 2 + 3.5);
    // Y is interpolated to 1 at X = 0.5 and to 3.5 at X = 2.5. The pieces are 0.5 * (1 + 2) / 2 =
    // 0.75, then 1 * 2, then 0.5 * (2 + 3.5) / 2 = 1.375.
    EXPECT_DOUBLE_EQ(LinearIntegral(Points(x, y), Range(1, 2, 0.5, 2.5), kFormat), 0.75 + 2 + 1.375);
    // A range between two points: both ends interpolated on that segment.
    EXPECT_DOUBLE_EQ(LinearIntegral(Points(x, y), Range(3, 2, 2.25, 2.75), kFormat), 0.5 * (2.75 + 4.25) / 2);
    // A missing value inside the range must make the whole integral NaN; bridging the gap from its
    // neighbours would give a plausible but unfounded number.
    const std::vector<double> gap{0, 1, std::numeric_limits<double>::quiet_NaN(), 3};
    EXPECT_TRUE(std::isnan(LinearIntegral(Points(x, gap), Range(0, 3, 0, 3), kFormat)));
}

TEST(ExponentialIntegral, ExactOnExponentialData)
{
    const std::vector<double> x{0, 0.5, 1, 1.5, 2};
    std::vector<double> y;
    for (double v : x)
        y.push_back(3 * std::exp(-2 * v));
    // Both limits lie between points, so the outer parts need the neighbours at 0 and 2. These
    // help to interpolate but are not counted, hence a count of 3 below. The expected value is the
    // antiderivative of 3 * exp(-2x) taken between 0.25 and 1.75.
    const std::vector<SignGroup> groups = ExponentialIntegral(Points(x, y), Range(1, 3, 0.25, 1.75), kFormat);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].positive);
    EXPECT_EQ(groups[0].count, 3);
    EXPECT_NEAR(groups[0].integral, 1.5 * (std::exp(-0.5) - std::exp(-3.5)), 1e-14);

    // Negative values the same, and equal neighbours are a rectangle.
    const std::vector<double> flat{-2, -2, -2};
    // The area under an exponential through two points is (y2 - y1) * (x2 - x1) / ln(y2 / y1),
    // which is 0 / 0 for equal values. That is why flat data is a case of its own; here it gives
    // -2 * 2 = -4.
    const std::vector<double> fx{0, 1, 2};
    const std::vector<SignGroup> negative = ExponentialIntegral(Points(fx, flat), WholeRange(fx), kFormat);
    ASSERT_EQ(negative.size(), 1u);
    EXPECT_FALSE(negative[0].positive);
    EXPECT_DOUBLE_EQ(negative[0].integral, -4);
}

TEST(ExponentialIntegral, SignGroupsReachTheEndsThroughOutsidePoints)
{
    //                           outside | range 2..5        | outside
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7};
    // The zero at X = 5 has no logarithm and belongs to neither sign. So the positive group cannot
    // end there, although the point lies exactly on the limit, and has to go on to X = 7.
    const std::vector<double> y{1, -1, 2, -2, 4, 0, -4, 8};
    const ANALYSISOPTIONS r = Range(2, 5, 2, 5);
    const std::vector<SignGroup> groups = ExponentialIntegral(Points(x, y), r, kFormat);
    ASSERT_EQ(groups.size(), 2u);
    // The positive group has two points of the range and reaches 5 with the
    // point at 7; the negative one has one and reaches 2 and 5 from outside.
    EXPECT_TRUE(groups[0].positive);
    // No outside point is added on the left, because the group's own point at X = 2 already sits
    // on the lower limit.
    EXPECT_EQ(groups[0].x, (std::vector<double>{2, 4, 7}));
    EXPECT_EQ(groups[0].count, 2);
    EXPECT_EQ(groups[1].x, (std::vector<double>{1, 3, 6}));
    EXPECT_EQ(groups[1].count, 1);
    const std::string body = ExponentialIntegralBody(r, groups, 1, 1);
    EXPECT_NE(body.find("Number of Y>0 values:   2\r\nNumber of Y<0 values:   1\r\n\r\nType of analysis:       "
                        "Integration (using exponential interpolation)\r\n\r\nValue of the integral using only "
                        "positive Y values:  "),
              std::string::npos);

    // Without a point of either sign beyond the range end nothing is integrated.
    const std::vector<double> cut{1, -1, 2, -2, 4, 0, 0, 0};
    // The positive points stop at 4 and the negative ones at 3, both short of the limit 5. A group
    // that cannot span the range is dropped whole rather than integrated over a part of it.
    EXPECT_TRUE(ExponentialIntegral(Points(x, cut), r, kFormat).empty());
}

TEST(ExponentialIntegral, EveryPointKeepsItsOwnValueWhenXDoesNotIncrease)
{
    // The outside points are searched by position; X values out of order
    // there must not pair one point's X with another's Y.
    const std::vector<double> x{0.5, 1.5, 1, 2, 3};
    const std::vector<double> y{4, 2, 1, 2, 4};
    const ANALYSISOPTIONS r = Range(2, 4, 0.9, 3);
    // Going back from point 2 for a value at or below 0.9, the search passes over X = 1.5 and
    // stops at X = 0.5, whose own Y is 4.
    const std::vector<SignGroup> groups = ExponentialIntegral(Points(x, y), r, kFormat);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].x, (std::vector<double>{0.5, 1, 2, 3}));
    EXPECT_EQ(groups[0].y, (std::vector<double>{4, 1, 2, 4}));
}

TEST(IntegralReport, BodiesByteForByte)
{
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{1, 1, 1, 1};
    const ANALYSISOPTIONS r = Range(0, 3, 0, 3);
    // The integral is passed unscaled: 3 * 2 * 10 = 60. The average divides by the scaled width 6,
    // which leaves 10, so only the Y multiplier affects it.
    EXPECT_EQ(LinearIntegralBody(r, 3, 2, 10),
              "Range:                  from X = 0  to  X = 6\r\nNumber of points:       4\r\n\r\nType of analysis:    "
              "   Integration (using linear interpolation)\r\n\r\nValue of the integral:  60\r\nAverage:             "
              "   10\r\n");
    // All values share one sign, so the body has the same layout as the linear one, without counts
    // or headings per sign.
    EXPECT_EQ(ExponentialIntegralBody(r, ExponentialIntegral(Points(x, y), r, kFormat), 1, 1),
              "Range:                  from X = 0  to  X = 3\r\nNumber of points:       4\r\n\r\nType of analysis:    "
              "   Integration (using exponential interpolation)\r\n\r\nValue of the integral:  3\r\nAverage:          "
              "      1\r\n");
    // A formula has no data points, so the line with their number is absent. The average is 4 / (2
    // - 0) = 2.
    EXPECT_EQ(AdaptiveIntegralBody(0, 2, 4, 1, 1),
              "Range:                  from X = 0  to  X = 2\r\n\r\nType of analysis:       Integration of a formula "
              "using adaptive algorithm\r\n\r\nValue of the integral:  4\r\nAverage:                2\r\n");
    EXPECT_EQ(IntegrationFailureText(5),
              "Integral was not computed (error code 5: the integral is probably divergent).");
    EXPECT_EQ(IntegrationFailureText(10), "Integral was not computed (floating-point exception).");
    // Code 0 means success, and its empty text lets a caller tell that there is nothing to report.
    EXPECT_EQ(IntegrationFailureText(0), "");
}

TEST(LinearFit, PlainFitMatchesOrdinaryLeastSquares)
{
    const std::vector<double> x{1, 2, 4, 5, 7};
    const std::vector<double> y{2.1, 3.9, 8.2, 9.8, 14.1};
    FitRefusal refusal;
    const LinearFit fit = FitStraightLine(Points(x, y), WholeRange(x), refusal);
    ASSERT_EQ(refusal, FitRefusal::None);
    // The textbook formulas on centred sums.
    const double n = 5, xbar = 19 / n, ybar = 38.1 / n;
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - xbar) * (x[i] - xbar);
        sxy += (x[i] - xbar) * (y[i] - ybar);
    }
    const double b = sxy / sxx, a = ybar - b * xbar;
    double sse = 0;
    for (size_t i = 0; i < x.size(); ++i)
        sse += std::pow(y[i] - a - b * x[i], 2);
    EXPECT_NEAR(fit.B, b, 1e-13);
    EXPECT_NEAR(fit.A, a, 1e-13);
    // Two parameters are estimated from the data, so the residual sum is divided by n - 2 = 3.
    EXPECT_NEAR(fit.errorB, std::sqrt(sse / (n - 2) / sxx), 1e-12);
    EXPECT_NEAR(fit.errorA, std::sqrt(sse / (n - 2) * (1 / n + xbar * xbar / sxx)), 1e-12);
    EXPECT_EQ(fit.n, 5);
}

TEST(LinearFit, ExactLinesHaveNoErrors)
{
    // Two points leave n - 2 = 0 degrees of freedom, where the usual error formula is 0 / 0; the
    // errors must be zero, and a NaN would fail the comparisons below. The second set has steps
    // that binary fractions cannot hold exactly, so rounding remainders must stay tiny.
    for (const std::vector<double>& x : {std::vector<double>{1, 3}, std::vector<double>{0.1, 0.2, 0.3}}) {
        std::vector<double> y;
        for (double v : x)
            y.push_back(0.7 - 3 * v);
        FitRefusal refusal;
        const LinearFit fit = FitStraightLine(Points(x, y), WholeRange(x), refusal);
        EXPECT_NEAR(fit.B, -3, 1e-12);
        EXPECT_NEAR(fit.A, 0.7, 1e-12);
        EXPECT_NEAR(fit.errorA, 0, 1e-12);
        EXPECT_NEAR(fit.errorB, 0, 1e-12);
    }
}

TEST(LinearFit, LogarithmicFitTakesTheLargerSignGroup)
{
    const std::vector<double> x{0, 1, 2, 3, 4, 5};
    struct Case {
        std::vector<double> y;
        FitGroup group;
        int n;
    };
    const double e = std::exp(1.0);
    // The fitted values are 2 * exp(x) with either sign, so ln|Y| = ln 2 + x; the other values
    // must be ignored. In the last case two positive and two negative values tie, and the positive
    // group wins.
    for (const Case& c : {Case{{2, 2 * e, 2 * e * e, -1, 2 * std::pow(e, 4), 0}, FitGroup::Positive, 4},
                          Case{{-2, -2 * e, 5, -2 * e * e * e, 7, -2 * std::pow(e, 5)}, FitGroup::Negative, 4},
                          Case{{2, 2 * e, -1, -1, 0, 0}, FitGroup::Positive, 2}}) {
        ANALYSISOPTIONS r = WholeRange(x);
        r.fitLogarithm = 1;
        FitRefusal refusal;
        const LinearFit fit = FitStraightLine(Points(x, c.y), r, refusal);
        ASSERT_EQ(refusal, FitRefusal::None);
        EXPECT_EQ(fit.group, c.group);
        EXPECT_EQ(fit.n, c.n);
        if (c.n == 4) {
            EXPECT_NEAR(fit.A, std::log(2.0), 1e-12);
            EXPECT_NEAR(fit.B, 1, 1e-12);
            // The fitted curve gets back the sign of its group. In the first case the data hold -1
            // at X = 3, yet the curve gives 2 * exp(3) there.
            EXPECT_NEAR(fit.at(3), c.group == FitGroup::Positive ? 2 * e * e * e : -2 * e * e * e, 1e-9);
        }
    }
}

TEST(LinearFit, RefusalsFewSameSignValuesAndOneX)
{
    ANALYSISOPTIONS r = Range(0, 3, 0, 3);
    r.fitLogarithm = 1;
    FitRefusal refusal;
    const std::vector<double> x{0, 1, 2, 3};
    // One value of each sign is left, as zeros count for neither, and a line needs two. The braced
    // Y values are a temporary that lives only to the end of this statement, so the curve must not
    // be stored for later use.
    FitStraightLine(Points(x, {1, -1, 0, 0}), r, refusal);
    EXPECT_EQ(refusal, FitRefusal::TooFewSameSign);
    // The positive values share one X: no line through them has a slope.
    const std::vector<double> sameX{0, 1, 1, 3};
    FitStraightLine(Points(sameX, {-1, 2, 3, 0}), r, refusal);
    EXPECT_EQ(refusal, FitRefusal::NoDifferentX);
}

TEST(FitLine, PointsFromTheAxisLimitsAndTheRangeEnds)
{
    const std::vector<double> x{0, 1, 2, 2.0000000000000004, 3, 4};
    const std::vector<double> y{0, 1, 2, 2, 3, 4};
    ANALYSISOPTIONS r = Range(1, 4, 0.5, 3.5);
    LinearFit fit;
    // Set by hand to Y = 1 + 2X, while the data follow Y = X. The expected Y values can therefore
    // come only from the fit: at X = 1 the line gives 3, not 1.
    fit.A = 1;
    fit.B = 2;
    // The axis limits -10 and 10 have no effect until extendFitLine is set; the line then gains
    // them as outermost points and keeps the range ends 0.5 and 3.5.
    const FitLine inner = FitLinePoints(fit, Points(x, y), r, kFormat, -10, 10);
    // Points that print alike are one point of the line.
    EXPECT_EQ(inner.x, (std::vector<double>{0.5, 1, 2, 3, 3.5}));
    EXPECT_EQ(inner.y, (std::vector<double>{2, 3, 5, 7, 8}));
    EXPECT_EQ(inner.firstFitted, 1);
    EXPECT_EQ(inner.lastFitted, 4);
    r.extendFitLine = 1;
    const FitLine extended = FitLinePoints(fit, Points(x, y), r, kFormat, -10, 10);
    EXPECT_EQ(extended.x, (std::vector<double>{-10, 0.5, 1, 2, 3, 3.5, 10}));
}

TEST(LinearFitReport, BodyByteForByte)
{
    const std::vector<double> x{0, 1, 2};
    const std::vector<double> y{1, 3, 5};
    const ANALYSISOPTIONS r = WholeRange(x);
    FitRefusal refusal;
    const LinearFit fit = FitStraightLine(Points(x, y), r, refusal);
    const FitLine line = FitLinePoints(fit, Points(x, y), r, kFormat, 0, 2);
    const std::string header = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n"
                               "Parameter     Value         Error\r\n"
                               "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n";
    // The errors must come out as a plain 0 in the text, which is stricter than the tolerance used
    // for exact lines above.
    EXPECT_EQ(LinearFitBody(fit, line, Points(x, y), r, 1, 1),
              "Range:                  from X[1] = 0  to  X[3] = 2\r\nNumber of points:       3\r\n\r\n"
              "Type of analysis:       Linear fit Y = A + B * X\r\n\r\nAnalysis results\r\n" +
                  header +
                  "A                1.0000             0\r\n"
                  "B                2.0000             0\r\n"
                  "1/B         0.500000000             0\r\n");

    // A horizontal line has no 1/B; large and small values print by magnitude.
    LinearFit flat;
    // B is left at its default, and the dashes expected for 1/B show that this is zero. At five
    // significant digits 123456.7 becomes 1.2346e+005, again with a three-digit exponent.
    flat.A = 123456.7;
    flat.errorA = 0.00001;
    flat.n = 3;
    const std::string text = LinearFitBody(flat, line, Points(x, y), r, 1, 1);
    EXPECT_NE(text.find("A           1.2346e+005   1.0000e-005\r\n"), std::string::npos);
    EXPECT_NE(text.find("1/B             --            --     \r\n"), std::string::npos);
}

TEST(LinearFitReport, LogarithmicFitOfSomeValuesSaysWhichSign)
{
    const std::vector<double> x{0, 1, 2, 3};
    // Points 0, 1 and 3 lie on exp(x), and the -1 at X = 2 falls out of the logarithmic fit.
    const std::vector<double> y{1, std::exp(1.0), -1, std::exp(3.0)};
    ANALYSISOPTIONS r = WholeRange(x);
    r.fitLogarithm = 1;
    FitRefusal refusal;
    const LinearFit fit = FitStraightLine(Points(x, y), r, refusal);
    const FitLine line = FitLinePoints(fit, Points(x, y), r, kFormat, 0, 3);
    // The line leaves out X = 2, the point that was not fitted. The range ends coincide with the
    // points at 0 and 3 and appear once each.
    EXPECT_EQ(line.x, (std::vector<double>{0, 1, 3}));
    const std::string text = LinearFitBody(fit, line, Points(x, y), r, 1, 1);
    EXPECT_NE(text.find("Number of points:       3\r\n\r\nType of analysis:       Linear fit ln(Y) = A + B * X\r\n\r\n"
                        "Analysis results (using only positive Y values)\r\n"),
              std::string::npos);
    EXPECT_EQ(FitCurvePrefix(fit.group), "Linear fit ln(Y): ");
}
