/*
 * Builds the record of a new formula, storing the two link values in different places: word in the
 * equation data, entry in the curve's xLink.
 */
#include "program/GraphFormulas.h"

namespace program {

FormulaLinks NewFormulaLinks(const ModelSets& model, int32_t freeCurves, int32_t xDatasets)
{
    FormulaLinks links;
    if (model.providesFunctions)
        links.word = model.records >= 2 ? 1 : 0;
    else
        links.word = freeCurves > 0 ? -1 : 0;
    // Only a link to an X dataset can differ: with 2 free curves and no X datasets, word is -1 and
    // entry 0.
    links.entry = links.word < 0 && xDatasets <= 0 ? 0 : links.word;
    return links;
}

FormulaCurve NewFormula(std::string name, const NewFormulaPlace& place)
{
    const FormulaLinks links = NewFormulaLinks(place.model, place.freeCurves, place.xDatasets);
    FormulaCurve curve;
    curve.eqData.name = std::move(name);
    curve.eqData.ownPointCount = kNewFormulaPoints;
    curve.eqData.xDatasetLink = kNewFormulaPoints;
    curve.eqData.modelLink = links.word;
    curve.xLink = links.entry;
    curve.format = place.format;
    curve.viewData = NewFormulaViewRecord(place.windowDefaults, place.graph);
    return curve;
}

} // namespace program
