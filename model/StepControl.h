#pragma once
// Time step and output step control of the run, in its least form: the step
// is the smallest limit of the threads and dtMax, clipped so that the run
// lands exactly on the next output time, which is the final time.
#include "model/SimulatorState.h"

namespace drift {

// After phase 4: chooses the time step and the new process time (the caller
// publishes it under the data lock). Sets pointDue when the step lands on
// the next output time.
void ChooseTimeStep(SimulatorState& state);

// Whether stepping is over: the process time passed the final time, or the
// point at the final time has been stored.
bool FinalTimeReached(const SimulatorState& state);

} // namespace drift
