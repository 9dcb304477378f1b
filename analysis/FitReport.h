#pragma once
// The fitting results report: what the fitting dialog shows (the listed
// parameters with their values and uncertainties as the grid shows them, and
// the texts of its statistics fields) as one text for the information
// window. Built from the dialog's texts, not from the fitting state, so that
// it always matches the screen; it holds every row however many there are.
#include <string>
#include <vector>

#include "analysis/ReportTime.h"

namespace analysis {

struct FitReportRow {
    std::string name, value, uncertainty;
};

// The dialog's texts the report is made of.
struct FitReportFields {
    std::vector<FitReportRow> rows;
    std::string points, parameters, degrees;      // n, m, df
    std::string sse, ssePerDf;                    // shown without "errors are standard deviations"
    std::string chi2, chi2PerDf, chi2Probability; // shown with it
    std::string status;
    int totalIterations = 0;
    bool errorsAreSd = false;
    ReportTime time;
};

// The report with "\r\n" line ends; empty when there is nothing to report
// (no row and no iteration done).
std::string BuildFitReport(const FitReportFields& fields);

} // namespace analysis
