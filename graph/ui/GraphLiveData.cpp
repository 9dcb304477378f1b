#include "graph/ui/GraphLiveData.h"

#include "core/FittingState.h"
#include "frame/GraphRegistry.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/LiveFollow.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphFormulas.h"

#include <QWidget>

#include <mutex>
#include <utility>

GraphLiveData::GraphLiveData(Window window)
    : m_window(std::move(window))
{
}

bool GraphLiveData::WantsXRescale(int32_t mode) const
{
    CurvePipeline pipeline = m_window.formulas.Pipeline();
    return ::WantsXRescale(pipeline, mode);
}

bool GraphLiveData::timeSynced() const
{
    return m_window.state.m_tSync != 0;
}

bool GraphLiveData::xSynced() const
{
    return m_window.state.m_xSync != 0;
}

void GraphLiveData::ModelDataTrimmed(int32_t removedFront, int32_t count)
{
    std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
    m_window.formulas.Pipeline().KeepStoredTimeWindow(removedFront, count);
    m_window.state.m_selectedStroke = GraphViewState::kNothingSelected;
    m_window.state.m_rebuildStrokes = 1;
}

void GraphLiveData::TakeOverModelData(const frame::ModelDataTakeOver& update, bool rescaleX)
{
    GraphViewState& state = m_window.state;
    CurvePipeline pipeline = m_window.formulas.Pipeline();
    const GraphRedraw redraw = ::TakeOverModelData(pipeline, update, rescaleX);
    // Only a time graph whose window stays moves no point of its curves.
    if (redraw != GraphRedraw::None && redraw != GraphRedraw::MoveTimeMarker)
        m_window.forgetShownPoint();
    // While a fit deletes the model data before its next run, the graph
    // takes the emptied store over without drawing or rescaling: the run
    // fills the store again at once.
    if (m_window.fitting && m_window.fitting->deletingData()) {
        state.m_rebuildStrokes = 1;
        return;
    }
    switch (redraw) {
    case GraphRedraw::None: break;
    case GraphRedraw::RescaleX: m_window.axes.RescaleX(); break;
    case GraphRedraw::RescaleY: m_window.axes.RescaleY(); break;
    case GraphRedraw::RescaleBoth: m_window.axes.RescaleBoth(); break;
    case GraphRedraw::MoveTimeMarker:
    case GraphRedraw::Redraw:
        state.m_rebuildStrokes = 1;
        m_window.view.update();
        break;
    }
    // The time bar shows what the active graph shows now.
    if (m_window.graphs.activeGraph() == state.m_windowNumber && state.m_autoTimeWindow != 0)
        m_window.updateFrameTitle();
    if (update.tables)
        m_window.table.ModelDataTaken(update);
}
