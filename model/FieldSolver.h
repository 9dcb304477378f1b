#pragma once
// The main thread's share of a time step up to phase 3 that needs the whole
// stack of layers. Call order within a step (all while no phase runs):
//
//   UpdatePhotonFluxes, UpdateSourcePotential  (time of the step's end; the
//                                              time value in a sequence)
//   ApplyFixedEdgeConcentrations
//   SumInterfaceCharges
//   StartFieldIntegration
//   phase 0 (with IntegrateFieldShare)
//   FinishFieldAndPotential
//   phase 6, then ComputeEdgeTransport (BoundaryCurrents.h)
//   (phase 10 and MergeSmoothedCurrents)
//   ComputeExternalCircuit
//   phase 1 with phase 2, then ComputeEdgeContinuity (ReactionRates.h)
//   phase 3
#include "model/PhysicsPhases.h"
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

// The space charge of phase 0 integrated into field and potential, node by
// node in node order: each thread integrates its own nodes right after their
// space charge, on from the carry that the thread of the nodes before hands
// it (the running charge, potential and field), and hands its own on. So
// the nodes' space charge, field and potential stay with the thread that
// computes them in phases 0 and 6, and the sums keep their order whatever
// the thread count.
//
// Main thread before phase 0: the carry into the first node.
void StartFieldIntegration(SimulatorState& state);
// Phase 0, after the share's space charge: waits for the carry of the share
// before (thread - 1), integrates the share's nodes and hands the carry on.
void IntegrateFieldShare(SimulatorState& state, const PhaseShare& share);
// Main thread after phase 0: the electrode charges, each layer's uniform
// field increment and potential offset (applied node by node in phase 6)
// and the threshold concentrations.
void FinishFieldAndPotential(SimulatorState& state);

// sum over the layers of d_L / (eps0 eps_L): the stack's inverse capacitance per area, m^2/F.
double StackInverseCapacitance(const SimulatorState& state);

} // namespace drift
