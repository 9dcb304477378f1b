// The end of a run and its state block through the program's host: the
// block written at the end, a continuation from it that resumes exactly,
// blocks that no longer fit discarded with their message, a stationary-state
// sequence ended by stationarity, and the status text of a step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interface/ModelIdentity.h"
#include "model/Stationarity.h"
#include "model/StatusText.h"
#include "model/tests/host/HostModelSetup.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"

namespace {

class StateBlockRunTest : public hosttest::DriftHostTest {
protected:
    void SetUp() override
    {
        DriftHostTest::SetUp();
        SetSystem(6, 0);  // no stationarity test
        SetSystem(15, 1); // one thread: the same sums in every run
        drifttesting::DriftingPair(host->model());
        // A short run of a few hundred steps and ten stored points.
        Services().tFinal = Services().tMin + 2e-12;
        SetSystem(4, 2e-13); // dtMax_graph
        SetSystem(91, 1.0);  // minR_graph: the graph step stays dtMax_graph
    }
    // The last point's profile k of layer 1.
    std::vector<double> LastProfile(int k)
    {
        const LAYERRECORD& layer = Record(1);
        const int last = Services().nTimes - 1;
        const int n = layer.nodeCounts.data[last];
        std::vector<double> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = layer.fxDoublePrecision[k] ? layer.fxDouble[k].data[last][i] : layer.fxFloat[k].data[last][i];
        return values;
    }
    bool Shown(const char* start) const
    {
        for (const std::string& m : Messages())
            if (m.rfind(start, 0) == 0)
                return true;
        return false;
    }
};

TEST_F(StateBlockRunTest, ContinuationFromTheBlockResumesExactlyWhereTheRunStopped)
{
    const double tFinal = Services().tFinal;
    Run();
    const int straightPoints = Services().nTimes;
    ASSERT_GE(straightPoints, 2) << (Messages().empty() ? std::string() : Messages()[0]);
    const std::vector<double> straight = LastProfile(1);
    ASSERT_GT(Services().stateSize, 0);

    host->DeleteModelData(true, true);
    Services().tFinal = tFinal / 2;
    Run();
    const HOSTSERVICES& s = Services();
    ASSERT_GT(s.stateSize, 0);
    ASSERT_NE(s.pState, nullptr);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(s.dataVersion[k], drift::kModelVersion[k]);
    const int half = s.nTimes;
    EXPECT_EQ(s.times.data[half - 1], tFinal / 2);
    int64_t steps = 0;
    std::memcpy(&steps, static_cast<const char*>(s.pState) + 8, 8);
    EXPECT_EQ(static_cast<double>(steps), Record(0).ftValues[10].data[half - 1]);

    Services().tFinal = tFinal;
    Run();
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(s.nTimes, straightPoints);
    for (int i = 1; i < s.nTimes; ++i)
        EXPECT_LT(s.times.data[i - 1], s.times.data[i]) << i;
    EXPECT_EQ(s.times.data[s.nTimes - 1], tFinal);
    EXPECT_EQ(Record(1).nodeCounts.data[s.nTimes - 1], Record(1).nodeCounts.data[0]);
    EXPECT_EQ(LastProfile(1), straight);
}

// A run that reached its final time leaves its next stored time there, and
// a continuation to a later final time computes that point again, at its
// own time. The graph step is a share of the run, so the continuation's is
// larger; its lattice must not put a later time in place of that point.
TEST_F(StateBlockRunTest, AContinuationWithALargerGraphStepKeepsThePointAtTheFormerFinalTime)
{
    SetSystem(4, 0.0);   // dtMax_graph: none, so that
    SetSystem(91, 20.0); // the graph step is a twentieth of the run
    const double tFinal = Services().tFinal;
    const double half = Services().tMin + (tFinal - Services().tMin) / 2;
    Services().tFinal = half;
    Run();
    const HOSTSERVICES& s = Services();
    const int first = s.nTimes;
    ASSERT_GE(first, 2);
    ASSERT_EQ(s.times.data[first - 1], half);
    ASSERT_GT(s.stateSize, 0);

    Services().tFinal = tFinal;
    Run();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(s.times.data[first - 1], half);
    ASSERT_GT(s.nTimes, first);
    for (int i = 1; i < s.nTimes; ++i)
        EXPECT_LT(s.times.data[i - 1], s.times.data[i]) << i;
    EXPECT_EQ(s.times.data[s.nTimes - 1], tFinal);
}

struct DamageCase {
    const char* what;
    void (*damage)(HOSTSERVICES&, MODELRECORD&);
    bool message;
};

TEST_F(StateBlockRunTest, ABlockThatDoesNotFitIsDiscardedAndTheRunContinuesFromThePoints)
{
    const DamageCase cases[] = {
        {"cut short", [](HOSTSERVICES& s, MODELRECORD&) { s.stateSize -= 5; }, true},
        {"one byte more",
         [](HOSTSERVICES& s, MODELRECORD&) {
             char* bigger = s.pfnAllocData(s.stateSize + 1);
             std::memcpy(bigger, s.pState, s.stateSize);
             s.pfnFree(&s.pState);
             s.pState = bigger;
             s.stateSize += 1;
         },
         true},
        {"thread count out of range",
         [](HOSTSERVICES& s, MODELRECORD&) {
             const int32_t huge = 1 << 30;
             std::memcpy(static_cast<char*>(s.pState) + 140, &huge, 4);
         },
         true},
        {"layer thicker than the stored grid",
         [](HOSTSERVICES&, MODELRECORD& m) { *static_cast<double*>(m.records[1].params[drift::layer::W].value) *= 2; },
         true},
        {"format older than the block", [](HOSTSERVICES& s, MODELRECORD&) { s.dataVersion[3] = 2; }, false},
    };
    const double tFinal = Services().tFinal;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Services().tFinal = tFinal / 2;
        Run();
        ASSERT_GT(Services().stateSize, 0);
        c.damage(Services(), host->model());
        Services().tFinal = tFinal;
        Run();
        EXPECT_EQ(Shown("The saved state of the simulation does not fit"), c.message);
        const HOSTSERVICES& s = Services();
        EXPECT_EQ(s.times.data[s.nTimes - 1], tFinal);
        for (int i = 1; i < s.nTimes; ++i)
            EXPECT_LT(s.times.data[i - 1], s.times.data[i]) << i;
        EXPECT_GT(s.stateSize, 0); // the continued run leaves a block of its own
    }
}

TEST_F(StateBlockRunTest, StationarityMovesAStationarySequenceThroughItsTimeValues)
{
    // A layer without carriers settles at once: only stationarity can end
    // the transitions before their very long maxTime.
    host.reset();
    host = std::make_unique<ModelHost>(arrays);
    ASSERT_EQ(host->LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    host->setEditorCalled(true);
    SetSystem(6, 1);    // stationarity test
    SetSystem(7, 0.1);  // alphaMin
    SetSystem(8, 1);    // stationary-state sequence
    SetSystem(10, 1.0); // interval
    SetSystem(11, 1e6); // maxTime
    Services().tFinal = Services().tMin + 3.0;
    Run();
    const HOSTSERVICES& s = Services();
    ASSERT_EQ(s.nTimes, 4); // one point per time value, each replaced until stationary
    for (int i = 0; i < s.nTimes; ++i)
        EXPECT_DOUBLE_EQ(s.times.data[i], s.tMin + i);
    EXPECT_EQ(s.tCurrent, 0.0); // every value starts its transition at 0
    EXPECT_GT(s.stateSize, 0);
    // Three unchanged points per value, a few steps each: far from maxTime.
    EXPECT_LT(Record(0).ftValues[10].data[s.nTimes - 1], 1000.0);
}

TEST_F(StateBlockRunTest, ASequenceContinuingANormalRunStartsItsTransitionsAtZeroAndKeepsTheStoredPoints)
{
    const double tFinal = Services().tFinal;
    Services().tFinal = Services().tMin + (tFinal - Services().tMin) / 2;
    Run();
    const HOSTSERVICES& s = Services();
    const int normalPoints = s.nTimes;
    ASSERT_GE(normalPoints, 2);
    ASSERT_GT(s.stateSize, 0);
    const double lastTime = s.times.data[normalPoints - 1];
    const double lastSteps = Record(0).ftValues[10].data[normalPoints - 1];

    // The same project continued as a sequence of stationary states: each
    // value a transition of 4e-13 s from process time 0.
    SetSystem(8, 1);                               // stationary-state sequence
    SetSystem(10, (tFinal - Services().tMin) / 2); // interval
    SetSystem(11, 4e-13);                          // maxTime
    Services().tFinal = tFinal;
    Run();
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(s.nTimes, normalPoints + 2); // one point per value, after the points of the normal run
    EXPECT_EQ(s.times.data[normalPoints - 1], lastTime);
    EXPECT_EQ(Record(0).ftValues[10].data[normalPoints - 1], lastSteps);
    EXPECT_EQ(s.times.data[normalPoints + 1], tFinal);
    EXPECT_EQ(s.tCurrent, 0.0);
}

// Before the first evaluation (a new run, each value of a sequence) the
// factors that the status text shows start at the lower bound of node
// quantities: 0.1, raised to min(10 alphaMin, (alphaMin + 1) / 2).
TEST(StationarityStartTest, FactorsStartAtTheLowerBoundOfNodeQuantities)
{
    const struct {
        double alphaMin, expected;
    } cases[] = {{0.05, 0.5}, {0.1, 0.55}, {0.005, 0.1}, {0.5, 0.75}, {0.0, 0.1}};
    for (const auto& c : cases) {
        drift::SimulatorState state;
        state.system.alphaMin = c.alphaMin;
        drift::ResetStationarity(state);
        EXPECT_DOUBLE_EQ(state.timing.alpha, c.expected) << c.alphaMin;
        EXPECT_DOUBLE_EQ(state.timing.electrodeMax, c.expected) << c.alphaMin;
    }
}

struct StatusCase {
    bool stationarity;
    bool recompute;
    int fitIteration, fitRunIndex, fitRunCount;
    const char* text;
};

TEST(StepStatusTest, ComposesTimeFittingAndPoint)
{
    auto model = std::make_unique<MODELRECORD>();
    drift::SimulatorState state;
    state.model = model.get();
    HOSTSERVICES& s = model->services;
    s.nTimes = 4;
    s.computeTime = 3725.7;
    state.processTime = {0.00125, 0.0};
    state.timing.alpha = -0.25;
    const StatusCase cases[] = {
        {false, false, -1, 0, 0, "[1 : 02 : 05] Point No. 5, process time t = 1.2500000000000e-03"},
        {false, true, -1, 0, 0, "[1 : 02 : 05] Point No. 4, process time t = 1.2500000000000e-03"},
        {true, false, -1, 0, 0,
         "[1 : 02 : 05] Point No. 5, smoothing factor alpha = 0.250, process time t = 1.2500000000000e-03"},
        {false, false, 7, 2, 1, "[1 : 02 : 05] Iter. 7 (2). Point No. 5, process time t = 1.2500000000000e-03"},
        {false, false, 7, 2, 3, "[1 : 02 : 05] Iter. 7 (2/3). Point No. 5, process time t = 1.2500000000000e-03"},
    };
    const drift::StepStatus status(s);
    for (const StatusCase& c : cases) {
        s.fitIteration = c.fitIteration;
        s.fitRunIndex = c.fitRunIndex;
        s.fitRunCount = c.fitRunCount;
        status.Publish(state, c.stationarity, c.recompute);
        EXPECT_EQ(std::string(s.statusText), std::string(c.text) + std::string(21 - 19, ' '));
    }
}

TEST(StepStatusTest, LanguageTextsMustKeepTheirConversions)
{
    EXPECT_TRUE(drift::HasConversions("Point No. %d, process time t = %-21.13e", "de"));
    EXPECT_TRUE(drift::HasConversions("%% %d alpha=%6.3f t=%e", "dfe"));
    EXPECT_FALSE(drift::HasConversions("Point %s %e", "de"));
    EXPECT_FALSE(drift::HasConversions("Point %d %e %n", "de"));
    EXPECT_FALSE(drift::HasConversions("Point %d", "de"));
    EXPECT_FALSE(drift::HasConversions("Point %*d %e", "de"));
    EXPECT_FALSE(drift::HasConversions("Point %ld %e", "de"));
}

} // namespace
