/*
 * Builds the list by finding what the given curve takes its X values from and collecting the
 * others that share it. Formulas on the model's grid are found by scanning all formulas for the
 * same link, other curves through the member list of their X data set.
 */
#include "graph/LinkedCurveList.h"

#include "platform/TextFormat.h"

namespace {

std::string FormulaEntry(const CurveSet& curves, int32_t j)
{
    return platform::formatText("F%d\t%s", {j + 1, curves.formula(j).eqData.name});
}

} // namespace

LinkedCurveList LinkedCurves(const GraphViewState& s, int32_t curve)
{
    const CurveSet& curves = s.m_curves;
    LinkedCurveList list;
    int32_t set = -1;
    if (curve < 0) {
        if (~curve >= curves.freeCurveCount())
            return list;
        set = curves.freeCurve(~curve).xLink;
    } else {
        if (curve >= curves.formulaCount())
            return list;
        const FormulaCurve& f = curves.formula(curve);
        if (f.xLink >= 0) {
            list.formulasOnly = true;
            for (int32_t j = 0; j < curves.formulaCount(); ++j) {
                const FormulaCurve& other = curves.formula(j);
                // A formula with points of its own does not use the grid, whatever its link says.
                if (j != curve && other.eqData.ownPointCount <= 0 && other.xLink == f.xLink)
                    list.entries.push_back(FormulaEntry(curves, j));
            }
            return list;
        }
        // A negative link is the complement of a set index: -1 is set 0, -3 is set 2.
        set = ~f.xLink;
    }
    if (set < 0 || set >= curves.xDatasetCount())
        return list;
    for (int32_t member : curves.xDataset(set).members) {
        if (member == curve)
            continue;
        // Members use the same code as `curve`: 2 is listed as F3, -2 as FC2.
        if (member >= 0 && member < curves.formulaCount())
            list.entries.push_back(FormulaEntry(curves, member));
        else if (member < 0 && ~member < curves.freeCurveCount())
            list.entries.push_back(platform::formatText("FC%d\t%s", {~member + 1, curves.freeCurve(~member).name}));
    }
    return list;
}
