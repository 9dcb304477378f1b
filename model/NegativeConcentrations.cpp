/*
 * Repairs carrier profiles in place by averaging a node below -threshold with a positive
 * neighbour. RemoveNegativeConcentrations turns each carrier item of a thread's share into a
 * RepairProfile, and RepairNegativeConcentrations sweeps it forward and, if that changed
 * something, backward. During long sweeps HostRequestsStop is asked through a callback, under the
 * host's data lock. The node counts behind NegativeRemovalDue also let single profiles be skipped.
 */
#include "model/NegativeConcentrations.h"

#include <mutex>

#include "model/PhysicsPhases.h"

namespace drift {
namespace {

// Half of each adjoining interval: with h[1] = 2 and h[2] = 4 node 1 has width 3, while node 0 has
// only 1.
double CellWidth(const RepairProfile& p, int j)
{
    double width = 0.0;
    if (j > 0)
        width += 0.5 * p.h[j];
    if (j < p.count - 1)
        width += 0.5 * p.h[j + 1];
    return width;
}

// Both nodes take the mean weighted by their cell widths.
void Merge(const RepairProfile& p, int a, int b)
{
    const double wa = CellWidth(p, a), wb = CellWidth(p, b);
    // Widths 1 and 3 with values -1 and 4 give 11 / 4 = 2.75 in both nodes, so the amount stays
    // 11. The mean can still be negative; later merges then spread the deficit further.
    const double v = (p.n[a] * wa + p.n[b] * wb) / (wa + wb);
    p.n[a] = v;
    p.n[b] = v;
}

// One pass in direction step (+1 forward, -1 backward) from `start` to `end`;
// returns whether a node was repaired.
bool RepairPass(const RepairProfile& p, int start, int end, int step)
{
    bool changed = false;
    for (int j = start;; j += step) {
        if (p.n[j] < -p.threshold) {
            int partner = -1;
            if (j == start || j == end) {
                // An end node may merge only inwards, so a fixed node just outside the range is
                // neither read nor changed.
                const int inner = j == start ? j + step : j - step;
                if (start != end && p.n[inner] > 0.0)
                    partner = inner;
            } else {
                // On a tie the neighbour already passed is taken. If the larger one is not
                // positive the node waits for a later pass.
                const int larger = p.n[j - step] >= p.n[j + step] ? j - step : j + step;
                if (p.n[larger] > 0.0)
                    partner = larger;
            }
            if (partner >= 0) {
                Merge(p, j, partner);
                changed = true;
            }
        }
        if (j == end)
            break;
    }
    return changed;
}

// Repeats passes until one changes nothing; *stopped tells whether a request ended it.
bool Sweep(const RepairProfile& p, int start, int end, int step, const std::function<bool()>& stopRequested,
           bool* stopped)
{
    bool any = false;
    int changingPasses = 0;
    for (int pass = 0; pass < kMaxRepairPasses; ++pass) {
        if (!RepairPass(p, start, end, step))
            break;
        any = true;
        if (++changingPasses % kPassesBetweenStopChecks == 0 && stopRequested && stopRequested()) {
            *stopped = true;
            break;
        }
    }
    return any;
}

} // namespace

bool RepairNegativeConcentrations(const RepairProfile& profile, const std::function<bool()>& stopRequested)
{
    // A layer of two nodes with both ends fixed gives first = 1 and last = 0: nothing is free, and
    // no request is reported.
    if (profile.first > profile.last || profile.first < 0 || profile.last >= profile.count)
        return false;
    bool stopped = false;
    const bool repaired = Sweep(profile, profile.first, profile.last, 1, stopRequested, &stopped);
    // A forward pass without a change means that no node has a usable partner in either direction,
    // so the backward sweep finds work only when the forward one ran into kMaxRepairPasses.
    if (repaired && !stopped)
        Sweep(profile, profile.last, profile.first, -1, stopRequested, &stopped);
    return stopped;
}

bool HostRequestsStop(SimulatorState& state)
{
    if (state.model == nullptr || state.model->services.pDataLock == nullptr)
        return false;
    HOSTSERVICES& services = state.model->services;
    std::lock_guard<platform::RecursiveLock> hold(*services.pDataLock);
    if (state.computingTime)
        services.computeTime = state.computingTime();
    return services.stopRequest.load() != 0 || services.restartRequest != 0;
}

bool NegativeRemovalDue(const SimulatorState& state)
{
    // Without a valid count the profiles must be examined, so the phase is due.
    if (!state.negativeNodesCounted)
        return true;
    for (int L = 1; L <= state.LayerCount(); ++L)
        for (const CarrierArrays& carrier : state.grid.layers[L].carriers)
            if (carrier.negativeNodes.Sum(state.threads.threadCount) != 0.0)
                return true;
    return false;
}

void RemoveNegativeConcentrations(SimulatorState& state, const PhaseShare& share)
{
    const std::function<bool()> stopRequested = [&state] { return HostRequestsStop(state); };
    for (const int32_t item : share.CarrierItems()) {
        const WorkUnit& unit = share.partition->UnitsB()[item];
        LayerArrays& layer = state.grid.layers[unit.layer];
        CarrierArrays& carrier = layer.carriers[unit.carrier];
        // A profile without a node below -threshold comes out of the sweep
        // unchanged; skipping it keeps the profile off this thread, so the
        // nodes the other threads update stay in their own caches.
        if (state.negativeNodesCounted && carrier.negativeNodes.Sum(share.threadCount) == 0.0)
            continue;
        const int last = layer.nodeCount - 1;
        // A fixed value of zero or more takes its end node out of the repair: 101 nodes with both
        // ends fixed leave 1..99 free.
        const RepairProfile profile{carrier.n.data(),
                                    layer.h.data(),
                                    layer.nodeCount,
                                    carrier.fixedLeft >= 0.0 ? 1 : 0,
                                    carrier.fixedRight >= 0.0 ? last - 1 : last,
                                    carrier.threshold};
        RepairNegativeConcentrations(profile, stopRequested);
    }
}

} // namespace drift
