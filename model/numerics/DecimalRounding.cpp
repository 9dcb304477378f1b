#include "model/numerics/DecimalRounding.h"

#include <algorithm>
#include <cmath>

namespace drift {

double PowInt(double x, int64_t k)
{
    double result = 1.0;
    while (k > 0) {
        if (k & 1)
            result *= x;
        x *= x;
        k >>= 1;
    }
    return result;
}

double RoundToSignificantDigits(float x, int n)
{
    if (x == 0)
        return 0;
    const double c = std::fabs(static_cast<double>(x));
    if (!std::isfinite(c))
        return x;
    // k is the place of the last digit kept. Scaling goes by the power of ten
    // itself, never by its inexact reciprocal, so the result is the double
    // nearest to the kept digits.
    int64_t k = static_cast<int64_t>(std::trunc(std::log10(c))) + (c >= 1 ? 1 : 0) - n;
    k = std::clamp<int64_t>(k, -400, 400);
    const double power = PowInt(10, k < 0 ? -k : k);
    const double m = std::trunc((k < 0 ? c * power : c / power) + 0.5);
    return std::copysign(k < 0 ? m / power : m * power, static_cast<double>(x));
}

} // namespace drift
