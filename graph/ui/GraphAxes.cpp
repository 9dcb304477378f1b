#include "graph/ui/GraphAxes.h"

#include "core/AppSettings.h"
#include "frame/DialogStrings.h"
#include "frame/ui/MainFrame.h"
#include "graph/AxisSheetStrings.h"
#include "graph/DataLimits.h"
#include "graph/FormulaEvaluationPause.h"
#include "graph/FormulaPoints.h"
#include "graph/GraphModelData.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/LimitMultipliers.h"
#include "graph/LiveFollow.h"
#include "graph/LiveRanges.h"
#include "graph/ZoomBand.h"
#include "graph/ui/AxisSheet.h"
#include "graph/ui/SetLimitsDialog.h"
#include "graph/ui/SpecValueDlg.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <mutex>

namespace {

// The settings keep the X axis record first, the Y axis record second.
constexpr size_t kXAxis = static_cast<size_t>(AxisGraphKind::TimeFunctions);
constexpr size_t kYAxis = static_cast<size_t>(AxisGraphKind::CoordinateFunctions);

// Another open graph as the sheet's "all existing graphs" writes it.
class OtherGraphAxes : public graph::AxisRecordsTarget {
public:
    explicit OtherGraphAxes(GraphAxes& axes)
        : m_axes(axes)
    {
    }
    AXISOPTIONS xAxis() const override { return m_axes.AxisValues().x; }
    AXISOPTIONS yAxis() const override { return m_axes.AxisValues().y; }
    void SetAxes(const AXISOPTIONS& x, const AXISOPTIONS& y, bool marginsChanged) override
    {
        m_axes.SetRecords(x, y, marginsChanged);
    }

private:
    GraphAxes& m_axes;
};

std::pair<AXISOPTIONS, AXISOPTIONS> StoredPair(const AppSettings& settings, SettingCopy copy)
{
    const DefaultSettings values = settings.Settings(copy);
    return {values.axis[kXAxis], values.axis[kYAxis]};
}

// The values that tell whether the limits dialog changed something, each
// rounded to 14 significant digits so that a value written and read back is
// unchanged.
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

GraphAxes::GraphAxes(Window window)
    : m_window(std::move(window))
    , m_state(m_window.state)
{
}

AxisLimits GraphAxes::xLimits() const
{
    return {m_state.m_xMin, m_state.m_xMax};
}

bool GraphAxes::isActiveGraph() const
{
    return m_window.frame.graphs().activeGraph() == m_state.m_windowNumber;
}

// ---- The limits dialog.

graph::GraphLimitValues GraphAxes::LimitValues() const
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

void GraphAxes::OnAxisAndSliderLimits()
{
    frame::CMainFrame& frame = m_window.frame;
    const graph::GraphLimitValues before = LimitValues();
    const graph::ApplyBoxes boxes = graph::InitialApplyBoxes(
        m_state.m_isTimeGraph != 0, frame.graphs().timeGraphCount(), frame.graphs().graphCount());
    CSetLimitsDialog dialog(
        before, m_state.m_isTimeGraph != 0, numberFormat(), boxes,
        [this](double& low, double& high) { m_window.modelData.GetModelTimeRange(low, high, m_state.m_tSync != 0); },
        &m_window.view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const graph::GraphLimitValues after = dialog.values();
    const int32_t timeIndexBefore = m_state.m_currentTimeIndex;
    ApplyLimitValues(after);
    const bool xChanged = LimitsMoved({before.xMin, before.xMax}, xLimits());
    FollowXLimits({before.xMin, before.xMax});

    const std::vector<std::unique_ptr<frame::OptionsGraph>> targets = m_window.otherOptionsGraphs();
    std::vector<frame::OptionsGraph*> others;
    for (const auto& target : targets)
        others.push_back(target.get());
    graph::HandOnMultipliers(dialog.applyBoxes(), m_state.m_isTimeGraph != 0, after.timeMultiplier, after.xMultiplier,
                             others, m_window.settings);

    const bool valuesChanged = !(Snapshot(before) == Snapshot(LimitValues()));
    if (valuesChanged) {
        // A log10(|y|) axis whose new limits hold 0 takes its lower decade
        // from the data in the new window.
        const bool limitsChanged =
            xChanged || LimitsMoved({before.yMin, before.yMax}, {m_state.m_yMin, m_state.m_yMax});
        if (m_state.m_logAbsY != 0 && limitsChanged && RangeHoldsZero({m_state.m_yMin, m_state.m_yMax}))
            RemeasureLogRange();
        m_window.showNewTimeState();
        // A time graph's new X limits, or a coordinate graph's new time,
        // rescale Y as the time bar's would; the Y limits typed with new X
        // limits of a coordinate graph stay.
        const AxisLimits xBefore = m_state.m_isTimeGraph != 0 ? AxisLimits{before.xMin, before.xMax} : xLimits();
        FollowTimeChange(xBefore, before.currentTime, timeIndexBefore);
    } else if (before.logAbsY != after.logAbsY) {
        // Only the Y scale changed: a Y axis that follows curve changes is
        // fitted to the data, as a new curve would have it.
        if (m_state.m_yAxis.rescaleOnCurveChange != 0)
            RescaleY();
        m_window.showNewTimeState();
    }
    // The table of all data shows the values times the axes' multipliers.
    if (after.xMultiplier != before.xMultiplier || after.yMultiplier != before.yMultiplier)
        m_window.table.RefillIfAllData();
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

void GraphAxes::JoinTimeSync(bool synced)
{
    frame::CMainFrame& frame = m_window.frame;
    m_state.m_tSync = synced ? 1 : 0;
    frame.graphs().SetTimeSync(m_state.m_windowNumber, synced);
    // The group's members take what this graph publishes.
    if (isActiveGraph())
        m_window.publishToFrame();
    if (synced && frame.graphs().timeSyncMembers().size() > 1) {
        // The group takes this graph's time state, and the graph the group's
        // Auto and shift settings.
        const int32_t first = frame.graphs().timeSyncMembers().front();
        for (const GraphAxes* other : m_window.otherAxes()) {
            if (other->m_state.m_windowNumber != first)
                continue;
            m_state.m_autoTimeWindow = other->m_state.m_autoTimeWindow;
            m_state.m_shiftTimeWindow = other->m_state.m_shiftTimeWindow;
        }
        frame.SyncGraphsTime(true, m_state.m_windowNumber);
    }
    frame.SyncTimeSlider();
}

void GraphAxes::ApplyLimitValues(const graph::GraphLimitValues& v)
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

// ---- The current time and the axis sheet.

void GraphAxes::OnCurrentTimeValue()
{
    frame::RegisterDialogStrings();
    const double shown = m_state.m_timeMultiplier * m_state.m_currentTime;
    double value = shown;
    CSpecValueDlg dialog(&value, CSpecValueDlg::TimeLabel().toStdString(),
                         platform::loadString(frame::ids::CurrentTimeName), numberFormat(), &m_window.view);
    if (dialog.exec() != QDialog::Accepted || value == shown)
        return;
    const double timeBefore = m_state.m_currentTime;
    const int32_t timeIndexBefore = m_state.m_currentTimeIndex;
    m_state.m_currentTime = value / m_state.m_timeMultiplier;
    // Publishes the new time to the time bar when this graph is the active one.
    m_window.showNewTimeState();
    FollowTimeChange(xLimits(), timeBefore, timeIndexBefore);
    if (m_state.m_tSync != 0)
        m_window.frame.SyncGraphsTime(false, m_state.m_windowNumber);
}

graph::AxisSheetValues GraphAxes::AxisValues() const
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

void GraphAxes::OnAxisSheet(graph::AxisSheetPage page)
{
    RegisterAxisSheetStrings();
    graph::AxisSheetGraph graph;
    static_cast<graph::AxisSheetValues&>(graph) = AxisValues();
    graph.time = {m_state.m_isTimeGraph != 0, m_state.m_sliderMin, m_state.m_sliderMax, m_state.m_currentTime};
    const AppSettings& settings = m_window.settings;
    const CAxisSheet::StoredCopies stored = {StoredPair(settings, SettingCopy::Project),
                                             StoredPair(settings, SettingCopy::ProgramDefault),
                                             StoredPair(settings, SettingCopy::BuiltIn)};
    CAxisSheet sheet(
        platform::loadString(axisString::SheetCaption), graph, m_window.frame.graphs().graphCount(), numberFormat(),
        m_window.frame.formatTables(), stored, page,
        [this](const graph::AppliedAxes& axes, const graph::AxisApplyFlags& flags) {
            const std::pair<double, double> y = ApplyAxisSheet(axes);
            std::vector<std::unique_ptr<OtherGraphAxes>> targets;
            std::vector<graph::AxisRecordsTarget*> others;
            for (GraphAxes* other : m_window.otherAxes()) {
                targets.push_back(std::make_unique<OtherGraphAxes>(*other));
                others.push_back(targets.back().get());
            }
            graph::HandOnAxes(flags, axes, others, m_window.settings);
            return y;
        },
        &m_window.view);
    sheet.exec();
}

std::pair<double, double> GraphAxes::ApplyAxisSheet(const graph::AxisSheetValues& axes)
{
    const graph::AxisApplyEffects effects =
        graph::EffectsOfApply(AxisValues(), axes, m_state.m_ownGridFormulaCount > 0);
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
    if (effects.reevaluateOwnGrid)
        EvaluateFormulasOnOwnGrid();
    if (effects.rescaleY)
        RescaleY();
    if (!effects.limitsChanged) {
        m_window.recalcPlotRect();
    } else {
        m_window.showNewTimeState();
        if (m_state.m_xSync != 0 && m_state.m_isTimeGraph == 0 && effects.xChanged)
            m_window.frame.SyncGraphsX(false, m_state.m_windowNumber);
        else if (m_state.m_tSync != 0)
            m_window.frame.SyncGraphsTime(false, m_state.m_windowNumber);
    }
    if (effects.remeasureLogRange)
        RemeasureLogRange();
    if (effects.refillTable)
        m_window.table.RefillIfAllData();
    if (m_state.m_isTimeGraph != 0 && m_state.m_timeMultiplier != timeMultiplier && isActiveGraph())
        m_window.publishToFrame();
    return {m_state.m_yMin, m_state.m_yMax};
}

void GraphAxes::SetRecords(const AXISOPTIONS& x, const AXISOPTIONS& y, bool marginsChanged)
{
    m_state.m_xAxis = x;
    m_state.m_yAxis = y;
    m_state.m_rebuildStrokes = 1;
    if (marginsChanged)
        m_window.recalcPlotRect();
    else
        m_window.repaint();
}

void GraphAxes::RemeasureLogRange()
{
    ForgetLogRange(m_state);
    m_window.buildStrokes(true);
    UpdateLogLimits(m_state);
    // The measuring build kept every point; the drawn strokes are built anew.
    m_state.m_rebuildStrokes = 1;
}

// ---- Rescales and the zoom band.

void GraphAxes::RescaleX()
{
    CurvePipeline pipeline = m_window.pipeline();
    const std::optional<AxisLimits> x = XRangeOfData(pipeline);
    if (!x)
        return;
    const AxisLimits before = xLimits();
    m_window.forgetShownPoint();
    SetXLimits(m_state, *x);
    m_window.showNewTimeState();
    FollowXLimits(before);
    // Only the first of the synchronised graphs rescales; the others follow.
    SyncRescaledX();
}

void GraphAxes::RescaleBoth()
{
    RescaleX();
    RescaleY();
}

void GraphAxes::RescaleY()
{
    m_window.forgetShownPoint();
    // The extents of all the data in the present X window; the strokes
    // drawn afterwards are built anew.
    m_window.buildStrokes(true);
    const frame::SliderState& slider = m_window.frame.graphs().sliderState();
    if (const std::optional<AxisLimits> y = YRangeOfExtents(m_state, {slider.yLimits[0], slider.yLimits[1]}))
        SetYLimits(m_state, *y);
    m_state.m_rebuildStrokes = 1;
    m_window.repaint();
}

void GraphAxes::SyncRescaledX()
{
    {
        // The time bar shows the new X window; nothing is computed again
        // meanwhile, and a calculation broken off is done at the next refresh.
        const FormulaEvaluationPause pause(m_state.m_curves);
        m_window.frame.SyncTimeSlider();
    }
    // The frame passes on the time state of this graph, active or not.
    if (m_state.m_tSync != 0)
        PublishTimeState();
    // The synchronised graphs take the new window.
    if (m_state.m_xSync != 0)
        m_window.frame.SyncGraphsX(m_state.m_tSync != 0, m_state.m_windowNumber);
    else if (m_state.m_tSync != 0)
        m_window.frame.SyncGraphsTime(false, m_state.m_windowNumber);
}

void GraphAxes::ZoomToBand(PixelPoint anchor, PixelPoint at)
{
    const ZoomLimits old{m_state.m_xMin, m_state.m_xMax, m_state.m_yMin, m_state.m_yMax, m_state.m_logYLimits};
    const std::optional<ZoomLimits> zoomed =
        ::ZoomToBand(anchor, at, m_state.m_plotRect, old, m_state.m_pixelsPerUnit, m_state.m_logAbsY != 0);
    if (!zoomed)
        return;
    m_state.m_xMin = zoomed->xMin;
    m_state.m_xMax = zoomed->xMax;
    m_state.m_yMin = zoomed->yMin;
    m_state.m_yMax = zoomed->yMax;
    if (m_state.m_logAbsY != 0)
        m_state.m_logYLimits = zoomed->logY;
    m_window.showNewTimeState();
    const bool recomputed = EvaluateOwnGridAfterXChange({old.xMin, old.xMax});
    {
        // Computed for the new limits: none is computed again while the
        // table follows, and one whose calculation was broken off is
        // computed at the next refresh.
        const FormulaEvaluationPause pause(m_state.m_curves);
        if (recomputed)
            m_window.table.RefillIfAllData();
    }
    const bool xChanged = zoomed->xMin != old.xMin || zoomed->xMax != old.xMax;
    if (m_state.m_xSync != 0 && xChanged)
        m_window.frame.SyncGraphsX(m_state.m_tSync != 0, m_state.m_windowNumber);
    else if (m_state.m_tSync != 0)
        m_window.frame.SyncGraphsTime(false, m_state.m_windowNumber);
}

// ---- What follows new limits or a new time.

void GraphAxes::EvaluateFormulasOnOwnGrid()
{
    for (const int32_t j : FormulasOnOwnGrid(m_state))
        m_window.evaluateFormula(j);
}

void GraphAxes::FollowXLimits(AxisLimits before)
{
    if (EvaluateOwnGridAfterXChange(before))
        m_window.table.RefillIfAllData();
}

bool GraphAxes::EvaluateOwnGridAfterXChange(AxisLimits before)
{
    if (m_state.m_ownGridFormulaCount == 0 || !LimitsMoved(before, xLimits()))
        return false;
    EvaluateFormulasOnOwnGrid();
    return true;
}

void GraphAxes::FollowTimeChange(AxisLimits xBefore, double timeBefore, int32_t timeIndexBefore)
{
    // A coordinate graph's formulas that read the current time take the new
    // one now, and its table of all data lists them and the profiles of the
    // new time.
    if (m_state.m_isTimeGraph == 0)
        CheckLiveTimeWindow(m_state, m_window.modelData);
    const bool formulasComputed = m_state.m_isTimeGraph == 0 && m_window.pipeline().ComputeFormulasDueAtCurrentTime();
    if (m_state.m_isTimeGraph == 0 && (m_state.m_currentTimeIndex != timeIndexBefore || formulasComputed))
        m_window.table.RefillIfAllData();
    // A time graph's current time moves only its marker.
    const bool profilesMoved = m_state.m_isTimeGraph == 0 && m_state.m_currentTime != timeBefore;
    if (m_state.m_yAxis.rescaleOnTimeOrXChange != 0 && (profilesMoved || LimitsMoved(xBefore, xLimits())))
        RescaleY();
}

void GraphAxes::MoveCurrentTime(double t)
{
    const AxisLimits before = xLimits();
    ::TimeToSliderPos(m_state, m_window.modelData, t);
    FollowXLimits(before);
}

void GraphAxes::MoveTimeMarkerTime(double t)
{
    m_state.m_currentTime = t;
    {
        std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
        MoveCurrentTime(t);
    }
    m_window.showNewTimeState();
    if (m_state.m_tSync != 0)
        m_window.frame.SyncGraphsTime(false, m_state.m_windowNumber);
}

// ---- The time bar's side.

void GraphAxes::PublishTimeState()
{
    m_window.frame.graphs().PublishTimeState(m_state.m_isTimeGraph != 0, m_state.m_xMin, m_state.m_xMax,
                                             m_state.m_currentTime, m_state.m_sliderMin, m_state.m_sliderMax);
}

frame::GraphTimeState GraphAxes::timeState() const
{
    frame::GraphTimeState s;
    s.currentTime = m_state.m_currentTime;
    s.window = {m_state.m_xMin, m_state.m_xMax, m_state.m_sliderMin, m_state.m_sliderMax};
    s.timeMultiplier = m_state.m_timeMultiplier > 0 ? m_state.m_timeMultiplier : 1.0;
    s.timeGraph = m_state.m_isTimeGraph != 0;
    s.timeSynced = m_state.m_tSync != 0;
    s.xSynced = m_state.m_xSync != 0;
    s.shiftWindow = m_state.m_shiftTimeWindow != 0;
    if (m_state.m_isTimeGraph == 0) {
        // Reading the store takes its lock, which reading leaves as it was.
        std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
        s.storedTime = StoredCurrentTime(m_state, m_window.modelData);
    }
    return s;
}

void GraphAxes::ApplyTimeState(const frame::GraphTimeState& state, bool windowMoved)
{
    const double timeBefore = m_state.m_currentTime;
    const int32_t timeIndexBefore = m_state.m_currentTimeIndex;
    m_state.m_currentTime = state.currentTime;
    m_state.m_sliderMin = state.window.sliderMinimum;
    m_state.m_sliderMax = state.window.sliderMaximum;
    const AxisLimits before = xLimits();
    if (windowMoved && m_state.m_isTimeGraph != 0)
        SetXLimits(m_state, {state.window.minimum, state.window.maximum});
    m_window.showNewTimeState();
    FollowXLimits(before);
    FollowTimeChange(before, timeBefore, timeIndexBefore);
}

void GraphAxes::SetTimeWindow(double minimum, double maximum)
{
    const AxisLimits before = xLimits();
    SetXLimits(m_state, {minimum, maximum});
    m_window.showNewTimeState();
    FollowXLimits(before);
    FollowTimeChange(before, m_state.m_currentTime, m_state.m_currentTimeIndex);
}

bool GraphAxes::autoFollow() const
{
    return m_state.m_autoTimeWindow != 0;
}

void GraphAxes::SetShiftWindow(bool shift)
{
    m_state.m_shiftTimeWindow = shift ? 1 : 0;
}

void GraphAxes::SetTimeSyncFlag(bool synced)
{
    m_state.m_tSync = synced ? 1 : 0;
}

void GraphAxes::SetXSyncFlag(bool synced)
{
    m_state.m_xSync = synced ? 1 : 0;
}

bool GraphAxes::showsTimeEdit() const
{
    return m_state.m_showTimeEdit != 0;
}

void GraphAxes::SetAutoFollow(bool follow)
{
    m_state.m_autoTimeWindow = follow ? 1 : 0;
    if (!follow)
        return;
    const AxisLimits before = xLimits();
    const double timeBefore = m_state.m_currentTime;
    const int32_t timeIndexBefore = m_state.m_currentTimeIndex;
    {
        std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
        MoveCurrentTime(m_window.modelData.NewestTime());
    }
    m_window.showNewTimeState();
    FollowTimeChange(before, timeBefore, timeIndexBefore);
}

std::string GraphAxes::numberFormat() const
{
    return std::string(m_window.settings.numberFormat(0));
}

void GraphAxes::OptimalSliderRange(double& low, double& high)
{
    m_window.modelData.GetModelTimeRange(low, high, m_state.m_tSync != 0);
    if (m_state.m_isTimeGraph != 0)
        GetXDatasetRange(m_state, low, high);
}

void GraphAxes::SetSliderRange(double minimum, double maximum, double timeMultiplier, bool showTimeEdit)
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
        m_window.recalcPlotRect();
    m_window.showNewTimeState();
    // A time graph's table of all data lists its times with the multiplier.
    if (m_state.m_isTimeGraph != 0 && multiplierChanged)
        m_window.table.RefillIfAllData();
}
