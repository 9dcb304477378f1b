#pragma once
// What the profile smoothing phases (7, 8, 10) share: the free range of a
// carrier's profile and the directional pass records bound to the layer's
// grid.
#include "model/PhysicsPhases.h"

namespace drift {

// The edge nodes that a profile pass keeps: an edge is kept when its
// concentration is fixed (and, for currents, when the carrier's interface
// on that side is transparent, which joins the node with its neighbour's).
struct ProfileEdges {
    int keepLeft = 0;
    int keepRight = 0;
    int FreeNodes(int n) const { return n - keepLeft - keepRight; }
};

ProfileEdges ConcentrationEdges(const CarrierArrays& carrier);
ProfileEdges CurrentEdges(const LayerData& data, const CarrierArrays& carrier, int c);

// Clears the pass's proposals (count 0, every node without a slot).
void ResetPass(SmoothingPassArrays& pass, int n);

// Clears the slot of every node the pass proposed for and empties it.
void ForgetProposals(SmoothingPassArrays& pass, int n);

// Profiles with at most this many free nodes are not smoothed.
constexpr int kFewestSmoothedNodes = 4;

} // namespace drift
