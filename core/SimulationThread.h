#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "interface/PluginInterface.h"

// The simulation thread: the plug-in's FUNC run on a thread of its own with
// the model context as its argument. It is never killed: the owner sets the
// context's stopRequest and then waits, without holding the data lock.
class SimulationThread {
public:
    SimulationThread() = default;
    ~SimulationThread();
    SimulationThread(const SimulationThread&) = delete;
    SimulationThread& operator=(const SimulationThread&) = delete;

    // Starts `func`(`model`); false when a thread is still there or the
    // thread cannot be created.
    bool Start(PFN_FUNC func, MODELRECORD* model);
    // A thread was started and not yet waited for.
    bool Exists() const { return m_thread.joinable(); }
    // The thread's FUNC has returned (it may still need waiting for).
    bool HasEnded() const { return m_ended.load(std::memory_order_acquire); }
    // Waits for the thread without a time-out and forgets it; returns FUNC's
    // exit code (0 when there was no thread).
    int32_t Wait();

private:
    std::thread m_thread;
    std::atomic<bool> m_ended{true};
    int32_t m_exitCode = 0;
};
