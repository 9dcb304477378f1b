#pragma once
// The transport quantities of the nodes, shared by phase 6 (interior nodes)
// and the main thread's edge pass.
#include "model/SimulatorState.h"

namespace drift {

// Applies the step's field and potential correction to nodes begin..end-1
// of layer L and computes there every carrier's mobility, diffusion
// coefficient, gradient and current densities, and the conduction current.
// Node 0 and the last node use the one-sided difference into the layer,
// every other node the central form. Each quantity is computed for the
// whole range at once, carrier by carrier, in the order a node would
// compute it alone, so a node's values do not depend on the range.
void ComputeNodeTransport(SimulatorState& state, int L, int begin, int end);

} // namespace drift
