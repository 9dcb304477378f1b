// Reaction kinetics of the explicit scheme against closed-form solutions.
// The step is fixed at k dt = 1e-3 (or k n0 dt = 1e-3), so the first-order
// error of the explicit update stays below about 1e-3 relative at the times
// checked; the tolerance is 2e-3 relative.
#include <cmath>

#include <gtest/gtest.h>

#include "model/testing/PhysicsStack.h"

namespace drift::test {
namespace {

struct DecayCase {
    double k;  // 1/s
    double n0; // m^-3
};

TEST(PhysicsKinetics, FirstOrderDecayOfANeutralSpeciesFollowsTheExponential)
{
    for (const DecayCase c : {DecayCase{1.0, 1e20}, DecayCase{1e6, 3e22}, DecayCase{25.0, 1e10}}) {
        PhysicsStack stack;
        const int L = stack.AddLayer(1e-6, 3.0, 11);
        const int a = stack.AddCarrier(L, 0, 0.0, 0.0);
        const int b = stack.AddCarrier(L, 0, 0.0, 0.0);
        stack.AddTransformation(L, a, b, c.k);
        stack.Finish();
        stack.arrays(L).carriers[a].n.assign(11, c.n0);
        const double dt = 1e-3 / c.k;
        for (int step = 1; step <= 2000; ++step) {
            stack.Step(dt);
            if (step % 500 != 0)
                continue;
            const double t = step * dt;
            const double expected = c.n0 * std::exp(-c.k * t);
            for (int j = 0; j < 11; ++j) {
                EXPECT_NEAR(stack.arrays(L).carriers[a].n[j], expected, 2e-3 * expected) << c.k << " t " << t;
                EXPECT_NEAR(stack.arrays(L).carriers[a].n[j] + stack.arrays(L).carriers[b].n[j], c.n0, 1e-12 * c.n0);
            }
        }
    }
}

struct RecombinationCase {
    double k;  // m^3/s
    double n0; // m^-3
};

TEST(PhysicsKinetics, BimolecularRecombinationOfEqualDensitiesFollowsTheHyperbola)
{
    for (const RecombinationCase c : {RecombinationCase{1e-16, 1e21}, RecombinationCase{3e-18, 5e23}}) {
        PhysicsStack stack;
        const int L = stack.AddLayer(2e-6, 3.0, 9);
        const int holes = stack.AddCarrier(L, 1, 1e-8, 0.0);
        const int electrons = stack.AddCarrier(L, -1, 1e-8, 0.0);
        stack.AddRecombination(L, holes, electrons, c.k);
        stack.Finish();
        stack.arrays(L).carriers[holes].n.assign(9, c.n0);
        stack.arrays(L).carriers[electrons].n.assign(9, c.n0);
        const double dt = 1e-3 / (c.k * c.n0);
        for (int step = 1; step <= 3000; ++step) {
            stack.Step(dt);
            if (step % 1000 != 0)
                continue;
            const double t = step * dt;
            const double expected = c.n0 / (1.0 + c.k * c.n0 * t);
            for (int j = 0; j < 9; ++j) {
                EXPECT_NEAR(stack.arrays(L).carriers[holes].n[j], expected, 2e-3 * expected) << "t " << t;
                EXPECT_EQ(stack.arrays(L).carriers[holes].n[j], stack.arrays(L).carriers[electrons].n[j]);
            }
        }
    }
}

} // namespace
} // namespace drift::test
