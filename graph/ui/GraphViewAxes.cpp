// CGraphView's commands on its axes: the current time typed as a value, and
// the sheet "Margins and axis options".
#include "core/AppSettings.h"
#include "frame/DialogStrings.h"
#include "frame/ui/MainFrame.h"
#include "graph/AxisLimits.h"
#include "graph/AxisSheetLogic.h"
#include "graph/AxisSheetStrings.h"
#include "graph/DataLimits.h"
#include "graph/FormulaPoints.h"
#include "graph/GraphCommands.h"
#include "graph/ui/AxisSheet.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SpecValueDlg.h"
#include "platform/StringTable.h"

#include <memory>

namespace {

// The settings keep the X axis record first, the Y axis record second.
constexpr size_t kXAxis = static_cast<size_t>(AxisGraphKind::TimeFunctions);
constexpr size_t kYAxis = static_cast<size_t>(AxisGraphKind::CoordinateFunctions);

// Another open graph as the sheet's "all existing graphs" writes it.
class OtherGraphAxes : public graph::AxisRecordsTarget {
public:
    // Keeps a reference, so the view must outlive this adapter.
    explicit OtherGraphAxes(CGraphView& view)
        : m_view(view)
    {
    }
    AXISOPTIONS xAxis() const override { return m_view.state().m_xAxis; }
    AXISOPTIONS yAxis() const override { return m_view.state().m_yAxis; }
    void SetAxes(const AXISOPTIONS& x, const AXISOPTIONS& y, bool marginsChanged) override
    {
        m_view.SetAxisRecords(x, y, marginsChanged);
    }

private:
    CGraphView& m_view;
};

// Returns the X record first and the Y record second, the order in which the axis sheet gets its
// stored copies.
std::pair<AXISOPTIONS, AXISOPTIONS> StoredPair(const AppSettings& settings, SettingCopy copy)
{
    const DefaultSettings values = settings.Settings(copy);
    return {values.axis[kXAxis], values.axis[kYAxis]};
}

} // namespace

void CGraphView::RegisterAxisCommands()
{
    OnCommand(graphCmd::CurrentTimeValue, [this] { OnCurrentTimeValue(); });
    // This command and the next two open the same sheet and differ just in the page shown first.
    OnCommand(graphCmd::MarginsAndAxisOptions, [this] { OnAxisSheet(graph::AxisSheetPage::Margins); });
    OnCommand(graphCmd::XAxisOptions, [this] { OnAxisSheet(graph::AxisSheetPage::XAxis); });
    OnCommand(graphCmd::YAxisOptions, [this] { OnAxisSheet(graph::AxisSheetPage::YAxis); });
}

void CGraphView::OnCurrentTimeValue()
{
    frame::RegisterDialogStrings();
    // The dialog works in displayed units, the state in unscaled time. With a multiplier of 1000,
    // a current time of 0.5 is shown as 500, and typing 750 stores 0.75.
    const double shown = m_state.m_timeMultiplier * m_state.m_currentTime;
    double value = shown;
    CSpecValueDlg dialog(&value, "t =", platform::loadString(frame::ids::CurrentTimeName), numberFormat(), this);
    // An unchanged value leaves here, so OK without an edit neither recalculates the time nor
    // synchronizes other graphs.
    if (dialog.exec() != QDialog::Accepted || value == shown)
        return;
    // Time and index are saved before the state changes, since FollowTimeChange needs them to
    // compare with the new ones.
    const double timeBefore = m_state.m_currentTime;
    const int32_t timeIndexBefore = m_state.m_currentTimeIndex;
    m_state.m_currentTime = value / m_state.m_timeMultiplier;
    // Publishes the new time to the time bar when this graph is the active one.
    ShowNewTimeState();
    FollowTimeChange(xLimits(), timeBefore, timeIndexBefore);
    if (m_state.m_tSync != 0)
        m_parts.frame.SyncGraphsTime(false, m_state.m_windowNumber);
}

// A snapshot of the current axes. It fills the sheet when it opens and serves ApplyAxisSheet as
// the state to compare the new values with.
graph::AxisSheetValues CGraphView::AxisValues() const
{
    graph::AxisSheetValues values;
    values.x = m_state.m_xAxis;
    values.y = m_state.m_yAxis;
    values.xMin = m_state.m_xMin;
    values.xMax = m_state.m_xMax;
    values.yMin = m_state.m_yMin;
    values.yMax = m_state.m_yMax;
    values.logAbsY = m_state.m_logAbsY != 0;
    return values;
}

void CGraphView::OnAxisSheet(graph::AxisSheetPage page)
{
    RegisterAxisSheetStrings();
    graph::AxisSheetGraph graph;
    // Assigns just the base part of the sheet's graph data; the time fields are filled in the next
    // statement.
    static_cast<graph::AxisSheetValues&>(graph) = AxisValues();
    graph.time = {m_state.m_isTimeGraph != 0, m_state.m_sliderMin, m_state.m_sliderMax, m_state.m_currentTime};
    const CAxisSheet::StoredCopies stored = {StoredPair(m_parts.settings, SettingCopy::Project),
                                             StoredPair(m_parts.settings, SettingCopy::ProgramDefault),
                                             StoredPair(m_parts.settings, SettingCopy::BuiltIn)};
    CAxisSheet sheet(
        platform::loadString(axisString::SheetCaption), graph, m_parts.frame.graphs().graphCount(), numberFormat(),
        m_parts.frame.formatTables(), stored, page,
        [this](const graph::AppliedAxes& axes, const graph::AxisApplyFlags& flags) {
            // This graph takes the values first. The Y limits it ends up with go back to the
            // sheet, as a rescale may have replaced the ones typed.
            const std::pair<double, double> y = ApplyAxisSheet(axes);
            // Owns the adapters while the second vector holds plain pointers to them. Growing this
            // vector moves the owners but not the adapters, so the pointers stay valid until
            // HandOnAxes is done.
            std::vector<std::unique_ptr<OtherGraphAxes>> targets;
            std::vector<graph::AxisRecordsTarget*> others;
            for (CGraphView* other : OtherGraphs()) {
                targets.push_back(std::make_unique<OtherGraphAxes>(*other));
                others.push_back(targets.back().get());
            }
            graph::HandOnAxes(flags, axes, others, m_parts.settings);
            return y;
        },
        this);
    sheet.exec();
}

// Applies the sheet's values to this graph and returns the Y limits then in force. What has to
// follow is decided from the old and new values before the state is overwritten.
std::pair<double, double> CGraphView::ApplyAxisSheet(const graph::AxisSheetValues& axes)
{
    // Must come before the assignments below: AxisValues() reads the state, and afterwards the old
    // and new values would be the same.
    const graph::AxisApplyEffects effects =
        graph::EffectsOfApply(AxisValues(), axes, m_state.m_ownGridFormulaCount > 0);
    // Kept to find out at the end whether the multiplier changed and the frame title needs an
    // update.
    const double timeMultiplier = m_state.m_timeMultiplier;
    m_state.m_xAxis = axes.x;
    m_state.m_yAxis = axes.y;
    // A time graph's X axis is its time axis: one multiplier serves both.
    if (m_state.m_isTimeGraph != 0)
        m_state.m_timeMultiplier = axes.x.multiplier;
    SetXLimits(m_state, {axes.xMin, axes.xMax});
    SetYLimits(m_state, {axes.yMin, axes.yMax});
    m_state.m_logAbsY = axes.logAbsY ? 1 : 0;
    m_state.m_rebuildStrokes = 1;
    // Formulas on their own grid are evaluated before the Y rescale, so that the rescale finds
    // their new points.
    if (effects.reevaluateOwnGrid)
        EvaluateFormulasOnOwnGrid();
    if (effects.rescaleY)
        RescaleY();
    // With unchanged limits a new plot rectangle is enough. Changed limits are published and may
    // be passed on to other graphs.
    if (!effects.limitsChanged) {
        RecalcPlotRect();
    } else {
        ShowNewTimeState();
        // At most one kind of synchronization runs. A graph that is not a time graph and whose X
        // limits changed shares them if X sync is on; otherwise time sync gets its turn.
        if (m_state.m_xSync != 0 && m_state.m_isTimeGraph == 0 && effects.xChanged)
            m_parts.frame.SyncGraphsX(false, m_state.m_windowNumber);
        else if (m_state.m_tSync != 0)
            m_parts.frame.SyncGraphsTime(false, m_state.m_windowNumber);
    }
    if (effects.remeasureLogRange)
        RemeasureLogRange();
    if (effects.refillTable)
        m_tableLink.RefillIfAllData();
    if (m_state.m_isTimeGraph != 0 && m_state.m_timeMultiplier != timeMultiplier &&
        m_parts.frame.graphs().activeGraph() == m_state.m_windowNumber)
        UpdateFrameTitle();
    // Read from the state and not from the argument, because RescaleY may have set other limits.
    return {m_state.m_yMin, m_state.m_yMax};
}

void CGraphView::EvaluateFormulasOnOwnGrid()
{
    for (const int32_t j : FormulasOnOwnGrid(m_state))
        EvaluateFormulaCurve(j);
}

// Call this after the new X limits are set: the argument holds the old ones, and the current ones
// are read from the state.
void CGraphView::FollowXLimits(AxisLimits before)
{
    if (EvaluateOwnGridAfterXChange(before))
        m_tableLink.RefillIfAllData();
}

bool CGraphView::EvaluateOwnGridAfterXChange(AxisLimits before)
{
    // Without such formulas, or with limits that did not move, nothing is evaluated, and the false
    // result spares the caller a table refill.
    if (m_state.m_ownGridFormulaCount == 0 || !LimitsMoved(before, xLimits()))
        return false;
    EvaluateFormulasOnOwnGrid();
    return true;
}

void CGraphView::RemeasureLogRange()
{
    // The old range has to go before the measuring build, and the limits are updated from what
    // that build finds.
    ForgetLogRange(m_state);
    BuildStrokes(true);
    UpdateLogLimits(m_state);
    // The measuring build kept every point; the drawn strokes are built anew.
    m_state.m_rebuildStrokes = 1;
}

// Takes over the axis records alone; the limits of this graph stay as they are.
void CGraphView::SetAxisRecords(const AXISOPTIONS& x, const AXISOPTIONS& y, bool marginsChanged)
{
    m_state.m_xAxis = x;
    m_state.m_yAxis = y;
    m_state.m_rebuildStrokes = 1;
    // New margins move the plot area, so its rectangle is computed again; otherwise a repaint will
    // do.
    if (marginsChanged)
        RecalcPlotRect();
    else
        update();
}
