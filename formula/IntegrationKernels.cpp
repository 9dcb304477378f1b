/*
 * Supplies the steps that an adaptive integration loop strings together: checked integrand calls,
 * error estimates, the ranked list of subintervals, extrapolation and the final choice of result.
 * Rule sums go through FinishKronrodRule, storeHalves files the two halves, and SortByError picks
 * the next interval to bisect. EndExtrapolationRound then either finds another large interval or
 * feeds the running area to the epsilon table. The worst slot, its error and its rank describe one
 * interval and must change together. Bad values leave by throwing Abandon, so the driver must
 * catch it and must have cleared the floating-point flags beforehand.
 */
#include "formula/IntegrationKernels.h"

#include "formula/NumericRoutines.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace formula::quadpack {

namespace {

// Only this many of the largest errors are kept in order: all of them while
// the list is at most half full, fewer as it fills up.
int orderedCount(int limit, int last)
{
    // The few bisections left cannot reach far down the list. With limit = 100, 52 intervals are
    // all ranked, 60 leave 43 ranks and 100 leave 3.
    return last > 2 + limit / 2 ? limit + 3 - last : last;
}

} // namespace

double CheckedIntegrand::operator()(double x)
{
    double value = 0;
    // Counted before the call, so an evaluation that abandons the run is included.
    ++m_evaluations;
    if (!m_f.evaluate(x, value))
        throw Abandon{IntegrationAbandoned};
    checkValue(value);
    return value;
}

// An infinity alone passes; it is caught once arithmetic such as infinity minus infinity makes a
// NaN of it.
void checkValue(double value)
{
    // The driver cleared the sticky flags on entry: a raised invalid flag
    // means an invalid operation happened since, even if a later max() or
    // comparison let its NaN go.
    if (std::isnan(value) || std::fetestexcept(FE_INVALID))
        throw Abandon{IntegrationFloatingPoint};
}

double KronrodError(double abserr, double absIntegral, double meanDeviation)
{
    const double epmach = MachineConstant(4);
    const double uflow = MachineConstant(1);
    // Rescales the raw Gauss-Kronrod difference, which is pessimistic for smooth integrands: with
    // a deviation of 1, 1e-10 becomes about 2.8e-12. From 1/200 of the deviation upwards the
    // result is capped at the deviation. The zero tests avoid a division by zero.
    if (meanDeviation != 0 && abserr != 0)
        abserr = meanDeviation * std::min(1.0, std::pow(200.0 * abserr / meanDeviation, 1.5));
    // Sets a floor at rounding level, but only where the product is large enough not to underflow.
    if (absIntegral > uflow / (50.0 * epmach))
        abserr = std::max(epmach * 50.0 * absIntegral, abserr);
    checkValue(abserr);
    return abserr;
}

RuleResult FinishKronrodRule(const KronrodRule& rule, const KronrodSums& sums, double halfLength)
{
    const double absHalfLength = std::fabs(halfLength);
    // The weights belong to the interval from -1 to 1 of length 2, so half the sum is the mean
    // value of the integrand.
    const double mean = sums.kronrodSum * 0.5;
    double deviationSum = rule.wgk[rule.pairs] * std::fabs(sums.centreValue - mean);
    for (int j = 0; j < rule.pairs; ++j)
        deviationSum += rule.wgk[j] * (std::fabs(sums.leftValues[j] - mean) + std::fabs(sums.rightValues[j] - mean));
    RuleResult result;
    // Keeps the sign of halfLength, so reversed limits give a negated integral, while the two
    // magnitudes below use the absolute length.
    result.result = sums.kronrodSum * halfLength;
    result.absIntegral = sums.absSum * absHalfLength;
    result.meanDeviation = deviationSum * absHalfLength;
    checkValue(result.result);
    result.abserr = KronrodError(std::fabs((sums.kronrodSum - sums.gaussSum) * halfLength), result.absIntegral,
                                 result.meanDeviation);
    return result;
}

void Subintervals::storeHalves(int worst, int last, double a1, double b1, double a2, double b2, double area1,
                               double error1, double area2, double error2)
{
    r(worst) = area1;
    r(last) = area2;
    // The slot `worst` still holds the parent's ends, so only the ends that change are written. If
    // [0, 1] has the larger error on the right, the slot becomes [0.5, 1] and `last` gets [0,
    // 0.5].
    if (error2 > error1) {
        a(worst) = a2;
        a(last) = a1;
        b(last) = b1;
        r(worst) = area2;
        r(last) = area1;
        e(worst) = error2;
        e(last) = error1;
    } else {
        a(last) = a2;
        b(worst) = b1;
        b(last) = b2;
        e(worst) = error1;
        e(last) = error2;
    }
}

// Adds the stored integrals afresh, which leaves out the rounding gathered by a running total.
double Subintervals::sumOfIntegrals(int last) const
{
    double sum = 0;
    for (int k = 0; k < last; ++k)
        sum += rlist[k];
    return sum;
}

// Walks down the ranks from worstRank and leaves rank, slot and error at the first interval longer
// than `small`. After false they no longer name a useful candidate, and a caller that goes on must
// reset them.
bool FindLargeInterval(int limit, int last, double small, Subintervals& list, int& worstRank, int& worst,
                       double& worstError)
{
    const int firstRank = worstRank;
    const int ordered = orderedCount(limit, last);
    for (int k = firstRank; k <= ordered; ++k) {
        worst = list.order(worstRank);
        worstError = list.e(worst);
        if (std::fabs(list.b(worst) - list.a(worst)) > small)
            return true;
        ++worstRank;
    }
    return false;
}

bool FinalResultIsTheSum(const ExtrapolationEnd& end, bool noExtrapolation, std::int32_t& ier, double& abserr)
{
    if (noExtrapolation)
        return true;
    // Status 3 here is an internal code for roundoff found during extrapolation and is lowered to
    // 2 at the end. The correction adds the error of the large intervals as it stood when the
    // result was accepted.
    if (ier != 0 || end.roundoffSpoiled) {
        if (end.roundoffSpoiled)
            abserr += end.correction;
        if (ier == 0)
            ier = 3;
        // The smaller relative error wins: 0.01 on a result of 1 beats 0.05 on an area of 2
        // (0.025), so the extrapolated value stays. If either value is zero, absolute errors are
        // compared.
        if (end.result != 0 && end.area != 0) {
            if (abserr / std::fabs(end.result) > end.errsum / std::fabs(end.area))
                return true;
        } else if (abserr > end.errsum) {
            return true;
        } else if (end.area == 0) {
            return false;
        }
    }
    // When positive and negative parts nearly cancel, the ratio of two tiny estimates says nothing
    // about divergence, so that test is skipped.
    if (end.changesSign && std::max(std::fabs(end.result), std::fabs(end.area)) <= end.absIntegral * 0.01)
        return false;
    const double ratio = end.result / end.area;
    const bool errorExceedsArea =
        end.divergesAtEqual ? end.errsum >= std::fabs(end.area) : end.errsum > std::fabs(end.area);
    // The two estimates disagree by more than a factor of 100 or in sign, or the error outweighs
    // the area: probably divergent, internal code 6.
    if (0.01 > ratio || ratio > 100.0 || errorExceedsArea)
        ier = 6;
    return false;
}

void SortByError(int limit, int last, int& worst, double& worstError, Subintervals& list, int& worstRank)
{
    // With two intervals storeHalves has already put the larger error in slot 1.
    if (last <= 2) {
        list.order(1) = 1;
        list.order(2) = 2;
        worst = list.order(worstRank);
        worstError = list.e(worst);
        return;
    }
    // Moves the subinterval with the largest error back down the list when
    // its bisection made it smaller (only in an extrapolation round, where
    // worstRank > 1).
    const double bisectedError = list.e(worst);
    if (worstRank != 1) {
        const int above = worstRank - 1;
        for (int i = 1; i <= above; ++i) {
            const int next = list.order(worstRank - 1);
            if (bisectedError <= list.e(next))
                break;
            list.order(worstRank) = next;
            --worstRank;
        }
    }
    // The bisected subinterval and the new one (`last`) are inserted into
    // the ordered part of the list.
    const int ordered = orderedCount(limit, last);
    const double lastError = list.e(last);
    const int lastOrdered = ordered - 1;
    const int firstCompared = worstRank + 1;
    // Example with errors 0.9, 0.5, 0.2 in slots 1 to 3: slot 1 is split into 0.4 and 0.1 (slot
    // 4). Slot 2 moves up to rank 1, slot 1 takes rank 2, slot 3 stays, and slot 4 goes to rank 4.
    int i = firstCompared;
    for (; i <= lastOrdered; ++i) {
        const int next = list.order(i);
        if (bisectedError >= list.e(next))
            break;
        list.order(i - 1) = next;
    }
    if (firstCompared > lastOrdered || i > lastOrdered) {
        list.order(lastOrdered) = worst;
        list.order(ordered) = last;
    } else {
        list.order(i - 1) = worst;
        // The new interval's error is not above the bisected one's, so its place is sought from
        // the bottom up, moving smaller entries down one rank.
        int k = lastOrdered;
        bool placed = false;
        for (int j = i; j <= lastOrdered; ++j) {
            const int next = list.order(k);
            if (lastError < list.e(next)) {
                list.order(k + 1) = last;
                placed = true;
                break;
            }
            list.order(k + 1) = next;
            --k;
        }
        if (!placed)
            list.order(i) = last;
    }
    worst = list.order(worstRank);
    worstError = list.e(worst);
}

void EpsilonTable::extrapolate(int& n, double& result, double& abserr)
{
    // Entries are 1-based as in QUADPACK: e(k) is entries[k - 1].
    auto e = [this](int k) -> double& { return entries[k - 1]; };
    const double epmach = MachineConstant(4);
    const double oflow = MachineConstant(2);
    ++calls;
    abserr = oflow;
    result = e(n);
    // Three entries are the least the transformation needs; until then the error stays at the
    // overflow value.
    if (n < 3) {
        abserr = std::max(abserr, 5.0 * epmach * std::fabs(result));
        return;
    }
    // The newest entry moves two places up, so the table needs room beyond n. Its old place takes
    // the overflow value, whose reciprocal difference practically vanishes below.
    e(n + 2) = e(n);
    const int newElements = (n - 1) / 2;
    e(n) = oflow;
    const int count = n;
    int k1 = n;
    for (int i = 1; i <= newElements; ++i) {
        int k2 = k1 - 1;
        int k3 = k1 - 2;
        double res = e(k1 + 2);
        double e0 = e(k3);
        double e1 = e(k2);
        double e2 = res;
        double e1abs = std::fabs(e1);
        double delta2 = e2 - e1;
        double err2 = std::fabs(delta2);
        double tol2 = std::max(std::fabs(e2), e1abs) * epmach;
        double delta3 = e1 - e0;
        double err3 = std::fabs(delta3);
        double tol3 = std::max(e1abs, std::fabs(e0)) * epmach;
        if (err2 <= tol2 && err3 <= tol3) {
            // e0, e1 and e2 agree to machine accuracy: convergence.
            result = res;
            abserr = std::max(err2 + err3, 5.0 * epmach * std::fabs(result));
            return;
        }
        double e3 = e(k1);
        e(k1) = e1;
        double delta1 = e1 - e3;
        double err1 = std::fabs(delta1);
        double tol1 = std::max(e1abs, std::fabs(e3)) * epmach;
        double ss = 0;
        bool irregular = err1 <= tol1 || err2 <= tol2 || err3 <= tol3;
        if (!irregular) {
            // For the entries 1, 1.5, 1.75 this is about 0 + 4 - 2 = 2, and the new element is 1.5
            // + 1 / 2 = 2, the limit of that sequence.
            ss = 1.0 / delta1 + 1.0 / delta2 - 1.0 / delta3;
            irregular = !(std::fabs(ss * e1) > 1.0e-4);
        }
        if (irregular) {
            // Two elements very close: omit the rest of the table.
            n = i + i - 1;
            break;
        }
        res = e1 + 1.0 / ss;
        checkValue(res);
        e(k1) = res;
        k1 -= 2;
        double error = err2 + std::fabs(res - e2) + err3;
        if (error > abserr)
            continue;
        abserr = error;
        result = res;
    }
    if (n == kMaxEntries)
        n = 2 * (kMaxEntries / 2) - 1;
    // Shift the table, then keep only its last n entries when it shrank.
    int from = (count % 2 == 0) ? 2 : 1;
    // Moves the diagonal down two places to make room for the next call: with count = 5, entries
    // 3, 5 and 7 go to 1, 3 and 5.
    const int diagonal = newElements + 1;
    for (int i = 1; i <= diagonal; ++i) {
        const int to = from + 2;
        e(from) = e(to);
        from = to;
    }
    if (count != n) {
        int kept = count - n + 1;
        for (int i = 1; i <= n; ++i) {
            e(i) = e(kept);
            ++kept;
        }
    }
    // The error estimate compares the result with the last three.
    if (calls < 4) {
        // The first three results only fill the history. Their overflow error keeps Step from
        // accepting them, unless the convergence exit above was taken.
        lastResults[calls - 1] = result;
        abserr = oflow;
    } else {
        abserr = std::fabs(result - lastResults[2]) + std::fabs(result - lastResults[1]) +
            std::fabs(result - lastResults[0]);
        lastResults[0] = lastResults[1];
        lastResults[1] = lastResults[2];
        lastResults[2] = result;
    }
    abserr = std::max(abserr, 5.0 * epmach * std::fabs(result));
}

bool Extrapolation::Step(double area, double errsum, double largeIntervalError, double epsabs, double epsrel,
                         double& result, double& abserr, std::int32_t& ier)
{
    Append(area);
    if (entries < 3)
        return false;
    double extrapolated = 0, extrapolatedError = 0;
    table.extrapolate(entries, extrapolated, extrapolatedError);
    ++stepsWithoutGain;
    // More than five extrapolations without a better error, although the accepted one is already
    // far below the summed error: internal code 5, lowered to 4 at the end.
    if (stepsWithoutGain > 5 && abserr < 1.0e-3 * errsum)
        ier = 5;
    if (extrapolatedError < abserr) {
        stepsWithoutGain = 0;
        abserr = extrapolatedError;
        result = extrapolated;
        correction = largeIntervalError;
        tolerance = std::max(epsabs, epsrel * std::fabs(extrapolated));
        if (abserr <= tolerance)
            return true;
    }
    // A table cut back to one entry has met irregular behaviour, and the driver stops
    // extrapolating.
    if (entries == 1)
        exhausted = true;
    return ier == 5;
}

std::int32_t StatusAfterBisection(const RoundoffCounts& roundoff, int last, int limit, double a1, double a2, double b2,
                                  std::int32_t ier)
{
    const double epmach = MachineConstant(4);
    const double uflow = MachineConstant(1);
    if (roundoff.LimitsAccuracy())
        ier = 2;
    if (last == limit)
        ier = 1;
    // The later tests override the earlier ones. This one finds ends that are barely
    // distinguishable from the midpoint, as in [1, 1 + 1e-15], where further bisection is
    // pointless.
    if (std::max(std::fabs(a1), std::fabs(b2)) <= (1.0 + 100.0 * epmach) * (std::fabs(a2) + 1000.0 * uflow))
        ier = 4;
    return ier;
}

bool EndExtrapolationRound(ExtrapolationRound& round, Extrapolation& extrapolation, Subintervals& list, int limit,
                           int last, bool roundoffSpoiled, double area, double errsum, double epsabs, double epsrel,
                           double& result, double& abserr, std::int32_t& ier)
{
    // Large intervals are worked off first while their error exceeds the tolerance. Once roundoff
    // has spoiled the extrapolation this search is skipped.
    if (!roundoffSpoiled && round.largeIntervalError > extrapolation.tolerance &&
        FindLargeInterval(limit, last, round.small, list, round.worstRank, round.worst, round.worstError))
        return false;
    if (extrapolation.Step(area, errsum, round.largeIntervalError, epsabs, epsrel, result, abserr, ier))
        return true;
    round.worst = list.order(1);
    round.worstError = list.e(round.worst);
    round.worstRank = 1;
    round.extrapolating = false;
    // The next round counts intervals as small only at half the size, so the whole remaining error
    // is charged to the large ones again.
    round.small *= 0.5;
    round.largeIntervalError = errsum;
    return false;
}

std::int32_t FinishExtrapolatingDriver(bool sumReached, const ExtrapolationEnd& end, bool noExtrapolation,
                                       const Subintervals& list, int limit, int& last, double& result, double& abserr,
                                       std::int32_t ier)
{
    if (last > limit)
        last = limit;
    if (sumReached || FinalResultIsTheSum(end, noExtrapolation, ier, abserr)) {
        result = list.sumOfIntegrals(last);
        abserr = end.errsum;
    }
    // Internal codes 3 to 6 become the public 2 to 5; 1 and 2 are already public.
    if (ier > 2)
        --ier;
    return ier;
}

} // namespace formula::quadpack
