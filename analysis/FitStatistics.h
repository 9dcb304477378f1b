#pragma once
// The statistics lines of the fitting dialog from the results of the last
// fit: n, df = n - m, and either the SSE and SSE / df or, when error factors
// are inverse standard deviations, Chi^2, Chi^2 / df and P(Chi^2|df).
#include <string>

#include "core/FitRecords.h"

namespace analysis {

struct FitStatisticsTexts {
    std::string points, degrees;
    std::string sse, ssePerDf;
    std::string chi2, chi2PerDf, chi2Probability;
};

// Empty texts where nothing was computed. Stores df and P(Chi^2|df) in the
// results as shown.
FitStatisticsTexts FitStatisticsOf(FitResults& results, bool errorsAreSd, int varied);

} // namespace analysis
