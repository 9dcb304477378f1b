/*
 * Integrates a curve between A and B and composes the report texts. LinearIntegral sums trapezoids
 * in one pass. ExponentialIntegral has a GroupBuilder collect the positive and the negative points
 * separately, keeps the groups that reach from A to B, and integrates each with exponential
 * segments, since an exponential cannot join values of different sign. Whether a point lies at A
 * or B is decided on printed values, while A and B themselves enter the areas unrounded. The body
 * functions apply the multipliers mx and my only when printing, so integrals passed to them must
 * be in stored units.
 */
#include "analysis/IntegralReport.h"

#include "analysis/AnalysisStrings.h"
#include "formula/NumericRoutines.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace analysis {
namespace {

// Takes the line through points c - 1 and c, so c must be at least 1. An x outside that segment is
// extrapolated on the same line.
double interpolated(const CurvePoints& curve, int c, double x)
{
    const double x0 = curve.X(c - 1);
    const double y0 = curve.Y(c - 1);
    return y0 + (curve.Y(c) - y0) / (curve.X(c) - x0) * (x - x0);
}

// Zero and values that are not numbers fail both comparisons and so belong to neither group.
bool ofSign(double y, bool positive)
{
    return positive ? y > 0 : y < 0;
}

// The exact integral of the exponential through both points.
double segmentArea(double x1, double y1, double x2, double y2)
{
    if (x2 == x1)
        return 0.0;
    // Equal values would make the formula below 0 / 0. Otherwise both values need the same sign to
    // give a positive ratio: from (0, 1) to (2, 4) the area is 3 * 2 / ln 4 = 4.33, against 5 for
    // a trapezoid.
    if (y2 == y1)
        return y1 * (x2 - x1);
    return (y2 - y1) * (x2 - x1) / std::log(y2 / y1);
}

// Both values must have the same sign and the X values must differ. Through (0, 1) and (2, 4) the
// value at x = 1 is 2.
double exponentialAt(double x0, double y0, double x1, double y1, double x)
{
    return y0 * std::exp(std::log(y1 / y0) / (x1 - x0) * (x - x0));
}

// Builds the group of either sign for one curve and range. It keeps a reference to the curve and a
// view of the format, so both must outlive it. Sorting the point indices allows firstPoint to be
// one above lastPoint, as when A and B lie between two neighbouring points.
class GroupBuilder {
public:
    GroupBuilder(const CurvePoints& curve, const ANALYSISOPTIONS& record, std::string_view xFormat)
        : m_curve(curve)
        , m_format(xFormat)
        , m_a(formula::PrintedValue(record.xMin, xFormat))
        , m_b(formula::PrintedValue(record.xMax, xFormat))
        , m_lo(std::min(record.firstPoint, record.lastPoint))
        , m_hi(std::max(record.firstPoint, record.lastPoint))
    {
    }

    SignGroup build(bool positive) const
    {
        SignGroup g;
        g.positive = positive;
        for (int i = m_lo; i <= m_hi; ++i)
            add(g, i, false);
        if (g.x.empty())
            return g;
        // The start is settled before the end: a group that cannot reach A is dropped by the
        // caller, so looking for a point beyond B would be wasted.
        if (m_a < g.x.front())
            extendBefore(g);
        const bool coversStart = m_a >= g.x.front();
        if (coversStart && m_b > g.x.back())
            extendAfter(g);
        g.coversRange = coversStart && m_b <= g.x.back();
        g.count = static_cast<int>(g.x.size());
        // A point beyond A or B only supports the interpolation and is not counted. With A = 1.5,
        // B = 4 and X values 1, 2, 3, 4, the point at 1 is taken off and the count is 3; a point
        // printed exactly as A stays in.
        if (g.coversRange) {
            g.count -= m_a > g.x.front() ? 1 : 0;
            g.count -= m_b < g.x.back() ? 1 : 0;
        }
        return g;
    }

private:
    double printedX(int i) const { return formula::PrintedValue(m_curve.X(i), m_format); }

    // Adds point i when it has the group's sign.
    bool add(SignGroup& g, int i, bool atFront) const
    {
        const double y = m_curve.Y(i);
        if (!ofSign(y, g.positive))
            return false;
        g.x.insert(atFront ? g.x.begin() : g.x.end(), printedX(i));
        g.y.insert(atFront ? g.y.begin() : g.y.end(), y);
        return true;
    }

    // The nearest point of the group's sign before the range at or before A.
    void extendBefore(SignGroup& g) const
    {
        // The search runs outwards from the range and stops at the first match, passing over
        // points of the other sign, so the neighbour found may be several points away.
        for (int i = m_lo - 1; i >= 0; --i) {
            if (ofSign(m_curve.Y(i), g.positive) && printedX(i) <= m_a) {
                add(g, i, true);
                return;
            }
        }
    }

    // The nearest point of the group's sign after the range at or after B.
    void extendAfter(SignGroup& g) const
    {
        for (int i = m_hi + 1; i < m_curve.count; ++i) {
            if (ofSign(m_curve.Y(i), g.positive) && printedX(i) >= m_b) {
                add(g, i, false);
                return;
            }
        }
    }

    const CurvePoints& m_curve;
    std::string_view m_format;
    double m_a;
    double m_b;
    int m_lo;
    int m_hi;
};

double integrateGroup(const SignGroup& g, double a, double b, double aPrinted, double bPrinted)
{
    const std::vector<double>& x = g.x;
    const std::vector<double>& y = g.y;
    const size_t m = x.size();
    if (m < 2)
        return 0.0;
    // The curve value at A comes from the group's first segment, unless the first point prints as
    // A and its own Y can serve.
    const double yA = aPrinted == x[0] ? y[0] : exponentialAt(x[0], y[0], x[1], y[1], a);
    double runningX = a;
    double runningY = yA;
    double sum = 0.0;
    // The first and last points are left out because A and B take their places. Points at 0, 1, 2,
    // 3 with A = 0.5 and B = 2.5 give the pieces 0.5 to 1, 1 to 2 and 2 to 2.5; with two points
    // the loop does not run and one piece spans A to B.
    for (size_t k = 1; k + 1 < m; ++k) {
        sum += segmentArea(runningX, runningY, x[k], y[k]);
        runningX = x[k];
        runningY = y[k];
    }
    const double yB = x[m - 1] == bPrinted ? y[m - 1] : exponentialAt(x[m - 2], y[m - 2], x[m - 1], y[m - 1], b);
    return sum + segmentArea(runningX, runningY, b, yB);
}

std::string label(uint32_t id)
{
    return platform::loadString(id);
}

} // namespace

double LinearIntegral(const CurvePoints& curve, const ANALYSISOPTIONS& record, std::string_view xFormat)
{
    const int n = curve.count;
    const int first = record.firstPoint;
    const int last = record.lastPoint;
    // Two points are needed for any interpolation; too few points or a range outside the curve
    // gives a result that is not a number.
    if (n < 2 || first < 0 || last >= n)
        return formula::kNotANumber;
    const double a = record.xMin;
    const double b = record.xMax;
    const double aPrinted = formula::PrintedValue(a, xFormat);
    int start = first;
    double previousY = curve.Y(first);
    // When the first point is not at A, the value at A is interpolated on the segment ending
    // there. Point 0 has no segment before it, so segment 0 to 1 is used and the sum starts at
    // point 1. For (0, 0), (2, 4) and A = 1 the value at A is 2 and the first trapezoid is 1 * (4
    // + 2) / 2 = 3.
    if (formula::PrintedValue(curve.X(first), xFormat) != aPrinted) {
        start = first == 0 ? 1 : first;
        previousY = interpolated(curve, start, a);
    }
    double previousX = a;
    double sum = 0.0;
    for (int i = start; i <= last; ++i) {
        sum += (curve.X(i) - previousX) * (curve.Y(i) + previousY) / 2;
        previousX = curve.X(i);
        previousY = curve.Y(i);
    }
    if (formula::PrintedValue(curve.X(last), xFormat) < formula::PrintedValue(b, xFormat)) {
        // The rest up to B lies on the segment after the last point of the range; at the end of
        // the curve its final segment is extended instead.
        const int c = last + 1 == n ? last : last + 1;
        sum += (b - previousX) * (previousY + interpolated(curve, c, b)) / 2;
    }
    return sum;
}

std::vector<SignGroup> ExponentialIntegral(const CurvePoints& curve, const ANALYSISOPTIONS& record,
                                           std::string_view xFormat)
{
    const GroupBuilder builder(curve, record, xFormat);
    SignGroup positive = builder.build(true);
    SignGroup negative = builder.build(false);
    std::vector<SignGroup> groups;
    if (positive.coversRange)
        groups.push_back(std::move(positive));
    if (negative.coversRange)
        groups.push_back(std::move(negative));
    if (groups.size() == 2 && groups[1].count > groups[0].count)
        std::swap(groups[0], groups[1]);
    const double aPrinted = formula::PrintedValue(record.xMin, xFormat);
    const double bPrinted = formula::PrintedValue(record.xMax, xFormat);
    for (SignGroup& g : groups)
        g.integral = integrateGroup(g, record.xMin, record.xMax, aPrinted, bPrinted);
    return groups;
}

std::string LinearIntegralBody(const ANALYSISOPTIONS& record, double integral, double mx, double my)
{
    RegisterAnalysisStrings();
    const double a = record.xMin;
    const double b = record.xMax;
    // The integral scales with both multipliers, but in the average over the range mx cancels. An
    // integral of 6 from 1 to 4 with mx = 60 and my = 2 prints as 720, and the average as 4.
    return platform::formatText(
        label(analysisString::LinearIntegralBody),
        {a * mx, b * mx, record.lastPoint - record.firstPoint + 1, integral * mx * my, integral * my / (b - a)});
}

std::string ExponentialIntegralBody(const ANALYSISOPTIONS& record, const std::vector<SignGroup>& groups, double mx,
                                    double my)
{
    using namespace analysisString;
    using platform::formatText;
    RegisterAnalysisStrings();
    const double a = record.xMin;
    const double b = record.xMax;
    std::string text = formatText(label(ExponentialRangeLine), {a * mx, b * mx});
    if (groups.empty())
        return text;
    const SignGroup& first = groups.front();
    const auto countLabel = [](const SignGroup& g) {
        return label(g.positive ? CountLabelPositive : CountLabelNegative);
    };
    const auto valueLabel = [](const SignGroup& g) {
        return label(g.positive ? ValueLabelPositive : ValueLabelNegative);
    };
    // When the first group accounts for as many points as the range has, the plain wording without
    // sign labels is used and a second group is not mentioned.
    if (first.count == record.lastPoint - record.firstPoint + 1) {
        text += formatText(label(ExponentialPointCount), {first.count});
        text += label(ExponentialType);
        return text + formatText(label(ExponentialValue), {first.integral * mx * my, first.integral * my / (b - a)});
    }
    text += formatText(label(GroupCountFirst), {countLabel(first), first.count});
    if (groups.size() == 1) {
        text += label(ExponentialTypeOneGroup);
        return text +
            formatText(label(OneGroupValue),
                       {valueLabel(first), first.integral * mx * my, valueLabel(first), first.integral * my / (b - a)});
    }
    const SignGroup& second = groups[1];
    text += formatText(label(GroupCountSecond), {countLabel(second), second.count});
    text += label(ExponentialType);
    for (const SignGroup& g : groups)
        text += formatText(label(GroupValue),
                           {valueLabel(g), g.integral * mx * my, valueLabel(g), g.integral * my / (b - a)});
    return text;
}

std::string AdaptiveIntegralBody(double a, double b, double integral, double mx, double my)
{
    RegisterAnalysisStrings();
    return platform::formatText(label(analysisString::AdaptiveIntegralBody),
                                {a * mx, b * mx, integral * mx * my, integral * my / (b - a)});
}

std::string IntegrationFailureText(int status)
{
    using namespace analysisString;
    RegisterAnalysisStrings();
    // Zero stands for no explanation: status 7 gives only the general sentence, while 0 and
    // negative values give an empty text.
    uint32_t explanation = 0;
    switch (status) {
    case 1: explanation = ErrorCode1; break;
    case 2: explanation = ErrorCode2; break;
    case 3: explanation = ErrorCode3; break;
    case 4: explanation = ErrorCode4; break;
    case 5: explanation = ErrorCode5; break;
    case 6: explanation = ErrorCode6; break;
    case 9: explanation = ErrorNoMemory; break;
    case 10: explanation = ErrorFloatingPoint; break;
    default: break;
    }
    if (status <= 0)
        return {};
    return label(IntegralNotComputed) + (explanation != 0 ? label(explanation) : std::string());
}

} // namespace analysis
