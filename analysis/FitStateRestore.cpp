/*
 * Brings a project's stored fitting sections back as a fitting state that agrees with the
 * project's present graphs, formulas and model. FitProjectShapeOf reduces the project to counts
 * and kinds, and RestoreFitState checks the stored state against them, dropping or renewing what
 * no longer matches and resetting the fit if anything did. KeptModelFit holds the sections beside
 * the restored state, to tell later whether the live state still equals it.
 */
#include "analysis/FitStateRestore.h"

#include <algorithm>
#include <utility>

#include "analysis/FitGraphs.h"
#include "analysis/FitParameterTable.h"
#include "analysis/FitState.h"
#include "core/project/FitStateSections.h"
#include "interface/PluginInterface.h"

namespace analysis {

namespace {

bool ShapeHasGraph(const FitProjectShape& shape, int32_t graph)
{
    return graph >= 0 && static_cast<size_t>(graph) < shape.graphs.size();
}

// The model functions a graph of this kind may show.
int32_t ShapeModelFunctions(const FitProjectShape& shape, int32_t graph)
{
    return shape.graphs[static_cast<size_t>(graph)].timeGraph ? shape.timeFunctions : shape.coordinateFunctions;
}

// The graph is checked first because the lines after it index shape.graphs with it.
bool FittedCurveExists(const FitProjectShape& shape, const FitFunction& f)
{
    if (!ShapeHasGraph(shape, f.graph))
        return false;
    if (f.isFormula())
        return static_cast<size_t>(f.curve) < shape.graphs[static_cast<size_t>(f.graph)].formulaLocals.size();
    return f.modelFunction() < ShapeModelFunctions(shape, f.graph);
}

// Whether the dataset's model function or free curve exists in graph `graph`.
bool FittedDatasetExists(const FitProjectShape& shape, int32_t graph, const DATASETFITDATA& d)
{
    if (d.dataset >= 0)
        return d.dataset < ShapeModelFunctions(shape, graph);
    // Negative numbers name free curves: -1 is curve 0 and -3 is curve 2, which exists only if the
    // graph has at least three. The graph itself must exist; the caller has made sure of that
    // through FittedCurveExists.
    return -(static_cast<int64_t>(d.dataset) + 1) < shape.graphs[static_cast<size_t>(graph)].freeCurves;
}

bool OffersSameModelParameters(const std::vector<FitModelParameter>& stored, const FitProjectShape& shape)
{
    // Compares length and order too: the same parameters in another order, or one more of them,
    // count as different.
    return std::equal(stored.begin(), stored.end(), shape.modelParameters.begin(), shape.modelParameters.end(),
                      [](const FitModelParameter& p, const std::pair<int32_t, int32_t>& offered) {
                          return p.layer == offered.first && p.index == offered.second;
                      });
}

// Drops the functions and datasets that name nothing in the project and
// renews local records of another count; true when anything changed.
bool DropMissingFitCurves(FitState& state, const FitProjectShape& shape, const PARMFITDATA& parameterTemplate)
{
    // The stored state may name graphs the project does not have, so the index is checked before
    // it is used.
    const TimeGraphTest timeGraph = [&shape](int graph) {
        return ShapeHasGraph(shape, graph) && shape.graphs[static_cast<size_t>(graph)].timeGraph;
    };
    bool dropped = false;
    // Runs backwards, here and over the datasets, so that a removal does not shift the entries
    // still to be visited.
    for (int k = static_cast<int>(state.functions.size()) - 1; k >= 0; --k) {
        if (!FittedCurveExists(shape, state.functions[static_cast<size_t>(k)])) {
            RemoveFitFunction(state, k, timeGraph);
            dropped = true;
            continue;
        }
        FitFunction& f = state.functions[static_cast<size_t>(k)];
        for (int a = static_cast<int>(f.datasets.size()) - 1; a >= 0; --a)
            if (!FittedDatasetExists(shape, f.graph, f.datasets[static_cast<size_t>(a)])) {
                RemoveFitDataset(state, k, a, timeGraph);
                dropped = true;
            }
        const FitProjectShape::Graph& graph = shape.graphs[static_cast<size_t>(f.graph)];
        const size_t locals =
            f.isFormula() ? static_cast<size_t>(graph.formulaLocals[static_cast<size_t>(f.curve)]) : 0;
        // A changed count renews all local records, not just the surplus: with 2 stored and 3 in
        // the formula, all 3 come from the template. A model function must have none.
        if (f.localParms.size() != locals) {
            f.localParms.assign(locals, parameterTemplate);
            dropped = true;
        }
    }
    return dropped;
}

} // namespace

FitProjectShape FitProjectShapeOf(FitGraphs& graphs, const MODELRECORD& model, size_t globalParameters)
{
    FitProjectShape shape;
    // A negative count would turn into a huge size, so it is raised to 0 first.
    shape.graphs.resize(static_cast<size_t>(std::max(graphs.graphCount(), 0)));
    for (int g = 0; g < static_cast<int>(shape.graphs.size()); ++g) {
        FitProjectShape::Graph& graph = shape.graphs[static_cast<size_t>(g)];
        graph.timeGraph = graphs.isTimeGraph(g);
        graph.freeCurves = graphs.freeCurveCount(g);
        for (int i = 0; i < graphs.formulaCount(g); ++i) {
            const FitFormula formula = graphs.formula(g, i);
            // A formula without equation data still gets an entry, with 0 locals, so that the
            // list's index remains the formula's index.
            graph.formulaLocals.push_back(formula.eq ? formula.eq->localCount : 0);
        }
    }
    shape.globalParameters = globalParameters;
    shape.timeFunctions = graphs.modelFunctionCount(true);
    shape.coordinateFunctions = graphs.modelFunctionCount(false);
    for (const FitModelParameter& p : FittableModelParameters(model, PARMFITDATA()))
        shape.modelParameters.emplace_back(p.layer, p.index);
    return shape;
}

// Differences are only noted along the way and the fit is reset once at the end, since results
// computed with other curves or parameters would not belong to the remaining ones.
FitState RestoreFitState(const FittingSections& sections, const FitProjectShape& shape,
                         const PARMFITDATA& parameterTemplate)
{
    FitState state = FitStateOfSections(sections);
    bool dropped = false;
    if (state.globalParms.size() != shape.globalParameters) {
        state.globalParms.assign(shape.globalParameters, parameterTemplate);
        dropped = true;
    }
    // An empty list is filled from the model when the fitting dialog opens.
    if (!state.modelParms.empty() && !OffersSameModelParameters(state.modelParms, shape)) {
        state.modelParms.clear();
        dropped = true;
    }
    // The call stands left of the || so that it runs even when something was dropped before; the
    // other way round it would be skipped.
    dropped = DropMissingFitCurves(state, shape, parameterTemplate) || dropped;
    if (dropped)
        ResetFitting(state, true, false);
    return state;
}

KeptModelFit::KeptModelFit(FittingSections sections, FitState restored)
    : m_sections(std::move(sections))
    , m_restored(std::move(restored))
{
}

// Two states count as unchanged: the restored one, and the one ForgetModelParameters makes of it.
// The latter is what the live state becomes when the model host reports changed parameters,
// without any edit to the fit itself. It is built on a copy, so m_restored stays as it was.
bool KeptModelFit::Unchanged(const FitState& live) const
{
    if (live == m_restored)
        return true;
    FitState reset = m_restored;
    ForgetModelParameters(reset);
    return live == reset;
}

} // namespace analysis
