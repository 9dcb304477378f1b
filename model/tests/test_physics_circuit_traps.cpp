// The external circuit and the interface-trap kinetics on a hand-built stack.
#include <cmath>

#include <gtest/gtest.h>

#include "model/ExternalCircuit.h"
#include "model/FieldSolver.h"
#include "model/InterfaceTrapKinetics.h"
#include "model/PhysicsPhases.h"
#include "model/PointOutput.h"
#include "model/testing/PhysicsStack.h"

namespace drift::test {
namespace {

struct ChargingCase {
    int sourceSide; // 0 the left electrode follows the source, 1 the right
    double C;       // external capacitance, F
    double areaCm2;
};

// Without carriers the stack is a capacitor of S / K; through R it charges
// towards the source with tau = R (S / K + C). The explicit step is tau /
// 2000, so the first-order error stays below 1e-3 relative.
TEST(ExternalCircuit, AnUnchargedStackChargesThroughTheResistanceExponentially)
{
    for (const ChargingCase c : {ChargingCase{1, 0.0, 1.0}, ChargingCase{0, 0.0, 0.5}, ChargingCase{1, 2e-9, 1.0}}) {
        PhysicsStack stack;
        stack.AddLayer(1e-6, 3.0, 6);
        stack.AddLayer(2e-6, 5.0, 8);
        stack.Finish();
        SimulatorState& s = stack.state();
        s.system.R = 1000.0;
        s.system.C = c.C;
        s.system.electrodeArea = c.areaCm2 * 1e-4;
        s.system.sourceSide = c.sourceSide;
        s.system.sourcePotential = s.grid.stack.sourcePotential = 2.0;
        const double K = StackInverseCapacitance(s);
        const double tau = s.system.R * (s.system.electrodeArea / K + c.C);
        s.timeStep = tau / 2000;
        CompensatedPair& varied = c.sourceSide != 0 ? s.grid.stack.rightPotential : s.grid.stack.leftPotential;
        for (int step = 1; step <= 4000; ++step) {
            ComputeExternalCircuit(s);
            const double U = varied.sum + varied.compensation;
            // Only displacement current flows: the stack's charging current.
            const double displacement = (c.sourceSide != 0 ? -1.0 : 1.0) * s.grid.stack.potentialRate / K;
            EXPECT_DOUBLE_EQ(s.grid.stack.totalCurrent, displacement);
            EXPECT_NEAR(s.grid.stack.potentialRate, (2.0 - U) / tau, 1e-9 * 2.0 / tau);
            UpdateAfterExplicitStep(s);
        }
        const double expected = 2.0 * (1.0 - std::exp(-2.0));
        EXPECT_NEAR(varied.sum + varied.compensation, expected, 1e-3 * expected) << c.sourceSide << " " << c.C;
    }
}

TEST(ExternalCircuit, NoCircuitWithoutTwoElectrodesAndAResistance)
{
    struct Case {
        int configuration;
        double R, S, C;
    };
    for (const Case c : {Case{0, 10.0, 1e-4, 0.0}, Case{1, 10.0, 1e-4, 0.0}, Case{2, 0.0, 1e-4, 0.0}}) {
        PhysicsStack stack;
        const int L = stack.AddLayer(1e-6, 3.0, 6);
        stack.Finish();
        SimulatorState& s = stack.state();
        s.system.electrodeConfiguration = c.configuration;
        s.system.R = c.R;
        s.system.electrodeArea = c.S;
        s.grid.stack.sourcePotential = 1.0;
        stack.arrays(L).conductionCurrent.assign(6, 5.0);
        ComputeExternalCircuit(s);
        EXPECT_EQ(s.grid.stack.potentialRate, 0.0);
        EXPECT_EQ(s.grid.stack.totalCurrent, 0.0);
    }
}

TEST(ExternalCircuit, WithoutAreaAndCapacitorTheElectrodeKeepsItsPotential)
{
    PhysicsStack stack;
    const int L = stack.AddLayer(1e-6, 3.0, 6);
    stack.Finish();
    SimulatorState& s = stack.state();
    s.system.R = 10.0;
    s.grid.stack.sourcePotential = 1.0;
    stack.arrays(L).conductionCurrent.assign(6, 5.0);
    ComputeExternalCircuit(s);
    EXPECT_EQ(s.grid.stack.potentialRate, 0.0);
    EXPECT_NEAR(s.grid.stack.totalCurrent, 5.0, 1e-12); // the conduction current alone
}

// One interface trap of two states (neutral, charged -1) in layer L that
// captures and releases the layer's electrons.
struct TrapStack {
    PhysicsStack stack;
    int L = 0;
    int electrons = 0;

    TrapStack(int placement, double capture, double release)
    {
        L = stack.AddLayer(1e-6, 3.0, 9);
        electrons = stack.AddCarrier(L, -1, 0.0, 0.0);
        stack.AddInterfaceTrapExchange(L, placement, electrons, capture, release);
        stack.Finish();
        stack.arrays(L).carriers[electrons].n.assign(9, 1e21);
        for (int side = 0; side < 2; ++side) {
            if (!InterfaceTrapOnSide(placement, side))
                continue;
            InterfaceTrapArrays& trap = stack.arrays(L).interfaceTraps[0];
            trap.total[side] = 1e13;
            trap.states[side][0].density = 1e13;
        }
    }
    InterfaceStateValues& State(int side, int k) { return stack.arrays(L).interfaceTraps[0].states[side][k]; }
};

TEST(InterfaceTraps, CaptureAndReleaseRatesAtTheOccupiedEdges)
{
    const double k = 1e-17, e = 1e3;
    for (const int placement : {-1, 1, 0}) {
        TrapStack t(placement, k, e);
        t.State(0, 1).density = t.State(1, 1).density = 0.0;
        const double n = 1e21;
        for (int side = 0; side < 2; ++side) {
            const bool on = InterfaceTrapOnSide(placement, side);
            if (on) {
                t.State(side, 0).density = 6e14;
                t.State(side, 1).density = 4e14;
            }
            // The carrier's edge node may hold another concentration.
            t.stack.arrays(t.L).carriers[0].n[side == 0 ? 0 : 8] = n * (side + 1);
        }
        ComputeInterfaceTrapRates(t.stack.state());
        for (int side = 0; side < 2; ++side) {
            const bool on = InterfaceTrapOnSide(placement, side);
            const double captured = on ? k * 6e14 * n * (side + 1) : 0.0;
            const double released = on ? e * 4e14 : 0.0;
            EXPECT_DOUBLE_EQ(t.State(side, 0).rate, released - captured) << placement << " " << side;
            EXPECT_DOUBLE_EQ(t.State(side, 1).rate, captured - released);
            EXPECT_DOUBLE_EQ(t.stack.arrays(t.L).carriers[0].interfaceCaptureRate[side], captured - released);
            // Each process keeps its own rate per side for the output.
            EXPECT_DOUBLE_EQ(t.stack.arrays(t.L).processRates.interfaceCapture[0][side], captured);
            EXPECT_DOUBLE_EQ(t.stack.arrays(t.L).processRates.interfaceRelease[0][side], released);
        }
    }
}

// The layer's f(t) values end with the interface trap's densities and charge
// densities, then each capture's and each release's rate per area on the
// sides the trap occupies (left before right), in units of cm^-2 s^-1.
TEST(InterfaceTraps, CaptureAndReleaseRatesReachTheLayerOutput)
{
    const double k = 1e-17, e = 1e3;
    for (const int placement : {-1, 1, 0}) {
        TrapStack t(placement, k, e);
        const int sides = placement == 0 ? 2 : 1;
        const size_t first = 8 + 6 + 2 * sides; // layer values, the carrier's, the trap's
        std::vector<double>& v = t.stack.state().records[t.L].ftValues;
        v.assign(first + 2 * sides, -1.0);
        for (int side = 0; side < 2; ++side)
            if (InterfaceTrapOnSide(placement, side))
                t.State(side, 1).density = 4e12; // to be released
        ComputeInterfaceTrapRates(t.stack.state());
        LayerTimeValues(t.stack.state(), t.L);
        const double n = 1e21, captured = k * 1e13 * n * 1e-4, released = e * 4e12 * 1e-4;
        for (int s = 0; s < sides; ++s) {
            EXPECT_DOUBLE_EQ(v[first + s], captured) << placement << " " << s;
            EXPECT_DOUBLE_EQ(v[first + sides + s], released) << placement << " " << s;
        }
    }
}

// Electrons that cannot move exchange with the traps of both edges only:
// the carriers in the layer plus the trapped ones stay, and the state
// densities of each side keep the trap's total exactly.
TEST(InterfaceTraps, TrappingKeepsTheChargeAndTheTrapTotal)
{
    for (const int placement : {-1, 1, 0}) {
        TrapStack t(placement, 1e-16, 1e2);
        SimulatorState& s = t.stack.state();
        const auto trapped = [&] { return t.State(0, 1).density + t.State(1, 1).density; };
        const double before = t.stack.Amount(t.L, 0) + trapped();
        for (int step = 0; step < 500; ++step) {
            t.stack.Step(1e-7);
            UpdateAfterExplicitStep(s);
            for (int side = 0; side < 2; ++side) {
                const double total = s.grid.layers[t.L].interfaceTraps[0].total[side];
                EXPECT_NEAR(t.State(side, 0).density + t.State(side, 1).density, total, 1e-15 * total);
            }
        }
        EXPECT_GT(trapped(), 5e12) << placement;
        EXPECT_NEAR(t.stack.Amount(t.L, 0) + trapped(), before, 1e-9 * before) << placement;
    }
}

TEST(InterfaceTraps, TheFastestChargeChangeOfEachEdgeFeedsTheStepLimit)
{
    TrapStack t(0, 1e-17, 0.0);
    t.State(1, 0).density = 0.0; // nothing to capture on the right
    t.State(1, 1).density = 1e13;
    ComputeInterfaceTrapRates(t.stack.state());
    FindInterfaceChargeRates(t.stack.state());
    const LayerArrays& a = t.stack.arrays(t.L);
    EXPECT_DOUBLE_EQ(a.interfaceChargeRate[0], -1e-17 * 1e13 * 1e21); // state 1 gains charge -1
    EXPECT_DOUBLE_EQ(a.interfaceCharge[0], 0.0);
    EXPECT_EQ(a.interfaceChargeRate[1], 0.0);
    EXPECT_DOUBLE_EQ(a.interfaceCharge[1], -1e13); // no change: the largest charge
}

} // namespace
} // namespace drift::test
