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
    Diverged,  // the values stopped being finite numbers; the run failed
};

// Runs one pass; `reportedProcessors` is the processor count the system gave.
// Throws std::bad_alloc or std::length_error when memory for the run cannot
// be had; the workers are ended and the lock released on the way out.
PassEnd RunPass(SimulatorState& state, RunDialog& dialog, long reportedProcessors);

// After a pass that failed: releases the run's arrays and buffers (lock held
// or not) and, when it had simulated, the continuation state, so that a later
// run continues from the last stored point.
void ReleaseFailedPass(SimulatorState& state, RunDialog& dialog);

} // namespace drift
