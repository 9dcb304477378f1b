#pragma once
// Transport quantities of the edge nodes of every layer (nodes 0, 1, n-2 and
// n-1; every node of a layer of fewer than four nodes), computed by the main
// thread after phase 6, and the carrier currents through the layer edges by
// each carrier's interface transmission.
#include "model/SimulatorState.h"

namespace drift {

// Interface transmission codes of a carrier at a layer edge.
namespace transmission {
constexpr int Blocking = 0;
constexpr int Ohmic = 1;
constexpr int Transparent = 2;
constexpr int Barrier = 3;
} // namespace transmission

void ComputeEdgeTransport(SimulatorState& state);

} // namespace drift
