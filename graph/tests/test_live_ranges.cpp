#include "graph/LiveRanges.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>

namespace {

// A store with times 0, 1, ..., n-1.
FakeModelData evenTimes(int n)
{
    FakeModelData data;
    for (int i = 0; i < n; ++i)
        data.times.push_back(i);
    return data;
}

GraphViewState timeGraph(double xMin, double xMax)
{
    GraphViewState s;
    s.m_isTimeGraph = 1;
    s.m_xMin = xMin;
    s.m_xMax = xMax;
    return s;
}

TEST(VisibleTimeRange, CoversTheWindowWithOnePointBeyondEachEnd)
{
    FakeModelData data = evenTimes(1000);
    struct Case {
        double xMin, xMax;
        int32_t first, last;
    } cases[] = {
        {100.5, 200.5, 100, 201}, // one point left of 100.5 and one right of 200.5
        {100, 200, 99, 201},      // a time on the edge is inside; the one before it leads in
        {-5, 5, 0, 6},            // the window starts before the data
        {990, 2000, 989, 999},    // and ends after them
        {2000, 3000, 999, 999},   // wholly right of the data: the last point only
        {-10, -5, 0, 0},          // wholly left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xMin << ".." << c.xMax);
        GraphViewState s = timeGraph(c.xMin, c.xMax);
        UpdateVisibleTimeRange(s, data, false);
        EXPECT_EQ(s.m_firstVisibleTime, c.first);
        EXPECT_EQ(s.m_lastVisibleTime, c.last);
        // Found again from a previous range far away.
        s.m_firstVisibleTime = 700;
        s.m_lastVisibleTime = 702;
        UpdateVisibleTimeRange(s, data, false);
        EXPECT_EQ(s.m_firstVisibleTime, c.first);
        EXPECT_EQ(s.m_lastVisibleTime, c.last);
    }
}

TEST(VisibleTimeRange, LogarithmicTimesAreFoundWithTheLogarithmicGuess)
{
    FakeModelData data;
    for (int i = 0; i <= 60; ++i)
        data.times.push_back(std::pow(10.0, -9 + i * 0.1)); // 1e-9 .. 1e-3
    GraphViewState s = timeGraph(1e-6, 1e-5);
    UpdateVisibleTimeRange(s, data, true);
    EXPECT_EQ(s.m_firstVisibleTime, 29);
    EXPECT_EQ(s.m_lastVisibleTime, 41);
}

TEST(CurrentTimeIndex, NearestStoredTimeAndItsOtherNeighbour)
{
    FakeModelData data = evenTimes(5);
    struct Case {
        double tc;
        int32_t index, neighbour;
    } cases[] = {
        {2.0, 2, 1},  // on a stored time: that one, the one below as neighbour
        {0.0, 0, 1},  // on the first
        {-3.0, 0, 1}, // before the data
        {4.0, 4, 3},  // on the last
        {9.0, 4, 3},  // after
        {2.2, 2, 3},  {2.7, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tc);
        GraphViewState s = timeGraph(0, 4);
        s.m_currentTime = c.tc;
        UpdateVisibleTimeRange(s, data, false);
        EXPECT_EQ(s.m_currentTimeIndex, c.index);
        EXPECT_EQ(s.m_neighbourTimeIndex, c.neighbour);
    }
}

TEST(CurrentTimeIndex, HalfwayGoesTheWayTheSearchWent)
{
    FakeModelData data = evenTimes(10);
    GraphViewState s = timeGraph(0, 9);
    s.m_currentTime = 6.5;
    s.m_currentTimeIndex = 0; // the guess lands below: the search goes up
    data.times[9] = 100;      // and the slope guess stays low
    UpdateVisibleTimeRange(s, data, false);
    EXPECT_EQ(s.m_currentTimeIndex, 7);
    s.m_currentTimeIndex = 9; // from above: down
    data.times[9] = 9;
    UpdateVisibleTimeRange(s, data, false);
    EXPECT_EQ(s.m_currentTimeIndex, 6);
}

TEST(VisibleRanges, WithoutStoredTimesEveryIndexIsMinusOne)
{
    FakeModelData data;
    GraphViewState s = timeGraph(0, 1);
    s.m_firstVisibleTime = 3;
    s.m_currentTimeIndex = 2;
    UpdateVisibleTimeRange(s, data, false);
    EXPECT_EQ(s.m_firstVisibleTime, -1);
    EXPECT_EQ(s.m_lastVisibleTime, -1);
    EXPECT_EQ(s.m_currentTimeIndex, -1);
    EXPECT_EQ(s.m_neighbourTimeIndex, -1);
}

TEST(VisibleRanges, LayerAndXDatasetRangesLeadInAndOutByOnePoint)
{
    FakeModelData data = evenTimes(2);
    data.SetGrid(0, {0, 1, 2, 3, 4, 5});
    data.SetGrid(1, {10, 11, 12});
    GraphViewState s;
    s.m_xMin = 1.5;
    s.m_xMax = 3.5;
    s.m_currentTimeIndex = 1;
    UpdateVisibleXRange(s, data);
    EXPECT_EQ(s.m_layerXWindow[0], (std::array<int32_t, 2>{1, 4}));
    EXPECT_EQ(s.m_layerXWindow[1], (std::array<int32_t, 2>{0, 0})); // wholly right of the window

    s.m_curves.AddXDataset({{0, 1, 2, 3, 4, 5}, {}, -1, -1, "", -1});
    UpdateXDatasetVisibleRange(s, 0);
    EXPECT_EQ(s.m_curves.xDataset(0).firstVisible, 1);
    EXPECT_EQ(s.m_curves.xDataset(0).lastVisible, 4);
    s.m_xMin = 0;
    s.m_xMax = 0.5; // hunted from the previous range
    UpdateXDatasetVisibleRange(s, 0);
    EXPECT_EQ(s.m_curves.xDataset(0).firstVisible, 0);
    EXPECT_EQ(s.m_curves.xDataset(0).lastVisible, 1);
}

TEST(LiveTimeWindow, CoordinateGraphCurrentTimeWithinHalfAStep)
{
    FakeModelData data = evenTimes(3); // 0, 1, 2: valid from -0.5 to 2.5
    data.limits.gridMin = 0;
    data.limits.gridMax = 1;
    struct Case {
        double tc;
        bool valid;
    } cases[] = {{2.5, true}, {2.5000001, false}, {-0.5, true}, {-0.5000001, false}, {1.3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tc);
        GraphViewState s;
        s.m_currentTime = c.tc;
        EXPECT_EQ(CheckLiveTimeWindow(s, data), c.valid);
        EXPECT_EQ(s.m_liveTimeInView, c.valid ? 1 : 0);
        EXPECT_EQ(s.m_pointWindow, 0); // no model curve shown
    }
}

TEST(LiveTimeWindow, CoordinateGraphShowsTheStoredTimeItsCurrentTimeStandsOn)
{
    FakeModelData data = evenTimes(3);
    data.limits.gridMin = 0;
    data.limits.gridMax = 1;
    GraphViewState s;
    s.m_xMin = 0;
    s.m_xMax = 1;
    s.m_currentTime = 1.3;
    UpdateVisibleTimeRange(s, data, false);
    EXPECT_EQ(StoredCurrentTime(s, data), 1.0);
    // None beyond half a step past the stored times, with the grid outside
    // the window, without a current time index, or in a time graph.
    s.m_currentTime = 2.6;
    UpdateVisibleTimeRange(s, data, false);
    EXPECT_EQ(StoredCurrentTime(s, data), std::nullopt);
    s.m_currentTime = 1.3;
    UpdateVisibleTimeRange(s, data, false);
    s.m_xMin = 2;
    s.m_xMax = 3;
    EXPECT_EQ(StoredCurrentTime(s, data), std::nullopt);
    s.m_xMin = 0;
    s.m_currentTimeIndex = -1;
    EXPECT_EQ(StoredCurrentTime(s, data), std::nullopt);
    UpdateVisibleTimeRange(s, data, false);
    s.m_isTimeGraph = 1;
    EXPECT_EQ(StoredCurrentTime(s, data), std::nullopt);
}

TEST(LiveTimeWindow, OneStoredTimeCountsWithinHalfAPercentOfTheSlider)
{
    FakeModelData data = evenTimes(1);
    data.times[0] = 5;
    data.limits.gridMax = 1;
    GraphViewState s;
    s.m_sliderMin = 0;
    s.m_sliderMax = 100;
    for (auto [tc, valid] : {std::pair{5.4, true}, {5.6, false}, {4.51, true}}) {
        s.m_currentTime = tc;
        EXPECT_EQ(CheckLiveTimeWindow(s, data), valid) << tc;
    }
}

TEST(LiveTimeWindow, TimeGraphNeedsTheStoredTimesInTheWindowAndAShownCurve)
{
    FakeModelData data = evenTimes(10);
    GraphViewState s = timeGraph(20, 30);
    EXPECT_FALSE(CheckLiveTimeWindow(s, data));
    s.m_xMin = 9;
    testcurves::ShowModelFunctions(s.m_curves, {0});
    EXPECT_TRUE(CheckLiveTimeWindow(s, data));
    EXPECT_EQ(s.m_pointWindow, 1);
    s.m_curves.modelFunction(0).format.line = 0; // hidden curve: data are there, nothing is drawn
    EXPECT_TRUE(CheckLiveTimeWindow(s, data));
    EXPECT_EQ(s.m_pointWindow, 0);
}

// An import fills the store: the graphs find nothing to show until it ends.
TEST(LiveTimeWindow, NothingIsInTheWindowWhileAnImportFillsTheStore)
{
    FakeModelData data = evenTimes(10);
    GraphViewState s = timeGraph(0, 5);
    testcurves::ShowModelFunctions(s.m_curves, {0});
    ASSERT_TRUE(CheckLiveTimeWindow(s, data));
    ASSERT_EQ(s.m_pointWindow, 1);
    data.importRunning = true;
    EXPECT_FALSE(CheckLiveTimeWindow(s, data));
    EXPECT_EQ(s.m_liveTimeInView, 0);
    EXPECT_EQ(s.m_pointWindow, 0);
    data.importRunning = false;
    EXPECT_TRUE(CheckLiveTimeWindow(s, data));
}

TEST(LiveTimeWindow, ABusyLockKeepsTheLastResults)
{
    FakeModelData data = evenTimes(10);
    GraphViewState s = timeGraph(0, 5);
    ASSERT_TRUE(CheckLiveTimeWindow(s, data));
    s.m_xMin = 50; // would miss the data now
    s.m_xMax = 60;
    std::thread holder;
    {
        std::mutex gate;
        gate.lock();
        holder = std::thread([&] {
            std::lock_guard guard(data.dataLock());
            gate.lock(); // holds the data lock until the checks ran
            gate.unlock();
        });
        // Wait until the other thread owns the lock.
        while (data.dataLock().try_lock()) {
            data.dataLock().unlock();
            std::this_thread::yield();
        }
        EXPECT_TRUE(CheckLiveTimeWindow(s, data));
        EXPECT_EQ(s.m_liveTimeInView, 1);
        gate.unlock();
    }
    holder.join();
    EXPECT_FALSE(CheckLiveTimeWindow(s, data));
}

TEST(LiveFormulas, FormulasAndFreeCurvesWithDataInTheWindow)
{
    FakeModelData data = evenTimes(3);
    GraphViewState s = timeGraph(10, 20);
    s.m_liveTimeInView = 0;
    // Formula 0: own grid; 1: on X dataset 0 (inside); 2: on the stored
    // times (none in the window); 3: compile error. Free curve 0 on X
    // dataset 1, left of the window.
    CurveSet& curves = s.m_curves;
    curves.AddXDataset({{12, 14}, {}, -1, -1, "", -1});
    curves.AddXDataset({{1, 9.5}, {}, -1, -1, "", -1});
    for (int32_t link : {0, ~0, 0, 0}) {
        FormulaCurve formula;
        formula.xLink = link;
        curves.AppendFormula(std::move(formula), false);
    }
    curves.formula(0).eqData.ownPointCount = 10;
    curves.formula(3).eqData.errorFlag = 1;
    FreeCurve curve;
    curve.xLink = 1;
    curves.AppendFreeCurve(std::move(curve), false);
    ASSERT_EQ(curves.curveOrder(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(CheckLiveFormulas(s, data));
    EXPECT_EQ(testcurves::Fields(curves.formulas(), &FormulaCurve::hasData), (std::vector<int32_t>{1, 1, 0, 0}));
    EXPECT_EQ(s.m_curves.freeCurve(0).flags, 0);
    EXPECT_EQ(s.m_liveFormulaWords[1], 0);

    // A formula reading f(t) data needs two increasing stored times.
    s.m_curves.formula(0).code.usesFt = 1;
    data.times = {1};
    CheckLiveFormulas(s, data);
    EXPECT_EQ(s.m_curves.formula(0).hasData, 0);
}

} // namespace
