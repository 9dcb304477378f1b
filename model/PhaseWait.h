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
// while spins end in time; when a spin runs out, the waiter asks the
// scheduler whether it has itself been waiting for a processor. Only then is
// the machine busy and the budget shrinks, so that waiting threads give
// their processors back at once; on a quiet machine a long wait (the main
// thread's work between two phases) lets the budget grow back, so that a
// worker put to sleep by a busy spell spins again once the spell is over.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "model/RunQueueDelay.h"
#include "platform/SystemInfo.h"

namespace drift {

class SpinBudget {
public:
    // Nanoseconds: longer than nearly all the waits between two phases of a
    // large grid on a quiet machine (the imbalance of a phase, the main
    // thread's field solve), because a blocked thread takes tens of
    // microseconds to run again, and short against a time slice.
    static constexpr int64_t kLongest = 250000;
    static constexpr int64_t kShortest = 500;
    // Share of its time a thread spent waiting for a processor that marks
    // the machine as busy.
    static constexpr double kBusyQueueShare = 0.05;

    // `queueDelay` is read on the thread that waits with this budget.
    explicit SpinBudget(RunQueueDelayClock queueDelay = ThreadRunQueueDelay)
        : m_queueDelay(std::move(queueDelay))
    {
        Look(platform::highResolutionCounter());
    }

    int64_t Nanoseconds() const { return m_nanoseconds; }
    // The thread slept until `now`: the next spin is judged by what the
    // thread waited for a processor from now on, not while it slept.
    void Rested(int64_t now) { Look(now); }
    void Succeeded() { m_nanoseconds = std::min(kLongest, m_nanoseconds * 2); }
    // A spin ran out at `now`: shrinks the budget when the thread waited for
    // a processor for a noticeable share of the time since it last looked,
    // or when the system does not tell; else lets it grow.
    void RanOut(int64_t now)
    {
        const int64_t delay = m_lastDelay, since = m_lastLook;
        Look(now);
        if (delay < 0 || m_lastDelay < 0 ||
            static_cast<double>(m_lastDelay - delay) > kBusyQueueShare * static_cast<double>(now - since))
            m_nanoseconds = std::max(kShortest, m_nanoseconds / 2);
        else
            Succeeded();
    }

private:
    void Look(int64_t now)
    {
        m_lastDelay = m_queueDelay ? m_queueDelay() : -1;
        m_lastLook = now;
    }

    RunQueueDelayClock m_queueDelay;
    int64_t m_nanoseconds = kLongest;
    int64_t m_lastDelay = -1;
    int64_t m_lastLook = 0;
};

// When the main thread offers their shares to workers that sleep (a sleeping
// worker's share it otherwise runs itself, without the system call that
// would wake the worker): once per wake interval, and at the first phase
// after the main thread spent longer than a worker spins on work of its own
// (the workers then slept because of it, not because the machine is busy).
// A wake after which the main thread waited long for a woken worker (one
// that began its share and then lost its processor) doubles the interval,
// up to kLongest; a wake without such a wait sets it back. Nanoseconds of
// the high-resolution counter.
class WakePolicy {
public:
    static constexpr int64_t kInterval = 1000000;
    static constexpr int64_t kLongest = 128000000;
    static constexpr int64_t kLongWait = 100000;

    explicit WakePolicy(int64_t shortestInterval = kInterval)
        : m_shortest(shortestInterval)
        , m_interval(shortestInterval)
    {
    }

    int64_t Interval() const { return m_interval; }

    // A phase starts at `now`: true when sleeping workers are offered theirs.
    bool WakeAt(int64_t now)
    {
        const bool wake = now >= m_next || now - m_lastEnd > SpinBudget::kLongest;
        if (wake)
            m_next = now + m_interval;
        return wake;
    }
    // The phase ended at `now`; `woken`: it woke sleeping workers, and the
    // main thread waited `waited` for the workers after its own shares.
    void PhaseEnded(int64_t now, bool woken, int64_t waited)
    {
        m_lastEnd = now;
        if (!woken)
            return;
        m_interval = waited > kLongWait ? std::clamp(2 * m_interval, kInterval, kLongest) : m_shortest;
        m_next = now + m_interval;
    }

private:
    int64_t m_shortest;
    int64_t m_interval;
    int64_t m_next = 0;
    int64_t m_lastEnd = 0;
};

inline void RelaxProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// A word that one thread changes and another waits for. Changing it wakes
// the other side only when that side sleeps: the standard library's wait
// table counts sleepers per bucket of addresses, and all the words of the
// phase hand-over share one bucket, so a single idle worker asleep would
// turn every hand-over into a system call.
template <class T> class PhaseWord {
public:
    T Load(std::memory_order order = std::memory_order_acquire) const { return m_value.load(order); }
    void StoreQuietly(T value) { m_value.store(value, std::memory_order_relaxed); }
    // Replaces `expected` by `value`; else sets `expected` to what it holds.
    bool CompareExchange(T& expected, T value)
    {
        return m_value.compare_exchange_strong(expected, value, std::memory_order_acq_rel);
    }

    // Stores with release ordering and wakes the waiter if it sleeps.
    void Store(T value)
    {
        Publish(value);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        WakeSleeper();
    }
    // Store in two halves, for a thread that changes several words at once
    // and orders them all with one fence: Publish each word, then a
    // sequentially consistent fence, then WakeSleeper on each. The fence
    // orders the store before the look at the sleepers, as the sleeper
    // counts itself before it looks at the value.
    void Publish(T value) { m_value.store(value, std::memory_order_release); }
    void WakeSleeper()
    {
        if (m_sleepers.load(std::memory_order_relaxed) != 0)
            m_value.notify_all();
    }

    // True while the other side sleeps on the word (it blocked in
    // SleepWhile and has not seen a change yet).
    bool Sleeping() const { return m_sleepers.load(std::memory_order_seq_cst) != 0; }

    // Sleeps while the word holds `value`; returns what it holds then.
    T SleepWhile(T value)
    {
        m_sleepers.fetch_add(1, std::memory_order_seq_cst);
        T now = m_value.load(std::memory_order_seq_cst);
        while (now == value) {
            m_value.wait(value, std::memory_order_acquire);
            now = m_value.load(std::memory_order_acquire);
        }
        m_sleepers.fetch_sub(1, std::memory_order_relaxed);
        return now;
    }

private:
    std::atomic<T> m_value{};
    std::atomic<int32_t> m_sleepers{0};
};

// Returns once `word` no longer holds `value` (acquire), with what it holds
// then. The high-resolution counter counts nanoseconds.
template <class T> T AwaitChange(PhaseWord<T>& word, T value, SpinBudget& budget)
{
    constexpr int kChecksPerClockRead = 32;
    constexpr int kYields = 2;
    // The clock is read only once the change is not there at once: a
    // hand-over that has already happened costs no clock read.
    int64_t start = -1;
    for (int i = 1;; ++i) {
        const T now = word.Load();
        if (now != value) {
            budget.Succeeded();
            return now;
        }
        if (start < 0)
            start = platform::highResolutionCounter();
        RelaxProcessor();
        if (i % kChecksPerClockRead != 0)
            continue;
        const int64_t clock = platform::highResolutionCounter();
        if (clock - start >= budget.Nanoseconds()) {
            budget.RanOut(clock);
            break;
        }
    }
    for (int i = 0; i < kYields; ++i) {
        std::this_thread::yield();
        const T now = word.Load();
        if (now != value)
            return now;
    }
    const T now = word.SleepWhile(value);
    budget.Rested(platform::highResolutionCounter());
    return now;
}

} // namespace drift
