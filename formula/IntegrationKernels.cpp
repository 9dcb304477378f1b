#include "formula/IntegrationKernels.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace formula::quadpack {

double CheckedIntegrand::operator()(double x)
{
    double value = 0;
    ++m_evaluations;
    if (!m_f.evaluate(x, value))
        throw Abandon{IntegrationAbandoned};
    checkValue(value);
    return value;
}

void checkValue(double value)
{
    // The driver cleared the sticky flags on entry: a raised invalid flag
    // means an invalid operation happened since, even if a later max() or
    // comparison let its NaN go.
    if (std::isnan(value) || std::fetestexcept(FE_INVALID))
        throw Abandon{IntegrationFloatingPoint};
}

double KronrodError(double abserr, double resabs, double resasc)
{
    const double epmach = MachineConstant(4);
    const double uflow = MachineConstant(1);
    if (resasc != 0 && abserr != 0)
        abserr = resasc * std::min(1.0, std::pow(200.0 * abserr / resasc, 1.5));
    if (resabs > uflow / (50.0 * epmach))
        abserr = std::max(epmach * 50.0 * resabs, abserr);
    checkValue(abserr);
    return abserr;
}

RuleResult FinishKronrodRule(const KronrodRule& rule, const KronrodSums& sums, double hlgth)
{
    const double dhlgth = std::fabs(hlgth);
    const double reskh = sums.resk * 0.5;
    double resasc = rule.wgk[rule.pairs] * std::fabs(sums.fc - reskh);
    for (int j = 0; j < rule.pairs; ++j)
        resasc += rule.wgk[j] * (std::fabs(sums.fv1[j] - reskh) + std::fabs(sums.fv2[j] - reskh));
    RuleResult result;
    result.result = sums.resk * hlgth;
    result.resabs = sums.resabs * dhlgth;
    result.resasc = resasc * dhlgth;
    checkValue(result.result);
    result.abserr = KronrodError(std::fabs((sums.resk - sums.resg) * hlgth), result.resabs, result.resasc);
    return result;
}

void Subintervals::storeHalves(int maxerr, int last, double a1, double b1, double a2, double b2, double area1,
                               double error1, double area2, double error2)
{
    r(maxerr) = area1;
    r(last) = area2;
    if (error2 > error1) {
        a(maxerr) = a2;
        a(last) = a1;
        b(last) = b1;
        r(maxerr) = area2;
        r(last) = area1;
        e(maxerr) = error2;
        e(last) = error1;
    } else {
        a(last) = a2;
        b(maxerr) = b1;
        b(last) = b2;
        e(maxerr) = error1;
        e(last) = error2;
    }
}

double Subintervals::sumOfIntegrals(int last) const
{
    double sum = 0;
    for (int k = 0; k < last; ++k)
        sum += rlist[k];
    return sum;
}

bool FindLargeInterval(int limit, int last, double small, Subintervals& list, int& nrmax, int& maxerr, double& errmax)
{
    const int id = nrmax;
    int jupbnd = last;
    if (last > 2 + limit / 2)
        jupbnd = limit + 3 - last;
    for (int k = id; k <= jupbnd; ++k) {
        maxerr = list.order(nrmax);
        errmax = list.e(maxerr);
        if (std::fabs(list.b(maxerr) - list.a(maxerr)) > small)
            return true;
        ++nrmax;
    }
    return false;
}

bool FinalResultIsTheSum(const ExtrapolationEnd& end, bool noExtrapolation, std::int32_t& ier, double& abserr)
{
    if (noExtrapolation)
        return true;
    if (ier + end.ierro != 0) {
        if (end.ierro == 3)
            abserr += end.correc;
        if (ier == 0)
            ier = 3;
        if (end.result != 0 && end.area != 0) {
            if (abserr / std::fabs(end.result) > end.errsum / std::fabs(end.area))
                return true;
        } else if (abserr > end.errsum) {
            return true;
        } else if (end.area == 0) {
            return false;
        }
    }
    if (end.ksgn == -1 && std::max(std::fabs(end.result), std::fabs(end.area)) <= end.defabs * 0.01)
        return false;
    const double ratio = end.result / end.area;
    const bool errorExceedsArea =
        end.divergesAtEqual ? end.errsum >= std::fabs(end.area) : end.errsum > std::fabs(end.area);
    if (0.01 > ratio || ratio > 100.0 || errorExceedsArea)
        ier = 6;
    return false;
}

void SortByError(int limit, int last, int& maxerr, double& ermax, Subintervals& list, int& nrmax)
{
    if (last <= 2) {
        list.order(1) = 1;
        list.order(2) = 2;
        maxerr = list.order(nrmax);
        ermax = list.e(maxerr);
        return;
    }
    // Moves the subinterval with the largest error back down the list when
    // its bisection made it smaller (only while extrapolating, nrmax > 1).
    double errmax = list.e(maxerr);
    if (nrmax != 1) {
        int ido = nrmax - 1;
        for (int i = 1; i <= ido; ++i) {
            int isucc = list.order(nrmax - 1);
            if (errmax <= list.e(isucc))
                break;
            list.order(nrmax) = isucc;
            --nrmax;
        }
    }
    // Only the jupbn largest errors are kept in order.
    int jupbn = last;
    if (last > limit / 2 + 2)
        jupbn = limit + 3 - last;
    double errmin = list.e(last);
    int jbnd = jupbn - 1;
    int ibeg = nrmax + 1;
    int i = ibeg;
    for (; i <= jbnd; ++i) {
        int isucc = list.order(i);
        if (errmax >= list.e(isucc))
            break;
        list.order(i - 1) = isucc;
    }
    if (ibeg > jbnd || i > jbnd) {
        list.order(jbnd) = maxerr;
        list.order(jupbn) = last;
    } else {
        list.order(i - 1) = maxerr;
        int k = jbnd;
        bool placed = false;
        for (int j = i; j <= jbnd; ++j) {
            int isucc = list.order(k);
            if (errmin < list.e(isucc)) {
                list.order(k + 1) = last;
                placed = true;
                break;
            }
            list.order(k + 1) = isucc;
            --k;
        }
        if (!placed)
            list.order(i) = last;
    }
    maxerr = list.order(nrmax);
    ermax = list.e(maxerr);
}

void EpsilonTable::extrapolate(int& n, double& result, double& abserr)
{
    // Entries are 1-based as in QUADPACK: e(k) is epstab[k - 1].
    auto e = [this](int k) -> double& { return epstab[k - 1]; };
    const double epmach = MachineConstant(4);
    const double oflow = MachineConstant(2);
    const int limexp = 50;
    ++nres;
    abserr = oflow;
    result = e(n);
    if (n < 3) {
        abserr = std::max(abserr, 5.0 * epmach * std::fabs(result));
        return;
    }
    e(n + 2) = e(n);
    const int newelm = (n - 1) / 2;
    e(n) = oflow;
    const int num = n;
    int k1 = n;
    for (int i = 1; i <= newelm; ++i) {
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
    if (n == limexp)
        n = 2 * (limexp / 2) - 1;
    int ib = (num % 2 == 0) ? 2 : 1;
    const int ie = newelm + 1;
    for (int i = 1; i <= ie; ++i) {
        int ib2 = ib + 2;
        e(ib) = e(ib2);
        ib = ib2;
    }
    if (num != n) {
        int indx = num - n + 1;
        for (int i = 1; i <= n; ++i) {
            e(i) = e(indx);
            ++indx;
        }
    }
    if (nres < 4) {
        res3la[nres - 1] = result;
        abserr = oflow;
    } else {
        abserr = std::fabs(result - res3la[2]) + std::fabs(result - res3la[1]) + std::fabs(result - res3la[0]);
        res3la[0] = res3la[1];
        res3la[1] = res3la[2];
        res3la[2] = result;
    }
    abserr = std::max(abserr, 5.0 * epmach * std::fabs(result));
}

} // namespace formula::quadpack
