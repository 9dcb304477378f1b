/*
 * Carries the rounding error of each addition into the next one.
 */
#include "model/numerics/CompensatedSum.h"

namespace drift {

void KahanAdd(double* S, double* C, double x)
{
    const double y = x - *C;
    const double t = *S + y;
    *C = (t - *S) - y;
    *S = t;
}

} // namespace drift
