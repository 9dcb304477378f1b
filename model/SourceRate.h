#pragma once
// The rate of change of the external source potential at the process time,
// from its time dependence: the rate of a linear change while it lasts, the
// derivative of a sine; 0 for other dependences and in the stationary-state
// sequence, whose inputs stay fixed.
#include "model/SimulatorState.h"

namespace drift {

double SourcePotentialRate(const SimulatorState& state);

} // namespace drift
