#include "model/PhaseProtocol.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/SystemInfo.h"

namespace drift {

PhaseProtocol::PhaseProtocol(const ThreadPlan& plan, PhaseTiming& timing, PhaseWork work, RunQueueDelayClock queueDelay)
    : m_plan(plan)
    , m_timing(timing)
    , m_work(std::move(work))
    , m_queueDelay(std::move(queueDelay))
    , m_mainBudget(m_queueDelay)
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
        slot.ready.StoreQuietly(0);
        slot.offered.StoreQuietly(0); // the quit offer of an earlier run
        try {
            const int index = m_created;
            slot.thread = std::thread([this, index] { WorkerLoop(index); });
        } catch (const std::system_error&) {
            return false;
        }
        AwaitChange(slot.ready, 0, m_mainBudget);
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

// The main thread offers a worker a share only when the worker takes part in
// the phase (or must quit). A worker that wakes late finds the offer of the
// phase in progress, or none when the main thread took its share.
void PhaseProtocol::WorkerLoop(int thread)
{
    WorkerSlot& slot = m_slots[thread];
    SpinBudget budget(m_queueDelay);
    uint32_t offer = slot.offered.Load();
    slot.ready.Store(1);
    for (;;) {
        offer = AwaitChange(slot.offered, offer, budget);
        if (!TakeOffer(slot, offer))
            continue; // the main thread took the share
        // Looked at only after taking the offer: a worker that woke for a
        // share the main thread took back may take the quit offer next, and
        // must not run it as a share of a finished phase.
        if (m_quit.load(std::memory_order_acquire))
            return;
        RunShare(m_phaseNumber.load(std::memory_order_relaxed), thread);
        if (m_plan.phaseTimingOn)
            slot.endStamp = platform::highResolutionCounter();
        slot.ready.Store(1);
    }
}

void PhaseProtocol::RunPhase(int phase)
{
    const int threads = std::min(m_plan.threadCount, m_created);
    const int working = std::min(threads, m_plan.workingThreadLimit);
    if (working <= 1) {
        RunAlone(phase, threads);
        return;
    }
    m_phaseNumber.store(phase, std::memory_order_relaxed);
    const int64_t now = platform::highResolutionCounter();
    const int64_t startStamp = m_plan.phaseTimingOn ? now : 0;
    const bool wake = m_wakes.WakeAt(now);
    bool wokeSleepers = false;
    // Every offer is published before the one fence that orders them all
    // before the looks at the sleepers: a fence per offer would wait for
    // each worker's cache line in turn.
    const uint32_t offer = 2 * ++m_offerNumber + 1;
    for (int k = 1; k < threads; ++k) {
        WorkerSlot& slot = m_slots[k];
        const bool sleeping = slot.offered.Sleeping();
        slot.offeredThisPhase = k < working && (wake || !sleeping);
        wokeSleepers = wokeSleepers || (k < working && wake && sleeping);
        if (!slot.offeredThisPhase)
            continue;
        slot.ready.StoreQuietly(0);
        slot.offered.Publish(offer);
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (int k = 1; k < threads; ++k)
        if (m_slots[k].offeredThisPhase)
            m_slots[k].offered.WakeSleeper();
    RunShare(phase, 0);
    SyncThreadsAndTime(phase, startStamp, wokeSleepers);
}

void PhaseProtocol::RunAlone(int phase, int shares)
{
    const int64_t startStamp = m_plan.phaseTimingOn ? platform::highResolutionCounter() : 0;
    for (int k = 0; k < shares; ++k)
        RunShare(phase, k);
    if (m_plan.phaseTimingOn)
        m_timing.AddPhase(m_plan.threadCount, phase, platform::highResolutionCounter() - startStamp);
}

void PhaseProtocol::Offer(WorkerSlot& slot)
{
    slot.offered.Store(2 * ++m_offerNumber + 1);
}

bool PhaseProtocol::TakeOffer(WorkerSlot& slot, uint32_t& offer)
{
    while (offer & 1u)
        if (slot.offered.CompareExchange(offer, offer & ~1u)) {
            offer &= ~1u;
            return true;
        }
    return false;
}

void PhaseProtocol::SyncThreadsAndTime(int phase, int64_t startStamp, bool wokeSleepers)
{
    const int threads = std::min(m_plan.threadCount, m_created);
    const bool timing = m_plan.phaseTimingOn;
    if (timing)
        m_slots[0].endStamp = platform::highResolutionCounter();
    // The shares no worker has begun yet are the main thread's; then it
    // waits for the workers that did begin theirs. The offers are read
    // first, all at once: an offer a worker took needs no read-modify-write,
    // which would wait for the worker's cache line one worker after another.
    std::array<bool, kMaxThreads> begun{};
    std::array<uint32_t, kMaxThreads> offers{};
    for (int k = 1; k < threads; ++k) {
        offers[k] = m_slots[k].offered.Load();
        begun[k] = m_slots[k].offeredThisPhase && (offers[k] & 1u) == 0;
    }
    std::array<bool, kMaxThreads> taken{};
    for (int k = 1; k < threads; ++k) {
        WorkerSlot& slot = m_slots[k];
        if (begun[k] || (slot.offeredThisPhase && !TakeOffer(slot, offers[k])))
            continue;
        taken[k] = true;
        RunShare(phase, k);
        if (timing)
            slot.endStamp = platform::highResolutionCounter();
    }
    const int64_t waitStart = wokeSleepers ? platform::highResolutionCounter() : 0;
    for (int k = 1; k < threads; ++k)
        if (!taken[k])
            AwaitChange(m_slots[k].ready, 0, m_mainBudget);
    const int64_t end = platform::highResolutionCounter();
    m_wakes.PhaseEnded(end, wokeSleepers, end - waitStart);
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
    for (int k = 1; k < m_created; ++k)
        Offer(m_slots[k]);
    for (int k = 1; k < m_created; ++k)
        if (m_slots[k].thread.joinable())
            m_slots[k].thread.join();
    m_created = 1;
    m_quit.store(false, std::memory_order_relaxed);
}

} // namespace drift
