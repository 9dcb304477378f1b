/*
 * Computes, for each parameter vector of a fit, the sums of squared and absolute weighted
 * residuals over the fitted points. evaluate writes a vector into the live parameters through
 * stored pointers, re-runs the model where its parameters may differ, collects the points again,
 * and lets each fitting function add its share to the same two sums. A stop request is checked
 * between these steps and ends the call early, leaving partial sums. Afterwards the parameters
 * hold the last vector written, not the best one, so the caller has to write its final values
 * itself.
 */
#include "analysis/FitEvaluator.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <mutex>

#include "analysis/FitMath.h"
#include "core/FormulaProject.h"
#include "core/ModelFunctionViews.h"
#include "core/ModelHost.h"
#include "formula/DatasetInterpolation.h"
#include "formula/Opcodes.h"
#include "platform/TextFormat.h"

namespace analysis {

FitEvaluator::FitEvaluator(FittingState& fitting, FitPointSources sources, FormulaProject& formulas,
                           std::vector<FitSlot> slots, FitPoints points, std::vector<double*> targets,
                           std::vector<PARMFITDATA*> records, int modelParameters, FitModelRunner* runner,
                           FitObserver* observer)
    : m_fitting(fitting)
    , m_sources(std::move(sources))
    , m_formulas(formulas)
    , m_slots(std::move(slots))
    , m_points(std::move(points))
    , m_targets(std::move(targets))
    , m_records(std::move(records))
    , m_modelParameters(modelParameters)
    , m_runner(runner)
    , m_observer(observer)
    , m_lastRefresh(std::chrono::steady_clock::now())
{
}

// Writes through the stored pointers, so the change reaches the project at once. With lists of
// unequal length only the common part is written.
void FitEvaluator::SetParameters(const std::vector<double>& values)
{
    for (size_t i = 0; i < m_targets.size() && i < values.size(); ++i)
        *m_targets[i] = values[i];
}

// A true answer also restarts the one-second clock, so evaluate asks once per vector and keeps the
// answer for both of its notifications.
bool FitEvaluator::RefreshDue()
{
    if (!m_observer)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastRefresh <= std::chrono::seconds(1))
        return false;
    m_lastRefresh = now;
    return true;
}

bool FitEvaluator::ModelRunComplete()
{
    std::lock_guard<platform::RecursiveLock> guard(m_sources.host.dataLock());
    const HOSTSERVICES& s = m_sources.host.model().services;
    // Takes the smaller of the two counts, so the last index read below lies within the stored
    // times.
    const int count = std::min(s.nTimes, s.times.count);
    // The run has to reach the earlier of the model's final time and the fit's time limit.
    // Rounding both sides to fourteen digits keeps a difference in the last bits from making a
    // full run look short.
    const double needed = std::min(platform::roundToFourteenDigits(s.tFinal),
                                   platform::roundToFourteenDigits(m_fitting.state().results.timeLimit));
    const double last = count > 0 ? platform::roundToFourteenDigits(s.times.data[count - 1]) : 0.0;
    if (count > 0 && last >= needed)
        return true;
    m_shortRun = {count > 0, last, needed};
    return false;
}

// The order matters: the run must be complete before the dataset ranges are recomputed from it,
// and the ranges must be current before the points are collected.
int FitEvaluator::RunModelAndCollect()
{
    HOSTSERVICES& s = m_sources.host.model().services;
    if (!m_runner->RunModel())
        return EvaluationDone; // stopped: the engine sees the request
    ++s.fitRunIndex;
    if (!ModelRunComplete())
        return EvaluationIncompleteRun;
    // Set after a complete run, so later runs of the fit may not ask questions.
    s.questionsAllowed = 0;
    FitState& state = m_fitting.state();
    for (int k = 0; k < static_cast<int>(state.functions.size()); ++k)
        for (int a = 0; a < static_cast<int>(state.functions[k].datasets.size()); ++a)
            RecomputeDatasetRange(state, k, a, m_sources.graphs, m_sources.host, m_sources.numberFormat);
    if (!CollectFitPoints(m_sources, m_slots, m_points, m_refusedDataset))
        return EvaluationNotFinite;
    // A new run can change how many points fall within the ranges, so the count is published again
    // and compared with the number of varied parameters.
    state.results.pointCount = m_points.count();
    if (m_points.count() < static_cast<int>(m_targets.size()))
        return EvaluationTooFewPoints;
    return EvaluationDone;
}

// Runs one calculation per dataset and waits for it. The job carries the addresses of the caller's
// sums and of a local non-finite counter, which decides the result once the loop ends.
int FitEvaluator::SumFormula(const FitSlot& slot, std::vector<double>& values, double& sse, double& sad)
{
    const FitFunction& function = m_fitting.state().functions[slot.function];
    formula::CALCCONTEXT& context = m_formulas.calcRequest();
    formula::FITJOB& job = m_formulas.fitJob();
    double* system = m_formulas.systemValues();
    int32_t nonFinite = 0;
    // Held across all datasets, including the waits for the calculation.
    std::lock_guard<platform::RecursiveLock> guard(m_sources.host.dataLock());
    for (size_t a = 0; a < slot.datasets.size(); ++a) {
        const int first = slot.first[a], last = slot.last[a];
        // An empty dataset is stored with its last index below its first.
        if (last < first)
            continue;
        slot.formula.code->abortState = std::min(slot.formula.code->abortState, 1);
        context = formula::CALCCONTEXT();
        context.pCode = slot.formula.code;
        context.pEqData = slot.formula.eq;
        context.pGraph = slot.formula.graph;
        context.formulaIndex = function.curve;
        context.graphNumber = function.graph;
        job = formula::FITJOB();
        job.timeIndices = m_points.timeIndex.data();
        job.times = m_points.time.data();
        job.abscissas = m_points.x.data();
        job.measured = m_points.y.data();
        job.weights = m_points.w.data();
        if (a < slot.groupStarts.size() && !slot.groupStarts[a].empty()) {
            job.groupStarts = slot.groupStarts[a].data();
            job.groupEnds = slot.groupEnds[a].data();
            job.groupCount = static_cast<int32_t>(slot.groupStarts[a].size());
        }
        job.results = values.data();
        job.sumSquares = &sse;
        job.sumAbsolute = &sad;
        job.nonFinite = &nonFinite;
        job.stopRequest = &m_fitting.stopRequest();
        // The job points at the whole arrays, so the dataset's share is given here, with a
        // one-based start: points 10 to 14 give a count of 5 and a base of 11.
        system[formula::SysNPoints] = last - first + 1;
        system[formula::SysIBase] = first + 1;
        system[formula::SysNTimes] = m_sources.host.model().services.nTimes;
        system[formula::SysNLSF] = 1;
        system[formula::SysCurGraph] = function.graph + 1;
        system[formula::SysIDat] = static_cast<double>(a + 1);
        system[formula::SysNDat] = static_cast<double>(slot.datasets.size());
        system[formula::SysCurForm] = function.curve + 1;
        m_formulas.RunCalculationAndWait();
        // Clears the job because it still holds addresses of local variables and of the caller's
        // sums, which end with these calls.
        job = formula::FITJOB();
        if (m_fitting.stopRequested())
            break;
    }
    return nonFinite ? EvaluationNotFinite : EvaluationDone;
}

int FitEvaluator::SumModelFunction(const FitSlot& slot, std::vector<double>& values, double& sse, double& sad)
{
    const FitFunction& function = m_fitting.state().functions[slot.function];
    const bool timeGraph = m_sources.graphs.isTimeGraph(function.graph);
    const int own = function.modelFunction();
    const formula::TimeFunctionData ownTimes =
        timeGraph ? ModelTimeFunctionView(m_sources.host, own) : formula::TimeFunctionData();
    int result = EvaluationDone;
    int32_t hint = 0;
    for (size_t a = 0; a < slot.datasets.size(); ++a) {
        const bool modelDataset = function.datasets[slot.datasets[a]].dataset >= 0;
        for (int p = slot.first[a]; p <= slot.last[a]; ++p) {
            // The sums are incomplete here; evaluate checks the stop request before it uses them.
            if (m_fitting.stopRequested())
                return result;
            const int32_t k = m_points.timeIndex[p];
            double f = NAN;
            if (timeGraph)
                // At a stored time the function's own value, elsewhere interpolated.
                f = modelDataset && k >= 0 && k < ownTimes.valueCount
                    ? ownTimes.values[k]
                    : formula::InterpolateFtFunction(ownTimes, m_points.x[p]);
            else
                f = formula::InterpolateFxFunction(ModelProfileView(m_sources.host, own, k), m_points.x[p], &hint);
            values[p] = f;
            // An undefined point adds nothing to the sums but marks the result. The loop goes on,
            // so the remaining values are still filled in.
            if (!std::isfinite(f)) {
                result = EvaluationNotFinite;
                continue;
            }
            // With y = 10, f = 4 and w = 2 the residual is 3, which adds 9 to sse and 3 to sad.
            const double residual = (m_points.y[p] - f) / m_points.w[p];
            sse += residual * residual;
            sad += std::fabs(residual);
        }
    }
    return result;
}

int FitEvaluator::evaluate(const std::vector<std::vector<double>>& vectors, bool derivatives,
                           const std::vector<char>* skip, FitEvaluation& out)
{
    const int count = static_cast<int>(vectors.size());
    const int m = static_cast<int>(m_targets.size());
    out.sse.assign(count, 0.0);
    out.sad.assign(count, 0.0);
    if (derivatives)
        out.values.resize(count);
    // First vector that needs a model run: none without model parameters, all of them without
    // derivatives. With derivatives, 5 parameters of which 2 are model parameters give 2 * (5 - 2)
    // = 6, so vectors 0 to 5 make no run.
    const int firstRun = m_modelParameters == 0 ? count : derivatives ? 2 * (m - m_modelParameters) : 0;
    int result = EvaluationDone;
    // Goes downwards so that the vectors needing a run come first. Those below firstRun are
    // computed from the data the last run left, so they must share its model parameter values.
    for (int b = count - 1; b >= 0; --b) {
        // A skipped vector gets a huge but finite sum, which keeps it apart from the HUGE_VAL of
        // an undefined one, and its values are never written into the parameters.
        if (skip && (*skip)[b]) {
            out.sse[b] = out.sad[b] = DBL_MAX;
            continue;
        }
        SetParameters(vectors[b]);
        const bool refresh = RefreshDue();
        if (refresh) {
            m_observer->parametersChanged();
            m_observer->iterationsChanged(m_fitting.state().results.iterations);
        }
        if (b >= firstRun) {
            const int run = RunModelAndCollect();
            if (m_fitting.stopRequested())
                return run;
            if (run == EvaluationIncompleteRun) {
                // Not defined here: the engine takes a shorter step.
                out.sse[b] = out.sad[b] = HUGE_VAL;
                result = run;
                // Vectors not reached keep the sums of 0 set at the start, so the result code has
                // to be checked before the sums are used.
                if (derivatives)
                    return result;
                continue;
            }
            if (run != EvaluationDone)
                return run;
        }
        std::vector<double>& values = derivatives ? out.values[b] : m_scratch;
        // Sized only now because the model run may have changed the point count.
        values.assign(m_points.count(), NAN);
        double sse = 0.0, sad = 0.0;
        bool defined = true;
        for (const FitSlot& slot : m_slots) {
            const int slotResult =
                slot.formula.valid() ? SumFormula(slot, values, sse, sad) : SumModelFunction(slot, values, sse, sad);
            if (m_fitting.stopRequested())
                return EvaluationDone;
            defined = defined && slotResult == EvaluationDone;
            if (slotResult != EvaluationDone && result == EvaluationDone)
                result = slotResult;
        }
        // One undefined function makes the whole vector undefined, since its sum would lack some
        // points.
        out.sse[b] = defined ? sse : HUGE_VAL;
        out.sad[b] = defined ? sad : HUGE_VAL;
        FitResults& results = m_fitting.state().results;
        results.sse = out.sse[b];
        // With 20 points, 5 parameters and an SSE of 30 this is 30 / 15 = 2; without spare points
        // it is set to -1.
        results.ssePerDf = m_points.count() > m ? out.sse[b] / (m_points.count() - m) : -1.0;
        if (refresh)
            m_observer->statisticsChanged();
    }
    // Classifies the values left by the last vector written. A parameter that is not finite turns
    // an otherwise good result into a failure; the early returns above leave these marks as they
    // were.
    for (size_t i = 0; i < m_targets.size(); ++i) {
        m_records[i]->undefined = ClassifyDouble(*m_targets[i]);
        if (m_records[i]->undefined && result == EvaluationDone)
            result = EvaluationNotFinite;
    }
    return result;
}

} // namespace analysis
