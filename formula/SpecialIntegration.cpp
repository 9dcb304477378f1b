// Int, Int2, Inti, Inti2, Intw and Intw2: the integrators of Integration.h
// run over the built-in's inner expression, with the settings the built-ins
// fix or take from their arguments. The statuses go to IER, AbsErr and
// nEval and, when not 0, into the error record while the evaluation goes on.

#include "formula/Integration.h"
#include "formula/NumericRoutines.h"
#include "formula/SpecialArguments.h"
#include "formula/SpecialHandlers.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace formula::special {

namespace {

constexpr double kDefaultEpsRel = 1e-5;
constexpr int kDefaultLimit = 200;
constexpr int kMaxLimit = 1000000;
constexpr int kDefaultOscillatoryLeniw = 400;
constexpr int kDefaultMaxp1 = 100;
constexpr int kMaxOscillatoryLeniw = 2000000;
constexpr int kMaxMaxp1 = 200000;
// Work arrays above this many bytes are given back after the call.
constexpr std::size_t kRetainedWorkBytes = 1 << 20;

// Work arrays by integration depth on this thread: an integrand that
// integrates uses the next level. A level keeps its arrays between calls,
// so a formula that integrates at every point does not allocate each time.
struct Workspace {
    std::vector<double> work;
    std::vector<std::int32_t> iwork;
};

thread_local std::vector<std::unique_ptr<Workspace>> t_workspaces;
thread_local std::size_t t_depth = 0;

class WorkspaceLease {
public:
    WorkspaceLease() { ++t_depth; }
    ~WorkspaceLease()
    {
        if (m_space && m_space->work.size() * sizeof(double) > kRetainedWorkBytes)
            *m_space = Workspace{};
        --t_depth;
    }
    WorkspaceLease(const WorkspaceLease&) = delete;
    WorkspaceLease& operator=(const WorkspaceLease&) = delete;

    // False when memory runs out.
    bool acquire(std::int64_t lenw, std::int64_t leniw)
    {
        try {
            while (t_workspaces.size() < t_depth)
                t_workspaces.push_back(std::make_unique<Workspace>());
            m_space = t_workspaces[t_depth - 1].get();
            if (static_cast<std::int64_t>(m_space->work.size()) < lenw)
                m_space->work.resize(lenw);
            if (static_cast<std::int64_t>(m_space->iwork.size()) < leniw)
                m_space->iwork.resize(leniw);
            return true;
        } catch (const std::bad_alloc&) {
            if (m_space)
                *m_space = Workspace{};
            return false;
        }
    }
    double* work() { return m_space->work.data(); }
    std::int32_t* iwork() { return m_space->iwork.data(); }

private:
    Workspace* m_space = nullptr;
};

INTEGRAND BindIntegrand(const Call& call)
{
    INTEGRAND integrand;
    integrand.variable = call.argument(2);
    integrand.evaluator = &call.evaluator;
    integrand.activation = &call.activation;
    integrand.innerValue = call.argument(1);
    integrand.first = call.instruction().innerStart;
    integrand.last = call.position - 1;
    return integrand;
}

// Bound and direction of Inti: 1 bound to +infinity, -1 -infinity to bound,
// 2 the whole line.
std::int32_t InfiniteDirection(double v)
{
    if (v >= 0) {
        if (v + 0.5 >= 3.0)
            return 2;
        return v + 0.5 < 1.0 ? 1 : static_cast<std::int32_t>(v + 0.5);
    }
    if (v - 0.5 <= -2.0)
        return 2;
    return -1; // also NaN: as the rounding of the other branch gives 0
}

struct Outcome {
    double result = 0;
    double abserr = 0;
    std::int32_t neval = 0;
    std::int32_t ier = 0;
};

// Steps 5 to 7 common to all integration built-ins.
EvalStatus Finish(const Call& call, const INTEGRAND& integrand, const Outcome& outcome)
{
    if (outcome.ier == IntegrationAbandoned)
        return integrand.abandonedStatus == static_cast<int>(EvalStatus::Stopped) ? EvalStatus::Stopped
                                                                                  : call.fail(IntegrationFloatingPoint);
    call.setSystemValue(SysIER, outcome.ier);
    call.setSystemValue(SysAbsErr, outcome.abserr);
    call.setSystemValue(SysNEval, outcome.neval);
    if (outcome.ier != 0)
        call.reportAndContinue(outcome.ier);
    call.setResult(outcome.ier == IntegrationFloatingPoint ? kNotANumber : outcome.result);
    return EvalStatus::Done;
}

} // namespace

EvalStatus IntegrateHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    const bool withOptions = opcode == OpInt2 || opcode == OpInti2;
    double epsabs = 0;
    double epsrel = kDefaultEpsRel;
    std::int32_t limit = kDefaultLimit;
    if (withOptions) {
        epsabs = call.value(5);
        epsrel = call.value(6);
        const double requested = call.value(7);
        if (!(requested + 0.5 < kMaxLimit + 1.0))
            return call.fail(IntegrationLimitTooLarge);
        limit = RoundHalfUp(requested);
    }
    const std::int64_t lenw = 4 * static_cast<std::int64_t>(std::max(limit, 0));
    WorkspaceLease lease;
    if (!lease.acquire(lenw, std::max(limit, 0)))
        return call.fail(IntegrationNoMemory);

    INTEGRAND integrand = BindIntegrand(call);
    Outcome outcome;
    std::int32_t last = 0;
    const auto lenw32 = static_cast<std::int32_t>(lenw);
    if (opcode == OpInt || opcode == OpInt2) {
        IntegrateFinite(integrand, call.value(3), call.value(4), epsabs, epsrel, outcome.result, outcome.abserr,
                        outcome.neval, outcome.ier, limit, lenw32, last, lease.iwork(), lease.work());
    } else {
        IntegrateInfinite(integrand, call.value(3), InfiniteDirection(call.value(4)), epsabs, epsrel, outcome.result,
                          outcome.abserr, outcome.neval, outcome.ier, limit, lenw32, last, lease.iwork(), lease.work());
    }
    return Finish(call, integrand, outcome);
}

EvalStatus IntegrateOscillatoryHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    double epsabs = 0;
    double epsrel = kDefaultEpsRel;
    std::int32_t leniw = kDefaultOscillatoryLeniw;
    std::int32_t maxp1 = kDefaultMaxp1;
    if (opcode == OpIntw2) {
        epsabs = call.value(7);
        epsrel = call.value(8);
        const double subintervals = call.value(9);
        const double moments = call.value(10);
        if (!(subintervals + 0.5 < kMaxOscillatoryLeniw + 1.0))
            return call.fail(IntegrationLimitTooLarge);
        if (!(moments + 0.5 < kMaxMaxp1 + 1.0))
            return call.fail(IntegrationMomentsTooLarge);
        leniw = RoundHalfUp(subintervals);
        maxp1 = RoundHalfUp(moments);
    }
    const double omega = call.value(5);
    const std::int32_t integr = call.value(6) + 0.5 >= 2.0 ? 2 : 1;
    if (omega == 0 && integr == 2) {
        // sin(0 x) vanishes: nothing to integrate.
        call.setSystemValue(SysIER, 0);
        call.setSystemValue(SysAbsErr, 0);
        call.setSystemValue(SysNEval, 1);
        call.setResult(0);
        return EvalStatus::Done;
    }
    const std::int64_t lenw =
        2 * static_cast<std::int64_t>(std::max(leniw, 0)) + 25 * static_cast<std::int64_t>(std::max(maxp1, 0));
    WorkspaceLease lease;
    if (!lease.acquire(lenw, std::max(leniw, 0)))
        return call.fail(IntegrationNoMemory);

    INTEGRAND integrand = BindIntegrand(call);
    Outcome outcome;
    std::int32_t last = 0;
    IntegrateOscillatory(integrand, call.value(3), call.value(4), omega, integr, epsabs, epsrel, outcome.result,
                         outcome.abserr, outcome.neval, outcome.ier, leniw, maxp1, static_cast<std::int32_t>(lenw),
                         last, lease.iwork(), lease.work());
    return Finish(call, integrand, outcome);
}

} // namespace formula::special
