// Main thread after phase 2: continuity of the edge nodes of every layer and
// the rates of the free surface charges of the edges; with the rates smoothed
// in time, the same continuity of the smoothed currents into the smoothed
// rates of the edge nodes.
#include "model/BoundaryCurrents.h"
#include "model/PhaseNodes.h"
#include "model/ReactionRates.h"
#include "model/SpatialGrid.h"
#include "model/TransportQuantities.h"

namespace drift {
namespace {

double& SurfaceChargeRateOfEdge(SimulatorState& state, int edge) // edge k lies before layer k
{
    return edge == 1 ? state.grid.stack.leftSurfaceChargeRate : state.grid.layers[edge - 1].surfaceChargeRate;
}

// Effective current of the edge node: the carrier's current plus what the
// interface traps of that side capture, which leaves the layer through the
// edge (towards -x at the left edge, +x at the right one).
double EffectiveEdgeCurrent(const SimulatorState& state, int L, int c, int side, const ContinuityArrays& arrays)
{
    const CarrierArrays& carrier = state.grid.layers[L].carriers[c];
    const int j = side == 0 ? 0 : state.grid.layers[L].nodeCount - 1;
    const double trapCurrent =
        state.layers[L].carrierCharge[c] * phys::ElementaryCharge * (carrier.*arrays.interfaceCapture)[side];
    return (carrier.*arrays.current)[j] + (side == 0 ? -trapCurrent : trapCurrent);
}

// The edge node joins the neighbour layer's edge node: the divergence across
// the interface goes to the neighbour's node (each of the two joined nodes
// gets it from the pass of the other side).
bool JoinAcrossInterface(SimulatorState& state, int L, int c, int side, double effective,
                         const ContinuityArrays& arrays)
{
    const LayerData& d = state.layers[L];
    const int code = side == 0 ? d.edgeTransmissionA[c] : d.edgeTransmissionB[c];
    const int other = side == 0 ? L - 1 : L + 1;
    const bool inner = other >= 1 && other <= state.LayerCount();
    if (!inner || !(code == transmission::Transparent || code == transmission::Barrier))
        return false;
    const int partner = side == 0 ? d.edgeRefA[c] : d.edgeRefB[c];
    if (partner < 0 || partner >= state.layers[other].CarrierCount())
        return false;
    const int z = state.layers[other].carrierCharge[partner];
    const LayerArrays& here = state.grid.layers[L];
    LayerArrays& there = state.grid.layers[other];
    if (z == 0 || here.nodeCount < 2 || there.nodeCount < 2)
        return true;
    // Nodes a (left of the interface), the joined node, b (right of it).
    const LayerArrays& left = side == 0 ? there : here;
    const LayerArrays& right = side == 0 ? here : there;
    const int leftCarrier = side == 0 ? partner : c;
    const int rightCarrier = side == 0 ? c : partner;
    const int lastLeft = left.nodeCount - 1;
    const double ja = (left.carriers[leftCarrier].*arrays.current)[lastLeft - 1];
    const double jb = (right.carriers[rightCarrier].*arrays.current)[1];
    const double ha = left.h[lastLeft], hb = right.h[1];
    const double divergence = CentralDerivative(ja, effective, jb, hb / ha, ha + hb);
    const int target = side == 0 ? there.nodeCount - 1 : 0;
    (there.carriers[partner].*arrays.rate)[target] -= divergence / (z * phys::ElementaryCharge);
    return true;
}

bool OhmicSurface(const SimulatorState& state, int L, int code, int side)
{
    if (code != transmission::Ohmic)
        return false;
    const bool inner = side == 0 ? L > 1 : L < state.LayerCount();
    const int loneElectrode = side == 0 ? 1 : 0; // the configuration without an electrode on this side
    return inner || state.system.electrodeConfiguration == loneElectrode;
}

void EdgeNodeContinuity(SimulatorState& state, int L, int c, int side, const ContinuityArrays& arrays)
{
    const LayerData& d = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    CarrierArrays& carrier = layer.carriers[c];
    const NodeArray<double>& current = carrier.*arrays.current;
    const int z = d.carrierCharge[c];
    const int last = layer.nodeCount - 1;
    const int j = side == 0 ? 0 : last;
    const double effective = EffectiveEdgeCurrent(state, L, c, side, arrays);
    const int code = side == 0 ? d.edgeTransmissionA[c] : d.edgeTransmissionB[c];
    if (arrays.surfaceCharges && OhmicSurface(state, L, code, side)) {
        const double into = current[j] / phys::ElementaryCharge;
        SurfaceChargeRateOfEdge(state, L + side) += side == 0 ? -into : into;
    }
    if (JoinAcrossInterface(state, L, c, side, effective, arrays) || z == 0)
        return;
    // The edge node's cell is half an interval wide and its neighbour's
    // central difference sees only the node's own current, so the interface
    // traps' part of the effective current counts twice here: what they
    // capture then equals what the carrier loses.
    const double edge = 2.0 * effective - current[j];
    const double divergence = side == 0 ? (current[1] - edge) / layer.h[1] : (edge - current[last - 1]) / layer.h[last];
    (carrier.*arrays.rate)[j] -= divergence / (z * phys::ElementaryCharge);
}

// The continuity of every layer's edge nodes with `arrays`.
void EdgeContinuityPass(SimulatorState& state, const ContinuityArrays& arrays)
{
    for (int L = 1; L <= state.LayerCount(); ++L) {
        const int n = state.grid.layers[L].nodeCount;
        for (int c = 0; c < state.layers[L].CarrierCount(); ++c) {
            ForEachEdgeNode(1, n - 1, n, [&](int j) { SubtractCurrentDivergence(state, L, c, j, j + 1, arrays); });
            EdgeNodeContinuity(state, L, c, 0, arrays);
            EdgeNodeContinuity(state, L, c, 1, arrays);
        }
    }
}

template <class Visit> void ForEachLayerEdgeNode(SimulatorState& state, Visit&& visit)
{
    for (int L = 1; L <= state.LayerCount(); ++L) {
        const int n = state.grid.layers[L].nodeCount;
        ForEachEdgeNode(0, n, n, [&](int j) { visit(state.grid.layers[L], j); });
    }
}

// The time smoothing of the edge nodes, whose rates are complete once the
// unsmoothed pass is over: their factors, local rates and currents follow,
// the net capture of the interface traps at each edge follows with the
// factor of the interface traps' rates, and the smoothed pass gives their smoothed rates (the
// interior nodes get theirs in phase 3, from these smoothed currents too).
void SmoothEdgeRates(SimulatorState& state)
{
    SmoothingStatistics& statistics = state.shares[0].rateStatistics;
    ForEachLayerEdgeNode(state, [&](LayerArrays& layer, int j) { SmoothNodeRatesInTime(layer, j, statistics); });
    const double a = state.grid.stack.interfaceRateFactor;
    for (int L = 1; L <= state.LayerCount(); ++L) {
        LayerArrays& layer = state.grid.layers[L];
        for (CarrierArrays& carrier : layer.carriers)
            for (int side = 0; side < 2; ++side) {
                double& smoothed = carrier.interfaceCaptureSmoothed[side];
                smoothed = (1.0 - a) * smoothed + a * carrier.interfaceCaptureRate[side];
            }
    }
    ForEachLayerEdgeNode(state, [](LayerArrays& layer, int j) {
        for (CarrierArrays& carrier : layer.carriers)
            carrier.rateSmoothed[j] = carrier.localRateSmoothed[j];
    });
    EdgeContinuityPass(state, kSmoothedRateContinuity);
}

} // namespace

void ComputeEdgeContinuity(SimulatorState& state)
{
    state.grid.stack.leftSurfaceChargeRate = 0.0;
    for (int L = 1; L <= state.LayerCount(); ++L)
        state.grid.layers[L].surfaceChargeRate = 0.0;
    const bool smoothing = KeepsSmoothingState(state);
    if (!smoothing) {
        EdgeContinuityPass(state, kRateContinuity);
        return;
    }
    // The edge nodes' local rates before any pass subtracts a divergence
    // (a pass also writes into the joined node of the neighbour layer).
    ForEachLayerEdgeNode(state, [](LayerArrays& layer, int j) {
        for (CarrierArrays& carrier : layer.carriers)
            carrier.localRate[j] = carrier.rate[j];
    });
    // The free surface charges follow the smoothed currents, as the
    // carriers do, so that what leaves the one reaches the other.
    ContinuityArrays unsmoothed = kRateContinuity;
    unsmoothed.surfaceCharges = false;
    EdgeContinuityPass(state, unsmoothed);
    SmoothEdgeRates(state);
}

} // namespace drift
