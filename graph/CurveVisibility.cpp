/*
 * Hides and shows formula curves, keeping the drawing order, the sign of the format codes and the
 * stroke count in step.
 */
#include "graph/CurveVisibility.h"

#include <algorithm>

bool FormulaShown(const GraphViewState& s, int32_t j)
{
    const std::vector<int32_t>& shown = s.m_curves.shownCurves();
    return std::find(shown.begin(), shown.end(), j) != shown.end();
}

bool HideFormula(GraphViewState& s, int32_t j)
{
    // The index is checked first, and a refused HideCurve leaves the format untouched, so its
    // codes aren't negated twice.
    if (j < 0 || j >= s.m_curves.formulaCount() || !s.m_curves.HideCurve(j))
        return false;
    s.m_curves.formula(j).format.Hide();
    s.CountStrokes();
    return true;
}

bool ShowFormula(GraphViewState& s, int32_t j, int32_t abscissaCount)
{
    if (j < 0 || j >= s.m_curves.formulaCount() || !s.m_curves.ShowCurve(j))
        return false;
    CURVEFORMAT& format = s.m_curves.formula(j).format;
    format.Unhide();
    // Without this, a formula with both codes 0 would be in the drawing order yet draw nothing.
    if (format.line == 0 && format.symbols == 0)
        (abscissaCount <= 1 ? format.symbols : format.line) = 1;
    s.CountStrokes();
    return true;
}
