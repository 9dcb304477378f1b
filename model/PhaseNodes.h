#pragma once
// The nodes of a node phase that one thread takes, layer by layer. The node
// work list lists every layer's nodes in order; thread k of s takes the k-th
// of s contiguous blocks of nearly equal length. Contiguous blocks keep each
// thread on cache lines of its own (an interleaved split would make every
// thread write into the lines of all others), and a node's values do not
// depend on which thread computes them. Visiting the blocks per layer lets a
// phase keep per-layer sums in locals and write each thread's result once.
#include <algorithm>

#include "model/PhysicsPhases.h"

namespace drift {

// Calls visit(L, layerArrays, begin, end) for every layer, with the thread's
// nodes begin..end-1 of that layer (an empty range where it has none).
template <class Visit> void ForEachLayerShare(SimulatorState& state, const PhaseShare& share, Visit&& visit)
{
    long long total = 0;
    for (int L = 1; L <= state.LayerCount(); ++L)
        total += state.grid.layers[L].nodeCount;
    const long long threads = static_cast<long long>(share.threadCount);
    const long long blockBegin = total * share.thread / threads;
    const long long blockEnd = total * (share.thread + 1) / threads;
    long long offset = 0;
    for (int L = 1; L <= state.LayerCount(); ++L) {
        LayerArrays& layer = state.grid.layers[L];
        const long long begin = std::clamp(blockBegin - offset, 0LL, static_cast<long long>(layer.nodeCount));
        const long long end = std::clamp(blockEnd - offset, begin, static_cast<long long>(layer.nodeCount));
        visit(L, layer, static_cast<int>(begin), static_cast<int>(end));
        offset += layer.nodeCount;
    }
}

// True when node j of an n-node layer is done by the workers (nodes 2 to
// n - 3); the main thread's edge pass does the others.
inline bool IsInteriorNode(int j, int n)
{
    return j >= 2 && j <= n - 3;
}

// The interior nodes among begin..end-1 of an n-node layer, as a range
// (empty when end <= begin).
struct InteriorRange {
    int begin;
    int end;
};
inline InteriorRange InteriorOf(int begin, int end, int n)
{
    return {std::max(begin, 2), std::min(end, n - 2)};
}

// Calls visit(j) for the nodes begin..end-1 of an n-node layer that are not
// interior, in ascending order, without walking the interior: the main
// thread's edge passes then cost the same on every grid size.
template <class Visit> void ForEachEdgeNode(int begin, int end, int n, Visit&& visit)
{
    for (int j = begin; j < end; ++j) {
        if (IsInteriorNode(j, n)) {
            j = n - 3; // the interior is nodes 2..n-3
            continue;
        }
        visit(j);
    }
}

} // namespace drift
