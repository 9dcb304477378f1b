/*
 * Fits a straight line to the points of a range by least squares, either to Y itself or to the
 * logarithm of its magnitude, then samples the line for drawing and writes the report.
 * FitStraightLine gathers the sums in one pass and lets solve derive the parameters from them.
 * FitLinePoints turns the fit into drawable points and notes the first and last fitted point,
 * which LinearFitBody needs for its range lines. The body must therefore get the line made from
 * the same fit, curve and record.
 */
#include "analysis/LinearFitReport.h"

#include "analysis/AnalysisStrings.h"
#include "formula/NumericRoutines.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <cmath>

namespace analysis {
namespace {

// The sums of one group of points, shifted by its first point.
struct FitSums {
    // Subtracting the first point keeps the sums small when X is large but narrowly spread, as
    // with 1000000, 1000001 and 1000002, where sums of the full squares would lose the digits the
    // slope depends on.
    bool started = false;
    double x0 = 0.0;
    double y0 = 0.0;
    int count = 0;
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;

    void add(double x, double y)
    {
        if (!started) {
            started = true;
            x0 = x;
            y0 = y;
        }
        const double dx = x - x0;
        const double dy = y - y0;
        sx += dx;
        sy += dy;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
        ++count;
    }
};

// The points of the fit's group: every point for a plain fit, those of the
// group's sign for a logarithmic one (a value that is not a number stays on
// the line but out of the sums).
bool onLine(FitGroup group, double y)
{
    if (group == FitGroup::Plain)
        return true;
    // The sign test is negated because a value that is not a number fails every ordering
    // comparison and so passes here.
    return y != 0 && !(group == FitGroup::Positive ? y < 0 : y > 0);
}

// Needs at least two points with different X, or the slope's denominator is zero; FitStraightLine
// sees to that.
LinearFit solve(const FitSums& s, FitGroup group)
{
    LinearFit fit;
    fit.group = group;
    const int n = s.count;
    fit.n = n;
    // For (10, 5), (11, 7), (12, 9) the shifted sums are sx = 3, sy = 6, sxx = 5, sxy = 10, so B =
    // (30 - 18) / (15 - 9) = 2 and a0 = 0. Undoing the shift gives A = 5 - 2 * 10 = -15.
    fit.B = (n * s.sxy - s.sy * s.sx) / (n * s.sxx - s.sx * s.sx);
    const double a0 = (s.sy - fit.B * s.sx) / n;
    fit.A = a0 + (s.y0 - fit.B * s.x0);
    // Two points leave no degree of freedom, and n - 2 would be a zero divisor, so the errors keep
    // their initial values.
    if (n >= 3) {
        const double B = fit.B;
        // The squared residuals are expanded into the sums already held, which spares a second
        // pass over the points. Rounding can bring an almost perfect fit slightly below zero,
        // hence the clamp before the square roots.
        double sse = B * B * s.sxx + n * a0 * a0 + s.syy + 2 * a0 * B * s.sx - 2 * a0 * s.sy - 2 * B * s.sxy;
        if (sse < 0)
            sse = 0;
        const double meanDx = s.sx / n;
        const double varDx = s.sxx / n - meanDx * meanDx;
        // The shift leaves the variance as it is but moves the mean. The error of A depends on the
        // distance of the mean from X = 0, so x0 is added back.
        const double xMean = meanDx + s.x0;
        fit.errorA = std::sqrt(sse * (xMean * xMean / varDx + 1) / n / (n - 2));
        fit.errorB = std::sqrt(sse / n / (n - 2) / varDx);
    }
    return fit;
}

// A parameter as the report prints it: by magnitude, a value that is not a
// number with the format of small values.
std::string parameterText(double v)
{
    if (std::isnan(v))
        return platform::formatText("%12.9f", {v});
    return formula::FormatNumberByMagnitude(v, 1e-4, 1, 1e5, "%12.9f", "%12.4f", "%12.4e", "%12g");
}

} // namespace

// In a logarithmic fit A and B describe ln|y|, so the line is exponentiated and the negative group
// gets its sign back.
double LinearFit::at(double x) const
{
    const double line = A + B * x;
    switch (group) {
    case FitGroup::Plain: return line;
    case FitGroup::Positive: return std::exp(line);
    case FitGroup::Negative: break;
    }
    return -std::exp(line);
}

LinearFit FitStraightLine(const CurvePoints& curve, const ANALYSISOPTIONS& record, FitRefusal& refusal)
{
    refusal = FitRefusal::None;
    FitSums plain, positive, negative;
    for (int i = record.firstPoint; i <= record.lastPoint; ++i) {
        const double x = curve.X(i);
        const double y = curve.Y(i);
        // A logarithmic fit passes over zeros and values that are not numbers, while a plain fit
        // adds each point as it is.
        if (record.fitLogarithm == 0)
            plain.add(x, y);
        else if (y > 0)
            positive.add(x, std::log(y));
        else if (y < 0)
            negative.add(x, std::log(-y));
    }
    FitGroup group = FitGroup::Plain;
    const FitSums* sums = &plain;
    if (record.fitLogarithm != 0) {
        if (positive.count < 2 && negative.count < 2) {
            refusal = FitRefusal::TooFewSameSign;
            return {};
        }
        // Only the larger group is fitted, and with equal counts the positive one.
        const bool negativeWins = negative.count > positive.count;
        group = negativeWins ? FitGroup::Negative : FitGroup::Positive;
        sums = negativeWins ? &negative : &positive;
    }
    // Every fitted X the same: the slope has no value.
    if (sums->sxx == 0) {
        // A plain fit over a single point also ends here, because its only shifted X is zero.
        refusal = FitRefusal::NoDifferentX;
        return {};
    }
    return solve(*sums, group);
}

FitLine FitLinePoints(const LinearFit& fit, const CurvePoints& curve, const ANALYSISOPTIONS& record,
                      std::string_view xFormat, double axisMin, double axisMax)
{
    const auto printed = [&](double v) { return formula::PrintedValue(v, xFormat); };
    const double axisLow = printed(axisMin);
    const double axisHigh = printed(axisMax);
    const double a = printed(record.xMin);
    const double b = printed(record.xMax);
    FitLine line;
    const auto point = [&](double x) {
        line.x.push_back(x);
        line.y.push_back(fit.at(x));
    };
    // Points are added from left to right: axis minimum, A, the fitted points, B, axis maximum.
    // Each end is added only when it prints as lying strictly beyond its neighbour, which avoids
    // doubled points.
    if (record.extendFitLine != 0 && axisLow < a)
        point(axisLow);
    if (a < printed(curve.X(record.firstPoint)))
        point(record.xMin);
    bool any = false;
    double previous = 0.0;
    for (int i = record.firstPoint; i <= record.lastPoint; ++i) {
        if (!onLine(fit.group, curve.Y(i)))
            continue;
        const double x = printed(curve.X(i));
        // Consecutive points with the same printed X give one line point, and the repeated ones do
        // not move lastFitted: for X values 1, 2, 2 it stays at the second point. The flag is
        // needed because the initial 0 could be a real X.
        if (any && x == previous)
            continue;
        if (!any)
            line.firstFitted = i;
        line.lastFitted = i;
        any = true;
        previous = x;
        point(curve.X(i));
    }
    if (printed(curve.X(record.lastPoint)) < b)
        point(record.xMax);
    if (record.extendFitLine != 0 && b < axisHigh)
        point(axisHigh);
    return line;
}

std::string FitCurvePrefix(FitGroup group)
{
    using namespace analysisString;
    RegisterAnalysisStrings();
    switch (group) {
    case FitGroup::Plain: return platform::loadString(FitCurvePlain);
    case FitGroup::Positive: return platform::loadString(FitCurvePositive);
    case FitGroup::Negative: break;
    }
    return platform::loadString(FitCurveNegative);
}

std::string LinearFitBody(const LinearFit& fit, const FitLine& line, const CurvePoints& curve,
                          const ANALYSISOPTIONS& record, double mx, double my)
{
    using namespace analysisString;
    using platform::formatText;
    using platform::loadString;
    RegisterAnalysisStrings();
    uint32_t type = FitTypePlain;
    std::string note;
    // Fewer fitted points than the range holds means that a logarithmic fit left some out, and the
    // note says so.
    const bool partial = fit.n < record.lastPoint - record.firstPoint + 1;
    if (fit.group == FitGroup::Positive) {
        type = FitTypePositive;
        note = partial ? loadString(OnlyPositiveValues) : std::string();
    } else if (fit.group == FitGroup::Negative) {
        type = FitTypeNegative;
        note = partial ? loadString(OnlyNegativeValues) : std::string();
    }
    std::string text = formatText(loadString(FitRangeLines),
                                  {line.firstFitted + 1, curve.X(line.firstFitted) * mx, line.lastFitted + 1,
                                   curve.X(line.lastFitted) * mx, fit.n, loadString(type), note});
    text += loadString(FitTableHeader);
    std::string inverse = "     --     ";
    std::string inverseError = inverse;
    // A horizontal line has no 1/B, so the dashes stay. Otherwise the error follows from the
    // derivative of 1/B: B = 2 with an error of 0.1 gives 0.5 with an error of 0.1 / 4 = 0.025.
    if (fit.B != 0) {
        inverse = parameterText(1 / fit.B * mx / my);
        inverseError = parameterText(fit.errorB / (fit.B * fit.B) * mx / my);
    }
    // A is a Y value and scales with my, B is Y per X and scales with my / mx, and 1/B takes the
    // inverse factor.
    text += formatText("A          %s  %s\r\nB          %s  %s\r\n1/B        %s  %s\r\n",
                       {parameterText(fit.A * my), parameterText(fit.errorA * my), parameterText(fit.B * my / mx),
                        parameterText(fit.errorB * my / mx), inverse, inverseError});
    return text;
}

} // namespace analysis
