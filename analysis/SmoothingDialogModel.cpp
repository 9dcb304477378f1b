/*
 * Edits working copies of the smoothing settings and runs the smoothing on the live curve data.
 * The setters change only the copies; Smooth and StoreSettingsInGraphs write them back to the
 * graph views. Smooth checks the range under the data lock, releases it to report a refusal, and
 * takes it again to store the settings, smooth and gather statistics. Views are refreshed after
 * that second lock is released. Curves are numbered with the model curves first and the free
 * curves after them, and the list, the records and CurveOf all rely on that order.
 */
#include "analysis/SmoothingDialogModel.h"

#include "analysis/AnalysisStrings.h"
#include "analysis/CurveRecords.h"
#include "analysis/SmoothingMethods.h"
#include "analysis/SmoothingRefresh.h"
#include "platform/MessageBox.h"
#include "platform/RecursiveLock.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <new>

namespace analysis {
namespace {

size_t at(int i)
{
    return static_cast<size_t>(i);
}

// A typed whole number rounded half up, within the int32 records.
int32_t roundedHalfUp(double value)
{
    // 2.5 becomes 3 and -2.5 becomes -2.
    const double rounded = std::floor(value + 0.5);
    // Written as a negation so that NaN also ends here; casting it to an integer would be
    // undefined.
    if (!(rounded > INT_MIN))
        return INT_MIN;
    return rounded >= INT_MAX ? INT_MAX : static_cast<int32_t>(rounded);
}

// The list entry of the curve the graph has selected: a model curve keeps
// its place, a free curve follows the model curves; -1 for anything else.
int EntryOfSelection(const GraphViewState& g)
{
    const std::optional<CurveRef> curve = g.m_curves.CurveOfStroke(g.m_selectedStroke);
    if (!curve)
        return -1;
    if (curve->kind == CurveKind::ModelFunction)
        return curve->index;
    if (curve->kind == CurveKind::FreeCurve)
        return g.m_curves.modelFunctionCount() + curve->index;
    return -1;
}

} // namespace

SmoothingDialogModel::SmoothingDialogModel(AnalysisServices& services, AnalysisSettings settings, void* owner)
    : CurveRangeDialog(services, std::move(settings), owner)
{
}

void SmoothingDialogModel::TakeGraph(GraphViewState& view, GraphSlot& slot)
{
    slot.sameRange = view.m_smoothingSameRange;
    slot.closeWhenDone = view.m_smoothingCloseWhenDone;
    // Each call appends one entry, so graphs have to arrive in the order of m_graphs. The clamp
    // matters because method() later casts the number to the enumeration without a check.
    m_smoothing.push_back(
        {CopyCurveRecords(SmoothingRecords(view.m_curves)), std::clamp(view.m_smoothingMethod, 0, 3)});
}

std::vector<int> SmoothingDialogModel::ListedCurves(const GraphViewState& view, int& selectedEntry) const
{
    std::vector<int> list;
    // The entry's position equals the curve number, which lets EntryOfSelection return a position
    // directly.
    for (int number = 0; number < view.m_curves.modelFunctionCount() + view.m_curves.freeCurveCount(); ++number)
        list.push_back(number);
    selectedEntry = EntryOfSelection(view);
    return list;
}

void SmoothingDialogModel::SelectMethod(int method)
{
    if (graph())
        m_smoothing[at(m_graph)].method = std::clamp(method, 0, 3);
}

void SmoothingDialogModel::SelectCycles(int cycles)
{
    m_cycles = std::max(cycles, 1);
}

int SmoothingDialogModel::RecordCount(int graph) const
{
    return static_cast<int>(m_smoothing[at(graph)].records.size());
}

CurveRef SmoothingDialogModel::CurveOf(int graph, int number) const
{
    // With three model curves, number 2 is the last model curve and number 4 is free curve 1.
    const int models = m_graphs[at(graph)].view->m_curves.modelFunctionCount();
    if (number < models)
        return {CurveKind::ModelFunction, number};
    return {CurveKind::FreeCurve, number - models};
}

RangeFields SmoothingDialogModel::RangeOf(int graph, int number)
{
    return analysis::RangeOf(m_smoothing[at(graph)].records[at(number)]);
}

bool SmoothingDialogModel::CurveUsable() const
{
    // Two points are the least the exponential methods accept; the three-point methods need more
    // and change nothing in a shorter range.
    return m_points.count >= 2;
}

// Points into the working copy, not into the graph, and is null without a graph; the setters
// therefore test it before writing.
SMOOTHINGOPTIONS* SmoothingDialogModel::record()
{
    return graph() ? ChosenRecord(m_smoothing[at(m_graph)].records) : nullptr;
}

const SMOOTHINGOPTIONS* SmoothingDialogModel::currentRecord() const
{
    // The cast lets both accessors share one lookup, while callers here still get a read-only
    // pointer.
    return const_cast<SmoothingDialogModel*>(this)->record();
}

SmoothingMethod SmoothingDialogModel::method() const
{
    // Needs a chosen graph, since m_graph is used as an index unchecked; callers test record()
    // first.
    return static_cast<SmoothingMethod>(m_smoothing[at(m_graph)].method);
}

void SmoothingDialogModel::UpdateControls()
{
    m_curveNames = CurveNames();
    ShowCurve();
}

std::string SmoothingDialogModel::Printed(double value) const
{
    return platform::formatDouble(value, m_settings.formats.doubleData);
}

SmoothingControls SmoothingDialogModel::controls() const
{
    SmoothingControls c;
    c.graphs = m_graphNames;
    c.graph = m_graph;
    c.cycles = m_cycles;
    c.range = m_range;
    if (!graph())
        return c;
    c.curves = m_curveNames;
    c.curve = m_entry;
    c.method = m_smoothing[at(m_graph)].method;
    c.averageBefore = m_averageBefore;
    c.rmsBefore = m_rmsBefore;
    c.averageAfter = m_averageAfter;
    c.rmsAfter = m_rmsAfter;
    c.changedPoints = m_changedPoints;
    const SMOOTHINGOPTIONS* r = currentRecord();
    // Without a record or an enabled range the parameter fields keep the defaults of
    // SmoothingControls.
    if (!r || !m_range.enabled)
        return c;
    using platform::formatText;
    c.maxInflectionInterval = formatText("%d", {r->maxInflectionInterval});
    // The threshold's "none" is a stored number, which is shown as an empty edit instead of its
    // digits.
    c.yThreshold = r->yThreshold == kNoThreshold ? std::string() : Printed(r->yThreshold);
    c.alpha = formatText("%-.6g", {r->alpha});
    c.autoMargin = r->autoMargin != 0;
    c.margin = c.autoMargin ? std::string() : formatText("%d", {r->margin});
    c.useCurrentValue = r->useCurrentValue != 0;
    c.adaptiveParameter = formatText("%-.6g", {r->adaptiveParameter});
    c.adaptiveMargin = formatText("%d", {r->adaptiveMargin});
    // Direction 1 is increasing, 2 is decreasing and 3 is both, so each box is ticked unless the
    // other one stands alone.
    c.increasing = r->direction != 2;
    c.decreasing = r->direction != 1;
    return c;
}

void SmoothingDialogModel::SetMaxInflectionInterval(double value)
{
    if (SMOOTHINGOPTIONS* r = record())
        r->maxInflectionInterval = roundedHalfUp(value);
}

void SmoothingDialogModel::SetAlpha(double value)
{
    if (SMOOTHINGOPTIONS* r = record())
        r->alpha = value;
}

void SmoothingDialogModel::SetAdaptiveParameter(double value)
{
    if (SMOOTHINGOPTIONS* r = record())
        r->adaptiveParameter = value;
}

// The two exponential methods keep separate margins, so switching the method does not overwrite
// the other's value.
void SmoothingDialogModel::SetMargin(double value)
{
    SMOOTHINGOPTIONS* r = record();
    if (!r)
        return;
    (method() == SmoothingMethod::AdaptiveExponential ? r->adaptiveMargin : r->margin) = roundedHalfUp(value);
}

void SmoothingDialogModel::SetYThreshold(double value)
{
    if (SMOOTHINGOPTIONS* r = record())
        r->yThreshold = value;
}

void SmoothingDialogModel::SetAutoMargin(bool automatic)
{
    if (SMOOTHINGOPTIONS* r = record())
        r->autoMargin = automatic ? 1 : 0;
}

void SmoothingDialogModel::ToggleUseCurrentValue()
{
    if (SMOOTHINGOPTIONS* r = record())
        r->useCurrentValue = r->useCurrentValue != 0 ? 0 : 1;
}

void SmoothingDialogModel::ClickIncreasing()
{
    // One box stays ticked: from 2 the click adds increasing and gives 3, from 3 it removes it and
    // gives 2, and from 1 it switches to 2.
    if (SMOOTHINGOPTIONS* r = record())
        r->direction = r->direction == 2 ? 3 : 2;
}

void SmoothingDialogModel::ClickDecreasing()
{
    // The mirror of ClickIncreasing: 1 becomes 3, while 3 and 2 become 1.
    if (SMOOTHINGOPTIONS* r = record())
        r->direction = r->direction == 1 ? 3 : 1;
}

void SmoothingDialogModel::StoreSettingsInGraphs()
{
    for (size_t i = 0; i < m_graphs.size(); ++i) {
        GraphViewState& view = *m_graphs[i].view;
        StoreCurveRecords(SmoothingRecords(view.m_curves), m_smoothing[i].records);
        view.m_smoothingMethod = m_smoothing[i].method;
        view.m_smoothingSameRange = m_graphs[i].sameRange;
        view.m_smoothingCloseWhenDone = m_graphs[i].closeWhenDone;
    }
}

SmoothedValues SmoothingDialogModel::WritableValues()
{
    GraphViewState& view = *graph()->view;
    const CurveRef c = currentCurve();
    if (c.kind == CurveKind::FreeCurve) {
        std::vector<double>& y = view.m_curves.freeCurve(c.index).values;
        // The count is cut to the length of the value vector, so smoothing cannot write past its
        // end when there are more points than values.
        return {m_points.x, m_points.xIsDouble, y.data(), 1, std::min(m_points.count, static_cast<int>(y.size()))};
    }
    double* y = m_services.modelData().TimeFunctionValues(ModelFunctionOf(view, c));
    // Without stored values the count is 0, which keeps the null pointer from being used.
    return {m_points.x, m_points.xIsDouble, y, 1, y ? m_points.count : 0};
}

bool SmoothingDialogModel::Smooth()
{
    GraphSlot* g = graph();
    if (!record())
        return false;
    GraphModelData& data = m_services.modelData();
    uint32_t refusal = 0;
    {
        // This scope ends before the message below, so the data lock taken here is not held while
        // the user reads it.
        std::lock_guard<platform::RecursiveLock> lock(data.dataLock());
        RefreshCurveData();
        refusal = CheckSmoothingRange(*record(), m_points, XFormat());
    }
    if (refusal != 0) {
        Message(refusal, platform::mb::IconStop);
        m_inputError = false;
        return false;
    }
    // Kept so that the progress text can be replaced again at the end, also after running out of
    // memory.
    const std::string status = m_services.StatusText();
    const CurveRef c = currentCurve();
    // A model function outside a time graph is smoothed by SmoothProfiles from the model data;
    // other curves go through the pointer of WritableValues.
    const bool profiles = c.kind == CurveKind::ModelFunction && !timeGraph();
    int changed = 0;
    try {
        std::lock_guard<platform::RecursiveLock> lock(data.dataLock());
        // Fetched again because the lock was free since the check, and the model's data may have
        // changed meanwhile.
        RefreshCurveData();
        StoreSettingsInGraphs();
        const SMOOTHINGOPTIONS r = *record();
        const SmoothingStatistics before = RangeStatistics(m_points, r.firstPoint, r.lastPoint);
        // Must come before the smoothing, which overwrites the values in place.
        m_averageBefore = Printed(before.average);
        m_rmsBefore = Printed(before.rmsError);
        m_services.SetStatusText(platform::loadString(analysisString::SmoothingInProgress));
        if (profiles) {
            changed =
                SmoothProfiles(method(), r, m_cycles, data, ModelFunctionOf(*g->view, c), m_settings.formats, m_owner);
            // Fetches the curve again so that the statistics below describe the smoothed profile.
            RefreshCurveData();
        } else {
            changed = SmoothValues(method(), r, m_cycles, WritableValues(), r.firstPoint, r.lastPoint, m_owner);
        }
        const SmoothingStatistics after = RangeStatistics(m_points, r.firstPoint, r.lastPoint);
        m_averageAfter = Printed(after.average);
        m_rmsAfter = Printed(after.rmsError);
        m_changedPoints = platform::formatText("%d", {changed});
    } catch (const std::bad_alloc&) {
        Message(analysisString::OutOfMemory, platform::mb::IconStop);
    }
    m_services.SetStatusText(status);
    // The count is assigned as soon as the smoothing returns, so running out of memory in the
    // later statistics still leads to a refresh.
    if (changed > 0) {
        // All graphs of the dialog are passed on, not just the chosen one, because others may
        // depend on the same data.
        std::vector<GraphViewState*> views;
        for (const GraphSlot& slot : m_graphs)
            views.push_back(slot.view);
        const int index = c.kind == CurveKind::FreeCurve ? c.index : ModelFunctionOf(*g->view, c);
        RefreshAfterSmoothing(m_services, views, {m_graph, timeGraph(), c.kind == CurveKind::FreeCurve, index});
    }
    // The option alone decides here; a run that changed no point closes the dialog as well.
    return g->closeWhenDone != 0;
}

} // namespace analysis
