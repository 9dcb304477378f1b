// Phases 3 and 4: charge-rate scale and the per-thread limit of the step.
#include "model/StepLimit.h"

#include <algorithm>
#include <cmath>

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

// A carrier's rate smoothed in time (the edge pass did the edge nodes).
double SmoothedCarrierRate(SimulatorState& state, int L, int c, int j)
{
    CarrierArrays& carrier = state.grid.layers[L].carriers[c];
    if (carrier.rateSmoothed.empty())
        return carrier.rate[j];
    if (IsInteriorNode(j, state.grid.layers[L].nodeCount))
        ComputeSmoothedRate(state, L, c, j);
    return carrier.rateSmoothed[j];
}

void FindNodeChargeRate(SimulatorState& state, int L, LayerArrays& layer, int j)
{
    const LayerData& d = state.layers[L];
    double fastest = 0.0, reference = 0.0;
    for (int c = 0; c < d.CarrierCount(); ++c) {
        const CarrierArrays& carrier = layer.carriers[c];
        const double r = SmoothedCarrierRate(state, L, c, j);
        const double q = std::fabs(d.carrierCharge[c] * r);
        if (q > fastest) {
            fastest = q;
            reference = std::fabs(d.carrierCharge[c] * carrier.n[j]);
        }
    }
    for (int t = 0; t < d.TrapCount(); ++t) {
        // Every trap's states follow their smoothed rates in the update,
        // also a trap outside the space charge, which only limits no step.
        TrapArrays& trap = layer.traps[t];
        double sum = 0.0;
        for (size_t k = 0; k < trap.states.size(); ++k) {
            TrapStateArrays& s = trap.states[k];
            sum += d.trapStateCharges[t][k] * SmoothedTrapRate(s, layer, j);
        }
        if (d.trapInSpaceCharge[t] && std::fabs(sum) > fastest) {
            fastest = std::fabs(sum);
            reference = std::fabs(trap.chargeDensity[j]);
        }
    }
    layer.chargeRate[j] = fastest;
    layer.chargeReference[j] = reference;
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
    ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
        for (int j = begin; j < end; ++j)
            FindNodeChargeRate(state, L, layer, j);
    });
}

void FindStepLimit(SimulatorState& state, const PhaseShare& share)
{
    ThreadShare& mine = state.shares[share.thread];
    mine.stepLimit = kNoStepLimit;
    mine.stepLimitSecondary = kNoStepLimit;
    mine.primaryLimitSeen = false;
    const double maxChange = state.system.maxChange;
    if (!(maxChange > 0.0) || maxChange >= kNoStepLimit)
        return; // no relative change bound: no node limits the step
    LimitContext limit{mine, maxChange, state.grid.stack.cutThreshold};
    ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
        for (int j = begin; j < end; ++j)
            LimitNode(state, limit, L, layer, j);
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
