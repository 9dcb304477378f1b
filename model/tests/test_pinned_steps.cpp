// Layer stacks of the physics tests stepped a few hundred times through the
// phases, each step limited by the phases themselves, and their node arrays
// held against stored results (model/testing/PinnedOutput.h): drift and
// diffusion on a refined grid, processes with carriers and bulk traps, light
// in two layers, and interface traps at both edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "model/InterfaceTrapKinetics.h"
#include "model/NodeLoops.h"
#include "model/PhysicsPhases.h"
#include "model/numerics/TimeDependence.h"
#include "model/testing/PhysicsStack.h"
#include "model/testing/PinnedOutput.h"

namespace drift::test {
namespace {

constexpr int kSteps = 300;

struct StackCase {
    const char* name;
    std::function<void(PhysicsStack&)> build; // the stack, finished and filled
};

void PrintTo(const StackCase& c, std::ostream* out)
{
    *out << c.name;
}

// A packet of holes and one of electrons in 1 V across a grid refined
// towards the right edge.
void Packets(PhysicsStack& stack)
{
    const double d = 1e-6;
    const int L = stack.AddLayer(d, 3.0, 201, 3.0);
    stack.AddCarrier(L, 1, 1e-4, 2.6e-6);
    stack.AddCarrier(L, -1, 3e-5, 7.8e-7);
    stack.state().grid.stack.rightPotential = {1.0, 0.0};
    stack.Finish();
    LayerArrays& layer = stack.arrays(L);
    for (int j = 0; j < layer.nodeCount; ++j) {
        const double u = (layer.x[j] - 0.4 * d) / (0.05 * d), v = (layer.x[j] - 0.7 * d) / (0.08 * d);
        layer.carriers[0].n[j] = 1e20 * std::exp(-0.5 * u * u);
        layer.carriers[1].n[j] = 5e19 * std::exp(-0.5 * v * v) + 1e15;
    }
}

// Holes and electrons that recombine and are captured by a bulk trap of
// three charge states, with a neutral species made from the electrons.
void Processes(PhysicsStack& stack)
{
    const int L = stack.AddLayer(2e-6, 3.5, 121);
    const int holes = stack.AddCarrier(L, 1, 2e-5, 5.2e-7);
    const int electrons = stack.AddCarrier(L, -1, 5e-5, 1.3e-6);
    const int excitons = stack.AddCarrier(L, 0, 0.0, 0.0);
    stack.AddRecombination(L, holes, electrons, 1e-17);
    stack.AddTransformation(L, electrons, excitons, 1e5);
    const int trap = stack.AddTrap(L, {1, 0, -1}, 1e22);
    stack.AddCapture(L, electrons, trap, 0, 1, 1e-16);
    stack.AddCapture(L, electrons, trap, 1, 2, 3e-17);
    stack.AddCapture(L, holes, trap, 2, 1, 2e-16);
    stack.state().grid.stack.rightPotential = {-2.0, 0.0};
    stack.Finish();
    LayerArrays& layer = stack.arrays(L);
    for (int j = 0; j < layer.nodeCount; ++j) {
        const double s = static_cast<double>(j) / (layer.nodeCount - 1);
        layer.carriers[holes].n[j] = 1e21 * (1.0 + s);
        layer.carriers[electrons].n[j] = 2e21 * (2.0 - s);
    }
}

// Two layers of mobile pairs under constant light from the right and one
// pulse at the start.
void Light(PhysicsStack& stack)
{
    for (int L = 1; L <= 2; ++L) {
        stack.AddLayer(1e-6, 3.0, 81);
        const int electrons = stack.AddCarrier(L, -1, 1e-5 * L, 2.6e-7 * L);
        const int holes = stack.AddCarrier(L, 1, 3e-6, 7.8e-8);
        stack.AddPhotogeneration(L, electrons, holes, 0.5);
        stack.AddRecombination(L, electrons, holes, 1e-16);
    }
    stack.SetAbsorption({1e6, 5e5});
    SystemParameters& system = stack.state().system;
    system.leftEdgeExposed = false;
    system.photonFlux0 = 1e24;
    system.photonTimeType = kPhotonFluxPulseTrain;
    system.photonTimeParams = {0.0, 1e18, 0.0};
    stack.state().grid.stack.rightPotential = {0.5, 0.0};
    stack.Finish();
}

// Electrons exchanged with an interface trap on both edges of the layer.
void InterfaceTraps(PhysicsStack& stack)
{
    const int L = stack.AddLayer(1e-6, 3.0, 41);
    const int electrons = stack.AddCarrier(L, -1, 1e-5, 2.6e-7);
    stack.AddInterfaceTrapExchange(L, 0, electrons, 1e-16, 1e3);
    stack.state().grid.stack.rightPotential = {0.3, 0.0};
    stack.Finish();
    stack.arrays(L).carriers[electrons].n.assign(41, 1e21);
    for (int side = 0; side < 2; ++side) {
        InterfaceTrapArrays& trap = stack.arrays(L).interfaceTraps[0];
        trap.total[side] = 1e13;
        trap.states[side][0].density = 1e13;
    }
}

class PinnedStackTest : public ::testing::TestWithParam<StackCase> { };

// The node loops in the baseline build and in the widest the processor has
// (NodeLoops.h) reach the same state.
TEST_P(PinnedStackTest, StepsToTheStateItReachedBeforeInEveryBuildOfTheNodeLoops)
{
    for (const bool wide : {false, true}) {
        UseWideNodeLoops(wide);
        PhysicsStack stack;
        GetParam().build(stack);
        for (int step = 0; step < kSteps; ++step) {
            stack.Step(0.0);
            UpdateAfterExplicitStep(stack.state());
        }
        ASSERT_TRUE(stack.state().grid.stack.finite);
        EXPECT_EQ(
            drifttesting::CheckPinned(CURVIDOR_PINNED_DATA, GetParam().name, drifttesting::StackState(stack.state())),
            "")
            << (wide ? "wide" : "baseline") << " node loops";
    }
    UseWideNodeLoops(true);
}

INSTANTIATE_TEST_SUITE_P(Stacks, PinnedStackTest,
                         ::testing::Values(StackCase{"stack_packets", Packets}, StackCase{"stack_processes", Processes},
                                           StackCase{"stack_light", Light},
                                           StackCase{"stack_interface_traps", InterfaceTraps}),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace drift::test
