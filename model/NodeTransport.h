#pragma once
// The transport quantities of one node, shared by phase 6 (interior nodes)
// and the main thread's edge pass.
#include "model/SimulatorState.h"

namespace drift {

// Applies the step's field and potential correction to node j of layer L and
// computes every carrier's mobility, diffusion coefficient, gradient and
// current densities there, and the conduction current. Node 0 and the last
// node use the one-sided difference into the layer, every other node the
// central form.
void ComputeNodeTransport(SimulatorState& state, int L, int j);

} // namespace drift
