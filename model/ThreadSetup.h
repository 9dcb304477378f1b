#pragma once
// How many threads compute a run: the processor count made valid, the fixed
// thread count of the parameter or the optimize mode (a parameter of 0 or
// less), and the question when a fixed count exceeds the processors.
#include "model/RunDialog.h"
#include "model/RunParameters.h"
#include "model/SimulatorState.h"

namespace drift {

constexpr uint32_t kThreadCountQuestion = 313;
constexpr int kReoptimizePeriod = 5000;

// The system's processor count made valid: 1 when implausible (below 1 or
// above 10000), at most 64.
int ValidProcessorCount(long reported);

// The plan for the parameter `nThreads` on a system reporting
// `reportedProcessors`; `ticksPerMicrosecond` is 0 without a performance
// counter.
ThreadPlan PlanThreads(int nThreads, long reportedProcessors, double ticksPerMicrosecond);

// Whether a fixed count must be confirmed: above the processors as reported.
bool FixedCountExceedsProcessors(const ThreadPlan& plan, long reportedProcessors);

// Chooses the plan of a run from the system and the parameter read into the
// state, asking the user (lock released) when a fixed count exceeds the
// processors. End: the user refused.
ReadOutcome ChooseThreads(SimulatorState& state, RunDialog& dialog, long reportedProcessors);

// Nodes of the grid per thread that takes shares of a phase: a share of
// fewer nodes is computed sooner than it is handed to another processor and
// back (a hand-over costs about a microsecond, a node about 3 ns per phase).
constexpr int64_t kNodesPerWorkingThread = 400;

// How many of `threadCount` threads take shares of a phase on a grid of
// `totalNodes` nodes, the main thread included: at least 1; the main thread
// computes the shares of the others itself.
int WorkingThreads(int threadCount, int64_t totalNodes);

// The performance counter's ticks per microsecond, 0 when it has none.
double CounterTicksPerMicrosecond();

} // namespace drift
