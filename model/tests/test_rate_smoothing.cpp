// The time smoothing of the rates ("Smooth time dependences of concentration
// rates" with the stationarity test): every node follows its rate with a
// factor of its own, yet the transport between nodes moves carriers without
// making or losing any, and the steady states are those of the unsmoothed
// scheme.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/PhysicsPhases.h"
#include "model/testing/PhysicsStack.h"

namespace drift::test {
namespace {

// The stationarity test on (alphaMin below 1) and the rates smoothed in time.
void SmoothRates(PhysicsStack& stack)
{
    stack.state().system.alphaMin = 0.1;
    stack.state().system.auxiliaryValues = 1;
}

struct SmoothedTransportCase {
    double ratio;        // interval ratio of the grid
    double rightVoltage; // V
    int layers;
    double tolerance; // relative, that of the unsmoothed scheme on this grid
};

// A packet of one carrier between blocking contacts, stepped with its own
// step limit. After the first step the nodes' factors differ (a node whose
// rate turns gets a small one), and from then on each step must keep the
// amount as the unsmoothed scheme does: to rounding on uniform grids (across
// a transparent interface too), and on a graded grid, whose unequal
// intervals the central differences weight, to 6e-11 of a step. Smoothing
// each node's whole rate with its own factor made and lost carriers: 2e-13
// of the amount in the second step here, 3e-7 in the 80th.
TEST(RateSmoothing, EveryStepKeepsTheAmountBetweenBlockingContacts)
{
    const SmoothedTransportCase cases[] = {
        {1.0, 0.0, 1, 1e-12},
        {1.0, 1.0, 1, 1e-12},
        {4.0, 1.0, 1, 1e-9},
        {1.0, -0.5, 2, 1e-12},
    };
    for (const SmoothedTransportCase& c : cases) {
        PhysicsStack stack;
        SmoothRates(stack);
        for (int l = 0; l < c.layers; ++l) {
            const int L = stack.AddLayer(1e-6, 3.0, 31, c.ratio);
            stack.AddCarrier(L, 1, 1e-7, 2.5e-9);
        }
        for (int l = 2; l <= c.layers; ++l) { // the two layers pass the carrier across their interface
            stack.data(l - 1).edgeTransmissionB[0] = 2;
            stack.data(l - 1).edgeRefB[0] = 0;
            stack.data(l).edgeTransmissionA[0] = 2;
            stack.data(l).edgeRefA[0] = 0;
        }
        stack.state().grid.stack.rightPotential = {c.rightVoltage, 0.0};
        stack.Finish();
        const double width = stack.state().grid.stack.length;
        auto amount = [&] {
            double sum = 0.0;
            for (int L = 1; L <= c.layers; ++L)
                sum += stack.Amount(L, 0);
            return sum;
        };
        for (int L = 1; L <= c.layers; ++L) {
            LayerArrays& layer = stack.arrays(L);
            for (int j = 0; j < layer.nodeCount; ++j) {
                const double u = (layer.x[j] - 0.4 * width) / (0.1 * width);
                layer.carriers[0].n[j] = 1e20 * std::exp(-u * u) + 1e12;
            }
        }
        const double start = amount();
        double before = start;
        double spread = 1.0; // the smallest ratio of the lowest to the highest factor after a step
        for (int step = 1; step <= 200; ++step) {
            stack.Step(0.0);
            const double after = amount();
            ASSERT_NEAR(after / before, 1.0, c.tolerance) << "step " << step << ", ratio " << c.ratio << ", voltage "
                                                          << c.rightVoltage << ", layers " << c.layers;
            before = after;
            double low = 1.0, high = 0.0;
            for (const AdaptiveSmoothingState& f : stack.arrays(1).carriers[0].rateSmoothing) {
                low = std::min(low, f.alpha);
                high = std::max(high, f.alpha);
            }
            spread = std::min(spread, low / high);
        }
        EXPECT_NEAR(amount() / start, 1.0, 200 * c.tolerance);
        EXPECT_LT(spread, 0.1); // the nodes' factors differed: the smoothing acted
    }
}

// Carriers that cross an ohmic interface between two layers become its free
// surface charge: the surface charge follows the same smoothed current that
// the carriers leave by, so carriers and surface charge together stay as
// they were.
TEST(RateSmoothing, CarriersLeavingThroughAnOhmicInterfaceBecomeItsSurfaceCharge)
{
    PhysicsStack stack;
    SmoothRates(stack);
    for (int l = 0; l < 2; ++l) {
        const int L = stack.AddLayer(1e-6, 3.0, 31);
        stack.AddCarrier(L, 1, 1e-7, 2.5e-9);
    }
    stack.data(1).edgeTransmissionB[0] = 1; // ohmic
    stack.data(2).edgeTransmissionA[0] = 1;
    stack.state().grid.stack.rightPotential = {-1.0, 0.0};
    stack.Finish();
    for (int L = 1; L <= 2; ++L) {
        LayerArrays& layer = stack.arrays(L);
        for (int j = 0; j < layer.nodeCount; ++j) {
            const double u = (layer.x[j] - 0.8e-6) / 0.2e-6;
            layer.carriers[0].n[j] = 1e20 * std::exp(-u * u) + 1e12;
        }
    }
    const double start = stack.Amount(1, 0) + stack.Amount(2, 0);
    double surfaceCharge = 0.0; // e/m^2 gathered at the interface
    for (int step = 1; step <= 300; ++step) {
        stack.Step(0.0);
        surfaceCharge += stack.state().timeStep * stack.arrays(1).surfaceChargeRate;
    }
    const double carriers = stack.Amount(1, 0) + stack.Amount(2, 0);
    EXPECT_GT(surfaceCharge, 1e-4 * start); // the interface took carriers
    EXPECT_NEAR((carriers + surfaceCharge) / start, 1.0, 1e-12);
}

// Holes drifting through electrons between blocking contacts, recombining
// with them and captured by neutral traps, which they charge: every process
// moves charge from one kind to another, so the net charge of the closed
// layer (holes - electrons + charged traps) stays as it was in every step
// (to rounding), however differently the kinds' rates turn. The same holds
// for a trap left out of the space charge: its captured holes are kept.
TEST(RateSmoothing, ReactionsKeepTheNetChargeInEveryStep)
{
    for (const int trapInSpaceCharge : {1, 0}) {
        SCOPED_TRACE(trapInSpaceCharge ? "trap in the space charge" : "trap outside the space charge");
        PhysicsStack stack;
        SmoothRates(stack);
        const int L = stack.AddLayer(1e-6, 3.0, 31);
        const int holes = stack.AddCarrier(L, 1, 1e-7, 2.5e-9);
        const int electrons = stack.AddCarrier(L, -1, 3e-8, 7.5e-10);
        const int trap = stack.AddTrap(L, {0, 1}, 1e20);
        stack.data(L).trapInSpaceCharge[trap] = trapInSpaceCharge;
        stack.AddRecombination(L, holes, electrons, 1e-15);
        stack.AddCapture(L, holes, trap, 0, 1, 1e-16);
        stack.state().grid.stack.rightPotential = {1.0, 0.0};
        stack.Finish();
        LayerArrays& layer = stack.arrays(L);
        for (int j = 0; j < layer.nodeCount; ++j) {
            const double u = (layer.x[j] - 0.4e-6) / 0.1e-6;
            layer.carriers[holes].n[j] = 1e20 * std::exp(-u * u) + 1e12;
            layer.carriers[electrons].n[j] = 5e19;
        }
        auto netCharge = [&] {
            return stack.Amount(L, holes) - stack.Amount(L, electrons) + stack.TrapAmount(L, trap, 1);
        };
        const double holesAtStart = stack.Amount(L, holes);
        double before = netCharge();
        for (int step = 1; step <= 200; ++step) {
            stack.Step(0.0);
            const double after = netCharge();
            ASSERT_NEAR(after, before, 1e-12 * holesAtStart) << "step " << step;
            before = after;
        }
        EXPECT_LT(stack.Amount(L, holes), 0.95 * holesAtStart); // the processes acted
        EXPECT_GT(stack.TrapAmount(L, trap, 1), 0.01 * holesAtStart);
    }
}

// Electrons drifting between blocking contacts, captured by the traps of
// both edges and released again: the electrons in the layer plus those
// trapped stay as they were in every step, although the trap states' rates
// and the electrons' edge rates turn at different times.
TEST(RateSmoothing, InterfaceTrapsKeepTheCarriersTheyExchange)
{
    PhysicsStack stack;
    SmoothRates(stack);
    const int L = stack.AddLayer(1e-6, 3.0, 31);
    const int electrons = stack.AddCarrier(L, -1, 3e-8, 7.5e-10);
    stack.AddInterfaceTrapExchange(L, 0, electrons, 1e-8, 1e7);
    stack.state().grid.stack.rightPotential = {1.0, 0.0};
    stack.Finish();
    LayerArrays& layer = stack.arrays(L);
    for (int j = 0; j < layer.nodeCount; ++j) {
        const double u = (layer.x[j] - 0.5e-6) / 0.2e-6;
        layer.carriers[electrons].n[j] = 1e21 * std::exp(-u * u) + 1e19;
    }
    InterfaceTrapArrays& trap = layer.interfaceTraps[0];
    for (int side = 0; side < 2; ++side) {
        trap.total[side] = 1e13;
        trap.states[side][0].density = 1e13;
    }
    auto kept = [&] { return stack.Amount(L, electrons) + trap.states[0][1].density + trap.states[1][1].density; };
    const double start = kept();
    double before = start;
    for (int step = 1; step <= 300; ++step) {
        stack.Step(0.0);
        UpdateAfterExplicitStep(stack.state());
        const double after = kept();
        ASSERT_NEAR(after, before, 1e-12 * start) << "step " << step;
        before = after;
    }
    EXPECT_GT(trap.states[0][1].density + trap.states[1][1].density, 1e-3 * start); // the traps took some
}

// A dilute carrier between blocking contacts settles into the Boltzmann
// distribution with its rates smoothed as it does without (the unsmoothed
// scheme's own test): the smoothing keeps the steady states.
TEST(RateSmoothing, ADiluteCarrierStillSettlesIntoTheBoltzmannDistribution)
{
    PhysicsStack stack;
    SmoothRates(stack);
    const double d = 1e-6, voltage = 0.05, mobility = 1e-5;
    const int L = stack.AddLayer(d, 3.0, 81);
    const double kTeV = stack.state().system.kTeV;
    const int carrier = stack.AddCarrier(L, 1, mobility, mobility * kTeV);
    stack.state().grid.stack.rightPotential = {voltage, 0.0};
    stack.Finish();
    LayerArrays& layer = stack.arrays(L);
    layer.carriers[carrier].n.assign(layer.nodeCount, 1e10);
    const double start = stack.Amount(L, carrier);
    const double diffusionTime = d * d / (mobility * kTeV);
    const double stable = 0.4 * layer.h[1] * layer.h[1] / (mobility * kTeV);
    while (stack.state().processTime.sum < 3.0 * diffusionTime)
        stack.Step(stable);
    const NodeArray<double>& n = layer.carriers[carrier].n;
    const double expected = std::exp(-voltage / kTeV);
    EXPECT_NEAR(n.back() / n.front(), expected, 1e-3 * expected);
    EXPECT_NEAR(stack.Amount(L, carrier) / start, 1.0, 1e-12);
}

} // namespace
} // namespace drift::test
