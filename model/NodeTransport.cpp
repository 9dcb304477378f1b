// Phase 6: field and potential correction, mobilities, diffusion
// coefficients, gradients and current densities of the interior nodes.
#include "model/NodeTransport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/NodeLoops.h"
#include "model/PhaseNodes.h"
#include "model/TransportQuantities.h"

namespace drift {
namespace {

// Adds the correction to the stored values, so each node must pass through here exactly once per
// step; a second call over the same nodes would apply it twice.
void CorrectFieldAndPotential(SimulatorState& state, LayerArrays& layer, int begin, int end)
{
    double* __restrict potential = layer.potential.data();
    // In this configuration the whole layer moves by one potential shift and the field stays
    // unchanged.
    if (state.system.electrodeConfiguration == 1) {
        const CompensatedPair& left = state.grid.stack.leftPotential;
        const double shift = left.sum + left.compensation;
        for (int j = begin; j < end; ++j)
            potential[j] += shift;
        return;
    }
    double* __restrict field = layer.field.data();
    const double* __restrict x = layer.x.data();
    // The distance counts from the layer's node 0, not from `begin`, so the result does not depend
    // on how the layer is split.
    const double x0 = x[0], increment = layer.fieldIncrement, offset = layer.potentialOffset;
    for (int j = begin; j < end; ++j) {
        field[j] += increment;
        // A field raised by a constant lowers the potential linearly with distance: increment 2
        // and offset 1 take 7 off at a distance of 3.
        potential[j] -= (x[j] - x0) * increment + offset;
    }
}

// Reads the field, so the correction must have been applied to these nodes before.
void FillMobility(const LayerData& data, int c, const LayerArrays& layer, double T, double* __restrict mu, int begin,
                  int end)
{
    const double* __restrict field = layer.field.data();
    switch (data.mobilityModel[c]) {
    case 1: {
        const double A = data.mobilityParamA[c], B = data.mobilityParamB[c];
        // Depends on the strength of the field, not its sign: with B = 0.001 fields of 10000 and
        // -10000 both give A * exp(0.1), about 1.105 A.
        for (int j = begin; j < end; ++j)
            mu[j] = A * std::exp(B * std::sqrt(std::fabs(field[j])));
        return;
    }
    case 2:
    case 3:
        for (int j = begin; j < end; ++j)
            mu[j] = CarrierMobility(data, c, field[j], layer.impurity[j], T);
        return;
    default:
        for (int j = begin; j < end; ++j)
            mu[j] = data.mobility[c];
    }
}

void FillDiffusion(const LayerData& data, int c, double T, const double* __restrict mu, double* __restrict D, int begin,
                   int end)
{
    const int z = std::abs(data.carrierCharge[c]);
    // Here one value serves every node. Neutral carriers must take this branch, as the formula
    // below divides by the charge number.
    if (data.diffusionModel[c] != 1 || z == 0) {
        const double value = CarrierDiffusion(data, c, 0.0, T);
        for (int j = begin; j < end; ++j)
            D[j] = value;
        return;
    }
    // Einstein relation, with kT in eV: at 300 K it is about 0.0259, so a mobility of 1 gives
    // 0.0259 for a single charge and half of that for a double one.
    const double kT = phys::BoltzmannEv * T;
    const double charge = z;
    for (int j = begin; j < end; ++j)
        D[j] = kT * mu[j] / charge;
}

void FillGradient(const LayerArrays& layer, const CarrierArrays& carrier, int begin, int end)
{
    const int last = layer.nodeCount - 1;
    const double threshold = carrier.threshold;
    const double* __restrict n = carrier.n.data();
    const double* __restrict h = layer.h.data();
    // The cast lets the gradient be written through the const carrier; this is valid because the
    // caller's arrays are not const themselves.
    double* __restrict g = const_cast<double*>(carrier.gradient.data());
    // The gradient is taken of the same thresholded density that the drift current uses.
    const auto above = [&](int j) { return AboveThreshold(n[j], threshold); };
    int j = begin;
    if (j == 0 && j < end) {
        g[0] = (above(1) - above(0)) / h[1];
        ++j;
    }
    const int centralEnd = end < last + 1 ? end : last;
    CentralDerivatives(layer, j, centralEnd, above, [&](int i, double value) { g[i] = value; });
    j = std::max(j, centralEnd);
    if (j == last && j < end)
        g[last] = (above(last) - above(last - 1)) / h[last];
}

} // namespace

void ComputeNodeTransport(SimulatorState& state, int L, int begin, int end)
{
    if (begin >= end)
        return;
    const LayerData& data = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    const double T = state.system.T;
    CorrectFieldAndPotential(state, layer, begin, end);
    const double* __restrict E = layer.field.data();
    double* __restrict conduction = layer.conductionCurrent.data();
    // The carriers add their currents to this sum, so it must start from zero.
    for (int j = begin; j < end; ++j)
        conduction[j] = 0.0;
    for (int c = 0; c < data.CarrierCount(); ++c) {
        CarrierArrays& carrier = layer.carriers[c];
        double* __restrict mu = carrier.mobility.data();
        double* __restrict D = carrier.diffusion.data();
        // The mobility comes first because the diffusion coefficient may be derived from it.
        FillMobility(data, c, layer, T, mu, begin, end);
        FillDiffusion(data, c, T, mu, D, begin, end);
        FillGradient(layer, carrier, begin, end);
        const int z = data.carrierCharge[c];
        const double* __restrict n = carrier.n.data();
        const double* __restrict g = carrier.gradient.data();
        double* __restrict drift = carrier.driftCurrent.data();
        double* __restrict diffusion = carrier.diffusionCurrent.data();
        double* __restrict total = carrier.current.data();
        const double threshold = carrier.threshold;
        if (z == 0) {
            for (int j = begin; j < end; ++j) {
                // Written explicitly so that no values of an earlier step remain.
                drift[j] = diffusion[j] = total[j] = 0.0;
                conduction[j] += 0.0;
            }
            continue;
        }
        // Drift |z| e n mu E and diffusion -z e D g; zero for z = 0.
        const double driftCharge = std::abs(z) * phys::ElementaryCharge;
        // The sign follows the charge: a density rising with x gives a negative current for
        // positive carriers and a positive one for electrons.
        const double diffusionCharge = -z * phys::ElementaryCharge;
        for (int j = begin; j < end; ++j) {
            const double carriers = AboveThreshold(n[j], threshold);
            // Uses the size of the charge, since negative carriers move against the field but
            // their current still points along it.
            const double jDrift = driftCharge * carriers * mu[j] * E[j];
            const double jDiffusion = diffusionCharge * D[j] * g[j];
            const double jTotal = jDrift + jDiffusion;
            drift[j] = jDrift;
            diffusion[j] = jDiffusion;
            total[j] = jTotal;
            conduction[j] += jTotal;
        }
    }
}

void ComputeTransportQuantities(SimulatorState& state, const PhaseShare& share)
{
    RunNodeLoops([&] {
        ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
            // A thread's share may contain edge nodes; these are left to the main thread's edge
            // pass. If nothing else remains, ComputeNodeTransport returns at once.
            const InteriorRange interior = InteriorOf(begin, end, layer.nodeCount);
            ComputeNodeTransport(state, L, interior.begin, interior.end);
        });
    });
}

} // namespace drift
