#include "model/ThreadOptimizer.h"

#include <algorithm>

namespace drift {

ThreadOptimizer::ThreadOptimizer(const ThreadPlan& plan)
    : m_processors(plan.processorCount)
    , m_candidates(std::min(3, plan.processorCount))
    , m_period(plan.reoptimizePeriod)
    , m_searching(plan.reoptimizePeriod > 0)
{
}

void ThreadOptimizer::EndSearch()
{
    m_searching = false;
    m_stepsSinceSearch = 0;
}

int ThreadOptimizer::NextCount(int n)
{
    if (m_stage == m_candidates - 1) {
        EndSearch();
        int best = m_tried[0];
        for (int s = 1; s <= m_stage; ++s)
            if (m_mean[m_tried[s]] < m_mean[best])
                best = m_tried[s];
        return m_candidates >= 2 ? best : n;
    }
    if (m_stage == 0)
        return n > 1 ? n - 1 : n + 1;
    const int t0 = m_tried[0];
    if (t0 == m_processors)
        return n - 1;
    if (n < t0) {
        if (m_mean[t0] <= m_mean[n])
            return t0 + 1;
        if (n > 1)
            return n - 1;
        EndSearch();
        return n;
    }
    if (m_mean[t0] < m_mean[n]) {
        EndSearch();
        return 1;
    }
    return n + 1;
}

int ThreadOptimizer::OnStep(double microseconds, int n)
{
    if (m_period <= 0)
        return n;
    if (!m_searching) {
        if (++m_stepsSinceSearch < m_period)
            return n;
        m_searching = true;
        m_stage = 0;
        m_roundSteps = 0;
        m_roundTime[n] = 0.0;
        return n;
    }
    m_roundTime[n] += microseconds;
    ++m_roundSteps;
    if (m_roundSteps < kRoundSteps && m_roundTime[n] < kRoundMicroseconds)
        return n;
    m_tried[m_stage] = n;
    m_mean[n] = m_roundTime[n] / m_roundSteps;
    const int next = std::clamp(NextCount(n), 1, m_processors);
    ++m_stage;
    if (m_searching) {
        m_roundTime[next] = 0.0;
        m_roundSteps = 0;
    }
    return next;
}

} // namespace drift
