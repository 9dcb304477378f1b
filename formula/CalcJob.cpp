// The job kinds of the calculation worker: a sequence of values for a graph
// curve, a fitting evaluation with its residual sums, an array initialiser,
// an integral of the formula and a single value; and the copies in and out of the caller's records.

#include "formula/CalcJob.h"

#include "formula/ArrayRuntime.h"
#include "formula/Integration.h"
#include "formula/Opcodes.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace formula {

namespace {

bool sequencePresent(const SEQUENCEJOB* sequence)
{
    return sequence && sequence->count > 0 && sequence->values &&
        (sequence->doubleAbscissas ? sequence->xDouble != nullptr : sequence->xFloat != nullptr);
}

bool fitPresent(const FITJOB* fit)
{
    return fit && fit->timeIndices && fit->times && fit->abscissas && fit->measured && fit->results && fit->weights;
}

// Truncation toward zero of a position given as a system value; -1 for a
// value that is no position.
std::int64_t truncatedPosition(double value)
{
    if (!(value > -1.0 && value < 2147483647.0))
        return -1;
    return static_cast<std::int64_t>(value);
}

struct FitRange {
    std::int64_t first = 0;
    std::int64_t count = 0; // 0: nothing to evaluate
};

// The dataset's positions: first = iBase - 0.5 and last = first + (nPoints -
// 0.5), both truncated toward zero.
FitRange fitRange(const double* systemValues)
{
    if (!systemValues)
        return {};
    std::int64_t first = truncatedPosition(systemValues[SysIBase] - 0.5);
    std::int64_t span = truncatedPosition(systemValues[SysNPoints] - 0.5);
    if (first < 0 || span < 0)
        return {first < 0 ? 0 : first, 0};
    return {first, span + 1};
}

template <typename T> std::vector<T> slice(const T* source, std::int64_t first, std::int64_t count)
{
    return count > 0 ? std::vector<T>(source + first, source + first + count) : std::vector<T>{};
}

void setSystemValue(CalcJob& job, int variable, double value)
{
    if (job.systemValues)
        job.systemValues[variable] = value;
}

void beginPoint(CalcJob& job, std::int32_t number, double x)
{
    job.argument.store(x, std::memory_order_relaxed);
    job.point.store(number, std::memory_order_release);
    setSystemValue(job, SysIPoint, number);
    job.request.x = x;
}

// A stop seen between two points: point i is the first one not computed.
void stopBefore(CalcJob& job, std::size_t i)
{
    job.point.store(static_cast<std::int32_t>(i + 1), std::memory_order_release);
    job.status = EvalStatus::Stopped;
}

// Points first..end-1 of a sequence, one by one; false when a stop ended
// them.
bool runSequencePoints(CalcJob& job, Evaluator& evaluator, std::size_t first, std::size_t end)
{
    const bool timeGraph = job.request.graph && job.request.graph->timeGraph;
    for (std::size_t i = first; i < end; ++i) {
        if (job.stop.load(std::memory_order_relaxed)) {
            stopBefore(job, i);
            return false;
        }
        const double x = job.abscissas[i];
        beginPoint(job, static_cast<std::int32_t>(i + 1), x);
        if (timeGraph) {
            if (job.timeIndexFromPoint) {
                job.request.timeIndex = static_cast<int>(i);
                if (job.abscissasAreModelTimes)
                    setSystemValue(job, SysITime, static_cast<double>(i + 1));
            }
            job.request.t = x;
        }
        job.status = evaluator.EvaluatePoint();
        if (job.status == EvalStatus::Stopped)
            return false;
        job.results[i] = job.request.result;
        job.result = job.request.result;
    }
    return true;
}

// Points from `first` on in blocks. The code reads no point number, so the
// point number and argument that the Break dialog shows move on per block.
void runSequenceBlocks(CalcJob& job, Evaluator& evaluator, std::size_t first)
{
    const std::size_t n = job.abscissas.size();
    for (std::size_t i = first; i < n;) {
        if (job.stop.load(std::memory_order_relaxed)) {
            stopBefore(job, i);
            return;
        }
        const std::size_t count = std::min(CurveBlocks::kBlockSize, n - i);
        beginPoint(job, static_cast<std::int32_t>(i + count), job.abscissas[i + count - 1]);
        const std::size_t done = evaluator.EvaluateCurveBlock(job.abscissas.data() + i, job.results.data() + i, count);
        if (done < count) {
            stopBefore(job, i + done);
            return;
        }
        job.status = EvalStatus::Done;
        job.result = job.results[i + count - 1];
        i += count;
    }
}

bool readsPointNumber(const OPDATA& code)
{
    return std::find(code.argSlots.begin(), code.argSlots.end(), SysIPoint) != code.argSlots.end();
}

// The points of a sequence run through the evaluator's curve path: the entry
// work once per curve, the invariant instructions once, and after the first
// point in blocks where the code allows.
void runSequence(CalcJob& job, Evaluator& evaluator)
{
    evaluator.BeginCurve(job.request);
    const std::size_t n = job.abscissas.size();
    if (runSequencePoints(job, evaluator, 0, std::min<std::size_t>(n, 1)) && n > 1) {
        if (!readsPointNumber(*job.request.code) && evaluator.PlanCurveBlocks())
            runSequenceBlocks(job, evaluator, 1);
        else
            runSequencePoints(job, evaluator, 1, n);
    }
    evaluator.EndCurve();
}

void runFitPoints(CalcJob& job, Evaluator& evaluator)
{
    std::int32_t previousTimeIndex = -1;
    std::size_t group = 0;
    for (std::size_t i = 0; i < job.results.size(); ++i) {
        if (job.stop.load(std::memory_order_relaxed)) {
            stopBefore(job, i);
            return;
        }
        const std::int32_t timeIndex = job.timeIndices[i];
        beginPoint(job, static_cast<std::int32_t>(i + 1), job.fitAbscissas[i]);
        setSystemValue(job, SysITime, static_cast<double>(timeIndex) + 1);
        job.request.timeIndex = timeIndex;
        job.request.t = job.times[i];
        if (!job.groupStarts.empty()) {
            if (timeIndex == previousTimeIndex) {
                if (job.systemValues)
                    job.systemValues[SysIXpoint] += 1;
            } else {
                // A dataset with more time changes than groups keeps the last group's bounds.
                if (group < job.groupStarts.size()) {
                    setSystemValue(job, SysIStart, static_cast<double>(job.groupStarts[group]) + 1);
                    setSystemValue(job, SysIEnd, static_cast<double>(job.groupEnds[group]) + 1);
                }
                setSystemValue(job, SysIXpoint, 1);
                previousTimeIndex = timeIndex;
                ++group;
            }
        }
        job.status = evaluator.EvaluatePoint();
        if (job.status == EvalStatus::Stopped)
            return;
        const double value = job.request.result;
        job.results[i] = value;
        job.result = value;
        if (job.fitStopRequest && job.fitStopRequest->load(std::memory_order_relaxed) != 0)
            return;
        if (!std::isfinite(value) && job.nonFinite == 0)
            job.nonFinite = 1;
        const double residual = (job.measured[i] - value) / job.weights[i];
        job.sumSquares += residual * residual;
        job.sumAbsolute += std::fabs(residual);
    }
}

// The fitting points run through the curve path too: what changes from
// point to point (x, t, the time index and the system values) the curve path
// reads at every point.
void runFit(CalcJob& job, Evaluator& evaluator)
{
    evaluator.BeginCurve(job.request);
    runFitPoints(job, evaluator);
    evaluator.EndCurve();
}

// The initialiser runs once for all elements unless it depends on the
// element: through the index variables, by reading the array it initialises,
// or through functions whose value changes from call to call.
bool evaluatesPerElement(const ARRAYDATA& array, const OPDATA& code, std::int32_t arrayNumber)
{
    if (array.sameValue)
        return false;
    bool readsItself = arrayNumber >= 0 && static_cast<std::size_t>(arrayNumber) < code.arrayRead.size() &&
        code.arrayRead[arrayNumber] != 0;
    return code.usesIndexVars || readsItself || code.usesVolatileFunctions;
}

void runArray(CalcJob& job, Evaluator& evaluator)
{
    OPDATA& code = *job.request.code;
    double* values = evaluator.valueTable(code);
    std::vector<double*> indexSlots;
    const int dimensions = std::clamp(job.array->dimensionCount, 0, kMaxArrayDimensions);
    for (int d = 0; d < dimensions && kSystemVariableCount + d < code.nSlots; ++d)
        indexSlots.push_back(values + kSystemVariableCount + d);
    ArrayInitializer initializer;
    initializer.indexSlots = indexSlots;
    initializer.iPoint = job.systemValues ? job.systemValues + SysIPoint : nullptr;
    initializer.evaluateOnce = evaluatesPerElement(*job.array, code, job.arrayNumber) ? 0 : 1;
    initializer.evaluate = [&](bool) {
        if (job.status == EvalStatus::Stopped)
            return kNotANumber;
        EvalStatus status = evaluator.Evaluate(job.request);
        if (status == EvalStatus::Stopped)
            job.status = status;
        return job.request.result;
    };
    job.status = EvalStatus::Done;
    RunArrayInitializer(*job.array, initializer);
    job.result = job.status == EvalStatus::Stopped ? kNotANumber : job.request.result;
}

// The integration settings of the data analysis: the defaults of Int.
constexpr double kIntegrationEpsRel = 1e-5;
constexpr std::int32_t kIntegrationLimit = 200;
constexpr std::int32_t kIntegrationWorkLength = 4 * kIntegrationLimit;

// The integral of the whole formula over X, which the integrand sets before
// each evaluation of the curve path. A status that is not negative asks for
// nothing: the result is NaN and the status stays.
void runIntegration(CalcJob& job, Evaluator& evaluator)
{
    job.result = kNotANumber;
    if (job.integrationStatus >= 0)
        return;
    std::vector<double> work;
    std::vector<std::int32_t> iwork;
    try {
        work.resize(kIntegrationWorkLength);
        iwork.resize(kIntegrationLimit);
    } catch (const std::bad_alloc&) {
        job.integrationStatus = IntegrationNoMemory;
        return;
    }
    INTEGRAND integrand;
    integrand.variable = &job.request.x;
    integrand.evaluator = &evaluator;
    integrand.request = &job.request;
    integrand.onCurve = true;
    double result = 0, abserr = 0;
    std::int32_t neval = 0, ier = 0, last = 0;
    evaluator.BeginCurve(job.request);
    IntegrateFinite(integrand, job.integrationLower, job.integrationUpper, 0.0, kIntegrationEpsRel, result, abserr,
                    neval, ier, kIntegrationLimit, kIntegrationWorkLength, last, iwork.data(), work.data());
    evaluator.EndCurve();
    if (ier == IntegrationAbandoned && integrand.abandonedStatus == static_cast<int>(EvalStatus::Stopped)) {
        job.status = EvalStatus::Stopped;
        return;
    }
    // Anything else that abandoned the integration failed outside the code.
    if (ier == IntegrationAbandoned)
        ier = IntegrationFloatingPoint;
    job.status = EvalStatus::Done;
    job.integrationStatus = ier;
    setSystemValue(job, SysIER, ier);
    setSystemValue(job, SysAbsErr, abserr);
    setSystemValue(job, SysNEval, neval);
    job.result = ier == IntegrationFloatingPoint ? kNotANumber : result;
}

void fillNaN(double* values, std::int64_t from, std::int64_t to)
{
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < to; ++i)
        values[i] = kNotANumber;
}

} // namespace

CalcJobKind CalcJobKindOf(const CalcJobs& jobs)
{
    if (sequencePresent(jobs.sequence))
        return CalcJobKind::Sequence;
    if (fitPresent(jobs.fit))
        return CalcJobKind::Fit;
    if (jobs.array && jobs.array->array)
        return CalcJobKind::Array;
    if (jobs.integration && jobs.integration->status != 0)
        return CalcJobKind::Integration;
    return CalcJobKind::Single;
}

void PrepareCalcJob(CalcJob& job, const CALCCONTEXT& context, const CalcJobs& jobs)
{
    job.kind = CalcJobKindOf(jobs);
    EvalRequest& request = job.request;
    request.x = context.x;
    request.t = context.t;
    request.timeIndex = context.timeIndex;
    request.graph = context.pGraph;
    request.subroutineIndex = -1;
    request.equation = context.pEqData;
    request.code = context.pCode;
    request.stop = &job.stop;
    request.libraryCall = &job.libraryCall;
    job.systemValues = jobs.systemValues;
    job.argument = context.x;
    if (jobs.systemValues) {
        job.point = static_cast<std::int32_t>(truncatedPosition(jobs.systemValues[SysIPoint] + 0.5));
        job.pointCount = jobs.systemValues[SysNPoints];
    }
    switch (job.kind) {
    case CalcJobKind::Sequence: {
        const SEQUENCEJOB& sequence = *jobs.sequence;
        // A long curve's copies are filled a huge page at a time.
        const auto count = static_cast<std::size_t>(std::max(sequence.count, 0));
        platform::ReserveInHugePages(job.abscissas, count);
        if (sequence.doubleAbscissas)
            job.abscissas.assign(sequence.xDouble, sequence.xDouble + count);
        else
            job.abscissas.assign(sequence.xFloat, sequence.xFloat + count);
        platform::ReserveInHugePages(job.results, count);
        job.results.assign(count, kNotANumber);
        job.timeIndexFromPoint = sequence.timeIndexFromPoint != 0;
        job.abscissasAreModelTimes = sequence.abscissasAreModelTimes != 0;
        break;
    }
    case CalcJobKind::Fit: {
        const FITJOB& fit = *jobs.fit;
        FitRange range = fitRange(jobs.systemValues);
        job.fitFirst = static_cast<std::int32_t>(range.first);
        job.timeIndices = slice(fit.timeIndices, range.first, range.count);
        job.times = slice(fit.times, range.first, range.count);
        job.fitAbscissas = slice(fit.abscissas, range.first, range.count);
        job.measured = slice(fit.measured, range.first, range.count);
        job.weights = slice(fit.weights, range.first, range.count);
        job.results = slice(static_cast<const double*>(fit.results), range.first, range.count);
        if (fit.groupStarts && fit.groupEnds && fit.groupCount > 0) {
            job.groupStarts.assign(fit.groupStarts, fit.groupStarts + fit.groupCount);
            job.groupEnds.assign(fit.groupEnds, fit.groupEnds + fit.groupCount);
        }
        job.fitStopRequest = fit.stopRequest;
        job.sumSquares = fit.sumSquares ? *fit.sumSquares : 0.0;
        job.sumAbsolute = fit.sumAbsolute ? *fit.sumAbsolute : 0.0;
        job.nonFinite = fit.nonFinite ? *fit.nonFinite : 0;
        break;
    }
    case CalcJobKind::Array:
        job.array = jobs.array->array;
        job.arrayNumber = jobs.array->arrayNumber;
        break;
    case CalcJobKind::Integration:
        job.integrationStatus = jobs.integration->status;
        job.integrationLower = jobs.integration->lower;
        job.integrationUpper = jobs.integration->upper;
        break;
    case CalcJobKind::Single: break;
    }
}

void RunCalcJob(CalcJob& job, Evaluator& evaluator)
{
    switch (job.kind) {
    case CalcJobKind::Sequence: runSequence(job, evaluator); break;
    case CalcJobKind::Fit: runFit(job, evaluator); break;
    case CalcJobKind::Array: runArray(job, evaluator); break;
    case CalcJobKind::Integration: runIntegration(job, evaluator); break;
    case CalcJobKind::Single:
        job.status = evaluator.Evaluate(job.request);
        job.result = job.request.result;
        break;
    }
}

void DeliverCalcJob(const CalcJob& job, const CalcJobs& jobs, bool aborted)
{
    // Of an aborted job only the points before the current one are final.
    const std::int64_t current = job.point.load(std::memory_order_acquire) - 1;
    const std::int64_t count = static_cast<std::int64_t>(job.results.size());
    const std::int64_t kept = aborted ? std::clamp<std::int64_t>(current, 0, count) : count;
    if (job.kind == CalcJobKind::Sequence) {
        double* values = jobs.sequence->values;
        std::copy(job.results.begin(), job.results.begin() + kept, values);
        fillNaN(values, kept, count);
        return;
    }
    if (job.kind == CalcJobKind::Integration) {
        // A cut-off request is used up, so that the next job does not
        // integrate again.
        jobs.integration->status = aborted ? 0 : job.integrationStatus;
        return;
    }
    if (job.kind != CalcJobKind::Fit)
        return;
    const FITJOB& fit = *jobs.fit;
    double* results = fit.results + job.fitFirst;
    std::copy(job.results.begin(), job.results.begin() + kept, results);
    fillNaN(results, kept, count);
    if (!aborted) {
        if (fit.sumSquares)
            *fit.sumSquares = job.sumSquares;
        if (fit.sumAbsolute)
            *fit.sumAbsolute = job.sumAbsolute;
        if (fit.nonFinite)
            *fit.nonFinite = job.nonFinite;
        return;
    }
    if (fit.nonFinite && *fit.nonFinite == 0)
        *fit.nonFinite = 1;
    if (fit.sumSquares)
        *fit.sumSquares = kNotANumber;
    if (fit.sumAbsolute)
        *fit.sumAbsolute = kNotANumber;
}

void RefuseCalcJob(const CalcJobs& jobs)
{
    switch (CalcJobKindOf(jobs)) {
    case CalcJobKind::Sequence: fillNaN(jobs.sequence->values, 0, jobs.sequence->count); break;
    case CalcJobKind::Fit: {
        const FITJOB& fit = *jobs.fit;
        FitRange range = fitRange(jobs.systemValues);
        fillNaN(fit.results, range.first, range.first + range.count);
        if (fit.nonFinite && *fit.nonFinite == 0)
            *fit.nonFinite = 1;
        if (fit.sumSquares)
            *fit.sumSquares = kNotANumber;
        if (fit.sumAbsolute)
            *fit.sumAbsolute = kNotANumber;
        break;
    }
    case CalcJobKind::Integration: jobs.integration->status = 0; break;
    default: break;
    }
}

} // namespace formula
