#pragma once
// The external source potential at a time, and its rate of change at the
// process time,
// from its time dependence: the rate of a linear change while it lasts, the
// derivative of a sine; 0 for other dependences and in the stationary-state
// sequence, whose inputs stay fixed.
#include "model/SimulatorState.h"

namespace drift {

double SourcePotentialRate(const SimulatorState& state);

// The time at which the voltage source and the light are evaluated: the
// process time, or in a stationary-state sequence the time value t that
// the transition computes, at which both stay fixed.
double InputTime(const SimulatorState& state);

// The potential of the external source at time t (V): its time dependence
// plus its base potential.
double SourcePotentialAt(const SimulatorState& state, double t);

} // namespace drift
