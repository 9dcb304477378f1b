#pragma once
// Kinetics of the interface traps, computed by the main thread: the capture
// and release rates at the edge nodes of every layer after phase 1, and after
// the edge continuity the fastest change of interface-trap charge at every
// layer edge for the step limit.
#include "model/SimulatorState.h"

namespace drift {

// Clears and fills the rates of every interface-trap state and each
// carrier's net capture rate per edge (CarrierArrays::interfaceCaptureRate,
// turned into the edge's effective current by the edge continuity).
// capture: k * density of the initial state * edge concentration; release:
// k * density of the initial state. With the stationary-state computation
// each state's rate is replaced by its time-smoothed value.
void ComputeInterfaceTrapRates(SimulatorState& state);

// Per layer edge: the largest rate of change of an interface-trap state's
// charge (LayerArrays::interfaceChargeRate, e/(m^2 s)) and that state's
// charge (interfaceCharge, e/m^2); with no changing state, the largest
// charge and a rate of 0.
void FindInterfaceChargeRates(SimulatorState& state);

// Whether interface trap i of a layer with these placements occupies side
// `side` (0 left, 1 right) of its own layer.
bool InterfaceTrapOnSide(int32_t placement, int side);

} // namespace drift
