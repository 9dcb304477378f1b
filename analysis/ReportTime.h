#pragma once
// What every report the analysis appends to the information window starts
// and ends with: a separator line with the date and time, and a closing line.
#include <string>

namespace analysis {

struct ReportTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// The local date and time now.
ReportTime LocalReportTime();

// "\r\n---- 2024-03-07   9:05:01 ----\r\n", the first line of a report.
std::string ReportHeaderLine(const ReportTime& time);
// The dashes that close a report, with their line end.
std::string ReportClosingLine();

} // namespace analysis
