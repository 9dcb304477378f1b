#pragma once
// The set-up of a pass between the reading of the parameters and the start
// of the workers: the start mode (new run, continuation from the state block
// or from the stored points), the times, grid and initial state, and the
// node work list that the node phases share.
#include "model/RunDialog.h"
#include "model/RunParameters.h"
#include "model/SimulatorState.h"

namespace drift {

// Start mode, time origin and next output time, grids, per-layer arrays
// and initial state (lock held). A state block that does not fit the
// parameters is discarded with a message and the run continues from the
// stored points; a stored grid that does not fit the layers starts the run
// from the initial state, with a message. End when the user refuses to
// continue from a point computed with time-smoothed concentrations.
ReadOutcome SetUpGridAndInitialState(SimulatorState& state, RunDialog& dialog);

// The (layer, node) pairs of all layers in order, and the largest layer.
void BuildNodeWorkList(SimulatorState& state);

} // namespace drift
