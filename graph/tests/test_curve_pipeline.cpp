#include "formula/Opcodes.h"
#include "graph/CurvePipeline.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Computes 10 x + t for every point and records what it was asked.
class FakeRunner : public FormulaRunner {
public:
    bool Busy() const override { return busy; }
    void Postponed() override { ++postponed; }
    void RunSequence(const FormulaRun& run) override
    {
        ++sequences;
        last = run;
        if (run.code && run.code->values) {
            startT = run.code->values[formula::SysT];
            startX = run.code->values[formula::SysX];
        }
        for (int32_t i = 0; i < run.count; ++i) {
            const double x = run.xDouble ? run.xDouble[i] : run.xFloat[i];
            run.values[i] = 10 * x + run.t;
        }
    }
    double RunPoint(const FormulaRun& run, int32_t point, double x) override
    {
        points.push_back(point);
        last = run;
        return 10 * x + run.t;
    }

    int sequences = 0;
    double startT = 0.0, startX = 0.0; // the code's T and X when the last sequence started
    std::vector<int32_t> points;
    FormulaRun last;
    bool busy = false;
    int postponed = 0;
};

// Node grid 0, 1, 2 at times 0 and 1 with profiles t + 2x.
FakeModelData profiles()
{
    FakeModelData data;
    data.times = {0, 1};
    data.SetGrid(1, {0, 1, 2});
    data.coordinateFunctions.push_back({1, "E", {{0, 2, 4}, {1, 3, 5}}});
    return data;
}

XTDATA fixedX(double x)
{
    XTDATA curve;
    curve.function = 0;
    curve.fixedValue = x;
    return curve;
}

void addXtCurve(GraphViewState& s, double x)
{
    ModelCurve curve;
    curve.curve = fixedX(x);
    curve.format = s.m_defaultModelFormat;
    s.m_curves.InsertModelCurve(s.m_curves.modelCurveCount(), curve);
}

// A time graph whose X window is 0 to 1.
GraphViewState unitTimeGraph()
{
    GraphViewState s;
    s.m_isTimeGraph = 1;
    s.m_xMin = 0;
    s.m_xMax = 1;
    return s;
}

void addFormula(GraphViewState& s, int32_t ownPoints, int32_t link)
{
    FormulaCurve formula;
    formula.eqData.ownPointCount = ownPoints;
    formula.xLink = link;
    formula.format = s.m_defaultFormulaFormat;
    s.m_curves.AppendFormula(std::move(formula), true);
}

TEST(FixedXCurve, InterpolatesEachStoredProfileAndExtrapolatesBeyondTheGrid)
{
    FakeModelData data = profiles();
    GraphViewState s;
    s.m_isTimeGraph = 1;
    struct Case {
        double x, atTime0, atTime1;
    } cases[] = {{0.5, 1, 2}, {2, 4, 5}, {-1, -2, -1}, {3.5, 7, 8}};
    for (const Case& c : cases)
        addXtCurve(s, c.x);
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    for (int k = 0; k < s.m_curves.modelCurveCount(); ++k) {
        SCOPED_TRACE(cases[k].x);
        pipeline.LoadModelCurve(k);
        EXPECT_EQ(s.m_curves.modelCurve(k).values, (std::vector<double>{cases[k].atTime0, cases[k].atTime1}));
    }
    EXPECT_EQ(s.m_curves.modelCurve(3).bracket, (std::vector<int32_t>{1, 1}));

    // A single-node grid gives that node's value; no stored time, no point.
    data.SetGrid(1, {0.7});
    data.coordinateFunctions[0].profiles = {{6}, {9}};
    pipeline.LoadModelCurve(0);
    EXPECT_EQ(s.m_curves.modelCurve(0).values, (std::vector<double>{6, 9}));
    data.times.clear();
    pipeline.LoadModelCurve(0);
    EXPECT_TRUE(s.m_curves.modelCurve(0).values.empty());
}

TEST(FixedXCurve, AppendedPointsGrowTheCurveAndUnnamedCurvesAreNamedByFunctionAndX)
{
    FakeModelData data = profiles();
    GraphViewState s;
    s.m_isTimeGraph = 1;
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    pipeline.AddFixedXCurve(0, 0.5, 0, "");
    EXPECT_EQ(std::string(FixedTextView(s.m_curves.modelCurve(0).curve.name)), "E (x = 0.5)");
    EXPECT_EQ(s.m_curves.modelCurve(0).curve.layer, 1);
    pipeline.AppendModelCurvePoint(0, 1);
    ASSERT_EQ(s.m_curves.modelCurve(0).values.size(), 2u);
    EXPECT_TRUE(std::isnan(s.m_curves.modelCurve(0).values[0])); // not computed yet
    EXPECT_EQ(s.m_curves.modelCurve(0).values[1], 2);
}

TEST(FormulaGrid, OwnPointsSpanTheXLimits)
{
    FakeModelData data;
    struct Case {
        int32_t points;
        std::vector<double> x;
    } cases[] = {
        {2, {1, 5}}, {5, {1, 2, 3, 4, 5}}, {1, {1}}, // one point lies at the minimum, never a division by p - 1
        {0, {}},                                     // X values from the link
        {-3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        GraphViewState s;
        s.m_xMin = 1;
        s.m_xMax = 5;
        addFormula(s, c.points, 0);
        CurvePipeline(s, data, nullptr, nullptr).BuildFormulaXGrid(0);
        EXPECT_EQ(s.m_curves.formula(0).x, c.x);
    }
}

TEST(FormulaEvaluation, PointsComeFromTheFormulasAbscissas)
{
    FakeModelData data = profiles();
    FakeRunner runner;
    GraphViewState s = unitTimeGraph();
    XDataset set;
    set.values = {7, 8};
    s.m_curves.AddXDataset(set);
    addFormula(s, 3, 0);  // own grid 0, 0.5, 1
    addFormula(s, 0, 0);  // the stored times
    addFormula(s, 0, ~0); // X dataset 0
    CurvePipeline pipeline(s, data, &runner, nullptr);
    s.m_currentTime = 100;
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(s.m_curves.formula(0).y, (std::vector<double>{100, 105, 110}));
    pipeline.EvaluateFormula(1);
    EXPECT_TRUE(runner.last.onStoredTimes);
    pipeline.EvaluateFormula(2);
    EXPECT_EQ(s.m_curves.formula(2).y, (std::vector<double>{170, 180}));
    EXPECT_FALSE(runner.last.onStoredTimes);

    // Formulas that read f(t) data get no points before two times are stored.
    s.m_curves.formula(0).code.usesFt = 1;
    data.times = {0};
    pipeline.EvaluateFormula(0);
    EXPECT_TRUE(s.m_curves.formula(0).y.empty());
}

// A coordinate graph over X 0 to 1 whose current time 0.9 stands on the
// stored time 1 of profiles().
GraphViewState coordinateGraphAtTime1()
{
    GraphViewState s;
    s.m_xMax = 1;
    s.m_currentTime = 0.9;
    s.m_currentTimeIndex = 1;
    s.m_liveTimeInView = 1;
    return s;
}

TEST(FormulaEvaluation, CoordinateFormulasReadTheCurrentStoredTime)
{
    FakeModelData data = profiles();
    FakeRunner runner;
    GraphViewState s = coordinateGraphAtTime1();
    addFormula(s, 0, 1); // layer 1's nodes
    CurvePipeline pipeline(s, data, &runner, nullptr);
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(s.m_curves.formula(0).y, (std::vector<double>{1, 11, 21})); // T = stored time 1
    EXPECT_EQ(runner.last.timeIndex, 1);
    EXPECT_EQ(s.m_curves.formula(0).timeIndex, 1);

    // Without a valid current time a formula on the model's grid has no points.
    s.m_liveTimeInView = 0;
    pipeline.EvaluateFormula(0);
    EXPECT_TRUE(s.m_curves.formula(0).y.empty());
}

// A coordinate graph's formula follows the current time by what its code
// reads there: the profiles and T at the stored time, the f(t) functions at
// the time itself, iTime the stored time's number.
TEST(FormulaEvaluation, CoordinateFormulasFollowTheCurrentTimeByWhatTheyRead)
{
    struct Case {
        const char* reads;
        void (*mark)(formula::OPDATA&);
        bool dueWithinTheStoredTime, dueAtAnotherStoredTime;
        double t; // the time the code reads at 0.95
    };
    const Case cases[] = {
        {"nothing of the time", [](formula::OPDATA&) {}, false, false, 0.95},
        {"FX", [](formula::OPDATA& c) { c.usesFx = 1; }, false, true, 1},
        {"T", [](formula::OPDATA& c) { c.usesT = 1; }, false, true, 1},
        {"FT", [](formula::OPDATA& c) { c.usesFt = 1; }, true, true, 0.95},
        {"iTime", [](formula::OPDATA& c) { c.usesTimeNumber = 1; }, false, true, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        FakeModelData data = profiles();
        FakeRunner runner;
        GraphViewState s = coordinateGraphAtTime1();
        addFormula(s, 2, 0);
        c.mark(s.m_curves.formula(0).code);
        CurvePipeline pipeline(s, data, &runner, nullptr);
        pipeline.EvaluateFormula(0);
        EXPECT_FALSE(pipeline.DueAtCurrentTime(0));

        s.m_currentTime = 0.95;
        EXPECT_EQ(pipeline.DueAtCurrentTime(0), c.dueWithinTheStoredTime);
        EXPECT_EQ(pipeline.ComputeFormulasDueAtCurrentTime(), c.dueWithinTheStoredTime);
        pipeline.EvaluateFormula(0);
        EXPECT_EQ(runner.last.t, c.t);
        EXPECT_EQ(runner.last.timeNumber, 2);
        EXPECT_FALSE(pipeline.DueAtCurrentTime(0));

        s.m_currentTime = 0;
        s.m_currentTimeIndex = 0;
        EXPECT_EQ(pipeline.DueAtCurrentTime(0), c.dueAtAnotherStoredTime);
        const int sequences = runner.sequences;
        EXPECT_EQ(pipeline.ComputeFormulasDueAtCurrentTime(), c.dueAtAnotherStoredTime);
        EXPECT_EQ(runner.sequences, sequences + (c.dueAtAnotherStoredTime ? 1 : 0));
        EXPECT_FALSE(pipeline.DueAtCurrentTime(0));
    }
}

// T and X left by an earlier computation are not taken over: the code binds
// its model data afresh, and in a time graph a subroutine that reads the f(x,t)
// functions before the formula assigned X finds X undefined.
TEST(FormulaEvaluation, EveryComputationStartsWithTAndXUndefined)
{
    for (int timeGraph : {1, 0}) {
        SCOPED_TRACE(timeGraph);
        FakeModelData data = profiles();
        FakeRunner runner;
        GraphViewState s = timeGraph ? unitTimeGraph() : coordinateGraphAtTime1();
        addFormula(s, 2, 0);
        formula::OPDATA& code = s.m_curves.formula(0).code;
        code.SetConstant(formula::SysT, 0.5);
        code.SetConstant(formula::SysX, 3.0);
        CurvePipeline pipeline(s, data, &runner, nullptr);
        pipeline.EvaluateFormula(0);
        EXPECT_TRUE(std::isnan(runner.startT));
        EXPECT_TRUE(std::isnan(runner.startX));
    }
}

TEST(FormulaEvaluation, InterruptedOrMarkedFormulasAreSkippedOnceAndFailedOnesNever)
{
    FakeModelData data = profiles();
    FakeRunner runner;
    GraphViewState s;
    s.m_isTimeGraph = 1;
    addFormula(s, 2, 0);
    CurvePipeline pipeline(s, data, &runner, nullptr);
    s.m_curves.formula(0).code.abortState = 2;
    s.m_curves.formula(0).y = {std::nan(""), std::nan("")};
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(runner.sequences, 0);
    EXPECT_EQ(s.m_curves.formula(0).y.size(), 2u); // the NaN of the interruption stay
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(runner.sequences, 1);

    s.m_curves.formula(0).eqData.errorFlag = 1;
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(runner.sequences, 1);
    EXPECT_TRUE(s.m_curves.formula(0).y.empty());
}

// A formula marked as computed in the present pass is skipped once when it is
// asked for again, unless its own grid no longer lies over the X limits: a
// refresh within the pass moved them, and it is computed over the new ones.
TEST(FormulaEvaluation, AFormulaComputedInThePassIsComputedAgainOverXLimitsMovedSince)
{
    FakeModelData data = profiles();
    FakeRunner runner;
    GraphViewState s = unitTimeGraph();
    addFormula(s, 3, 0);
    CurvePipeline pipeline(s, data, &runner, nullptr);
    pipeline.EvaluateFormula(0);
    FormulaCurve& formula = s.m_curves.formula(0);
    formula.code.abortState = 1;
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(runner.sequences, 1);
    EXPECT_EQ(formula.code.abortState, 0);

    formula.code.abortState = 1;
    s.m_xMax = 2;
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(runner.sequences, 2);
    EXPECT_EQ(formula.x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(formula.y, (std::vector<double>{0, 10, 20}));
}

// A formula whose code does not compile has no points, but its own grid is
// part of its record: it lies over the X limits as for any formula, whether
// the error came after a computation or the formula never compiled (a
// project opened again), and follows the limits.
TEST(FormulaEvaluation, AFormulaThatDoesNotCompileHasItsOwnGridOverTheXLimits)
{
    FakeModelData data = profiles();
    FakeRunner runner;
    GraphViewState s = unitTimeGraph();
    addFormula(s, 3, 0);
    addFormula(s, 3, 0);
    CurvePipeline pipeline(s, data, &runner, nullptr);
    pipeline.EvaluateFormula(0);
    s.m_curves.formula(0).eqData.errorFlag = 1;
    s.m_curves.formula(1).eqData.errorFlag = 1;
    for (const int32_t j : {0, 1}) {
        pipeline.EvaluateFormula(j);
        EXPECT_EQ(s.m_curves.formula(j).x, (std::vector<double>{0, 0.5, 1})) << j;
        EXPECT_TRUE(s.m_curves.formula(j).y.empty()) << j;
    }
    s.m_xMax = 2;
    pipeline.EvaluateFormula(0);
    EXPECT_EQ(s.m_curves.formula(0).x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(runner.sequences, 1);
}

// Asked for while the runner waits for another job (whose Break dialog serves
// the windows), formulas wait for an update and are noted; once the runner is
// free the noted ones are computed. A formula left waiting for the user's
// update stays waiting; one whose run a Break stopped meanwhile is left as
// after any Break (its next request skipped once).
TEST(FormulaEvaluation, FormulasAskedForWhileTheRunnerIsBusyAreComputedOnceItIsFree)
{
    FakeModelData data = profiles();
    FakeRunner runner;
    GraphViewState s = unitTimeGraph();
    for (int j = 0; j < 4; ++j)
        addFormula(s, 2, 0);
    CurvePipeline pipeline(s, data, &runner, nullptr);
    s.m_curves.formula(1).eqData.updateWord = 1;
    runner.busy = true;
    pipeline.EvaluateFormula(0);
    pipeline.RecompileAndEvaluate(2);
    pipeline.EvaluateFormula(3);
    s.m_curves.formula(3).code.abortState = 2;
    EXPECT_EQ(runner.sequences, 0);
    EXPECT_EQ(runner.postponed, 3);
    for (int j : {0, 2, 3})
        EXPECT_EQ(s.m_curves.formula(j).eqData.updateWord, 1) << j;

    runner.busy = false;
    EXPECT_TRUE(pipeline.ComputePostponedFormulas());
    EXPECT_EQ(runner.sequences, 2);
    for (int j : {0, 2}) {
        EXPECT_EQ(s.m_curves.formula(j).y, (std::vector<double>{0, 10})) << j;
        EXPECT_EQ(s.m_curves.formula(j).eqData.updateWord, 0) << j;
    }
    EXPECT_EQ(s.m_curves.formula(1).eqData.updateWord, 1);
    EXPECT_EQ(s.m_curves.formula(3).eqData.updateWord, 0);
    EXPECT_EQ(s.m_curves.formula(3).code.abortState, 2);
    EXPECT_FALSE(pipeline.ComputePostponedFormulas());
}

TEST(FormulaEvaluation, FormulasOnTheStoredTimesGrowPointByPoint)
{
    FakeModelData data = profiles();
    FakeRunner runner;
    GraphViewState s;
    s.m_isTimeGraph = 1;
    addFormula(s, 0, 0);
    CurvePipeline pipeline(s, data, &runner, nullptr);
    pipeline.AppendFormulaPoint(0, 1);
    EXPECT_EQ(s.m_curves.formula(0).y, (std::vector<double>{0, 10 + 1}));
    EXPECT_EQ(runner.last.timeIndex, 1);
    pipeline.AppendFormulaPoint(0, 2); // beyond the stored times: nothing
    EXPECT_EQ(runner.points, (std::vector<int32_t>{1}));
}

TEST(CurvePredicates, WhatAGraphNeedsDataFor)
{
    FakeModelData data;
    GraphViewState s;
    s.m_isTimeGraph = 1;
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    EXPECT_FALSE(pipeline.HasVisibleCurves());
    data.timeFunctions = {{}};
    EXPECT_TRUE(pipeline.HasVisibleCurves()); // f(t) functions exist
    EXPECT_FALSE(pipeline.HasPendingFormulas());

    data.timeFunctions.clear();
    EXPECT_FALSE(pipeline.HasCurvesToDraw());
    addFormula(s, 10, 0); // own grid: needs nothing, but is drawn
    EXPECT_FALSE(pipeline.HasVisibleCurves());
    EXPECT_TRUE(pipeline.HasCurvesToDraw());
    EXPECT_FALSE(pipeline.HasPendingFormulas());
    addFormula(s, 0, 0); // on the stored times
    EXPECT_TRUE(pipeline.HasVisibleCurves());
    EXPECT_TRUE(pipeline.HasPendingFormulas());
    s.m_curves.formula(1).code.abortState = -1;
    EXPECT_FALSE(pipeline.HasPendingFormulas());

    testcurves::ShowModelFunctions(s.m_curves, {0});
    EXPECT_TRUE(pipeline.HasPendingFormulas()); // a shown model curve
}

} // namespace
