#include "formula/CalculationWorker.h"

#include "formula/BreakCalcState.h"
#include "formula/CalcJob.h"

#include "platform/DetachedThread.h"
#include "platform/Event.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <thread>

namespace formula {

// One worker thread and its waiting side. The worker holds its own reference,
// so an abandoned worker never reaches a freed event or job.
struct CalculationWorker::WorkerLink {
    platform::Event start{platform::EventReset::Automatic};
    platform::Event done{platform::EventReset::Automatic};
    platform::Event ended{platform::EventReset::Manual};
    std::mutex lock;
    std::shared_ptr<CalcJob> job; // handed over at the start signal
    bool exitRequested = false;
};

namespace {

constexpr std::int32_t kFullTimeoutMs = 2000;
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// The worker's loop: one job per start signal. A job cut off by its stop word
// ends the worker too, as the evaluator's own exit did; the next job starts a
// new one.
void workerLoop(const std::shared_ptr<CalculationWorker::WorkerLink>& link, EvalEnvironment& environment)
{
    Evaluator evaluator(environment);
    for (;;) {
        link->start.wait();
        std::shared_ptr<CalcJob> job;
        {
            std::lock_guard guard(link->lock);
            if (link->exitRequested)
                return;
            job = std::move(link->job);
        }
        if (!job)
            continue;
        try {
            RunCalcJob(*job, evaluator);
        } catch (...) {
            // Out of memory inside the job: it ends without a value.
            job->status = EvalStatus::Error;
            job->result = kNotANumber;
        }
        // A job whose stop word was set ends the worker, however far it got.
        job->workerEnds = job->status == EvalStatus::Stopped || job->stop.load();
        const bool ends = job->workerEnds;
        job->done.store(true, std::memory_order_release);
        link->done.set();
        if (ends)
            return;
    }
}

// A worker left behind inside a library call never unwinds: its codes are
// marked cut off where it hangs, as a stopped run marks them, so that their
// windows show the interruption at the line of each call.
void MarkCutOffInLibraryCall(CalcJob& job)
{
    std::lock_guard guard(job.libraryCall.lock);
    std::vector<const OPDATA*> marked;
    for (const auto& [code, position] : job.libraryCall.steps) {
        std::atomic_ref<std::int32_t>(code->activations).fetch_add(1, std::memory_order_relaxed);
        if (position < 0 || std::find(marked.begin(), marked.end(), code) != marked.end())
            continue;
        marked.push_back(code);
        std::atomic_ref<std::int32_t>(code->curPos).store(position, std::memory_order_relaxed);
    }
}

// Without an installed dialog the wait goes on as if nobody pressed anything.
bool waitWithoutDialog(BreakCalcProgress& progress)
{
    BreakCalcFields fields = progress.openFields();
    while (progress.tick(fields))
        std::this_thread::sleep_for(kPollInterval);
    return false;
}

void call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

int NextCalcTimeoutMs(double seconds)
{
    if (seconds < 2.0)
        return 2000;
    if (seconds < 3.0)
        return 500;
    if (seconds < 3.5)
        return 1000;
    if (seconds <= 4.0)
        return 1500;
    return 2000;
}

CalculationWorker::CalculationWorker(EvalEnvironment& environment, std::size_t stackBytes)
    : m_environment(environment)
    , m_stackBytes(stackBytes)
{
}

CalculationWorker::~CalculationWorker()
{
    EndCalculationWorker();
}

void CalculationWorker::setHooks(CalcWaitHooks hooks)
{
    m_hooks = std::move(hooks);
}

bool CalculationWorker::ensureWorker()
{
    if (m_link)
        return true;
    auto link = std::make_shared<WorkerLink>();
    std::shared_ptr<std::atomic<int>> live = m_liveWorkers;
    EvalEnvironment* environment = &m_environment;
    ++*live;
    bool started = platform::startDetachedThread(
        [link, live, environment] {
            workerLoop(link, *environment);
            --*live;
            link->ended.set();
        },
        m_stackBytes);
    if (!started) {
        --*live;
        return false;
    }
    ++m_workersStarted;
    m_link = std::move(link);
    return true;
}

void CalculationWorker::EndCalculationWorker()
{
    std::lock_guard jobGuard(m_jobLock);
    if (!m_link)
        return;
    {
        std::lock_guard guard(m_link->lock);
        m_link->exitRequested = true;
    }
    m_link->start.set();
    m_link->ended.wait();
    m_link.reset();
}

double CalculationWorker::RunCalculationAndWait(CALCCONTEXT& context, const CalcJobs& jobs,
                                                platform::RecursiveLock* dataLock)
{
    if (waitingOnThisThread()) {
        m_lastOutcome = CalcOutcome::Refused;
        return kNotANumber;
    }
    OPDATA* code = context.pCode;
    const CalcJobKind kind = CalcJobKindOf(jobs);
    if (!code || (code->abortState >= 2 && kind != CalcJobKind::Array) || stopWanted()) {
        RefuseCalcJob(jobs);
        m_lastOutcome = CalcOutcome::Refused;
        return kNotANumber;
    }

    std::lock_guard jobGuard(m_jobLock);
    m_waitingThread = std::this_thread::get_id();
    struct WaitEnd {
        std::atomic<std::thread::id>& thread;
        ~WaitEnd() { thread = std::thread::id(); }
    } waitEnd{m_waitingThread};
    std::unique_lock<platform::RecursiveLock> dataGuard;
    if (dataLock && kind != CalcJobKind::Fit)
        dataGuard = std::unique_lock(*dataLock);

    context.subroutineIndex = -1;
    // The caller waits from now on: copying a long sequence's inputs counts.
    const auto asked = std::chrono::steady_clock::now();
    auto job = std::make_shared<CalcJob>();
    PrepareCalcJob(*job, context, jobs);
    if (!ensureWorker()) {
        RefuseCalcJob(jobs);
        m_lastOutcome = CalcOutcome::Refused;
        context.result = kNotANumber;
        return kNotANumber;
    }

    m_calculationRunning = true;
    std::fenv_t savedEnvironment;
    std::fegetenv(&savedEnvironment);
    job->started = asked;
    {
        std::lock_guard guard(m_link->lock);
        m_link->job = job;
    }
    m_link->start.set();

    CalcOutcome outcome = waitForJob(*job, context);
    if (outcome == CalcOutcome::Finished) {
        code->timeoutMs = NextCalcTimeoutMs(job->elapsedSeconds());
        context.result = job->result;
        DeliverCalcJob(*job, jobs, false);
    } else {
        // The worker is gone: it stopped, or it was left behind.
        if (outcome == CalcOutcome::Abandoned)
            MarkCutOffInLibraryCall(*job);
        m_link.reset();
        std::fesetenv(&savedEnvironment);
        const bool busy = m_hooks.simulationOrFitRunning && m_hooks.simulationOrFitRunning();
        code->abortState = busy ? 3 : 2;
        code->timeoutMs = kFullTimeoutMs;
        context.result = kNotANumber;
        DeliverCalcJob(*job, jobs, true);
    }
    m_lastOutcome = outcome;
    m_calculationRunning = false;
    return context.result;
}

// Waits with the code's time-out; after each time-out the Break dialog runs
// until the job is done or the user presses "Stop calculation". A stop the
// application wants counts as a press, without the dialog.
CalcOutcome CalculationWorker::waitForJob(CalcJob& job, CALCCONTEXT& context)
{
    OPDATA& code = *context.pCode;
    const auto timeout = [&code] {
        return std::chrono::milliseconds(code.timeoutMs > 0 ? code.timeoutMs : kFullTimeoutMs);
    };
    auto deadline = job.started + timeout();
    while (!waitUntil(job, deadline)) {
        bool stopPressed = stopWanted();
        if (!stopPressed) {
            call(m_hooks.beforeBreakDialog);
            BreakCalcState progress(job, context, code, m_hooks.numberFormat ? m_hooks.numberFormat() : std::string(),
                                    m_hooks.stopWanted);
            BreakDialogHandler handler = breakDialogHandler();
            stopPressed = handler ? handler(progress) : waitWithoutDialog(progress);
            if (stopPressed)
                call(m_hooks.stopPressed);
            call(m_hooks.afterBreakDialog);
        }
        deadline = std::chrono::steady_clock::now() + timeout();
        if (!stopPressed && !stopWanted())
            continue;
        if (job.stop.exchange(true)) {
            // Second press: the evaluator did not come back to an instruction.
            abandonWorker(job);
            return CalcOutcome::Abandoned;
        }
    }
    return job.workerEnds ? CalcOutcome::Stopped : CalcOutcome::Finished;
}

// True when the job ended before `deadline`. Within a long step the step's
// events are pumped meanwhile, and a stop the application wants stops the
// evaluator as a first "Stop calculation" does.
bool CalculationWorker::waitUntil(CalcJob& job, std::chrono::steady_clock::time_point deadline)
{
    using std::chrono::milliseconds;
    bool pumping = static_cast<bool>(m_hooks.pumpEvents);
    for (;;) {
        const auto left = std::chrono::ceil<milliseconds>(
            std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()));
        if (m_link->done.waitFor(pumping ? std::min(left, kPollInterval) : left))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (stopWanted()) {
            // Nothing more is drawn while the job winds up.
            job.stop.store(true);
            pumping = false;
        } else if (pumping) {
            pumping = m_hooks.pumpEvents();
        }
    }
}

bool CalculationWorker::stopWanted() const
{
    return m_hooks.stopWanted && m_hooks.stopWanted();
}

// Leaves the worker behind. Its stop word stays set, so if it ever comes back
// from where it hangs it stops at its next instruction and ends; it holds
// only its own link and job record.
void CalculationWorker::abandonWorker(CalcJob& job)
{
    job.stop.store(true);
    std::lock_guard guard(m_link->lock);
    m_link->exitRequested = true;
}

} // namespace formula
