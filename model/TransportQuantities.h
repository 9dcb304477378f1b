#pragma once
// Node transport quantities of a carrier: mobility, diffusion coefficient,
// concentration gradient and current densities. Pure functions, called by the
// workers for interior nodes and by the main thread for the edge nodes.
#include "model/SimulatorState.h"

namespace drift {

// A concentration below the carrier's threshold counts as zero.
inline double AboveThreshold(double n, double threshold)
{
    return n < threshold ? 0.0 : n;
}

// Gradient at a node from its two neighbours: the central difference when
// both intervals are equal (ratio exactly 1), else the interval-weighted form.
// ratio = h[j+1] / h[j], width = h[j] + h[j+1].
inline double CentralDerivative(double before, double here, double after, double ratio, double width)
{
    if (ratio == 1.0)
        return (after - before) / width;
    return ((here - before) * ratio + (after - here) / ratio) / width;
}

// Mobility (m^2/(V s)) of carrier c by its mobility model at field E (V/m),
// total bulk-trap concentration totalTraps (m^-3) and temperature T (K).
double CarrierMobility(const LayerData& layer, int c, double E, double totalTraps, double T);

// Diffusion coefficient (m^2/s) of carrier c by its diffusion model. The
// Einstein relation divides by |z|; a carrier with z = 0 carries no current,
// and its coefficient is 0 there.
double CarrierDiffusion(const LayerData& layer, int c, double mobility, double T);

struct CarrierCurrent {
    double drift = 0.0;     // A/m^2
    double diffusion = 0.0; // A/m^2
    double total = 0.0;     // A/m^2
};

// Drift |z| e n mu E and diffusion -z e D g; zero for z = 0.
CarrierCurrent CarrierCurrentDensity(int z, double n, double mobility, double diffusion, double E, double gradient);

} // namespace drift
