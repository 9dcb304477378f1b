#include "graph/CurveVisibility.h"

#include <algorithm>
#include <cstdlib>

bool FormulaShown(const GraphViewState& s, int32_t j)
{
    return std::find(s.m_shownCurves.begin(), s.m_shownCurves.end(), j) != s.m_shownCurves.end();
}

bool HideFormula(GraphViewState& s, int32_t j)
{
    if (j < 0 || j >= s.m_formulaCount || !FormulaShown(s, j))
        return false;
    CURVEFORMAT& format = s.m_formulaFormats[static_cast<size_t>(j)];
    format.line = -std::abs(format.line);
    format.symbols = -std::abs(format.symbols);
    std::erase(s.m_shownCurves, j);
    s.m_shownCurveCount = static_cast<int32_t>(s.m_shownCurves.size());
    s.CountStrokes();
    return true;
}

bool ShowFormula(GraphViewState& s, int32_t j, int32_t abscissaCount)
{
    if (j < 0 || j >= s.m_formulaCount || FormulaShown(s, j))
        return false;
    CURVEFORMAT& format = s.m_formulaFormats[static_cast<size_t>(j)];
    format.line = std::abs(format.line);
    format.symbols = std::abs(format.symbols);
    if (format.line == 0 && format.symbols == 0)
        (abscissaCount <= 1 ? format.symbols : format.line) = 1;
    // After the last shown curve that comes before it in the curve order.
    auto at = s.m_shownCurves.end();
    const auto self = std::find(s.m_curveOrder.begin(), s.m_curveOrder.end(), j);
    for (auto before = s.m_curveOrder.begin(); before != self && before != s.m_curveOrder.end(); ++before) {
        const auto shown = std::find(s.m_shownCurves.begin(), s.m_shownCurves.end(), *before);
        if (shown != s.m_shownCurves.end())
            at = shown + 1;
    }
    if (self == s.m_curveOrder.end() || at == s.m_shownCurves.end())
        s.m_shownCurves.push_back(j);
    else
        s.m_shownCurves.insert(at, j);
    s.m_shownCurveCount = static_cast<int32_t>(s.m_shownCurves.size());
    s.CountStrokes();
    return true;
}
