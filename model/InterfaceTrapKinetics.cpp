/*
 * Turns the interface-trap densities and edge concentrations into transition rates, then picks the
 * dominant charge change at each layer edge. Every capture or release moves an amount between two
 * states of one trap and books the same amount on the carrier at that edge. A process may refer to
 * a trap of a neighbouring layer, so the rates of one layer can be written while another is
 * handled. The charge search reads the rates left by the rate computation, smoothed or not, and so
 * has to run after it.
 */
#include "model/InterfaceTrapKinetics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/SpatialGrid.h"

namespace drift {
namespace {

constexpr double kIncrementSmoothingFactor = 0.1;
constexpr double kRateSmoothingScale = 1e20;

// Where a process of layer L with carrier side `side` meets its trap: the
// states of the trap's side there (its index in `trapSide`), or nullptr when
// the trap is not at that edge (a trap of a neighbour layer sits only at the
// shared edge).
std::vector<InterfaceStateValues>* TrapSideAt(SimulatorState& state, int L, int trapLayer, int trap, int side,
                                              int& trapSide)
{
    // Neighbouring layers share an edge but number its sides oppositely: a process of layer 3 at
    // its side 0 meets a trap of layer 2 at that trap's side 1.
    trapSide = side;
    if (trapLayer == L - 1 && side == 0)
        trapSide = 1;
    else if (trapLayer == L + 1 && side == 1)
        trapSide = 0;
    else if (trapLayer != L)
        return nullptr;
    const LayerData& data = state.layers[trapLayer];
    // The placement is tested on the trap's own side, not on the side of the process.
    if (trap < 0 || trap >= data.InterfaceTrapCount() || !InterfaceTrapOnSide(data.itrapPlacement[trap], trapSide))
        return nullptr;
    return &state.grid.layers[trapLayer].interfaceTraps[trap].states[trapSide];
}

bool ValidState(const std::vector<InterfaceStateValues>& states, int32_t k)
{
    return k >= 0 && k < static_cast<int32_t>(states.size());
}

// One transition of `amount` per m^2 and s from state `from` to state `to`;
// the carrier's edge loses it (capture, sign +1) or gains it (release, -1).
void Transfer(std::vector<InterfaceStateValues>& states, int32_t from, int32_t to, double amount,
              double& carrierCapture, double sign)
{
    // What one state loses the other gains, so a transition leaves the sum of the trap's state
    // rates unchanged.
    states[from].rate -= amount;
    states[to].rate += amount;
    carrierCapture += sign * amount;
}

void AddLayerCaptures(SimulatorState& state, int L)
{
    const LayerData& d = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    const int last = layer.nodeCount - 1;
    for (size_t k = 0; k < d.icaptureTrap.size(); ++k) {
        const int c = d.icaptureCarrier[k];
        if (c < 0 || c >= d.CarrierCount())
            continue;
        // Both edges are tried; a trap of the layer itself may sit at both, and then each edge
        // gets its own amount.
        for (int side = 0; side < 2; ++side) {
            int trapSide = side;
            auto* states = TrapSideAt(state, L, d.icaptureLayer[k], d.icaptureTrap[k], side, trapSide);
            const int32_t from = d.icaptureStates[0][k], to = d.icaptureStates[1][k];
            // Skipping here leaves the process rate at the zero written by the clearing pass.
            if (!states || !ValidState(*states, from) || !ValidState(*states, to))
                continue;
            CarrierArrays& carrier = layer.carriers[c];
            const double n = carrier.n[side == 0 ? 0 : last];
            const double amount = d.icaptureCoefficient[k] * (*states)[from].density * n;
            // The amount uses the trap density of the initial state and the carrier concentration
            // in this layer's own edge node, even if the trap belongs to the neighbour.
            Transfer(*states, from, to, amount, carrier.interfaceCaptureRate[side], 1.0);
            // Indexed by the trap's side, so for a trap of the layer to the left the rate lands in
            // entry 1 although the carrier is at side 0.
            layer.processRates.interfaceCapture[k][trapSide] = amount;
        }
    }
}

void AddLayerReleases(SimulatorState& state, int L)
{
    const LayerData& d = state.layers[L];
    LayerArrays& layer = state.grid.layers[L];
    for (size_t k = 0; k < d.ireleaseTrap.size(); ++k) {
        const int c = d.ireleaseCarrier[k];
        if (c < 0 || c >= d.CarrierCount())
            continue;
        for (int side = 0; side < 2; ++side) {
            int trapSide = side;
            auto* states = TrapSideAt(state, L, d.ireleaseLayer[k], d.ireleaseTrap[k], side, trapSide);
            const int32_t from = d.ireleaseStates[0][k], to = d.ireleaseStates[1][k];
            if (!states || !ValidState(*states, from) || !ValidState(*states, to))
                continue;
            // Release needs no carrier, so the edge concentration does not enter, and the negative
            // sign lowers the net capture.
            const double amount = d.ireleaseCoefficient[k] * (*states)[from].density;
            Transfer(*states, from, to, amount, layer.carriers[c].interfaceCaptureRate[side], -1.0);
            layer.processRates.interfaceRelease[k][trapSide] = amount;
        }
    }
}

void ClearRates(SimulatorState& state)
{
    for (int L = 1; L <= state.LayerCount(); ++L) {
        LayerArrays& layer = state.grid.layers[L];
        for (CarrierArrays& carrier : layer.carriers)
            carrier.interfaceCaptureRate = {};
        std::fill(layer.processRates.interfaceCapture.begin(), layer.processRates.interfaceCapture.end(),
                  std::array<double, 2>{});
        std::fill(layer.processRates.interfaceRelease.begin(), layer.processRates.interfaceRelease.end(),
                  std::array<double, 2>{});
        for (InterfaceTrapArrays& trap : layer.interfaceTraps)
            for (auto& side : trap.states)
                for (InterfaceStateValues& s : side)
                    s.rate = 0.0;
    }
}

// S = (1 - a) S + a r with one factor for every interface trap state, the
// largest of their adaptive factors, which then follow the new rates; the
// smoothed rate becomes the rate the step uses. The carriers' net capture at
// the edges follows with the same factor (the edge pass).
void SmoothRatesInTime(SimulatorState& state)
{
    SmoothingStatistics& statistics = state.shares[0].rateStatistics;
    auto forEachState = [&](auto&& visit) {
        for (int L = 1; L <= state.LayerCount(); ++L)
            for (InterfaceTrapArrays& trap : state.grid.layers[L].interfaceTraps)
                for (auto& side : trap.states)
                    for (InterfaceStateValues& s : side)
                        visit(s);
    };
    // The largest factor is found before any state is updated, so all states are smoothed alike;
    // the factors adapted below take effect at the next call.
    double factor = 0.0;
    forEachState([&](const InterfaceStateValues& s) { factor = std::max(factor, s.rateSmoothing.alpha); });
    // If no state has a positive factor yet, 1 is used and the smoothed rate is simply the new
    // rate.
    const double a = factor > 0.0 ? factor : 1.0;
    state.grid.stack.interfaceRateFactor = a;
    forEachState([&](InterfaceStateValues& s) {
        // With a = 0.25, an old smoothed rate of 8 and a new rate of 4 give 7.
        s.rateSmoothed = (1.0 - a) * s.rateSmoothed + a * s.rate;
        // The adaptive step needs the unsmoothed rate, so it must come before the rate is
        // overwritten on the next line.
        AdaptiveSmoothingStep(kRateSmoothingScale, s.rate, s.rateSmoothing, statistics, kIncrementSmoothingFactor);
        s.rate = s.rateSmoothed;
    });
}

} // namespace

bool InterfaceTrapOnSide(int32_t placement, int side)
{
    if (std::abs(placement) > 1)
        return false;
    // Placement 0 occupies both sides, a negative one side 0 and a positive one side 1.
    return placement == 0 || (placement < 0) == (side == 0);
}

void ComputeInterfaceTrapRates(SimulatorState& state)
{
    // All layers are cleared before any is filled; clearing layer by layer would erase what a
    // neighbour had already added to a shared trap.
    ClearRates(state);
    for (int L = 1; L <= state.LayerCount(); ++L) {
        AddLayerCaptures(state, L);
        AddLayerReleases(state, L);
    }
    // Smoothing waits until every layer has contributed, since a state's rate is complete only
    // then.
    if (KeepsSmoothingState(state))
        SmoothRatesInTime(state);
}

void FindInterfaceChargeRates(SimulatorState& state)
{
    for (int L = 1; L <= state.LayerCount(); ++L) {
        const LayerData& d = state.layers[L];
        LayerArrays& layer = state.grid.layers[L];
        for (int side = 0; side < 2; ++side) {
            double rate = 0.0, charge = 0.0;
            for (int i = 0; i < d.InterfaceTrapCount(); ++i) {
                const auto& states = layer.interfaceTraps[i].states[side];
                for (size_t k = 0; k < states.size(); ++k) {
                    const int q = d.itrapStateCharges[i][k];
                    const double r = q * states[k].rate;
                    const double s = q * states[k].density;
                    // Magnitudes are compared but the signed values are kept. While no rate
                    // differs from zero, the largest charge wins, so charges 5 and -8 leave -8;
                    // the first nonzero rate then replaces it, however small its state's charge.
                    if (std::fabs(r) > std::fabs(rate) || (rate == 0.0 && std::fabs(s) > std::fabs(charge))) {
                        rate = r;
                        charge = s;
                    }
                }
            }
            // Both values come from the same state, so their ratio describes one real state rather
            // than a mixture.
            layer.interfaceChargeRate[side] = rate;
            layer.interfaceCharge[side] = charge;
        }
    }
}

} // namespace drift
