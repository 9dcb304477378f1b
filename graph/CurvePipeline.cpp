/*
 * Fills the value arrays behind a graph's curves and decides when a formula has to be computed. A
 * formula request takes its abscissas and point count from the graph state and the model data,
 * packs them with its record and code into a run, and the runner writes the results into the
 * formula's own array. Abort state, update word, postponed mark and the noted time live in the
 * shared curve records; together they decide whether the next request computes, waits or is
 * skipped. Model data are read under a recursive data lock, taken here or, for the append methods,
 * by the caller.
 */
#include "graph/CurvePipeline.h"

#include "formula/Compiler.h"

#include "formula/DatasetInterpolation.h"
#include "formula/NumericRoutines.h"
#include "formula/Opcodes.h"
#include "graph/FormulaPoints.h"
#include "graph/LiveRanges.h"
#include "platform/HugePages.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstddef>
#include <mutex>

namespace {

// The caller has checked that i is not negative: -1 would turn into the largest size_t and pass
// for a huge index.
size_t index(int i)
{
    return static_cast<size_t>(i);
}

} // namespace

std::string FixedXCurveName(const std::string& functionName, double x)
{
    // Six significant digits are kept, so x = 0.12345678 on a function named f gives "f (x =
    // 0.123457)". Two curves whose x differ only beyond that get the same name.
    return platform::formatText("%s (x = %-.6g)", {functionName, x});
}

void ResetEvaluationState(formula::OPDATA& code)
{
    // A default-constructed object supplies the start values, so they are defined in one place.
    // The copy goes field by field because the compiled code must survive; the abort state is left
    // alone too, and callers manage it themselves.
    const formula::OPDATA fresh;
    code.activations = fresh.activations;
    code.errorKind = fresh.errorKind;
    code.dllErrorIndex = fresh.dllErrorIndex;
    code.errorDetail = fresh.errorDetail;
    code.arrayErrorIndex = fresh.arrayErrorIndex;
    code.errorSource = fresh.errorSource;
    code.builtinErrorIndex = fresh.builtinErrorIndex;
    code.errorLine = fresh.errorLine;
    code.curPos = fresh.curPos;
    code.interruptPos = fresh.interruptPos;
    // The model data the code read at its last time are read afresh: they
    // may have changed while the time stayed (a stored time or value typed,
    // data smoothed or rewritten).
    if (code.values)
        code.values[formula::SysT] = formula::kNotANumber;
}

namespace {

// A graph formula starts each computation with T and X undefined as well:
// nothing of an earlier computation is taken over, and a subroutine that
// reads the f(x,t) functions before the formula assigned X finds X undefined.
void ResetFormulaState(formula::OPDATA& code)
{
    // The abort state passes through this unchanged, so callers can reset the variables first and
    // decide about a skip or refusal separately.
    ResetEvaluationState(code);
    if (code.values)
        code.values[formula::SysX] = formula::kNotANumber;
}

} // namespace

// The pipeline keeps plain references and pointers and frees none of them: whatever is passed in
// must outlive it.
CurvePipeline::CurvePipeline(GraphViewState& state, GraphModelData& data, FormulaRunner* runner,
                             const formula::FormulaGraph* graph, formula::FormulaContext* compiler,
                             FormulaComputedListener* listener)
    : m_state(state)
    , m_data(data)
    , m_runner(runner)
    , m_graph(graph)
    , m_compiler(compiler)
    , m_listener(listener)
{
}

// ---- f(x=const,t) curves.

void CurvePipeline::LoadModelCurve(int curve)
{
    if (curve < 0 || curve >= m_state.m_curves.modelCurveCount())
        return;
    // Held over the whole loop, so that the number of times and the profiles read for them belong
    // to the same state of the data. AppendModelCurvePoint relies on its caller for this lock.
    std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
    // Values and brackets are emptied together: they run in parallel, one entry per stored time,
    // and must keep the same length.
    m_state.m_curves.modelCurve(curve).values.clear();
    m_state.m_curves.modelCurve(curve).bracket.clear();
    const int32_t n = m_data.TimeCount();
    for (int32_t i = 0; i < n; ++i)
        AppendModelCurvePoint(curve, i);
}

void CurvePipeline::AppendModelCurvePoint(int curve, int32_t timeIndex)
{
    if (curve < 0 || curve >= m_state.m_curves.modelCurveCount() || timeIndex < 0)
        return;
    const XTDATA& record = m_state.m_curves.modelCurve(curve).curve;
    std::vector<double>& values = m_state.m_curves.modelCurve(curve).values;
    std::vector<int32_t>& brackets = m_state.m_curves.modelCurve(curve).bracket;
    // Skipped times leave a gap that is filled: with 3 values held and timeIndex 5, both arrays
    // grow to 6, and entries 3 and 4 become NaN with bracket 0. An index already held is simply
    // overwritten.
    if (values.size() <= index(timeIndex)) {
        values.resize(index(timeIndex) + 1, formula::kNotANumber);
        brackets.resize(values.size(), 0);
    }
    // Starts at 0 for each point; what the interpolation leaves in it is stored in the bracket
    // array beside the value.
    int32_t interval = 0;
    values[index(timeIndex)] =
        formula::InterpolateFxFunction(m_data.Profile(record.function, timeIndex), record.fixedValue, &interval);
    brackets[index(timeIndex)] = interval;
}

void CurvePipeline::AddFixedXCurve(int position, double x, int function, const std::string& name)
{
    XTDATA record;
    record.function = function;
    record.fixedValue = x;
    {
        std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
        // A negative record number is taken as layer 0.
        record.layer = std::max(m_data.FxRecord(function), 0);
        // Counts the functions before this one in the same layer, which gives its position there.
        // With records 0, 0, 1, 1 and function 3, the layer is 1 and the position is 1.
        int32_t withinLayer = 0;
        for (int f = 0; f < function; ++f)
            withinLayer += m_data.FxRecord(f) == record.layer ? 1 : 0;
        record.layerFunction = withinLayer;
        SetFixedText(record.name, name.empty() ? FixedXCurveName(m_data.FxName(function), x) : name);
    }
    GraphViewState& s = m_state;
    ModelCurve curve;
    curve.curve = record;
    curve.format = s.m_defaultModelFormat;
    // A common limit of 0 or less means none is set, and the default format's own limit stays.
    if (s.m_modelMaxPoints > 0)
        curve.format.maxPoints = s.m_modelMaxPoints;
    // The insertion and the raised curve count belong together. The new curve has no values until
    // LoadModelCurve is called for it.
    s.m_curves.InsertModelCurve(position, std::move(curve));
    ++s.m_curveCount;
}

// ---- Formulas.

bool CurvePipeline::OnModelGrid(int formula) const
{
    // A positive own point count takes precedence over the link. A negative link names an X
    // dataset, so it is not the model's grid either.
    return m_state.m_curves.formula(formula).eqData.ownPointCount <= 0 && m_state.m_curves.formula(formula).xLink >= 0;
}

bool CurvePipeline::UsesCurrentTime(size_t formula) const
{
    const formula::OPDATA& code = m_state.m_curves.formula(formula).code;
    // Use of the f(t) functions is left out on purpose: they can be read between stored times,
    // while profiles and T need a stored time here.
    return m_state.m_isTimeGraph == 0 && (code.usesFx != 0 || code.usesT != 0);
}

bool FollowsCurrentTime(const GraphViewState& s, int formula)
{
    // The range check lets callers pass any curve number; one that is no formula simply does not
    // follow the time.
    if (s.m_isTimeGraph != 0 || formula < 0 || formula >= s.m_curves.formulaCount())
        return false;
    const FormulaCurve& curve = s.m_curves.formula(index(formula));
    const formula::OPDATA& code = curve.code;
    // Wider than UsesCurrentTime: the model's grid, the f(t) functions and the time number count
    // here as well.
    const bool onModelGrid = curve.eqData.ownPointCount <= 0 && curve.xLink >= 0;
    return onModelGrid || code.usesFx != 0 || code.usesT != 0 || code.usesFt != 0 || code.usesTimeNumber != 0;
}

int32_t CurvePipeline::StoredTimeRead(size_t formula) const
{
    const int32_t current = m_state.m_currentTimeIndex;
    if (m_state.m_isTimeGraph != 0 || current < 0 || current >= m_data.TimeCount())
        return -1;
    // The profiles are read only while the current time is a stored one.
    const bool profiles = UsesCurrentTime(formula) || OnModelGrid(static_cast<int>(formula));
    // With current index 4 and no live time in view, code that reads profiles or lies on the
    // model's grid gets -1, while code that reads only f(t) functions gets 4. With a live time in
    // view both get 4.
    return profiles && m_state.m_liveTimeInView == 0 ? -1 : current;
}

bool CurvePipeline::ComputedAtAnotherTime(int formula) const
{
    if (!FollowsCurrentTime(m_state, formula))
        return false;
    const FormulaCurve& curve = m_state.m_curves.formula(formula);
    std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
    // The noted index came from the same StoredTimeRead, so a change from a stored time to none (4
    // to -1) counts as another time, just as a change from 4 to 5 does.
    if (curve.timeIndex != StoredTimeRead(index(formula)))
        return true;
    // The f(t) functions of code that reads no profile are read at the
    // current time itself, between the stored times too.
    const bool readsTimeItself = curve.code.usesFt != 0 && !UsesCurrentTime(index(formula)) && !OnModelGrid(formula);
    return readsTimeItself && !(curve.time == m_state.m_currentTime);
}

bool CurvePipeline::DueAtCurrentTime(int formula) const
{
    const formula::EQDATA& eq = m_state.m_curves.formula(formula).eqData;
    // A set update word excludes the formula because it is already waiting and needs compiling
    // again; a negative abort state means it is refused.
    return m_state.m_isTimeGraph == 0 && eq.updateWord == 0 && m_state.m_curves.formula(formula).code.abortState >= 0 &&
        (eq.errorFlag != 0 || eq.status == 2 || ComputedAtAnotherTime(formula));
}

bool CurvePipeline::ComputeFormulasDueAtCurrentTime()
{
    bool computed = false;
    for (int32_t j = 0; j < m_state.m_curves.formulaCount(); ++j) {
        if (!DueAtCurrentTime(j))
            continue;
        EvaluateFormula(j, true);
        computed = true;
    }
    return computed;
}

void CurvePipeline::NoteTimeOfEvaluation(size_t formula)
{
    // A time graph has no single current time its formulas depend on, so nothing is noted.
    if (m_state.m_isTimeGraph != 0)
        return;
    // EvaluateFormula already holds this lock when it calls here, which works because the lock is
    // recursive; TakeStoredValues calls without it.
    std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
    m_state.m_curves.formula(formula).timeIndex = StoredTimeRead(formula);
    m_state.m_curves.formula(formula).time = m_state.m_currentTime;
}

void CurvePipeline::BuildFormulaXGrid(int formula)
{
    if (formula < 0 || formula >= m_state.m_curves.formulaCount())
        return;
    std::vector<double>& x = m_state.m_curves.formula(formula).x;
    const int32_t p = m_state.m_curves.formula(formula).eqData.ownPointCount;
    if (p <= 0) {
        // Without this, a formula switched from its own grid to a link would keep the old grid's
        // values.
        x.clear();
        return;
    }
    // Five points over limits 0 and 10 give 0, 2.5, 5, 7.5 and 10.
    EvenlySpacedGrid(p, m_state.m_xMin, m_state.m_xMax, x);
}

bool CurvePipeline::OwnGridMoved(size_t formula) const
{
    const FormulaCurve& curve = m_state.m_curves.formula(formula);
    const int32_t p = curve.eqData.ownPointCount;
    if (p <= 0)
        return false;
    // The point count was changed after the grid was built, or no grid was built yet.
    if (curve.x.size() != static_cast<size_t>(p))
        return true;
    // A grid of one point lies at the lower limit only.
    return LimitsMoved({curve.x.front(), p > 1 ? curve.x.back() : m_state.m_xMax}, {m_state.m_xMin, m_state.m_xMax});
}

// Returns pointers into the formula's grid, the dataset or the model data, not a copy. The view
// holds only as long as those arrays are neither resized nor replaced, so it is to be used under
// the same lock it was taken in.
AbscissaView CurvePipeline::FormulaAbscissas(int formula) const
{
    if (formula < 0 || formula >= m_state.m_curves.formulaCount())
        return {};
    const GraphViewState& s = m_state;
    if (s.m_curves.formula(formula).eqData.ownPointCount > 0) {
        const std::vector<double>& x = s.m_curves.formula(formula).x;
        return {static_cast<int32_t>(x.size()), x.data(), nullptr};
    }
    const int32_t link = s.m_curves.formula(formula).xLink;
    if (link < 0) {
        // The complement turns a negative link into a dataset number: -1 is dataset 0 and -3 is
        // dataset 2. A number past the last dataset gives an empty view.
        if (~link >= s.m_curves.xDatasetCount())
            return {};
        const std::vector<double>& x = s.m_curves.xDataset(~link).values;
        return {static_cast<int32_t>(x.size()), x.data(), nullptr};
    }
    // In a time graph a link of 0 or more means the stored times, whatever its value.
    if (s.m_isTimeGraph != 0)
        return {m_data.TimeCount(), m_data.Times(), nullptr};
    if (s.m_currentTimeIndex < 0 || s.m_currentTimeIndex >= m_data.TimeCount())
        return {};
    const formula::NodeProfileData grid = m_data.Grid(link, s.m_currentTimeIndex);
    return {grid.nodeCount, grid.nodesDouble, grid.nodesFloat};
}

// The answer is all of the abscissas or none: 100 own grid points give 100, or 0 when the code
// reads profiles or T and there is no stored time to read them at. Code that reads neither those
// nor f(t) functions needs no model data.
int32_t CurvePipeline::PointCount(size_t formula, const AbscissaView& x) const
{
    const GraphViewState& s = m_state;
    const formula::OPDATA& code = s.m_curves.formula(formula).code;
    const bool usesTimeData = code.usesFt != 0;
    const bool validIndex = StoredTimeRead(formula) >= 0;
    if (OnModelGrid(static_cast<int>(formula))) {
        if (s.m_isTimeGraph == 0 && !validIndex)
            return 0;
        return x.count;
    }
    // Own grid or X dataset: only when the data the code reads are there.
    if (s.m_isTimeGraph != 0) {
        if (usesTimeData && !TwoIncreasingTimes(m_data))
            return 0;
    } else if (UsesCurrentTime(formula) ? !validIndex : usesTimeData && !TwoIncreasingTimes(m_data)) {
        return 0;
    }
    return x.count;
}

// Fills what depends on the formula and the time; the count, abscissas and value array are left to
// the caller. A single point or an integral needs none of these.
FormulaRun CurvePipeline::RunOf(size_t formula) const
{
    const GraphViewState& s = m_state;
    FormulaRun run;
    run.graph = m_graph;
    run.graphNumber = s.m_windowNumber;
    run.graphTitle = s.m_title;
    run.formula = static_cast<int32_t>(formula);
    // The run points at the live record and code, and the runner may change them, hence the casts
    // in a const method. ComputeAfresh replaces both pointers by copies.
    run.eq = const_cast<formula::EQDATA*>(&s.m_curves.formula(formula).eqData);
    run.code = const_cast<formula::OPDATA*>(&s.m_curves.formula(formula).code);
    run.timeCount = m_data.TimeCount();
    run.t = s.m_currentTime;
    if (s.m_isTimeGraph != 0) {
        run.onStoredTimes = OnModelGrid(static_cast<int>(formula));
        run.timeNumber = run.timeIndex + 1;
        return run;
    }
    const int32_t current = s.m_currentTimeIndex;
    const bool stored = current >= 0 && current < run.timeCount;
    const bool readsTime = UsesCurrentTime(formula) || OnModelGrid(static_cast<int>(formula));
    run.timeIndex = readsTime && stored ? current : -1;
    // Code that reads the time gets the stored time itself, so T matches the profiles read at that
    // index; other code keeps the graph's current time.
    if (readsTime && stored)
        run.t = m_data.Times()[current];
    // Time numbers count from 1, so index 4 is number 5, and 0 stands for no stored time.
    run.timeNumber = stored ? current + 1 : 0;
    return run;
}

// True tells that the compiler ran, not that the text is correct: the outcome is in the record's
// errorFlag and status.
bool CurvePipeline::CompileFormula(int formula)
{
    if (!m_compiler || formula < 0 || formula >= m_state.m_curves.formulaCount())
        return false;
    const size_t j = index(formula);
    formula::EQDATA& eq = m_state.m_curves.formula(j).eqData;
    formula::CompileProgram(*m_compiler, m_state.m_curves.formula(j).text, &eq, &m_state.m_curves.formula(j).code,
                            m_graph, -1, 0);
    // The compiler marks a failure with status 2 and leaves the status alone
    // otherwise: a formula put right is computed again.
    if (eq.errorFlag == 0 && eq.status == 2)
        eq.status = 0;
    return true;
}

void CurvePipeline::RecompileAndEvaluate(int formula, bool newState)
{
    // Tested before compiling, since compiling would replace code while a formula job is still
    // waited for.
    if (RunnerBusy()) {
        Postpone(formula);
        return;
    }
    // A leftover 1 or 2 would make EvaluateFormula skip the new code once. Without a compiler the
    // state stays, and that skip still applies.
    if (CompileFormula(formula))
        m_state.m_curves.formula(formula).code.abortState = 0;
    EvaluateFormula(formula, newState);
}

double CurvePipeline::IntegrateFormula(int formula, double lower, double upper, int& status)
{
    // Set before the checks, so that NaN with status 0 tells the caller that no integration was
    // tried.
    status = 0;
    if (!m_runner || RunnerBusy() || formula < 0 || formula >= m_state.m_curves.formulaCount())
        return formula::kNotANumber;
    ResetFormulaState(m_state.m_curves.formula(formula).code);
    return m_runner->Integrate(RunOf(index(formula)), lower, upper, status);
}

void CurvePipeline::EvaluateFormula(int formula, bool newState)
{
    if (RunnerBusy()) {
        Postpone(formula);
        return;
    }
    if (formula < 0 || formula >= m_state.m_curves.formulaCount())
        return;
    const size_t j = index(formula);
    formula::EQDATA& eq = m_state.m_curves.formula(j).eqData;
    formula::OPDATA& code = m_state.m_curves.formula(j).code;
    // A formula marked as evaluated in this pass, or interrupted by the user
    // the last time, is skipped once. One whose X limits moved since it was
    // evaluated in the pass (the graph's refresh after it rescaled X) is
    // evaluated over the new ones.
    if ((code.abortState == 1 && !OwnGridMoved(j)) || code.abortState == 2) {
        // The skip is used up here. Values and update word stay as they are, and the next request
        // computes the formula.
        code.abortState = 0;
        return;
    }
    if (eq.errorFlag == 0) {
        ResetFormulaState(code);
        // Brings a 1 whose grid has moved back to 0. A state above 2 is kept, for
        // ReleaseInterruptedFormulas to lift.
        if (code.abortState < 2)
            code.abortState = 0;
    }
    // The own grid belongs to the formula's record, not to its code: a
    // formula that does not compile has it too, as the same formula read
    // from a project file has.
    BuildFormulaXGrid(formula);
    // Cleared even when no points follow: the request has been answered, and the formula no longer
    // waits.
    eq.updateWord = 0;
    std::vector<double>& y = m_state.m_curves.formula(j).y;
    // Emptied before the checks below, so that a formula with an error or without data does not go
    // on showing old values.
    y.clear();
    // A status of 1 only keeps the formula waiting while updates are
    // deferred (the graph view decides that); once asked, it is computed.
    if (eq.errorFlag != 0 || eq.status == 2 || !m_runner || code.abortState < 0)
        return;
    {
        // Held from taking the abscissas to the end of the run, because the view may point into
        // model data that must not move meanwhile. It is released before the listener is told.
        std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
        const AbscissaView x = FormulaAbscissas(formula);
        const int32_t count = PointCount(j, x);
        // Noted before the count is tested: a formula without points would otherwise look computed
        // at another time and be due again at each check.
        NoteTimeOfEvaluation(j);
        if (count <= 0)
            return;
        // Reserving first lets the resize below use this storage instead of allocating its own.
        platform::ReserveInHugePages(y, index(count));
        y.resize(index(count));
        FormulaRun run = RunOf(j);
        run.count = count;
        run.xDouble = x.xDouble;
        run.xFloat = x.xFloat;
        run.values = y.data();
        m_runner->RunSequence(run);
    }
    // Only a computation tells: a formula that gets no points (an error, no
    // data) would tell at every redraw that looks at it.
    if (m_listener)
        m_listener->FormulaComputed(formula, newState);
}

std::optional<CurvePipeline::FreshValues> CurvePipeline::ComputeAfresh(int formula,
                                                                       std::optional<AxisLimits> gridLimits)
{
    if (!m_runner || RunnerBusy() || formula < 0 || formula >= m_state.m_curves.formulaCount())
        return std::nullopt;
    const size_t j = index(formula);
    const FormulaCurve& curve = m_state.m_curves.formula(j);
    // Stricter than EvaluateFormula: any abort state other than 0 gives no result, and since the
    // curve itself is not touched, a pending skip is not used up.
    if (curve.eqData.errorFlag != 0 || curve.eqData.status == 2 || curve.code.abortState != 0)
        return std::nullopt;
    formula::EQDATA eq = curve.eqData;
    formula::OPDATA code = curve.code;
    ResetFormulaState(code);
    FreshValues fresh;
    if (eq.ownPointCount > 0) {
        // The given limits matter only for an own grid; a linked formula takes its abscissas as
        // usual.
        const AxisLimits limits = gridLimits.value_or(AxisLimits{m_state.m_xMin, m_state.m_xMax});
        EvenlySpacedGrid(eq.ownPointCount, limits.min, limits.max, fresh.x);
    }
    {
        std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
        const AbscissaView x = eq.ownPointCount > 0
            ? AbscissaView{static_cast<int32_t>(fresh.x.size()), fresh.x.data(), nullptr}
            : FormulaAbscissas(formula);
        const int32_t count = PointCount(j, x);
        // No points is a valid answer: the caller gets the grid with empty y, which differs from
        // the nullopt of a formula that was refused.
        if (count <= 0)
            return fresh;
        fresh.y.resize(index(count));
        FormulaRun run = RunOf(j);
        // RunOf has set the live record and code; without these two lines the run would leave its
        // errors and abort state in the curve.
        run.eq = &eq;
        run.code = &code;
        run.count = count;
        run.xDouble = x.xDouble;
        run.xFloat = x.xFloat;
        run.values = fresh.y.data();
        m_runner->RunSequence(run);
    }
    // The state was 0 on entry, so another value comes from this run. The values may be incomplete
    // and are dropped.
    if (code.abortState != 0)
        return std::nullopt;
    return fresh;
}

void CurvePipeline::Postpone(int formula)
{
    if (formula < 0 || formula >= m_state.m_curves.formulaCount())
        return;
    FormulaCurve& curve = m_state.m_curves.formula(index(formula));
    if (curve.eqData.errorFlag != 0 || curve.code.abortState < 0)
        return;
    // 2 records that the update word was clear and is raised here, 1 that the formula was waiting
    // already. Only the first request decides: a second one would find the word raised by the
    // first and wrongly turn 2 into 1.
    if (curve.postponed == 0)
        curve.postponed = curve.eqData.updateWord == 0 ? 2 : 1;
    // A word that is already set keeps its value.
    if (curve.eqData.updateWord == 0)
        curve.eqData.updateWord = 1;
    // The runner is not null here: callers come only after RunnerBusy, which is true only with a
    // runner.
    m_runner->Postponed();
}

bool CurvePipeline::TakeStoredValues(int formula)
{
    if (formula < 0 || formula >= m_state.m_curves.formulaCount())
        return false;
    const size_t j = index(formula);
    formula::EQDATA& eq = m_state.m_curves.formula(j).eqData;
    if (eq.storedValues == 0 || eq.errorFlag != 0 || m_state.m_curves.formula(j).y.empty())
        return false;
    BuildFormulaXGrid(formula);
    // The stored values count as those of the current time, so DueAtCurrentTime does not ask for
    // them again until the time moves.
    NoteTimeOfEvaluation(j);
    eq.updateWord = 0;
    return true;
}

void CurvePipeline::AppendFormulaPoint(int formula, int32_t point)
{
    if (formula < 0 || formula >= m_state.m_curves.formulaCount() || point < 0 || point >= m_data.TimeCount() ||
        m_state.m_isTimeGraph == 0 || !OnModelGrid(formula) || !m_runner)
        return;
    if (RunnerBusy()) {
        Postpone(formula);
        return;
    }
    const size_t j = index(formula);
    const formula::EQDATA& eq = m_state.m_curves.formula(j).eqData;
    if (eq.errorFlag != 0 || eq.status == 2 || m_state.m_curves.formula(j).code.abortState < 0)
        return;
    std::vector<double>& y = m_state.m_curves.formula(j).y;
    // Points skipped before this one are filled with 0: with 3 values held and point 5, entries 3
    // and 4 become 0.
    if (y.size() <= index(point))
        y.resize(index(point) + 1, 0.0);
    // The run state is not reset and the listener is not told, unlike in EvaluateFormula: the
    // point continues the earlier ones with the state they left in the code.
    FormulaRun run = RunOf(j);
    run.timeIndex = point;
    run.t = m_data.Times()[point];
    y[index(point)] = m_runner->RunPoint(run, point, run.t);
}

void CurvePipeline::ReleaseInterruptedFormulas()
{
    for (int32_t j = 0; j < m_state.m_curves.formulaCount(); ++j) {
        FormulaCurve& formula = m_state.m_curves.formula(j);
        // States up to 2 are left alone, as EvaluateFormula handles those itself.
        if (formula.code.abortState <= 2)
            continue;
        formula.code.abortState = 0;
        // The raised word makes the formula wait for an update, so it is no longer due through
        // DueAtCurrentTime.
        formula.eqData.updateWord = 1;
    }
}

bool CurvePipeline::ComputePostponedFormulas()
{
    bool computed = false;
    for (int32_t j = 0; j < m_state.m_curves.formulaCount(); ++j) {
        FormulaCurve& formula = m_state.m_curves.formula(j);
        // Read before the mark is cleared below, since the Break case still needs to know who
        // raised the word.
        const bool raisedWord = formula.postponed == 2;
        if (formula.postponed == 0)
            continue;
        // Cleared before computing: if the runner is busy again, Postpone can set a new mark that
        // is not wiped afterwards.
        formula.postponed = 0;
        if (formula.eqData.updateWord == 0) // computed meanwhile
            continue;
        if (formula.code.abortState >= 2) {
            // Its run was stopped by a Break meanwhile: as after any Break,
            // its next request is skipped once and the one after computes it.
            if (raisedWord)
                formula.eqData.updateWord = 0;
            continue;
        }
        RecompileAndEvaluate(j);
        computed = true;
    }
    return computed;
}

// ---- Trimmed model data.

namespace {

// Drops the first entries, then cuts the rest to the count: five values with first 2 and count 2
// leave the third and fourth. A first beyond the end empties the array, and a shorter array is
// never extended.
template <typename T> void KeepWindow(std::vector<T>& values, size_t first, size_t count)
{
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(first, values.size())));
    if (values.size() > count)
        values.resize(count);
}

} // namespace

void CurvePipeline::KeepStoredTimeWindow(int32_t removedFront, int32_t count)
{
    const size_t first = index(std::max(removedFront, 0));
    const size_t kept = index(std::max(count, 0));
    for (int32_t k = 0; k < m_state.m_curves.modelCurveCount(); ++k) {
        // Both arrays are cut alike, so that an index still means the same stored time in each.
        KeepWindow(m_state.m_curves.modelCurve(k).values, first, kept);
        KeepWindow(m_state.m_curves.modelCurve(k).bracket, first, kept);
    }
    // In a coordinate graph the formula values run over X, not over the stored times, so there is
    // nothing to shift.
    if (m_state.m_isTimeGraph == 0)
        return;
    for (int32_t j = 0; j < m_state.m_curves.formulaCount(); ++j) {
        if (OnModelGrid(j))
            KeepWindow(m_state.m_curves.formula(j).y, first, kept);
    }
}

// ---- Predicates.

bool CurvePipeline::ShownFormula(int formula) const
{
    const std::vector<int32_t>& shown = m_state.m_curves.shownCurves();
    return std::find(shown.begin(), shown.end(), formula) != shown.end();
}

bool CurvePipeline::Evaluable(size_t formula) const
{
    const formula::EQDATA& eq = m_state.m_curves.formula(formula).eqData;
    return eq.errorFlag == 0 && eq.status != 2 && m_state.m_curves.formula(formula).code.abortState >= 0 &&
        ShownFormula(static_cast<int>(formula));
}

bool CurvePipeline::HasVisibleCurves() const
{
    const GraphViewState& s = m_state;
    // The conditional covers both conditions after the colon: a time graph needs only an f(t)
    // function, a coordinate graph an f(x,t) function and at least one stored time.
    if (s.m_isTimeGraph != 0 ? m_data.FtTotal() > 0 : m_data.FxTotal() > 0 && m_data.TimeCount() > 0)
        return true;
    for (int32_t v : s.m_curves.shownCurves()) {
        // Shown numbers below the formula count are formulas; one at or above it is another kind
        // of curve and needs no further test.
        if (v >= s.m_curves.formulaCount())
            return true;
        // An X dataset counts here as well as the model's grid, since both leave the own point
        // count at 0 or less.
        if (v >= 0 && Evaluable(index(v)) && s.m_curves.formula(v).eqData.ownPointCount <= 0)
            return true;
    }
    return false;
}

bool CurvePipeline::HasCurvesToDraw() const
{
    const GraphViewState& s = m_state;
    if (HasVisibleCurves())
        return true;
    const std::vector<int32_t>& shown = s.m_curves.shownCurves();
    // Only formulas on their own grid are left to look for: HasVisibleCurves has already answered
    // for the linked ones.
    return std::any_of(shown.begin(), shown.end(), [&](int32_t v) {
        return v >= 0 && v < s.m_curves.formulaCount() && Evaluable(index(v)) &&
            s.m_curves.formula(v).eqData.ownPointCount > 0;
    });
}

bool CurvePipeline::HasPendingFormulas() const
{
    const GraphViewState& s = m_state;
    if (ModelCurvesShown(s))
        return true;
    for (int32_t v : s.m_curves.shownCurves()) {
        // Narrower than HasVisibleCurves: a formula over an X dataset counts only when it reads
        // profiles or T in a coordinate graph. In a time graph UsesCurrentTime is false, so only
        // formulas on the stored times count.
        if (v >= 0 && v < s.m_curves.formulaCount() && Evaluable(index(v)) &&
            (OnModelGrid(v) || UsesCurrentTime(index(v))))
            return true;
    }
    return false;
}
