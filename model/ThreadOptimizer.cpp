#include "model/ThreadOptimizer.h"

#include <algorithm>

namespace drift {

ThreadOptimizer::ThreadOptimizer(const ThreadPlan& plan, int usefulThreads, RunQueueDelayClock queueDelay,
                                 SpareProcessorsProbe spare)
    : m_queueDelay(std::move(queueDelay))
    , m_spare(std::move(spare))
    , m_top(std::clamp(usefulThreads, 1, plan.processorCount))
    , m_candidates(std::min(3, m_top))
    , m_period(m_top > 1 ? plan.reoptimizePeriod : -1)
    , m_ceiling(m_top)
{
    StartWindow();
    if (m_period > 0)
        StartSearch(plan.threadCount);
}

void ThreadOptimizer::StartWindow()
{
    m_windowDelay = m_queueDelay ? m_queueDelay() : -1;
    m_windowTime = 0.0;
}

void ThreadOptimizer::StartSearch(int count)
{
    m_searching = true;
    m_stage = 0;
    m_roundSteps = 0;
    m_roundTime[count] = 0.0;
    m_ceiling = m_top;
    m_spareSum = m_spareLooks = 0;
    m_nextSpareLook = kSpareLookMicroseconds;
}

void ThreadOptimizer::EndSearch()
{
    m_searching = false;
    m_stepsSinceSearch = 0;
    StartWindow();
}

// Whether the simulation thread waited for a processor for a noticeable
// share of its steps since the last search ended (or the run started): all
// of them ran with the count in use. A window shorter than a time slice
// may show nothing, hence not the round alone.
bool ThreadOptimizer::ProcessorsTaken() const
{
    if (m_windowDelay < 0)
        return false;
    const int64_t now = m_queueDelay();
    if (now < 0)
        return false;
    return static_cast<double>(now - m_windowDelay) > kBusyQueueShare * m_windowTime * 1000.0;
}

void ThreadOptimizer::LookAtSpareProcessors(double roundTime, bool roundEnds)
{
    if (!m_spare || (roundTime < m_nextSpareLook && !(roundEnds && m_spareLooks == 0)))
        return;
    m_nextSpareLook = roundTime + kSpareLookMicroseconds;
    if (const std::optional<int> spare = m_spare()) {
        m_spareSum += *spare;
        ++m_spareLooks;
    }
}

// Less than half a processor spare on the mean of the looks: a processor
// that is free only now and then would hold up the phases of a second
// thread as often as not.
bool ThreadOptimizer::NoProcessorToSpare() const
{
    return m_spareLooks > 0 && 2 * m_spareSum < m_spareLooks;
}

bool ThreadOptimizer::RoundLost(int count) const
{
    if (m_stage == 0)
        return false;
    double best = Judged(m_tried[0]);
    for (int s = 1; s < m_stage; ++s)
        best = std::min(best, Judged(m_tried[s]));
    return m_roundTime[count] * Weight(count) > best * kRoundSteps;
}

int ThreadOptimizer::NextCount(int n)
{
    if (m_stage == m_candidates - 1) {
        EndSearch();
        int best = m_tried[0];
        for (int s = 1; s <= m_stage; ++s)
            if (Judged(m_tried[s]) < Judged(best))
                best = m_tried[s];
        return m_candidates >= 2 ? best : n;
    }
    if (m_stage == 0) {
        if (n == 1 && NoProcessorToSpare()) {
            EndSearch();
            return n;
        }
        if (ProcessorsTaken()) {
            if (n == 1) {
                EndSearch();
                return n;
            }
            m_ceiling = n - 1;
        }
        return n > 1 ? n - 1 : n + 1;
    }
    const int t0 = m_tried[0];
    if (t0 == m_top)
        return n - 1;
    if (n < t0) {
        if (Judged(t0) <= Judged(n))
            return t0 + 1;
        if (n > 1)
            return n - 1;
        EndSearch();
        return n;
    }
    if (Judged(t0) < Judged(n)) {
        EndSearch();
        return 1;
    }
    return n + 1;
}

int ThreadOptimizer::OnStep(double microseconds, int n)
{
    if (m_period <= 0)
        return n;
    m_windowTime += microseconds;
    if (!m_searching) {
        if (++m_stepsSinceSearch >= m_period)
            StartSearch(n);
        return n;
    }
    m_roundTime[n] += microseconds;
    ++m_roundSteps;
    const bool roundGoesOn = m_roundSteps < kRoundSteps && m_roundTime[n] < kRoundMicroseconds && !RoundLost(n);
    if (m_stage == 0 && n == 1)
        LookAtSpareProcessors(m_roundTime[n], !roundGoesOn);
    if (roundGoesOn)
        return n;
    m_tried[m_stage] = n;
    m_mean[n] = m_roundTime[n] / m_roundSteps;
    const int next = std::clamp(NextCount(n), 1, m_ceiling);
    ++m_stage;
    if (m_searching) {
        m_roundTime[next] = 0.0;
        m_roundSteps = 0;
    }
    return next;
}

} // namespace drift
