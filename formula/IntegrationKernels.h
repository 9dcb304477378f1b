#pragma once
// Pieces shared by the integration drivers (internal to Integration*.cpp):
// the counted and checked integrand call, the subinterval list with its error
// order (QPSRT), the epsilon algorithm (QELG) and the application of a
// Gauss-Kronrod rule with its error estimate. Indices of subintervals count
// from 1, as in QUADPACK, so the algorithms read as published.

#include "formula/Integration.h"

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
    double resabs = 0;
    double resasc = 0;
};

// The rules' common error estimate from |(resk - resg) * hlgth|.
double KronrodError(double abserr, double resabs, double resasc);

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

// The sums of one rule application over [centr - hlgth, centr + hlgth].
struct KronrodSums {
    double fc = 0;
    double fv1[KronrodRule::kMaxPairs] = {};
    double fv2[KronrodRule::kMaxPairs] = {};
    double resg = 0;
    double resk = 0;
    double resabs = 0;
};

// resasc, the scaled results, the value check and the error estimate.
RuleResult FinishKronrodRule(const KronrodRule& rule, const KronrodSums& sums, double hlgth);

// Applies `rule` over [a, b] to f, a callable double(double).
template <typename Function> RuleResult ApplyKronrodRule(const KronrodRule& rule, Function&& f, double a, double b)
{
    const double centr = 0.5 * (a + b);
    const double hlgth = 0.5 * (b - a);
    KronrodSums sums;
    sums.fc = f(centr);
    if (rule.centreGauss)
        sums.resg = *rule.centreGauss * sums.fc;
    sums.resk = rule.wgk[rule.pairs] * sums.fc;
    sums.resabs = std::fabs(sums.resk);
    auto addPair = [&](int k, const double* gaussWeight) {
        const double absc = hlgth * rule.xgk[k];
        const double fval1 = f(centr - absc);
        const double fval2 = f(centr + absc);
        sums.fv1[k] = fval1;
        sums.fv2[k] = fval2;
        const double fsum = fval1 + fval2;
        if (gaussWeight)
            sums.resg += *gaussWeight * fsum;
        sums.resk += rule.wgk[k] * fsum;
        sums.resabs += rule.wgk[k] * (std::fabs(fval1) + std::fabs(fval2));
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
    return FinishKronrodRule(rule, sums, hlgth);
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

    // Stores the two halves of subinterval maxerr as maxerr and last, the
    // one with the larger error at maxerr.
    void storeHalves(int maxerr, int last, double a1, double b1, double a2, double b2, double area1, double error1,
                     double area2, double error2);
    double sumOfIntegrals(int last) const;
};

// QPSRT: keeps the descending order of error estimates; maxerr and ermax
// receive the subinterval to bisect next.
void SortByError(int limit, int last, int& maxerr, double& ermax, Subintervals& list, int& nrmax);

// The round-off watch over the bisections: bisections that hardly changed
// the integral while keeping the error (counted apart before and after the
// extrapolation began), and late bisections whose error grew.
struct RoundoffCounts {
    int iroff1 = 0, iroff2 = 0, iroff3 = 0;

    // After the bisection of a subinterval with integral `previous` and
    // error `errmax` into `left` and `right`, at subinterval count `last`.
    void Count(const RuleResult& left, const RuleResult& right, double previous, double errmax, int last, bool extrap)
    {
        if (left.resasc == left.abserr || right.resasc == right.abserr)
            return;
        const double area12 = left.result + right.result;
        const double erro12 = left.abserr + right.abserr;
        if (std::fabs(previous - area12) <= 1.0e-5 * std::fabs(area12) && erro12 >= 0.99 * errmax) {
            if (extrap)
                ++iroff2;
            else
                ++iroff1;
        }
        if (last > 10 && erro12 > errmax)
            ++iroff3;
    }
    // Round-off keeps the requested accuracy out of reach (status 2).
    bool LimitsAccuracy() const { return iroff1 + iroff2 >= 10 || iroff3 >= 20; }
    // Round-off spoils the extrapolation's error estimate.
    bool SpoilsExtrapolation() const { return iroff2 >= 5; }
};

// Before an extrapolation: walks down the error order from position nrmax
// for a subinterval wider than `small`. True when one is found; maxerr and
// errmax then name it as the next to bisect, so the large intervals are
// bisected first while their errors dominate.
bool FindLargeInterval(int limit, int last, double small, Subintervals& list, int& nrmax, int& maxerr, double& errmax);

// What an extrapolating driver knows when its loop ends without meeting the
// tolerance with the plain sum.
struct ExtrapolationEnd {
    double result; // the best extrapolated result
    double area;   // the sum of the subintervals' integrals
    double errsum; // the sum of their errors
    double correc; // the error added when round-off spoiled the extrapolation
    double defabs; // the first rule's integral of |f|
    int ksgn;      // -1 when |f| nearly cancels over [a, b]
    int ierro;     // 3 when round-off spoiled the extrapolation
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
    double epstab[52] = {};
    double res3la[3] = {};
    int nres = 0;
    // QELG over the first n entries; n may shrink.
    void extrapolate(int& n, double& result, double& abserr);
};

} // namespace formula::quadpack
