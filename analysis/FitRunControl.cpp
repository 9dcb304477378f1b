/*
 * Carries one fit from the dialog's choices to its end report. StartFitting has BuildRunBlock
 * check the selection and gather the varied values, then creates the evaluator and hands the
 * engine to a worker thread. On that thread the engine calls back into ReportFitEnd and
 * FinalCurves through its hooks. Once m_workerActive is false, OnFitEnded joins the worker, puts
 * back what the fit replaced and frees the run's objects; until then the block, slots and targets
 * belong to the run and must stay as they are.
 */
#include "analysis/FitRunControl.h"

#include <algorithm>
#include <cfloat>

#include "analysis/FitMath.h"
#include "analysis/FitStrings.h"
#include "analysis/MergedTimeList.h"
#include "core/FittingState.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

// The order of the tests decides which text wins: a reached minimum, then invalid parameters
// (empty text), then a stop, then the failures, and last the plain iteration counts.
std::string FitEndReport(const FitEndFacts& facts)
{
    using namespace fitString;
    auto text = [](uint32_t id, std::initializer_list<platform::FormatArgument> arguments) {
        return platform::formatText(platform::loadString(id), arguments);
    };
    const std::string stage = FormatDuration(facts.stageSeconds);
    switch (facts.result) {
    case FitMinimumReached: return text(MinimumReached, {FormatDuration(facts.totalSeconds)});
    case FitInvalidParameters: return std::string();
    default: break;
    }
    // Tested after the first switch, so a fit that reached its minimum says so even if a stop was
    // requested, while a stop hides the failures below.
    if (facts.stopped)
        return text(Interrupted, {stage});
    switch (facts.result) {
    case FitFloatingPointFailure: return text(FloatingPointFailure, {});
    case FitIncompleteModelRun: {
        // What fell short: where the run ended against what the data need.
        const ShortModelRun& run = facts.shortRun;
        const std::string how = run.stored
            ? text(ModelRunFellShort,
                   {platform::formatDouble(run.end, "%-.6g"), platform::formatDouble(run.needed, "%-.6g")})
            : text(ModelRunStoredNothing, {});
        return text(IncompleteModelRun, {}) + " " + how;
    }
    case FitTooFewPoints:
        return facts.pointCount == 0 ? text(NoFittedPoints, {})
                                     : text(TooFewPoints, {facts.pointCount, facts.parmCount});
    default: break;
    }
    // L counts the iterations done, S is the limit asked for. With L = 3 and S = 1 the text is
    // ManyLmOneSimplex, given 3 and the stage time; with both 0 it is empty.
    const int L = facts.lmIterations, S = facts.simplexLimit;
    if (L == 0)
        return S == 0 ? std::string() : S == 1 ? text(OneSimplex, {stage}) : text(ManySimplex, {S, stage});
    if (L == 1)
        return S == 0 ? text(OneLm, {stage})
            : S == 1  ? text(OneLmOneSimplex, {stage})
                      : text(OneLmManySimplex, {S, stage});
    return S == 0 ? text(ManyLm, {L, stage})
        : S == 1  ? text(ManyLmOneSimplex, {L, stage})
                  : text(ManyLmManySimplex, {L, S, stage});
}

FitRunControl::FitRunControl(Parts parts)
    : m_parts(std::move(parts))
{
    RegisterFitStrings();
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined even
// when it has already finished its work.
FitRunControl::~FitRunControl()
{
    if (m_worker.joinable())
        m_worker.join();
}

// Returns 0 so that BuildRunBlock can show the message and refuse the start in a single return
// statement.
int FitRunControl::Refuse(uint32_t textId)
{
    m_parts.observer.showMessage(platform::loadString(textId), platform::mb::Ok | platform::mb::IconStop);
    return 0;
}

// Collects the varied parameters in a fixed order: globals (kind -2), formula locals (kind is the
// slot's index), then model parameters (kind -1). RequestFitStop relies on the model parameters
// being last. On false a message has been shown and the members may be half filled; StartFitting
// clears them.
bool FitRunControl::BuildRunBlock(int lmLimit, int simplexLimit)
{
    FitState& state = m_parts.fitting.state();
    GlobalParameters& globals = m_parts.workspace.globalParameters();
    m_block = FitRunBlock();
    m_block.lmLimit = lmLimit;
    m_block.simplexLimit = simplexLimit;
    m_slots.clear();
    m_targets.clear();
    // Keeps values, parameters and m_targets parallel: entry i of each is the same parameter. The
    // target is the address of the live value, so the storage behind it must not be reallocated
    // during the run.
    auto append = [&](int kind, int index, double* target, PARMFITDATA* record) {
        m_block.values.push_back(*target);
        m_block.parameters.push_back({kind, index, record});
        m_targets.push_back(target);
    };
    m_globalsVaried = false;
    // The fit records and the workspace values may differ in number; only indexes present in both
    // are used.
    const size_t globalCount = std::min(state.globalParms.size(), globals.values.size());
    for (size_t i = 0; i < globalCount; ++i)
        if (state.globalParms[i].varied) {
            append(-2, static_cast<int>(i), &globals.values[i], &state.globalParms[i]);
            m_globalsVaried = true;
        }
    bool modelVaried = false;
    if (m_parts.host.modelBound())
        for (const FitModelParameter& p : state.modelParms)
            modelVaried = modelVaried || p.record.varied;
    // With stored model times a formula that reads the model can be fitted without varying model
    // parameters.
    const bool modelData = m_parts.host.model().services.nTimes > 0;
    // Datasets in use of all functions, those left out included.
    int inUse = 0;
    bool weightingErrors = false, anyFormula = false;
    for (int k = 0; k < static_cast<int>(state.functions.size()); ++k) {
        FitFunction& function = state.functions[k];
        FitSlot slot;
        slot.function = k;
        for (int a = 0; a < static_cast<int>(function.datasets.size()); ++a)
            if (function.datasets[a].inUse)
                slot.datasets.push_back(a);
        inUse += static_cast<int>(slot.datasets.size());
        if (function.isFormula()) {
            slot.formula = m_parts.graphs.formula(function.graph, function.curve);
            int variedLocals = 0;
            // The formula's code reads its local parameters from its array of
            // live values: the fit varies them there.
            const int localCount = slot.formula.valid()
                ? std::min<int>(slot.formula.eq->localCount, slot.formula.code->localValues.count())
                : 0;
            for (int p = 0; p < std::min<int>(localCount, static_cast<int>(function.localParms.size())); ++p)
                variedLocals += function.localParms[p].varied ? 1 : 0;
            // Varied locals of a formula without a dataset in use would have no points to be
            // fitted to, so the start is refused; without varied locals the formula is just passed
            // over.
            if (slot.datasets.empty()) {
                if (variedLocals > 0)
                    return Refuse(fitString::LocalsOfUnusedFormulas);
                continue;
            }
            if (!slot.formula.valid())
                return Refuse(fitString::FormulaErrors);
            // A formula that reads nothing varied is left out, also when it
            // does not compile.
            const formula::OPDATA& code = *slot.formula.code;
            const bool refersToModel = code.usesModelData != 0;
            if (refersToModel && !modelVaried && !modelData)
                continue;
            const bool dependsOnGlobals = m_globalsVaried && (code.usesGlobals || code.passesGlobalLoc);
            if (!dependsOnGlobals && variedLocals == 0 && !(modelVaried && refersToModel))
                continue;
            if (slot.formula.hasErrors())
                return Refuse(fitString::FormulaErrors);
            // The index this slot gets from the push_back at the end of the loop body. Nothing
            // between here and there may skip the push, or the locals' kind would name the wrong
            // slot.
            const int slotIndex = static_cast<int>(m_slots.size());
            for (int p = 0; p < localCount && p < static_cast<int>(function.localParms.size()); ++p)
                if (function.localParms[p].varied)
                    append(slotIndex, p, &slot.formula.code->localValues[p], &function.localParms[p]);
            // True only when model parameters vary as well; a formula that merely reads stored
            // model data does not count as referring to the model.
            slot.refersToModel = refersToModel && modelVaried;
            anyFormula = true;
        } else {
            if (slot.datasets.empty() || !modelVaried)
                continue;
            slot.refersToModel = true;
        }
        for (int a : slot.datasets) {
            const DATASETFITDATA& d = function.datasets[a];
            // A negative weightingDataset names a formula of the same graph: -1 is formula 0, -3
            // is formula 2. The error is only noted here, so that an empty selection is reported
            // first.
            if (d.errorRule == 3 && d.weightingDataset < 0 &&
                m_parts.graphs.formula(function.graph, -(d.weightingDataset + 1)).hasErrors())
                weightingErrors = true;
        }
        m_slots.push_back(std::move(slot));
    }
    if (m_slots.empty())
        return Refuse(m_globalsVaried && inUse > 0 ? fitString::FormulaParametersWithoutFormulas
                                                   : fitString::NothingToFit);
    if (weightingErrors)
        return Refuse(fitString::WeightingFormulaErrors);
    // With varied model parameters no points are collected here and m_points stays empty; the
    // check of points against parameters belongs to the other branch.
    if (modelVaried) {
        if (std::none_of(m_slots.begin(), m_slots.end(), [](const FitSlot& s) { return s.refersToModel; }))
            return Refuse(fitString::ModelParametersWithoutModel);
        for (int i = 0; i < static_cast<int>(state.modelParms.size()); ++i) {
            FitModelParameter& p = state.modelParms[i];
            // Layer and index are checked against the bound model before they are used to index
            // it. A parameter that fails is skipped, and if none remains at all the NothingToFit
            // test below refuses the start.
            if (!p.record.varied || p.layer < 0 || p.layer >= m_parts.host.model().nRecords || p.index < 0 ||
                p.index >= m_parts.host.model().records[p.layer].nParams)
                continue;
            PARMDESCRIPTOR& descriptor = m_parts.host.model().records[p.layer].params[p.index];
            if (descriptor.type == PARM_DOUBLE && descriptor.value)
                append(-1, i, static_cast<double*>(descriptor.value), &p.record);
        }
    } else {
        std::string refused;
        FitPointSources sources{state, m_parts.graphs, m_parts.host, m_parts.numberFormat};
        if (!CollectFitPoints(sources, m_slots, m_points, refused)) {
            m_parts.observer.showMessage(
                platform::formatText(platform::loadString(fitString::ErrorFactorNotPositive), {refused}),
                platform::mb::Ok | platform::mb::IconStop);
            return false;
        }
        // As many points as parameters is enough: n = 4 with m = 4 passes, n = 3 is refused with
        // both numbers, and n = 0 has its own text.
        const int n = m_points.count(), m = static_cast<int>(m_block.values.size());
        if (n < m) {
            m_parts.observer.showMessage(
                n == 0 ? platform::loadString(fitString::NoFittedPoints)
                       : platform::formatText(platform::loadString(fitString::TooFewPoints), {n, m}),
                platform::mb::Ok | platform::mb::IconStop);
            return false;
        }
    }
    if (inUse < 1 || m_block.values.empty())
        return Refuse(fitString::NothingToFit);
    // Reached when only model functions are left as slots: the varied globals would then have no
    // formula that reads them.
    if (m_globalsVaried && !anyFormula)
        return Refuse(fitString::GlobalsWithoutFormulas);
    return true;
}

// Replaces the workspace's additional times with those the fitted free curves need and sets the
// run's time limit. The user's times are kept in m_savedAdditionalTimes until OnFitEnded puts them
// back.
void FitRunControl::PrepareModelTimes()
{
    FitState& state = m_parts.fitting.state();
    AdditionalTimes& times = m_parts.workspace.additionalTimes();
    m_savedAdditionalTimes = times;
    times = AdditionalTimes();
    double limit = -DBL_MAX;
    for (const FitSlot& slot : m_slots) {
        const FitFunction& function = state.functions[slot.function];
        const bool timeGraph = m_parts.graphs.isTimeGraph(function.graph);
        for (const DATASETFITDATA& d : function.datasets) {
            if (d.dataset >= 0) {
                limit = std::max(limit, d.rangeEnd);
                continue;
            }
            const FitCurveData curve = m_parts.graphs.freeCurve(function.graph, -(d.dataset + 1));
            if (timeGraph) {
                // Several free curves may share an X dataset; each pair of graph and X dataset is
                // listed once.
                const bool listed = std::any_of(times.datasets.begin(), times.datasets.end(), [&](const auto& entry) {
                    return entry.graph == function.graph && entry.dataset == curve.xDataset;
                });
                if (!listed)
                    times.datasets.push_back({function.graph, curve.xDataset});
                // An open range (rangeEnd at DBL_MAX) ends at the curve's last point, the largest
                // because X ascends: with a last x of 48 the limit becomes at least 48. An empty
                // curve has no last point, so its rangeEnd is taken as it is.
                if (slot.refersToModel)
                    limit = std::max(limit,
                                     d.rangeEnd < DBL_MAX || curve.count < 1 ? d.rangeEnd : curve.x[curve.count - 1]);
            } else {
                // Outside time graphs the whole curve belongs to one time, freeCurveTime, so that
                // single time is requested instead of the curve's X values.
                if (slot.refersToModel)
                    limit = std::max(limit, d.freeCurveTime);
                times.singleTimes.push_back(d.freeCurveTime);
            }
        }
    }
    std::sort(times.singleTimes.begin(), times.singleTimes.end());
    state.results.timeLimit = platform::roundToFourteenDigits(limit);
    if (m_parts.host.simulationRunning())
        m_parts.host.StopSimulation(true, true);
    BuildAdditionalTimeList(m_parts.host, times, m_parts.graphs);
}

bool FitRunControl::StartFitting(int lmLimit, int simplexLimit)
{
    FitState& state = m_parts.fitting.state();
    if (state.functions.empty() || (lmLimit <= 0 && simplexLimit <= 0) || m_workerActive.load())
        return false;
    m_closeAfter = false;
    m_points.clear();
    // A refusal can come after some parameters were appended, so the partial block and its
    // pointers are dropped.
    if (!BuildRunBlock(lmLimit, simplexLimit)) {
        m_block = FitRunBlock();
        m_slots.clear();
        m_targets.clear();
        return false;
    }
    // Read before m_points is moved into the evaluator below.
    state.results.pointCount = m_points.count();
    m_iterationsAtStart = state.results.iterations;
    const int modelParameters = m_block.modelParameters();
    if (modelParameters > 0)
        PrepareModelTimes();
    // An ended worker stays joinable until joined, and assigning a new thread to it would end the
    // program. Joining here also comes before the old evaluator and runner are replaced, which
    // that worker used.
    if (m_worker.joinable())
        m_worker.join();
    std::vector<PARMFITDATA*> records;
    for (const FitParameterRef& p : m_block.parameters)
        records.push_back(p.record);
    // Created before the evaluator, which receives it as a raw pointer; null when no model
    // parameter is varied, which FinalCurves and OnFitEnded take as their sign that the model's
    // times were not touched.
    m_runner = modelParameters > 0
        ? std::make_unique<HostModelRunner>(m_parts.host, m_parts.fitting, m_parts.windowThread)
        : nullptr;
    m_evaluator = std::make_unique<FitEvaluator>(
        m_parts.fitting, FitPointSources{state, m_parts.graphs, m_parts.host, m_parts.numberFormat}, m_parts.formulas,
        m_slots, std::move(m_points), m_targets, records, modelParameters, m_runner.get(), &m_parts.observer);
    for (FitSlot& slot : m_slots)
        if (slot.formula.valid())
            slot.formula.code->abortState = 0;
    m_started = true;
    // The flags are set before the thread starts because the worker clears them itself; set
    // afterwards, they could overwrite the end of a very short run and leave the fit active for
    // good.
    m_parts.host.setFitRunning(true);
    m_parts.observer.buttonTextChanged(platform::loadString(fitString::StopFitting));
    m_workerActive.store(true);
    m_worker = std::thread([this] { WorkerMain(); });
    return true;
}

void FitRunControl::WorkerMain()
{
    FitEngineHooks hooks;
    hooks.setRunning = [this](bool running) { m_parts.host.setFitRunning(running); };
    hooks.reportEnd = [this] { ReportFitEnd(); };
    hooks.finalCurves = [this] { FinalCurves(); };
    hooks.services = &m_parts.host.model().services;
    FitEngine engine(m_parts.fitting, *m_evaluator, m_parts.observer, std::move(hooks));
    engine.Run(m_block);
    m_parts.host.setFitRunning(false);
    // Cleared before fitEnded is sent, since OnFitEnded does nothing while it is set.
    m_workerActive.store(false);
    m_parts.observer.fitEnded();
}

// Called by the engine on the worker thread. It reads the stop request into the facts before
// clearing it, so the report can still tell a stopped run.
void FitRunControl::ReportFitEnd()
{
    FitState& state = m_parts.fitting.state();
    FitResults& r = state.results;
    // The tick rate is used by its absolute value: 5000 ticks at 1000 or -1000 per second both
    // give 5 s. A rate of 0 gives 0 s instead of a division by zero.
    const double stage = r.ticksPerSecond ? static_cast<double>(r.stageTicks) / std::abs(r.ticksPerSecond) : 0.0;
    r.totalSeconds += stage;
    FitEndFacts facts;
    facts.result = r.result;
    facts.stopped = m_parts.fitting.stopRequested();
    facts.simplexLimit = m_block.simplexLimit;
    facts.simplexIterations = state.work.simplexIterations;
    // The iteration count runs on over successive starts, so earlier ones and this run's simplex
    // steps are taken off: 25 in all, 10 at the start and 5 simplex leave 10. A negative
    // difference becomes 0.
    facts.lmIterations = std::max(0, r.iterations - m_iterationsAtStart - state.work.simplexIterations);
    facts.pointCount = r.pointCount;
    facts.parmCount = r.parmCount;
    facts.stageSeconds = stage;
    facts.totalSeconds = r.totalSeconds;
    facts.shortRun = m_evaluator->lastShortRun();
    if (r.result != FitInvalidParameters)
        m_parts.observer.statusTextChanged(FitEndReport(facts));
    m_evaluator->SetParameters(m_block.values);
    m_parts.observer.parametersChanged();
    m_parts.fitting.setStopRequest(false);
    m_started = false;
}

// Does nothing for a fit without model parameters. When the dialog is closing, the model data are
// deleted instead of computed once more.
void FitRunControl::FinalCurves()
{
    if (!m_runner)
        return;
    if (m_closeAfter) {
        ModelHost& host = m_parts.host;
        platform::Event deleted(platform::EventReset::Manual);
        FittingState& fitting = m_parts.fitting;
        // The lambda holds references to locals of this block, which stay alive because the worker
        // waits for the event. The window thread must therefore keep serving its queue until then.
        m_parts.windowThread.post([&host, &fitting, &deleted] {
            DeleteModelDataForFit(host, fitting);
            deleted.set();
        });
        deleted.wait();
    } else {
        m_parts.observer.buttonTextChanged(platform::loadString(fitString::StopComputingFinalCurves));
        BuildAdditionalTimeList(m_parts.host, m_parts.workspace.additionalTimes(), m_parts.graphs);
        m_runner->RunFinalModel();
    }
}

void FitRunControl::RequestFitStop(bool closeAfter)
{
    if (closeAfter && m_workerActive.load())
        m_closeAfter = true;
    if (m_workerActive.load())
        m_parts.fitting.setStopRequest(true);
    else
        m_parts.observer.buttonTextChanged(platform::loadString(fitString::StartFitting));
    // Looking at the last parameter is enough, as BuildRunBlock appends model parameters after all
    // others.
    const bool modelLast = !m_block.parameters.empty() && m_block.parameters.back().kind == -1;
    if (modelLast && m_parts.host.simulationRunning())
        m_parts.host.StartStopSimulation(true, true);
}

// May be called repeatedly, from the observer's message and from a timer: it returns false while
// the worker is active, and once m_runner is gone a further call does not restore the additional
// times again.
bool FitRunControl::OnFitEnded()
{
    if (m_workerActive.load())
        return false;
    if (m_worker.joinable())
        m_worker.join();
    m_parts.host.hooks().runTakenOver = nullptr;
    if (m_runner)
        m_parts.workspace.additionalTimes() = m_savedAdditionalTimes;
    // The fitting functions' graphs, and when global parameters were varied
    // every graph whose formulas read them.
    std::vector<int> graphs = m_globalsVaried ? GraphsReadingGlobals(m_parts.graphs) : std::vector<int>();
    for (const FitSlot& slot : m_slots)
        graphs.push_back(m_parts.fitting.state().functions[slot.function].graph);
    // std::unique removes only neighbouring duplicates, hence the sort: graphs 2, 0, 2 become 0, 2
    // and each is refreshed once.
    std::sort(graphs.begin(), graphs.end());
    graphs.erase(std::unique(graphs.begin(), graphs.end()), graphs.end());
    for (int graph : graphs)
        m_parts.graphs.refreshGraph(graph);
    // The evaluator goes first because it was given a raw pointer to the runner.
    m_evaluator.reset();
    m_runner.reset();
    m_slots.clear();
    m_targets.clear();
    m_parts.observer.buttonTextChanged(platform::loadString(fitString::StartFitting));
    const bool close = m_closeAfter;
    m_closeAfter = false;
    return close;
}

} // namespace analysis
