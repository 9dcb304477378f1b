#pragma once
// Rates of change of every carrier concentration and bulk-trap state: the
// local processes (phase 1), the divergence of the carrier currents at the
// interior nodes (phase 2) and, on the main thread after phase 2, the
// continuity of the edge nodes with the currents through the layer edges.
#include "model/SimulatorState.h"

namespace drift {

// Main thread after phase 2: nodes 0, 1, n-2 and n-1 of every layer (every
// node of a layer of fewer than four nodes), and the rates of the free
// surface charges of the edges.
void ComputeEdgeContinuity(SimulatorState& state);

// Subtracts the divergence of carrier c's current at node j (1 <= j <= n-2)
// from its rate; nothing for a carrier of charge number 0.
void SubtractCurrentDivergence(SimulatorState& state, int L, int c, int j);

} // namespace drift
