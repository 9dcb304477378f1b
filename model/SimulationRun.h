#pragma once
// One pass of a simulation run on the host's simulation thread: read the
// parameters, choose the threads, set up, start the workers, step through
// time, end the run. A restart request of the host sends the run into a new
// pass with the changed parameters.
#include "model/RunDialog.h"
#include "model/SimulatorState.h"

namespace drift {

enum class PassEnd {
    Finished,  // stepping ended (final time, stop request); the run returns
    Restart,   // the host asked for a restart: read everything again
    Abandoned, // a parameter error or a refused question: nothing simulated
};

// Runs one pass; `reportedProcessors` is the processor count the system gave.
PassEnd RunPass(SimulatorState& state, RunDialog& dialog, long reportedProcessors);

} // namespace drift
