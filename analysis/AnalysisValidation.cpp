/*
 * Decides whether an analysis can run on a curve range and returns the string identifier of the
 * first failed check, or 0. The limits and the curve's end values are rounded to their printed
 * form before they are compared, so the outcome agrees with the digits a user sees. The switch
 * finishes the fit and integration cases itself, while statistics breaks out to the checks after
 * it.
 */
#include "analysis/AnalysisValidation.h"

#include "analysis/AnalysisStrings.h"
#include "formula/NumericRoutines.h"

namespace analysis {

uint32_t ValidateAnalysisInput(const AnalysisInput& input)
{
    using namespace analysisString;
    const ANALYSISOPTIONS& r = *input.record;
    const CurvePoints& curve = input.curve;
    const auto printed = [&](double v) { return formula::PrintedValue(v, input.xFormat); };
    const bool formula = input.kind == CurveKind::Formula;
    if (formula && input.formulaHasErrors)
        return FormulaHasErrors;
    const double xMin = printed(r.xMin);
    const double xMax = printed(r.xMax);
    const bool rangeInCurve = curve.count > 0 && r.firstPoint >= 0 && r.lastPoint < curve.count;
    const double first = rangeInCurve ? printed(curve.X(r.firstPoint)) : 0.0;
    const double last = rangeInCurve ? printed(curve.X(r.lastPoint)) : 0.0;
    switch (input.type) {
    case AnalysisType::LinearFit:
        // Written as a negated less-than so that NaN limits fail as well as equal or reversed
        // ones.
        if (!(xMin < xMax))
            return input.timeGraph ? TMaxNotAboveTMin : XMaxNotAboveXMin;
        if (!rangeInCurve || !(last > first))
            return FitRangeTooShort;
        return 0;
    case AnalysisType::Integration:
        if (!(xMin < xMax))
            return input.timeGraph ? TMaxNotAboveTMin : XMaxNotAboveXMin;
        // Adaptive integration of a formula returns before the curve's points are looked at.
        if (formula && r.adaptiveIntegration != 0)
            return 0;
        if (formula && curve.count == 1)
            return FormulaNeedsTwoPoints;
        if (curve.count < 1 || printed(curve.X(curve.count - 1)) < xMax || printed(curve.X(0)) > xMin)
            return IntegrationOutsideCurve;
        return 0;
    case AnalysisType::Statistics: break;
    }
    // Equal limits pass here, unlike above; the two point indices must still differ.
    if (xMin > xMax)
        return input.timeGraph ? TMaxBelowTMin : XMaxBelowXMin;
    if (!rangeInCurve || last < first || r.firstPoint == r.lastPoint)
        return StatisticsRangeTooShort;
    return 0;
}

} // namespace analysis
