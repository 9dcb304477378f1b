/*
 * Fits parameters to measured points by least squares, with Levenberg-Marquardt steps, a downhill
 * simplex or both in that order. Run drives it: it checks and scales the start values, resumes
 * kept work or evaluates the first point, runs the stages whose limits allow it, computes standard
 * errors and reports the end. The stages work on normalized values u, while the objective and the
 * caller's block hold raw values x. Progress lives in the work record of the fitting state, and
 * its phase tells a later run where to resume. Scales come first, then steps, then the evaluation
 * with derivatives.
 */
#include "analysis/FitEngine.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>

#include "analysis/FitMath.h"
#include "analysis/FitState.h"
#include "analysis/FitStrings.h"
#include "interface/PluginInterface.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace analysis {

namespace {

// Must match the nanoseconds that Ticks returns: elapsed seconds and the pause between error
// updates both rest on it.
constexpr long long kTicksPerSecond = 1000000000;

long long Ticks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The relative change of SSE / n from `accepted` to `best`: the change over
// the new value, 0 when they are equal and -1 when the new one is exactly 0
// (all the way down).
double RelativeChange(double best, double accepted)
{
    // Equality is tested first, so that 0 against 0 gives 0 and not -1. Going from 10 to 8 gives
    // (8 - 10) / 8 = -0.25 and from 8 to 10 gives 0.2: a positive result means a worse fit.
    if (best == accepted)
        return 0.0;
    if (best == 0.0)
        return -1.0;
    return (best - accepted) / best;
}

size_t IndexOfLeast(const std::vector<double>& values)
{
    // Ties go to the lowest index, so the centre of a stencil, at index 0, wins over a neighbour
    // with the same SSE. The list must not be empty, as callers use the index unchecked.
    return static_cast<size_t>(std::min_element(values.begin(), values.end()) - values.begin());
}

} // namespace

int FitRunBlock::modelParameters() const
{
    int j = 0;
    // Counts back from the end and stops at the first other kind, so the model parameters must
    // come last. Kinds 0, 1, -1, -1 give 2, but -1, 0, -1 gives only 1.
    for (auto it = parameters.rbegin(); it != parameters.rend() && it->kind == -1; ++it)
        ++j;
    return j;
}

FitEngine::FitEngine(FittingState& fitting, FitObjective& objective, FitObserver& observer, FitEngineHooks hooks)
    : m_fitting(fitting)
    , m_state(fitting.state())
    , m_objective(objective)
    , m_observer(observer)
    , m_hooks(std::move(hooks))
{
}

void FitEngine::Message(uint32_t textId, unsigned type)
{
    m_observer.showMessage(platform::loadString(textId), type);
}

double FitEngine::Elapsed() const
{
    return static_cast<double>(Ticks() - m_startTicks) / kTicksPerSecond;
}

void FitEngine::Publish(int iteration, int runIndex, int runCount)
{
    if (m_hooks.services)
        m_hooks.services->fitIteration = iteration;
    PublishRuns(runIndex, runCount);
}

void FitEngine::PublishRuns(int runIndex, int runCount)
{
    if (!m_hooks.services)
        return;
    m_hooks.services->fitRunIndex = runIndex;
    m_hooks.services->fitRunCount = runCount;
    m_hooks.services->computeTime = Elapsed();
}

std::vector<double> FitEngine::Raw(const std::vector<double>& u) const
{
    std::vector<double> x(m_m);
    for (int i = 0; i < m_m; ++i)
        x[i] = m_scales[i].raw(u[i]);
    return x;
}

std::vector<double> FitEngine::Normalized(const std::vector<double>& raw) const
{
    std::vector<double> u(m_m);
    for (int i = 0; i < m_m; ++i)
        u[i] = m_scales[i].normalize(raw[i]);
    return u;
}

bool FitEngine::OutOfBounds(const std::vector<double>& u) const
{
    for (int i = 0; i < m_m; ++i)
        if (m_scales[i].outOfBounds(u[i]))
            return true;
    return false;
}

void FitEngine::UpdateSseResults(double sse)
{
    FitResults& r = m_state.results;
    r.sse = sse;
    // The degrees of freedom are the points less the fitted parameters: SSE 14 with 10 points and
    // 3 parameters gives 14 / 7 = 2. With none left the value is -1, which also avoids a division
    // by zero.
    r.ssePerDf = r.pointCount > m_m ? sse / (r.pointCount - m_m) : -1.0;
}

bool FitEngine::CheckAndNormalize(FitRunBlock& block)
{
    bool warned = false;
    m_scales.assign(m_m, ParameterScale());
    for (int i = 0; i < m_m; ++i) {
        const FitParameterRef& p = block.parameters[i];
        PARMFITDATA& record = *p.record;
        const BoundsCheck check = CheckStartValue(record, block.values[i]);
        // The first bad start value ends the check and the fit does not begin. The end is reported
        // here because Run then calls End(false), which leaves the report out.
        if (check != BoundsCheck::Valid) {
            m_state.results.result = FitInvalidParameters;
            m_observer.selectParameterRow(p.kind, p.index);
            if (m_hooks.reportEnd)
                m_hooks.reportEnd();
            Message(check == BoundsCheck::Undefined ? fitString::ParametersUndefined
                                                    : fitString::ParametersOutsideBounds,
                    platform::mb::Ok | platform::mb::IconStop);
            return false;
        }
        double scale = 1.0;
        if (record.normalized) {
            NormalizationWarning warning = NormalizationWarning::None;
            scale = NormalizationScale(record, warning);
            if (warning != NormalizationWarning::None) {
                // Only the first parameter that cannot be scaled is selected and explained, but
                // each such parameter loses its normalized flag.
                if (!warned) {
                    m_observer.selectParameterRow(p.kind, p.index);
                    const uint32_t text = warning == NormalizationWarning::AtLowerBound
                        ? fitString::NotNormalizedAtLowerBound
                        : warning == NormalizationWarning::AtUpperBound ? fitString::NotNormalizedAtUpperBound
                                                                        : fitString::NotNormalizedZero;
                    Message(text, platform::mb::Ok | platform::mb::IconExclamation);
                    warned = true;
                }
                record.normalized = 0;
            }
        }
        m_scales[i] = ParameterScale(record, scale);
        // An error kept from an earlier fit is worked out again from its stored variance and SSE
        // per degree of freedom, so a changed errorsAreSd option takes effect without a new fit.
        // The rule is the one in SetErrors, and the two must stay alike.
        if (record.standardError >= 0.0) {
            const double v = record.variance, d = record.ssePerDf;
            record.standardError = m_state.options.errorsAreSd && d <= 1.0 ? std::sqrt(v) : std::sqrt(v * d);
        }
    }
    if (warned)
        m_observer.parametersChanged();
    return true;
}

void FitEngine::StartOrContinue(const FitRunBlock& block)
{
    FitWork& w = m_state.work;
    // Kept work is taken up only if an iteration was counted, the number of parameters is the same
    // and the last result is not above FitLimitsOrStopped. A simplex marked Completed may go on
    // with further simplex iterations, but asking for Levenberg-Marquardt after it starts afresh.
    m_continues = m_state.results.iterations >= 1 && w.exists && w.m == m_m &&
        m_state.results.result <= FitLimitsOrStopped && !(block.lmLimit > 0 && w.phase == FitWork::Completed);
    if (m_continues) {
        if (m_j > 0)
            m_state.results.pointCount = m_objective.pointCount();
        *m_values = Raw(w.accepted);
    } else {
        ResetFitting(m_state, false, false);
        w = FitWork();
        w.exists = true;
        w.m = m_m;
        w.accepted.assign(m_m, 0.0);
        w.saved = w.tried = w.accepted;
    }
    w.simplexIterations = 0;
    // The Levenberg-Marquardt count survives only when a run with both stages resumes within the
    // first one, which then uses up the rest of its limit: 30 iterations done of 100 leave 70. In
    // other cases the limit counts anew for this run.
    if (!(m_continues && w.phase <= FitWork::InIteration && block.lmLimit > 0 && block.simplexLimit >= 1))
        w.lmIterations = 0;
}

void FitEngine::ComputeSteps(const std::vector<double>& u)
{
    FitWork& w = m_state.work;
    const FitOptions& o = m_state.options;
    w.rawSteps.assign(m_m, 0.0);
    w.normSteps.assign(m_m, 0.0);
    for (int i = 0; i < m_m; ++i) {
        // The step is a fraction of the value but at least absStep, so a parameter at 0 gets one
        // too. With relStep 0.001 and absStep 1e-6, a value of 5 gets 0.005 and a value of 0 gets
        // 1e-6.
        double h = std::fabs(u[i]) * o.relStep;
        if (h < o.absStep)
            h = o.absStep;
        // The sign decides on which side Stencil puts the even-numbered point. The simplex takes
        // that point as a vertex, so at an upper bound the step turns round to place the vertex
        // inward.
        if (m_scales[i].outOfBounds(u[i] + h))
            h = -h;
        const double s = m_scales[i].scale();
        const double x = m_scales[i].raw(u[i]);
        const double magnitude = std::max(std::fabs(s * h), std::fabs(x) * o.relStep);
        w.rawSteps[i] = h < 0 ? -magnitude : magnitude;
        w.normSteps[i] = w.rawSteps[i] / s;
    }
}

std::vector<std::vector<double>> FitEngine::Stencil(const std::vector<double>& u) const
{
    const FitWork& w = m_state.work;
    const std::vector<double> x = Raw(u);
    // The centre is point 0, and parameter i has minus half a step at 2i + 1 and plus half a step
    // at 2i + 2. Two parameters give five points, with 3 and 4 for the second. Derivatives,
    // GradientAt and the simplex all index by this order.
    std::vector<std::vector<double>> points(2 * m_m + 1, x);
    for (int i = 0; i < m_m; ++i) {
        points[2 * i + 1][i] = x[i] - w.rawSteps[i] / 2;
        points[2 * i + 2][i] = x[i] + w.rawSteps[i] / 2;
    }
    return points;
}

FitEngine::Outcome FitEngine::Evaluate(const std::vector<std::vector<double>>& vectors, bool derivatives,
                                       const std::vector<char>* skip)
{
    const int result = m_objective.evaluate(vectors, derivatives, skip, m_evaluation);
    m_state.results.pointCount = m_objective.pointCount();
    if (m_fitting.stopRequested())
        return Outcome::Stopped;
    // The reason is put into m_undefinedBy and not m_failure, because the caller decides what it
    // means: a trial step is merely rejected, while FailUndefined makes it a failure where no
    // other point can be tried.
    if (result == EvaluationNotFinite || result == EvaluationIncompleteRun) {
        m_undefinedBy = result == EvaluationNotFinite ? FitFloatingPointFailure : FitIncompleteModelRun;
        return Outcome::Undefined;
    }
    if (result != EvaluationDone) {
        m_failure = result;
        return Outcome::Failed;
    }
    if (derivatives)
        Derivatives();
    return Outcome::Done;
}

FitEngine::Outcome FitEngine::FailUndefined(Outcome outcome)
{
    if (outcome != Outcome::Undefined)
        return outcome;
    m_failure = m_undefinedBy;
    return Outcome::Failed;
}

FitEngine::Outcome FitEngine::EvaluateOne(const std::vector<double>& u, double& sse)
{
    // A point beyond a bound, or one where the model is undefined, gets the largest SSE and counts
    // as done, so the simplex moves away from it like from any bad vertex. Only a stop or another
    // failure ends the step.
    if (OutOfBounds(u)) {
        sse = DBL_MAX;
        return Outcome::Done;
    }
    const Outcome outcome = Evaluate({Raw(u)}, false);
    if (outcome == Outcome::Undefined) {
        sse = DBL_MAX;
        return Outcome::Done;
    }
    if (outcome == Outcome::Done)
        sse = m_evaluation.sse[0];
    return outcome;
}

size_t FitEngine::DerivativePointCount() const
{
    size_t n = std::min(m_objective.errorFactors().size(), m_objective.measuredValues().size());
    for (const std::vector<double>& values : m_evaluation.values)
        n = std::min(n, values.size());
    return n;
}

void FitEngine::Derivatives()
{
    const FitWork& w = m_state.work;
    const std::vector<double>& factors = m_objective.errorFactors();
    const size_t n = DerivativePointCount();
    m_curvature.assign(static_cast<size_t>(m_m) * m_m, 0.0);
    m_rawCurvature = m_curvature;
    // Differences over the raw steps; the normalized ones differ by the scales.
    std::vector<double> d(m_m);
    for (size_t p = 0; p < n; ++p) {
        const double inverseSquare = 1.0 / (factors[p] * factors[p]);
        // A central difference over the full step: values 10.2 and 9.8 with step 0.1 give a slope
        // of 4. With a negative step both parts change sign and the slope stays.
        for (int i = 0; i < m_m; ++i)
            d[i] = (m_evaluation.values[2 * i + 2][p] - m_evaluation.values[2 * i + 1][p]) / w.rawSteps[i];
        for (int i = 0; i < m_m; ++i) {
            const double di = d[i] * inverseSquare;
            for (int k = 0; k <= i; ++k)
                m_rawCurvature[i * m_m + k] += di * d[k];
        }
    }
    for (int i = 0; i < m_m; ++i)
        for (int k = 0; k <= i; ++k) {
            const double raw = m_rawCurvature[i * m_m + k];
            m_rawCurvature[k * m_m + i] = raw;
            // A normalized step is the raw step over the scale, so each derivative grows by its
            // scale: scales 10 and 2 multiply the raw entry by 20. The fit steps use the
            // normalized matrix, the standard errors the raw one.
            const double normalized = raw * m_scales[i].scale() * m_scales[k].scale();
            m_curvature[i * m_m + k] = m_curvature[k * m_m + i] = normalized;
        }
    m_gradient = GradientAt(0);
}

// The gradient sum of (f+ - f-) / step * (y - f) / w^2, f at the point
// itself. The difference of the SSE at the two stencil points, which equals
// the same sum with f the mean of f+ and f-, would cancel most of its digits
// near the minimum and keep an error of the order of the step squared that
// does not vanish there: the fit would end where that error balances the
// gradient, some 1e-7 off with the default steps.
std::vector<double> FitEngine::GradientAt(size_t point) const
{
    const FitWork& w = m_state.work;
    const std::vector<double>& factors = m_objective.errorFactors();
    const std::vector<double>& measured = m_objective.measuredValues();
    const std::vector<double>& at = m_evaluation.values[point];
    const size_t n = DerivativePointCount();
    std::vector<double> gradient(m_m, 0.0);
    for (size_t p = 0; p < n; ++p) {
        const double residual = (measured[p] - at[p]) / (factors[p] * factors[p]);
        for (int i = 0; i < m_m; ++i)
            gradient[i] += (m_evaluation.values[2 * i + 2][p] - m_evaluation.values[2 * i + 1][p]) * residual;
    }
    // With residuals as measured less computed, this is minus half the derivative of the SSE.
    // Adding the inverse curvature times this vector therefore moves downhill.
    for (int i = 0; i < m_m; ++i)
        gradient[i] /= w.normSteps[i];
    return gradient;
}

FitEngine::Outcome FitEngine::FirstEvaluation(const FitRunBlock& block)
{
    FitWork& w = m_state.work;
    const std::vector<double> u = Normalized(*m_values);
    ComputeSteps(u);
    // Derivatives are left out only for a simplex on its own. With both limits at 0 they are
    // needed, as such a run just computes the errors at the given values.
    const bool derivatives = block.lmLimit > 0 || block.simplexLimit < 1;
    PublishRuns(1, 2 * m_j + 1);
    const std::vector<std::vector<double>> stencil = Stencil(u);
    const Outcome outcome = FailUndefined(Evaluate(stencil, derivatives));
    if (outcome != Outcome::Done)
        return outcome;
    const int n = std::max(m_state.results.pointCount, 1);
    w.accepted = u;
    w.acceptedSse = m_evaluation.sse[0];
    w.acceptedSsePerN = w.acceptedSse / n;
    UpdateSseResults(w.acceptedSse);
    w.curvature = m_curvature;
    w.rawCurvature = m_rawCurvature;
    w.gradient = m_gradient;
    if (block.lmLimit > 0) {
        // With these large values the end tests of the iteration cannot fire before a trial was
        // evaluated, and a first trial beyond a bound is not counted as one without change, as
        // long as the limits in the options are smaller.
        w.relSseChange = w.maxRelParmChange = 10000.0;
        w.absSseChange = 1e150;
        w.saved = u;
    } else if (block.simplexLimit > 0) {
        w.vertices.assign(m_m + 1, u);
        w.vertexSse.assign(m_m + 1, 0.0);
        // The even-numbered stencil points are already evaluated, so they serve as the first
        // simplex: vertex 0 is the centre and each other vertex has one parameter moved.
        for (int k = 0; k <= m_m; ++k) {
            w.vertices[k] = Normalized(stencil[2 * k]);
            w.vertexSse[k] = m_evaluation.sse[2 * k];
        }
        w.previousBest = w.acceptedSse;
        w.phase = FitWork::Reflection;
        w.stepPending = false;
        m_simplexStarted = true;
    }
    return Outcome::Done;
}

void FitEngine::SetErrors(const std::vector<double>& inverse, int n)
{
    for (int i = 0; i < m_m; ++i) {
        PARMFITDATA& record = *m_parameters[i].record;
        const double c = inverse[i * m_m + i];
        if (n > m_m && c >= 0.0) {
            const double d = m_state.results.ssePerDf;
            record.variance = c;
            record.ssePerDf = d;
            // With c = 0.04 and d = 4 the error is sqrt(0.16) = 0.4. With errorsAreSd set and d at
            // most 1, d is left out: d = 0.25 gives 0.2 and not 0.1. UpdateSseResults must have
            // set ssePerDf before.
            record.standardError = m_state.options.errorsAreSd && d <= 1.0 ? std::sqrt(c) : std::sqrt(c * d);
        } else {
            // -1 marks an unknown error, either for want of degrees of freedom or for a diagonal
            // that is not usable as a variance.
            record.standardError = -1.0;
        }
    }
}

FitEngine::Trial FitEngine::EvaluateTrial(std::vector<double>& u, const std::vector<double>& old,
                                          const std::vector<double>& delta, size_t& best)
{
    FitWork& w = m_state.work;
    FitResults& r = m_state.results;
    // Counted before the evaluation, so that the published number is that of the iteration at
    // work. A stop or failure takes it back, but a rejected trial still uses up the limit.
    ++r.iterations, ++w.lmIterations;
    Publish(r.iterations, 1, 2 * m_j + 1);
    ComputeSteps(u);
    const std::vector<std::vector<double>> stencil = Stencil(u);
    const Outcome outcome = Evaluate(stencil, true);
    if (outcome == Outcome::Stopped || outcome == Outcome::Failed) {
        --r.iterations, --w.lmIterations;
        return Trial::Ended;
    }
    best = IndexOfLeast(m_evaluation.sse);
    const double bestSse = m_evaluation.sse[best];
    // A trial where the model is not defined (an overflow, the logarithm of
    // a negative number, a model run that fell short...) is rejected like
    // one beyond a bound: the next trial is a shorter step.
    if (outcome == Outcome::Undefined || !std::isfinite(bestSse))
        return Trial::Rejected;
    const int n = std::max(r.pointCount, 1);
    w.maxRelParmChange = 0.0;
    for (int i = 0; i < m_m; ++i) {
        // Measured against the larger magnitude: from 2 to 2.5 the change is 0.5 / 2.5 = 0.2. A
        // delta lost in rounding leaves the value as it was and is not counted.
        const double larger = std::max(std::fabs(u[i]), std::fabs(old[i]));
        if (delta[i] != 0.0 && std::fabs(u[i]) != std::fabs(old[i]))
            w.maxRelParmChange = std::max(w.maxRelParmChange, std::fabs(delta[i]) / larger);
    }
    w.absSseChange = bestSse / n - w.acceptedSse / n;
    w.relSseChange = RelativeChange(bestSse / n, w.acceptedSse / n);
    // A neighbour in the stencil that fits better than the centre is taken in its place without
    // another evaluation. maxRelParmChange still describes the step to the centre.
    if (best != 0)
        u = Normalized(stencil[best]);
    return Trial::Evaluated;
}

void FitEngine::AcceptTrial(const std::vector<double>& u, size_t best)
{
    FitWork& w = m_state.work;
    FitResults& r = m_state.results;
    w.rejections = 0;
    w.lambda /= 10.0;
    w.curvature = m_curvature;
    w.rawCurvature = m_rawCurvature;
    // The gradient at the values taken, which may be a stencil point.
    w.gradient = best == 0 ? m_gradient : GradientAt(best);
    w.acceptedSse = m_evaluation.sse[best];
    w.acceptedSsePerN = w.acceptedSse / std::max(r.pointCount, 1);
    UpdateSseResults(w.acceptedSse);
    w.accepted = w.saved = u;
    // While the fit runs, the errors are refreshed only when more than a second has passed since
    // the last time; ErrorStage sets the final ones. The inversion overwrites its argument, hence
    // the copy.
    if (Ticks() - m_lastErrorUpdate > kTicksPerSecond) {
        std::vector<double> inverse = w.rawCurvature;
        if (InvertCurvature(inverse, m_m))
            SetErrors(inverse, r.pointCount);
        m_lastErrorUpdate = Ticks();
    }
}

void FitEngine::LevenbergMarquardt(const FitRunBlock& block)
{
    FitWork& w = m_state.work;
    FitResults& r = m_state.results;
    const FitOptions& o = m_state.options;
    std::vector<double>& u = w.tried;
    u = w.accepted;
    m_stageAtLimit = false;
    while (w.phase < FitWork::Reflection) {
        if (w.lmIterations >= block.lmLimit) {
            m_stageAtLimit = true;
            break;
        }
        // The stage ends after three trials in a row with little change, or when the SSE is 0 or
        // did not change at all. Rejections end it only when three conditions meet: at least three
        // in a row, a parameter change within its limit and lambda at 1e6 or more.
        if (!(w.lmNoChange < 3 && (w.rejections < 3 || w.maxRelParmChange > o.minRelParmChange || w.lambda < 1e6) &&
              w.relSseChange != 0.0 && w.acceptedSse != 0.0))
            break;
        w.phase = FitWork::InIteration;
        std::vector<double> a = w.curvature;
        // A larger diagonal shortens the step and turns it toward the gradient: lambda 0.1 makes
        // 4.4 of 4. The copy keeps w.curvature intact, from which the next trial starts again
        // after a rejection.
        for (int i = 0; i < m_m; ++i)
            a[i * m_m + i] *= 1.0 + w.lambda;
        // Without an inverse there is no step. The accepted values go back to the block, and the
        // failure makes Run leave out both the simplex and the error stage.
        if (!InvertCurvature(a, m_m)) {
            m_failure = FitFloatingPointFailure;
            r.stageTicks = Ticks() - m_startTicks;
            Message(fitString::SingularInIteration, platform::mb::Ok | platform::mb::IconStop);
            u = w.accepted;
            *m_values = Raw(u);
            return;
        }
        std::vector<double> delta(m_m, 0.0);
        for (int i = 0; i < m_m; ++i)
            for (int k = 0; k < m_m; ++k)
                delta[i] += a[i * m_m + k] * w.gradient[k];
        const std::vector<double> old = u;
        bool outside = false;
        // The loop ends at the first bound crossed and leaves u partly changed; the rejection
        // below puts it back from w.saved.
        for (int i = 0; i < m_m && !outside; ++i) {
            u[i] += delta[i];
            outside = m_scales[i].outOfBounds(u[i]);
        }
        // A trial beyond a bound is not evaluated; it and one the model is
        // not defined at keep the change values of the previous step.
        size_t best = 0;
        const Trial trial = outside ? Trial::Rejected : EvaluateTrial(u, old, delta, best);
        if (trial == Trial::Ended) {
            // Stopped or failed: the parameters keep the accepted values, a
            // trial that was not completed has none worth keeping.
            u = w.saved;
            *m_values = Raw(u);
            UpdateSseResults(w.acceptedSse);
            return;
        }
        if (std::fabs(w.relSseChange) > o.minRelSseChangeLm && std::fabs(w.absSseChange) > o.minAbsSseChangeLm)
            w.lmNoChange = 0;
        else
            ++w.lmNoChange;
        // A relative rise of up to 1e-14 is taken for rounding and still accepted. After a
        // rejection the next trial starts from the same point with ten times the lambda, and so
        // with a shorter step.
        if (trial == Trial::Rejected || w.relSseChange > 1e-14) {
            ++w.rejections;
            w.lambda *= 10.0;
            u = w.saved;
            UpdateSseResults(w.acceptedSse);
        } else {
            AcceptTrial(u, best);
        }
        *m_values = Raw(u);
        m_observer.iterationsChanged(r.iterations);
        m_observer.statisticsChanged();
        m_observer.parametersChanged();
    }
}

void FitEngine::Simplex(const FitRunBlock& block)
{
    FitWork& w = m_state.work;
    FitResults& r = m_state.results;
    const FitOptions& o = m_state.options;
    const int n = std::max(r.pointCount, 1);
    m_simplexStarted = true;
    m_stageAtLimit = false;
    // A simplex is built after Levenberg-Marquardt, or again if an earlier run ended while
    // building it. In other phases the vertices already exist, and building them anew would throw
    // away their progress.
    if (w.phase <= FitWork::InIteration || w.phase == FitWork::BuildingSimplex) {
        ComputeSteps(w.accepted);
        const std::vector<std::vector<double>> stencil = Stencil(w.accepted);
        w.vertices.assign(m_m + 1, w.accepted);
        w.vertexSse.assign(m_m + 1, w.acceptedSse);
        w.phase = FitWork::BuildingSimplex;
        for (int k = 1; k <= m_m; ++k) {
            w.vertices[k] = Normalized(stencil[2 * k]);
            PublishRuns(k, m_m);
            if (EvaluateOne(w.vertices[k], w.vertexSse[k]) != Outcome::Done)
                return;
        }
        w.previousBest = w.acceptedSse;
        w.phase = FitWork::Reflection;
        w.stepPending = false;
    }
    const size_t count = static_cast<size_t>(m_m) + 1;
    std::vector<double> shrunkSse;
    std::vector<std::vector<double>> shrunk;
    if (w.stepPending && w.phase != FitWork::Reflection)
        Publish(1, 1, 1);
    while (true) {
        // A pending step was left unfinished by an earlier run. Its ranking, centroid and
        // reflected point are in the work record, so the step goes on at its phase without a new
        // ranking or end test.
        if (!w.stepPending) {
            w.best = w.worst = w.secondWorst = 0;
            for (int k = 1; k <= m_m; ++k) {
                if (w.vertexSse[w.best] > w.vertexSse[k])
                    w.best = k;
                else if (w.vertexSse[w.worst] < w.vertexSse[k])
                    w.secondWorst = w.worst, w.worst = k;
                else if (w.vertexSse[w.secondWorst] < w.vertexSse[k])
                    w.secondWorst = k;
            }
            if (w.simplexNoChange < 0)
                w.simplexNoChange = 0;
            if (w.simplexIterations >= block.simplexLimit) {
                m_stageAtLimit = true;
                break;
            }
            const double bestSse = w.vertexSse[w.best], worstSse = w.vertexSse[w.worst];
            // Negative when the best vertex has improved: with 10 points and the best SSE going
            // from 100 to 90, the change per point is 9 - 10 = -1 and rel is -1 / 10 = -0.1.
            const double rel = bestSse == w.previousBest
                ? 0.0
                : (bestSse / n - w.previousBest / n) / std::max(bestSse / n, w.previousBest / n);
            const double abs = bestSse / n - w.previousBest / n;
            const double spread = (worstSse - bestSse) / n;
            const double rspread = worstSse == bestSse ? 0.0 : spread / (worstSse / n);
            const bool spreads = rspread > o.minRelSseChangeSimplex && spread > o.minAbsSseChangeSimplex;
            bool moving = false;
            // The simplex counts as moving while in at least one parameter a vertex lies further
            // from vertex 0 than the limit, relative to the largest magnitude there.
            for (int c = 0; c < m_m && !moving; ++c) {
                double largest = 0.0, apart = 0.0;
                for (size_t k = 0; k < count; ++k) {
                    largest = std::max(largest, std::fabs(w.vertices[k][c]));
                    apart = std::max(apart, std::fabs(w.vertices[k][c] - w.vertices[0][c]));
                }
                moving = largest > 0.0 && apart / largest > o.minRelParmChange;
            }
            // Counts passes without progress, and the third in a row ends the stage. A simplex
            // grown tiny in its parameters counts even if its SSE values differ. A larger one with
            // spread SSE values sets the count back; once the spread is gone, only a clear gain of
            // the best vertex does.
            if ((spreads || rel > 1e-14) && !moving)
                ++w.simplexNoChange;
            else if (spreads)
                w.simplexNoChange = 0;
            else if (rel > 1e-14) {
                if (rel > o.minRelSseChangeSimplex && abs > o.minAbsSseChangeSimplex)
                    w.simplexNoChange = 0;
            } else if (rel > -o.minRelSseChangeSimplex || abs > -o.minAbsSseChangeSimplex)
                ++w.simplexNoChange;
            else
                w.simplexNoChange = 0;
            w.previousBest = bestSse;
            if (w.simplexNoChange > 2)
                break;
            // The centroid leaves out the worst vertex and so averages m_m points. In one
            // coordinate, centroid 3 and worst 1 give the reflected point 2 * 3 - 1 = 5, an
            // expansion to 7, and a contraction to 4 or 2.
            w.centroid.assign(m_m, 0.0);
            for (size_t k = 0; k < count; ++k)
                if (static_cast<int>(k) != w.worst)
                    for (int c = 0; c < m_m; ++c)
                        w.centroid[c] += w.vertices[k][c] / m_m;
            w.reflected.resize(m_m);
            for (int c = 0; c < m_m; ++c)
                w.reflected[c] = 2 * w.centroid[c] - w.vertices[w.worst][c];
            w.phase = FitWork::Reflection;
            w.stepPending = true;
            ++r.iterations, ++w.simplexIterations;
            Publish(r.iterations, 1, 1);
        }
        const auto takeBack = [&] { --r.iterations, --w.simplexIterations; };
        const double bestSse = w.vertexSse[w.best], worstSse = w.vertexSse[w.worst];
        const double secondSse = w.vertexSse[w.secondWorst];
        // A step resumed in a later phase uses the stored SSE of the reflected point. The phase is
        // set before each further evaluation, so an interrupted one is repeated from there.
        if (w.phase == FitWork::Reflection && EvaluateOne(w.reflected, w.reflectedSse) != Outcome::Done)
            return takeBack();
        const double rSse = w.reflectedSse;
        if (w.phase == FitWork::Reflection && bestSse <= rSse && rSse < secondSse) {
            w.vertices[w.worst] = w.reflected, w.vertexSse[w.worst] = rSse;
        } else if (w.phase == FitWork::Expansion || (w.phase == FitWork::Reflection && rSse < bestSse)) {
            w.phase = FitWork::Expansion;
            w.expanded.resize(m_m);
            for (int c = 0; c < m_m; ++c)
                w.expanded[c] = w.centroid[c] + 2 * (w.reflected[c] - w.centroid[c]);
            PublishRuns(2, 2);
            if (EvaluateOne(w.expanded, w.expandedSse) != Outcome::Done)
                return takeBack();
            if (w.expandedSse < rSse)
                w.vertices[w.worst] = w.expanded, w.vertexSse[w.worst] = w.expandedSse;
            else
                w.vertices[w.worst] = w.reflected, w.vertexSse[w.worst] = rSse;
        } else {
            // True when the reflected point beats the worst vertex. The contraction then goes
            // halfway from the centroid to the reflected point, otherwise halfway to the worst
            // vertex.
            const bool inside = rSse < worstSse;
            if (w.phase != FitWork::Shrink) {
                w.phase = FitWork::Contraction;
                const std::vector<double>& toward = inside ? w.reflected : w.vertices[w.worst];
                w.contracted.resize(m_m);
                for (int c = 0; c < m_m; ++c)
                    w.contracted[c] = w.centroid[c] + 0.5 * (toward[c] - w.centroid[c]);
                PublishRuns(2, 1);
                if (EvaluateOne(w.contracted, w.contractedSse) != Outcome::Done)
                    return takeBack();
            }
            const double g = w.contractedSse;
            // The contracted point must hold its own against the point it was drawn toward, else
            // the whole simplex shrinks. A step resumed in Shrink goes straight there.
            if (w.phase == FitWork::Contraction && ((inside && g <= rSse) || (!inside && g < worstSse))) {
                w.vertices[w.worst] = w.contracted, w.vertexSse[w.worst] = g;
            } else {
                w.phase = FitWork::Shrink;
                // The vertices move in a copy, so an interrupted evaluation leaves the old ones
                // for a repeat. Each vertex but the best goes halfway to it: best 2 and vertex 6
                // give 4.
                shrunk = w.vertices;
                std::vector<std::vector<double>> vectors;
                std::vector<char> skip;
                for (size_t k = 0; k < count; ++k) {
                    if (static_cast<int>(k) == w.best)
                        continue;
                    for (int c = 0; c < m_m; ++c)
                        shrunk[k][c] = w.vertices[w.best][c] + 0.5 * (w.vertices[k][c] - w.vertices[w.best][c]);
                    vectors.push_back(Raw(shrunk[k]));
                    skip.push_back(OutOfBounds(shrunk[k]) ? 1 : 0);
                }
                PublishRuns(3, m_m + 2);
                const Outcome outcome = Evaluate(vectors, false, &skip);
                if (outcome == Outcome::Stopped || outcome == Outcome::Failed)
                    return takeBack();
                // The results have no entry for the best vertex, so they need their own index:
                // with the best at 1, vertex 2 reads entry 1.
                size_t moved = 0;
                for (size_t k = 0; k < count; ++k) {
                    if (static_cast<int>(k) == w.best)
                        continue;
                    w.vertices[k] = shrunk[k];
                    const double sse = m_evaluation.sse[moved];
                    // The negated comparison also catches NaN, which would otherwise spoil the
                    // ranking of the vertices.
                    w.vertexSse[k] = skip[moved] || !(sse < DBL_MAX) ? DBL_MAX : sse;
                    ++moved;
                }
            }
        }
        w.phase = FitWork::Reflection;
        w.stepPending = false;
        *m_values = Raw(w.vertices[IndexOfLeast(w.vertexSse)]);
        UpdateSseResults(*std::min_element(w.vertexSse.begin(), w.vertexSse.end()));
        m_observer.iterationsChanged(r.iterations);
        m_observer.statisticsChanged();
        m_observer.parametersChanged();
    }
}

void FitEngine::ErrorStage(bool afterSimplex)
{
    FitWork& w = m_state.work;
    FitResults& r = m_state.results;
    // After Levenberg-Marquardt the curvature at the accepted values is at hand. The simplex works
    // without derivatives, so its best vertex is evaluated with a full stencil first.
    std::vector<double> inverse = w.rawCurvature;
    double sse = w.acceptedSse;
    const bool stopBefore = m_fitting.stopRequested();
    if (afterSimplex) {
        const size_t best = IndexOfLeast(w.vertexSse);
        const std::vector<double> u = w.vertices[best];
        w.accepted = u;
        w.acceptedSse = sse = w.vertexSse[best];
        *m_values = Raw(u);
        ComputeSteps(u);
        // Lifted for this evaluation, which would otherwise be reported as stopped; a simplex
        // ended by the user gets its errors too.
        m_fitting.setStopRequest(false);
        m_observer.buttonTextChanged(platform::loadString(fitString::StopComputingErrors));
        PublishRuns(1, 2 * m_j + 1);
        m_failure = 0;
        const Outcome outcome = FailUndefined(Evaluate(Stencil(u), true));
        // After a stop the simplex keeps its phase, so that a later run can resume the step it was
        // in.
        if (!stopBefore)
            w.phase = FitWork::Completed;
        if (outcome == Outcome::Done) {
            sse = w.acceptedSse = m_evaluation.sse[0];
            w.rawCurvature = inverse = m_rawCurvature;
            w.curvature = m_curvature;
            w.gradient = m_gradient;
        }
        // The request as it was before this stage: a stop pressed only
        // while the errors were computed ends that evaluation and no more.
        m_fitting.setStopRequest(stopBefore);
    }
    UpdateSseResults(sse);
    if (m_failure || inverse.size() != static_cast<size_t>(m_m) * m_m)
        return;
    if (!InvertCurvature(inverse, m_m)) {
        m_failure = FitFloatingPointFailure;
        Message(fitString::SingularAtErrors, platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    SetErrors(inverse, r.pointCount);
    // Each stage clears m_stageAtLimit at its start, so the last stage decides: a simplex that
    // converges after Levenberg-Marquardt reached its limit still counts as a minimum.
    if (!m_fitting.stopRequested() && !m_stageAtLimit)
        r.result = FitMinimumReached;
}

void FitEngine::End(bool reportAndCurves)
{
    FitResults& r = m_state.results;
    r.stageTicks = Ticks() - m_startTicks;
    r.ticksPerSecond = kTicksPerSecond;
    if (m_hooks.setRunning)
        m_hooks.setRunning(false);
    if (m_hooks.services)
        m_hooks.services->fitIteration = -1;
    if (reportAndCurves) {
        m_observer.iterationsChanged(r.iterations);
        m_observer.statisticsChanged();
        if (m_hooks.reportEnd)
            m_hooks.reportEnd();
        if (m_j > 0 && m_hooks.finalCurves) {
            // The phase differs only while the hook runs. Without restoring it, a later run could
            // not tell where to resume.
            const int32_t phase = m_state.work.phase;
            m_state.work.phase = FitWork::FinalCurves;
            m_hooks.finalCurves();
            m_state.work.phase = phase;
        }
    }
    if (m_hooks.services)
        m_hooks.services->questionsAllowed = 1;
    m_fitting.setQuickRuns(false);
}

void FitEngine::Run(FitRunBlock& block)
{
    m_m = static_cast<int>(block.values.size());
    m_j = block.modelParameters();
    // Points into the caller's block, which therefore shows the current values during the fit and
    // holds the final ones afterwards.
    m_values = &block.values;
    m_parameters = block.parameters;
    m_failure = 0;
    m_simplexStarted = false;
    m_stageAtLimit = false;
    m_state.results.stageTicks = 0;
    m_state.results.parmCount = m_m;
    m_fitting.setStopRequest(false);
    m_fitting.setQuickRuns(false);
    m_fitting.setLastRunClock(0);
    m_startTicks = m_lastErrorUpdate = Ticks();
    if (!CheckAndNormalize(block)) {
        End(false);
        return;
    }
    // The run's time starts once the checks passed: a warning about the
    // scales waits for the user, and that wait is no fitting time.
    m_startTicks = m_lastErrorUpdate = Ticks();
    m_observer.buttonTextChanged(platform::loadString(fitString::StopFitting));
    m_observer.statusTextChanged(std::string());
    StartOrContinue(block);
    // Must come after StartOrContinue, which still reads the result of the previous run.
    m_state.results.result = FitLimitsOrStopped;
    if (m_hooks.setRunning)
        m_hooks.setRunning(true);
    Publish(0, 0, 0);
    FitWork& w = m_state.work;
    if (!m_continues && FirstEvaluation(block) != Outcome::Done) {
        m_state.results.result = m_failure;
        End(true);
        return;
    }
    if (block.lmLimit > 0)
        LevenbergMarquardt(block);
    if (w.phase < FitWork::Reflection && !m_failure)
        w.accepted = Normalized(*m_values);
    const bool singularInIteration = m_failure == FitFloatingPointFailure && !m_simplexStarted;
    if (block.simplexLimit >= 1 && !m_fitting.stopRequested() && !m_failure)
        Simplex(block);
    // A simplex that failed still gets errors at its best vertex, whereas a failure in
    // Levenberg-Marquardt skips this stage.
    if (!singularInIteration && (m_simplexStarted || !m_failure))
        ErrorStage(m_simplexStarted);
    if (m_failure)
        m_state.results.result = m_failure;
    else if (m_state.results.result != FitMinimumReached)
        m_state.results.result = FitLimitsOrStopped;
    End(true);
}

} // namespace analysis
