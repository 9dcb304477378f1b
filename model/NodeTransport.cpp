// Phase 6: field and potential correction, mobilities, diffusion
// coefficients, gradients and current densities of the interior nodes.
#include "model/NodeTransport.h"

#include "model/PhaseNodes.h"
#include "model/TransportQuantities.h"

namespace drift {
namespace {

void CorrectFieldAndPotential(SimulatorState& state, int L, int j)
{
    LayerArrays& layer = state.grid.layers[L];
    const StackValues& stack = state.grid.stack;
    if (state.system.electrodeConfiguration == 1) {
        layer.potential[j] += stack.leftPotential.sum + stack.leftPotential.compensation;
        return;
    }
    layer.field[j] += layer.fieldIncrement;
    layer.potential[j] -= (layer.x[j] - layer.x[0]) * layer.fieldIncrement + layer.potentialOffset;
}

double NodeGradient(const LayerArrays& layer, const CarrierArrays& carrier, int j)
{
    const int last = layer.nodeCount - 1;
    const double threshold = carrier.threshold;
    const double here = AboveThreshold(carrier.n[j], threshold);
    if (j == 0)
        return (AboveThreshold(carrier.n[1], threshold) - here) / layer.h[1];
    if (j == last)
        return (here - AboveThreshold(carrier.n[last - 1], threshold)) / layer.h[last];
    return CentralDerivative(AboveThreshold(carrier.n[j - 1], threshold), here,
                             AboveThreshold(carrier.n[j + 1], threshold), layer.q[j], layer.s[j]);
}

} // namespace

void ComputeNodeTransport(SimulatorState& state, int L, int j)
{
    const LayerData& data = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    const double T = state.system.T;
    CorrectFieldAndPotential(state, L, j);
    const double E = layer.field[j];
    double conduction = 0.0;
    for (int c = 0; c < data.CarrierCount(); ++c) {
        CarrierArrays& carrier = layer.carriers[c];
        const double mu = CarrierMobility(data, c, E, layer.impurity[j], T);
        const double D = CarrierDiffusion(data, c, mu, T);
        const double g = NodeGradient(layer, carrier, j);
        const double n = AboveThreshold(carrier.n[j], carrier.threshold);
        const CarrierCurrent current = CarrierCurrentDensity(data.carrierCharge[c], n, mu, D, E, g);
        carrier.mobility[j] = mu;
        carrier.diffusion[j] = D;
        carrier.gradient[j] = g;
        carrier.driftCurrent[j] = current.drift;
        carrier.diffusionCurrent[j] = current.diffusion;
        carrier.current[j] = current.total;
        conduction += current.total;
    }
    layer.conductionCurrent[j] = conduction;
}

void ComputeTransportQuantities(SimulatorState& state, const PhaseShare& share)
{
    ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
        for (int j = begin; j < end; ++j)
            if (IsInteriorNode(j, layer.nodeCount))
                ComputeNodeTransport(state, L, j);
    });
}

} // namespace drift
