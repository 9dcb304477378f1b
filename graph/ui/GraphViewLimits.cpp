// CGraphView's command "Axis and slider limits...": the dialog on the graph's
// values, and what the graph and the other graphs do with the result; and
// the graph's side of the time bar's slider limits dialog.
#include "core/AppSettings.h"
#include "frame/ui/MainFrame.h"
#include "graph/AxisLimits.h"
#include "graph/DataLimits.h"
#include "graph/LimitMultipliers.h"
#include "graph/ui/GraphOptionsWindows.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SetLimitsDialog.h"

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
    const auto r = RoundToFourteenDigits;
    return {r(v.xMin),        r(v.xMax),      r(v.xMultiplier), r(v.yMin),        r(v.yMax),
            r(v.yMultiplier), r(v.sliderMin), r(v.sliderMax),   r(v.currentTime), r(v.timeMultiplier)};
}

} // namespace

graph::GraphLimitValues CGraphView::LimitValues() const
{
    graph::GraphLimitValues v;
    v.xMin = m_xMin;
    v.xMax = m_xMax;
    v.xMultiplier = m_xAxis.multiplier;
    v.yMin = m_yMin;
    v.yMax = m_yMax;
    v.yMultiplier = m_yAxis.multiplier;
    v.sliderMin = m_sliderMin;
    v.sliderMax = m_sliderMax;
    v.currentTime = m_currentTime;
    v.timeMultiplier = m_timeMultiplier;
    v.logAbsY = m_logAbsY != 0;
    v.timeSynced = m_tSync != 0;
    return v;
}

void CGraphView::OnAxisAndSliderLimits()
{
    frame::CMainFrame& frame = m_parts.frame;
    const graph::GraphLimitValues before = LimitValues();
    const graph::ApplyBoxes boxes =
        graph::InitialApplyBoxes(m_isTimeGraph != 0, frame.m_timeGraphCount, frame.m_graphCount);
    CSetLimitsDialog dialog(
        before, m_isTimeGraph != 0, std::string(m_parts.settings.numberFormat(0)), boxes,
        [this](double& low, double& high) { m_modelData.GetModelTimeRange(low, high, m_tSync != 0); }, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const graph::GraphLimitValues after = dialog.values();
    ApplyLimitValues(after);

    std::vector<std::unique_ptr<CGraphOptionsTarget>> targets;
    std::vector<frame::OptionsGraph*> others;
    for (CGraphView* graph : OtherGraphs()) {
        targets.push_back(std::make_unique<CGraphOptionsTarget>(*graph));
        others.push_back(targets.back().get());
    }
    graph::HandOnMultipliers(dialog.applyBoxes(), m_isTimeGraph != 0, after.timeMultiplier, after.xMultiplier, others,
                             m_parts.settings);

    const bool valuesChanged = !(Snapshot(before) == Snapshot(LimitValues()));
    if (valuesChanged || before.logAbsY != after.logAbsY)
        ShowNewTimeState();
    const bool stayedSynced = before.timeSynced && after.timeSynced;
    if (valuesChanged) {
        const bool xChanged = RoundToFourteenDigits(before.xMin) != RoundToFourteenDigits(m_xMin) ||
            RoundToFourteenDigits(before.xMax) != RoundToFourteenDigits(m_xMax);
        if (m_xSync != 0 && m_isTimeGraph == 0 && xChanged)
            frame.SyncGraphsX(stayedSynced, m_windowNumber);
        else if (stayedSynced)
            frame.SyncGraphsTime(false, m_windowNumber);
    }
    if (after.timeSynced != before.timeSynced)
        JoinTimeSync(after.timeSynced);
}

void CGraphView::JoinTimeSync(bool synced)
{
    frame::CMainFrame& frame = m_parts.frame;
    m_tSync = synced ? 1 : 0;
    frame.SetTimeSync(m_windowNumber, synced);
    // The group's members take what this graph publishes.
    if (frame.m_activeGraph == m_windowNumber)
        UpdateFrameTitle();
    if (synced && frame.m_tSyncList.size() > 1) {
        // The group takes this graph's time state, and the graph the group's
        // Auto and shift settings.
        if (auto* first = dynamic_cast<CGraphView*>(frame.GraphView(frame.m_tSyncList.front()))) {
            m_autoTimeWindow = first->m_autoTimeWindow;
            m_shiftTimeWindow = first->m_shiftTimeWindow;
        }
        frame.SyncGraphsTime(true, m_windowNumber);
    }
    frame.SyncTimeSlider();
}

void CGraphView::ApplyLimitValues(const graph::GraphLimitValues& v)
{
    m_xAxis.multiplier = v.xMultiplier;
    m_timeMultiplier = m_isTimeGraph != 0 ? v.xMultiplier : v.timeMultiplier;
    m_yAxis.multiplier = v.yMultiplier;
    // The graph's limit setters keep max above min.
    SetXLimits(*this, {v.xMin, v.xMax});
    SetYLimits(*this, {v.yMin, v.yMax});
    m_sliderMin = v.sliderMin;
    m_sliderMax = v.sliderMax;
    m_currentTime = v.currentTime;
    m_logAbsY = v.logAbsY ? 1 : 0;
    m_rebuildStrokes = 1;
}

std::string CGraphView::numberFormat() const
{
    return std::string(m_parts.settings.numberFormat(0));
}

void CGraphView::OptimalSliderRange(double& low, double& high)
{
    m_modelData.GetModelTimeRange(low, high, m_tSync != 0);
    if (m_isTimeGraph != 0)
        GetXDatasetRange(*this, low, high);
}

void CGraphView::SetSliderRange(double minimum, double maximum, double timeMultiplier, bool showTimeEdit)
{
    const bool multiplierChanged = timeMultiplier != m_timeMultiplier;
    m_sliderMin = minimum;
    m_sliderMax = maximum;
    m_timeMultiplier = timeMultiplier;
    if (m_isTimeGraph != 0) {
        m_xAxis.multiplier = timeMultiplier;
        m_showTimeEdit = showTimeEdit ? 1 : 0;
    }
    if (m_isTimeGraph != 0 && multiplierChanged)
        RecalcPlotRect();
    ShowNewTimeState();
}
