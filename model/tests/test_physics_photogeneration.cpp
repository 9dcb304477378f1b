// Photogeneration against the Beer-Lambert law: each layer absorbs the
// flux that the layers before it let pass, 1 - exp(-alpha d) of it, and a
// process turns the absorbed photons into pairs with its yield.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/numerics/TimeDependence.h"
#include "model/testing/PhysicsStack.h"

namespace drift::test {
namespace {

struct LightCase {
    bool fromRight;
    bool pulse; // one pulse of photons per m^2, else a constant flux per m^2 and s
};

// Two layers of immobile pairs: after constant light for a time t (or one
// pulse) each layer holds yield * (flux entering it) * (1 - exp(-alpha d))
// * t pairs per m^2. The trapezoidal sum over 401 nodes is second-order in
// alpha h: 1e-5 relative.
TEST(PhysicsPhotogeneration, EachLayerAbsorbsWhatTheLayersBeforeItLetPass)
{
    const double d = 1e-6, flux = 1e20, yield = 0.5, dt = 1e-9;
    const std::vector<double> alpha = {1e6, 5e5};
    for (const LightCase c :
         {LightCase{false, false}, LightCase{true, false}, LightCase{false, true}, LightCase{true, true}}) {
        PhysicsStack stack;
        for (int L = 1; L <= 2; ++L) {
            stack.AddLayer(d, 3.0, 401);
            const int electrons = stack.AddCarrier(L, -1, 0.0, 0.0);
            const int holes = stack.AddCarrier(L, 1, 0.0, 0.0);
            stack.AddPhotogeneration(L, electrons, holes, yield);
        }
        stack.SetAbsorption(alpha);
        SystemParameters& system = stack.state().system;
        system.leftEdgeExposed = !c.fromRight;
        system.photonFlux0 = c.pulse ? 0.0 : flux;
        if (c.pulse) {
            system.photonTimeType = kPhotonFluxPulseTrain;
            system.photonTimeParams = {0.0, flux, 0.0}; // at t = 0, once
        }
        stack.Finish();
        const int steps = 10;
        for (int k = 0; k < steps; ++k)
            stack.Step(dt);
        const double exposure = c.pulse ? 1.0 : steps * dt;
        double entering = flux;
        for (int k = 0; k < 2; ++k) {
            const int L = c.fromRight ? 2 - k : 1 + k;
            const double absorbed = entering * -std::expm1(-alpha[L - 1] * d);
            for (int carrier = 0; carrier < 2; ++carrier)
                EXPECT_NEAR(stack.Amount(L, carrier), yield * absorbed * exposure, 1e-5 * yield * absorbed * exposure)
                    << "layer " << L << (c.fromRight ? " lit from the right" : " lit from the left")
                    << (c.pulse ? ", one pulse" : ", constant light");
            entering -= absorbed;
        }
    }
}

} // namespace
} // namespace drift::test
