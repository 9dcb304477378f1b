#pragma once
// The concentrations before the first step: carriers, bulk traps shaped by
// their regions, interface traps at the layer edges, and the run's charge
// scale.
#include "model/SimulatorState.h"

namespace drift {

enum class StartMode { NewRun, StateBlock, StoredPoints };

// Interface-trap totals and bulk-trap profiles of every layer (every start
// mode); the states and carriers too for a new run.
void BuildInitialState(SimulatorState& state, StartMode mode);

// The amounts of the bulk-trap states and the charge scale (every start mode).
void ComputeAmountsAndChargeScale(SimulatorState& state);

} // namespace drift
