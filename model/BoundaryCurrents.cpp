#include "model/BoundaryCurrents.h"

#include <cmath>

#include "model/NodeTransport.h"
#include "model/PhaseNodes.h"

namespace drift {
namespace {

// The parameters of a carrier's side of a layer: side 0 the left, 1 the right.
struct EdgeSide {
    int code, injectionModel, escapeModel;
    double injection, escapeRatio, electrodeConcentration, electrodeMass, factor, electrodeBarrier, layerBarrier;
    bool schottky;
};

EdgeSide SideOf(const LayerData& d, int c, int side)
{
    if (side == 0)
        return {d.edgeTransmissionA[c], d.injectionCurrentModelA[c], d.injectionRatioModelA[c],
                d.injectionCurrentA[c], d.injectionRatioA[c],        d.electrodeConcentrationA[c],
                d.electrodeMassA[c],    d.electrodeFactorA[c],       d.carrierEa[c],
                d.carrierA[c],          d.edgeFlagA[c] != 0};
    return {d.edgeTransmissionB[c], d.injectionCurrentModelB[c], d.injectionRatioModelB[c],
            d.injectionCurrentB[c], d.injectionRatioB[c],        d.electrodeConcentrationB[c],
            d.electrodeMassB[c],    d.electrodeFactorB[c],       d.carrierEb[c],
            d.carrierB[c],          d.edgeFlagB[c] != 0};
}

// Thermionic emission of a carrier gas of concentration n over a barrier of
// `barrier` eV: z e n sqrt(kT / (2 pi m)) (1 + e barrier / kT) exp(-e barrier / kT).
double GasEmission(const SimulatorState& state, int z, double n, double mass, double barrier)
{
    if (!(mass > 0.0))
        return 0.0;
    const double ratio = barrier / state.system.kTeV;
    return z * phys::ElementaryCharge * n * std::sqrt(state.system.kT / (2.0 * phys::Pi * mass)) * (1.0 + ratio) *
        std::exp(-ratio);
}

// Current density that the electrode injects into the layer (positive into the layer).
double Injection(const SimulatorState& state, const LayerData& d, int c, const EdgeSide& side, double barrier)
{
    const double T = state.system.T;
    const double richardson = d.carrierSign[c] * phys::Richardson * T * T * std::exp(-barrier / state.system.kTeV);
    switch (side.injectionModel) {
    case 1: return GasEmission(state, d.carrierCharge[c], side.electrodeConcentration, side.electrodeMass, barrier);
    case 2: return richardson;
    case 3: return richardson * side.factor;
    default: return side.injection;
    }
}

// Current density with which the layer's carriers at the edge leave it.
double Escape(const SimulatorState& state, const LayerData& d, int c, const EdgeSide& side, double n)
{
    if (side.escapeModel == 1)
        return GasEmission(state, d.carrierCharge[c], n, d.carrierMass[c], side.layerBarrier);
    return d.carrierCharge[c] * phys::ElementaryCharge * side.escapeRatio * n;
}

// The electrode barrier, lowered by the image force when the field drives the
// carrier into the layer.
double EffectiveBarrier(const SimulatorState& state, int L, int c, int side, const EdgeSide& edge, double E)
{
    const int z = state.layers[L].carrierCharge[c];
    const bool intoLayer = side == 0 ? z * E > 0.0 : z * E < 0.0;
    if (!edge.schottky || !intoLayer)
        return edge.electrodeBarrier;
    return edge.electrodeBarrier -
        std::sqrt(phys::ElementaryCharge * std::fabs(E) * state.layers[L].inverseEpsilon / (4.0 * phys::Pi));
}

// Current of a potential barrier at the edge `side` of layer L, in +x direction.
double BarrierCurrent(const SimulatorState& state, int L, int c, int side)
{
    const LayerData& d = state.layers[L];
    const LayerArrays& layer = state.grid.layers[L];
    const int j = side == 0 ? 0 : layer.nodeCount - 1;
    const EdgeSide edge = SideOf(d, c, side);
    const double escape = Escape(state, d, c, edge, layer.carriers[c].n[j]);
    const bool outer = side == 0 ? L == 1 : L == state.LayerCount();
    double into;
    if (outer) {
        into = Injection(state, d, c, edge, EffectiveBarrier(state, L, c, side, edge, layer.field[j])) - escape;
    } else {
        const int other = side == 0 ? L - 1 : L + 1;
        const int partner = side == 0 ? d.edgeRefA[c] : d.edgeRefB[c];
        const LayerData& od = state.layers[other];
        const LayerArrays& ol = state.grid.layers[other];
        double arriving = 0.0;
        if (partner >= 0 && partner < od.CarrierCount()) {
            const int oj = side == 0 ? ol.nodeCount - 1 : 0;
            arriving = Escape(state, od, partner, SideOf(od, partner, 1 - side), ol.carriers[partner].n[oj]);
        }
        into = arriving - escape + 0.5 * layer.carriers[c].current[j] * (side == 0 ? 1.0 : -1.0);
    }
    return side == 0 ? into : -into;
}

void ApplyEdgeRules(SimulatorState& state, int L, int side)
{
    const LayerData& d = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    const int j = side == 0 ? 0 : layer.nodeCount - 1;
    double conduction = 0.0;
    for (int c = 0; c < d.CarrierCount(); ++c) {
        const int code = side == 0 ? d.edgeTransmissionA[c] : d.edgeTransmissionB[c];
        double& current = layer.carriers[c].current[j];
        if (code == transmission::Blocking)
            current = 0.0;
        else if (code == transmission::Barrier)
            current = BarrierCurrent(state, L, c, side);
        conduction += current;
    }
    layer.conductionCurrent[j] = conduction;
}

// The two edge nodes that a transparent interface joins are one node of the
// continuity equation; both carry the mean of their currents, so that what
// leaves one layer enters the other.
void JoinTransparentCurrents(SimulatorState& state, int L)
{
    const LayerData& d = state.layers[L];
    LayerArrays& left = state.grid.layers[L];
    LayerArrays& right = state.grid.layers[L + 1];
    const int last = left.nodeCount - 1;
    for (int c = 0; c < d.CarrierCount(); ++c) {
        const int partner = d.edgeRefB[c];
        if (d.edgeTransmissionB[c] != transmission::Transparent || partner < 0 ||
            partner >= state.layers[L + 1].CarrierCount() ||
            state.layers[L + 1].edgeTransmissionA[partner] != transmission::Transparent)
            continue;
        double& a = left.carriers[c].current[last];
        double& b = right.carriers[partner].current[0];
        const double mean = 0.5 * (a + b);
        left.conductionCurrent[last] += mean - a;
        right.conductionCurrent[0] += mean - b;
        a = mean;
        b = mean;
    }
}

} // namespace

void ComputeEdgeTransport(SimulatorState& state)
{
    for (int L = 1; L <= state.LayerCount(); ++L) {
        const int n = state.grid.layers[L].nodeCount;
        ForEachEdgeNode(0, n, n, [&](int j) { ComputeNodeTransport(state, L, j, j + 1); });
    }
    // The barrier rule reads the other layer's edge current, so every edge
    // node's drift-diffusion current is complete before the rules apply.
    for (int L = 1; L <= state.LayerCount(); ++L) {
        ApplyEdgeRules(state, L, 0);
        ApplyEdgeRules(state, L, 1);
    }
    for (int L = 1; L < state.LayerCount(); ++L)
        JoinTransparentCurrents(state, L);
}

} // namespace drift
