/*
 * Brings one graph window up to date after its data, values or current time changed. The data
 * updates share one path and differ in whether the legend is marked and which axes may rescale,
 * while the time update works out the visible ranges instead. Both paths mark the strokes for
 * rebuilding and queue a repaint.
 */
#include "graph/ui/GraphRefresh.h"

#include "core/WindowState.h"
#include "frame/GraphRegistry.h"
#include "graph/GraphModelData.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/LiveRanges.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphCrossMarker.h"
#include "graph/ui/GraphPointLink.h"

#include <QWidget>

#include <mutex>

GraphRefresh::GraphRefresh(Window window)
    : m_window(std::move(window))
{
}

void GraphRefresh::UpdateAfterDataChange(bool curveSetChanged)
{
    RefreshAfterChange(curveSetChanged, true, true);
}

void GraphRefresh::UpdateAfterValueChange()
{
    RefreshAfterChange(false, false, true);
}

void GraphRefresh::UpdateAfterHiddenCurvesAdded()
{
    RefreshAfterChange(true, false, false);
}

void GraphRefresh::RefreshAfterChange(bool curveSetChanged, bool rescaleX, bool rescaleY)
{
    m_window.pointLink.ForgetShownPoint();
    // A negative propagation value is left untouched.
    if (m_window.windows.formulaPropagation() >= 0)
        m_window.windows.setFormulaPropagation(1);
    // A rebuild another change asked for stays pending.
    if (curveSetChanged)
        m_window.state.m_legendOutdated = 1;
    // An axis rescales only if the caller allows it and its own option is set: after a value
    // change with both options set, x is false and y true, so only Y rescales.
    const bool x = rescaleX && m_window.state.m_xAxis.rescaleOnCurveChange != 0;
    const bool y = rescaleY && m_window.state.m_yAxis.rescaleOnCurveChange != 0;
    if (x && y)
        m_window.axes.RescaleBoth();
    else if (x)
        m_window.axes.RescaleX();
    else if (y)
        m_window.axes.RescaleY();
    // Set after the rescaling, whose measuring can build strokes and so clear the flag.
    m_window.state.m_rebuildStrokes = 1;
    m_window.view.update();
    m_window.table.Refill();
}

void GraphRefresh::ShowNewTimeState()
{
    {
        // The lock covers just the steps that are handed the model data.
        std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
        UpdateVisibleTimeRange(m_window.state, m_window.modelData, m_window.graphs.sliderState().logTimeScale != 0);
        if (m_window.state.m_isTimeGraph == 0)
            UpdateVisibleXRange(m_window.state, m_window.modelData);
    }
    UpdateXDatasetVisibleRanges(m_window.state);
    m_window.state.RecalcPlotFrame(m_window.view.width(), m_window.view.height());
    // A time graph whose current time alone moved keeps its points in place.
    if (!m_window.cross.PlacedOnPresentAxes())
        m_window.pointLink.ForgetShownPoint();
    m_window.state.m_rebuildStrokes = 1;
    m_window.view.update();
    if (m_window.graphs.activeGraph() == m_window.state.m_windowNumber)
        m_window.updateFrameTitle();
}
