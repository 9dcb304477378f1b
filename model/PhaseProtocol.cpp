#include "model/PhaseProtocol.h"

#include <system_error>

#include "platform/SystemInfo.h"

namespace drift {

namespace {

// Checks of a ready flag before the waiting side blocks: a short phase is
// usually over within them, and a machine with more threads than processors
// then loses no processor to spinning.
constexpr int kSpinChecks = 4000;

inline void RelaxProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

PhaseProtocol::PhaseProtocol(const ThreadPlan& plan, PhaseTiming& timing, PhaseWork work)
    : m_plan(plan), m_timing(timing), m_work(std::move(work))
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
        slot.start = std::make_unique<platform::Event>(platform::EventReset::Automatic);
        try {
            const int index = m_created;
            slot.thread = std::thread([this, index] { WorkerLoop(index); });
        } catch (const std::system_error&) {
            slot.start.reset();
            return false;
        }
        WaitUntilReady(slot);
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

void PhaseProtocol::WorkerLoop(int thread)
{
    WorkerSlot& slot = m_slots[thread];
    for (;;) {
        slot.ready.store(1, std::memory_order_release);
        slot.ready.notify_one();
        slot.start->wait();
        if (m_quit.load(std::memory_order_acquire))
            return;
        RunShare(m_phaseNumber.load(std::memory_order_acquire), thread);
        if (m_plan.phaseTimingOn)
            slot.endStamp = platform::highResolutionCounter();
    }
}

void PhaseProtocol::WaitUntilReady(WorkerSlot& slot)
{
    for (int i = 0; i < kSpinChecks; ++i) {
        if (slot.ready.load(std::memory_order_acquire))
            return;
        RelaxProcessor();
    }
    while (!slot.ready.load(std::memory_order_acquire))
        slot.ready.wait(0, std::memory_order_acquire);
}

void PhaseProtocol::RunPhase(int phase)
{
    const int threads = std::min(m_plan.threadCount, m_created);
    m_phaseNumber.store(phase, std::memory_order_release);
    const int64_t startStamp = m_plan.phaseTimingOn ? platform::highResolutionCounter() : 0;
    for (int k = 1; k < threads; ++k) {
        m_slots[k].ready.store(0, std::memory_order_relaxed);
        m_slots[k].start->set();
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
        WaitUntilReady(m_slots[k]);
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
    for (int k = 1; k < m_created; ++k) {
        WorkerSlot& slot = m_slots[k];
        if (!slot.thread.joinable())
            continue;
        slot.start->set();
        slot.thread.join();
    }
    m_created = 1;
}

} // namespace drift
