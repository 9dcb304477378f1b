// Phase 5: explicit update of every concentration by the chosen time step,
// with compensated sums, and each thread's partial integrals over the layers.
#include <cmath>

#include "model/PhaseNodes.h"
#include "model/StepLimit.h"

namespace drift {
namespace {

// Cell width of node j: half of each interval next to it.
double CellWidth(const LayerArrays& layer, int j)
{
    const int last = layer.nodeCount - 1;
    double width = 0.0;
    if (j > 0)
        width += 0.5 * layer.h[j];
    if (j < last)
        width += 0.5 * layer.h[j + 1];
    return width;
}

bool HeldFixed(const CarrierArrays& carrier, int j, int last)
{
    return (j == 0 && carrier.fixedLeft >= 0.0) || (j == last && carrier.fixedRight >= 0.0);
}

// n += r dt by compensated summation, unless n is below its threshold and
// would fall further.
void Advance(double& n, double& compensation, double rate, double threshold, double dt)
{
    if (n > threshold || rate > 0.0)
        CompensatedAdd(rate * dt, &n, &compensation);
}

void UpdateCarriers(SimulatorState& state, int L, LayerArrays& layer, int begin, int end, int thread, double dt)
{
    const int last = layer.nodeCount - 1;
    for (int c = 0; c < state.layers[L].CarrierCount(); ++c) {
        CarrierArrays& carrier = layer.carriers[c];
        double integral = 0.0;
        int negative = 0;
        for (int j = begin; j < end; ++j) {
            if (!HeldFixed(carrier, j, last))
                Advance(carrier.n[j], carrier.nCompensation[j], EffectiveRate(carrier.rate, carrier.rateSmoothed, j),
                        carrier.threshold, dt);
            integral += carrier.n[j] * CellWidth(layer, j);
            negative += carrier.n[j] < -carrier.threshold;
        }
        carrier.partialIntegral.Set(thread, integral);
        carrier.negativeNodes.Set(thread, negative);
    }
}

// The most populated state of trap t at node j (the first of equal ones).
size_t LargestState(const TrapArrays& trap, int j)
{
    size_t largest = 0;
    for (size_t k = 1; k < trap.states.size(); ++k)
        if (trap.states[k].N[j] > trap.states[largest].N[j])
            largest = k;
    return largest;
}

void UpdateTrap(TrapArrays& trap, const LayerArrays& layer, int begin, int end, int thread, double dt)
{
    const size_t states = trap.states.size();
    if (states == 0)
        return;
    // Per-state partial sums are written once per state after the loop; the
    // loop runs state by state so it needs no local array.
    for (int j = begin; j < end; ++j) {
        const size_t largest = LargestState(trap, j);
        double others = 0.0, othersCompensation = 0.0;
        for (size_t k = 0; k < states; ++k) {
            if (k == largest)
                continue;
            TrapStateArrays& s = trap.states[k];
            Advance(s.N[j], s.NCompensation[j], EffectiveRate(s.rate, s.rateSmoothed, j), s.threshold, dt);
            CompensatedAdd(s.N[j], &others, &othersCompensation);
        }
        TrapStateArrays& top = trap.states[largest];
        double value = trap.total[j], compensation = 0.0;
        CompensatedAdd(-others, &value, &compensation);
        CompensatedAdd(-othersCompensation, &value, &compensation);
        top.N[j] = value;
        top.NCompensation[j] = compensation;
    }
    for (size_t k = 0; k < states; ++k) {
        TrapStateArrays& s = trap.states[k];
        double integral = 0.0;
        for (int j = begin; j < end; ++j)
            integral += s.N[j] * CellWidth(layer, j);
        s.partialIntegral.Set(thread, integral);
    }
}

} // namespace

void UpdateConcentrationsExplicitly(SimulatorState& state, const PhaseShare& share)
{
    const double dt = state.timeStep;
    ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
        UpdateCarriers(state, L, layer, begin, end, share.thread, dt);
        const LayerData& d = state.layers[L];
        for (int t = 0; t < d.TrapCount(); ++t)
            if (d.trapKinetics[t] != 0 && d.trapSrhIndex[t] < 0)
                UpdateTrap(layer.traps[t], layer, begin, end, share.thread, dt);
    });
}

} // namespace drift
