#pragma once
// The main thread's share of a time step up to phase 3 that needs the whole
// stack of layers. Call order within a step (all while no phase runs):
//
//   UpdatePhotonFluxes, UpdateSourcePotential  (time of the step's end; the
//                                              time value in a sequence)
//   ApplyFixedEdgeConcentrations
//   SumInterfaceCharges
//   phase 0
//   SolveFieldAndPotential
//   phase 6, then ComputeEdgeTransport (BoundaryCurrents.h)
//   (phase 10 and MergeSmoothedCurrents)
//   ComputeExternalCircuit
//   phase 1, phase 2, then ComputeEdgeContinuity (ReactionRates.h)
//   phase 3
#include "model/SimulatorState.h"

namespace drift {

// Photon flux entering every layer, per spectral component, at time t.
void UpdatePhotonFluxes(SimulatorState& state, double t);
// The external voltage source at time t; without external resistance the
// varied electrode follows it at once.
void UpdateSourcePotential(SimulatorState& state, double t);

// Writes every nonnegative fixed edge concentration into its edge node.
void ApplyFixedEdgeConcentrations(SimulatorState& state);

// sigma[k] of every edge: its free surface charge plus the charge of the
// interface traps on both sides of it.
void SumInterfaceCharges(SimulatorState& state);

// Integrates the space charge of phase 0 into field and potential, sets the
// electrode charges, each layer's uniform field increment and potential
// offset (applied node by node in phase 6) and the threshold concentrations.
void SolveFieldAndPotential(SimulatorState& state);

// sum over the layers of d_L / (eps0 eps_L): the stack's inverse capacitance per area, m^2/F.
double StackInverseCapacitance(const SimulatorState& state);

} // namespace drift
