// The run's questions and its threads as the program's host sees them: the
// question reaches the program's message box with its text and type, a No
// ends the run without data, and a stopped run leaves no thread behind.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/ModelHostStrings.h"
#include "model/tests/host/HostModelSetup.h"
#include "platform/MessageBox.h"
#include "platform/RecursiveLock.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ThreadCount.h"

namespace {

using RunControlTest = hosttest::DriftHostTest;

bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(RunControlTest, TooManyThreadsAskFirstAndNoEndsTheRunWithoutData)
{
    SetSystem(15, 100); // nThreads beyond every machine's processors
    Boxes().answers = {platform::answer::No};
    const int before = threadCount();
    Run();

    ASSERT_EQ(Boxes().shown.size(), 1u);
    const platform::MessageBoxRequest& box = Boxes().shown[0];
    EXPECT_EQ(box.text,
              "Number of simulation threads (64) exceeds the number of logical processors in the system (" +
                  std::to_string(platform::processorCount()) +
                  "). A system slowdown is therefore possible. Do you want to continue?");
    EXPECT_EQ(box.caption, "Attention!");
    EXPECT_EQ(box.type, platform::mb::YesNo | platform::mb::IconExclamation);
    EXPECT_EQ(Services().nTimes, 0);
    EXPECT_EQ(threadCount(), before);
}

TEST_F(RunControlTest, StoppedRunLeavesNoThreadBehind)
{
    SetSystem(6, 0);   // no stationarity test: the run goes on until stopped
    SetSystem(15, 4);  // four threads: the simulation thread does one share
    SetSystem(4, 1e3); // dtMax_graph: a million stored points to go, so the run lasts until stopped
    Services().tFinal = 1e9;
    // A machine of fewer than four processors asks first whether to go on.
    const bool asksAboutThreads = platform::processorCount() < 4;
    if (asksAboutThreads)
        Boxes().answers = {platform::answer::Yes};
    const int before = threadCount();
    host->StartStopSimulation(false, true);
    // The simulation thread and its three workers.
    EXPECT_TRUE(WaitFor([&] { return threadCount() == before + 4; }));
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<platform::RecursiveLock> hold(host->dataLock());
        return Services().nTimes > 1;
    }));
    host->StopSimulation(false, false);
    EXPECT_LT(Services().tCurrent, Services().tFinal); // stopped, not ended
    EXPECT_TRUE(threadCountFallsTo(before));           // joined threads leave the system a moment later
    EXPECT_EQ(Boxes().shown.size(), asksAboutThreads ? 1u : 0u);
}

// A run that reached its final time leaves the times where a second start
// has nothing to compute: the start is refused with the reason.
TEST_F(RunControlTest, ARunThatReachedItsFinalTimeIsNotStartedAgainWithoutAWord)
{
    SetSystem(6, 0); // no stationarity test: the run goes on to its final time
    Services().tFinal = 1e-7;
    Run();
    const int32_t stored = Services().nTimes;
    ASSERT_GT(stored, 1);
    ASSERT_EQ(Services().times.data[stored - 1], Services().tFinal);
    ASSERT_TRUE(Boxes().shown.empty());

    Services().restartRequest = kRestartParametersChanged;
    Run();
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, platform::loadString(hostString::DataReachFinalTime));
    EXPECT_EQ(Services().nTimes, stored);
}

} // namespace

namespace {

// Concentrations whose field overflows make the values infinite in the
// first step: the run stops with its message as a failure, and leaves no
// continuation state, so a later run starts from the last stored point.
TEST_F(RunControlTest, ARunWhoseValuesStopBeingFiniteFailsWithItsMessage)
{
    drifttesting::AddCarriers(host->model(), {1, -1}, 1e300, 1.0);
    SetSystem(6, 0);
    SetSystem(21, 1.0);
    Run();
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no longer finite"), std::string::npos) << messages[0];
    EXPECT_EQ(Boxes().shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
    EXPECT_EQ(host->simulationExitCode(), kFuncFailed);
    const HOSTSERVICES& s = Services();
    EXPECT_EQ(s.pState, nullptr);
    EXPECT_EQ(s.stateSize, 0);
    ASSERT_GE(s.nTimes, 1);
    EXPECT_EQ(s.tCurrent, s.times.data[s.nTimes - 1]);
    EXPECT_LT(s.times.data[s.nTimes - 1], s.tFinal);
}

} // namespace

namespace {

double LastStoredTime(HOSTSERVICES& s)
{
    return s.nTimes > 0 ? s.times.data[s.nTimes - 1] : -1.0;
}

// A run that stops upon reaching a stationary state ends before its final
// time once three stored points in a row show no change; a continued run
// counts afresh, so each further start adds three points. Without that
// option the same system runs to its final time.
TEST_F(RunControlTest, StationarityEndsARunBeforeItsFinalTime)
{
    SetSystem(15, 1);   // one thread
    SetSystem(21, 1.0); // U1: the source charges the layer through R
    SetSystem(26, 2e7); // R
    Services().tFinal = 10.0;
    Run();
    const int settled = Services().nTimes;
    EXPECT_GT(LastStoredTime(Services()), 0.5); // the charging was followed
    EXPECT_LT(LastStoredTime(Services()), 5.0);

    Run();
    EXPECT_EQ(Services().nTimes, settled + 3);
    EXPECT_LT(LastStoredTime(Services()), 10.0);

    SetSystem(6, 0); // no stationarity test
    Run();
    EXPECT_DOUBLE_EQ(LastStoredTime(Services()), 10.0);
    EXPECT_TRUE(Boxes().shown.empty());
}

} // namespace
