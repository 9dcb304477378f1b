#pragma once
// Internal to the interpolation routines: the interval search over an
// ascending table of abscissas (repeats allowed) shared by the table and
// dataset interpolation, and the linear interpolation on the interval found.

#include <cstdint>

namespace formula::detail {

// The interval e (points e and e + 1, 0 <= e <= n − 2, n >= 2) for u:
// - u at or below a[0], or NaN: the end of the leading run of a[0] (n − 2
//   when all are equal), so the first interval of non-zero width;
// - u at or above a[n−1]: the start of the last interval of non-zero width;
// - inside: the walk from `hint` (negative: a proportional estimate) to the
//   last point below u, whichever way the walk goes, so that the hint never
//   changes the result (at a vertical step the value before the step).
template <typename T> int32_t FindInterval(const T* a, int32_t n, double u, int32_t hint)
{
    const double first = a[0];
    const double last = a[n - 1];
    if (!(u > first)) {
        int32_t e = 1;
        while (e < n && a[e] <= first)
            ++e;
        return e == n ? n - 2 : e - 1;
    }
    if (u >= last) {
        int32_t e = n - 2;
        while (e >= 0 && a[e] >= last)
            --e;
        return e < 0 ? 0 : e;
    }
    int32_t b = hint;
    if (b < 0) {
        const double estimate = (u - first) * n / (last - first);
        b = estimate >= 0.0 && estimate < n ? static_cast<int32_t>(estimate) : 0;
    }
    if (b > n - 2)
        b = n - 2;
    if (u <= a[b]) {
        int32_t e = b - 1;
        while (e >= 0 && u <= a[e])
            --e;
        return e < 0 ? 0 : e;
    }
    if (u > a[b + 1]) {
        int32_t i = b + 2;
        while (i < n && u > a[i])
            ++i;
        return i - 1 > n - 2 ? n - 2 : i - 1;
    }
    return b;
}

// Linear interpolation (or extrapolation) on interval e; an interval of zero
// width gives y[e].
template <typename X, typename Y> double InterpolateOn(const X* x, const Y* y, int32_t e, double u)
{
    const double x0 = x[e];
    const double x1 = x[e + 1];
    const double y0 = y[e];
    if (!(x1 > x0))
        return y0;
    return y0 + (u - x0) / (x1 - x0) * (static_cast<double>(y[e + 1]) - y0);
}

} // namespace formula::detail
