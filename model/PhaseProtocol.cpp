#include "model/PhaseProtocol.h"

#include <system_error>

#include "platform/SystemInfo.h"

namespace drift {

namespace {

// Checks of a waited-for word before the waiting side blocks: a short phase
// is usually over within them, and a machine with more threads than
// processors then loses little processor time to spinning.
constexpr int kSpinChecks = 4000;

inline void RelaxProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins, then blocks, until `word` no longer holds `value`; returns what it
// holds then.
template <class T> T WaitWhileEqual(const std::atomic<T>& word, T value)
{
    for (int i = 0; i < kSpinChecks; ++i) {
        const T now = word.load(std::memory_order_acquire);
        if (now != value)
            return now;
        RelaxProcessor();
    }
    for (;;) {
        word.wait(value, std::memory_order_acquire);
        const T now = word.load(std::memory_order_acquire);
        if (now != value)
            return now;
    }
}

} // namespace

PhaseProtocol::PhaseProtocol(const ThreadPlan& plan, PhaseTiming& timing, PhaseWork work)
    : m_plan(plan)
    , m_timing(timing)
    , m_work(std::move(work))
{
}

PhaseProtocol::~PhaseProtocol()
{
    Shutdown();
}

bool PhaseProtocol::EnsureThreads(int threads)
{
    while (m_created < threads && m_created < kMaxThreads) {
        WorkerSlot& slot = m_slots[m_created];
        slot.ready.store(0, std::memory_order_relaxed);
        try {
            const int index = m_created;
            const uint32_t generation = m_generation.load(std::memory_order_relaxed);
            slot.thread = std::thread([this, index, generation] { WorkerLoop(index, generation); });
        } catch (const std::system_error&) {
            return false;
        }
        WaitWhileEqual(slot.ready, 0);
        ++m_created;
    }
    return true;
}

void PhaseProtocol::RunShare(int phase, int thread)
{
    try {
        m_work(phase, thread);
    } catch (...) {
        m_failed.store(true, std::memory_order_release);
    }
}

// A worker takes part in a generation when the main thread cleared its ready
// flag before advancing it; the others (beyond the current thread count)
// only follow the generation.
void PhaseProtocol::WorkerLoop(int thread, uint32_t generation)
{
    WorkerSlot& slot = m_slots[thread];
    slot.ready.store(1, std::memory_order_release);
    slot.ready.notify_one();
    for (;;) {
        generation = WaitWhileEqual(m_generation, generation);
        if (m_quit.load(std::memory_order_acquire))
            return;
        if (slot.ready.load(std::memory_order_acquire) != 0)
            continue;
        RunShare(m_phaseNumber.load(std::memory_order_relaxed), thread);
        if (m_plan.phaseTimingOn)
            slot.endStamp = platform::highResolutionCounter();
        slot.ready.store(1, std::memory_order_release);
        slot.ready.notify_one();
    }
}

void PhaseProtocol::RunPhase(int phase)
{
    const int threads = std::min(m_plan.threadCount, m_created);
    m_phaseNumber.store(phase, std::memory_order_relaxed);
    const int64_t startStamp = m_plan.phaseTimingOn ? platform::highResolutionCounter() : 0;
    if (threads > 1) {
        for (int k = 1; k < threads; ++k)
            m_slots[k].ready.store(0, std::memory_order_release);
        m_generation.fetch_add(1, std::memory_order_release);
        m_generation.notify_all();
    }
    RunShare(phase, 0);
    SyncThreadsAndTime(phase, startStamp);
}

void PhaseProtocol::SyncThreadsAndTime(int phase, int64_t startStamp)
{
    const int threads = std::min(m_plan.threadCount, m_created);
    const bool timing = m_plan.phaseTimingOn;
    if (timing)
        m_slots[0].endStamp = platform::highResolutionCounter();
    for (int k = 1; k < threads; ++k)
        WaitWhileEqual(m_slots[k].ready, 0);
    if (!timing)
        return;
    const int64_t now = platform::highResolutionCounter();
    for (int k = 0; k < threads; ++k)
        m_timing.AddIdle(m_plan.threadCount, phase, k, now - m_slots[k].endStamp);
    m_timing.AddPhase(m_plan.threadCount, phase, now - startStamp);
}

void PhaseProtocol::Shutdown()
{
    m_quit.store(true, std::memory_order_release);
    m_generation.fetch_add(1, std::memory_order_release);
    m_generation.notify_all();
    for (int k = 1; k < m_created; ++k)
        if (m_slots[k].thread.joinable())
            m_slots[k].thread.join();
    m_created = 1;
    m_quit.store(false, std::memory_order_relaxed);
}

} // namespace drift
