/*
 * Turns the results of a fit into the dialog's statistics texts, deriving df from the point count;
 * a negative SSE marks results that were not computed, so the texts stay empty and the results
 * untouched.
 */
#include "analysis/FitStatistics.h"

#include "analysis/FitParameterTable.h"
#include "formula/GammaFunctions.h"
#include "platform/TextFormat.h"

namespace analysis {

FitStatisticsTexts FitStatisticsOf(FitResults& r, bool errorsAreSd, int varied)
{
    FitStatisticsTexts t;
    if (r.sse < 0.0)
        return t;
    t.points = platform::formatText("%d", {r.pointCount});
    r.df = static_cast<double>(r.pointCount - varied);
    t.degrees = ShortNumber(r.df);
    if (!errorsAreSd) {
        t.sse = ShortNumber(r.sse);
        if (r.ssePerDf >= 0.0)
            t.ssePerDf = ShortNumber(r.ssePerDf);
        return t;
    }
    t.chi2 = ShortNumber(r.sse);
    if (r.ssePerDf >= 0.0)
        t.chi2PerDf = ShortNumber(r.ssePerDf);
    // More varied parameters than points make df negative, as 3 - 5 = -2; chi2P then keeps its
    // earlier value.
    if (r.df >= 0.0) {
        r.chi2P = formula::IncompleteGamma(r.df / 2, r.sse / 2);
        t.chi2Probability = ShortNumber(r.chi2P);
    }
    return t;
}

} // namespace analysis
