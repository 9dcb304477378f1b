#pragma once
// The step limit of a time step: phase 3 finds the fastest change of charge
// at every node, phase 4 each thread's limit, and CombinedStepLimit the
// limit of all threads for the step control.
#include "model/SimulatorState.h"

namespace drift {

constexpr double kNoStepLimit = 1e150;

// The smallest primary limit of the threads in use; when no thread found a
// primary limit, the smallest secondary limit.
double CombinedStepLimit(const SimulatorState& state);

// True when phase 4 reads phase 3's results only at the nodes it limits, so
// that each thread limits its nodes right after phase 3 without a hand-over
// between (PhysicsPhases): so it is unless the node scale follows the charge
// reference, which phase 4 averages over a node's neighbours.
inline bool StepLimitFollowsChargeRates(const SimulatorState& state)
{
    return state.system.positiveFlag9 == 0;
}

// The rate a node's concentration follows: the time-smoothed rate with the
// stationary-state computation, else the rate itself.
inline double EffectiveRate(const NodeArray<double>& rate, const NodeArray<double>& smoothed, int j)
{
    return smoothed.empty() ? rate[j] : smoothed[j];
}

} // namespace drift
