#pragma once
// Tick sums of the phases per thread count, taken while the optimize mode
// measures: how long the main thread spent in each phase and how long each
// thread waited at the phase's barrier.
#include <cstdint>
#include <vector>

#include "model/SimulatorState.h"

namespace drift {

class PhaseTiming {
public:
    PhaseTiming();

    // Zeroes the sums of `threadCount` (phase sums and per-thread sums).
    void Clear(int threadCount);
    void AddPhase(int threadCount, int phase, int64_t ticks);
    void AddIdle(int threadCount, int phase, int thread, int64_t ticks);
    int64_t PhaseTicks(int threadCount, int phase) const;
    int64_t IdleTicks(int threadCount, int phase, int thread) const;

private:
    static bool Valid(int threadCount, int phase)
    {
        return threadCount >= 1 && threadCount <= kMaxThreads && phase >= 0 && phase < kPhaseCount;
    }
    size_t Row(int threadCount, int phase) const { return size_t(threadCount - 1) * kPhaseCount + phase; }

    std::vector<int64_t> m_phaseTicks; // [thread count][phase]
    std::vector<int64_t> m_idleTicks;  // [thread count][phase][thread]
};

} // namespace drift
