/*
 * Turns the thread parameter and the processor count reported by the system into the plan a run
 * starts with. ChooseThreads stores the plan and writes its count back into the state before it
 * asks about a fixed count, so the state is already changed when the user refuses. WorkingThreads
 * separately limits a thread count by the size of the grid.
 */
#include "model/ThreadSetup.h"

#include <algorithm>

#include "platform/SystemInfo.h"

namespace drift {

int ValidProcessorCount(long reported)
{
    if (reported < 1 || reported > 10000)
        return 1;
    return static_cast<int>(std::min<long>(reported, kMaxThreads));
}

ThreadPlan PlanThreads(int nThreads, long reportedProcessors, double ticksPerMicrosecond)
{
    ThreadPlan plan;
    plan.processorCount = ValidProcessorCount(reportedProcessors);
    plan.ticksPerMicrosecond = ticksPerMicrosecond;
    if (nThreads >= 1) {
        plan.nThreads = std::min(nThreads, kMaxThreads);
        plan.threadCapacity = plan.threadCount = plan.threadsCreated = plan.nThreads;
        plan.phaseTimingOn = false;
        plan.reoptimizePeriod = -1;
        return plan;
    }
    plan.optimizeMode = true;
    plan.nThreads = plan.threadCount = 1;
    plan.threadCapacity = plan.processorCount;
    plan.firstTrialCount = std::min(3, plan.processorCount);
    // Comparing counts needs a clock and a second count to try: with one processor firstTrialCount
    // is min(3, 1) = 1, so timing and the repeated search stay off.
    plan.phaseTimingOn = ticksPerMicrosecond > 0.0 && plan.firstTrialCount > 1;
    plan.reoptimizePeriod = plan.phaseTimingOn ? kReoptimizePeriod : -1;
    plan.threadsCreated = plan.processorCount >= 2 ? 2 : 1;
    return plan;
}

bool FixedCountExceedsProcessors(const ThreadPlan& plan, long reportedProcessors)
{
    // The raw report is compared, not the limited processorCount: a parameter of 80 on 70
    // processors has already been cut to 64 and raises no question.
    return !plan.optimizeMode && plan.nThreads > reportedProcessors;
}

double CounterTicksPerMicrosecond()
{
    const int64_t frequency = platform::highResolutionFrequency();
    return frequency > 0 ? static_cast<double>(frequency) / 1e6 : 0.0;
}

ReadOutcome ChooseThreads(SimulatorState& state, RunDialog& dialog, long reportedProcessors)
{
    state.threads = PlanThreads(state.system.nThreads, reportedProcessors, CounterTicksPerMicrosecond());
    state.system.nThreads = state.threads.nThreads;
    if (FixedCountExceedsProcessors(state.threads, reportedProcessors) &&
        !dialog.Ask(kThreadCountQuestion, {state.threads.nThreads, reportedProcessors}))
        return ReadOutcome::End;
    return ReadOutcome::Continue;
}

int WorkingThreads(int threadCount, int64_t totalNodes)
{
    // 1000 nodes / 400 = 2 threads, even if 8 are offered; 300 nodes give 0, raised to 1. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
    return static_cast<int>(std::clamp<int64_t>(totalNodes / kNodesPerWorkingThread, 1, std::max(threadCount, 1)));
}

} // namespace drift
