/*
 * Gathers pointers to the settings inside a graph's curves, in a fixed order that serves as the
 * curve numbering. Copying out and storing back match records purely by position, so both need the
 * same order and the same set of shown curves.
 */
#include "analysis/CurveRecords.h"

namespace analysis {

std::vector<ANALYSISOPTIONS*> AnalysisRecords(CurveSet& curves)
{
    std::vector<ANALYSISOPTIONS*> records;
    for (int32_t f : curves.shownModelFunctions())
        records.push_back(&curves.modelFunction(f).analysis);
    for (ModelCurve& curve : curves.modelCurves())
        records.push_back(&curve.analysis);
    for (FormulaCurve& curve : curves.formulas())
        records.push_back(&curve.analysis);
    for (FreeCurve& curve : curves.freeCurves())
        records.push_back(&curve.analysis);
    return records;
}

std::vector<SMOOTHINGOPTIONS*> SmoothingRecords(CurveSet& curves)
{
    std::vector<SMOOTHINGOPTIONS*> records;
    for (int32_t f : curves.shownModelFunctions())
        records.push_back(&curves.modelFunction(f).smoothing);
    // Free curves follow directly here: with 2 shown model functions the first is number 2,
    // whereas the analysis list puts model curves and formulas before it.
    for (FreeCurve& curve : curves.freeCurves())
        records.push_back(&curve.smoothing);
    return records;
}

} // namespace analysis
