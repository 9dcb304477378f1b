#pragma once
// Time dependence of the external potential and of the external photon flux
// density. The parameter list p holds only the parameters that apply to the
// chosen type, in descriptor order (see the tables in the comments below);
// a list too short for its type gives no time dependence.

#include <span>

namespace drift {

enum PotentialTimeDependenceType {
    kPotentialConstant = 0,
    kPotentialPulses = 1,
    kPotentialLinear = 2,
    kPotentialSine = 3
};
enum PhotonFluxTimeDependenceType {
    kPhotonFluxConstant = 0,
    kPhotonFluxPulses = 1,
    kPhotonFluxPulseTrain = 2,
    kPhotonFluxLinear = 3
};

// Added potential (V) at time t (s).
//   pulses: p = {start of the first pulse, height, duration, period}
//   linear: p = {start, rate, end}; sine: p = {start, amplitude, frequency}
// A period of 0 or below means a single pulse.
double PotentialTimeDependence(double t, int type, std::span<const double> p);

// Added photon flux density (m^-2 s^-1) at time t (s), or for the pulse
// train the photons of one pulse (m^-2) at the instant of a pulse.
//   pulses: as the potential; linear: as the potential
//   pulse train: p = {time of the next pulse, photons per pulse, interval}
// The pulse train delivers a pulse only when t equals the pulse time exactly
// and always leaves p[0] at the next pulse after t. An interval of 0 or
// below means a single pulse: once delivered or passed, p[0] becomes
// +infinity.
double PhotonFluxTimeDependence(double t, int type, std::span<double> p);

} // namespace drift
