// Phase 5: explicit update of every concentration by the chosen time step,
// with compensated sums, and each thread's partial integrals over the layers.
#include <algorithm>
#include <cmath>

#include "model/NodeLoops.h"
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

// n += r dt by compensated summation, unless n is below its threshold and
// would fall further.
void Advance(double& n, double& compensation, double rate, double threshold, double dt)
{
    if (n > threshold || rate > 0.0)
        CompensatedAdd(rate * dt, &n, &compensation);
}

// Advance over the nodes begin..end-1, each node computed on its own and
// written back only when it moves, so the loop runs several nodes at once.
void AdvanceRange(double* __restrict n, double* __restrict compensation, const double* __restrict rate,
                  double threshold, double dt, int begin, int end)
{
    for (int j = begin; j < end; ++j) {
        const double before = n[j], beforeCompensation = compensation[j], r = rate[j];
        double after = before, afterCompensation = beforeCompensation;
        CompensatedAdd(r * dt, &after, &afterCompensation);
        const bool moves = before > threshold || r > 0.0;
        n[j] = moves ? after : before;
        compensation[j] = moves ? afterCompensation : beforeCompensation;
    }
}

// The sum over the nodes begin..end-1 of n times the cell width, node by node
// in order.
double PartialIntegral(const LayerArrays& layer, const double* __restrict n, int begin, int end)
{
    const int last = layer.nodeCount - 1;
    const double* __restrict h = layer.h.data();
    double integral = 0.0;
    int j = begin;
    if (j == 0 && j < end) {
        integral += n[j] * CellWidth(layer, j);
        ++j;
    }
    const int innerEnd = std::min(end, last);
    for (; j < innerEnd; ++j)
        integral += n[j] * (0.5 * h[j] + 0.5 * h[j + 1]);
    if (j == last && j < end)
        integral += n[j] * CellWidth(layer, j);
    return integral;
}

int CountBelow(const double* __restrict n, double limit, int begin, int end)
{
    int count = 0;
    for (int j = begin; j < end; ++j)
        count += n[j] < limit ? 1 : 0;
    return count;
}

void UpdateCarriers(SimulatorState& state, int L, LayerArrays& layer, int begin, int end, int thread, double dt)
{
    const int last = layer.nodeCount - 1;
    for (int c = 0; c < state.layers[L].CarrierCount(); ++c) {
        CarrierArrays& carrier = layer.carriers[c];
        // A concentration held fixed at an edge does not move.
        const int first = begin == 0 && carrier.fixedLeft >= 0.0 ? 1 : begin;
        const int stop = end == last + 1 && carrier.fixedRight >= 0.0 ? last : end;
        double* n = carrier.n.data();
        const double* rate = carrier.rateSmoothed.empty() ? carrier.rate.data() : carrier.rateSmoothed.data();
        AdvanceRange(n, carrier.nCompensation.data(), rate, carrier.threshold, dt, first, stop);
        carrier.partialIntegral.Set(thread, PartialIntegral(layer, n, begin, end));
        carrier.negativeNodes.Set(thread, CountBelow(n, -carrier.threshold, begin, end));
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
    for (TrapStateArrays& s : trap.states)
        s.partialIntegral.Set(thread, PartialIntegral(layer, s.N.data(), begin, end));
}

} // namespace

void UpdateConcentrationsExplicitly(SimulatorState& state, const PhaseShare& share)
{
    RunNodeLoops([&] {
        const double dt = state.timeStep;
        ForEachLayerShare(state, share, [&](int L, LayerArrays& layer, int begin, int end) {
            UpdateCarriers(state, L, layer, begin, end, share.thread, dt);
            const LayerData& d = state.layers[L];
            for (int t = 0; t < d.TrapCount(); ++t)
                if (d.trapKinetics[t] != 0 && d.trapSrhIndex[t] < 0)
                    UpdateTrap(layer.traps[t], layer, begin, end, share.thread, dt);
        });
    });
}

} // namespace drift
