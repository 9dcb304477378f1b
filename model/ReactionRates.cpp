// Phases 1 and 2: local process rates and the divergence of the currents.
#include "model/ReactionRates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/NodeLoops.h"
#include "model/PhaseNodes.h"
#include "model/SpatialGrid.h"
#include "model/TransportQuantities.h"
#include "model/numerics/TimeDependence.h"

namespace drift {
namespace {

constexpr double kIncrementSmoothingFactor = 0.1;
constexpr double kNodeSmoothingScale = 1e20;

// A profile that is missing or too short is skipped, so the stored profiles can be left out
// without changing the rates added to carriers and traps.
void StoreProcessRate(std::vector<std::vector<double>>& profiles, size_t p, int j, double R)
{
    if (p < profiles.size() && static_cast<size_t>(j) < profiles[p].size())
        profiles[p][j] = R;
}

// The node context of phase 1.
struct NodeRates {
    SimulatorState& state;
    const LayerData& data;
    LayerArrays& layer;
    int L;
    int j;

    double n(int c) const { return layer.carriers[c].n[j]; }
    // The layer is held by reference, so even a const NodeRates writes into the rate arrays.
    double& rate(int c) const { return layer.carriers[c].rate[j]; }
    double& trapRate(int t, int k) const { return layer.traps[t].states[k].rate[j]; }
    double trapN(int t, int k) const { return layer.traps[t].states[k].N[j]; }

    bool Defined(int c) const { return c >= 0 && c < data.CarrierCount(); }
    // A carrier held at a fixed concentration at this edge node stops every
    // process it takes part in there.
    bool Fixed(int c) const
    {
        // A negative fixed concentration means the edge is free, while zero counts as fixed. The
        // index is used unchecked, so Defined has to be tested first.
        const CarrierArrays& carrier = layer.carriers[c];
        return (j == 0 && carrier.fixedLeft >= 0.0) || (j == layer.nodeCount - 1 && carrier.fixedRight >= 0.0);
    }
    // The order of the tests matters: both indices are checked before Fixed uses them to reach the
    // carrier arrays.
    bool Active(int a, int b) const { return Defined(a) && Defined(b) && !Fixed(a) && !Fixed(b); }
    // A trap with an SRH index gets its occupation from SetSrhOccupation and its carrier rates
    // from the SRH loop, so applying its captures and releases one by one would count them twice.
    bool Kinetic(int t) const { return data.trapKinetics[t] != 0 && data.trapSrhIndex[t] < 0; }
};

// Exponential absorption: the rate is alpha times the flux that remains at this depth. With alpha
// = 1e7 per metre, a node 100 nm deep gets exp(-1), about 37 % of the value at the lit edge.
double ContinuousPhotogeneration(const NodeRates& node, int component)
{
    const SimulatorState& state = node.state;
    const StackValues& stack = state.grid.stack;
    const bool pulses = state.system.photonTimeType == kPhotonFluxPulseTrain;
    const double constant = stack.photonFluxConstant[component][node.L];
    // With a pulse train the varying flux is left out of the continuous rate, and the constant
    // part still counts.
    const double varying = pulses ? 0.0 : stack.photonFluxVarying[component][node.L];
    if (!(constant > 0.0 || varying > 0.0))
        return 0.0;
    const LayerArrays& layer = node.layer;
    // Depth is counted from this layer's own edge on the lit side, so the flux stored for the
    // layer has to be the one that enters it there.
    const double depth =
        state.system.leftEdgeExposed ? layer.x[node.j] - layer.x[0] : layer.x[layer.nodeCount - 1] - layer.x[node.j];
    const double alpha = state.system.absorption[component][node.L];
    return alpha * (constant + varying) * std::exp(-alpha * depth);
}

// Clears the rates of the nodes begin..end-1 and finds at each the largest
// magnitude of the charge densities of its carriers and trap states, in
// that order.
void ClearRatesAndFindChargeScale(const LayerData& data, LayerArrays& layer, int begin, int end)
{
    double* __restrict largest = layer.maxNodeCharge.data();
    // The maximum is built up over several scans, so it has to start from zero in this range
    // before the first carrier is scanned.
    for (int j = begin; j < end; ++j)
        largest[j] = 0.0;
    const auto scan = [&](int charge, const double* __restrict n, double* __restrict rate) {
        for (int j = begin; j < end; ++j) {
            // Densities enter with their charge number: a doubly charged species at 1e20 counts as
            // 2e20, a neutral one as 0, though its rate is cleared all the same.
            largest[j] = std::max(largest[j], std::fabs(charge * n[j]));
            rate[j] = 0.0;
        }
    };
    for (int c = 0; c < data.CarrierCount(); ++c)
        scan(data.carrierCharge[c], layer.carriers[c].n.data(), layer.carriers[c].rate.data());
    for (int t = 0; t < data.TrapCount(); ++t)
        for (size_t k = 0; k < layer.traps[t].states.size(); ++k)
            scan(data.trapStateCharges[t][k], layer.traps[t].states[k].N.data(), layer.traps[t].states[k].rate.data());
}

bool HasLocalProcesses(const LayerData& d)
{
    return !d.transformRate.empty() || !d.generationModel.empty() || !d.photoYieldModel.empty() ||
        !d.recombinationModel.empty() || !d.srhTrap.empty() || !d.captureTrap.empty() || !d.releaseTrap.empty();
}

void AddTransformations(const NodeRates& node)
{
    const LayerData& d = node.data;
    for (size_t p = 0; p < d.transformRate.size(); ++p) {
        const int a = d.transformCarriers[0][p], b = d.transformCarriers[1][p];
        // First order in carrier a. A rate of 1e3 per second at a density of 1e20 moves 1e23 per
        // second from a to b, leaving their sum unchanged.
        const double R = node.Active(a, b) ? d.transformRate[p] * node.n(a) : 0.0;
        // The rate is stored before the zero test, so a process that has stopped overwrites the
        // value of an earlier pass with 0. The other processes follow the same order.
        StoreProcessRate(node.layer.processRates.transformation, p, node.j, R);
        if (R == 0.0)
            continue;
        node.rate(a) -= R;
        node.rate(b) += R;
    }
}

// Generation driven by the particle flux of the first carrier, scaled by prefactor * exp(-b / E).
// At E = b / 2 the exponential is exp(-2), about 0.135.
double FieldDrivenGeneration(const NodeRates& node, size_t p, int first)
{
    const LayerData& d = node.data;
    const double E = std::fabs(node.layer.field[node.j]);
    const double b = d.generationExpParam[p];
    const int z = d.carrierCharge[first];
    // Below 0.002 * b the exponential is under exp(-500), so the rate is taken as zero; for b >= 0
    // the strict comparison also keeps E = 0 out of the division. The lower field limit is
    // excluded and the upper included, so two processes with adjoining ranges do not both act at
    // the shared value. Neutral carriers are excluded because the flux divides by z.
    if (z == 0 || !(E > 0.002 * b && E > d.generationEmin[p] && E <= d.generationEmax[p]))
        return 0.0;
    // Dividing the current density by the carrier's charge gives a particle flux; the magnitude is
    // taken because the direction of flow does not matter here.
    const double flux = std::fabs(node.layer.carriers[first].current[node.j] / (z * phys::ElementaryCharge));
    return flux * d.generationPrefactor[p] * std::exp(-b / E);
}

void AddGeneration(const NodeRates& node)
{
    const LayerData& d = node.data;
    for (size_t p = 0; p < d.generationModel.size(); ++p) {
        const int a = d.generationCarriers[0][p], b = d.generationCarriers[1][p];
        double R = 0.0;
        if (node.Active(a, b))
            R = d.generationModel[p] == 1 ? FieldDrivenGeneration(node, p, a) : d.generationRate[p];
        // Model 1 follows the local field and current; any other model uses the entered rate, the
        // same at each node where both carriers are active.
        StoreProcessRate(node.layer.processRates.generation, p, node.j, R);
        if (R == 0.0)
            continue;
        node.rate(a) += R;
        node.rate(b) += R;
    }
}

// One yield for all marked components (model 0); processes with a yield per
// component (model 1) add no continuous rate.
void AddPhotogeneration(const NodeRates& node)
{
    const LayerData& d = node.data;
    const int components = node.state.system.ComponentCount();
    for (size_t p = 0; p < d.photoYieldModel.size(); ++p) {
        const int a = d.photoCarriers[0][p], b = d.photoCarriers[1][p];
        double R = 0.0;
        if (d.photoYieldModel[p] == 0 && node.Active(a, b)) {
            const std::vector<double>& yields = d.photoComponentYields[p];
            for (int s = 0; s < components; ++s) {
                // Components beyond the end of the yield list fall back to the common yield: with
                // a list of two and three components, s = 2 uses photoYield[p].
                const double yield = s < static_cast<int>(yields.size()) ? yields[s] : d.photoYield[p];
                if (yield != 0.0)
                    R += yield * ContinuousPhotogeneration(node, s);
            }
        }
        StoreProcessRate(node.layer.processRates.photogeneration, p, node.j, R);
        if (R == 0.0)
            continue;
        node.rate(a) += R;
        node.rate(b) += R;
    }
}

// Returns the factor that AddRecombination multiplies by both densities. An unlisted model gives 0
// and so removes nothing in that step.
double RecombinationCoefficient(const NodeRates& node, size_t p, int a, int b)
{
    const LayerData& d = node.data;
    switch (d.recombinationModel[p]) {
    case 0: return d.recombinationCrossSection[p] * d.recombinationVelocity[p];
    case 1:
        // Langevin form: the sum of the mobilities times charge over permittivity. Two mobilities
        // of 1e-8 m²/(V s), unit charge and a relative permittivity of 3 give about 1.2e-16 m³/s.
        // The mobilities are read at the node, so the coefficient can vary across the layer.
        return (node.layer.carriers[a].mobility[node.j] + node.layer.carriers[b].mobility[node.j]) *
            std::abs(d.carrierCharge[a]) * phys::ElementaryCharge * d.inverseEpsilon;
    case 2: return d.recombinationCoefficient[p];
    default: return 0.0;
    }
}

void AddRecombination(const NodeRates& node)
{
    const LayerData& d = node.data;
    for (size_t p = 0; p < d.recombinationModel.size(); ++p) {
        const int a = d.recombinationCarriers[0][p], b = d.recombinationCarriers[1][p];
        const double R = node.Active(a, b) ? node.n(a) * RecombinationCoefficient(node, p, a, b) * node.n(b) : 0.0;
        StoreProcessRate(node.layer.processRates.recombination, p, node.j, R);
        if (R == 0.0)
            continue;
        node.rate(a) -= R;
        node.rate(b) -= R;
    }
}

// Quasi-equilibrium occupation of the traps of every SRH recombination.
void SetSrhOccupation(const NodeRates& node)
{
    const LayerData& d = node.data;
    for (size_t s = 0; s < d.srhTrap.size(); ++s) {
        const int a = d.srhPrimary[s], b = d.srhSecondary[s];
        if (!node.Defined(a) || !node.Defined(b))
            continue;
        const double ca = d.srhCaptureCoefPrimary[s], cb = d.srhCaptureCoefSecondary[s];
        const double n1 = d.srhN1[s], p1 = d.srhP1[s];
        // The filled share is (ca n(a) + cb p1) over this sum. With ca = cb = 1, n(a) = 3, n1 = 1,
        // n(b) = 5 and p1 = 1 the sum is 10 and the numerator 4, so 40 % of the traps hold the
        // captured state.
        const double denominator = ca * (node.n(a) + n1) + cb * (node.n(b) + p1);
        // Without a positive denominator no share can be formed, and both states keep the
        // occupation they had.
        if (!(denominator > 0.0))
            continue;
        TrapArrays& trap = node.layer.traps[d.srhTrap[s]];
        const double total = trap.total[node.j];
        const double captured = (ca * node.n(a) + cb * p1) * total / denominator;
        trap.states[d.srhStateAfter[s]].N[node.j] = captured;
        // Taking the remainder keeps the two states adding up to the trap total at this node.
        trap.states[d.srhStateBefore[s]].N[node.j] = total - captured;
    }
}

// Works for SRH traps too: whether the trap is kinetic is left to the caller, because the SRH loop
// needs this rate for its net value.
double CaptureRate(const NodeRates& node, size_t p)
{
    const LayerData& d = node.data;
    const int c = d.captureCarrier[p], t = d.captureTrap[p], k = d.captureStates[0][p];
    if (!node.Defined(c) || t < 0 || k < 0 || node.Fixed(c))
        return 0.0;
    return node.trapN(t, k) * d.captureCoefficient[p] * node.n(c);
}

double ReleaseCoefficient(const LayerData& d, size_t p)
{
    // Models 1 and 2 read releaseCoefficient, while any other model reads the coefficient as
    // given.
    return (d.releaseModel[p] == 1 || d.releaseModel[p] == 2) ? d.releaseCoefficient[p] : d.releaseCoefficientGiven[p];
}

double ReleaseRate(const NodeRates& node, size_t p)
{
    const LayerData& d = node.data;
    const int c = d.releaseCarrier[p], t = d.releaseTrap[p], k = d.releaseStates[0][p];
    if (!node.Defined(c) || t < 0 || k < 0 || node.Fixed(c))
        return 0.0;
    return node.trapN(t, k) * ReleaseCoefficient(d, p);
}

void AddTrapProcesses(const NodeRates& node)
{
    const LayerData& d = node.data;
    for (size_t p = 0; p < d.captureTrap.size(); ++p) {
        const double R = CaptureRate(node, p);
        StoreProcessRate(node.layer.processRates.capture, p, node.j, R);
        const int t = d.captureTrap[p];
        // R is tested first because a missing trap (t < 0) gives R = 0, which keeps Kinetic from
        // indexing with a negative t. For a trap that is not kinetic the rate has been stored but
        // is not applied.
        if (R == 0.0 || !node.Kinetic(t))
            continue;
        node.rate(d.captureCarrier[p]) -= R;
        // What leaves the state before the capture enters the state after it, so the sum of the
        // trap's state rates does not change.
        node.trapRate(t, d.captureStates[0][p]) -= R;
        node.trapRate(t, d.captureStates[1][p]) += R;
    }
    for (size_t p = 0; p < d.releaseTrap.size(); ++p) {
        const double R = ReleaseRate(node, p);
        StoreProcessRate(node.layer.processRates.release, p, node.j, R);
        const int t = d.releaseTrap[p];
        if (R == 0.0 || !node.Kinetic(t))
            continue;
        // The mirror image of a capture: the carrier gains R while the trap passes from its first
        // listed state to its second.
        node.rate(d.releaseCarrier[p]) += R;
        node.trapRate(t, d.releaseStates[0][p]) -= R;
        node.trapRate(t, d.releaseStates[1][p]) += R;
    }
    for (size_t s = 0; s < d.srhTrap.size(); ++s) {
        const int a = d.srhPrimary[s], b = d.srhSecondary[s];
        const int capture = d.recombinationCapture[d.srhRecombination[s]];
        const int release = d.srhProcesses[0][s];
        double R = 0.0;
        // Net capture is capture minus release, applied equally to both carriers. Rates of 5 and 2
        // give R = 3, lost by each; rates of 2 and 5 give R = -3, and each gains 3. Either process
        // missing (index below 0) leaves R at zero.
        if (node.Active(a, b) && capture >= 0 && release >= 0)
            R = CaptureRate(node, size_t(capture)) - ReleaseRate(node, size_t(release));
        StoreProcessRate(node.layer.processRates.srh, s, node.j, R);
        // This replaces the value AddRecombination stored for the same process earlier at this
        // node.
        StoreProcessRate(node.layer.processRates.recombination, size_t(d.srhRecombination[s]), node.j, R);
        if (R == 0.0)
            continue;
        node.rate(a) -= R;
        node.rate(b) -= R;
    }
}

} // namespace

// Has to run before AddCurrentDivergence, which subtracts from the rates left here.
void ComputeLocalRates(SimulatorState& state, const PhaseShare& share)
{
    RunNodeLoops([&] {
        ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
            const LayerData& data = state.layers[L];
            ClearRatesAndFindChargeScale(data, layer, begin, end);
            // The rates are already cleared at this point, so a layer without processes keeps
            // zeros; the return skips just this layer's range.
            if (!HasLocalProcesses(data))
                return;
            for (int j = begin; j < end; ++j) {
                const NodeRates node{state, data, layer, L, j};
                AddTransformations(node);
                AddGeneration(node);
                AddPhotogeneration(node);
                AddRecombination(node);
                // The SRH occupation has to be set before the trap processes, whose capture and
                // release rates read the state densities.
                SetSrhOccupation(node);
                AddTrapProcesses(node);
            }
        });
    });
}

// Continuity equation: the density changes by the local rate minus dJ/dx / (z e). For z = -1 a
// divergence of 1.602 A/m³ adds about 1e19 per m³ and second. A neutral carrier keeps its local
// rate, which also avoids dividing by zero.
void SubtractCurrentDivergence(SimulatorState& state, int L, int c, int begin, int end, const ContinuityArrays& arrays)
{
    const int z = state.layers[L].carrierCharge[c];
    if (z == 0)
        return;
    const LayerArrays& layer = state.grid.layers[L];
    CarrierArrays& carrier = state.grid.layers[L].carriers[c];
    // The caller selects the current and rate arrays through member pointers, so the same code
    // serves plain and smoothed quantities. The two must be different arrays, as __restrict
    // promises.
    const double* __restrict current = (carrier.*arrays.current).data();
    double* __restrict rate = (carrier.*arrays.rate).data();
    const double charge = z * phys::ElementaryCharge;
    CentralDerivatives(
        layer, begin, end, [&](int j) { return current[j]; },
        [&](int j, double divergence) { rate[j] -= divergence / charge; });
}

// The largest smoothing factor of the carriers at the node: factors of 0.1 and 0.4 give 0.4.
// Without carriers it is 1, which means no smoothing.
double LocalRateFactor(const LayerArrays& layer, int j)
{
    if (layer.carriers.empty())
        return 1.0;
    double factor = 0.0;
    for (const CarrierArrays& carrier : layer.carriers)
        factor = std::max(factor, carrier.rateSmoothing[j].alpha);
    return factor;
}

void SmoothNodeRatesInTime(LayerArrays& layer, int j, SmoothingStatistics& statistics)
{
    for (CarrierArrays& carrier : layer.carriers) {
        AdaptiveSmoothingState& smoothing = carrier.rateSmoothing[j];
        AdaptiveSmoothingStep(kNodeSmoothingScale, carrier.rate[j], smoothing, statistics, kIncrementSmoothingFactor);
        const double a = smoothing.alpha;
        // Exponential average with the carrier's own factor, read after the step above has run:
        // with a = 0.1, an old value of 10 and a new one of 20 give 11.
        carrier.currentSmoothed[j] = (1.0 - a) * carrier.currentSmoothed[j] + a * carrier.current[j];
    }
    // Local processes couple the carriers, so their local rates share one factor; equal gains of a
    // pair are then weighted equally. This needs a second loop, after each carrier's alpha has
    // been updated.
    const double a = LocalRateFactor(layer, j);
    for (CarrierArrays& carrier : layer.carriers)
        carrier.localRateSmoothed[j] = (1.0 - a) * carrier.localRateSmoothed[j] + a * carrier.localRate[j];
}

void ComputeSmoothedRates(SimulatorState& state, int L, int c, int begin, int end)
{
    CarrierArrays& carrier = state.grid.layers[L].carriers[c];
    // Starting from a fresh copy of the smoothed local rate keeps repeated calls from subtracting
    // the divergence twice.
    std::copy(carrier.localRateSmoothed.begin() + begin, carrier.localRateSmoothed.begin() + end,
              carrier.rateSmoothed.begin() + begin);
    SubtractCurrentDivergence(state, L, c, begin, end, kSmoothedRateContinuity);
}

void AddCurrentDivergence(SimulatorState& state, const PhaseShare& share)
{
    RunNodeLoops([&] {
        const bool smoothing = KeepsSmoothingState(state);
        // Each thread adds to the statistics of its own share, so the loop needs no locking.
        SmoothingStatistics& statistics = state.shares[share.thread].rateStatistics;
        ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
            // Edge nodes are left out and keep the rate from ComputeLocalRates; a share without
            // interior nodes has nothing to do in this layer.
            const InteriorRange interior = InteriorOf(begin, end, layer.nodeCount);
            if (interior.begin >= interior.end)
                return;
            for (int c = 0; c < state.layers[L].CarrierCount(); ++c) {
                CarrierArrays& carrier = layer.carriers[c];
                // The local part has to be saved before the next step, which subtracts the
                // divergence in place; afterwards the two can no longer be told apart.
                if (smoothing)
                    std::copy(carrier.rate.begin() + interior.begin, carrier.rate.begin() + interior.end,
                              carrier.localRate.begin() + interior.begin);
                SubtractCurrentDivergence(state, L, c, interior.begin, interior.end);
            }
            // Each node's time smoothing once its carriers' rates are complete,
            // node by node in order (the statistics are sums over the nodes).
            if (smoothing)
                for (int j = interior.begin; j < interior.end; ++j)
                    SmoothNodeRatesInTime(layer, j, statistics);
        });
    });
}

} // namespace drift
