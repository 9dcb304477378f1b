/*
 * Fills each layer's starting concentrations and derives one charge scale from them. Trap totals
 * come first, since the trap states are split from them and proportional carriers are scaled by
 * them. The start mode decides how much is written: totals and profiles in every mode, trap states
 * unless a state block supplies the start, carriers and surface charges for a new run alone. The
 * scale is computed separately from the finished concentrations, whatever their source, so these
 * must be in place before that call.
 */
#include "model/InitialState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace drift {

namespace {

// The share that the specified-charge option gives: an absolute value, or
// the fraction kind (1) applied to the total.
double SpecifiedShare(int32_t kind, double specified, double total)
{
    return kind == 1 ? specified * total : specified;
}

// Splits `total` over the states a (index 0) and b (index 1) by the
// initial-charge option; `assign`(state, value) writes one state.
template <typename Assign>
void SplitOverStates(int32_t option, int32_t kind, double specified, double total, int stateCount, Assign assign)
{
    if (stateCount < 1)
        return;
    // Without a specified charge, or with nowhere to put a remainder, state a takes the whole
    // total.
    if (option == 0 || stateCount < 2) {
        assign(0, total);
        return;
    }
    // Option 2 specifies state b, any other nonzero option state a, and the other state gets the
    // rest. With total 10, option 2, kind 1 and specified 0.3, b gets 3 and a gets 7.
    const int given = option == 2 ? 1 : 0;
    const double share = SpecifiedShare(kind, specified, total);
    assign(given, share);
    assign(1 - given, total - share);
}

double RegionValue(const TrapRegion& region, double start, double x)
{
    // The density is flat inside the region, both ends included, and falls off as a Gaussian
    // outside, with its own decay on each side.
    const double end = start + region.width;
    if (x >= start && x <= end)
        return region.maxDensity;
    const double distance = x < start ? start - x : x - end;
    const double decay = x < start ? region.leftDecay : region.rightDecay;
    const double e = -distance * distance * decay;
    // At distance 2 with decay 0.5, e is -2 and the density is about 0.135 of the maximum.
    // Exponents of -200 or less count as zero, as does a negative decay, which would otherwise
    // grow with distance.
    return decay >= 0.0 && e > -200.0 ? region.maxDensity * std::exp(e) : 0.0;
}

void InterfaceTotals(const LayerData& layer, LayerArrays& a)
{
    for (int i = 0; i < layer.InterfaceTrapCount(); ++i) {
        const int32_t placement = layer.itrapPlacement[i];
        // Placement -1 means edge 0 alone, 1 means edge 1 alone and 0 both. Other placements and a
        // nonzero density model leave the totals untouched.
        if (layer.itrapDensityModel[i] != 0 || std::abs(placement) > 1)
            continue;
        if (placement <= 0)
            a.interfaceTraps[i].total[0] = layer.itrapDensity[i];
        if (placement >= 0)
            a.interfaceTraps[i].total[1] = layer.itrapDensity[i];
    }
}

void InterfaceStates(const LayerData& layer, LayerArrays& a)
{
    for (int i = 0; i < layer.InterfaceTrapCount(); ++i) {
        const int32_t placement = layer.itrapPlacement[i];
        if (layer.itrapDensityModel[i] != 0 || std::abs(placement) > 1)
            continue;
        for (int e = 0; e < 2; ++e) {
            if ((e == 0 && placement > 0) || (e == 1 && placement < 0))
                continue;
            auto& states = a.interfaceTraps[i].states[e];
            // Cleared first because the split writes at most states 0 and 1; further states must
            // start at zero.
            for (InterfaceStateValues& s : states)
                s.density = 0.0;
            SplitOverStates(layer.itrapChargeOption[i], layer.itrapSpecifiedKind[i],
                            layer.itrapSpecifiedConcentration[i], a.interfaceTraps[i].total[e],
                            static_cast<int>(states.size()), [&](int s, double v) { states[s].density = v; });
        }
    }
}

void TrapProfiles(const LayerData& layer, LayerArrays& a, double layerLeft)
{
    // The impurity sums over all traps of the layer, so it is cleared once here, while each trap's
    // total is overwritten by its own fill.
    std::fill(a.impurity.begin(), a.impurity.end(), 0.0);
    double uniform = 0.0; // a disabled kind adds no uniform part
    for (int t = 0; t < layer.TrapCount(); ++t) {
        uniform = layer.trapDensityModel[t] == 0 ? layer.trapDensity[t] : 0.0;
        TrapArrays& trap = a.traps[t];
        std::fill(trap.total.begin(), trap.total.end(), uniform);
        for (double& T : a.impurity)
            T += uniform;
        if (t >= static_cast<int>(layer.trapRegions.size()))
            continue;
        for (const TrapRegion& region : layer.trapRegions[t]) {
            // Region offsets count from the layer's left edge, whereas the node positions are
            // compared in the coordinates of x.
            const double start = layerLeft + region.offset;
            for (int32_t j = 0; j < a.nodeCount; ++j) {
                const double v = RegionValue(region, start, a.x[j]);
                trap.total[j] += v;
                a.impurity[j] += v;
            }
        }
    }
}

void Carriers(const LayerData& layer, LayerArrays& a)
{
    for (int k = 0; k < layer.CarrierCount(); ++k) {
        CarrierArrays& c = a.carriers[k];
        const double value = layer.initialConcentration[k];
        const int32_t ref = layer.initialTrapRef[k];
        const bool proportional = layer.initialConcentrationKind[k] == 1;
        for (int32_t j = 0; j < a.nodeCount; ++j) {
            if (!proportional)
                c.n[j] = value;
            else
                c.n[j] = value > 0.0 && ref >= 0 && ref < layer.TrapCount() ? value * a.traps[ref].total[j] : 0.0;
        }
    }
}

void TrapStates(const LayerData& layer, LayerArrays& a, int t)
{
    TrapArrays& trap = a.traps[t];
    for (TrapStateArrays& s : trap.states)
        std::fill(s.N.begin(), s.N.end(), 0.0);
    for (int32_t j = 0; j < a.nodeCount; ++j)
        SplitOverStates(layer.trapChargeOption[t], layer.trapSpecifiedKind[t], layer.trapSpecifiedConcentration[t],
                        trap.total[j], static_cast<int>(trap.states.size()),
                        [&](int s, double v) { trap.states[s].N[j] = v; });
}

double Integral(std::span<const double> f, std::span<const double> h, int32_t n)
{
    double sum = 0.0;
    // Trapezoidal rule, where h[i] is the spacing between nodes i - 1 and i, so h[0] is not read.
    // Values 1 and 3 at spacing 2 give 4.
    for (int32_t i = 1; i < n; ++i)
        sum += (f[i - 1] + f[i]) / 2.0 * h[i];
    return sum;
}

} // namespace

void BuildInitialState(SimulatorState& state, StartMode mode)
{
    // Layer records start at index 1.
    for (int l = 1; l < state.recordCount; ++l) {
        const LayerData& layer = state.layers[l];
        LayerArrays& a = state.grid.layers[l];
        InterfaceTotals(layer, a);
        if (mode != StartMode::StateBlock)
            InterfaceStates(layer, a);
        // The first node's position serves as the layer's left edge; a layer without nodes uses 0.
        TrapProfiles(layer, a, a.x.empty() ? 0.0 : a.x[0]);
        if (mode == StartMode::NewRun)
            Carriers(layer, a);
        if (mode != StartMode::StateBlock)
            for (int t = 0; t < layer.TrapCount(); ++t)
                TrapStates(layer, a, t);
        if (mode == StartMode::NewRun)
            a.surfaceCharge = {};
    }
    if (mode == StartMode::NewRun)
        state.grid.stack.leftSurfaceCharge = {};
}

void ComputeAmountsAndChargeScale(SimulatorState& state)
{
    StackValues& stack = state.grid.stack;
    const double L = stack.length > 0.0 ? stack.length : 1.0;
    // A tiny positive floor, so the scale stays above zero even in a stack without any charge.
    double scale = 1e-50;
    auto raise = [&scale](double v) { scale = std::max(scale, v); };
    // Charges per area are divided by the stack length, which turns them into mean densities
    // comparable with each other. The scale is the largest single contribution, not their sum.
    raise(std::fabs(stack.leftSurfaceCharge.sum) / L);
    for (int l = 1; l < state.recordCount; ++l) {
        const LayerData& layer = state.layers[l];
        LayerArrays& a = state.grid.layers[l];
        for (int k = 0; k < layer.CarrierCount(); ++k)
            raise(std::abs(layer.carrierCharge[k]) * Integral(a.carriers[k].n, a.h, a.nodeCount) / L);
        for (int t = 0; t < layer.TrapCount(); ++t) {
            for (size_t s = 0; s < a.traps[t].states.size(); ++s) {
                TrapStateArrays& st = a.traps[t].states[s];
                // The amount is stored for every state, including uncharged ones, which then add
                // nothing to the scale.
                st.amount = Integral(st.N, a.h, a.nodeCount);
                raise(std::abs(layer.trapStateCharges[t][s]) * st.amount / L);
            }
        }
        raise(std::fabs(a.surfaceCharge.sum) / L);
        for (int i = 0; i < layer.InterfaceTrapCount(); ++i) {
            if (std::abs(layer.itrapPlacement[i]) > 1)
                continue;
            for (int e = 0; e < 2; ++e)
                for (size_t s = 0; s < a.interfaceTraps[i].states[e].size(); ++s)
                    raise(std::abs(layer.itrapStateCharges[i][s]) * a.interfaceTraps[i].states[e][s].density / L);
        }
    }
    stack.chargeScale = scale;
}

} // namespace drift
