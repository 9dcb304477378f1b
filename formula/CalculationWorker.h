#pragma once
// The calculation worker: one persistent thread that runs every formula job
// of the program, and the waiting side that starts a job and waits for it
// with an adaptive time-out and the Break dialog.
//
// A caller fills the application's CALCCONTEXT and job records and calls
// RunCalculationAndWait on the window thread or the fitting worker. The job
// runs on the worker; the caller blocks. Each time the wait times out the
// Break dialog (BreakDialogHook.h) opens: the first "Stop calculation" sets
// the job's stop word, which the evaluator sees at its next instruction; a
// second one abandons a worker that does not come back (stuck in a user
// library call). Either way the job ends with NaN, the code object is marked
// aborted (state 2, or 3 while a simulation or fitting runs) and the next job
// starts a new worker. The time-out counts from the moment the job was asked
// for, its inputs' copying included: that is the time the caller waits.
//
// Nothing of the caller's records is reachable from the worker: each job is
// a heap record of its own, shared by the waiting side and the worker, into
// which the job's inputs are copied and its results written; the waiting
// side copies the results out when the job has ended. So an abandoned worker
// that wakes up again writes only into its own record (and stops at its next
// instruction, as its stop word is set).
//
// The data lock: the waiting side holds it for the whole job on the worker's
// behalf, so the evaluator reads model and graph data without taking it. A
// fitting job runs without it (its waiting side is the fitting worker, whose
// Break dialog needs the window thread); while a fitting job runs the
// application must not start a simulation, so the model data stays still.
//
// One job at a time: a second caller waits until the first job has ended.
// The window thread must not start a job while the fitting worker waits for
// one, since that job's Break dialog needs the window thread. A job asked for
// on the thread that waits, from within its Break dialog's modal loop, is
// refused at once (waitingOnThisThread).

#include "formula/CalcContext.h"
#include "formula/EvalEnvironment.h"

#include "platform/RecursiveLock.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace formula {

// Stack of the worker thread, set explicitly rather than taken from the
// process limit (which may be small, or "unlimited", which gives 2 MiB). A
// subroutine call level takes about 320 bytes of the evaluator's stack in a
// release build and a few times that with sanitizers, so the deepest allowed
// chain (kMaxCallDepth) with the special built-ins nested inside stays far
// below this.
inline constexpr std::size_t kCalcWorkerStackBytes = std::size_t(16) << 20;

// The wait time-out of the next job after one that ended normally in
// `seconds`: a job of 2 to 4 s shows the Break dialog early next time.
int NextCalcTimeoutMs(double seconds);

struct CalcJob;

enum class CalcOutcome {
    Finished, // the job ran to its end (the result may be NaN after a run-time error)
    Refused,  // not started: the code is marked aborted, or no worker could start
    Stopped,  // ended by the first Break: the evaluator stopped
    Abandoned // ended by the second Break: the worker was left behind
};

// What the waiting side asks of the application; every entry may be empty.
struct CalcWaitHooks {
    // True while a simulation or a fit runs: an aborted job's code gets abort state 3.
    std::function<bool()> simulationOrFitRunning;
    // Around each Break dialog: the application stops its simulation refresh
    // timer and sets its Break-shown word before, and restarts the timer after.
    std::function<void()> beforeBreakDialog;
    std::function<void()> afterBreakDialog;
    // "Stop calculation" was pressed: a running time-slider animation stops.
    std::function<void()> stopPressed;
    // The project's number format for the argument value in the Break dialog
    // (one floating conversion; "%g" otherwise).
    std::function<std::string()> numberFormat;
    // While a job is waited for within a long step of the application (a
    // project being opened), the step's events go on: called every 50 ms
    // until the job ends or its time-out; false when it runs no events here
    // (no long step, or not the window thread), and the wait goes on without.
    std::function<bool()> pumpEvents;
    // True when the application wants the job ended as "Stop calculation"
    // ends it, without asking (the program is closing): the Break dialog
    // closes itself, a worker that does not come back within the time-out is
    // left behind, and no new job starts meanwhile.
    std::function<bool()> stopWanted;
};

class CalculationWorker {
public:
    explicit CalculationWorker(EvalEnvironment& environment, std::size_t stackBytes = kCalcWorkerStackBytes);
    // Ends the worker (EndCalculationWorker).
    ~CalculationWorker();
    CalculationWorker(const CalculationWorker&) = delete;
    CalculationWorker& operator=(const CalculationWorker&) = delete;

    void setHooks(CalcWaitHooks hooks);

    // Runs the job that `context` and `jobs` describe and returns the
    // context's result, or NaN for a refused job (the context's result then
    // stays as it was). `dataLock` (may be null) is held for the whole job
    // except a fitting job.
    double RunCalculationAndWait(CALCCONTEXT& context, const CalcJobs& jobs, platform::RecursiveLock* dataLock);

    // Asks the worker to leave its loop and waits until it has; an abandoned
    // worker is not waited for.
    void EndCalculationWorker();

    CalcOutcome lastOutcome() const { return m_lastOutcome; }
    // True while this thread waits for a job of this worker, its Break
    // dialog included: a job asked for meanwhile on this thread (a window
    // repainted by the dialog's modal loop) is refused at once, leaving
    // every record alone, since it could only start after the job waited for.
    bool waitingOnThisThread() const { return m_waitingThread.load() == std::this_thread::get_id(); }
    // True while RunCalculationAndWait runs a job.
    bool calculationRunning() const { return m_calculationRunning.load(); }
    // Workers started so far, and worker threads that have not ended yet
    // (abandoned ones included).
    int workersStarted() const { return m_workersStarted; }
    int liveWorkers() const { return m_liveWorkers->load(); }

    struct WorkerLink;

private:
    bool ensureWorker();
    CalcOutcome waitForJob(CalcJob& job, CALCCONTEXT& context);
    bool waitUntil(CalcJob& job, std::chrono::steady_clock::time_point deadline);
    bool stopWanted() const;
    void abandonWorker(CalcJob& job);

    EvalEnvironment& m_environment;
    const std::size_t m_stackBytes;
    CalcWaitHooks m_hooks;
    std::mutex m_jobLock;
    std::shared_ptr<WorkerLink> m_link; // the current worker, null when none
    std::shared_ptr<std::atomic<int>> m_liveWorkers = std::make_shared<std::atomic<int>>(0);
    int m_workersStarted = 0;
    std::atomic<bool> m_calculationRunning{false};
    std::atomic<std::thread::id> m_waitingThread{};
    CalcOutcome m_lastOutcome = CalcOutcome::Finished;
};

} // namespace formula
