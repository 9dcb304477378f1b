// The main thread's updates between phases: after the explicit update the
// surface charges, the interface-trap occupations and the capacitor are
// advanced over the step and the largest charge density is found; after the
// smoothing phases the two directions are merged into the concentrations.
#include <algorithm>
#include <cmath>

#include "model/ExternalCircuit.h"
#include "model/InterfaceTrapKinetics.h"
#include "model/PhysicsPhases.h"
#include "model/numerics/SmoothingCandidates.h"

namespace drift {

namespace {

// Advances the states of one side of an interface trap, keeping the largest
// state at the total minus the others so the total stays exact.
void AdvanceInterfaceSide(const std::vector<int32_t>& charges, std::vector<InterfaceStateValues>& states, double total,
                          double dt, double L, double& largest)
{
    if (states.empty())
        return;
    // The largest state is the one least disturbed by taking up the rounding of the others. Among
    // equal densities the first is kept, and the chosen state's own rate is not used.
    size_t reference = 0;
    for (size_t s = 1; s < states.size(); ++s)
        if (states[s].density > states[reference].density)
            reference = s;
    CompensatedPair rest;
    for (size_t s = 0; s < states.size(); ++s) {
        if (s == reference)
            continue;
        CompensatedAdd(dt * states[s].rate, &states[s].density, &states[s].compensation);
        CompensatedAdd(states[s].density, &rest);
        largest = std::max(largest, std::abs(charges[s]) * states[s].density / L);
    }
    // With total 10 and states 6, 3 and 1 that change by +0.5 (second) and -0.2 (third), the
    // others become 3.5 and 0.8, so the reference gets 10 - 4.3 = 5.7. Its old compensation
    // belongs to the replaced density and is cleared first.
    states[reference].density = total;
    states[reference].compensation = 0.0;
    CompensatedAdd(-rest.sum, &states[reference].density, &states[reference].compensation);
    // The low-order part that rest keeps apart from its sum has to be subtracted as well, or the
    // total would be off by it.
    CompensatedAdd(-rest.compensation, &states[reference].density, &states[reference].compensation);
}

} // namespace

// All threads must have finished writing their partial sums before this runs, as the sums are read
// here without any locking.
void UpdateAfterExplicitStep(SimulatorState& state)
{
    StackValues& stack = state.grid.stack;
    const SystemParameters& sys = state.system;
    const double L = stack.length > 0.0 ? stack.length : 1.0;
    const double dt = state.timeStep;
    const int threads = state.threads.threadCount;
    double largest = 1e-50;
    // A single non-finite amount makes this sum non-finite.
    double everything = 0.0;

    for (int l = 1; l < state.recordCount; ++l) {
        const LayerData& layer = state.layers[l];
        LayerArrays& a = state.grid.layers[l];
        for (int c = 0; c < layer.CarrierCount(); ++c) {
            const double amount = a.carriers[c].partialIntegral.Sum(threads);
            // std::max keeps its first argument when the second is NaN, so a NaN amount would
            // vanish from largest; adding the amount itself preserves it.
            everything += amount;
            largest = std::max(largest, amount * std::abs(layer.carrierCharge[c]) / L);
        }
        for (int t = 0; t < layer.TrapCount(); ++t)
            for (size_t s = 0; s < a.traps[t].states.size(); ++s) {
                TrapStateArrays& st = a.traps[t].states[s];
                st.amount = st.partialIntegral.Sum(threads);
                everything += st.amount;
                largest = std::max(largest, std::abs(layer.trapStateCharges[t][s]) * st.amount / L);
            }
    }

    if (sys.electrodeConfiguration == 1)
        CompensatedAdd(dt * stack.leftSurfaceChargeRate, &stack.leftSurfaceCharge);
    largest = std::max(largest, std::abs(stack.leftSurfaceCharge.sum) / L);
    everything += stack.leftSurfaceCharge.sum;
    const int lastLayer = state.recordCount - 1;
    for (int l = 1; l < state.recordCount; ++l) {
        LayerArrays& a = state.grid.layers[l];
        // The right edge of an inner layer is advanced in every configuration, that of the last
        // layer only in configuration 0. With three layers and configuration 1, the system's left
        // edge and the edges of layers 1 and 2 move, while layer 3 keeps its charge.
        if (l != lastLayer || sys.electrodeConfiguration == 0)
            CompensatedAdd(dt * a.surfaceChargeRate, &a.surfaceCharge);
        largest = std::max(largest, std::abs(a.surfaceCharge.sum) / L);
        everything += a.surfaceCharge.sum;
    }

    for (int l = 1; l < state.recordCount; ++l) {
        const LayerData& layer = state.layers[l];
        LayerArrays& a = state.grid.layers[l];
        for (int i = 0; i < layer.InterfaceTrapCount(); ++i) {
            for (int e = 0; e < 2; ++e)
                if (InterfaceTrapOnSide(layer.itrapPlacement[i], e))
                    AdvanceInterfaceSide(layer.itrapStateCharges[i], a.interfaceTraps[i].states[e],
                                         a.interfaceTraps[i].total[e], dt, L, largest);
        }
    }

    AdvanceCircuit(state, dt);
    stack.largestChargeDensity = largest;
    everything += largest + stack.leftPotential.sum + stack.rightPotential.sum + stack.totalCurrent +
        stack.leftElectrodeCharge + stack.rightElectrodeCharge;
    // Infinities of opposite sign add up to NaN, so they cannot cancel into a finite sum.
    stack.finite = std::isfinite(everything);
}

void MergeSmoothedConcentrations(SimulatorState& state, bool)
{
    const int method = state.system.concentrationSmoothing;
    // Other methods leave the concentrations and the candidate records untouched.
    if (method != 0 && method != 3)
        return;
    for (int l = 1; l < state.recordCount; ++l) {
        LayerArrays& a = state.grid.layers[l];
        for (CarrierArrays& c : a.carriers) {
            // These copies hold the counts by value but still point into the arrays of the passes,
            // so the merge must come before the slots are cleared.
            const SmoothingCandidates both[2] = {c.passes[0].candidates, c.passes[1].candidates};
            if (both[0].count == 0 && both[1].count == 0)
                continue;
            MergeThreePointPasses(1, a.nodeCount, c.n.data(), both);
            for (SmoothingPassArrays& p : c.passes) {
                // Only the slots in use are reset, which costs as much as there are candidates
                // rather than nodes. If slot 2 holds node 7, slotOfPoint[7] goes back to -1. The
                // count bounds this loop, so it is zeroed afterwards.
                for (int32_t k = 0; k < p.candidates.count; ++k) {
                    const int32_t node = p.points[k];
                    if (node >= 0 && node < a.nodeCount)
                        p.slotOfPoint[node] = -1;
                }
                p.candidates.count = 0;
            }
        }
    }
}

} // namespace drift
