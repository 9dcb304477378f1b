/*
 * Keeps the curves of one graph window consistent with what depends on their numbers and values.
 * Most operations change the curve records in the shared view state first, then let the formulas
 * recompile, then update axes, legend and data table, because each later stage reads what the
 * earlier one left. Curves are addressed by index or stroke number, so a deletion shifts later
 * numbers, and the fitting, the additional times and the current curve have to be told. Optional
 * partners such as the fitting are tested before use.
 */
#include "graph/ui/GraphCurveSet.h"

#include "core/AppSettings.h"
#include "core/FitStateEdits.h"
#include "core/FittingState.h"
#include "core/FixedText.h"
#include "core/ModelHost.h"
#include "core/SettingsRecords.h"
#include "core/WindowState.h"
#include "frame/GraphRegistry.h"
#include "graph/CurrentCurve.h"
#include "graph/CurveRelink.h"
#include "graph/FreeCurvesDialogLogic.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/XDatasetProperties.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphFormulas.h"

#include <QWidget>

#include <mutex>
#include <utility>

GraphCurveSet::GraphCurveSet(Window window)
    : m_window(std::move(window))
{
}

int32_t GraphCurveSet::familyCount() const
{
    // The graph's kind selects the count, so a function number is valid only within its own
    // family: number 3 means one function in a time graph and another in a coordinate graph.
    return m_window.state.m_isTimeGraph != 0 ? m_window.host.store().ftTotal() : m_window.host.store().fxTotal();
}

int32_t GraphCurveSet::savedFamilyCount() const
{
    // The kept shape counts only while no model is bound. Once one is bound, or when no shape is
    // available, the live model's count is used.
    if (!m_window.host.modelBound() && m_window.keptModelShape)
        if (const std::optional<ModelShape> kept = m_window.keptModelShape())
            return m_window.state.m_isTimeGraph != 0 ? kept->FtTotal() : kept->FxTotal();
    return familyCount();
}

GraphRestoreContext GraphCurveSet::RestoreContext() const
{
    GraphRestoreContext context;
    context.timeFunctionCount = m_window.host.store().ftTotal();
    context.coordFunctionCount = m_window.host.store().fxTotal();
    context.builtInXAxis = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
    context.builtInYAxis = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);
    return context;
}

std::string GraphCurveSet::axisTitle() const
{
    // Entry 0 holds the time title and entry 1 the coordinate title. The result is a string of its
    // own because the settings it is read from are local to this call.
    const DefaultSettings settings = m_window.settings.Settings(SettingCopy::Project);
    return std::string(FixedTextView(settings.axisTitles[m_window.state.m_isTimeGraph != 0 ? 0 : 1]));
}

CurveSetReferences GraphCurveSet::CurveReferences() const
{
    // The additional times are passed only for a time graph; a coordinate graph hands over null,
    // as does a window without a fitting for the fitting state.
    return {m_window.state.m_windowNumber, m_window.fitting ? &m_window.fitting->state() : nullptr,
            m_window.state.m_isTimeGraph != 0 ? m_window.additionalTimes : nullptr, TimeGraphs()};
}

TimeGraphTest GraphCurveSet::TimeGraphs() const
{
    // The lambda refers to the graph registry itself and not to this object, so the test stays
    // usable for as long as the registry lives.
    return [&graphs = m_window.graphs](int graph) { return graphs.IsTimeGraph(graph); };
}

void GraphCurveSet::ChooseModelFunctions(const std::vector<int32_t>& chosen)
{
    ChooseModelFunctions(chosen, StartModelFunctionChoice(m_window.state));
}

void GraphCurveSet::ChooseModelFunctions(const std::vector<int32_t>& chosen, const ModelChoiceStart& start)
{
    // The list of shown functions must be read before the choice is applied, since the state holds
    // only the new choice afterwards and the table needs the old one to find the difference. The
    // axes come last, when the new curves are in place.
    const std::vector<int32_t> shownBefore = m_window.state.m_curves.shownModelFunctions();
    const ChoiceScaling scaling = ApplyModelFunctionChoice(m_window.state, chosen, familyCount(), start);
    m_window.table.FollowModelFunctionChoice(shownBefore);
    RescaleAfterChoice(scaling);
}

void GraphCurveSet::RescaleAfterChoice(ChoiceScaling scaling)
{
    // A value without a case here leaves both the axes and the plot layout as they are.
    switch (scaling) {
    case ChoiceScaling::RescaleX: m_window.axes.RescaleX(); break;
    case ChoiceScaling::RescaleY: m_window.axes.RescaleY(); break;
    case ChoiceScaling::RescaleBoth: m_window.axes.RescaleBoth(); break;
    case ChoiceScaling::RecalcPlotRect: m_window.recalcPlotRect(); break;
    }
}

void GraphCurveSet::ClearModelCurves()
{
    // When the state reports that nothing was cleared, the current curve and the layout stay
    // untouched. Otherwise the current curve is reset, as it could still name a curve that has
    // gone.
    if (!m_window.state.ClearModelCurves(m_window.fitting ? &m_window.fitting->state() : nullptr, TimeGraphs()))
        return;
    m_window.currentCurve = CurrentCurve();
    m_window.recalcPlotRect();
}

void GraphCurveSet::ForgetModelFunctions()
{
    // Showing none first leaves the legend to be rebuilt without them.
    ChooseModelFunctions({});
    ClearModelCurves();
}

void GraphCurveSet::KeepModelFunctionsOfNewVersion()
{
    // Functions are matched by number alone. With 0, 3 and 5 shown and a new version of four
    // functions, 5 is dropped and 0 and 3 stay shown.
    std::vector<int32_t> kept = m_window.state.m_curves.shownModelFunctions();
    std::erase_if(kept, [count = familyCount()](int32_t f) { return f >= count; });
    ChooseModelFunctions(kept);
}

void GraphCurveSet::KeepModelCurves(const GRAPHRECORD& record)
{
    m_keptModelCurves.Keep(record, m_window.host);
}

void GraphCurveSet::PutKeptModelCurves(GRAPHRECORD& record) const
{
    m_keptModelCurves.PutInto(record, m_window.host);
}

void GraphCurveSet::TakeKeptModelCurves()
{
    // Without kept curves the graph is not even redrawn. The restore context is built at this
    // moment, so its function counts are those of the model bound now.
    std::optional<GraphModelCurves> curves = m_keptModelCurves.Take(m_window.host);
    if (!curves)
        return;
    RestoreModelCurves(std::move(*curves), RestoreContext(), m_window.state, m_window.repairs);
    m_window.view.update();
}

FreeCurveResult GraphCurveSet::AddFreeCurves(FreeCurveRequest request)
{
    const FreeCurveResult result = CreateFreeCurves(m_window.state, std::move(request));
    FreeCurvesAdded(result);
    return result;
}

void GraphCurveSet::FreeCurvesAdded(const FreeCurveResult& created)
{
    // The open formula editors are told of a changed set before the formulas are compiled. The
    // table comes last and gets an inclusive range: first 3 with 2 created gives curves 3 to 4.
    if (created.formulaSetShared)
        m_window.formulas.FormulaRecordsChanged();
    FollowAddedCurves([this, first = created.first] { return DrawsFreeCurvesFrom(m_window.state.m_curves, first); });
    m_window.table.ShowNewCurves(CurveKind::FreeCurve, created.first, created.first + created.created - 1);
}

void GraphCurveSet::FormulaAdded(bool shown)
{
    FollowAddedCurves([shown] { return shown; });
}

void GraphCurveSet::HideFreeCurves(const std::vector<int32_t>& selected)
{
    if (freecurves::HideFreeCurves(m_window.state, selected))
        m_window.updateAfterDataChange(true);
}

void GraphCurveSet::ShowFreeCurves(const std::vector<int32_t>& selected)
{
    if (freecurves::ShowFreeCurves(m_window.state, selected))
        m_window.updateAfterDataChange(true);
}

int32_t GraphCurveSet::hideNewCurvesLimit() const
{
    return m_window.state.m_hideNewCurvesLimit;
}

void GraphCurveSet::SetHideNewCurvesLimit(int32_t limit)
{
    m_window.state.m_hideNewCurvesLimit = limit;
}

void GraphCurveSet::DeleteCurve(int32_t stroke)
{
    DeleteCurves({stroke});
}

void GraphCurveSet::DeleteCurves(const std::vector<int32_t>& strokes)
{
    // The flags below gather what the deletions ask for, so that the fitting reset, the editors'
    // update and the redraw each happen at most once, after the last deletion. Each stroke number
    // is looked up in the set as the previous deletions left it: to delete neighbouring strokes 4
    // and 5, pass 5 then 4, or 4 twice.
    GraphViewState& state = m_window.state;
    bool removed = false;
    bool formulasOrFreeCurves = false;
    bool resetFitting = false;
    bool recordsChanged = false;
    for (int32_t stroke : strokes) {
        // Whoever works on this formula is told while its index still leads to it; after
        // DeleteCurve the same index may belong to the next formula.
        if (const std::optional<CurveRef> curve = state.m_curves.CurveOfStroke(stroke);
            curve && curve->kind == CurveKind::Formula && m_window.formulaDeleting)
            m_window.formulaDeleting(curve->index);
        // This too has to precede the deletion, because the stroke number is resolved against the
        // curves as they still are.
        m_window.currentCurve.ForgetCurve(state, stroke);
        const CurveRemoval removal = state.DeleteCurve(stroke, m_window.fitting ? &m_window.fitting->state() : nullptr,
                                                       m_window.additionalTimes, TimeGraphs());
        removed = removed || removal.removed;
        formulasOrFreeCurves = formulasOrFreeCurves || removal.formulaOrFreeCurve;
        resetFitting = resetFitting || removal.fittingResetNeeded;
        recordsChanged = recordsChanged || removal.formulaRecordChanged;
    }
    // If no stroke led to a removal, the point dialog, the formulas and the axes are left alone.
    if (!removed)
        return;
    if (resetFitting && m_window.resetFitting)
        m_window.resetFitting();
    // A formula left alone in its X dataset: its open editor takes the count.
    if (recordsChanged)
        m_window.formulas.FormulaRecordsChanged();
    UpdateAfterCurveSetChange(formulasOrFreeCurves);
}

void GraphCurveSet::UpdateAfterCurveSetChange(bool formulasOrFreeCurves)
{
    // The curves were renumbered: the dialog's point may be another curve's.
    m_window.hidePointDialog();
    if (formulasOrFreeCurves)
        m_window.formulas.RecompileFormulas();
    m_window.updateAfterDataChange(true);
    // A break dialog the recalculation showed is over: the next press acts.
    if (int32_t* mark = m_window.windows.breakShown())
        *mark = 0;
}

void GraphCurveSet::FollowAddedCurves(const std::function<bool()>& drawn)
{
    // The formulas are compiled before drawn() is asked, so its answer is based on curves computed
    // with the new ones present. The point dialog is hidden first, before any curve is recomputed.
    m_window.hidePointDialog();
    m_window.formulas.RecompileFormulas();
    // Curves drawn nowhere give the axes nothing new to fit: the limits the
    // user chose stay.
    if (drawn())
        m_window.updateAfterDataChange(true);
    else
        m_window.updateAfterHiddenCurvesAdded();
    if (int32_t* mark = m_window.windows.breakShown())
        *mark = 0;
}

void GraphCurveSet::RenameXDataset(int32_t k, const std::string& name)
{
    // A number outside the existing datasets is ignored.
    if (k < 0 || k >= m_window.state.m_curves.xDatasetCount())
        return;
    m_window.state.m_curves.xDataset(k).name = name;
    // The name heads the dataset's column in the data table.
    m_window.table.Refill();
}

bool GraphCurveSet::RegenerateXDatasets(const std::vector<xdatasets::Regeneration>& plan)
{
    {
        // The strokes are built from the X values under the data lock.
        std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
        // A failure leaves before any follow-up runs, so editors, formulas and axes are not
        // touched. The lock is held for this block only and is released before the formulas are
        // compiled and the graph is updated.
        if (!xdatasets::Regenerate(m_window.state.m_curves, plan))
            return false;
    }
    if (plan.empty())
        return true;
    // A formula alone on its set took the new count; its open editor takes it too.
    m_window.formulas.FormulaRecordsChanged();
    // RecompileFormulas lets the curve arrays follow before any formula runs.
    m_window.formulas.RecompileFormulas();
    // The set of curves is the same as before, only their values differ, so the legend is not
    // rebuilt.
    m_window.updateAfterDataChange(false);
    return true;
}

void GraphCurveSet::SetCommonMaxPoints(int32_t set, int32_t largest)
{
    // Only the strokes are built again, at the repaint requested below; formulas and axis limits
    // are not recomputed here.
    xdatasets::StoreCommonMaxPoints(m_window.state, m_window.modelData, set, largest);
    m_window.state.m_rebuildStrokes = 1;
    m_window.view.update();
}

bool GraphCurveSet::UnlinkFromXDataset(int32_t member, int32_t source)
{
    // A negative set number in the result means that nothing was relinked, and the graph is left
    // as it is. A free curve is passed as the complement of its index, so free curve 2 arrives as
    // -3. The axis title is handed over for naming the new set.
    const RelinkResult result = RelinkCurve(m_window.state, m_window.modelData, {member, source, true}, axisTitle());
    if (result.set < 0)
        return false;
    m_window.formulas.FormulaRecordsChanged();
    m_window.formulas.RecompileFormulas();
    m_window.updateAfterDataChange(true);
    return true;
}

void GraphCurveSet::LeaveFitting(int32_t number)
{
    // Without a fitting there are no links to repair.
    if (!m_window.fitting)
        return;
    // A graph that shared this graph's time takes its place in the links to
    // its time axis.
    int32_t successor = -1;
    // The first other member of the time sync group that is itself a time graph is taken. With
    // members 2, 5 and 7, all time graphs, closing graph 2 yields 5. If none qualifies, or this
    // graph was not synchronised, the successor stays -1.
    if (m_window.state.m_isTimeGraph != 0 && m_window.state.m_tSync != 0) {
        for (int32_t member : m_window.graphs.timeSyncMembers())
            if (member != number && m_window.graphs.IsTimeGraph(member)) {
                successor = member;
                break;
            }
    }
    RemoveFitGraph(m_window.fitting->state(), number, successor, TimeGraphs());
}
