#pragma once
// The search for the fastest thread count in the optimize mode: measure a
// round of steps with the count in use, try its neighbours, keep the
// fastest, and search again after every 5000 steps.
//
// Step times are noisy, and a wrong choice of more threads costs far more
// on a busy machine than a wrong choice of fewer: every extra thread must
// therefore buy a few per cent of step time before it is preferred. And
// when the simulation thread waited for a processor while it stepped with
// the count in use, the machine has no processor to spare: the search then
// tries only fewer threads, and with one thread it ends at once, so a
// search on a busy machine costs nothing. A search from one thread also
// ends at once when the machine's other threads want every processor while
// it measures: the simulation thread may have a processor to itself, but a
// second thread would share one and hold up every phase.
//
// A trial round ends early once it has taken longer than a whole round of
// the best count measured in the same search: its mean can then no longer
// win, and a count that stalls on a busy machine or on hand-overs longer
// than a small grid's phases costs at most one round of the best count.
//
// The search tries no more threads than the grid's shares keep working
// (WorkingThreads): beyond them, more threads only cut the main thread's
// work into more pieces. A grid too small for a second working thread, whose
// phases are shorter than a hand-over, is never searched: it stays on one
// thread, its phases untimed.
#include <array>

#include "model/RunQueueDelay.h"
#include "model/SimulatorState.h"
#include "model/SpareProcessors.h"

namespace drift {

class ThreadOptimizer {
public:
    static constexpr int kRoundSteps = 100;
    static constexpr double kRoundMicroseconds = 200000.0;
    // Share of step time that each thread beyond the first must save.
    static constexpr double kExtraThreadMargin = 0.05;
    // Share of a round spent waiting for a processor that marks the machine
    // as busy: far above what a quiet machine shows, below the 1/(P + 1) of
    // a machine whose P processors are all taken by other programs.
    static constexpr double kBusyQueueShare = 0.05;
    // Step time between two looks at the spare processors while a search
    // from one thread measures it.
    static constexpr double kSpareLookMicroseconds = 1000.0;

    // A search starts with the first step when the plan measures at all
    // and `usefulThreads`, the threads the grid keeps working, are 2 or
    // more. `queueDelay` gives the calling thread's run-queue delay in
    // nanoseconds (negative when unknown), `spare` the processors no thread
    // wants; OnStep is called on the same thread as the constructor.
    ThreadOptimizer(const ThreadPlan& plan, int usefulThreads, RunQueueDelayClock queueDelay = ThreadRunQueueDelay,
                    SpareProcessorsProbe spare = SpareProcessorsNow);

    // Counts one step that took `microseconds` with `count` threads and
    // returns the count for the next step.
    int OnStep(double microseconds, int count);

    bool Searching() const { return m_searching; }

private:
    void StartSearch(int count);
    int NextCount(int count);
    void EndSearch();
    // How much a step time of `count` threads weighs against one thread's.
    static double Weight(int count) { return 1.0 + kExtraThreadMargin * (count - 1); }
    // The mean step time of `count` as the search weighs it.
    double Judged(int count) const { return m_mean[count] * Weight(count); }
    // Whether the round of `count` can no longer beat the best count
    // measured earlier in this search.
    bool RoundLost(int count) const;
    void StartWindow();
    bool ProcessorsTaken() const;
    // Looks at the spare processors once the round of one thread has run
    // `roundTime` µs, kSpareLookMicroseconds more than at the last look, and
    // at its end when it has not looked yet.
    void LookAtSpareProcessors(double roundTime, bool roundEnds);
    bool NoProcessorToSpare() const;

    RunQueueDelayClock m_queueDelay;
    SpareProcessorsProbe m_spare;
    int m_top; // largest count a search tries: processors and grid allowing
    int m_candidates;
    int m_period;
    bool m_searching = false;
    int m_ceiling; // largest count this search may try
    // Run-queue delay and step time since the last search ended.
    int64_t m_windowDelay = -1;
    double m_windowTime = 0.0;
    // The looks at the spare processors in this search's round of one thread.
    int m_spareSum = 0;
    int m_spareLooks = 0;
    double m_nextSpareLook = 0.0;
    int m_stage = 0;
    int m_roundSteps = 0;
    int m_stepsSinceSearch = 0;
    std::array<int, kMaxThreads> m_tried{};
    std::array<double, kMaxThreads + 1> m_mean{};
    std::array<double, kMaxThreads + 1> m_roundTime{};
};

} // namespace drift
