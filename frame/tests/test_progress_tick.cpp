/*
 * Checks what one timer tick of a running simulation passes on to the windows: new times, data
 * size, status text, memory warnings, the stop of a fit's run and the take-over of an ended one.
 * The simulation's side is a HOSTSERVICES guarded by the data lock, ProgressState remembers
 * between ticks what was already shown, and the fake host records the calls. The fixture ties the
 * three together; a test changes the services or the host, ticks and compares the records. The
 * memory watch is also tested by itself.
 */
#include "frame/ProgressTick.h"

#include "interface/PluginInterface.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

using namespace frame;

namespace {

// 64 bits wide, because figures such as 16000 MiB, which is 16777216000 bytes, don't fit into 32.
constexpr uint64_t kMiB = uint64_t(1) << 20;

// Records what a tick asks for.
class FakeHost : public ProgressTickHost {
public:
    bool SimulationThreadEnded() override { return ended; }
    void UpdateGraphsFrom(int32_t first) override { updates.push_back(first); }
    void UpdateStoredDataSize() override { ++sizeUpdates; }
    void ShowStatus(const std::string& text) override { status.push_back(text); }
    MemoryFigures ReadMemory() override { return memory; }
    void PostTimeLimitsCommand() override { ++posts; }
    void FinishEndedRun() override { ++finished; }
    bool LiveRefreshPaused() override { return paused; }
    bool AnswerAwaited() override { return awaited; }
    std::optional<double> FitRunFinalTime() override { return fitFinalTime; }
    // The stop waits for the run, which needs the data lock: another thread
    // must be able to take it.
    void StopSimulation() override
    {
        ++stops;
        // The attempt needs a thread of its own: a recursive lock lets its owner in again, so
        // trying it on the ticking thread would succeed even while the tick held it. get() waits
        // for the answer before the stop returns.
        lockFreeAtStop = std::async(std::launch::async, [this] {
                             if (!dataLock->try_lock())
                                 return false;
                             dataLock->unlock();
                             return true;
                         }).get();
    }
    void ShowFitStatus(const std::string& text) override { fitStatus.push_back(text); }

    bool ended = false;
    bool paused = false;
    bool awaited = false;
    // Plenty of free memory, 8000 of 16000 MiB, so that no memory warning gets into tests that
    // don't ask for one.
    MemoryFigures memory{0, 0, 8000 * kMiB, 16000 * kMiB, 0};
    std::vector<int32_t> updates;
    std::vector<std::string> status;
    std::optional<double> fitFinalTime;
    std::vector<std::string> fitStatus;
    int stops = 0;
    bool lockFreeAtStop = false;
    // Not owned. It must be set before a tick can reach StopSimulation, which SetUp takes care of.
    platform::RecursiveLock* dataLock = nullptr;
    int sizeUpdates = 0;
    int posts = 0;
    int finished = 0;
};

class ProgressTickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Services and host share one lock, so the host's attempt at a stop tests the very lock
        // that the tick takes.
        services.pDataLock = &lock;
        host.dataLock = &lock;
        // Without this id the ticks would be ignored as those of another timer.
        state.simTimerId = kSimulationTimerId;
    }
    void Tick() { RunProgressTick(kSimulationTimerId, state, services, host); }

    platform::RecursiveLock lock;
    HOSTSERVICES services{};
    ProgressState state;
    FakeHost host;
    // A member, so that the pointer put into services.statusText stays valid for the whole test.
    char text[32] = "Simulation in progress";
};

} // namespace

TEST_F(ProgressTickTest, TickWhileTheLockIsBusyChangesNothingAndTheNextCatchesUp)
{
    services.nTimes = 3;
    std::promise<void> locked;
    std::promise<void> release;
    // The lock is held by a second thread, since the ticking thread could take its own recursive
    // lock again. The first promise makes sure that the lock is held before the tick, the second
    // keeps it held until the tick is over.
    std::thread holder([&] {
        std::lock_guard<platform::RecursiveLock> guard(lock);
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    Tick();
    EXPECT_TRUE(host.updates.empty());
    EXPECT_EQ(state.shownTimeCount, 0);
    services.nTimes = 7;
    release.set_value();
    // Setting the promise merely lets the holder go on; after the join the lock is certainly free
    // for the next tick.
    holder.join();

    Tick();
    // One update from index 0 covers all 7 times, including the 3 that the busy tick had to leave.
    EXPECT_EQ(host.updates, std::vector<int32_t>{0});
    EXPECT_EQ(state.shownTimeCount, 7);
    EXPECT_EQ(host.sizeUpdates, 1);
    Tick(); // nothing new
    EXPECT_EQ(host.updates.size(), 1u);
}

TEST_F(ProgressTickTest, ChangedDataAreTakenOverAndTheFlagCleared)
{
    services.nTimes = 2;
    // As many times are shown as stored, so the flag alone causes this update, which starts at the
    // 2 already shown.
    state.shownTimeCount = 2;
    services.newData = 1;
    Tick();
    EXPECT_EQ(host.updates, std::vector<int32_t>{2});
    EXPECT_EQ(services.newData, 0);
}

TEST_F(ProgressTickTest, QuickRunsOfAFitAreTakenOverOnlyWhenTheyEnd)
{
    host.paused = true;
    services.nTimes = 5;
    services.statusText = text;
    Tick();
    EXPECT_TRUE(host.updates.empty());
    EXPECT_EQ(state.shownTimeCount, 0) << "the end of the run takes over from the start";
    EXPECT_EQ(host.status.size(), 1u);
    host.paused = false;
    Tick();
    EXPECT_EQ(host.updates, std::vector<int32_t>{0});
}

// A run the fitting started ends once its newest time reaches the fit's
// final time (compared to 14 digits), whatever the model's own final time,
// also while the graphs wait for the run's end; its status text reaches the
// fitting dialog as well.
TEST_F(ProgressTickTest, AFitsRunStopsAtTheFitsFinalTimeAndTellsTheFittingDialog)
{
    // The second time is the double just below 1.0, so a plain comparison would miss the final
    // time 1.0. To 14 digits the two are equal, and the run stops at that time.
    double times[] = {0.5, 1.0 - 1e-16, 1.5};
    services.times.data = times;
    services.times.count = 3;
    host.fitFinalTime = 1.0;
    host.paused = true;
    services.nTimes = 1;
    services.statusText = text;
    Tick();
    EXPECT_EQ(host.stops, 0);
    EXPECT_EQ(host.fitStatus, std::vector<std::string>{"Simulation in progress"});
    EXPECT_EQ(host.status, std::vector<std::string>{"Simulation in progress"});

    services.nTimes = 2;
    // The tick sets the pointer to null once the text is shown, so it has to be set again for
    // another message.
    services.statusText = text;
    Tick();
    EXPECT_EQ(host.stops, 1);
    // The tick must have let go of the data lock before it asks for the stop, or a run waiting for
    // that lock could not end.
    EXPECT_TRUE(host.lockFreeAtStop);

    // Another run goes on to the model's own final time, its text in the
    // status bar only.
    host.fitFinalTime.reset();
    host.paused = false;
    host.status.clear();
    host.fitStatus.clear();
    services.nTimes = 3;
    services.statusText = text;
    Tick();
    // Still the one stop from before: without a fit's final time, the stored 1.5 causes none.
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.status, std::vector<std::string>{"Simulation in progress"});
    EXPECT_TRUE(host.fitStatus.empty());
}

// Behind a message or a modal dialog that waits for its answer, nothing of the
// run reaches the windows: no new points, no time-limits dialog, no take-over
// of the ended run; the first tick after the answer catches up.
TEST_F(ProgressTickTest, NothingReachesTheWindowsWhileAnAnswerIsAwaited)
{
    services.nTimes = 4;
    // Above the 1400 MiB limit, so a tick would ask for the time limits if no answer were awaited.
    host.memory.estimatedBytes = 1500 * kMiB;
    host.awaited = true;
    Tick();
    host.ended = true;
    // The ended run must stay pending here: clearing the timer id already would make the later
    // ticks do nothing, and the run would not be taken over.
    Tick();
    EXPECT_TRUE(host.updates.empty());
    EXPECT_EQ(host.posts, 0);
    EXPECT_EQ(host.finished, 0);

    host.awaited = false;
    // Set back so that the new points and the request show up in a tick of their own; a tick that
    // finds the run ended leaves the graphs to the take-over.
    host.ended = false;
    Tick();
    EXPECT_EQ(host.updates, std::vector<int32_t>{0});
    EXPECT_EQ(host.posts, 1);
    host.ended = true;
    Tick();
    EXPECT_EQ(host.finished, 1);
}

TEST_F(ProgressTickTest, StatusTextIsShownOnce)
{
    services.statusText = text;
    Tick();
    Tick();
    EXPECT_EQ(host.status, std::vector<std::string>{"Simulation in progress"});
    EXPECT_EQ(services.statusText, nullptr);
}

TEST_F(ProgressTickTest, OtherTimersAndAStoppedTimerAreIgnored)
{
    services.nTimes = 1;
    services.statusText = text;
    RunProgressTick(1050, state, services, host);
    // Zero means that no timer runs, so a tick with id 0 is ignored although the ids are equal.
    state.simTimerId = 0;
    RunProgressTick(0, state, services, host);
    EXPECT_TRUE(host.updates.empty());
    EXPECT_TRUE(host.status.empty());
}

TEST_F(ProgressTickTest, EndedRunIsHandedToTheApplicationAndTheStatusCleared)
{
    host.ended = true;
    services.nTimes = 4;
    Tick();
    EXPECT_EQ(host.finished, 1);
    EXPECT_EQ(host.status, std::vector<std::string>{" "});
    // The cleared id keeps the next tick from finishing the same run a second time.
    EXPECT_EQ(state.simTimerId, 0);
    EXPECT_TRUE(host.updates.empty()); // the application's take-over brings them
    Tick();
    EXPECT_EQ(host.finished, 1);
}

TEST_F(ProgressTickTest, LargeDataAskForTheTimeLimitsOncePerTickAndNotWhileTheDialogIsOpen)
{
    host.memory.estimatedBytes = 1800 * kMiB;
    Tick();
    Tick();
    EXPECT_EQ(host.posts, 2); // above 1700 MiB the request repeats
    EXPECT_TRUE(state.memoryWarned[LargeData]);
    // The open dialog holds back even the severe case, which would otherwise post again.
    state.timeLimitsDialogOpen = true;
    Tick();
    EXPECT_EQ(host.posts, 2);
}

// A low-memory warning needs little available memory and a sizeable amount of data: 800 MiB
// available warns with 1000 MiB stored but not with 100. A total of 0 means unknown and turns that
// check off.
TEST(MemoryWatch, WarnsOnceAndRepeatsOnlyTheSevereCases)
{
    struct Case {
        const char* what;
        MemoryFigures figures;
        bool firstTick;
        bool secondTick;
    } cases[] = {
        {"plenty", {100 * kMiB, 100 * kMiB, 8000 * kMiB, 16000 * kMiB, 300 * kMiB}, false, false},
        {"data above 1400 MiB", {1500 * kMiB, 1500 * kMiB, 8000 * kMiB, 16000 * kMiB, 0}, true, false},
        {"process above 1400 MiB", {100 * kMiB, 100 * kMiB, 8000 * kMiB, 16000 * kMiB, 1500 * kMiB}, true, false},
        {"data above 1700 MiB", {1800 * kMiB, 1800 * kMiB, 8000 * kMiB, 16000 * kMiB, 0}, true, true},
        {"low memory", {1000 * kMiB, 1000 * kMiB, 800 * kMiB, 16000 * kMiB, 0}, true, false},
        {"very low memory", {1000 * kMiB, 1000 * kMiB, 100 * kMiB, 16000 * kMiB, 0}, true, true},
        {"little available, little stored", {100 * kMiB, 100 * kMiB, 800 * kMiB, 16000 * kMiB, 0}, false, false},
        {"unknown total", {1000 * kMiB, 1000 * kMiB, 100 * kMiB, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so the second call sees the marks of the first call and no
        // others.
        bool warned[MemoryWarningCount] = {};
        EXPECT_EQ(MemoryNeedsAttention(c.figures, warned), c.firstTick) << c.what;
        EXPECT_EQ(MemoryNeedsAttention(c.figures, warned), c.secondTick) << c.what;
        // The two severe cases leave their marks unset, which is why they warn again on the second
        // tick.
        EXPECT_FALSE(warned[VeryLowMemory]) << c.what;
        EXPECT_FALSE(warned[VeryLargeData]) << c.what;
    }
}
