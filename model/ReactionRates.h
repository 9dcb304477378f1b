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
    NodeArray<double> CarrierArrays::*current;
    std::array<double, 2> CarrierArrays::*interfaceCapture;
    NodeArray<double> CarrierArrays::*rate;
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

// Subtracts the divergence of carrier c's current at the nodes begin..end-1
// (1 <= j <= n-2) from its rate, the ones `arrays` names; nothing for a
// carrier of charge number 0.
void SubtractCurrentDivergence(SimulatorState& state, int L, int c, int begin, int end,
                               const ContinuityArrays& arrays = kRateContinuity);

// The factor with which the local rates of every carrier and bulk-trap
// state at node j follow their rates: the largest of the carriers' adaptive
// factors there (1 in a layer without carriers). One factor for all kinds
// keeps what a process takes from one kind equal to what it gives another,
// so the smoothed local rates make and lose no charge.
double LocalRateFactor(const LayerArrays& layer, int j);

// One step of the time smoothing at node j, once its carriers' rates are
// complete (their local rates, before the currents' divergence, in
// localRate): each carrier's factor follows its rate and its smoothed current
// the current with that factor; the smoothed local rates follow with the
// node's shared factor.
void SmoothNodeRatesInTime(LayerArrays& layer, int j, SmoothingStatistics& statistics);

// Phase 3 at the interior nodes begin..end-1 (2 <= j <= n-3): the smoothed
// rates of carrier c from its smoothed local rates and the smoothed currents
// of the neighbours.
void ComputeSmoothedRates(SimulatorState& state, int L, int c, int begin, int end);

} // namespace drift
