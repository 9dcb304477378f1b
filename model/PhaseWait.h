#pragma once
// How a simulation thread waits for a word that another thread changes at
// the next phase hand-over: spin a while, give the processor to a thread
// that may be queued behind us, then block until notified.
//
// Spinning pays when the other side is running and a phase lasts a few
// microseconds: a blocked thread needs a system call to be woken and some
// tens of microseconds to run again. It does harm when the machine has more
// runnable threads than processors: the awaited thread may be waiting for
// the very processor the spinner holds, and every spin takes time from the
// other programs. So each waiter keeps a spin budget of its own that grows
// while spins end in time and shrinks when it had to block; on a busy
// machine the budget falls to almost nothing and waiting threads give their
// processors back at once.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/SystemInfo.h"

namespace drift {

class SpinBudget {
public:
    // Nanoseconds: long enough for the imbalance of a phase and the main
    // thread's work between two phases on a large grid, short against a
    // time slice.
    static constexpr int64_t kLongest = 100000;
    static constexpr int64_t kShortest = 500;

    int64_t Nanoseconds() const { return m_nanoseconds; }
    void Succeeded() { m_nanoseconds = std::min(kLongest, m_nanoseconds * 2); }
    void Failed() { m_nanoseconds = std::max(kShortest, m_nanoseconds / 2); }

private:
    int64_t m_nanoseconds = kLongest;
};

inline void RelaxProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Returns once `word` no longer holds `value` (acquire), with what it holds
// then. The changing side stores with release and then calls notify on the
// word. The high-resolution counter counts nanoseconds.
template <class T> T AwaitChange(const std::atomic<T>& word, T value, SpinBudget& budget)
{
    constexpr int kChecksPerClockRead = 32;
    constexpr int kYields = 2;
    const int64_t start = platform::highResolutionCounter();
    for (int i = 1;; ++i) {
        const T now = word.load(std::memory_order_acquire);
        if (now != value) {
            budget.Succeeded();
            return now;
        }
        RelaxProcessor();
        if (i % kChecksPerClockRead == 0 && platform::highResolutionCounter() - start >= budget.Nanoseconds())
            break;
    }
    budget.Failed();
    for (int i = 0; i < kYields; ++i) {
        std::this_thread::yield();
        const T now = word.load(std::memory_order_acquire);
        if (now != value)
            return now;
    }
    for (;;) {
        word.wait(value, std::memory_order_acquire);
        const T now = word.load(std::memory_order_acquire);
        if (now != value)
            return now;
    }
}

} // namespace drift
