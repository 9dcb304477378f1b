#pragma once
// The set-up of a pass between the reading of the parameters and the start
// of the workers: grid and initial state, the node work list that the node
// phases share, and the first status text.
#include "model/RunDialog.h"
#include "model/RunParameters.h"
#include "model/SimulatorState.h"

namespace drift {

// Start mode, time origin and next output time, grids, per-layer arrays
// and initial state (lock held). A continuation whose stored grid does not
// fit the layers starts from the initial state, with a message.
ReadOutcome SetUpGridAndInitialState(SimulatorState& state, RunDialog& dialog);

// The (layer, node) pairs of all layers in order, and the largest layer.
void BuildNodeWorkList(SimulatorState& state);

} // namespace drift
