// Field, potential and transport against known answers.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/FieldSolver.h"
#include "model/NegativeConcentrations.h"
#include "model/PhysicsPhases.h"
#include "model/PointOutput.h"
#include "model/testing/PhysicsStack.h"

namespace drift::test {
namespace {

struct SlabCase {
    int configuration;
    double (*potential)(double x, double d, double a); // a = e rho / eps
};

// The potential of a uniformly charged slab of thickness d with its
// electrodes: the integration is exact for a uniform charge, so the result
// matches to rounding (1e-9 relative to the largest potential).
TEST(PhysicsTransport, PotentialOfAUniformlyChargedSlabMatchesTheParabola)
{
    const SlabCase cases[] = {
        {2, [](double x, double d, double a) { return a * x * (d - x) / 2.0; }},     // both electrodes at 0 V
        {0, [](double x, double d, double a) { return a * (d * x - x * x / 2.0); }}, // left electrode only
        {1, [](double x, double d, double a) { return a * (d * d - x * x) / 2.0; }}, // right electrode only
    };
    for (const SlabCase& c : cases) {
        PhysicsStack stack;
        const double d = 1e-6, rho = 1e22;
        const int L = stack.AddLayer(d, 4.0, 21, 3.0);
        const int ions = stack.AddCarrier(L, 1, 0.0, 0.0);
        stack.state().system.electrodeConfiguration = c.configuration;
        stack.Finish();
        stack.arrays(L).carriers[ions].n.assign(21, rho);
        stack.Step(1e-12);
        const double a = phys::ElementaryCharge * rho * stack.data(L).inverseEpsilon;
        const LayerArrays& layer = stack.arrays(L);
        const double scale = a * d * d;
        for (int j = 0; j < 21; ++j)
            EXPECT_NEAR(layer.potential[j], c.potential(layer.x[j], d, a), 1e-9 * scale)
                << "configuration " << c.configuration << " node " << j;
        const double total = rho * d;
        const StackValues& values = stack.state().grid.stack;
        EXPECT_NEAR(values.leftElectrodeCharge + values.rightElectrodeCharge, -total, 1e-9 * total);
    }
}

TEST(PhysicsTransport, StackWithoutChargeHasZeroFieldAndTheLinearPotentialOfItsElectrodes)
{
    PhysicsStack stack;
    const int L = stack.AddLayer(2e-6, 3.0, 7);
    stack.AddCarrier(L, 1, 1e-8, 0.0);
    stack.state().grid.stack.rightPotential = {2.0, 0.0};
    stack.Finish();
    stack.Step(1e-12);
    const LayerArrays& layer = stack.arrays(L);
    for (int j = 0; j < 7; ++j) {
        EXPECT_NEAR(layer.field[j], -1e6, 1e-6);
        EXPECT_NEAR(layer.potential[j], 2.0 * j / 6.0, 1e-12);
    }
}

struct ConservationCase {
    double ratio;        // interval ratio of the grid
    double rightVoltage; // V
    int layers;
    double tolerance; // relative
};

// Drift and diffusion of one carrier between blocking contacts: the amount
// of carriers (trapezoidal integral) changes only by rounding on uniform
// grids (1e-10 relative), while the profile moves far from its start. On a
// graded grid the interval-weighted difference is second-order but not
// conservative: the tolerance there is 1e-6.
TEST(PhysicsTransport, BlockingContactsConserveTheCharge)
{
    for (const ConservationCase c : {ConservationCase{1.0, 0.0, 1, 1e-10}, ConservationCase{4.0, 1.0, 1, 1e-6},
                                     ConservationCase{1.0, -0.5, 2, 1e-10}}) {
        PhysicsStack stack;
        double amount = 0.0;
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
        for (int L = 1; L <= c.layers; ++L) {
            LayerArrays& layer = stack.arrays(L);
            for (int j = 0; j < layer.nodeCount; ++j) {
                const double u = (layer.x[j] - 0.4 * width) / (0.1 * width);
                layer.carriers[0].n[j] = 1e20 * std::exp(-u * u) + 1e12;
            }
            amount += stack.Amount(L, 0);
        }
        const double start = stack.arrays(1).carriers[0].n[0];
        for (int step = 0; step < 300; ++step)
            stack.Step(0.0);
        double after = 0.0;
        for (int L = 1; L <= c.layers; ++L)
            after += stack.Amount(L, 0);
        EXPECT_NEAR(after, amount, c.tolerance * amount) << "ratio " << c.ratio << " voltage " << c.rightVoltage;
        EXPECT_NE(stack.arrays(1).carriers[0].n[0], start);
        EXPECT_GT(stack.state().processTime.sum, 0.0);
    }
}

struct PacketCase {
    int z;
    double voltage;  // right electrode, V (left at 0 V)
    double mobility; // m^2/(V s)
    double diffusion;
};

// A thin Gaussian packet far from the contacts, too dilute to bend the
// field: its centre moves at z mu E and its variance grows by 2 D t, as the
// drift-diffusion equation gives. The explicit update takes v^2 dt^2 of the
// variance in each step of length dt (the moments' own forward Euler step),
// which is added to the expectation; then the two agree to rounding (1e-6
// relative: the moments of the discrete scheme are exact).
TEST(PhysicsTransport, APacketDriftsAtTheMobilityTimesTheFieldAndSpreadsByTwiceTheDiffusion)
{
    const PacketCase cases[] = {
        {1, 0.0, 0.0, 2.5e-7},   // diffusion alone
        {1, 1.0, 1e-5, 2.5e-7},  // drifts towards the left electrode
        {-1, 1.0, 1e-5, 2.5e-7}, // against the field
        {1, -2.0, 1e-5, 1e-8},   // nearly pure drift to the right
    };
    for (const PacketCase& c : cases) {
        PhysicsStack stack;
        const double d = 1e-6;
        const int L = stack.AddLayer(d, 3.0, 401);
        stack.AddCarrier(L, c.z, c.mobility, c.diffusion);
        stack.state().grid.stack.rightPotential = {c.voltage, 0.0};
        stack.Finish();
        LayerArrays& layer = stack.arrays(L);
        const double sigma = 0.04 * d;
        for (int j = 0; j < layer.nodeCount; ++j) {
            const double u = (layer.x[j] - 0.5 * d) / sigma;
            layer.carriers[0].n[j] = 1e10 * std::exp(-0.5 * u * u);
        }
        // Mean and variance of the packet by the trapezoidal rule.
        auto moments = [&layer](double& mean, double& variance) {
            double m0 = 0.0, m1 = 0.0, m2 = 0.0;
            const NodeArray<double>& n = layer.carriers[0].n;
            for (int j = 1; j < layer.nodeCount; ++j) {
                const double h = layer.h[j];
                m0 += 0.5 * h * (n[j - 1] + n[j]);
                m1 += 0.5 * h * (n[j - 1] * layer.x[j - 1] + n[j] * layer.x[j]);
                m2 += 0.5 * h * (n[j - 1] * layer.x[j - 1] * layer.x[j - 1] + n[j] * layer.x[j] * layer.x[j]);
            }
            mean = m1 / m0;
            variance = m2 / m0 - mean * mean;
        };
        double mean0 = 0.0, variance0 = 0.0;
        moments(mean0, variance0);
        double squaredSteps = 0.0;
        while (stack.state().processTime.sum < 1e-9) {
            stack.Step(0.0);
            squaredSteps += stack.state().timeStep * stack.state().timeStep;
        }
        const double t = stack.state().processTime.sum;
        double mean = 0.0, variance = 0.0;
        moments(mean, variance);
        const double velocity = c.z * c.mobility * (-c.voltage / d);
        const double shift = velocity * t;
        const double spread = 2.0 * c.diffusion * t - velocity * velocity * squaredSteps;
        EXPECT_NEAR(mean - mean0, shift, 1e-6 * std::max(std::abs(shift), sigma)) << c.z << " " << c.voltage;
        EXPECT_NEAR(variance - variance0, spread, 1e-6 * spread) << c.z << " " << c.voltage;
    }
}

// Between blocking contacts a dilute carrier whose diffusion coefficient
// obeys the Einstein relation D = mu kT / q settles into the Boltzmann
// distribution of the applied potential: n(d) / n(0) = exp(-z V / kT). The
// run lasts three diffusion times d^2 / D in steps of 0.8 of the explicit
// scheme's stability limit h^2 / 2D (a run's own step limit bounds only the
// relative change and exceeds that near the steady state); the scheme's steady
// state differs from the exponential by 3e-3 relative on 41 nodes and by a
// quarter of that on 81 (second order).
TEST(PhysicsTransport, ADiluteCarrierSettlesIntoTheBoltzmannDistribution)
{
    for (const int z : {1, -1}) {
        PhysicsStack stack;
        const double d = 1e-6, voltage = 0.05, mobility = 1e-5;
        const int L = stack.AddLayer(d, 3.0, 81);
        const double kTeV = stack.state().system.kTeV;
        const int carrier = stack.AddCarrier(L, z, mobility, mobility * kTeV);
        stack.state().grid.stack.rightPotential = {voltage, 0.0};
        stack.Finish();
        LayerArrays& layer = stack.arrays(L);
        layer.carriers[carrier].n.assign(layer.nodeCount, 1e10);
        const double diffusionTime = d * d / (mobility * kTeV);
        const double stable = 0.4 * layer.h[1] * layer.h[1] / (mobility * kTeV);
        while (stack.state().processTime.sum < 3.0 * diffusionTime)
            stack.Step(stable);
        const NodeArray<double>& n = layer.carriers[carrier].n;
        const double expected = std::exp(-z * voltage / kTeV);
        EXPECT_NEAR(n.back() / n.front(), expected, 1e-3 * expected) << "z = " << z;
    }
}

TEST(PhysicsTransport, ChargeNumberZeroCarriesNoCurrent)
{
    PhysicsStack stack;
    const int L = stack.AddLayer(1e-6, 3.0, 6);
    const int neutral = stack.AddCarrier(L, 0, 1e-6, 1e-6);
    stack.state().grid.stack.rightPotential = {1.0, 0.0};
    stack.Finish();
    for (int j = 0; j < 6; ++j)
        stack.arrays(L).carriers[neutral].n[j] = 1e20 * (j + 1);
    const NodeArray<double> before = stack.arrays(L).carriers[neutral].n;
    stack.Step(1e-9);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(stack.arrays(L).carriers[neutral].current[j], 0.0);
        EXPECT_EQ(stack.arrays(L).carriers[neutral].n[j], before[j]);
    }
}

// A bulk trap left out of the space charge (the trap of a Shockley-Read-Hall
// recombination whose switch is off) still carries the charge of its states:
// the layer's output shows it, and only the space charge goes without it.
TEST(PhysicsTransport, ATrapOutsideTheSpaceChargeKeepsItsChargeDensityInTheOutput)
{
    for (const int counted : {1, 0}) {
        SCOPED_TRACE(counted ? "trap in the space charge" : "trap outside the space charge");
        PhysicsStack stack;
        const int L = stack.AddLayer(1e-6, 3.0, 9);
        const int holes = stack.AddCarrier(L, 1, 0.0, 0.0);
        const int trap = stack.AddTrap(L, {0, -1}, 1e21);
        stack.data(L).trapInSpaceCharge[trap] = counted;
        stack.Finish();
        LayerArrays& layer = stack.arrays(L);
        TrapArrays& states = layer.traps[trap];
        for (int j = 0; j < layer.nodeCount; ++j) {
            layer.carriers[holes].n[j] = 2e20;
            states.states[0].N[j] = 7.5e20;
            states.states[1].N[j] = 2.5e20;
        }
        stack.Step(1e-12);
        for (int j = 0; j < layer.nodeCount; ++j) {
            EXPECT_EQ(states.chargeDensity[j], -2.5e20) << j;
            EXPECT_EQ(layer.spaceCharge[j], counted ? 2e20 - 2.5e20 : 2e20) << j;
        }
        // The layer's eight values, the carrier's six averages, then the
        // trap's average concentration and charge density (per cm^3).
        std::vector<double>& values = stack.state().records[L].ftValues;
        values.assign(8 + 6 + 2, 0.0);
        LayerTimeValues(stack.state(), L);
        EXPECT_NEAR(values[15], -2.5e14, 1e-12 * 2.5e14);
    }
}

struct RepairCase {
    std::vector<double> n;
    bool changes;
};

TEST(PhysicsNegativeConcentrations, RepairKeepsTheAmountAndLeavesWhatItCannotMerge)
{
    const RepairCase cases[] = {
        {{1.0, 2.0, -0.5, 3.0, 1.0}, true},   // interior node merges with the larger neighbour
        {{-1.0, 4.0, 1.0, 1.0, 1.0}, true},   // first node merges with its inner neighbour
        {{1.0, 1.0, 1.0, 4.0, -1.0}, true},   // last node likewise
        {{1.0, -0.0, -1.0, 0.0, 1.0}, false}, // both neighbours not positive
        {{1.0, 2.0, 3.0, 2.0, 1.0}, false},   // nothing negative
    };
    const std::vector<double> h = {0.5, 0.5, 1.0, 2.0, 1.0};
    auto amount = [&h](const std::vector<double>& n) {
        double sum = 0.0;
        for (size_t j = 1; j < n.size(); ++j)
            sum += 0.5 * (n[j - 1] + n[j]) * h[j];
        return sum;
    };
    for (const RepairCase& c : cases) {
        std::vector<double> n = c.n;
        RepairNegativeConcentrations({n.data(), h.data(), 5, 0, 4, 0.0}, nullptr);
        if (!c.changes) {
            EXPECT_EQ(n, c.n);
            continue;
        }
        for (double v : n)
            EXPECT_GE(v, 0.0);
        EXPECT_NEAR(amount(n), amount(c.n), 1e-14);
    }
}

// The removal skips profiles in which the explicit update left no node below
// -threshold; a node that the update drives negative must still be found.
TEST(PhysicsNegativeConcentrations, ANodeTheStepDrivesNegativeIsRepairedInAStep)
{
    PhysicsStack stack;
    const int L = stack.AddLayer(1e-6, 3.0, 21);
    const int c = stack.AddCarrier(L, 1, 0.0, 1e-4);
    stack.Finish();
    NodeArray<double>& n = stack.arrays(L).carriers[c].n;
    n.assign(21, 1e20);
    n[10] = 1e23; // a spike that one long diffusion step overshoots
    const double before = stack.Amount(L, c);
    stack.Step(1e-10);
    EXPECT_GE(*std::min_element(n.begin(), n.end()), 0.0);
    EXPECT_NEAR(stack.Amount(L, c), before, 1e-12 * before);
    EXPECT_EQ(stack.arrays(L).carriers[c].negativeNodes.Sum(1), 1.0);
}

TEST(PhysicsNegativeConcentrations, StopRequestEndsALongRepairWithinTenPasses)
{
    // A run of negatives that the forward sweep clears one node per pass.
    std::vector<double> n(60, -1.0);
    n[0] = 1e6;
    const std::vector<double> h(60, 1.0);
    int checks = 0;
    const bool stopped = RepairNegativeConcentrations({n.data(), h.data(), 60, 0, 59, 0.0}, [&checks] {
        ++checks;
        return true;
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(checks, 1);
}

} // namespace
} // namespace drift::test
