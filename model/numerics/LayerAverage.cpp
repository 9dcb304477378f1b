/*
 * Averages a profile by the trapezoidal rule.
 */
#include "model/numerics/LayerAverage.h"

namespace drift {

double LayerAverage(const double* f, const double* h, int n, double length)
{
    if (n < 2 || length == 0.0)
        return 0.0;
    // Values 1 and 3 over an interval of 2 add 4.
    double sum = 0.0;
    for (int i = 1; i < n; ++i)
        sum += (f[i - 1] + f[i]) / 2 * h[i];
    return sum / length;
}

} // namespace drift
