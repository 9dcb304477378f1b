// Phases 3 and 4: charge-rate scale and the per-thread limit of the step.
#include "model/StepLimit.h"

#include <algorithm>
#include <cmath>

#include "model/NodeLoops.h"
#include "model/PhaseNodes.h"
#include "model/ReactionRates.h"

namespace drift {
namespace {

// A bulk-trap state's rate smoothed in time, S = (1 - a) S + a r with the
// node's factor for local rates; the rate itself without time smoothing.
double SmoothedTrapRate(TrapStateArrays& s, const LayerArrays& layer, int j)
{
    if (s.rateSmoothed.empty())
        return s.rate[j];
    const double a = LocalRateFactor(layer, j);
    s.rateSmoothed[j] = (1.0 - a) * s.rateSmoothed[j] + a * s.rate[j];
    return s.rateSmoothed[j];
}

// The rates of carrier c that phase 3 compares at the nodes begin..end-1:
// the time-smoothed ones when the rates are smoothed in time (computed here
// for the interior nodes; the edge pass did the edge nodes), else the rates.
const double* CarrierRatesToCompare(SimulatorState& state, int L, int c, int begin, int end)
{
    CarrierArrays& carrier = state.grid.layers[L].carriers[c];
    if (carrier.rateSmoothed.empty())
        return carrier.rate.data();
    const InteriorRange interior = InteriorOf(begin, end, state.grid.layers[L].nodeCount);
    if (interior.begin < interior.end)
        ComputeSmoothedRates(state, L, c, interior.begin, interior.end);
    return carrier.rateSmoothed.data();
}

// Phase 3 at the nodes begin..end-1: at each node the carriers in order and
// then the traps, a later one taking over only with a strictly faster change.
void FindChargeRates(SimulatorState& state, int L, LayerArrays& layer, int begin, int end)
{
    const LayerData& d = state.layers[L];
    double* __restrict fastest = layer.chargeRate.data();
    double* __restrict reference = layer.chargeReference.data();
    for (int j = begin; j < end; ++j)
        fastest[j] = reference[j] = 0.0;
    for (int c = 0; c < d.CarrierCount(); ++c) {
        const double* __restrict rate = CarrierRatesToCompare(state, L, c, begin, end);
        const double* __restrict n = layer.carriers[c].n.data();
        const int z = d.carrierCharge[c];
        for (int j = begin; j < end; ++j) {
            const double q = std::fabs(z * rate[j]);
            const double charge = std::fabs(z * n[j]);
            const bool faster = q > fastest[j];
            reference[j] = faster ? charge : reference[j];
            fastest[j] = faster ? q : fastest[j];
        }
    }
    for (int t = 0; t < d.TrapCount(); ++t) {
        // Every trap's states follow their smoothed rates in the update,
        // also a trap outside the space charge, which only limits no step.
        TrapArrays& trap = layer.traps[t];
        for (int j = begin; j < end; ++j) {
            double sum = 0.0;
            for (size_t k = 0; k < trap.states.size(); ++k)
                sum += d.trapStateCharges[t][k] * SmoothedTrapRate(trap.states[k], layer, j);
            if (d.trapInSpaceCharge[t] && std::fabs(sum) > fastest[j]) {
                fastest[j] = std::fabs(sum);
                reference[j] = std::fabs(trap.chargeDensity[j]);
            }
        }
    }
}

struct LimitContext {
    ThreadShare& share;
    double maxChange;
    double cut;

    void Primary(double dt)
    {
        share.stepLimit = std::min(share.stepLimit, dt);
        share.primaryLimitSeen = true;
    }
    void Secondary(double dt)
    {
        if (!share.primaryLimitSeen)
            share.stepLimitSecondary = std::min(share.stepLimitSecondary, dt);
    }
};

double NodeScale(const SimulatorState& state, const LayerArrays& layer, int j, double cut)
{
    const double reference = layer.chargeReference[j];
    if (state.system.positiveFlag9 != 0 && reference > cut)
        return reference;
    return layer.maxNodeCharge[j];
}

double AveragedScale(const SimulatorState& state, const LayerArrays& layer, int j, double cut)
{
    const int last = layer.nodeCount - 1;
    if (j == 0)
        return (NodeScale(state, layer, 0, cut) + NodeScale(state, layer, 1, cut)) * 0.5;
    if (j == last)
        return (NodeScale(state, layer, last - 1, cut) + NodeScale(state, layer, last, cut)) * 0.5;
    return (NodeScale(state, layer, j - 1, cut) + NodeScale(state, layer, j, cut) +
            NodeScale(state, layer, j + 1, cut)) *
        0.3333333;
}

// Limit from a surface charge sigma (e/m^2) with rate (e/(m^2 s)) at an edge
// whose neighbouring interval is h.
void LimitSurfaceCharge(LimitContext& limit, double scale, double sigma, double rate, double h)
{
    if (rate == 0.0 || !(h > 0.0))
        return;
    if (scale > limit.cut) {
        limit.Primary(limit.maxChange * scale * h / std::fabs(rate));
        return;
    }
    if (std::fabs(sigma) / h > limit.cut)
        limit.Primary(limit.maxChange * std::fabs(sigma / rate));
    else
        limit.Secondary(limit.maxChange * 10.0 * limit.cut * h / std::fabs(rate));
}

double FreeSurfaceCharge(const SimulatorState& state, int edge, double* rate)
{
    if (edge == 1) {
        *rate = state.grid.stack.leftSurfaceChargeRate;
        return state.grid.stack.leftSurfaceCharge.sum + state.grid.stack.leftSurfaceCharge.compensation;
    }
    const LayerArrays& layer = state.grid.layers[edge - 1];
    *rate = layer.surfaceChargeRate;
    return layer.surfaceCharge.sum + layer.surfaceCharge.compensation;
}

void LimitEdge(SimulatorState& state, LimitContext& limit, int L, int side, double scale)
{
    const LayerArrays& layer = state.grid.layers[L];
    const double h = side == 0 ? layer.h[1] : layer.h[layer.nodeCount - 1];
    double rate = 0.0;
    const double sigma = FreeSurfaceCharge(state, L + side, &rate);
    LimitSurfaceCharge(limit, scale, sigma, rate, h);
    LimitSurfaceCharge(limit, scale, layer.interfaceCharge[side], layer.interfaceChargeRate[side], h);
}

// A left-side interface-trap population may fall by at most one half.
void LimitInterfaceTraps(LimitContext& limit, const LayerArrays& layer)
{
    for (const InterfaceTrapArrays& trap : layer.interfaceTraps)
        for (const InterfaceStateValues& s : trap.states[0]) {
            if (s.density > s.threshold && s.rate < 0.0)
                limit.Primary(-0.5 * s.density / s.rate);
        }
}

// LimitNode at the nodes begin..end-1, none of them an edge node: first the
// smallest primary limit, then, when this thread has not seen a primary
// candidate before, the secondary candidates of the nodes before the first
// primary one.
void LimitInnerNodes(const SimulatorState& state, LimitContext& limit, const LayerArrays& layer, int begin, int end)
{
    const double* __restrict reference = layer.chargeReference.data();
    const double* __restrict largest = layer.maxNodeCharge.data();
    const double* __restrict rate = layer.chargeRate.data();
    const bool byReference = state.system.positiveFlag9 != 0;
    const double cut = limit.cut, maxChange = limit.maxChange;
    const auto scale = [&](int j) {
        const auto nodeScale = [&](int i) { return (byReference & (reference[i] > cut)) ? reference[i] : largest[i]; };
        return (nodeScale(j - 1) + nodeScale(j) + nodeScale(j + 1)) * 0.3333333;
    };
    double primary = limit.share.stepLimit;
    bool seen = false;
    for (int j = begin; j < end; ++j) {
        const double s = scale(j);
        const bool isPrimary = (rate[j] != 0.0) & (s > cut);
        const double dt = maxChange * s / rate[j];
        primary = (isPrimary & (dt < primary)) ? dt : primary;
        seen |= isPrimary;
    }
    if (!limit.share.primaryLimitSeen) {
        const double secondaryScale = maxChange * 10.0 * cut;
        double secondary = limit.share.stepLimitSecondary;
        for (int j = begin; j < end; ++j) {
            if (rate[j] == 0.0)
                continue;
            if (scale(j) > cut)
                break;
            secondary = std::min(secondary, secondaryScale / rate[j]);
        }
        limit.share.stepLimitSecondary = secondary;
    }
    limit.share.stepLimit = primary;
    limit.share.primaryLimitSeen = limit.share.primaryLimitSeen || seen;
}

void LimitNode(SimulatorState& state, LimitContext& limit, int L, const LayerArrays& layer, int j)
{
    const double scale = AveragedScale(state, layer, j, limit.cut);
    const double rate = layer.chargeRate[j];
    if (rate != 0.0) {
        if (scale > limit.cut)
            limit.Primary(limit.maxChange * scale / rate);
        else
            limit.Secondary(limit.maxChange * 10.0 * limit.cut / rate);
    }
    if (j == 0)
        LimitEdge(state, limit, L, 0, scale);
    if (j == layer.nodeCount - 1)
        LimitEdge(state, limit, L, 1, scale);
    if (j == 0)
        LimitInterfaceTraps(limit, layer);
}

} // namespace

void FindFastestChargeChange(SimulatorState& state, const PhaseShare& share)
{
    RunNodeLoops([&] {
        ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
            FindChargeRates(state, L, layer, begin, end);
        });
    });
}

void FindStepLimit(SimulatorState& state, const PhaseShare& share)
{
    RunNodeLoops([&] {
        ThreadShare& mine = state.shares[share.thread];
        mine.stepLimit = kNoStepLimit;
        mine.stepLimitSecondary = kNoStepLimit;
        mine.primaryLimitSeen = false;
        const double maxChange = state.system.maxChange;
        if (!(maxChange > 0.0) || maxChange >= kNoStepLimit)
            return; // no relative change bound: no node limits the step
        LimitContext limit{mine, maxChange, state.grid.stack.cutThreshold};
        ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
            // The edge nodes with their surface charges, in node order.
            const int last = layer.nodeCount - 1;
            int j = begin;
            if (j == 0 && j < end)
                LimitNode(state, limit, L, layer, j++);
            const int innerEnd = std::min(end, last);
            if (j < innerEnd)
                LimitInnerNodes(state, limit, layer, j, innerEnd);
            if (last > 0 && begin <= last && end == last + 1)
                LimitNode(state, limit, L, layer, last);
        });
    });
}

double CombinedStepLimit(const SimulatorState& state)
{
    double primary = kNoStepLimit, secondary = kNoStepLimit;
    for (int k = 0; k < state.threads.threadCount; ++k) {
        primary = std::min(primary, state.shares[k].stepLimit);
        secondary = std::min(secondary, state.shares[k].stepLimitSecondary);
    }
    return primary < kNoStepLimit ? primary : secondary;
}

} // namespace drift
