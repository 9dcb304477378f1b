// Phase 10: spatial smoothing of the carrier current densities, one
// direction per work item, and the main thread's merge of both directions.
#include <algorithm>

#include "model/ProfileSmoothing.h"
#include "model/numerics/ProfileSmoothingPasses.h"
#include "model/numerics/ThreePointPasses.h"
#include "model/numerics/ThreePointWindow.h"

namespace drift {
namespace {

// Methods of "Conduction current smoothing method".
constexpr int kThreePoint = 0;
// A method number other than these three selects the old three-point pass, both in
// SmoothCurrentProfile and in MergeCarrierCurrents; the two must classify a number alike.
constexpr int kExponential = 1;
constexpr int kAdaptiveExponential = 2;

constexpr int kMaxGap = 3;
constexpr double kOldPassFactor = 3.0;

// The directional work and the merge both ask this, so a layer skipped by one is skipped by the
// other and no merge runs on passes that were not computed.
bool CurrentSmoothed(const LayerArrays& layer)
{
    return layer.nodeCount > kFewestSmoothedNodes;
}

// Reads the carrier's current and writes its result into the pass of its own direction; the
// current itself changes only in the merge, so both directions start from the same profile.
void SmoothCurrentProfile(SimulatorState& state, const WorkUnit& unit)
{
    LayerArrays& layer = state.grid.layers[unit.layer];
    if (!CurrentSmoothed(layer))
        return;
    const int n = layer.nodeCount;
    CarrierArrays& carrier = layer.carriers[unit.carrier];
    SmoothingPassArrays& pass = carrier.passes[unit.variant];
    const ProfileEdges edges = CurrentEdges(state.layers[unit.layer], carrier, unit.carrier);
    const double* source = carrier.current.data();
    double* work = pass.work.data();
    // The concentration phases use these same pass arrays, so they are reset before the current's
    // pass fills them.
    ResetPass(pass, n);
    // Starting from a copy gives every node a valid current in the work array, even where a pass
    // writes nothing.
    std::copy(source, source + n, work);
    const SystemParameters& system = state.system;
    switch (system.currentSmoothing) {
    case kThreePoint:
        // Currents may be negative, so the lowest double stands where the concentration pass gives
        // the carrier's threshold; no current lies below it.
        SmoothThreePointPass(1, n, edges.keepLeft, edges.keepRight, unit.variant, kLowestDouble, 0, kMaxGap, source,
                             work, layer.h.data(), layer.q.data(), &pass.candidates, pass.segStart.data(),
                             pass.segEnd.data(), pass.gap.data(), pass.pivot.data());
        break;
    // The exponential passes are not given the profile edges; AverageDirections leaves the kept
    // nodes out afterwards.
    case kExponential: ExponentialSmoothingPass(n, 0, 0, system.jAlpha, unit.variant, source, work); break;
    case kAdaptiveExponential:
        AdaptiveExponentialSmoothingPass(n, 0, 0, system.jGamma, unit.variant, source, work);
        break;
    default:
        SmoothThreePointOldPass(1, n, edges.keepLeft, edges.keepRight, unit.variant, kLowestDouble, kOldPassFactor,
                                &pass.score, source, work, layer.h.data(), layer.q.data(), &pass.candidates);
        break;
    }
}

// The exponential methods: every free node takes the mean of both directions.
void AverageDirections(CarrierArrays& carrier, int n, ProfileEdges edges)
{
    // With too few free nodes the current stays unsmoothed, although both passes have run.
    if (edges.FreeNodes(n) <= kFewestSmoothedNodes)
        return;
    const NodeArray<double>& forward = carrier.passes[0].work;
    const NodeArray<double>& backward = carrier.passes[1].work;
    // Kept edge nodes retain their current: with n = 10, keepLeft = 1 and keepRight = 2, nodes 1
    // to 7 are averaged.
    for (int j = edges.keepLeft; j < n - edges.keepRight; ++j)
        carrier.current[j] = (forward[j] + backward[j]) * 0.5;
}

void MergeCarrierCurrents(SimulatorState& state, LayerArrays& layer, int L, int c)
{
    const int n = layer.nodeCount;
    CarrierArrays& carrier = layer.carriers[c];
    // Saves the unsmoothed current before the merge overwrites it in place.
    std::copy(carrier.current.begin(), carrier.current.end(), carrier.currentCopy.begin());
    const SmoothingCandidates both[2] = {carrier.passes[0].candidates, carrier.passes[1].candidates};
    const int method = state.system.currentSmoothing;
    if (method == kThreePoint) {
        MergeThreePointPasses(1, n, carrier.current.data(), both);
    } else if (method == kExponential || method == kAdaptiveExponential) {
        AverageDirections(carrier, n, CurrentEdges(state.layers[L], carrier, c));
    } else {
        double scores[2] = {carrier.passes[0].score, carrier.passes[1].score};
        ChooseThreePointOldPass(1, n, scores, carrier.current.data(), layer.h.data(), both);
    }
    // The proposals are dropped only now, because the merges above still read them.
    for (SmoothingPassArrays& pass : carrier.passes)
        ForgetProposals(pass, n);
}

} // namespace

void SmoothCurrentDensities(SimulatorState& state, const PhaseShare& share)
{
    for (const int32_t item : share.ProfileItems())
        SmoothCurrentProfile(state, share.partition->UnitsA()[item]);
}

// Needs both directions of every carrier finished, since each merge reads both passes. A layer too
// short to smooth keeps its currents and its conduction current.
void MergeSmoothedCurrents(SimulatorState& state)
{
    for (int L = 1; L <= state.LayerCount(); ++L) {
        LayerArrays& layer = state.grid.layers[L];
        if (!CurrentSmoothed(layer))
            continue;
        for (int c = 0; c < state.layers[L].CarrierCount(); ++c)
            MergeCarrierCurrents(state, layer, L, c);
        // The conduction current stays the sum of the carriers' currents.
        std::fill(layer.conductionCurrent.begin(), layer.conductionCurrent.end(), 0.0);
        for (const CarrierArrays& carrier : layer.carriers)
            for (int j = 0; j < layer.nodeCount; ++j)
                layer.conductionCurrent[j] += carrier.current[j];
    }
}

} // namespace drift
