/*
 * Turns space charge and interface charge into potential and field along the stack, and sets the
 * inputs that go with them: source potential, photon flux per layer and held edge concentrations.
 * The integration is one running sum from left to right, split over the threads, each share
 * continuing from the carry its predecessor publishes. It first runs as if the left end carried no
 * electrode charge; the finishing step then finds the electrode charges and a constant correction
 * per layer. SumInterfaceCharges and StartFieldIntegration must precede the shares, and
 * FinishFieldAndPotential must follow the last of them.
 */
#include "model/FieldSolver.h"

#include "model/NodeLoops.h"
#include "model/PhaseNodes.h"
#include "model/PhaseWait.h"
#include "model/SourceRate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/numerics/TimeDependence.h"

namespace drift {
namespace {

double PairValue(const CompensatedPair& pair)
{
    return pair.sum + pair.compensation;
}

// Threshold of a species of charge number z: n_cut / |z|, n_cut for z = 0.
double ChargeThreshold(double cut, int z)
{
    return z == 0 ? cut : cut / std::abs(z);
}

// Integrates nodes begin..end-1 of layer L (end > begin) on from `run`, the
// carry of the node before; the layer's first node starts from the previous
// layer's last one and the charge of the edge between them.
void IntegrateNodes(SimulatorState& state, int L, int begin, int end, FieldCarry& run)
{
    LayerArrays& layer = state.grid.layers[L];
    const double K = state.layers[L].inverseEpsilon;
    const double e = phys::ElementaryCharge;
    // Each node's potential, charge and field follow from the previous
    // node's: the running values stay in registers, and what each interval
    // adds to them is computed first for a block of intervals at once.
    const double* __restrict h = layer.h.data();
    const double* __restrict rho = layer.spaceCharge.data();
    double* __restrict potential = layer.potential.data();
    double* __restrict field = layer.field.data();
    const double Ke = K * e;
    double charge = run.charge;
    double phi = run.potential;
    double E = run.field;
    int next = begin;
    if (begin == 0) {
        const double sigma = state.grid.stack.edgeCharge[L];
        charge += sigma;
        // The displacement field/K, not the field, carries over between layers, and it jumps by
        // the charge on the edge. Dividing by the previous layer's K and multiplying by this one's
        // does that; the potential itself is continuous.
        E = K * (e * sigma + run.field / run.inverseEps);
        potential[0] = phi;
        field[0] = E;
        next = 1;
    }
    constexpr int kBlock = 256;
    double weight[kBlock], shape[kBlock], chargeStep[kBlock], fieldStep[kBlock];
    for (int first = next; first < end; first += kBlock) {
        const int count = std::min(kBlock, end - first);
        for (int i = 0; i < count; ++i) {
            const int j = first + i;
            const double a = rho[j - 1];
            const double b = rho[j];
            weight[i] = Ke * h[j];
            // Charge density is taken as linear between nodes, so the charge integrated twice over
            // the interval is (2a + b) h^2 / 6, one factor h being in weight. With a = 3, b = 6
            // and h = 2, shape is 4 and chargeStep is 9.
            shape[i] = (2.0 * a + b) * h[j] / 6.0;
            chargeStep[i] = (a + b) * 0.5 * h[j];
            fieldStep[i] = Ke * (a + b) * 0.5 * h[j];
        }
        for (int i = 0; i < count; ++i) {
            // The potential step needs the charge up to the interval's left node, so it has to
            // come before charge is advanced.
            phi = phi - weight[i] * (shape[i] + charge);
            charge += chargeStep[i];
            E = E + fieldStep[i];
            potential[first + i] = phi;
            field[first + i] = E;
        }
    }
    run = {charge, phi, E, K};
}

// The carry that share `thread` hands on, once it is there.
FieldCarry AwaitCarry(FieldChain& chain, int thread)
{
    // Per waiting thread: a share is run by one thread at a time.
    thread_local SpinBudget budget;
    FieldChain::Slot& slot = chain.slots[thread];
    // The round number tells this integration's carry from the one left by the previous
    // integration. The carry may be read only after the slot's round has reached the chain's.
    for (uint32_t seen = slot.round.Load(); seen != chain.round;)
        seen = AwaitChange(slot.round, seen, budget);
    return slot.carry;
}

// Closes the problem with the total charge Q of the stack, in units of e/m^2: in each
// configuration the two electrode charges add up to -Q. With Q = 5 and an increment of 2, the left
// electrode gets 2 and the right one -7.
void SetElectrodeCharges(SimulatorState& state, double totalCharge, double lastPotential)
{
    StackValues& stack = state.grid.stack;
    double increment = 0.0; // D0, e/m^2
    switch (state.system.electrodeConfiguration) {
    case 0:
        stack.leftPotential = {};
        stack.leftElectrodeCharge = -totalCharge;
        stack.rightElectrodeCharge = 0.0;
        increment = -totalCharge;
        break;
    // Without a left electrode the integration's zero starting field already holds, so no
    // increment is needed. The right electrode is the zero of potential, which puts the left end
    // at minus the integrated potential.
    case 1:
        stack.leftPotential = {-lastPotential, 0.0};
        stack.rightPotential = {};
        stack.leftElectrodeCharge = 0.0;
        stack.rightElectrodeCharge = -totalCharge;
        break;
    default: {
        // The increment makes the integrated potential at the right end meet the right
        // electrode's. A uniform displacement D0 lowers the potential there by e D0 times the sum
        // of K d, hence the division. A stack without thickness keeps an increment of 0.
        const double inverseCapacitance = StackInverseCapacitance(state);
        if (inverseCapacitance > 0.0)
            increment =
                (lastPotential - PairValue(stack.rightPotential)) / (phys::ElementaryCharge * inverseCapacitance);
        stack.leftElectrodeCharge = increment;
        stack.rightElectrodeCharge = -increment - totalCharge;
        break;
    }
    }
    if (state.system.electrodeConfiguration == 1)
        return;
    // The correction is stored per layer instead of being added to each node: a constant field,
    // and the potential drop accumulated up to the layer's left edge.
    double offset = 0.0;
    for (int L = 1; L <= state.LayerCount(); ++L) {
        LayerArrays& layer = state.grid.layers[L];
        layer.fieldIncrement = state.layers[L].inverseEpsilon * increment * phys::ElementaryCharge;
        layer.potentialOffset = offset;
        offset += state.layers[L].layerThickness * layer.fieldIncrement;
    }
    if (state.system.electrodeConfiguration == 0)
        stack.rightPotential = stack.leftPotential;
}

// The maximum includes its own previous value, so the thresholds never fall as long as f stays the
// same. Needs the electrode charges of the same integration, and leaves the maximum alone for a
// stack of no length.
void UpdateThresholds(SimulatorState& state)
{
    StackValues& stack = state.grid.stack;
    const double X = stack.length;
    if (X > 0.0)
        stack.maxThreshold = std::max(
            {stack.maxThreshold, std::fabs(stack.leftElectrodeCharge) / X, std::fabs(stack.rightElectrodeCharge) / X});
    const double cut = state.system.f * stack.maxThreshold;
    stack.cutThreshold = cut;
    for (int L = 1; L <= state.LayerCount(); ++L) {
        const LayerData& data = state.layers[L];
        LayerArrays& layer = state.grid.layers[L];
        for (int c = 0; c < data.CarrierCount(); ++c)
            layer.carriers[c].threshold = ChargeThreshold(cut, data.carrierCharge[c]);
        for (int t = 0; t < data.TrapCount(); ++t)
            for (size_t k = 0; k < layer.traps[t].states.size(); ++k)
                layer.traps[t].states[k].threshold = ChargeThreshold(cut, data.trapStateCharges[t][k]);
        // Interface trap densities are per area, so the cut per volume is multiplied by the stack
        // length.
        for (int i = 0; i < data.InterfaceTrapCount(); ++i)
            for (auto& side : layer.interfaceTraps[i].states)
                for (size_t k = 0; k < side.size(); ++k)
                    side[k].threshold = ChargeThreshold(cut, data.itrapStateCharges[i][k]) * X;
    }
}

bool IsPulseType(const SimulatorState& state)
{
    return state.system.photonTimeType == kPhotonFluxPulseTrain;
}

} // namespace

// Layers act as capacitors in series, so their K d add up. The result is 0 for a stack without
// thickness, so test it before dividing by it.
double StackInverseCapacitance(const SimulatorState& state)
{
    double sum = 0.0;
    for (int L = 1; L <= state.LayerCount(); ++L)
        sum += state.layers[L].inverseEpsilon * state.layers[L].layerThickness;
    return sum;
}

void UpdatePhotonFluxes(SimulatorState& state, double t)
{
    SystemParameters& system = state.system;
    StackValues& stack = state.grid.stack;
    const int components = system.ComponentCount();
    stack.photonFluxConstant.resize(components); // sized once; no allocation after the first step
    stack.photonFluxVarying.resize(components);
    const double varying = PhotonFluxTimeDependence(t, system.photonTimeType, system.photonTimeParams);
    const double constant = system.photonFlux0;
    // A varying part may be negative: constant 3 with varying -1 is lit with a total of 2, while
    // varying -4 makes every flux zero. For a pulse train one positive part is enough, and the
    // external flux then reports the constant part alone.
    const bool lit = (constant > 0.0 || varying > 0.0) && (IsPulseType(state) || constant + varying > 0.0);
    stack.externalPhotonFlux = lit ? (IsPulseType(state) ? constant : constant + varying) : 0.0;
    const int layers = state.LayerCount();
    const bool fromRight = !system.leftEdgeExposed;
    for (int s = 0; s < components; ++s) {
        double fixedPart = lit ? system.componentWeights[s] * constant : 0.0;
        double varyingPart = lit ? system.componentWeights[s] * varying : 0.0;
        // Walks from the exposed edge inwards, storing the flux that enters each layer before
        // attenuating it for the next. If absorption times thickness is ln 2, the next layer
        // receives half.
        for (int step = 0; step < layers; ++step) {
            const int L = fromRight ? layers - step : step + 1;
            stack.photonFluxConstant[s][L] = fixedPart;
            stack.photonFluxVarying[s][L] = varyingPart;
            const double passing = std::exp(-system.absorption[s][L] * state.layers[L].layerThickness);
            fixedPart *= passing;
            varyingPart *= passing;
        }
    }
    for (int L = 1; L <= layers; ++L) {
        bool active = false;
        for (int s = 0; s < components && IsPulseType(state); ++s)
            active = active || stack.photonFluxVarying[s][L] > 0.0;
        state.grid.layers[L].photonPulseActive = active;
    }
}

// AdvanceCircuit uses the stored source potential as the value at the start of the step, so it
// must run before this overwrites it. With a resistance the electrode lags the source and is moved
// there; without one it takes the source's value at once, with its compensation cleared.
void UpdateSourcePotential(SimulatorState& state, double t)
{
    SystemParameters& system = state.system;
    StackValues& stack = state.grid.stack;
    stack.sourcePotential = SourcePotentialAt(state, t);
    if (system.R > 0.0)
        return;
    CompensatedPair& varied = system.sourceSide == 0 ? stack.leftPotential : stack.rightPotential;
    varied = {stack.sourcePotential, 0.0};
}

void ApplyFixedEdgeConcentrations(SimulatorState& state)
{
    for (int L = 1; L <= state.LayerCount(); ++L) {
        LayerArrays& layer = state.grid.layers[L];
        const int last = layer.nodeCount - 1;
        for (CarrierArrays& carrier : layer.carriers) {
            // A negative value means the edge is not held, so 0 is a valid held concentration. The
            // explicit update skips held nodes, which leaves this value in place.
            if (carrier.fixedLeft >= 0.0)
                carrier.n[0] = carrier.fixedLeft;
            if (carrier.fixedRight >= 0.0)
                carrier.n[last] = carrier.fixedRight;
        }
    }
}

// Edge L lies left of layer L and edge L + 1 right of it, so an inner edge collects trap charge
// from both neighbouring layers. The free surface charges are assigned, not added, which clears
// the sums of the previous call.
void SumInterfaceCharges(SimulatorState& state)
{
    StackValues& stack = state.grid.stack;
    const int layers = state.LayerCount();
    stack.edgeCharge[1] = PairValue(stack.leftSurfaceCharge);
    for (int L = 1; L <= layers; ++L)
        stack.edgeCharge[L + 1] = PairValue(state.grid.layers[L].surfaceCharge);
    for (int L = 1; L <= layers; ++L) {
        const LayerData& data = state.layers[L];
        const LayerArrays& layer = state.grid.layers[L];
        for (int i = 0; i < data.InterfaceTrapCount(); ++i)
            for (int side = 0; side < 2; ++side) {
                const auto& states = layer.interfaceTraps[i].states[side];
                double charge = 0.0;
                for (size_t k = 0; k < states.size(); ++k)
                    charge += data.itrapStateCharges[i][k] * states[k].density;
                stack.edgeCharge[L + side] += charge;
            }
    }
}

void StartFieldIntegration(SimulatorState& state)
{
    FieldChain& chain = state.fieldChain;
    // Makes the carries of the previous round stale, so this must happen before any share starts
    // waiting.
    ++chain.round;
    const StackValues& stack = state.grid.stack;
    chain.start = {};
    chain.start.potential = state.system.electrodeConfiguration == 2 ? PairValue(stack.leftPotential) : 0.0;
}

void IntegrateFieldShare(SimulatorState& state, const PhaseShare& share)
{
    FieldChain& chain = state.fieldChain;
    // Share k waits for share k - 1, so the integration itself runs in thread order. A share
    // without nodes still passes its carry on unchanged; otherwise the later threads would wait
    // forever.
    FieldCarry run = share.thread == 0 ? chain.start : AwaitCarry(chain, share.thread - 1);
    RunNodeLoops([&] {
        ForEachLayerShare(state, share, [&](int L, LayerArrays&, int begin, int end) {
            if (begin < end)
                IntegrateNodes(state, L, begin, end, run);
        });
    });
    FieldChain::Slot& mine = chain.slots[share.thread];
    mine.carry = run;
    // Must come after the carry is written, since the next thread reads the carry as soon as it
    // sees the round.
    mine.round.Store(chain.round);
}

void FinishFieldAndPotential(SimulatorState& state)
{
    // Reads the last slot without waiting, so every share must be done. Its charge lacks the edge
    // right of the last layer, because edge charges are added only where a layer begins.
    const FieldCarry& last = state.fieldChain.slots[state.threads.threadCount - 1].carry;
    const double totalCharge = last.charge + state.grid.stack.edgeCharge[state.LayerCount() + 1];
    SetElectrodeCharges(state, totalCharge, last.potential);
    UpdateThresholds(state);
}

} // namespace drift
