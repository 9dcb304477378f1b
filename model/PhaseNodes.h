#pragma once
// The nodes of a node phase that one thread takes, layer by layer. Thread k
// of s takes the entries k, k + s, k + 2s, ... of the node work list, which
// lists every layer's nodes in order; within layer L these are the nodes
// first, first + s, ... where first follows from the layer's offset in the
// list. Visiting them per layer lets a phase keep per-layer sums in locals
// and write each thread's result once.
#include "model/PhysicsPhases.h"

namespace drift {

// Calls visit(L, layerArrays, firstNode, stride) for every layer.
template <class Visit> void ForEachLayerShare(SimulatorState& state, const PhaseShare& share, Visit&& visit)
{
    const int stride = static_cast<int>(share.NodeStride());
    const int thread = static_cast<int>(share.FirstNode());
    long long offset = 0;
    for (int L = 1; L <= state.LayerCount(); ++L) {
        LayerArrays& layer = state.grid.layers[L];
        const int first = static_cast<int>(((thread - offset) % stride + stride) % stride);
        visit(L, layer, first, stride);
        offset += layer.nodeCount;
    }
}

// True when node j of an n-node layer is done by the workers (nodes 2 to
// n - 3); the main thread's edge pass does the others.
inline bool IsInteriorNode(int j, int n) { return j >= 2 && j <= n - 3; }

} // namespace drift
