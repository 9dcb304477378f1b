#pragma once
// A continuation from the last stored point (no usable state block): the
// concentrations, trap occupations, surface charges, the floating electrode
// potential and the last step values are read back from what the point
// holds, in the units the host keeps them (cm-based) and converted to SI.
#include "model/SimulatorState.h"

namespace drift {

// After the node arrays and the initial state are built on the stored grid
// (lock held). Values the point does not hold keep their initial state.
void ReadStoredPointValues(SimulatorState& state);

// Whether the last stored point was computed from time-smoothed
// concentrations (its per-point flag is 1).
bool LastPointTimeSmoothed(const HOSTSERVICES& services);

} // namespace drift
