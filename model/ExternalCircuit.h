#pragma once
// The external circuit of a run with two electrodes and an external
// resistance: the rate at which the varied electrode's potential follows the
// voltage source through the resistance, and the total current density
// through the stack (conduction plus displacement current).
#include "model/SimulatorState.h"

namespace drift {

// Sets stack.potentialRate (dU/dt of the varied electrode, V/s) and
// stack.totalCurrent (A/m^2) from the conduction currents of phase 6 and
// the edge pass; both are 0 without the circuit.
void ComputeExternalCircuit(SimulatorState& state);

// sum over the layers of K_L times the trapezoidal integral of the
// conduction current density over the layer's nodes, V/s.
double WeightedConductionCurrent(const SimulatorState& state);

} // namespace drift
