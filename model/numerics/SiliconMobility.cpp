/*
 * Evaluates mobility formulas: a low-field value set by temperature and doping, then reduced by
 * the field so that mobility times field levels off at the saturation velocity.
 */
#include "model/numerics/SiliconMobility.h"

#include <cmath>

namespace drift {

double SiElectronMobility(double E, double N, double T)
{
    const double t = T / 300;
    const double mu0 =
        0.00552 + (0.143 * std::pow(t, -2.3) - 0.00552) / (1 + std::pow(t, -3.8) * std::pow(N / 1.07e23, 0.733));
    // Squared below, so the sign of E drops out without fabs.
    const double velocityRatio = mu0 * E / 107000;
    return mu0 / std::sqrt(1 + velocityRatio * velocityRatio);
}

double SiHoleMobility(double E, double N, double T)
{
    const double t = T / 300;
    const double mu0 =
        0.00497 + (0.0479 * std::pow(t, -2.2) - 0.00497) / (1 + std::pow(t, -3.7) * std::pow(N / 1.6e23, 0.7));
    return mu0 / (1 + mu0 * std::fabs(E) / 106000);
}

} // namespace drift
