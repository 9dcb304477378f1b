/*
 * Drives the range part of the dialogs: it tracks the chosen graph and curve, edits that curve's
 * record and rebuilds the displayed controls. An edit passes through ChangeRange, which refreshes
 * the points and alters the record under the data lock, then has UpdateControls redraw and, if the
 * graph asks for it, copies the range to the other curves. The boxes only set flags; the limits
 * and points they imply are filled in by RefreshCurveData and ShowCurve. m_points is the shared
 * view of the chosen curve, and both the X format and the point lookups depend on it being fresh.
 */
#include "analysis/CurveRangeDialog.h"

#include "analysis/AnalysisStrings.h"
#include "formula/NumericRoutines.h"
#include "platform/MessageBox.h"
#include "platform/RecursiveLock.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <mutex>

namespace analysis {

CurveRangeDialog::CurveRangeDialog(AnalysisServices& services, AnalysisSettings settings, void* owner)
    : m_services(services)
    , m_settings(std::move(settings))
    , m_owner(owner)
{
    RegisterAnalysisStrings();
}

void CurveRangeDialog::Open()
{
    for (GraphViewState* view : m_services.graphs()) {
        GraphSlot slot;
        slot.view = view;
        // The slot is filled before it is stored, because m_graphs receives a copy.
        TakeGraph(*view, slot);
        m_graphs.push_back(slot);
        m_graphNames.push_back(
            platform::formatText("%d: %s", {static_cast<int>(m_graphNames.size()) + 1, view->m_title}));
    }
    if (m_graphs.empty()) {
        // With no graph open the controls are still drawn once, in their empty state.
        UpdateControls();
        return;
    }
    // Brings an out-of-range current graph to the nearest valid index, so the graph() call below
    // cannot return null.
    SelectGraph(std::clamp(m_services.currentGraph(), 0, static_cast<int>(m_graphs.size()) - 1));
    if (graph()->sameRange != 0)
        ApplyRangeToOtherCurves();
}

void CurveRangeDialog::SelectGraph(int index)
{
    if (index < 0 || index >= static_cast<int>(m_graphs.size()))
        return;
    m_graph = index;
    GraphSlot& g = m_graphs[static_cast<size_t>(index)];
    int selected = -1;
    m_curveList = ListedCurves(*g.view, selected);
    // A remembered entry that no longer fits the list falls back to the graph's selected curve, or
    // to entry 0 when none is selected; an empty list gives -1, which hasCurve reports as no
    // curve.
    if (g.remembered < 0 || g.remembered >= static_cast<int>(m_curveList.size()))
        g.remembered = m_curveList.empty() ? -1 : std::max(selected, 0);
    m_entry = g.remembered;
    UpdateControls();
    // Must come after UpdateControls, since it does nothing until the controls are enabled for the
    // new curve.
    FollowRecordLimits();
}

void CurveRangeDialog::SelectCurve(int entry)
{
    GraphSlot* g = graph();
    if (!g || entry < 0 || entry >= static_cast<int>(m_curveList.size()))
        return;
    // Stored in the slot as well as in m_entry, so that coming back to this graph restores the
    // choice.
    g->remembered = entry;
    m_entry = entry;
    UpdateControls();
    FollowRecordLimits();
}

std::vector<std::string> CurveRangeDialog::CurveNames()
{
    std::vector<std::string> names;
    if (GraphSlot* g = graph()) {
        GraphModelData& data = m_services.modelData();
        std::lock_guard<platform::RecursiveLock> lock(data.dataLock());
        for (int number : m_curveList)
            names.push_back(CurveName(*g->view, data, CurveOf(m_graph, number)));
    }
    return names;
}

CurveRangeDialog::GraphSlot* CurveRangeDialog::graph()
{
    return m_graph >= 0 && m_graph < static_cast<int>(m_graphs.size()) ? &m_graphs[static_cast<size_t>(m_graph)]
                                                                       : nullptr;
}

const CurveRangeDialog::GraphSlot* CurveRangeDialog::graph() const
{
    return const_cast<CurveRangeDialog*>(this)->graph();
}

bool CurveRangeDialog::timeGraph() const
{
    const GraphSlot* g = graph();
    return g && g->view->m_isTimeGraph != 0;
}

bool CurveRangeDialog::hasCurve() const
{
    return graph() && m_entry >= 0 && m_entry < static_cast<int>(m_curveList.size());
}

CurveRef CurveRangeDialog::currentCurve() const
{
    // Indexes the list unchecked; callers must have seen hasCurve return true.
    return CurveOf(m_graph, m_curveList[static_cast<size_t>(m_entry)]);
}

RangeFields CurveRangeDialog::currentRange()
{
    // The result refers into the dialog's own record, so writing to it changes the stored range.
    return RangeOf(m_graph, m_curveList[static_cast<size_t>(m_entry)]);
}

std::string CurveRangeDialog::XFormat() const
{
    // The format follows the precision of the points last taken, so a call before RefreshCurveData
    // would use the previous curve's.
    return m_settings.formats.of(m_points.xIsDouble);
}

void CurveRangeDialog::RefreshCurveData()
{
    if (!hasCurve()) {
        // Dropping the old points keeps a deselected curve's data from being used later.
        m_points = {};
        return;
    }
    m_points = PointsOf(*graph()->view, m_services.modelData(), currentCurve());
    RangeFields range = currentRange();
    // Runs before the clamping below, so a whole curve that grew from 10 to 12 points moves its
    // last index from 9 to 11.
    if (range.entireCurve != 0)
        TakeWholeCurve(range, m_points);
    // An empty curve gives 0 here, which keeps the clamp bounds in order.
    const int last = std::max(m_points.count - 1, 0);
    range.firstPoint = std::clamp(range.firstPoint, 0, last);
    range.lastPoint = std::clamp(range.lastPoint, 0, last);
    // The controls shown follow a curve that grew (a whole curve's last
    // point and the number of points).
    if (m_range.enabled)
        m_range = RangeControls();
}

CurveRangeControls CurveRangeDialog::RangeControls()
{
    const GraphSlot& g = *graph();
    CurveRangeControls c = ShowRange(currentRange(), m_points.count, g.view->m_xAxis.multiplier, XFormat());
    c.sameRange = g.sameRange != 0;
    c.closeWhenDone = g.closeWhenDone != 0;
    c.timeGraph = timeGraph();
    return c;
}

bool CurveRangeDialog::ShowCurve()
{
    // Resetting clears the enabled flag, so the refresh below does not build controls from a range
    // whose axis limits or rounding are still to be applied.
    m_range = CurveRangeControls();
    bool usable = false;
    {
        std::lock_guard<platform::RecursiveLock> lock(m_services.modelData().dataLock());
        RefreshCurveData();
        usable = hasCurve() && CurveUsable();
        if (usable) {
            RangeFields range = currentRange();
            const GraphViewState& view = *graph()->view;
            // The axis limits are read again each time the curve is shown, so the range follows a
            // graph whose axis has changed.
            if (range.entireCurve == 0 && range.axisRange != 0) {
                TakeAxisRange(range, view.m_xMin, view.m_xMax, m_points, XFormat());
            } else if (range.entireCurve == 0) {
                // Rounding is done on the stored value, so the record holds the number that its
                // own printed text stands for.
                range.xMin = formula::PrintedValue(range.xMin, XFormat());
                range.xMax = formula::PrintedValue(range.xMax, XFormat());
            }
        }
    }
    GraphSlot* g = graph();
    if (usable) {
        const RangeFields range = currentRange();
        m_range = RangeControls();
        // Only the two box choices are passed on from here; typed limits are passed on by
        // AfterRangeChange.
        if (g->sameRange != 0 && (range.entireCurve != 0 || range.axisRange != 0))
            ApplyRangeToOtherCurves();
    }
    // Set again because an unusable curve leaves m_range freshly reset, yet the labels still
    // depend on the graph.
    m_range.timeGraph = timeGraph();
    return usable;
}

void CurveRangeDialog::FollowRecordLimits()
{
    if (!hasCurve() || !m_range.enabled)
        return;
    const RangeFields range = currentRange();
    // Typed limits only: the whole-curve and axis choices already derive their points when the
    // curve is shown.
    if (range.entireCurve != 0 || range.axisRange != 0)
        return;
    const double mx = graph()->view->m_xAxis.multiplier;
    // Both limits are read before either is entered, because entering the start changes the record
    // that range refers to and redraws the controls. A stored 0.5 with a multiplier of 1000 is
    // entered as 500 and divided back to 0.5.
    const double shownMin = formula::PrintedValue(range.xMin * mx, XFormat());
    const double shownMax = formula::PrintedValue(range.xMax * mx, XFormat());
    EnterRangeStart(shownMin);
    EnterRangeEnd(shownMax);
}

template <typename Change> void CurveRangeDialog::ChangeRange(Change change)
{
    if (!hasCurve())
        return;
    {
        std::lock_guard<platform::RecursiveLock> lock(m_services.modelData().dataLock());
        // Refreshing under the same lock as the change means the point lookup works on the data
        // the curve has now.
        RefreshCurveData();
        change(currentRange());
    }
    // Called after the block has released its hold on the lock, so redrawing does not run inside
    // it.
    AfterRangeChange();
}

void CurveRangeDialog::EnterRangeStart(double shown)
{
    ChangeRange([&](RangeFields range) {
        // Division undoes the display multiplier, since records hold stored units.
        SetRangeStart(range, shown / graph()->view->m_xAxis.multiplier, m_points, XFormat());
    });
}

void CurveRangeDialog::EnterRangeEnd(double shown)
{
    ChangeRange(
        [&](RangeFields range) { SetRangeEnd(range, shown / graph()->view->m_xAxis.multiplier, m_points, XFormat()); });
}

void CurveRangeDialog::EnterFirstPoint(double number)
{
    ChangeRange([&](RangeFields range) { SetFirstPointNumber(range, number, m_points); });
}

void CurveRangeDialog::EnterLastPoint(double number)
{
    ChangeRange([&](RangeFields range) { SetLastPointNumber(range, number, m_points); });
}

void CurveRangeDialog::SetEntireCurve(bool checked)
{
    ChangeRange([&](RangeFields range) {
        // Clearing the box leaves the limits and points as they were, giving the user the former
        // whole-curve range to edit.
        range.entireCurve = checked ? 1 : 0;
        if (checked)
            range.axisRange = 0;
    });
}

void CurveRangeDialog::SetAxisRange(bool checked)
{
    ChangeRange([&](RangeFields range) {
        range.axisRange = checked ? 1 : 0;
        if (checked)
            range.entireCurve = 0;
    });
}

void CurveRangeDialog::AfterRangeChange()
{
    UpdateControls();
    // Reached only through ChangeRange, whose hasCurve test ensures a graph is chosen.
    if (graph()->sameRange != 0)
        ApplyRangeToOtherCurves();
}

void CurveRangeDialog::SetSameRange(bool checked)
{
    GraphSlot* g = graph();
    if (!g)
        return;
    g->sameRange = checked ? 1 : 0;
    // The displayed flag is set directly because no redraw follows.
    m_range.sameRange = checked;
    if (checked)
        ApplyRangeToOtherCurves();
}

void CurveRangeDialog::SetCloseWhenDone(bool checked)
{
    if (GraphSlot* g = graph()) {
        g->closeWhenDone = checked ? 1 : 0;
        m_range.closeWhenDone = checked;
    }
}

void CurveRangeDialog::ApplyRangeToOtherCurves()
{
    if (!hasCurve())
        return;
    GraphModelData& data = m_services.modelData();
    std::lock_guard<platform::RecursiveLock> lock(data.dataLock());
    RefreshCurveData();
    const RangeFields current = currentRange();
    // Values are copied out of the record because current refers into it, and the loop can reach
    // that same record as a target while the source must stay unchanged.
    int32_t entire = current.entireCurve, axis = current.axisRange, first = current.firstPoint,
            last = current.lastPoint;
    double xMin = current.xMin, xMax = current.xMax;
    const RangeFields from{entire, axis, xMin, xMax, first, last};
    // The chosen curve's format is used for the lookups on every target, whatever precision that
    // target has.
    const std::string format = XFormat();
    const GraphViewState& view = *graph()->view;
    // Runs over the dialog's records rather than m_curveList, so curves the list does not offer
    // get the range too.
    for (int number = 0; number < RecordCount(m_graph); ++number)
        CopyRange(from, RangeOf(m_graph, number), PointsOf(view, data, CurveOf(m_graph, number)), format);
}

void CurveRangeDialog::Message(uint32_t text, unsigned icon) const
{
    platform::MessageBoxRequest request;
    request.owner = m_owner;
    request.text = platform::loadString(text);
    request.type = platform::mb::Ok | icon;
    platform::showProgramMessageBox(std::move(request));
}

} // namespace analysis
