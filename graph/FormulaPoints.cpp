#include "graph/FormulaPoints.h"

#include "graph/GraphViewState.h"
#include "platform/HugePages.h"

#include <algorithm>

void EvenlySpacedGrid(int32_t n, double low, double high, std::vector<double>& x)
{
    // Filled once, a huge page at a time for a long grid.
    platform::ReserveInHugePages(x, static_cast<size_t>(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        x.push_back(i == 0 ? low : i == n - 1 ? high : (high - low) * i / (n - 1) + low);
}

std::vector<int32_t> FormulasOnOwnGrid(const GraphViewState& s)
{
    std::vector<int32_t> formulas;
    for (int32_t j = 0; j < s.m_curves.formulaCount(); ++j) {
        const FormulaCurve& f = s.m_curves.formula(j);
        if (f.eqData.ownPointCount > 0 && f.code.abortState >= 0)
            formulas.push_back(j);
    }
    return formulas;
}

bool InitFormulaCurvePoints(GraphViewState& s)
{
    bool changed = false;
    for (FormulaCurve& f : s.m_curves.formulas()) {
        if (f.xLink < 0 || f.eqData.ownPointCount >= 0)
            continue;
        // A count no formula window can set (a damaged or foreign file) is
        // held to the largest it can, rather than filling the memory.
        const int32_t n =
            static_cast<int32_t>(std::min<int64_t>(-int64_t{f.eqData.ownPointCount}, kMaxFormulaOwnPoints));
        f.eqData.ownPointCount = n;
        EvenlySpacedGrid(n, s.m_xMin, s.m_xMax, f.x);
        f.y.assign(f.x.size(), 0.0);
        changed = true;
    }
    if (!changed)
        return false;
    s.CountFormulas();
    s.m_rebuildStrokes = 1;
    return true;
}
