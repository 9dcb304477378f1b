#pragma once
// Time step and output step control: when a point is stored, how long the
// next step is, and when the next point is due. Times land exactly on the
// output times (compensated sums), and the step-control counters space the
// stored points by minR, maxR and dtMax_graph.
#include "model/RunDialog.h"
#include "model/SimulatorState.h"

namespace drift {

// The time rounded to 14 significant digits ("%21.14g" and back), so that a
// typed time value is not missed by a rounding difference.
double Round14(double t);

// Whether a point is due at the top of this step. When none is due and the
// run was restarted for changed parameters, the counters start afresh.
bool PointDue(SimulatorState& state);

// The counters after a stored point.
void ResetStepCounters(SimulatorState& state);

// After a stored point: the next output time on the graph-step lattice,
// moved to an earlier additional time point of the host, never just short of
// the final time. Takes the data lock for the additional time points.
void AdvanceNextOutputTime(SimulatorState& state, RunDialog& dialog);

// After phase 4: the time step from the threads' limits, dtMax and the
// counters, clipped to the next output time; publishes the new process
// time and the time of the next stored point under the data lock.
void ChooseTimeStep(SimulatorState& state, RunDialog& dialog);

// The process time is exactly 0 (a time value of a stationary-state
// sequence begins).
bool AtProcessStart(const SimulatorState& state);

// Stationary-state sequence: after a stored point, whether the sequence
// moves to its next time value (stationarity reached, or the longest
// transition done).
bool SequenceMovesOn(const SimulatorState& state, const HOSTSERVICES& services);

// Moves the sequence on (lock held): process and current time back to 0,
// the time value advanced by the interval (or to an earlier additional time
// point, or onto the final time when just short of it).
void MoveSequenceOn(SimulatorState& state, HOSTSERVICES& services);

// The sequence has passed the final time of the host.
bool SequenceEnded(const SimulatorState& state, const HOSTSERVICES& services);

// Whether stepping is over: the point at the final time has been stored, or
// the process time passed the final time.
bool FinalTimeReached(const SimulatorState& state);

} // namespace drift
