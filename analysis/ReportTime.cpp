/*
 * Reads the local clock and formats the lines that open and close a report.
 */
#include "analysis/ReportTime.h"

#include "analysis/AnalysisStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <ctime>

namespace analysis {

ReportTime LocalReportTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string ReportHeaderLine(const ReportTime& t)
{
    RegisterAnalysisStrings();
    return platform::formatText(platform::loadString(analysisString::ReportHeader),
                                {t.year, t.month, t.day, t.hour, t.minute, t.second});
}

std::string ReportClosingLine()
{
    return std::string(75, '-') + "\r\n";
}

} // namespace analysis
