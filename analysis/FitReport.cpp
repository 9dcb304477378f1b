/*
 * Assembles the text report of a fit from field texts that are already formatted, as the rows and
 * totals hold them. The parameter table comes first, then the statistics, where empty fields are
 * left out, then the status and a closing line. The RMS error is the one figure calculated here,
 * by reading the sum and the point count back from their texts.
 */
#include "analysis/FitReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitParameterTable.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

constexpr size_t kNameLimit = 40;
constexpr size_t kNarrowestNameColumn = 10;
constexpr const char* kDashedLine = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n";

std::string Text(uint32_t id, std::initializer_list<platform::FormatArgument> arguments)
{
    return platform::formatText(platform::loadString(id), arguments);
}

// The value of a field whose whole text is a number.
bool WholeNumber(const std::string& text, double& value)
{
    // Trailing characters make it fail, so a placeholder such as "--" does not count as a number.
    return !text.empty() && platform::parseDouble(text, value) == text.size();
}

} // namespace

std::string BuildFitReport(const FitReportFields& f)
{
    using namespace fitDialogString;
    if (f.rows.empty() && f.totalIterations == 0)
        return std::string();
    std::string report = ReportHeaderLine(f.time);
    report += platform::loadString(ReportTitle);
    report += platform::loadString(ReportParameterHeader);
    size_t width = kNarrowestNameColumn;
    // The column fits the longest name, between 10 and 40 characters. A longest name of 14 adds 4
    // spaces to the header; a name of 60 is cut to 40.
    for (const FitReportRow& row : f.rows)
        width = std::max(width, std::min(row.name.size(), kNameLimit));
    report.append(width - kNarrowestNameColumn, ' ');
    report += platform::loadString(ReportValueHeader);
    for (const FitReportRow& row : f.rows) {
        std::string name = row.name.substr(0, kNameLimit);
        name.resize(std::max(name.size(), width), ' ');
        report += name + "   " + platform::formatText("%-13s  %-13s\r\n", {row.value, row.uncertainty});
    }
    report += kDashedLine;
    if (!f.points.empty())
        report += Text(ReportPoints, {f.points});
    if (!f.parameters.empty())
        report += Text(ReportParameters, {f.parameters});
    if (!f.degrees.empty())
        report += Text(ReportDegrees, {f.degrees});
    const int n = f.points.empty() ? 0 : std::atoi(f.points.c_str());
    report += Text(ReportIterations, {f.totalIterations});
    // When the errors are standard deviations the same sums are reported as chi-square, and the
    // labels below switch with them.
    const std::string& sum = f.errorsAreSd ? f.chi2 : f.sse;
    const std::string& reduced = f.errorsAreSd ? f.chi2PerDf : f.ssePerDf;
    if (!sum.empty())
        report += Text(f.errorsAreSd ? ReportChi2 : ReportSse, {sum});
    if (!reduced.empty())
        report += Text(f.errorsAreSd ? ReportReducedChi2 : ReportSsePerDf, {reduced});
    double s = -1.0;
    // For a sum of 50 over 200 points this prints 0.5. Without points, or with a sum that is not a
    // plain number, the line is dropped, which also avoids dividing by zero.
    if (n > 0 && WholeNumber(sum, s) && s >= 0.0)
        report += Text(ReportRmsError, {ShortNumber(std::sqrt(s / n))});
    if (f.errorsAreSd && !f.chi2Probability.empty())
        report += Text(ReportChi2P, {f.chi2Probability});
    if (!f.status.empty())
        report += f.status + "\r\n";
    report += ReportClosingLine();
    return report;
}

} // namespace analysis
