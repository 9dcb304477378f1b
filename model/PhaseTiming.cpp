/*
 * Adds up ticks in two flat vectors sized in the constructor for thread counts 1 to kMaxThreads,
 * so adding and reading never allocate. A thread count, phase or thread out of range is ignored on
 * writing and reads as 0.
 */
#include "model/PhaseTiming.h"

#include <algorithm>

namespace drift {

PhaseTiming::PhaseTiming()
    : m_phaseTicks(size_t(kMaxThreads) * kPhaseCount, 0)
    , m_idleTicks(size_t(kMaxThreads) * kPhaseCount * kMaxThreads, 0)
{
}

void PhaseTiming::Clear(int threadCount)
{
    if (!Valid(threadCount, 0))
        return;
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        m_phaseTicks[Row(threadCount, phase)] = 0;
        // The idle sums of one phase lie side by side: thread count 3, phase 2 begins at (2 *
        // kPhaseCount + 2) * kMaxThreads.
        auto first = m_idleTicks.begin() + static_cast<std::ptrdiff_t>(Row(threadCount, phase) * kMaxThreads);
        std::fill(first, first + kMaxThreads, 0);
    }
}

void PhaseTiming::AddPhase(int threadCount, int phase, int64_t ticks)
{
    if (Valid(threadCount, phase))
        m_phaseTicks[Row(threadCount, phase)] += ticks;
}

void PhaseTiming::AddIdle(int threadCount, int phase, int thread, int64_t ticks)
{
    if (Valid(threadCount, phase) && thread >= 0 && thread < kMaxThreads)
        m_idleTicks[Row(threadCount, phase) * kMaxThreads + thread] += ticks;
}

int64_t PhaseTiming::PhaseTicks(int threadCount, int phase) const
{
    return Valid(threadCount, phase) ? m_phaseTicks[Row(threadCount, phase)] : 0;
}

int64_t PhaseTiming::IdleTicks(int threadCount, int phase, int thread) const
{
    if (!Valid(threadCount, phase) || thread < 0 || thread >= kMaxThreads)
        return 0;
    return m_idleTicks[Row(threadCount, phase) * kMaxThreads + thread];
}

} // namespace drift
