// QAGS and QAGI: globally adaptive bisection with the 21-point Gauss-Kronrod
// rule (finite interval) or the 15-point rule on the interval mapped onto
// (0, 1] (infinite ranges), extrapolated by the epsilon algorithm. Both share
// one adaptive loop, as their published versions differ only in the rule, the
// first small-interval size and the evaluation count.

#include "formula/Integration.h"

#include "formula/Evaluator.h"
#include "formula/IntegrationGuard.h"
#include "formula/IntegrationKernels.h"
#include "formula/NumericRoutines.h"

#include <algorithm>
#include <cmath>

namespace formula {

using namespace quadpack;

// Both indexes negative select the whole formula, any other pair the code range. False comes back
// only for a missing evaluator, request or activation, or for a stopped evaluation, and
// abandonedStatus is written only then, so it has a meaning only after an abandoned run.
bool INTEGRAND::evaluate(double x, double& value)
{
    if (!evaluator) {
        abandonedStatus = static_cast<int>(EvalStatus::Error);
        return false;
    }
    // The abscissa must be in place before the code runs, since the code reads it from there. The
    // last one stays stored when the integration ends.
    if (variable)
        *variable = x;
    EvalStatus status;
    if (first < 0 && last < 0) {
        if (!request) {
            abandonedStatus = static_cast<int>(EvalStatus::Error);
            return false;
        }
        // EvaluatePoint takes no request, yet the value is read from request->result in both
        // cases; that is why the curve must have been begun on this same request.
        status = onCurve ? evaluator->EvaluatePoint() : evaluator->Evaluate(*request);
        value = request->result;
    } else {
        if (!activation) {
            abandonedStatus = static_cast<int>(EvalStatus::Error);
            return false;
        }
        status = evaluator->EvaluateRange(*activation, first, last, value);
        // The slot replaces the returned value only after a normal end, so that on an error the
        // value set by EvaluateRange still reaches the NaN check.
        if (status == EvalStatus::Done && innerValue)
            value = *innerValue;
    }
    if (status == EvalStatus::Stopped) {
        abandonedStatus = static_cast<int>(status);
        return false;
    }
    // A run-time error leaves NaN, which ends the integration with status 10.
    return true;
}

namespace {

// QK21: 21-point Kronrod rule with the 10-point Gauss rule for the error.
RuleResult RuleGaussKronrod21(CheckedIntegrand& f, double a, double b)
{
    // The positive half of the abscissae in falling order, with the centre last: 10 mirrored pairs
    // and the centre make 21 evaluations. The entries at odd indexes (0.9739, 0.8650, ...) are
    // also the nodes of the 10-point Gauss rule, so the error estimate costs no further
    // evaluation.
    static constexpr double xgk[11] = {
        0.995657163025808080735527280689003, 0.973906528517171720077964012084452, 0.930157491355708226001207180059508,
        0.865063366688984510732096688423493, 0.780817726586416897063717578345042, 0.679409568299024406234327365114874,
        0.562757134668604683339000099272694, 0.433395394129247190799265943165784, 0.294392862701460198131126603103866,
        0.148874338981631210884826001129720, 0.000000000000000000000000000000000};
    static constexpr double wgk[11] = {
        0.011694638867371874278064396062192, 0.032558162307964727478818972459390, 0.054755896574351996031381300244580,
        0.075039674810919952767043140916190, 0.093125454583697605535065465083366, 0.109387158802297641899210590325805,
        0.123491976262065851077208980114307, 0.134709217311473325928054001771707, 0.142775938577060080797094273138717,
        0.147739104901338491374841515972068, 0.149445554002916905664936468389821};
    // One weight for each Gauss pair, in the order xgk[1], xgk[3], up to xgk[9]. A Gauss rule with
    // an even number of points has no centre node, hence the null pointer in the rule below.
    static constexpr double wg[5] = {0.066671344308688137593568809893332, 0.149451349150580593145776339657697,
                                     0.219086362515982043995534934228163, 0.269266719309996355091226921569469,
                                     0.295524224714752870173892994651338};
    static constexpr KronrodRule rule{10, xgk, wgk, wg, nullptr, false};
    return ApplyKronrodRule(rule, f, a, b);
}

// QK15I: 15-point Kronrod rule on (a, b) inside (0, 1] for the range mapped
// by x = boun + dinf (1 - t) / t; for inf = 2, f(x) + f(-x).
RuleResult RuleGaussKronrod15Infinite(CheckedIntegrand& f, double boun, int inf, double a, double b)
{
    static constexpr double xgk[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                      0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                      0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                      0.207784955007898467600689403773245, 0.000000000000000000000000000000000};
    static constexpr double wgk[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                      0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                      0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                      0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
    // Padded with zeros to run parallel to xgk: a zero marks a node that belongs to the Kronrod
    // rule alone. The last entry weights the centre, which the 7-point Gauss rule does use.
    static constexpr double wg[8] = {
        0.0, 0.129484966168869693270611432679082, 0.0, 0.279705391489276667901467771423780,
        0.0, 0.381830050505118944950369775488975, 0.0, 0.417959183673469387755102040816327};
    static constexpr KronrodRule rule{7, xgk, wgk, wg, &wg[7], true};
    // Gives the direction of the range: 1 for inf = 1 and 2, -1 for inf = -1. For the whole line
    // the mapping covers the positive half and f(-x) adds the other.
    const double dinf = std::min(1, inf);
    auto mapped = [&](double t) {
        // t = 1 gives the bound and t near 0 the far end. With boun = 0 and inf = 2, t = 0.5 gives
        // x = 1 and the mapped value (f(1) + f(-1)) * 4.
        const double x = boun + dinf * (1.0 - t) / t;
        double value = f(x);
        if (inf == 2)
            value += f(-x);
        // The factor 1 / t^2 comes from the change of variable. Dividing twice avoids forming t *
        // t, which could underflow for a tiny t.
        return (value / t) / t;
    };
    return ApplyKronrodRule(rule, mapped, a, b);
}

// One usable tolerance is enough: epsabs = 0 with epsrel = 1e-6 is accepted, while both at 0 are
// refused because no estimate could be expected to get there.
bool toleranceIsInvalid(double epsabs, double epsrel)
{
    return epsabs <= 0 && epsrel < std::max(50.0 * MachineConstant(4), 0.5e-28);
}

// QAGSE and QAGIE: the adaptive loop with extrapolation over [a, b] (the
// mapped interval for QAGIE). `rule` integrates one subinterval; `firstSmall`
// is the first small-interval size. Returns the status with QUADPACK's
// internal codes already lowered.
template <typename Rule>
std::int32_t AdaptiveWithExtrapolation(Rule rule, double a, double b, double firstSmall, double epsabs, double epsrel,
                                       int limit, double& result, double& abserr, int& last, Subintervals list)
{
    const double epmach = MachineConstant(4);
    const double oflow = MachineConstant(2);
    std::int32_t ier = 0;
    last = 0;
    result = 0;
    abserr = 0;
    list.a(1) = a;
    list.b(1) = b;
    list.r(1) = 0;
    list.e(1) = 0;
    // Returns with last still 0, by which RunAdaptive knows that nothing was evaluated.
    if (toleranceIsInvalid(epsabs, epsrel))
        return IntegrationInvalidInput;

    // First approximation to the integral.
    RuleResult first = rule(a, b);
    result = first.result;
    abserr = first.abserr;
    const double absIntegral = first.absIntegral;
    const double absResult = std::fabs(result);
    double errorBound = std::max(epsabs, epsrel * absResult);
    last = 1;
    list.r(1) = result;
    list.e(1) = abserr;
    list.order(1) = 1;
    // The error is already at rounding level for an integral of this size but still above the
    // bound, so bisecting would not help. A limit of 1 then overrides this with status 1, as no
    // bisection is possible.
    if (abserr <= 100.0 * epmach * absIntegral && abserr > errorBound)
        ier = 2;
    if (limit == 1)
        ier = 1;
    // An error equal to the mean deviation is the cap applied in KronrodError and says nothing
    // about accuracy, so it does not count as success even when it is below the bound.
    if (ier != 0 || (abserr <= errorBound && abserr != first.meanDeviation) || abserr == 0)
        return ier;

    Extrapolation extrapolation;
    extrapolation.Append(result);
    ExtrapolationRound round;
    round.worstError = abserr;
    double area = result;
    double errsum = abserr;
    // The overflow value marks that no extrapolated result has been accepted yet. Step replaces it
    // with the first smaller estimate, and the call at the end tests for it to fall back on the
    // plain sum.
    abserr = oflow;
    bool roundoffSpoiled = false;
    RoundoffCounts roundoff;
    // True when the integral is clearly smaller in size than the integral of |f|, which means that
    // parts cancel: 0.2 against 1.0 gives true, equal values give false.
    const bool changesSign = !(absResult >= (1.0 - 50.0 * epmach) * absIntegral);

    bool sumReached = false;
    // `last` is the number of subintervals once this pass has bisected one. Reaching the limit
    // sets a nonzero status, so the final pass leaves through a break.
    for (last = 2; last <= limit; ++last) {
        // Bisect the subinterval with the largest error estimate.
        const double a1 = list.a(round.worst);
        const double b1 = 0.5 * (list.a(round.worst) + list.b(round.worst));
        const double a2 = b1;
        const double b2 = list.b(round.worst);
        // Kept apart because SortByError overwrites round.worstError with the error of the next
        // candidate, while the large-interval total below still needs this one.
        const double bisectedError = round.worstError;
        const RuleResult left = rule(a1, b1);
        const RuleResult right = rule(a2, b2);
        const double halvesArea = left.result + right.result;
        const double halvesError = left.abserr + right.abserr;
        // The totals are updated by difference: with an area of 5, a parent integral of 2 replaced
        // by halves of 0.9 and 1.2 gives 5.1.
        errsum = errsum + halvesError - round.worstError;
        area = area + halvesArea - list.r(round.worst);
        // Must come before the parent's integral is overwritten, as the count compares the two
        // halves with it.
        roundoff.Count(left, right, list.r(round.worst), round.worstError, last, round.extrapolating);
        list.r(round.worst) = left.result;
        list.r(last) = right.result;
        errorBound = std::max(epsabs, epsrel * std::fabs(area));
        checkValue(errsum);
        checkValue(area);

        ier = StatusAfterBisection(roundoff, last, limit, a1, a2, b2, ier);
        if (roundoff.SpoilsExtrapolation())
            roundoffSpoiled = true;

        // Puts the half with the larger error into the parent's slot. SortByError relies on that
        // order, so the two calls belong together in this sequence.
        list.storeHalves(round.worst, last, a1, b1, a2, b2, left.result, left.abserr, right.result, right.abserr);
        SortByError(limit, last, round.worst, round.worstError, list, round.worstRank);
        // The plain sum already meets the tolerance, so the result is taken from the list and no
        // extrapolated value is considered.
        if (errsum <= errorBound) {
            sumReached = true;
            break;
        }
        if (ier != 0)
            break;
        // The first bisection only sets up the extrapolation. For a range of length 8, firstSmall
        // is 3: the halves of length 4 still count as large, the quarters of length 2 as small.
        if (last == 2) {
            round.small = firstSmall;
            round.largeIntervalError = errsum;
            extrapolation.tolerance = errorBound;
            extrapolation.Append(area);
            continue;
        }
        // The epsilon table has shrunk to a single entry, so from here on the loop only bisects.
        if (extrapolation.exhausted)
            continue;
        // This total covers only intervals longer than round.small: the parent's share goes out,
        // and the halves come back in only if they are still longer.
        round.largeIntervalError -= bisectedError;
        if (std::fabs(b1 - a1) > round.small)
            round.largeIntervalError += halvesError;
        if (!round.extrapolating) {
            // Extrapolate only once the smallest interval is next to bisect.
            if (std::fabs(list.b(round.worst) - list.a(round.worst)) > round.small)
                continue;
            // Rank 1, the small interval with the largest error, is set aside. The search starts
            // at rank 2 so that larger intervals are bisected before the next extrapolation.
            round.extrapolating = true;
            round.worstRank = 2;
        }
        // True ends the loop; false means that round.worst now names the next interval to bisect,
        // either a large one in this round or the top of the list in a new round.
        if (EndExtrapolationRound(round, extrapolation, list, limit, last, roundoffSpoiled, area, errsum, epsabs,
                                  epsrel, result, abserr, ier))
            break;
    }
    return FinishExtrapolatingDriver(
        sumReached, {result, area, errsum, extrapolation.correction, absIntegral, changesSign, roundoffSpoiled, false},
        abserr == oflow, list, limit, last, result, abserr, ier);
}

// Cuts the caller's array into four blocks of `limit` doubles: with limit = 100 they start at 0,
// 100, 200 and 300.
Subintervals partition(int limit, std::int32_t* iwork, double* work)
{
    return Subintervals{work, work + limit, work + 2 * limit, work + 3 * limit, iwork};
}

// The outputs of a driver before it integrates; false when the limit or the
// work arrays cannot serve (status 6, nothing evaluated).
bool BeginIntegration(double& result, double& abserr, std::int32_t& neval, std::int32_t& ier, std::int32_t limit,
                      std::int32_t lenw, std::int32_t& last, const std::int32_t* iwork, const double* work)
{
    ier = IntegrationInvalidInput;
    neval = 0;
    last = 0;
    result = 0;
    abserr = 0;
    // The product is formed in 64 bits because 4 * limit can exceed 32: a limit of 600000000 needs
    // 2400000000 elements.
    return limit >= 1 && lenw >= 4 * static_cast<std::int64_t>(limit) && iwork && work;
}

// Adaptive integration of `rule` over [a, b] with the first interval size
// `firstSize`. The evaluation count is `pointsPerRule` per rule application
// (2 * last - 1 of them); an abandoned run reports what the integrand
// actually evaluated. Returns false when the run was abandoned.
template <typename Rule>
bool RunAdaptive(CheckedIntegrand& integrand, const Rule& rule, double a, double b, double firstSize, double epsabs,
                 double epsrel, std::int32_t limit, std::int32_t* iwork, double* work, int pointsPerRule,
                 double& result, double& abserr, std::int32_t& neval, std::int32_t& ier, std::int32_t& last)
{
    // Declared outside the try block so that the count reached survives an exception. After an
    // abandoned run result and abserr also keep what the loop last stored, and abserr may still be
    // the overflow mark.
    int lastSubinterval = 0;
    try {
        ier = AdaptiveWithExtrapolation(rule, a, b, firstSize, epsabs, epsrel, limit, result, abserr, lastSubinterval,
                                        partition(limit, iwork, work));
        last = lastSubinterval;
        // The first rule application covers the whole range and each bisection adds two: 3
        // subintervals take 5 applications, or 105 points with the 21-point rule. The zero case
        // avoids a negative count when last is 0.
        neval = ier == IntegrationInvalidInput && last == 0 ? 0 : pointsPerRule * (2 * last - 1);
        return true;
    } catch (const Abandon& abandon) {
        ier = abandon.status;
        last = lastSubinterval;
        // Counts single calls of the integrand, including the one that failed. It therefore needs
        // no doubling for the whole line, which is why IntegrateInfinite doubles only after true.
        neval = integrand.evaluations();
        return false;
    }
}

} // namespace

void IntegrateFinite(Integrand& f, double a, double b, double epsabs, double epsrel, double& result, double& abserr,
                     std::int32_t& neval, std::int32_t& ier, std::int32_t limit, std::int32_t lenw, std::int32_t& last,
                     std::int32_t* iwork, double* work)
{
    // Must come first: the flags it clears are what checkValue tests later. An integrand that
    // integrates in turn has its own guard, whose restore keeps the inner flags from reaching the
    // outer run.
    FloatingPointGuard guard;
    if (!BeginIntegration(result, abserr, neval, ier, limit, lenw, last, iwork, work))
        return;
    CheckedIntegrand integrand(f);
    auto rule = [&](double lo, double hi) { return RuleGaussKronrod21(integrand, lo, hi); };
    // The absolute value keeps the small-interval size positive when b < a.
    RunAdaptive(integrand, rule, a, b, 0.375 * std::fabs(b - a), epsabs, epsrel, limit, iwork, work, 21, result, abserr,
                neval, ier, last);
}

void IntegrateInfinite(Integrand& f, double bound, std::int32_t inf, double epsabs, double epsrel, double& result,
                       double& abserr, std::int32_t& neval, std::int32_t& ier, std::int32_t limit, std::int32_t lenw,
                       std::int32_t& last, std::int32_t* iwork, double* work)
{
    FloatingPointGuard guard;
    if (!BeginIntegration(result, abserr, neval, ier, limit, lenw, last, iwork, work))
        return;
    // The whole line is folded at 0, so a given bound must not shift the mapping.
    const double boun = inf == 2 ? 0.0 : bound;
    CheckedIntegrand integrand(f);
    auto rule = [&](double lo, double hi) { return RuleGaussKronrod15Infinite(integrand, boun, inf, lo, hi); };
    // Over the whole line each rule point evaluates the integrand twice.
    if (RunAdaptive(integrand, rule, 0.0, 1.0, 0.375, epsabs, epsrel, limit, iwork, work, 15, result, abserr, neval,
                    ier, last) &&
        inf == 2)
        neval *= 2;
}

} // namespace formula
