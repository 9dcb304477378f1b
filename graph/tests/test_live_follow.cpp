#include "graph/LiveFollow.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

// A store that a run fills: times 0, 1, 2, ... with f(t) 0 = t and an
// f(x,t) profile 2x + t on the nodes 0, 1, 2.
class RunningModel {
public:
    RunningModel()
    {
        data.timeFunctions = {{}};
        data.coordinateFunctions.push_back({1, "E", {}});
        data.limits.initialTime = 0;
        data.limits.finalTime = 100;
    }
    void StoreUpTo(int last)
    {
        for (auto t = static_cast<int>(data.times.size()); t <= last; ++t) {
            data.times.push_back(t);
            data.timeFunctions[0].push_back(t);
            data.coordinateFunctions[0].profiles.push_back({double(t), 2.0 + t, 4.0 + t});
        }
        data.SetGrid(1, {0, 1, 2});
    }
    frame::ModelDataTakeOver Update(int first, bool timer = true)
    {
        frame::ModelDataTakeOver update;
        update.first = first;
        update.timerRunning = timer;
        update.newestTime = data.NewestTime();
        return update;
    }

    FakeModelData data;
};

// A graph on a 0 .. 10 window in the slider range 0 .. 100 showing model
// function 0 with its line; Y does not rescale.
GraphViewState graph(bool timeGraph, bool follow)
{
    GraphViewState s;
    s.m_isTimeGraph = timeGraph ? 1 : 0;
    s.m_autoTimeWindow = follow ? 1 : 0;
    s.m_xMin = 0;
    s.m_xMax = 10;
    s.m_sliderMin = 0;
    s.m_sliderMax = 100;
    testcurves::ShowModelFunctions(s.m_curves, {0});
    s.m_curves.modelFunction(0).format.line = 1;
    s.m_yAxis.rescaleOnTimeOrXChange = 0;
    return s;
}

TEST(TakeOverModelData, AFollowingTimeGraphMovesItsWindowWithTheNewestTime)
{
    RunningModel run;
    run.StoreUpTo(5);
    GraphViewState s = graph(true, true);
    s.m_currentTime = 5;
    CurvePipeline pipeline(s, run.data, nullptr, nullptr);
    EXPECT_EQ(TakeOverModelData(pipeline, run.Update(0), false), GraphRedraw::Redraw);
    EXPECT_EQ(s.m_xMax, 10) << "the newest time is inside the window";

    run.StoreUpTo(12);
    EXPECT_EQ(TakeOverModelData(pipeline, run.Update(6), false), GraphRedraw::Redraw);
    EXPECT_EQ(s.m_currentTime, 12);
    EXPECT_EQ(s.m_xMin, 7) << "the window moved by the step of the time";
    EXPECT_EQ(s.m_xMax, 17);
    EXPECT_EQ(s.m_lastVisibleTime, 12);
    EXPECT_EQ(s.m_rebuildStrokes, 1);
}

TEST(TakeOverModelData, AWindowFollowingFromItsLeftEdgeKeepsTheRunInView)
{
    // The data were deleted: the current time stands at the window's left
    // edge, and the slider range reaches far beyond the run.
    RunningModel run;
    run.StoreUpTo(0);
    GraphViewState s = graph(true, true);
    s.m_currentTime = 0;
    CurvePipeline pipeline(s, run.data, nullptr, nullptr);
    for (int newest = 1; newest <= 30; ++newest) {
        run.StoreUpTo(newest);
        TakeOverModelData(pipeline, run.Update(newest), false);
        if (newest == 4) {
            EXPECT_EQ(s.m_xMin, 0) << "the window holds while the run fills its left half";
        }
    }
    EXPECT_EQ(s.m_currentTime, 30);
    EXPECT_EQ(s.m_xMin, 25) << "the newest time stays in the middle, not at the left edge";
    EXPECT_EQ(s.m_xMax, 35);
    EXPECT_EQ(s.m_lastVisibleTime, 30);
}

TEST(TakeOverModelData, RedrawDecisionsOfTimeGraphs)
{
    struct Case {
        const char* what;
        bool follow;
        int storedBefore, storedAfter;
        bool yRescales, rescaleX;
        GraphRedraw expected;
    } cases[] = {
        {"not following, the run left the window before", false, 14, 16, false, false, GraphRedraw::None},
        {"not following, the run leaves the window now", false, 9, 12, false, false, GraphRedraw::Redraw},
        {"not following, X rescales all the same", false, 14, 16, false, true, GraphRedraw::RescaleX},
        {"following, Y rescales", true, 3, 4, true, false, GraphRedraw::RescaleY},
        {"following, both rescale", true, 3, 4, true, true, GraphRedraw::RescaleBoth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningModel run;
        run.StoreUpTo(c.storedBefore);
        GraphViewState s = graph(true, c.follow);
        s.m_currentTime = c.storedBefore;
        s.m_yAxis.rescaleOnTimeOrXChange = c.yRescales ? 1 : 0;
        CurvePipeline pipeline(s, run.data, nullptr, nullptr);
        TakeOverModelData(pipeline, run.Update(0), false);
        run.StoreUpTo(c.storedAfter);
        EXPECT_EQ(TakeOverModelData(pipeline, run.Update(c.storedBefore + 1), c.rescaleX), c.expected);
    }
}

TEST(TakeOverModelData, FixedXCurvesGrowByTheNewPoints)
{
    RunningModel run;
    run.StoreUpTo(2);
    GraphViewState s = graph(true, true);
    XTDATA curve;
    curve.function = 0;
    curve.fixedValue = 0.5;
    s.m_curves.InsertModelCurve(0, {curve, s.m_defaultModelFormat, {}, {}, {}, -1});
    CurvePipeline pipeline(s, run.data, nullptr, nullptr);
    TakeOverModelData(pipeline, run.Update(-1), false);
    ASSERT_EQ(s.m_curves.modelCurve(0).values.size(), 3u);
    run.StoreUpTo(4);
    TakeOverModelData(pipeline, run.Update(3), false);
    ASSERT_EQ(s.m_curves.modelCurve(0).values.size(), 5u);
    EXPECT_DOUBLE_EQ(s.m_curves.modelCurve(0).values[4], 1 + 4); // 2 x 0.5 + t
}

// A formula on the graph's own grid that reads no model data: the window
// that follows the run takes it along, a tick that leaves the window where it
// is computes nothing.
TEST(TakeOverModelData, AFormulaOnTheOwnGridFollowsTheMovingWindow)
{
    class DoublingRunner : public FormulaRunner {
    public:
        void RunSequence(const FormulaRun& run) override
        {
            ++sequences;
            for (int32_t i = 0; i < run.count; ++i)
                run.values[i] = 2 * run.xDouble[i];
        }
        double RunPoint(const FormulaRun&, int32_t, double x) override { return 2 * x; }
        int sequences = 0;
    } runner;
    RunningModel run;
    run.StoreUpTo(5);
    GraphViewState s = graph(true, true);
    s.m_currentTime = 5;
    FormulaCurve own;
    own.eqData.ownPointCount = 3;
    own.format = s.m_defaultFormulaFormat;
    s.AppendFormula(std::move(own), true);
    CurvePipeline pipeline(s, run.data, &runner, nullptr);
    pipeline.EvaluateFormula(0);
    runner.sequences = 0;

    TakeOverModelData(pipeline, run.Update(0), false);
    EXPECT_EQ(runner.sequences, 0) << "the window stays at 0 .. 10";

    run.StoreUpTo(12);
    TakeOverModelData(pipeline, run.Update(9), false);
    EXPECT_EQ(runner.sequences, 1);
    EXPECT_EQ(s.m_curves.formula(0).x, (std::vector<double>{7, 12, 17}));
    EXPECT_EQ(s.m_curves.formula(0).y, (std::vector<double>{14, 24, 34}));
}

TEST(TakeOverModelData, AFollowingCoordinateGraphShowsTheNewestProfile)
{
    RunningModel run;
    run.StoreUpTo(3);
    GraphViewState s = graph(false, true);
    s.m_xMax = 2;
    CurvePipeline pipeline(s, run.data, nullptr, nullptr);
    EXPECT_EQ(TakeOverModelData(pipeline, run.Update(0), false), GraphRedraw::Redraw);
    EXPECT_EQ(s.m_currentTime, 3);
    EXPECT_EQ(s.m_currentTimeIndex, 3);
    EXPECT_EQ(s.m_xMax, 2) << "a coordinate graph keeps its X window";

    GraphViewState still = graph(false, false);
    still.m_xMax = 2;
    still.m_currentTime = 1;
    CurvePipeline stillPipeline(still, run.data, nullptr, nullptr);
    TakeOverModelData(stillPipeline, run.Update(0), false);
    run.StoreUpTo(5);
    EXPECT_EQ(TakeOverModelData(stillPipeline, run.Update(4), false), GraphRedraw::None) << "nothing it shows changed";
    EXPECT_EQ(still.m_currentTime, 1);
}

// A run stores times in uneven steps; the window of a following graph, with
// the newest time in its middle or at its right edge, keeps it there. Where a
// step's rounding left the time a trace outside the window or a trace left of
// its middle, the window jumped by half its width, back and forth.
TEST(TimeToSliderPos, AFollowingWindowKeepsTheNewestTimeInItsPlace)
{
    struct Start {
        double width, time, offset; // offset: of the window's right edge from the time
    } starts[] = {{100, 500, 50}, {100, 500, 0}, {103.7123, 500.3713, 51.85615}, {103.7123, 500.3713, 0}};
    for (const Start& start : starts) {
        SCOPED_TRACE(testing::Message() << start.width << " " << start.offset);
        FakeModelData data;
        data.limits.finalTime = 5000;
        double t = start.time;
        data.times = {0, t};
        GraphViewState s = graph(true, true);
        s.m_xMax = t + start.offset;
        s.m_xMin = s.m_xMax - start.width;
        s.m_sliderMax = 5000;
        s.m_currentTime = t;
        // Stops at the first step that moves the window otherwise.
        const auto follow = [&] {
            for (int i = 0; i < 3000; ++i) {
                t += 0.05 * (0.5 + (i * 37 % 100) / 100.0);
                data.times.push_back(t);
                TimeToSliderPos(s, data, t);
                ASSERT_NEAR(s.m_xMax - t, start.offset, 1e-9) << "step " << i;
            }
        };
        follow();
    }
}

} // namespace
