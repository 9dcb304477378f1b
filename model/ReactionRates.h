#pragma once
// Rates of change of every carrier concentration and bulk-trap state: the
// local processes (phase 1), the divergence of the carrier currents at the
// interior nodes (phase 2) and, on the main thread after phase 2, the
// continuity of the edge nodes with the currents through the layer edges.
//
// With the rates smoothed in time (KeepsSmoothingState) the same continuity
// runs a second time on the smoothed currents into the smoothed rates: the
// edge nodes on the main thread after phase 2, the interior nodes in phase 3.
#include "model/SimulatorState.h"

namespace drift {

// What one continuity pass reads and writes: a carrier's currents and the
// net capture by the interface traps at its edges, into its rates; and
// whether the currents through ohmic surfaces change the free surface
// charges there.
struct ContinuityArrays {
    std::vector<double> CarrierArrays::*current;
    std::array<double, 2> CarrierArrays::*interfaceCapture;
    std::vector<double> CarrierArrays::*rate;
    bool surfaceCharges;
};

constexpr ContinuityArrays kRateContinuity{&CarrierArrays::current, &CarrierArrays::interfaceCaptureRate,
                                           &CarrierArrays::rate, true};
constexpr ContinuityArrays kSmoothedRateContinuity{
    &CarrierArrays::currentSmoothed, &CarrierArrays::interfaceCaptureSmoothed, &CarrierArrays::rateSmoothed, true};

// Main thread after phase 2: nodes 0, 1, n-2 and n-1 of every layer (every
// node of a layer of fewer than four nodes), and the rates of the free
// surface charges of the edges.
void ComputeEdgeContinuity(SimulatorState& state);

// Subtracts the divergence of carrier c's current at node j (1 <= j <= n-2)
// from its rate, the ones `arrays` names; nothing for a carrier of charge
// number 0.
void SubtractCurrentDivergence(SimulatorState& state, int L, int c, int j,
                               const ContinuityArrays& arrays = kRateContinuity);

// One step of the time smoothing at node j, once its rate is complete: the
// node's factor follows the rate, then the smoothed local rate follows
// `localRate` (the rate before the currents' divergence) and the smoothed
// current the current, both with that factor.
void SmoothNodeRateInTime(CarrierArrays& carrier, int j, double localRate, SmoothingStatistics& statistics);

// Phase 3 at an interior node (2 <= j <= n-3): the smoothed rate of carrier
// c from its smoothed local rate and the smoothed currents of the neighbours.
void ComputeSmoothedRate(SimulatorState& state, int L, int c, int j);

} // namespace drift
