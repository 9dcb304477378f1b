#include "app/PointDialogRefresh.h"

#include "analysis/SmoothingRefresh.h"
#include "core/CurveUpdates.h"
#include "graph/CurvePipeline.h"
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"
#include "graph/LiveRanges.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

using What = PointDataChange::What;

// A stored time changed: a coordinate graph stands on the stored time
// nearest to its current time anew, and its formulas that read the time
// there (the profiles, T, the f(t) functions, iTime) are computed for it.
void FollowStoredTimes(analysis::AnalysisServices& services, GraphViewState& view)
{
    GraphModelData& data = services.modelData();
    CheckLiveTimeWindow(view, data);
    {
        std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
        FindCurrentStoredTime(view, data);
    }
    for (int32_t j = 0; j < view.m_curves.formulaCount(); ++j)
        if (FollowsCurrentTime(view, j))
            services.EvaluateFormula(view, j);
}

// The model data changed in time values or node coordinates: the formulas
// that read model data are computed anew, and every graph that draws on the
// changed values is redrawn (f(x=const,t) curves of the layer read anew).
void RefreshAfterModelX(analysis::AnalysisServices& services, CurveUpdates* updates,
                        const std::vector<GraphViewState*>& graphs, const PointDataChange& change)
{
    if (updates)
        updates->UpdateCurvesUsingArray(-2);
    GraphModelData& data = services.modelData();
    for (GraphViewState* view : graphs) {
        bool changed = false;
        if (change.what == What::StoredTime) {
            if (view->m_isTimeGraph == 0)
                FollowStoredTimes(services, *view);
            changed = true;
        } else if (view->m_isTimeGraph == 0) {
            changed = view->m_currentTimeIndex == change.timeIndex;
        } else {
            for (int k = 0; k < view->m_curves.modelCurveCount(); ++k) {
                if (data.FxRecord(view->m_curves.modelCurve(k).curve.function) != change.index)
                    continue;
                services.ReloadFixedXCurve(*view, k);
                changed = true;
            }
        }
        if (changed)
            services.UpdateAfterDataChange(*view);
    }
}

// A value of X dataset `k` of `view` changed: its members are computed or
// drawn anew, and so are the formulas that read the graphs' curves.
void RefreshAfterXDataset(analysis::AnalysisServices& services, CurveUpdates* updates,
                          const std::vector<GraphViewState*>& graphs, GraphViewState& view, int graph, int32_t k)
{
    if (updates)
        updates->UpdateCurvesUsingArray(-1);
    for (const int32_t member : view.m_curves.xDataset(k).members) {
        if (member < 0)
            analysis::RefreshAfterSmoothing(services, graphs, {graph, view.m_isTimeGraph != 0, true, ~member});
        else
            services.EvaluateFormula(view, member);
    }
    services.UpdateAfterDataChange(view);
}

} // namespace

void ProgramPointRefresh::DataChanged(PointDialogGraph& graph, const PointDataChange& change)
{
    GraphViewState& view = graph.state();
    if (change.deferRedraw) {
        // The data table computes and redraws the marked graphs once its
        // paste has handed back every change.
        view.m_dataChangeMark = 1;
        const auto same = [&](const Deferred& d) {
            return d.graph == &graph && d.change.what == change.what && d.change.index == change.index &&
                d.change.timeIndex == change.timeIndex;
        };
        if (std::none_of(m_deferred.begin(), m_deferred.end(), same))
            m_deferred.push_back({&graph, change});
        return;
    }
    ProgramAnalysisServices services(m_parts);
    const std::vector<GraphViewState*> graphs = services.graphs();
    const auto found = std::find(graphs.begin(), graphs.end(), &view);
    if (found == graphs.end())
        return;
    const int g = static_cast<int>(found - graphs.begin());
    CurveUpdates* updates = m_parts.curveUpdates ? m_parts.curveUpdates() : nullptr;
    const bool timeGraph = view.m_isTimeGraph != 0;
    switch (change.what) {
    case What::StoredTime:
    case What::NodeCoordinate: RefreshAfterModelX(services, updates, graphs, change); break;
    case What::TimeFunctionValue:
    case What::CoordinateFunctionValue:
        analysis::RefreshAfterSmoothing(services, graphs, {g, timeGraph, false, change.index});
        break;
    case What::FreeCurveValue:
        analysis::RefreshAfterSmoothing(services, graphs, {g, timeGraph, true, change.index});
        break;
    case What::XDatasetValue: RefreshAfterXDataset(services, updates, graphs, view, g, change.index); break;
    }
}

void ProgramPointRefresh::FinishDeferredChanges()
{
    const std::vector<Deferred> deferred = std::exchange(m_deferred, {});
    for (Deferred d : deferred) {
        if (d.graph->state().m_dataChangeMark == 1)
            d.graph->state().m_dataChangeMark = 0;
        d.change.deferRedraw = false;
        DataChanged(*d.graph, d.change);
    }
}
