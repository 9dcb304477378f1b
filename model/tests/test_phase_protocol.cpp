// The phase hand-over between the simulation thread and its workers, and
// whole runs of FUNC through the spine with empty physics.
#include <pthread.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "RunFixture.h"
#include "model/PhaseProtocol.h"
#include "model/PhaseWait.h"
#include "model/ThreadSetup.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ThreadCount.h"

using namespace drift;
using testhost::FakeHost;

namespace {

// True once `condition` holds, checked every millisecond for up to 5 s.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 5000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

} // namespace

TEST(PhaseProtocol, EveryThreadRunsItsShareOfEveryPhaseInOrder)
{
    // A sanitizer's run-time starts a helper thread with the process's first
    // thread: one made and joined first puts it into the count before.
    std::thread([] {}).join();
    const int before = threadCount();
    {
        ThreadPlan plan = PlanThreads(6, 64, 0.0);
        PhaseTiming timing;
        // Each thread writes only its own slot; the main thread reads them all
        // after each phase.
        std::vector<std::vector<int>> seen(kMaxThreads);
        std::vector<int64_t> sums(kMaxThreads, 0);
        PhaseProtocol protocol(plan, timing, [&](int phase, int thread) {
            seen[thread].push_back(phase);
            sums[thread] += phase + thread;
        });
        ASSERT_TRUE(protocol.EnsureThreads(plan.threadsCreated));
        EXPECT_EQ(threadCount(), before + 5);
        const std::vector<int> sequence = {0, 6, 1, 2, 3, 4, 5, 9};
        for (int step = 0; step < 200; ++step) {
            for (int phase : sequence) {
                protocol.RunPhase(phase);
                for (int k = 0; k < plan.threadCount; ++k)
                    ASSERT_EQ(seen[k].back(), phase) << "thread " << k;
            }
        }
        // Fewer threads in use: the others are not started.
        plan.threadCount = 2;
        protocol.RunPhase(7);
        EXPECT_EQ(seen[1].back(), 7);
        EXPECT_EQ(seen[2].back(), 9);
        EXPECT_EQ(seen[0].size(), 200 * sequence.size() + 1);
    }
    EXPECT_TRUE(threadCountFallsTo(before)); // joined threads leave the system a moment later
}

TEST(PhaseProtocol, TheMainThreadTakesTheSharesOfWorkersThatDoNotRun)
{
    // The caller and its workers on one processor: a worker runs only when
    // the caller gives way, so the caller finds most shares not begun.
    cpu_set_t allowed, one;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
    {
        ThreadPlan plan = PlanThreads(3, 8, 1.0);
        PhaseTiming timing;
        const std::thread::id caller = std::this_thread::get_id();
        constexpr int kPhases = 2000;
        std::array<int, 3> runs{}, byCaller{};
        std::array<int, 3> lastPhase{};
        PhaseProtocol protocol(plan, timing, [&](int phase, int thread) {
            lastPhase[thread] = phase;
            ++runs[thread];
            byCaller[thread] += std::this_thread::get_id() == caller;
        });
        ASSERT_TRUE(protocol.EnsureThreads(3)); // the workers inherit the processor
        for (int p = 0; p < kPhases; ++p) {
            protocol.RunPhase(p % 11);
            ASSERT_EQ(lastPhase[1], p % 11);
            ASSERT_EQ(lastPhase[2], p % 11);
        }
        EXPECT_EQ(runs, (std::array<int, 3>{kPhases, kPhases, kPhases}));
        EXPECT_EQ(byCaller[0], kPhases);
        EXPECT_GT(byCaller[1] + byCaller[2], 0);
    }
    pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
}

// A worker asleep after a pause of the main thread is woken at the next
// phase; the main thread takes that share back long before the woken worker
// runs, and the worker must still come out of its sleep (and be back for
// the phases that follow), not sleep on until an offer happens to wait for
// it. The worker looks at its queue-delay clock when a spin runs out and
// when it wakes, which shows where it is.
TEST(PhaseProtocol, AWorkerWokenForAShareTakenBackComesOutOfItsSleep)
{
    ThreadPlan plan = PlanThreads(2, 8, 1.0);
    PhaseTiming timing;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> workerLooks{0};
    PhaseProtocol protocol(
        plan, timing, [](int, int) {},
        [&] {
            if (std::this_thread::get_id() != caller)
                ++workerLooks;
            return int64_t{0}; // never waited for a processor: spins stay long
        });
    ASSERT_TRUE(protocol.EnsureThreads(2));
    for (int round = 0; round < 3; ++round) {
        // Far longer than a spin: the worker sleeps.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int asleep = workerLooks;
        protocol.RunPhase(round);
        EXPECT_TRUE(WaitFor([&] { return workerLooks > asleep; })) << "round " << round;
    }
}

// Sleeping workers are woken once per interval while the phases follow each
// other closely, and at once after a pause of the main thread longer than a
// worker spins; a wake that kept the main thread waiting long doubles the
// interval, one that did not sets it back.
TEST(PhaseWait, WakePolicyWakesSleepingWorkersOncePerIntervalAndBacksOff)
{
    constexpr int64_t kPhase = 10000; // ns from one phase to the next
    WakePolicy wakes;
    int64_t now = 1000000000;
    const auto wakesIn = [&](int64_t span) {
        int count = 0;
        for (const int64_t end = now + span; now < end; now += kPhase) {
            const bool wake = wakes.WakeAt(now);
            count += wake;
            wakes.PhaseEnded(now + kPhase / 2, wake, 0);
        }
        return count;
    };
    EXPECT_EQ(wakesIn(10 * WakePolicy::kInterval), 10);
    // A pause of the main thread's own.
    now += 2 * SpinBudget::kLongest;
    EXPECT_TRUE(wakes.WakeAt(now));
    wakes.PhaseEnded(now + kPhase / 2, true, 0);
    now += kPhase;
    EXPECT_FALSE(wakes.WakeAt(now));
    wakes.PhaseEnded(now + kPhase / 2, false, 0);
    // Wakes that kept it waiting: 1, 2, 4, ... ms up to the longest.
    for (int64_t expected = WakePolicy::kInterval; expected <= WakePolicy::kLongest; expected *= 2) {
        now += wakes.Interval();
        ASSERT_TRUE(wakes.WakeAt(now));
        wakes.PhaseEnded(now + kPhase / 2, true, 2 * WakePolicy::kLongWait);
        EXPECT_EQ(wakes.Interval(), std::min(2 * expected, WakePolicy::kLongest));
    }
    EXPECT_EQ(wakesIn(WakePolicy::kLongest / 2), 0);
    now += WakePolicy::kLongest;
    ASSERT_TRUE(wakes.WakeAt(now));
    wakes.PhaseEnded(now + kPhase / 2, true, 0);
    EXPECT_EQ(wakes.Interval(), WakePolicy::kInterval);
}

TEST(PhaseProtocol, OneThreadRunsEverythingOnTheCallingThread)
{
    ThreadPlan plan = PlanThreads(1, 4, 1.0);
    PhaseTiming timing;
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    PhaseProtocol protocol(plan, timing, [&](int, int thread) {
        EXPECT_EQ(thread, 0);
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++calls;
    });
    ASSERT_TRUE(protocol.EnsureThreads(1));
    protocol.RunPhase(0);
    protocol.RunPhase(4);
    EXPECT_EQ(calls, 2);
}

// Shares too small to hand over: the main thread computes them all, and
// the workers are not woken for them.
TEST(PhaseProtocol, SharesBeyondTheWorkingThreadsAreTheMainThreads)
{
    ThreadPlan plan = PlanThreads(4, 8, 1.0);
    PhaseTiming timing;
    const std::thread::id caller = std::this_thread::get_id();
    std::array<int, 4> byCaller{}, byWorker{};
    PhaseProtocol protocol(
        plan, timing, [&](int, int thread) { ++(std::this_thread::get_id() == caller ? byCaller : byWorker)[thread]; });
    ASSERT_TRUE(protocol.EnsureThreads(4));
    for (const int working : {1, 2}) {
        plan.workingThreadLimit = working;
        byCaller = byWorker = {};
        for (int p = 0; p < 200; ++p)
            protocol.RunPhase(p % 11);
        for (int k = working; k < 4; ++k)
            EXPECT_EQ(byCaller[k], 200) << "share " << k << " of " << working << " working";
        EXPECT_EQ(byCaller[0], 200);
        EXPECT_EQ(byWorker[0] + byWorker[2] + byWorker[3], 0);
        EXPECT_EQ(byCaller[1] + byWorker[1], 200);
    }
    // The rule for a run: shares of at least kNodesPerWorkingThread nodes.
    EXPECT_EQ(WorkingThreads(4, 201), 1);
    EXPECT_EQ(WorkingThreads(4, 1000), 2);
    EXPECT_EQ(WorkingThreads(4, 20001), 4);
}

TEST(PhaseProtocol, TimingSumsThePhasesWhenMeasuring)
{
    ThreadPlan plan = PlanThreads(3, 8, 1.0);
    plan.phaseTimingOn = true;
    PhaseTiming timing;
    PhaseProtocol protocol(plan, timing, [](int, int thread) {
        if (thread == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    ASSERT_TRUE(protocol.EnsureThreads(3));
    protocol.RunPhase(5);
    EXPECT_GT(timing.PhaseTicks(3, 5), 0);
    EXPECT_GT(timing.IdleTicks(3, 5, 1), 0); // worker 1 waited for the main thread
    EXPECT_EQ(timing.PhaseTicks(3, 4), 0);
}

TEST(PhaseWait, AwaitChangeSeesTheChangeAndWhatWasWrittenBeforeIt)
{
    // At once (caught while spinning) and late (after the waiter blocked).
    for (const int delayMilliseconds : {0, 30}) {
        PhaseWord<uint32_t> word;
        int payload = 0;
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds));
            payload = 42;
            word.Store(7);
        });
        SpinBudget budget;
        EXPECT_EQ(AwaitChange(word, 0u, budget), 7u);
        EXPECT_EQ(payload, 42);
        writer.join();
    }
}

// A spin that runs out shrinks the budget only when the waiter itself waited
// for a processor (a busy machine) or cannot tell; a long wait on a quiet
// machine leaves it, and spins that end in time let it grow back.
TEST(PhaseWait, SpinBudgetShrinksOnlyWhenTheWaiterWaitedForAProcessor)
{
    struct Case {
        int64_t queueDelayGrowth; // ns of run-queue delay over the 1 ms since the last look; -1: unknown
        bool shrinks;
    };
    const Case cases[] = {{0, false}, {40000, false}, {60000, true}, {1000000, true}, {-1, true}};
    for (const Case& c : cases) {
        int64_t delay = c.queueDelayGrowth < 0 ? -1 : 0;
        SpinBudget budget([&delay] { return delay; });
        const int64_t full = budget.Nanoseconds();
        if (c.queueDelayGrowth >= 0)
            delay += c.queueDelayGrowth;
        budget.RanOut(platform::highResolutionCounter() + 1000000);
        EXPECT_EQ(budget.Nanoseconds(), c.shrinks ? full / 2 : full) << c.queueDelayGrowth;
    }
    SpinBudget budget([] { return int64_t{-1}; });
    for (int i = 0; i < 20; ++i)
        budget.RanOut(platform::highResolutionCounter());
    EXPECT_EQ(budget.Nanoseconds(), SpinBudget::kShortest);
    for (int i = 0; i < 20; ++i)
        budget.Succeeded();
    EXPECT_EQ(budget.Nanoseconds(), SpinBudget::kLongest);
    // Shrunk by a busy spell, then spins that run out on a quiet machine.
    int64_t delay = 0;
    SpinBudget regrowing([&delay] { return delay; });
    int64_t now = platform::highResolutionCounter();
    for (int i = 0; i < 20; ++i) {
        delay += 1000000;
        regrowing.RanOut(now += 1000000);
    }
    EXPECT_EQ(regrowing.Nanoseconds(), SpinBudget::kShortest);
    for (int i = 0; i < 20; ++i)
        regrowing.RanOut(now += 1000000);
    EXPECT_EQ(regrowing.Nanoseconds(), SpinBudget::kLongest);
    // A second asleep, then a spin of 1 ms of which half waited for a
    // processor: busy, whatever the time asleep.
    regrowing.Rested(now += 1000000000);
    delay += 500000;
    regrowing.RanOut(now += 1000000);
    EXPECT_EQ(regrowing.Nanoseconds(), SpinBudget::kLongest / 2);
}

namespace {

// Runs FUNC on a thread of its own, as the host does.
class HostRun {
public:
    explicit HostRun(MODELRECORD& model)
        : m_thread([this, &model] {
            m_exit = testhost::Kernel().func(&model);
            m_done = true;
        })
    {
    }
    ~HostRun() { Join(); }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Done() const { return m_done; }

private:
    std::atomic<bool> m_done{false};
    int32_t m_exit = 0;
    std::thread m_thread;
};

// A pass of more threads than the machine has processors asks first whether
// to go on; the fake host says No unless told otherwise. One Yes for each
// pass (its thread count) that will ask.
void AgreeToThreadsBeyondProcessors(std::initializer_list<int> passThreads)
{
    for (int threads : passThreads)
        if (platform::processorCount() < threads)
            FakeHost::ScriptedAnswers().push_back(6); // Yes
}

} // namespace

TEST(SimulationRun, DefaultConfigurationRunsToTheFinalTime)
{
    FakeHost host;
    host.BindNewModel();
    HOSTSERVICES& s = host.Model().services;
    s.tFinal = 2.5;
    // Without the stationarity test: a settled system would end the run early.
    *static_cast<int32_t*>(host.Model().records[0].params[6].value) = 0;
    const int before = threadCount();
    EXPECT_EQ(testhost::Kernel().func(&host.Model()), 0);
    EXPECT_TRUE(threadCountFallsTo(before));
    EXPECT_EQ(s.tCurrent, 2.5);
    EXPECT_EQ(s.statusText, nullptr);
    EXPECT_EQ(s.dataVersion[0], 0);
    EXPECT_EQ(s.dataVersion[1], 75);
    EXPECT_TRUE(FakeHost::MessageBoxCalls().empty());
    EXPECT_TRUE(host.DataLock().try_lock());
    host.DataLock().unlock();
}

TEST(SimulationRun, StopRequestEndsARunAndLeavesNoThreadBehind)
{
    testhost::RunFixture f;
    f.Layer(1, {});
    f.SetPlain(0, 15, 4);   // four threads
    f.SetPlain(0, 1, 1e-9); // dtMax: many steps
    f.SetPlain(0, 12, 3);   // concentration smoothing every third step
    AgreeToThreadsBeyondProcessors({4});
    HOSTSERVICES& s = f.host.Model().services;
    s.tFinal = 1e9;
    const int before = threadCount();
    HostRun run(f.host.Model());
    // The simulation thread and its three workers.
    EXPECT_TRUE(WaitFor([&] { return threadCount() == before + 4; }));
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<platform::RecursiveLock> hold(f.host.DataLock());
        return s.tCurrent > 0.0;
    }));
    EXPECT_FALSE(run.Done());
    s.stopRequest = 1;
    EXPECT_TRUE(WaitFor([&] { return run.Done(); }));
    run.Join();
    EXPECT_TRUE(threadCountFallsTo(before));
    EXPECT_EQ(s.statusText, nullptr);
}

TEST(SimulationRun, RestartRequestStartsANewPassWithTheChangedParameters)
{
    testhost::RunFixture f;
    f.SetPlain(0, 15, 2);
    f.SetPlain(0, 1, 1e-9);
    AgreeToThreadsBeyondProcessors({2, 3});
    HOSTSERVICES& s = f.host.Model().services;
    s.tFinal = 1e9;
    const int before = threadCount();
    HostRun run(f.host.Model());
    EXPECT_TRUE(WaitFor([&] { return threadCount() == before + 2; }));
    {
        std::lock_guard<platform::RecursiveLock> hold(f.host.DataLock());
        f.SetPlain(0, 15, 3); // the new pass uses three threads
        s.restartRequest = kRestartParametersChanged;
    }
    EXPECT_TRUE(WaitFor([&] { return threadCount() == before + 3; }));
    {
        std::lock_guard<platform::RecursiveLock> hold(f.host.DataLock());
        EXPECT_EQ(s.restartRequest, kRestartNone); // taken by the new pass
    }
    s.stopRequest = 1;
    run.Join();
    EXPECT_TRUE(threadCountFallsTo(before));
}

TEST(SimulationRun, RefusedQuestionEndsTheRunWithoutData)
{
    testhost::RunFixture f;
    f.Layer(1, {0, 0, 1}); // a recombination without its secondary carrier
    f.Set(1, group::Recombination, 0, 1, 0);
    HOSTSERVICES& s = f.host.Model().services;
    s.tCurrent = 0.25;
    FakeHost::ScriptedAnswers() = {7};
    const int before = threadCount();
    EXPECT_EQ(testhost::Kernel().func(&f.host.Model()), 0);
    EXPECT_TRUE(threadCountFallsTo(before));
    ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(s.tCurrent, 0.25);
    EXPECT_EQ(s.nTimes, 0);
    EXPECT_EQ(s.statusText, nullptr);
    EXPECT_EQ(s.dataVersion[0], -1);
    EXPECT_TRUE(f.host.DataLock().try_lock());
    f.host.DataLock().unlock();
}
