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

// The rate a node's concentration follows: the time-smoothed rate with the
// stationary-state computation, else the rate itself.
inline double EffectiveRate(const std::vector<double>& rate, const std::vector<double>& smoothed, int j)
{
    return smoothed.empty() ? rate[j] : smoothed[j];
}

} // namespace drift
