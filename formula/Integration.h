#pragma once
// Adaptive numerical integration of compiled code: over a finite interval
// (Int, Int2 and the calculation worker's integration job), over a half-line
// or the whole line (Inti, Inti2), and with a weight cos(omega x) or
// sin(omega x) (Intw, Intw2). The methods are QUADPACK's QAGS, QAGI and QAWO
// with their Gauss-Kronrod rules, the epsilon algorithm for extrapolation and
// the modified Clenshaw-Curtis method with Chebyshev moments, kept to the
// published algorithms, constants, argument lists and status codes 0 to 6.
//
// The drivers report nothing themselves: the status goes back to the caller.
// An integrand value that is not a number, or an invalid operation in the
// routine's own arithmetic, ends the integration with status 10; the value
// checks replace a hardware trap. The floating-point environment is saved on
// entry and restored on return, whatever the outcome.
//
// Work arrays come from the caller (see each driver); the routines allocate
// nothing and keep no static data, so integrands may integrate themselves.

#include "formula/EvalFrame.h"
#include "formula/Integrand.h"

#include <cstdint>

namespace formula {

class Evaluator;
struct EvalRequest;

// INTEGRAND: binds an integrand to the evaluator. For each abscissa it stores
// x into `variable` and runs the code range first..last of the activation
// (the inner expression of a built-in), or, with first = last = -1, the
// whole formula of `request` (whose x is then the variable).
struct INTEGRAND final : Integrand {
    double* variable = nullptr;
    Evaluator* evaluator = nullptr;
    Activation* activation = nullptr; // range mode
    // Range mode: the slot of the inner expression's value, which holds it
    // also when the expression compiled to no instruction (a bare name or
    // constant).
    const double* innerValue = nullptr;
    EvalRequest* request = nullptr; // whole-formula mode
    // Whole-formula mode on a curve begun on `request` (Evaluator::BeginCurve):
    // each point through EvaluatePoint, with the entry work done once.
    bool onCurve = false;
    std::int32_t first = -1;
    std::int32_t last = -1;
    // The outcome of the evaluation that abandoned the integration (Stopped,
    // or Error for a failure outside the code such as a bad request).
    int abandonedStatus = 0;

    bool evaluate(double x, double& value) override;
};

// QAGS. work: lenw >= 4 * limit doubles (left ends, right ends, integrals and
// errors of the subintervals); iwork: limit int32 (error order). b < a is
// allowed.
void IntegrateFinite(Integrand& f, double a, double b, double epsabs, double epsrel, double& result, double& abserr,
                     std::int32_t& neval, std::int32_t& ier, std::int32_t limit, std::int32_t lenw, std::int32_t& last,
                     std::int32_t* iwork, double* work);

// QAGI. inf = 1: bound to +infinity; -1: -infinity to bound; 2: the whole
// line (bound ignored). Work arrays as IntegrateFinite.
void IntegrateInfinite(Integrand& f, double bound, std::int32_t inf, double epsabs, double epsrel, double& result,
                       double& abserr, std::int32_t& neval, std::int32_t& ier, std::int32_t limit, std::int32_t lenw,
                       std::int32_t& last, std::int32_t* iwork, double* work);

// QAWO. integr = 1: weight cos(omega x); 2: sin(omega x). iwork: leniw >= 2
// int32 (limit = leniw / 2 subintervals: error order, then bisection
// levels); work: lenw >= 2 * leniw + 25 * maxp1 doubles (the four subinterval
// blocks, then maxp1 rows of 25 Chebyshev moments stored column by column).
void IntegrateOscillatory(Integrand& f, double a, double b, double omega, std::int32_t integr, double epsabs,
                          double epsrel, double& result, double& abserr, std::int32_t& neval, std::int32_t& ier,
                          std::int32_t leniw, std::int32_t maxp1, std::int32_t lenw, std::int32_t& last,
                          std::int32_t* iwork, double* work);

} // namespace formula
