/*
 * Picks a tick step of 1, 2, 5, 10 or 20 times a power of ten from the range, raises it to the
 * caller's minimum, then places the ticks on multiples of it.
 */
#include "graph/AxisTicks.h"

#include "formula/NumericRoutines.h"

#include <cmath>

namespace {

// The tick step for a range of about n units of p (10 <= n < 100).
double tickStep(double n, double p, bool largeDensity)
{
    if (n < 15)
        return largeDensity ? p : 2 * p;
    if (n < 30)
        return largeDensity ? 2 * p : 5 * p;
    if (n < 75)
        return largeDensity ? 5 * p : 10 * p;
    return largeDensity ? 10 * p : 20 * p;
}

// True when x lies within 0.0001 of an integer.
bool nearInteger(double x)
{
    const double fraction = x - std::floor(x);
    return fraction < 0.0001 || fraction > 0.9999;
}

} // namespace

AxisTicks ComputeAxisTicks(double min, double max, bool largeDensity, double minTickStep)
{
    AxisTicks ticks;
    const double range = max - min;
    if (!(range > 0) || !std::isfinite(range))
        return ticks;
    const int e = static_cast<int>(std::floor(std::log10(range)));
    // p brings range / p to between 10 and 100: a range of 100 gives p = 10 and n = 10, so step 20
    // at small density and ticks 0, 20, ... 100 from 0.
    const double p = formula::PowInt(10, e - 1);
    const double q = range / p;
    double n = std::ceil(q);
    if (n - q > 0.5)
        n -= 1;
    double step = tickStep(n, p, largeDensity);
    if (step < minTickStep)
        step = minTickStep;
    if (!(step > 0) || !std::isfinite(step))
        return ticks;

    double first = std::ceil(min / step) * step;
    double count = std::trunc(range / step);
    if (first + count * step <= max)
        count += 1;
    const double tolerance = 0.999999 * step;
    // Rounding in min / step can push ceil one too far; a gap of almost a full step means that the
    // tick at min was missed.
    if (first - min > tolerance) {
        count += 1;
        first -= step;
    }
    if (max - first - (count - 1) * step > tolerance)
        count += 1;
    if (!std::isfinite(first) || !(count > 0))
        return ticks;

    ticks.count = static_cast<int>(std::fmin(count, AxisTicks::kMaxTicks));
    ticks.step = step;
    for (int i = 0; i < ticks.count; ++i) {
        const double value = first + i * step;
        ticks.values[static_cast<size_t>(i)] = std::fabs(value) < 0.01 * step ? 0.0 : value;
    }
    // With first 30 and step 10 the quotient is 1.5, so parity 1 labels 40, 60 and so on.
    if (ticks.count >= 13)
        ticks.labelParity = nearInteger(first / (2 * step)) ? 0 : 1;
    return ticks;
}
