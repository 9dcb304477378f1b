#pragma once
// The search for the fastest thread count in the optimize mode: measure a
// round of steps with the count in use, try its neighbours, keep the
// fastest, and search again after every 5000 steps.
#include <array>

#include "model/SimulatorState.h"

namespace drift {

class ThreadOptimizer {
public:
    static constexpr int kRoundSteps = 100;
    static constexpr double kRoundMicroseconds = 200000.0;

    // A search starts with the first step when the plan measures at all.
    explicit ThreadOptimizer(const ThreadPlan& plan);

    // Counts one step that took `microseconds` with `count` threads and
    // returns the count for the next step.
    int OnStep(double microseconds, int count);

    bool Searching() const { return m_searching; }

private:
    int NextCount(int count);
    void EndSearch();

    int m_processors;
    int m_candidates;
    int m_period;
    bool m_searching;
    int m_stage = 0;
    int m_roundSteps = 0;
    int m_stepsSinceSearch = 0;
    std::array<int, kMaxThreads> m_tried{};
    std::array<double, kMaxThreads + 1> m_mean{};
    std::array<double, kMaxThreads + 1> m_roundTime{};
};

} // namespace drift
