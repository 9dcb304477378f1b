#pragma once
// The stationarity test of a run: at every stored point each monitored
// quantity (electrode and edge charges, every node concentration and trap
// occupation, interface-trap densities) passes its turning-point smoothing
// step; the run is stationary once the adaptive factors of the changing
// quantities fall below the criterion, or nothing changed three points in a
// row.
#include "model/SimulatorState.h"

namespace drift {

// Whether the test is on (alphaMin below 0.99999999).
bool StationarityTestOn(const SimulatorState& state);

// Evaluates the monitored quantities at a stored point and sets the run's
// alpha, its largest factors, the unchanged count and `stationary`.
void EvaluateStationarity(SimulatorState& state);

// The factor that alpha and the electrode factor start from before the
// first evaluation: the lower bound of node quantities, 0.1 raised to
// min(10 alphaMin, (alphaMin + 1) / 2) while the test is on.
double InitialStationarityFactor(double alphaMin);

// Start of a run without a state block and of every time value of a
// stationary-state sequence: alpha and the electrode factor back to the
// initial factor, the count to 0.
void ResetStationarity(SimulatorState& state);

} // namespace drift
