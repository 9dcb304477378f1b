#pragma once
// Pieces shared by the integration drivers (internal to Integration*.cpp):
// the counted and checked integrand call, the subinterval list with its error
// order (QPSRT), the epsilon algorithm (QELG) and the error estimate of the
// Gauss-Kronrod rules. Indices of subintervals count from 1, as in QUADPACK,
// so the algorithms read as published.

#include "formula/Integration.h"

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
    explicit CheckedIntegrand(Integrand& f) : m_f(f) {}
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

// The table of the epsilon algorithm (QELG) with its last three results.
struct EpsilonTable {
    double epstab[52] = {};
    double res3la[3] = {};
    int nres = 0;
    // QELG over the first n entries; n may shrink.
    void extrapolate(int& n, double& result, double& abserr);
};

} // namespace formula::quadpack
