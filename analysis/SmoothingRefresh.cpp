/*
 * Spreads a change in one curve's data to the formulas and graphs that depend on it. Dependence
 * answers, from a formula's read flags, whether its code uses the changed data, and both passes of
 * RefreshAfterSmoothing ask it. The first pass only looks for a reader, so that the readers are
 * marked before any formula is evaluated; the second, bracketed by BeginDataRefresh and
 * EndDataRefresh, evaluates each graph's formulas before updating that graph.
 */
#include "analysis/SmoothingRefresh.h"

#include "formula/Opcodes.h"

#include <algorithm>

namespace analysis {
namespace {

bool flagAt(const std::vector<std::uint8_t>& flags, int i)
{
    // An index that is negative or past the end counts as "not read", so flag vectors that are
    // empty or short need no check by the caller.
    return i >= 0 && static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)] != 0;
}

// Whether code reads built-in array `array` (the built-in arrays follow the
// user arrays in the code's read flags).
bool readsBuiltInArray(const formula::OPDATA& code, int array)
{
    // With 10 flags of which 4 are built in, userArrays is 6 and built-in array 1 is flag 7.
    const int userArrays = static_cast<int>(code.arrayRead.size()) - formula::kBuiltInArrayCount;
    return flagAt(code.arrayRead, userArrays + array);
}

class Dependence {
public:
    explicit Dependence(const SmoothedData& smoothed)
        : m_smoothed(smoothed)
    {
    }

    // Whether formula code of graph `graph` reads the smoothed data.
    bool reads(int graph, const formula::OPDATA& code) const
    {
        const int i = m_smoothed.index;
        // The index counts the free curves of one graph, so fcDepends matters only in the graph
        // that owns the curve; a read of the built-in array counts in every graph.
        if (m_smoothed.freeCurve)
            return readsBuiltInArray(code, formula::ArrFC) || (graph == m_smoothed.graph && flagAt(code.fcDepends, i));
        if (m_smoothed.timeGraph)
            return flagAt(code.ftDepends, i) || readsBuiltInArray(code, formula::ArrFT);
        return flagAt(code.fxDepends, i) || readsBuiltInArray(code, formula::ArrFX);
    }

private:
    // Held by reference: the SmoothedData must outlive this object.
    const SmoothedData& m_smoothed;
};

bool compiledAndInUse(const FormulaCurve& formula)
{
    return formula.eqData.errorFlag == 0 && formula.code.abortState >= 0;
}

// Computes anew the formulas of the graph that wait for every data change
// or read the smoothed data; true when any was.
bool EvaluateDependents(AnalysisServices& services, GraphViewState& view, int graph, const Dependence& dependence)
{
    bool any = false;
    for (int f = 0; f < view.m_curves.formulaCount(); ++f) {
        const FormulaCurve& formula = view.m_curves.formula(f);
        // These formulas are evaluated whatever they read, even when compiledAndInUse is false for
        // them.
        const bool everyChange = formula.eqData.updateWord == 2;
        if (!everyChange && !(compiledAndInUse(formula) && dependence.reads(graph, formula.code)))
            continue;
        services.EvaluateFormula(view, f);
        any = true;
    }
    return any;
}

} // namespace

void RefreshAfterSmoothing(AnalysisServices& services, const std::vector<GraphViewState*>& graphs,
                           const SmoothedData& smoothed)
{
    const Dependence dependence(smoothed);
    bool anyReader = false;
    for (size_t g = 0; g < graphs.size() && !anyReader; ++g)
        for (const FormulaCurve& formula : graphs[g]->m_curves.formulas())
            anyReader = anyReader || (compiledAndInUse(formula) && dependence.reads(static_cast<int>(g), formula.code));
    if (anyReader)
        services.MarkFormulaReaders();

    services.BeginDataRefresh();
    for (size_t g = 0; g < graphs.size(); ++g) {
        GraphViewState& view = *graphs[g];
        const int graph = static_cast<int>(g);
        bool changed = EvaluateDependents(services, view, graph, dependence);
        // The smoothed curve belongs to this graph, so it is updated even if no formula was
        // evaluated.
        if (graph == smoothed.graph) {
            services.UpdateAfterDataChange(view);
            continue;
        }
        if (smoothed.freeCurve) {
            if (changed)
                services.UpdateAfterDataChange(view);
            continue;
        }
        // Equal indexes mean the same function only in graphs of the same kind: index 2 is an f(t)
        // in a time graph but an f(x,t) in a coordinate graph.
        const bool sameKind = (view.m_isTimeGraph != 0) == smoothed.timeGraph;
        changed = changed || (sameKind && view.m_curves.ModelFunctionPosition(smoothed.index) >= 0);
        if (!smoothed.timeGraph) {
            // A graph can hold several curves of the same function, so the loop goes on after a
            // match.
            for (int k = 0; k < view.m_curves.modelCurveCount(); ++k) {
                if (view.m_curves.modelCurve(k).curve.function != smoothed.index)
                    continue;
                services.ReloadFixedXCurve(view, k);
                changed = true;
            }
        }
        if (changed)
            services.UpdateAfterDataChange(view);
    }
    services.EndDataRefresh();
}

} // namespace analysis
