// Sum, Iter, Sum2, Root and Root2: loops that set the built-in's variable and
// run its inner expression, checking the stop word before every term.

#include "formula/NumericRoutines.h"
#include "formula/Opcodes.h"
#include "formula/RootFinder.h"
#include "formula/RuntimeErrors.h"
#include "formula/SpecialArguments.h"
#include "formula/SpecialHandlers.h"

#include <cmath>

namespace formula::special {

namespace {

constexpr int kSum2StepZero = 1;
constexpr double kRootRelativeError = 1e-9;
constexpr double kRootAbsoluteError = 1e-100;

} // namespace

// Sum and Iter: the variable runs over the whole numbers from `from` to `to`
// (both rounded half away from zero), upwards or downwards, so there is
// always at least one term.
EvalStatus SumHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    const double first = RoundHalfAwayFromZero(call.value(3));
    const double last = RoundHalfAwayFromZero(call.value(4));
    const double step = last < first ? -1.0 : 1.0;
    double sum = 0;
    double term = kNotANumber;
    for (double v = first;; v += step) {
        EvalStatus status = call.evaluateInner(v, term);
        if (status != EvalStatus::Done)
            return status;
        sum += term;
        if (!(step > 0 ? v + step <= last : v + step >= last))
            break;
    }
    call.setResult(opcode == OpIter ? term : sum);
    return EvalStatus::Done;
}

// Sum2: from, to and the step stay fractional; the step's sign is ignored
// and the direction follows from and to.
EvalStatus SumWithStepHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    const double from = call.value(3);
    const double to = call.value(4);
    const double step = std::fabs(call.value(5));
    if (step == 0)
        return call.fail(kSum2StepZero);
    const bool up = from <= to;
    double sum = 0;
    for (double v = from; up ? v <= to : v >= to; v = up ? v + step : v - step) {
        double term = 0;
        EvalStatus status = call.evaluateInner(v, term);
        if (status != EvalStatus::Done)
            return status;
        sum += term;
    }
    call.setResult(sum);
    return EvalStatus::Done;
}

// Root and Root2: the zero finder driven by evaluations of the inner
// expression. The result is B; codes above 1 are reported and the
// evaluation goes on.
EvalStatus RootHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    const bool withOptions = opcode == OpRoot2;
    double B = call.value(3);
    double C = call.value(4);
    const double re = withOptions ? call.value(5) : kRootRelativeError;
    const double ae = withOptions ? call.value(6) : kRootAbsoluteError;
    ROOTSTATE state = NewRootState();
    std::int32_t iflag = 0;
    double x = (B + C) / 2;
    do {
        double f = 0;
        EvalStatus status = call.evaluateInner(x, f);
        if (status != EvalStatus::Done)
            return status;
        FindRootStep(x, f, B, C, re, ae, iflag, state);
    } while (iflag < 0);

    const int code = iflag - 1;
    if (withOptions) {
        // A variable passed by location arrives as its own slot; a reference
        // parameter passes the status on to its caller's variable.
        call.evaluator.storeVariable(call.activation, call.argument(7), code);
    } else {
        // Constants stay as written: writing into them would change the
        // next evaluation's starting interval.
        if (call.writable(4))
            *call.argument(4) = C;
        if (call.writable(3))
            *call.argument(3) = B;
    }
    if (code > 1)
        call.reportAndContinue(code);
    call.setResult(B);
    return EvalStatus::Done;
}

} // namespace formula::special
