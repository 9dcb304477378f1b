/*
 * Adds the step to the current time in compensated form and, with clipping on, replaces a result
 * beyond the output time by exactly that time.
 */
#include "model/numerics/TimeAdvance.h"

namespace drift {

int TryAdvanceTime(double* dt, CompensatedPair* newTime, int clip, const CompensatedPair& currentTime,
                   double nextOutputTime)
{
    *newTime = currentTime;
    CompensatedAdd(*dt, newTime);
    if (clip == 0)
        return 0;

    const double T = nextOutputTime;
    const double S = newTime->sum;
    const double C = newTime->compensation;
    // The second test catches a sum that rounds to T while a positive correction still puts the
    // time past it.
    const bool overshoots = T < S + C || (T == S && C > 0.0);
    if (overshoots) {
        CompensatedPair remaining{-currentTime.sum, -currentTime.compensation};
        CompensatedAdd(T, &remaining);
        *dt = remaining.sum + remaining.compensation;
        *newTime = CompensatedPair{T, 0.0};
        return 1;
    }
    return (T == S && C == 0.0) ? 1 : 0;
}

} // namespace drift
