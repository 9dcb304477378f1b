#pragma once
// Pieces shared by the integration drivers (internal to Integration*.cpp):
// the counted and checked integrand call, the subinterval list with its error
// order (QPSRT), the epsilon algorithm (QELG) and the application of a
// Gauss-Kronrod rule with its error estimate. Indices of subintervals count
// from 1, as in QUADPACK, so the algorithms read as published.

#include "formula/Integrand.h"

#include <cmath>
#include <cstdint>

namespace formula::quadpack {

// Thrown inside a driver to leave the routine at once with a status (10 or
// IntegrationAbandoned); caught by the driver, never outside it.
struct Abandon {
    std::int32_t status;
};

// Calls the integrand, counts the calls and rejects values that are not a
// number (status 10).
class CheckedIntegrand {
public:
    explicit CheckedIntegrand(Integrand& f)
        : m_f(f)
    {
    }
    double operator()(double x);
    std::int32_t evaluations() const { return m_evaluations; }

private:
    Integrand& m_f;
    std::int32_t m_evaluations = 0;
};

// A value that is not a number, or an invalid operation (the sticky flag)
// since the driver started: status 10, as the trap of the published drivers
// gives.
void checkValue(double value);

// One Gauss-Kronrod rule application.
struct RuleResult {
    double result = 0;
    double abserr = 0;
    double absIntegral = 0;   // the rule applied to |f| (QUADPACK's resabs)
    double meanDeviation = 0; // the rule applied to |f - mean of f| (resasc)
};

// The rules' common error estimate from |(Kronrod sum - Gauss sum) * half length|.
double KronrodError(double abserr, double absIntegral, double meanDeviation);

// The nodes and weights of a Gauss-Kronrod pair and the order in which the
// published rule adds its terms; the sums keep that order, so each rule's
// results stay those of its published version to the bit.
struct KronrodRule {
    static constexpr int kMaxPairs = 10;
    int pairs;                 // abscissae pairs around the centre (at most kMaxPairs)
    const double* xgk;         // pairs + 1 Kronrod nodes, the centre last
    const double* wgk;         // their weights
    const double* wg;          // Gauss weights, see interleaved
    const double* centreGauss; // Gauss weight of the centre; null when the Gauss rule has no centre node
    // false: wg holds the weights of the odd Kronrod nodes, which are summed
    // first, then the even ones (QK21, QK15W). true: wg runs beside xgk with
    // zeros at the Kronrod-only nodes, and one loop adds all nodes in order
    // (QK15I).
    bool interleaved;
};

// The sums of one rule application over [centre - halfLength, centre + halfLength].
struct KronrodSums {
    double centreValue = 0;
    double leftValues[KronrodRule::kMaxPairs] = {};  // f(centre - node * halfLength)
    double rightValues[KronrodRule::kMaxPairs] = {}; // f(centre + node * halfLength)
    double gaussSum = 0;
    double kronrodSum = 0;
    double absSum = 0;
};

// The mean deviation, the scaled results, the value check and the error estimate.
RuleResult FinishKronrodRule(const KronrodRule& rule, const KronrodSums& sums, double halfLength);

// Applies `rule` over [a, b] to f, a callable double(double).
template <typename Function> RuleResult ApplyKronrodRule(const KronrodRule& rule, Function&& f, double a, double b)
{
    const double centre = 0.5 * (a + b);
    const double halfLength = 0.5 * (b - a);
    KronrodSums sums;
    sums.centreValue = f(centre);
    if (rule.centreGauss)
        sums.gaussSum = *rule.centreGauss * sums.centreValue;
    sums.kronrodSum = rule.wgk[rule.pairs] * sums.centreValue;
    sums.absSum = std::fabs(sums.kronrodSum);
    auto addPair = [&](int k, const double* gaussWeight) {
        const double offset = halfLength * rule.xgk[k];
        const double left = f(centre - offset);
        const double right = f(centre + offset);
        sums.leftValues[k] = left;
        sums.rightValues[k] = right;
        const double pairSum = left + right;
        if (gaussWeight)
            sums.gaussSum += *gaussWeight * pairSum;
        sums.kronrodSum += rule.wgk[k] * pairSum;
        sums.absSum += rule.wgk[k] * (std::fabs(left) + std::fabs(right));
    };
    if (rule.interleaved) {
        for (int j = 0; j < rule.pairs; ++j)
            addPair(j, &rule.wg[j]);
    } else {
        for (int j = 0; j < rule.pairs / 2; ++j)
            addPair(2 * j + 1, &rule.wg[j]);
        for (int j = 0; j < (rule.pairs + 1) / 2; ++j)
            addPair(2 * j, nullptr);
    }
    return FinishKronrodRule(rule, sums, halfLength);
}

// The subinterval list in the caller's work arrays.
struct Subintervals {
    double* alist;
    double* blist;
    double* rlist;
    double* elist;
    std::int32_t* iord;

    double& a(int i) { return alist[i - 1]; }
    double& b(int i) { return blist[i - 1]; }
    double& r(int i) { return rlist[i - 1]; }
    double& e(int i) { return elist[i - 1]; }
    std::int32_t& order(int i) { return iord[i - 1]; }

    // Stores the two halves of subinterval `worst` as `worst` and `last`,
    // the one with the larger error at `worst`.
    void storeHalves(int worst, int last, double a1, double b1, double a2, double b2, double area1, double error1,
                     double area2, double error2);
    double sumOfIntegrals(int last) const;
};

// QPSRT: keeps the descending order of error estimates. `worst` (the
// subinterval just bisected) and `worstError` receive the subinterval to
// bisect next; `worstRank` is its position in the order (1 until an
// extrapolation round starts).
void SortByError(int limit, int last, int& worst, double& worstError, Subintervals& list, int& worstRank);

// The round-off watch over the bisections: bisections that hardly changed
// the integral while keeping the error (counted apart before and during an
// extrapolation round), and late bisections whose error grew.
struct RoundoffCounts {
    int stalledBeforeExtrapolation = 0; // QUADPACK's iroff1
    int stalledWhileExtrapolating = 0;  // iroff2
    int errorGrew = 0;                  // iroff3

    // After the bisection of a subinterval with integral `previous` and
    // error `worstError` into `left` and `right`, at subinterval count `last`.
    void Count(const RuleResult& left, const RuleResult& right, double previous, double worstError, int last,
               bool extrapolating)
    {
        if (left.meanDeviation == left.abserr || right.meanDeviation == right.abserr)
            return;
        const double halvesArea = left.result + right.result;
        const double halvesError = left.abserr + right.abserr;
        if (std::fabs(previous - halvesArea) <= 1.0e-5 * std::fabs(halvesArea) && halvesError >= 0.99 * worstError) {
            if (extrapolating)
                ++stalledWhileExtrapolating;
            else
                ++stalledBeforeExtrapolation;
        }
        if (last > 10 && halvesError > worstError)
            ++errorGrew;
    }
    // Round-off keeps the requested accuracy out of reach (status 2).
    bool LimitsAccuracy() const
    {
        return stalledBeforeExtrapolation + stalledWhileExtrapolating >= 10 || errorGrew >= 20;
    }
    // Round-off spoils the extrapolation's error estimate.
    bool SpoilsExtrapolation() const { return stalledWhileExtrapolating >= 5; }
};

// The status after a bisection of [a1, b2] at a2, at subinterval count
// `last` of `limit`: 2 when round-off keeps the accuracy out of reach, 1 at
// the last subinterval allowed, 4 when the interval is too narrow to bisect
// again (a bad point of the integrand), the later test winning; else `ier`.
std::int32_t StatusAfterBisection(const RoundoffCounts& roundoff, int last, int limit, double a1, double a2, double b2,
                                  std::int32_t ier);

// Before an extrapolation: walks down the error order from `worstRank` for a
// subinterval wider than `small`. True when one is found; `worst` and
// `worstError` then name it as the next to bisect, so the large intervals are
// bisected first while their errors dominate.
bool FindLargeInterval(int limit, int last, double small, Subintervals& list, int& worstRank, int& worst,
                       double& worstError);

// What an extrapolating driver knows when its loop ends without meeting the
// tolerance with the plain sum.
struct ExtrapolationEnd {
    double result;      // the best extrapolated result
    double area;        // the sum of the subintervals' integrals
    double errsum;      // the sum of their errors
    double correction;  // the error added when round-off spoiled the extrapolation
    double absIntegral; // the first rule's integral of |f|
    bool changesSign;   // |integral of f| is clearly below the integral of |f|
    bool roundoffSpoiled;
    // An error sum equal to |area| counts as divergence (the oscillatory
    // driver's published test); otherwise only a larger one does.
    bool divergesAtEqual;
};

// Chooses the final result: true when the sum of the pieces serves better
// than the extrapolated value (always when `noExtrapolation`). Adds the
// round-off correction to abserr, sets status 3 for round-off and 6 for
// divergence.
bool FinalResultIsTheSum(const ExtrapolationEnd& end, bool noExtrapolation, std::int32_t& ier, double& abserr);

// The table of the epsilon algorithm (QELG) with its last three results.
struct EpsilonTable {
    static constexpr int kMaxEntries = 50; // QUADPACK's limexp
    double entries[kMaxEntries + 2] = {};
    double lastResults[3] = {};
    int calls = 0;
    // QELG over the first n entries; n may shrink.
    void extrapolate(int& n, double& result, double& abserr);
};

// The extrapolation of a driver: the epsilon table and the bookkeeping around
// it. The best extrapolated result and its error live in the driver's result
// and abserr (abserr stays the largest double until the first gain).
struct Extrapolation {
    EpsilonTable table;
    int entries = 0;          // the table's entries in use (numrl2)
    int stepsWithoutGain = 0; // extrapolations since the result last improved (ktmin)
    double correction = 0;    // the large intervals' error when the best result was found (correc)
    double tolerance = 0;     // the accuracy the extrapolated result must reach (ertest)
    bool exhausted = false;   // the table collapsed: bisect on without extrapolating (noext)

    void Append(double area) { table.entries[entries++] = area; }
    // Appends `area` and, once the table holds three entries, extrapolates;
    // a smaller error estimate replaces result and abserr. True when the loop
    // is to end: the result meets the tolerance, or extrapolation has stopped
    // paying while the error sum stays large (status 5).
    bool Step(double area, double errsum, double largeIntervalError, double epsabs, double epsrel, double& result,
              double& abserr, std::int32_t& ier);
};

// Where an extrapolating driver's bisection loop stands: the subinterval to
// bisect next with its error and its rank in the error order, whether the
// current extrapolation round has begun, the width up to which intervals
// count as small in this round, and the error sum of the others.
struct ExtrapolationRound {
    int worst = 1;
    double worstError = 0;
    int worstRank = 1;
    bool extrapolating = false;
    double small = 0;
    double largeIntervalError = 0;
};

// The end of an extrapolation round, once the smallest interval is next to
// bisect: while the large intervals carry more error than the tolerance,
// the largest of them is bisected next; otherwise the area is extrapolated
// (Extrapolation::Step) and the next round starts from the largest error
// with smaller small intervals. True when the loop is to end.
bool EndExtrapolationRound(ExtrapolationRound& round, Extrapolation& extrapolation, Subintervals& list, int limit,
                           int last, bool roundoffSpoiled, double area, double errsum, double epsabs, double epsrel,
                           double& result, double& abserr, std::int32_t& ier);

// The result of an extrapolating driver after its loop: the sum of the
// pieces when it met the tolerance (`sumReached`) or serves better than the
// extrapolated value (FinalResultIsTheSum), else the extrapolated value.
// `last` is cut to `limit`; returns the status with QUADPACK's code 3 gone.
std::int32_t FinishExtrapolatingDriver(bool sumReached, const ExtrapolationEnd& end, bool noExtrapolation,
                                       const Subintervals& list, int limit, int& last, double& result, double& abserr,
                                       std::int32_t ier);

} // namespace formula::quadpack
