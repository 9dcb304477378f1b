#pragma once
// The external circuit of a run with two electrodes: the rate at which the
// varied electrode's potential follows the voltage source through the
// resistance, the change of that potential over a step, and the total
// current density through the stack (conduction plus displacement current).
#include "model/SimulatorState.h"

namespace drift {

// Sets stack.potentialRate (dU/dt of the varied electrode, V/s) and
// stack.totalCurrent (A/m^2) from the conduction currents of phase 6 and
// the edge pass; both are 0 without a circuit with a resistance.
void ComputeExternalCircuit(SimulatorState& state);

// Advances the varied electrode's potential over the step just taken (dt,
// ending at the process time) with the circuit of ComputeExternalCircuit.
// The electrode approaches the source with the circuit's time constant
// tau = R (S / K + C) while the source moves on at its own rate; the step
// integrates that exactly, so a step far above tau leaves the electrode
// trailing the source instead of overshooting it. The electrode is kept as
// the source's potential plus its lag, so the lag, and the current through a
// small resistance, keep their precision.
void AdvanceCircuit(SimulatorState& state, double dt);

// The total current density through the stack (A/m^2) as the point output
// reports it: the circuit's with a resistance; without one the conduction
// current plus the displacement current of the source's rate of change;
// 0 without two electrodes.
double TotalCurrentDensity(const SimulatorState& state);

// sum over the layers of K_L times the trapezoidal integral of the
// conduction current density over the layer's nodes, V/s.
double WeightedConductionCurrent(const SimulatorState& state);

} // namespace drift
