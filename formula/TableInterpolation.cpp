/*
 * Finds the interval for x once, reports it for use as the next hint and interpolates on it; empty
 * and single-point tables return before the search.
 */
#include "formula/TableInterpolation.h"

#include "formula/IntervalSearch.h"

#include <limits>

namespace formula {

double InterpolateTable(const double* xs, const double* ys, int32_t n, double x, int32_t hint, int32_t* intervalOut)
{
    if (n < 1 || !xs || !ys)
        return std::numeric_limits<double>::quiet_NaN();
    if (n == 1)
        return ys[0];
    const int32_t e = detail::FindInterval(xs, n, x, hint);
    if (intervalOut)
        *intervalOut = e;
    return detail::InterpolateOn(xs, ys, e, x);
}

} // namespace formula
