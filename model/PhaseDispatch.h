#pragma once
// The dispatch of a time step's phases: the phase routine a thread runs for
// a phase number, and the main thread's run of the transport phases with
// the steps between them (PhysicsPhases.h lists the phases).
#include "model/SimulatorState.h"
#include "model/WorkPartition.h"

namespace drift {

class PhaseProtocol;

// Runs thread `thread`'s share of `phase` (the dispatch of every thread).
void RunPhaseShare(SimulatorState& state, const WorkPartition& partition, int phase, int thread);

// Main thread: phases 0, 6, (10), 1 with 2, and 3 with the field, potential
// and boundary currents computed between them.
void RunTransportPhases(SimulatorState& state, PhaseProtocol& protocol);

} // namespace drift
