#pragma once
// The hand-over of the phases of a time step between the simulation thread
// (thread 0, the coordinator) and its workers (threads 1..63). The main
// thread publishes the phase number, and for each worker that takes part
// clears its ready flag and advances its start word; it computes thread 0's
// share itself and then waits until every such worker has set its ready
// flag again. Each thread writes only its own items of a phase, so no lock
// is needed inside one; the ready flags and start words carry the ordering
// (release by the writer, acquire by the waiter).
//
// Every worker waits on a start word of its own, so the workers beyond the
// thread count in use sleep through the phases instead of waking for each.
// How both sides wait (spin, yield, block) is PhaseWait's.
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

    PhaseProtocol(const ThreadPlan& plan, PhaseTiming& timing, PhaseWork work);
    ~PhaseProtocol();
    PhaseProtocol(const PhaseProtocol&) = delete;
    PhaseProtocol& operator=(const PhaseProtocol&) = delete;

    // Creates workers until `threads` threads exist (the main thread
    // included) and waits until each new one waits for its first phase.
    // False when the system refused a thread; the ones made stay usable.
    bool EnsureThreads(int threads);
    int ThreadsCreated() const { return m_created; }

    // Runs `phase` on the plan's current thread count and returns when every
    // thread has finished its share (the barrier, with the phase timing when
    // the plan measures).
    void RunPhase(int phase);

    // Tells every worker to quit and joins it.
    void Shutdown();

    // A phase routine threw on some thread (the run should end).
    bool WorkFailed() const { return m_failed.load(std::memory_order_acquire); }

private:
    struct alignas(64) WorkerSlot {
        std::atomic<uint32_t> start{0}; // advanced by the main thread
        std::atomic<int32_t> ready{0};  // set by the worker
        int64_t endStamp = 0;
        std::thread thread;
    };

    void WorkerLoop(int thread);
    void StartWorker(WorkerSlot& slot);
    void RunShare(int phase, int thread);
    void SyncThreadsAndTime(int phase, int64_t startStamp);

    const ThreadPlan& m_plan;
    PhaseTiming& m_timing;
    PhaseWork m_work;
    std::array<WorkerSlot, kMaxThreads> m_slots;
    int m_created = 1;
    SpinBudget m_mainBudget; // the main thread's waits for its workers
    alignas(64) std::atomic<int32_t> m_phaseNumber{0};
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_failed{false};
};

} // namespace drift
