/*
 * Picks a carrier's mobility and diffusion coefficient by the model numbers stored in its layer; a
 * number without a branch of its own falls back to the layer's constant.
 */
#include "model/TransportQuantities.h"

#include <cmath>
#include <cstdlib>

#include "model/numerics/SiliconMobility.h"

namespace drift {

double CarrierMobility(const LayerData& layer, int c, double E, double totalTraps, double T)
{
    switch (layer.mobilityModel[c]) {
    case 1: return layer.mobilityParamA[c] * std::exp(layer.mobilityParamB[c] * std::sqrt(std::fabs(E)));
    case 2: return SiElectronMobility(E, totalTraps, T);
    case 3: return SiHoleMobility(E, totalTraps, T);
    default: return layer.mobility[c];
    }
}

double CarrierDiffusion(const LayerData& layer, int c, double mobility, double T)
{
    if (layer.diffusionModel[c] != 1)
        return layer.diffusionCoefficient[c];
    // The absolute value keeps the sign of the charge out of the coefficient: -2 and 2 both halve
    // it.
    const int z = std::abs(layer.carrierCharge[c]);
    return z == 0 ? 0.0 : phys::BoltzmannEv * T * mobility / z;
}

} // namespace drift
