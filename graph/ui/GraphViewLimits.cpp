// CGraphView's command "Axis and slider limits...": the dialog on the graph's
// values, and what the graph and the other graphs do with the result; and
// the graph's side of the time bar's slider limits dialog.
#include "core/AppSettings.h"
#include "frame/ui/MainFrame.h"
#include "graph/AxisLimits.h"
#include "graph/DataLimits.h"
#include "graph/LimitMultipliers.h"
#include "graph/ui/GraphOptionsTarget.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SetLimitsDialog.h"
#include "platform/TextFormat.h"

#include <memory>

namespace {

// The values that tell whether the dialog changed something, each rounded to
// 14 significant digits so that a value written and read back is unchanged.
struct LimitsSnapshot {
    double xMin, xMax, xMultiplier, yMin, yMax, yMultiplier, sliderMin, sliderMax, currentTime, timeMultiplier;
    bool operator==(const LimitsSnapshot&) const = default;
};

LimitsSnapshot Snapshot(const graph::GraphLimitValues& v)
{
    const auto r = platform::roundToFourteenDigits;
    return {r(v.xMin),        r(v.xMax),      r(v.xMultiplier), r(v.yMin),        r(v.yMax),
            r(v.yMultiplier), r(v.sliderMin), r(v.sliderMax),   r(v.currentTime), r(v.timeMultiplier)};
}

} // namespace

graph::GraphLimitValues CGraphView::LimitValues() const
{
    graph::GraphLimitValues v;
    v.xMin = m_state.m_xMin;
    v.xMax = m_state.m_xMax;
    v.xMultiplier = m_state.m_xAxis.multiplier;
    v.yMin = m_state.m_yMin;
    v.yMax = m_state.m_yMax;
    v.yMultiplier = m_state.m_yAxis.multiplier;
    v.sliderMin = m_state.m_sliderMin;
    v.sliderMax = m_state.m_sliderMax;
    v.currentTime = m_state.m_currentTime;
    v.timeMultiplier = m_state.m_timeMultiplier;
    v.logAbsY = m_state.m_logAbsY != 0;
    v.timeSynced = m_state.m_tSync != 0;
    return v;
}

void CGraphView::OnAxisAndSliderLimits()
{
    frame::CMainFrame& frame = m_parts.frame;
    const graph::GraphLimitValues before = LimitValues();
    const graph::ApplyBoxes boxes = graph::InitialApplyBoxes(
        m_state.m_isTimeGraph != 0, frame.graphs().timeGraphCount(), frame.graphs().graphCount());
    CSetLimitsDialog dialog(
        before, m_state.m_isTimeGraph != 0, std::string(m_parts.settings.numberFormat(0)), boxes,
        [this](double& low, double& high) { m_modelData.GetModelTimeRange(low, high, m_state.m_tSync != 0); }, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const graph::GraphLimitValues after = dialog.values();
    const int32_t timeIndexBefore = m_state.m_currentTimeIndex;
    ApplyLimitValues(after);
    const bool xChanged = LimitsMoved({before.xMin, before.xMax}, xLimits());
    FollowXLimits({before.xMin, before.xMax});

    std::vector<std::unique_ptr<CGraphOptionsTarget>> targets;
    std::vector<frame::OptionsGraph*> others;
    for (CGraphView* graph : OtherGraphs()) {
        targets.push_back(std::make_unique<CGraphOptionsTarget>(graph->MakeOptionsTargetWindow()));
        others.push_back(targets.back().get());
    }
    graph::HandOnMultipliers(dialog.applyBoxes(), m_state.m_isTimeGraph != 0, after.timeMultiplier, after.xMultiplier,
                             others, m_parts.settings);

    const bool valuesChanged = !(Snapshot(before) == Snapshot(LimitValues()));
    if (valuesChanged) {
        ShowNewTimeState();
        // New X limits, or a coordinate graph's new time, rescale Y as the
        // time bar's would.
        FollowTimeChange({before.xMin, before.xMax}, before.currentTime, timeIndexBefore);
    } else if (before.logAbsY != after.logAbsY) {
        // Only the Y scale changed: a Y axis that follows curve changes is
        // fitted to the data, as a new curve would have it.
        if (m_state.m_yAxis.rescaleOnCurveChange != 0)
            RescaleY();
        ShowNewTimeState();
    }
    // The table of all data shows the values times the axes' multipliers.
    if (after.xMultiplier != before.xMultiplier || after.yMultiplier != before.yMultiplier)
        m_tableLink.RefillIfAllData();
    const bool stayedSynced = before.timeSynced && after.timeSynced;
    if (valuesChanged) {
        if (m_state.m_xSync != 0 && m_state.m_isTimeGraph == 0 && xChanged)
            frame.SyncGraphsX(stayedSynced, m_state.m_windowNumber);
        else if (stayedSynced)
            frame.SyncGraphsTime(false, m_state.m_windowNumber);
    }
    if (after.timeSynced != before.timeSynced)
        JoinTimeSync(after.timeSynced);
}

void CGraphView::JoinTimeSync(bool synced)
{
    frame::CMainFrame& frame = m_parts.frame;
    m_state.m_tSync = synced ? 1 : 0;
    frame.graphs().SetTimeSync(m_state.m_windowNumber, synced);
    // The group's members take what this graph publishes.
    if (frame.graphs().activeGraph() == m_state.m_windowNumber)
        UpdateFrameTitle();
    if (synced && frame.graphs().timeSyncMembers().size() > 1) {
        // The group takes this graph's time state, and the graph the group's
        // Auto and shift settings.
        if (auto* first = dynamic_cast<CGraphView*>(frame.GraphView(frame.graphs().timeSyncMembers().front()))) {
            m_state.m_autoTimeWindow = first->m_state.m_autoTimeWindow;
            m_state.m_shiftTimeWindow = first->m_state.m_shiftTimeWindow;
        }
        frame.SyncGraphsTime(true, m_state.m_windowNumber);
    }
    frame.SyncTimeSlider();
}

void CGraphView::ApplyLimitValues(const graph::GraphLimitValues& v)
{
    m_state.m_xAxis.multiplier = v.xMultiplier;
    m_state.m_timeMultiplier = m_state.m_isTimeGraph != 0 ? v.xMultiplier : v.timeMultiplier;
    m_state.m_yAxis.multiplier = v.yMultiplier;
    // The graph's limit setters keep max above min.
    SetXLimits(m_state, {v.xMin, v.xMax});
    SetYLimits(m_state, {v.yMin, v.yMax});
    m_state.m_sliderMin = v.sliderMin;
    m_state.m_sliderMax = v.sliderMax;
    m_state.m_currentTime = v.currentTime;
    m_state.m_logAbsY = v.logAbsY ? 1 : 0;
    m_state.m_rebuildStrokes = 1;
}

std::string CGraphView::numberFormat() const
{
    return std::string(m_parts.settings.numberFormat(0));
}

void CGraphView::OptimalSliderRange(double& low, double& high)
{
    m_modelData.GetModelTimeRange(low, high, m_state.m_tSync != 0);
    if (m_state.m_isTimeGraph != 0)
        GetXDatasetRange(m_state, low, high);
}

void CGraphView::SetSliderRange(double minimum, double maximum, double timeMultiplier, bool showTimeEdit)
{
    const bool multiplierChanged = timeMultiplier != m_state.m_timeMultiplier;
    m_state.m_sliderMin = minimum;
    m_state.m_sliderMax = maximum;
    m_state.m_timeMultiplier = timeMultiplier;
    if (m_state.m_isTimeGraph != 0) {
        m_state.m_xAxis.multiplier = timeMultiplier;
        m_state.m_showTimeEdit = showTimeEdit ? 1 : 0;
    }
    if (m_state.m_isTimeGraph != 0 && multiplierChanged)
        RecalcPlotRect();
    ShowNewTimeState();
    // A time graph's table of all data lists its times with the multiplier.
    if (m_state.m_isTimeGraph != 0 && multiplierChanged)
        m_tableLink.RefillIfAllData();
}
