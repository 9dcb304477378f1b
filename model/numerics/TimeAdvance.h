#pragma once
// One step of the simulated time, clipped so that a run lands exactly on its
// next output time instead of stepping over it.

#include "model/numerics/CompensatedSum.h"

namespace drift {

// Sets *newTime to currentTime + *dt (compensated). With clip != 0 a step
// that would pass nextOutputTime is shortened: *dt becomes nextOutputTime -
// currentTime and *newTime exactly (nextOutputTime, 0). Returns 1 when the
// new time equals the next output time, else 0; without clip it returns 0
// and never changes *dt. The caller takes *newTime as its new time.
int TryAdvanceTime(double* dt, CompensatedPair* newTime, int clip, const CompensatedPair& currentTime,
                   double nextOutputTime);

} // namespace drift
