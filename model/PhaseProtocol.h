#pragma once
// The hand-over of the phases of a time step between the simulation thread
// (thread 0, the coordinator) and its workers (threads 1..63). The main
// thread publishes the phase number, and for each worker that takes part
// clears its ready flag and offers it its share; it computes thread 0's
// share itself, then takes over every offered share that its worker has not
// begun, and waits until every worker that began one has set its ready flag
// again. Each thread writes only its own items of a phase, so no lock is
// needed inside one; the offer words and ready flags carry the ordering
// (release by the writer, acquire by the taker or waiter).
//
// A share is computed the same way whichever thread runs it (the share, not
// the thread, selects the items and the per-thread sums), so the results do
// not change when the main thread takes one over. It does so when a worker
// is not running, as on a machine whose processors are taken by other
// programs: a worker waiting for a processor then no longer holds up a
// phase for a time slice.
//
// An offer word holds the number of the offer and whether it is still open
// (its lowest bit); taking it, by the worker or by the main thread, closes it.
// The number grows with every offer, so a worker woken for an offer that was
// taken back before it ran sees the word changed all the same and waits for
// the next one instead of sleeping on.
//
// Every worker waits on an offer word of its own, so the workers beyond the
// thread count in use sleep through the phases instead of waking for each.
// So do the workers beyond the plan's working-thread limit: their shares are
// too small to be handed over, and the main thread computes them itself.
// How both sides wait (spin, yield, block) is PhaseWait's. A worker in use
// that went to sleep (its spins ran out: the machine is busy, or the main
// thread's work between two phases was long) is not woken for every phase
// either: waking costs the main thread a system call, and the worker tens
// of microseconds to run, longer than a small grid's phase. When the main
// thread wakes its sleeping workers is WakePolicy's.
//
// At the end of a run every worker is told to quit and is joined: none
// outlives the protocol object.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "model/PhaseTiming.h"
#include "model/PhaseWait.h"
#include "model/SimulatorState.h"

namespace drift {

class PhaseProtocol {
public:
    // `work`(phase, thread) computes thread `thread`'s share of `phase`; it
    // runs on the worker threads and, for thread 0, on the caller's thread.
    using PhaseWork = std::function<void(int phase, int thread)>;

    // `queueDelay` tells each waiting thread how long it waited for a
    // processor (PhaseWait's SpinBudget); tests give their own.
    PhaseProtocol(const ThreadPlan& plan, PhaseTiming& timing, PhaseWork work,
                  RunQueueDelayClock queueDelay = ThreadRunQueueDelay);
    ~PhaseProtocol();
    PhaseProtocol(const PhaseProtocol&) = delete;
    PhaseProtocol& operator=(const PhaseProtocol&) = delete;

    // Creates workers until `threads` threads exist (the main thread
    // included) and waits until each new one waits for its first phase.
    // False when the system refused a thread; the ones made stay usable.
    bool EnsureThreads(int threads);
    int ThreadsCreated() const { return m_created; }

    // Runs `phase` on the plan's current thread count and returns when every
    // share is finished (the barrier, with the phase timing when the plan
    // measures).
    void RunPhase(int phase);

    // Tells every worker to quit and joins it.
    void Shutdown();

    // A phase routine threw on some thread (the run should end).
    bool WorkFailed() const { return m_failed.load(std::memory_order_acquire); }

private:
    struct alignas(64) WorkerSlot {
        // The last offer's number times 2, plus 1 while the worker's share
        // of the phase is offered and not yet taken.
        PhaseWord<uint32_t> offered;
        PhaseWord<int32_t> ready; // set by the worker after its share
        bool offeredThisPhase = false;
        int64_t endStamp = 0;
        std::thread thread;
    };

    void WorkerLoop(int thread);
    void Offer(WorkerSlot& slot);
    // Closes the open offer `offer` (what `slot` was seen to hold); false when
    // it is taken already. Leaves `offer` at what the slot holds then.
    static bool TakeOffer(WorkerSlot& slot, uint32_t& offer);
    void RunShare(int phase, int thread);
    // One thread working: every share of the phase on the calling thread,
    // no hand-over.
    void RunAlone(int phase, int shares);
    void SyncThreadsAndTime(int phase, int64_t startStamp, bool wokeSleepers);

    const ThreadPlan& m_plan;
    PhaseTiming& m_timing;
    PhaseWork m_work;
    RunQueueDelayClock m_queueDelay;
    std::array<WorkerSlot, kMaxThreads> m_slots;
    int m_created = 1;
    uint32_t m_offerNumber = 0;
    WakePolicy m_wakes;
    SpinBudget m_mainBudget; // the main thread's waits for its workers
    alignas(64) std::atomic<int32_t> m_phaseNumber{0};
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_failed{false};
};

} // namespace drift
