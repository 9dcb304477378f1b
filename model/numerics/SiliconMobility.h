#pragma once
// Field- and doping-dependent carrier mobilities in silicon. Pure functions,
// safe on every simulation thread at once.

namespace drift {

// Electron mobility in m^2/(V s) for the field E (V/m, signed), the impurity
// concentration N (m^-3) and the temperature T (K); velocity saturation at
// 1.07e5 m/s.
double SiElectronMobility(double E, double N, double T);

// Hole mobility in m^2/(V s), same arguments; saturation at 1.06e5 m/s.
double SiHoleMobility(double E, double N, double T);

} // namespace drift
