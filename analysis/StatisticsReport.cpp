/*
 * Builds the text of a statistics report for an index range of a curve. The figures are computed
 * from the stored values and multiplied by the display factors only while the text is formatted.
 * StatisticsBody writes the range lines, obtains one set of Student factors for the number of
 * points, and appends a block for Y, for X, for both or for neither, as the record asks.
 */
#include "analysis/StatisticsReport.h"

#include "analysis/AnalysisStrings.h"
#include "analysis/StudentT.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <array>
#include <cmath>

namespace analysis {
namespace {

// Paired by position with the factors from StudentT, so both must keep the same order. Each label
// is padded to six characters to keep the columns aligned.
constexpr std::array<const char*, 3> kLevelLabels{"70 %  ", "95 %  ", "99.8 %"};

// The variance sums the squared deviations from the average: the shorter
// sum of squares minus n times the squared average cancels to noise, or to
// a negative variance, on values far from zero.
template <typename Value> SampleStatistics describe(Value value, int first, int last)
{
    // Needs at least two points, as the variance divides by n - 1. The values 2, 4, 6 give sum 12,
    // average 4, squares 8, variance 4, deviation 2 and deviation of the average sqrt(4 / 3) =
    // 1.155.
    SampleStatistics s;
    const int n = last - first + 1;
    for (int i = first; i <= last; ++i)
        s.sum += value(i);
    s.average = s.sum / n;
    double squares = 0.0;
    for (int i = first; i <= last; ++i) {
        const double d = value(i) - s.average;
        squares += d * d;
    }
    s.variance = squares / (n - 1);
    s.deviation = std::sqrt(s.variance);
    s.deviationOfAverage = std::sqrt(s.variance / n);
    return s;
}

// 63 hyphens separated by blanks.
std::string dashedLine()
{
    std::string line;
    for (int i = 0; i < 63; ++i)
        line += i == 0 ? "-" : " -";
    return line + "\r\n";
}

// Filled by position with fields of one type, so a swapped pair of identifiers would compile
// unnoticed.
struct BlockTexts {
    uint32_t title, values, intervals, header1, header2;
};

std::string block(const SampleStatistics& s, double scale, const std::array<double, 3>& t, const BlockTexts& texts)
{
    using platform::formatText;
    using platform::loadString;
    std::string text = loadString(texts.title);
    // The variance is a squared quantity and takes the scale twice: at scale 1000 a deviation of 2
    // prints as 2000 and its variance of 4 as 4000000.
    text += formatText(loadString(texts.values),
                       {s.sum * scale, s.average * scale, s.variance * scale * scale, s.deviation * scale,
                        s.deviationOfAverage * scale});
    text += loadString(texts.intervals);
    text += dashedLine();
    text += loadString(texts.header1);
    text += loadString(texts.header2);
    text += dashedLine();
    for (size_t level = 0; level < t.size(); ++level) {
        // The first half-width is for the average, the second for a single value. With factor 2,
        // average 4, deviation 2 and three points they are 2.31 and 4, giving the intervals 1.69
        // to 6.31 and 0 to 8.
        const double halfAverage = t[level] * s.deviationOfAverage;
        const double halfSingle = t[level] * s.deviation;
        text += formatText("%s              % 12.5g     % 12.5g",
                           {kLevelLabels[level], halfAverage * scale, halfSingle * scale});
        text += formatText("        [ %13g , %13g ]  [ %13g , %13g ]\r\n",
                           {(s.average - halfAverage) * scale, (s.average + halfAverage) * scale,
                            (s.average - halfSingle) * scale, (s.average + halfSingle) * scale});
    }
    return text + dashedLine();
}

} // namespace

SampleStatistics DescribeY(const CurvePoints& curve, int first, int last)
{
    return describe([&](int i) { return curve.Y(i); }, first, last);
}

SampleStatistics DescribeX(const CurvePoints& curve, int first, int last)
{
    return describe([&](int i) { return curve.X(i); }, first, last);
}

std::string StatisticsBody(const CurvePoints& curve, const ANALYSISOPTIONS& record, double mx, double my)
{
    using namespace analysisString;
    // Must precede the loadString calls here and in block, which look up these texts.
    RegisterAnalysisStrings();
    const int first = record.firstPoint;
    const int last = record.lastPoint;
    const int n = last - first + 1;
    // Point numbers are shown counting from 1, while the record's indexes count from 0.
    std::string text = platform::formatText(platform::loadString(StatisticsRangeLines),
                                            {first + 1, curve.X(first) * mx, last + 1, curve.X(last) * mx, n});
    // Both blocks cover the same points, so one set of factors serves X and Y.
    const std::array<double, 3> t = StudentT(n);
    if (record.statisticsY != 0)
        text += block(DescribeY(curve, first, last), my, t,
                      {YStatisticsTitle, YStatisticsValues, YIntervalsTitle, YIntervalsHeader1, YIntervalsHeader2});
    if (record.statisticsX != 0)
        text += block(DescribeX(curve, first, last), mx, t,
                      {XStatisticsTitle, XStatisticsValues, XIntervalsTitle, XIntervalsHeader1, XIntervalsHeader2});
    return text;
}

} // namespace analysis
