// Phases 7 and 8: spatial smoothing of the carrier concentration profiles,
// one direction per work item; the main thread merges both directions
// (MergeSmoothedConcentrations).
#include <algorithm>
#include <cmath>

#include "model/ProfileSmoothing.h"
#include "model/numerics/ThreePointPasses.h"
#include "model/numerics/ThreePointWindow.h"

namespace drift {
namespace {

constexpr int kMaxGap = 3;
// A fitted value further from the next node than this many times the
// profile's local change there is replaced by the mean of the two nodes.
constexpr double kLargestJump = 3.0;

struct ProfileItem {
    LayerArrays& layer;
    CarrierArrays& carrier;
    SmoothingPassArrays& pass;
    ProfileEdges edges;
    int direction;
};

ProfileItem ItemOf(SimulatorState& state, const WorkUnit& unit)
{
    LayerArrays& layer = state.grid.layers[unit.layer];
    CarrierArrays& carrier = layer.carriers[unit.carrier];
    return {layer, carrier, carrier.passes[unit.variant], ConcentrationEdges(carrier), unit.variant};
}

// Readies the item's pass; false when its profile is too short to smooth.
bool StartItem(ProfileItem& item)
{
    const int n = item.layer.nodeCount;
    ResetPass(item.pass, n);
    return item.edges.FreeNodes(n) > kFewestSmoothedNodes;
}

void SmoothConcentrationProfile(SimulatorState& state, const WorkUnit& unit)
{
    ProfileItem item = ItemOf(state, unit);
    if (!StartItem(item))
        return;
    SmoothingPassArrays& pass = item.pass;
    SmoothThreePointPass(1, item.layer.nodeCount, item.edges.keepLeft, item.edges.keepRight, item.direction,
                         item.carrier.threshold, 0, kMaxGap, item.carrier.n.data(), pass.work.data(),
                         item.layer.h.data(), item.layer.q.data(), &pass.candidates, pass.segStart.data(),
                         pass.segEnd.data(), pass.gap.data(), pass.pivot.data());
}

// Scales a straight-line fit so that its trapezoidal amount over the
// triplet equals that of the values it replaces (the logarithmic fit is
// scaled so already). An amount of 0 leaves the fit as it is.
TripletFit KeepAmount(const TripletFit& fit, double w0, double w1, double w2, double h1, double h2)
{
    const double amount = (w0 + w1) * h1 + (w1 + w2) * h2;
    const double fitted = (fit.f0 + fit.f1) * h1 + (fit.f1 + fit.f2) * h2;
    if (fitted == 0.0 || !std::isfinite(amount / fitted))
        return fit;
    const double scale = amount / fitted;
    return {fit.f0 * scale, fit.f1 * scale, fit.f2 * scale};
}

// The fitted value of position p, or the mean of p and the next position
// when the fit would jump too far from that node.
double Limited(const ThreePointWindow& window, int p, double f)
{
    if (p + 1 >= window.size())
        return f;
    const double here = window.value(p), next = window.value(p + 1);
    if (std::fabs(f - next) > kLargestJump * std::fabs(here - next))
        return (here + next) * 0.5;
    return f;
}

// A free position whose slopes to both neighbours have opposite signs (a
// grid-scale extreme) is refitted with its neighbours; the sweep then moves
// past the refitted triplet.
void SweepDepartures(ThreePointWindow& window)
{
    const int c = window.size();
    for (int p = 0; p < c; ++p)
        window.load(p);
    for (int m = std::max(window.start(), 1); m <= window.lastInRange() && m + 1 < c; ++m) {
        const double before = window.slopeTo(m);
        const double after = window.slopeTo(m + 1);
        if (before == 0.0 || after == 0.0 || (before > 0.0) == (after > 0.0))
            continue;
        const double w0 = window.value(m - 1), w1 = window.value(m), w2 = window.value(m + 1);
        const TripletFit fit =
            KeepAmount(window.fitTriplet(m - 1), w0, w1, w2, std::fabs(window.step(m)), std::fabs(window.step(m + 1)));
        const double f0 = Limited(window, m - 1, fit.f0);
        const double f1 = Limited(window, m, fit.f1);
        const double f2 = Limited(window, m + 1, fit.f2);
        window.propose(m - 1, f0);
        window.propose(m, f1);
        window.propose(m + 1, f2);
        m += 1;
    }
}

void CorrectProfile(SimulatorState& state, const WorkUnit& unit)
{
    ProfileItem item = ItemOf(state, unit);
    if (!StartItem(item))
        return;
    SmoothingPassArrays& pass = item.pass;
    ThreePointWindow window(1, item.layer.nodeCount, item.edges.keepLeft, item.edges.keepRight, item.direction,
                            item.carrier.threshold, item.carrier.n.data(), pass.work.data(), item.layer.h.data(),
                            item.layer.q.data(), &pass.candidates);
    SweepDepartures(window);
}

} // namespace

void SmoothConcentrations(SimulatorState& state, const PhaseShare& share)
{
    for (const int32_t item : share.ProfileItems())
        SmoothConcentrationProfile(state, share.partition->UnitsA()[item]);
}

void CorrectProfileEdges(SimulatorState& state, const PhaseShare& share)
{
    for (const int32_t item : share.ProfileItems())
        CorrectProfile(state, share.partition->UnitsA()[item]);
}

} // namespace drift
