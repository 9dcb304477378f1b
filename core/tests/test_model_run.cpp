// Starting, stopping and waiting for the simulation thread.
#include <chrono>
#include <thread>

#include "core/HostCallbacks.h"
#include "core/ModelHostStrings.h"
#include "core/testing/ModelHostFixture.h"
#include "platform/StringTable.h"

class SimulationRunTest : public ModelHostTest {
protected:
    void SetPoints(int32_t points) { *static_cast<int32_t*>(Model().records[0].params[0].value) = points; }
    // Waits until the endless run has stored at least `count` points.
    void WaitForPoints(int32_t count)
    {
        for (int i = 0; i < 5000; ++i) {
            {
                std::lock_guard<platform::RecursiveLock> guard(app->host().dataLock());
                if (Services().nTimes >= count)
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the run stored no points";
    }
};

TEST_F(SimulationRunTest, StopRequestEndsTheRunAndLeavesNoThread)
{
    LoadTestModel();
    int timerStarts = 0, timerKills = 0, menuUpdates = 0;
    app->host().hooks().startProgressTimer = [&](bool) { ++timerStarts; };
    app->host().hooks().killProgressTimer = [&] { ++timerKills; };
    app->host().hooks().updateSimulationMenuItem = [&] { ++menuUpdates; };
    app->host().setEditorCalled(true);
    SetPoints(-1);
    app->host().StartStopSimulation(false, false);
    EXPECT_TRUE(app->host().simulationRunning());
    EXPECT_EQ(timerStarts, 1);
    WaitForPoints(3);

    app->host().StartStopSimulation(false, false); // a second start stops the run
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_FALSE(app->host().simulationThreadExists());
    EXPECT_EQ(timerKills, 1);
    EXPECT_GE(menuUpdates, 2);
    EXPECT_EQ(Services().stopRequest.load(), 1);
    const int32_t stored = Services().nTimes;
    EXPECT_GE(stored, 3);
    EXPECT_EQ(Model().records[1].nodesFloat.count, stored);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SimulationRunTest, RunEndingByItselfIsTakenOverByTheTimer)
{
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(4);
    app->host().StartStopSimulation(false, false);
    while (!app->host().SimulationThreadEnded())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app->host().FinishEndedSimulation();
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_FALSE(app->host().simulationThreadExists());
    EXPECT_EQ(Services().nTimes, 4);
}

TEST_F(SimulationRunTest, FinalTimeDecidesWhetherARunStarts)
{
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(1);
    HOSTSERVICES& s = Services();
    s.tFinal = 1.0;
    s.tNext = 1.0;
    s.tNextInc = 0.5;
    app->host().StartStopSimulation(false, false);
    EXPECT_FALSE(app->host().simulationRunning());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, platform::loadString(hostString::FinalTimeReached));

    s.tNextInc = 0.0; // equal to the final time with no increment: runs
    app->host().StartStopSimulation(false, false);
    EXPECT_TRUE(app->host().simulationRunning());
    app->host().WaitForSimulation();
    EXPECT_EQ(s.nTimes, 1);
}

// Data that reach the final time leave a run nothing to compute: the command
// says so and what to do, instead of leaving the old curve as if it were the
// result of the parameters just changed. A run unattended keeps its rule.
TEST_F(SimulationRunTest, DataThatReachTheFinalTimeAreNotContinuedSilently)
{
    LoadTestModel();
    RunToEnd(3);
    HOSTSERVICES& s = Services();
    ASSERT_EQ(s.nTimes, 3);
    // Where a run that reached its final time leaves the times.
    s.tFinal = s.tNext = s.tCurrent = s.times.data[2];
    s.tNextInc = s.tCurrentInc = 0.0;
    s.restartRequest = kRestartParametersChanged;

    app->host().StartStopSimulation(false, false);
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_FALSE(app->host().simulationThreadExists());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Simulation can not be started, because the model data already reach the final time. In order to "
              "continue the simulation, increase the final time (menu command \"Simulation options / Time limits "
              "and amount of data...\"). In order to compute the model data anew, for example with changed "
              "parameters, delete them first (menu command \"Simulation options / Delete model data\").");
    EXPECT_EQ(boxes[0].type, platform::mb::Ok | platform::mb::IconExclamation);
    EXPECT_EQ(s.nTimes, 3);
    EXPECT_EQ(s.restartRequest, kRestartParametersChanged); // for the run that goes on

    app->host().StartStopSimulation(true, true);
    EXPECT_TRUE(app->host().simulationRunning());
    app->host().WaitForSimulation();
    EXPECT_EQ(boxes.size(), 1u);

    // A later final time lets the run go on.
    s.tFinal = 10.0;
    app->host().StartStopSimulation(false, false);
    EXPECT_TRUE(app->host().simulationRunning());
    app->host().WaitForSimulation();
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SimulationRunTest, AsksForDefaultParametersWhileTheEditorWasNeverOpened)
{
    LoadTestModel();
    SetPoints(1);
    answers = {platform::answer::No};
    app->host().StartStopSimulation(false, false);
    EXPECT_FALSE(app->host().simulationRunning());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Do you want to use default parameter values?");
    EXPECT_FALSE(boxes[0].relabelButtons);
    // With a language loaded the question's buttons carry its labels.
    answers = {platform::answer::No};
    platform::setLanguageStrings(std::make_shared<platform::StringTable>());
    app->host().StartStopSimulation(false, false);
    platform::setLanguageStrings(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].relabelButtons);
    boxes.pop_back();

    answers = {platform::answer::Yes};
    app->host().StartStopSimulation(false, false);
    app->host().WaitForSimulation();
    EXPECT_FALSE(app->host().askDefaults());
    EXPECT_EQ(Services().nTimes, 1);

    // With data stored and the question answered, no further question.
    app->host().StartStopSimulation(false, false);
    app->host().WaitForSimulation();
    EXPECT_EQ(boxes.size(), 2u);

    // A run restarted unattended after the data went (a fit's model runs)
    // goes on without asking once the defaults were accepted.
    app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
    app->host().StartStopSimulation(true, true);
    app->host().WaitForSimulation();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Services().nTimes, 1);

    // Without stored data the command asks again.
    app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
    answers = {platform::answer::No};
    app->host().StartStopSimulation(false, false);
    EXPECT_EQ(boxes.size(), 3u);

    // The model goes (a new project): the next model's defaults were never
    // accepted, so its first unattended run asks too.
    app->host().ResetModel(true);
    EXPECT_TRUE(app->host().askDefaults());
    LoadTestModel();
    SetPoints(1);
    answers = {platform::answer::No};
    app->host().StartStopSimulation(true, true);
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_EQ(boxes.size(), 4u);
}

TEST_F(SimulationRunTest, WithoutAModelTheModelFileIsAskedFor)
{
    int asked = 0;
    app->host().hooks().chooseModelFile = [&] { ++asked; };
    app->host().StartStopSimulation(false, false);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_FALSE(app->host().simulationThreadExists());
}

TEST_F(SimulationRunTest, DeletingModelDataFollowsTheKeepFirstTimeOption)
{
    struct Case {
        int32_t keepFirst;
        int32_t stored;
        std::vector<int> answers;
        int32_t left;
        uint32_t message;
    };
    const Case cases[] = {
        {0, 3, {platform::answer::No}, 3, hostString::DeleteAllData},
        {0, 3, {platform::answer::Yes}, 0, hostString::DeleteAllData},
        {1, 3, {platform::answer::Yes}, 1, hostString::DeleteAllButFirst},
        {1, 1, {}, 1, hostString::InitialTimeKept},
    };
    LoadTestModel();
    HOSTSERVICES& s = Services();
    for (const Case& c : cases) {
        app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
        RunToEnd(c.stored);
        s.pState = HostAllocBytes(8);
        s.stateSize = 8;
        app->host().timingOptions()[0] = c.keepFirst;
        answers.assign(c.answers.begin(), c.answers.end());
        boxes.clear();
        app->host().OnDeleteAllModelData();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, platform::loadString(c.message));
        EXPECT_EQ(s.nTimes, c.left) << c.keepFirst << " " << c.stored;
        if (c.keepFirst) {
            // The next run starts again after the first time value.
            EXPECT_EQ(s.pState, nullptr);
            EXPECT_EQ(s.tNext, 0.0);
            EXPECT_EQ(s.tNextInc, 0.0);
        }
    }
}
