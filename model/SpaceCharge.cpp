// Phase 0: the pairs of a photon pulse added at once, and the space charge of
// every node from the concentrations of the previous step.
#include <cmath>

#include "model/NodeLoops.h"
#include "model/PhaseNodes.h"

namespace drift {
namespace {

// Pairs per m^3 that one spectral component's pulse creates at node j.
double PulseGeneration(const SimulatorState& state, int L, int component, int j)
{
    const LayerArrays& layer = state.grid.layers[L];
    const double flux = state.grid.stack.photonFluxVarying[component][L];
    if (!(flux > 0.0))
        return 0.0;
    const double alpha = state.system.absorption[component][L];
    const int last = layer.nodeCount - 1;
    const double depth = state.system.leftEdgeExposed ? layer.x[j] - layer.x[0] : layer.x[last] - layer.x[j];
    return alpha * flux * std::exp(-alpha * depth);
}

double ComponentYield(const LayerData& data, int process, int component)
{
    const std::vector<double>& yields = data.photoComponentYields[process];
    return component < static_cast<int>(yields.size()) ? yields[component] : data.photoYield[process];
}

// At an edge node a process counts only when neither carrier is held at a
// fixed concentration there.
bool FreeAtNode(const LayerArrays& layer, int a, int b, int j)
{
    const CarrierArrays& ca = layer.carriers[a];
    const CarrierArrays& cb = layer.carriers[b];
    if (j == 0 && (ca.fixedLeft >= 0.0 || cb.fixedLeft >= 0.0))
        return false;
    if (j == layer.nodeCount - 1 && (ca.fixedRight >= 0.0 || cb.fixedRight >= 0.0))
        return false;
    return true;
}

void AddPulsePairs(SimulatorState& state, int L, int j)
{
    const LayerData& data = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    const int processes = static_cast<int>(data.photoCarriers[0].size());
    for (int p = 0; p < processes; ++p) {
        const int a = data.photoCarriers[0][p];
        const int b = data.photoCarriers[1][p];
        if (a < 0 || b < 0 || !FreeAtNode(layer, a, b, j))
            continue;
        double pairs = 0.0;
        for (int s = 0; s < state.system.ComponentCount(); ++s) {
            const double generation = PulseGeneration(state, L, s, j);
            const double yield = ComponentYield(data, p, s);
            if (generation != 0.0 && yield != 0.0)
                pairs += yield * generation;
        }
        layer.carriers[a].n[j] += pairs;
        layer.carriers[b].n[j] += pairs;
    }
}

// The space charge of the nodes begin..end-1: at each node its carriers'
// charges in order, then each trap's that counts, as the sum of its states.
// Every trap's own charge density is kept, also of a trap left out of the
// space charge: the layer's output shows it.
void ComputeSpaceCharge(SimulatorState& state, int L, int begin, int end)
{
    const LayerData& data = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    double* __restrict rho = layer.spaceCharge.data();
    for (int j = begin; j < end; ++j)
        rho[j] = 0.0;
    for (int c = 0; c < data.CarrierCount(); ++c) {
        const double* __restrict n = layer.carriers[c].n.data();
        const int z = data.carrierCharge[c];
        for (int j = begin; j < end; ++j)
            rho[j] += z * n[j];
    }
    for (int t = 0; t < data.TrapCount(); ++t) {
        TrapArrays& trap = layer.traps[t];
        double* __restrict trapCharge = trap.chargeDensity.data();
        for (int j = begin; j < end; ++j)
            trapCharge[j] = 0.0;
        for (size_t k = 0; k < trap.states.size(); ++k) {
            const double* __restrict N = trap.states[k].N.data();
            const int q = data.trapStateCharges[t][k];
            for (int j = begin; j < end; ++j)
                trapCharge[j] += q * N[j];
        }
        if (!data.trapInSpaceCharge[t])
            continue;
        for (int j = begin; j < end; ++j)
            rho[j] += trapCharge[j];
    }
}

} // namespace

void AddPhotogenerationAndSpaceCharge(SimulatorState& state, const PhaseShare& share)
{
    RunNodeLoops([&] {
        ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
            if (layer.photonPulseActive)
                for (int j = begin; j < end; ++j)
                    AddPulsePairs(state, L, j);
            ComputeSpaceCharge(state, L, begin, end);
        });
    });
}

} // namespace drift
