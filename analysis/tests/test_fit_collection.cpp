// The fitted points: error factors by rule (a factor that is not positive
// is refused, naming the dataset), dataset ranges, the profiles of an f(x,t)
// dataset in time groups, and a fit of model parameters of a test plug-in
// through real model re-runs, started on a window thread of the test's own.
#include <atomic>
#include <cfloat>
#include <cmath>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "analysis/FitPoints.h"
#include "analysis/FitRunControl.h"
#include "analysis/FitStrings.h"
#include "core/FitStateEdits.h"
#include "core/ModelFunctionViews.h"
#include "core/testing/ModelHostFixture.h"
#include "formula/Compiler.h"
#include "platform/StringTable.h"

using namespace analysis;

namespace {

// One time graph (0) with free curve 1 over its own X dataset 0, and a
// graph of f(x) (1) whose formula 0 is `fxFormula`.
class OneCurveGraph : public FitGraphSource {
public:
    bool isTimeGraph(int graph) const override { return graph == 0; }
    FitCurveData freeCurve(int graph, int curve) const override
    {
        return graph == 0 && curve == 0 ? FitCurveData{x.data(), y.data(), static_cast<int>(x.size()), 0, "Measured"}
                                        : FitCurveData();
    }
    FitCurveData xDataset(int graph, int dataset) const override
    {
        return graph == 0 && dataset == 0 ? FitCurveData{x.data(), nullptr, static_cast<int>(x.size()), -1, {}}
                                          : FitCurveData();
    }
    FitFormula formula(int graph, int index) override { return graph == 1 && index == 0 ? fxFormula : FitFormula(); }
    std::vector<double> x, y;
    FitFormula fxFormula;
};

struct FactorCase {
    int rule, eMode;
    double e, f;
    bool divide;
    std::vector<double> factors; // empty: refused
};

class FitCollectionTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ModelHostTest::SetUp();
        RegisterFitStrings();
        graphs.x = {0.0, 0.1, 0.2, 0.3};
        graphs.y = {1.0, -3.0, 0.0, 4.0};
    }
    DATASETFITDATA FreeCurveDataset()
    {
        DATASETFITDATA d = app->fitting().fittedDatasetTemplate();
        d.dataset = -1;
        d.weightingDataset = -1;
        return d;
    }
    void AddFunction(int curve, std::vector<DATASETFITDATA> datasets, int graph = 0)
    {
        FitFunction function;
        function.graph = graph;
        function.curve = curve;
        function.datasets = std::move(datasets);
        for (const DATASETFITDATA& d : function.datasets) {
            function.datasetsInUse += d.inUse ? 1 : 0;
            function.modelDatasetCount += d.dataset >= 0 ? 1 : 0;
        }
        app->fitting().state().functions.push_back(function);
    }
    void Recompute(const std::string& numberFormat = "%-.14g")
    {
        FitState& state = app->fitting().state();
        for (int k = 0; k < static_cast<int>(state.functions.size()); ++k)
            for (int a = 0; a < static_cast<int>(state.functions[k].datasets.size()); ++a)
                RecomputeDatasetRange(state, k, a, graphs, app->host(), numberFormat);
    }
    bool Collect(FitPoints& points, std::string& refused, std::vector<FitSlot>* collected = nullptr)
    {
        std::vector<FitSlot> slots(1);
        slots[0].datasets = {0};
        FitPointSources sources{app->fitting().state(), graphs, app->host(), "%-.14g"};
        const bool done = CollectFitPoints(sources, slots, points, refused);
        if (collected)
            *collected = slots;
        return done;
    }
    // `text` as formula 0 of the graph of f(x), over the global parameters
    // `globals` (all 0).
    void CompileFxFormula(const std::string& text, std::vector<std::string> globals)
    {
        GlobalParameters& parameters = app->workspace().globalParameters();
        for (const std::string& name : globals) {
            parameters.parameters.push_back({name, 0.0, ""});
            parameters.values.push_back(0.0);
        }
        parameters.count = static_cast<int32_t>(parameters.parameters.size());
        app->fitting().state().globalParms.assign(globals.size(), app->fitting().parameterTemplate());
        formula::CompileProgram(app->formulas(), text, &m_eq, &m_code, &m_fxGraph, -1, 0);
        ASSERT_EQ(m_eq.errorFlag, 0) << text;
        graphs.fxFormula = {&m_code, &m_eq, &m_fxGraph, nullptr, 0, "F1"};
    }

    // Layer 1's "Charge" (FT2) of TestModelFit is Width (1 - exp(-Rate t));
    // the free curve holds Width = 2, Rate = 3 at t = 0 .. 1, and the fit
    // varies both from 1.
    void SetUpWidthAndRateFit()
    {
        LoadTestModel("TestModelFit");
        app->host().setEditorCalled(true);
        *static_cast<int32_t*>(Model().records[0].params[0].value) = 11;
        graphs.x.clear(), graphs.y.clear();
        for (int i = 0; i <= 10; ++i) {
            graphs.x.push_back(0.1 * i);
            graphs.y.push_back(2.0 * (1.0 - std::exp(-3.0 * 0.1 * i)));
        }
        AddFunction(-(1 + 1), {FreeCurveDataset()}); // model function FT2, 0-based 1
        for (int index : {0, 1}) {                   // Width, then the first set's Rate
            FitModelParameter parameter{app->fitting().parameterTemplate(), 1, index};
            parameter.record.varied = 1;
            parameter.record.lowerBound = 0.0;
            parameter.record.initialValue = 1.0;
            app->fitting().state().modelParms.push_back(parameter);
        }
        Recompute();
    }

    // What a fit's run control works with, the graphs being `graphs`.
    FitRunControl::Parts RunParts(WindowThreadQueue& windowThread, FitObserver& observer,
                                  const std::string& numberFormat = "%-.14g")
    {
        return {app->fitting(), app->workspace(), app->host(), app->formulas(),
                graphs,         windowThread,     observer,    numberFormat};
    }

    OneCurveGraph graphs;

private:
    formula::EQDATA m_eq;
    formula::OPDATA m_code;
    formula::FormulaGraph m_fxGraph{false, 1};
};

TEST_F(FitCollectionTest, ErrorFactorsByRuleAndTheirRefusal)
{
    const double mean = (1.0 + 3.0 + 0.0 + 4.0) / 4;
    const FactorCase cases[] = {
        {0, 0, 2.0, 1.0, false, {2, 2, 2, 2}},
        {0, 1, 2.0, 1.0, false, {2 * mean, 2 * mean, 2 * mean, 2 * mean}},
        {1, 0, 1.0, 0.5, false, {1, 2, 0.5, 2.5}},
        {2, 0, 1.0, 2.0, false, {std::sqrt(3.0), std::sqrt(7.0), 1.0, 3.0}},
        {0, 0, 1.0, 1.0, true, {2, 2, 2, 2}}, // the whole function's 4 points
        {0, 0, 0.0, 1.0, false, {}},          // 1 / e with e = 0
        {1, 0, 0.0, 1.0, false, {}},          // y = 0 at the third point
        {2, 0, -5.0, 1.0, false, {}},         // sqrt of a negative number
    };
    for (const FactorCase& c : cases) {
        app->fitting().state().functions.clear();
        DATASETFITDATA d = FreeCurveDataset();
        d.errorRule = c.rule, d.eMode = c.eMode, d.e = c.e, d.f = c.f, d.divideByPoints = c.divide ? 1 : 0;
        AddFunction(-1, {d});
        Recompute();
        FitPoints points;
        std::string refused;
        const bool collected = Collect(points, refused);
        ASSERT_EQ(collected, !c.factors.empty()) << "rule " << c.rule << " e " << c.e;
        if (!collected) {
            EXPECT_EQ(refused, "Measured");
            continue;
        }
        ASSERT_EQ(points.count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(points.w[i], c.factors[i], 1e-12) << "rule " << c.rule << " point " << i;
    }
}

// Rule 1 / z of a free curve weighted by a free curve (its own, as a new
// dataset is) takes that curve's values as the factors.
TEST_F(FitCollectionTest, AFreeCurveWeightedByAFreeCurveTakesItsValues)
{
    graphs.y = {1.0, 2.0, 3.0, 4.0};
    DATASETFITDATA d = FreeCurveDataset();
    d.errorRule = 3;
    d.weightingDataset = 0; // free curve 0
    AddFunction(-1, {d});
    Recompute();
    FitPoints points;
    std::string refused;
    ASSERT_TRUE(Collect(points, refused)) << refused;
    EXPECT_EQ(points.w, graphs.y);
}

TEST_F(FitCollectionTest, DatasetRangesSelectThePointsBetweenTheirEnds)
{
    struct RangeCase {
        double start, end;
        int first, last;
    } cases[] = {{-DBL_MAX, DBL_MAX, 0, 3}, {0.1, 0.2, 1, 2}, {0.05, 0.25, 1, 2},
                 {0.3, 0.3, 3, 3},          {0.31, 1, 4, 3},  {-1, -0.5, 0, -1}};
    for (const RangeCase& c : cases) {
        app->fitting().state().functions.clear();
        DATASETFITDATA d = FreeCurveDataset();
        d.rangeStart = c.start, d.rangeEnd = c.end;
        AddFunction(-1, {d});
        Recompute();
        const DATASETFITDATA& computed = app->fitting().state().functions[0].datasets[0];
        EXPECT_EQ(computed.firstPoint, c.first) << c.start << " .. " << c.end;
        EXPECT_EQ(computed.lastPoint, c.last) << c.start << " .. " << c.end;
        FitPoints points;
        std::string refused;
        ASSERT_TRUE(Collect(points, refused));
        EXPECT_EQ(points.count(), std::max(c.last - c.first + 1, 0));
    }
}

// The ends of a range are compared with the points as the project's number
// format prints them: a point that prints as the range's start or end lies
// in the range, whichever side of it its stored value falls.
TEST_F(FitCollectionTest, DatasetRangesCompareTheirEndsAsTheProjectPrintsThem)
{
    graphs.x = {0.1234559, 0.2, 0.3000004, 0.4};
    graphs.y = {1.0, 2.0, 3.0, 4.0};
    struct RangeCase {
        double start, end;
        int first, last;
    } cases[] = {{0.123456, 0.3, 0, 2}, {0.123456, 0.123456, 0, 0}, {0.3, 0.3, 2, 2}, {0.1234566, 0.2, 1, 1},
                 {0.41, 1, 4, 3},       {-1, 0.12, 0, -1}};
    for (const RangeCase& c : cases) {
        app->fitting().state().functions.clear();
        DATASETFITDATA d = FreeCurveDataset();
        d.rangeStart = c.start, d.rangeEnd = c.end;
        AddFunction(-1, {d});
        Recompute("%-.6g");
        const DATASETFITDATA& computed = app->fitting().state().functions[0].datasets[0];
        EXPECT_EQ(computed.firstPoint, c.first) << c.start << " .. " << c.end;
        EXPECT_EQ(computed.lastPoint, c.last) << c.start << " .. " << c.end;
    }
}

// Runs posted tasks and, like the main frame's progress timer, takes over
// runs that have ended.
class TestWindowThread : public WindowThreadQueue {
public:
    explicit TestWindowThread(ModelHost& host)
        : m_host(host)
        , m_thread([this] { Loop(); })
    {
    }
    ~TestWindowThread() override
    {
        m_quit = true;
        m_thread.join();
    }
    void post(std::function<void()> task) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_tasks.push_back(std::move(task));
    }

    // Runs `task` here and waits for it: the test's own calls into the fit
    // take their turn with the take-overs, as on the program's one window
    // thread (two threads taking one run over would join it twice).
    void RunHere(const std::function<void()>& task)
    {
        std::promise<void> done;
        post([&] {
            task();
            done.set_value();
        });
        done.get_future().wait();
    }

private:
    void Loop()
    {
        while (!m_quit) {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (!m_tasks.empty()) {
                    task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                }
            }
            if (task)
                task();
            m_host.FinishEndedSimulation();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    ModelHost& m_host;
    std::mutex m_lock;
    std::deque<std::function<void()>> m_tasks;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

bool StartFit(TestWindowThread& windowThread, FitRunControl& control)
{
    bool started = false;
    windowThread.RunHere([&] { started = control.StartFitting(20, 0); });
    return started;
}

class EndingObserver : public FitObserver {
public:
    int showMessage(const std::string& text, unsigned) override
    {
        std::lock_guard<std::mutex> guard(lock);
        messages.push_back(text);
        return 1;
    }
    void statusTextChanged(const std::string& text) override
    {
        std::lock_guard<std::mutex> guard(lock);
        status = text;
    }
    void fitEnded() override { ended.set(); }
    std::mutex lock;
    std::vector<std::string> messages;
    std::string status;
    platform::Event ended{platform::EventReset::Automatic};
};

// Starts a fit and waits until it has ended and the window thread has
// taken it over.
void FitToItsEnd(TestWindowThread& windowThread, FitRunControl& control, EndingObserver& observer)
{
    ASSERT_TRUE(StartFit(windowThread, control));
    observer.ended.wait();
    windowThread.RunHere([&] { control.OnFitEnded(); });
}

TEST_F(FitCollectionTest, AnFxtDatasetIsFittedTimeByTimeWithinItsRanges)
{
    // The test model's Density (FX2, layer 1) is t + i at node x = 2i; the
    // run stores t = 0, 0.1, ..., 0.5.
    LoadTestModel();
    RunToEnd(6);
    CompileFxFormula("p*T + q*X", {"p", "q"});
    DATASETFITDATA d = app->fitting().fittedDatasetTemplate();
    d.dataset = d.weightingDataset = 1;
    d.rangeStart = 0.1, d.rangeEnd = 0.4; // the t range
    d.xMin = 1.0, d.xMax = 7.0;
    AddFunction(0, {d}, 1);
    Recompute();
    const FitFunction& function = app->fitting().state().functions[0];
    const DATASETFITDATA& computed = function.datasets[0];
    EXPECT_EQ(computed.firstPoint, 1);
    EXPECT_EQ(computed.lastPoint, 4);
    EXPECT_EQ(computed.xExtentMin, 2.0);
    EXPECT_EQ(computed.xExtentMax, 6.0);
    ASSERT_EQ(function.nodeRanges.size(), 1u);
    EXPECT_EQ(function.nodeRanges[0].first, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(function.nodeRanges[0].last, (std::vector<int32_t>{3, 3, 3, 3}));

    // Three nodes at each of four times: a group of points per time.
    FitPoints points;
    std::string refused;
    std::vector<FitSlot> slots;
    ASSERT_TRUE(Collect(points, refused, &slots));
    ASSERT_EQ(points.count(), 12);
    EXPECT_EQ(points.x[4], 4.0);
    EXPECT_EQ(points.timeIndex[4], 2);
    EXPECT_DOUBLE_EQ(points.time[4], 0.2);
    EXPECT_NEAR(points.y[4], 0.2 + 2, 1e-6);
    EXPECT_EQ(slots[0].groupStarts[0], (std::vector<int32_t>{0, 3, 6, 9}));
    EXPECT_EQ(slots[0].groupEnds[0], (std::vector<int32_t>{2, 5, 8, 11}));

    // The formula sees the time and the node of each point: y = 1 T + 0.5 X.
    FitState& state = app->fitting().state();
    for (PARMFITDATA& record : state.globalParms)
        record.varied = record.listed = 1, record.initialValue = 1.0;
    app->workspace().globalParameters().values = {1.0, 1.0};
    TestWindowThread windowThread(app->host());
    EndingObserver observer;
    FitRunControl control(RunParts(windowThread, observer));
    ASSERT_NO_FATAL_FAILURE(FitToItsEnd(windowThread, control, observer));
    EXPECT_EQ(state.results.pointCount, 12);
    EXPECT_NEAR(app->workspace().globalParameters().values[0], 1.0, 1e-5);
    EXPECT_NEAR(app->workspace().globalParameters().values[1], 0.5, 1e-5);
}

TEST_F(FitCollectionTest, AFormulaReadsTheTimeGroupOfEachPoint)
{
    LoadTestModel();
    RunToEnd(3);
    CompileFxFormula("iStart*100 + iEnd*10 + iXpoint", {});
    DATASETFITDATA d = app->fitting().fittedDatasetTemplate();
    d.dataset = d.weightingDataset = 1;
    d.xMax = 2.0; // nodes 0 and 1 at every time
    AddFunction(0, {d}, 1);
    Recompute();
    FitPoints points;
    std::string refused;
    std::vector<FitSlot> slots;
    ASSERT_TRUE(Collect(points, refused, &slots));
    slots[0].formula = graphs.fxFormula;
    FitEvaluator evaluator(app->fitting(), {app->fitting().state(), graphs, app->host(), "%-.14g"}, app->formulas(),
                           slots, points, {}, {}, 0, nullptr);
    FitEvaluation out;
    ASSERT_EQ(evaluator.evaluate({{}}, true, nullptr, out), EvaluationDone);
    EXPECT_EQ(out.values[0], (std::vector<double>{121, 122, 341, 342, 561, 562}));
}

TEST_F(FitCollectionTest, ModelParametersFitThroughModelRuns)
{
    ASSERT_NO_FATAL_FAILURE(SetUpWidthAndRateFit());
    FitState& state = app->fitting().state();

    // What the rest of the program sees of the runs: the data deleted while
    // the fitting state says so, runs within 0.2 s of each other quick.
    std::atomic<int> deletions{0}, deletionsMarked{0}, runs{0}, firstRunQuick{-1};
    app->host().hooks().modelDataTrimmed = [&](int32_t, int32_t) {
        ++deletions;
        deletionsMarked += app->fitting().deletingData() ? 1 : 0;
    };
    app->host().hooks().startProgressTimer = [&](bool) {
        if (runs++ == 0)
            firstRunQuick = app->fitting().quickRuns() ? 1 : 0;
    };
    TestWindowThread windowThread(app->host());
    EndingObserver observer;
    {
        FitRunControl control(RunParts(windowThread, observer));
        ASSERT_NO_FATAL_FAILURE(FitToItsEnd(windowThread, control, observer));
    }
    EXPECT_TRUE(observer.messages.empty()) << observer.messages.front();
    // Exact data: the SSE keeps falling by large factors until the limit.
    EXPECT_LE(state.results.result, FitLimitsOrStopped) << observer.status;
    EXPECT_NEAR(*static_cast<double*>(Model().records[1].params[0].value), 2.0, 1e-5);
    EXPECT_NEAR(*static_cast<double*>(Model().records[1].params[1].value), 3.0, 1e-5);
    EXPECT_EQ(state.results.pointCount, 11);
    EXPECT_FALSE(app->host().fitRunning());
    EXPECT_EQ(Services().questionsAllowed, 1);
    // The final curves: the model ran once more with the fitted values.
    EXPECT_EQ(Services().nTimes, 11);
    EXPECT_TRUE(app->workspace().additionalTimes().datasets.empty()); // the saved settings are back
    EXPECT_GT(deletions.load(), 0);
    EXPECT_EQ(deletionsMarked.load(), deletions.load());
    EXPECT_FALSE(app->fitting().deletingData());
    EXPECT_EQ(firstRunQuick.load(), 0); // it follows no run
    EXPECT_FALSE(app->fitting().quickRuns());
    EXPECT_TRUE(QuickRunAt(1199, 1000));
    EXPECT_FALSE(QuickRunAt(1200, 1000));
}

} // namespace

namespace {

TEST_F(FitCollectionTest, AFitOfModelParametersStoppedAtOnceContinuesWhenStartedAgain)
{
    ASSERT_NO_FATAL_FAILURE(SetUpWidthAndRateFit());
    FitState& state = app->fitting().state();
    TestWindowThread windowThread(app->host());
    EndingObserver observer;
    FitRunControl control(RunParts(windowThread, observer));
    ASSERT_TRUE(StartFit(windowThread, control));
    windowThread.RunHere([&] { control.RequestFitStop(); });
    observer.ended.wait();
    windowThread.RunHere([&] { control.OnFitEnded(); });
    ASSERT_NO_FATAL_FAILURE(FitToItsEnd(windowThread, control, observer));
    EXPECT_LE(state.results.result, FitLimitsOrStopped) << observer.status;
    EXPECT_NEAR(*static_cast<double*>(Model().records[1].params[0].value), 2.0, 1e-5);
}

} // namespace

namespace {

// Asks for a stop once the worker runs (stopAt 0) or once it has done
// `stopAt` iterations.
class StoppingObserver : public EndingObserver {
public:
    // The worker empties the status line once it has taken the run over.
    void statusTextChanged(const std::string& text) override
    {
        EndingObserver::statusTextChanged(text);
        if (stop && stopAt == 0 && text.empty())
            stop();
    }
    void iterationsChanged(int total) override
    {
        if (stop && stopAt > 0 && total >= stopAt)
            stop();
    }
    int stopAt = 0;
    std::function<void()> stop;
};

// The README's first run (R = 1000 Ohm, U1 = 1 V, final time 10 us): the
// right edge potential (FT24) with a little noise as the free curve, fitted
// by FT24 varying R.
class DriftKernelFitTest : public FitCollectionTest {
protected:
    double& Resistance() { return *static_cast<double*>(Model().records[0].params[26].value); }
    void SetUpResistanceFit()
    {
        ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
        ASSERT_STREQ(Model().records[0].params[26].name, "R");
        ASSERT_STREQ(Model().records[0].params[21].name, "U1");
        *static_cast<double*>(Model().records[0].params[21].value) = 1.0;
        Resistance() = 1000.0;
        Services().tFinal = 1e-5;
        app->host().setEditorCalled(true);
        app->host().StartStopSimulation(false, true);
        app->host().WaitForSimulation();
        app->host().FinishEndedSimulation();
        ASSERT_GT(Services().nTimes, 50);
        graphs.x.clear(), graphs.y.clear();
        const formula::TimeFunctionData potential = ModelTimeFunctionView(app->host(), 23); // FT24
        ASSERT_EQ(potential.valueCount, Services().nTimes);
        for (int k = 0; k < Services().nTimes; ++k) {
            graphs.x.push_back(potential.times[k]);
            graphs.y.push_back(potential.values[k] + 0.003 * std::sin(12.9898 * k + 1.0)); // noise of 3 mV
        }
        AddFunction(-24, {FreeCurveDataset()});
        FitModelParameter parameter{app->fitting().parameterTemplate(), 0, 26};
        parameter.record.varied = 1;
        parameter.record.initialValue = 1000.0;
        app->fitting().state().modelParms.push_back(parameter);
        Recompute();
    }
};

// A fit stopped as soon as its worker runs, or after its first iteration,
// goes on to the minimum when it is started again.
TEST_F(DriftKernelFitTest, AStoppedFitContinuesWhenStartedAgain)
{
    ASSERT_NO_FATAL_FAILURE(SetUpResistanceFit());
    TestWindowThread windowThread(app->host());
    StoppingObserver observer;
    FitRunControl control(RunParts(windowThread, observer, "%-.6g"));
    for (const int stopAfterIterations : {0, 1}) {
        SCOPED_TRACE(stopAfterIterations);
        ResetFitting(app->fitting().state(), true, false);
        Resistance() = 3000.0;
        observer.stopAt = stopAfterIterations;
        observer.stop = [&] { windowThread.post([&control] { control.RequestFitStop(); }); };
        ASSERT_NO_FATAL_FAILURE(FitToItsEnd(windowThread, control, observer));
        EXPECT_EQ(observer.status.rfind("Fitting interrupted. ", 0), 0u) << observer.status;
        EXPECT_EQ(app->fitting().state().results.iterations, stopAfterIterations);
        observer.stop = nullptr;
        ASSERT_NO_FATAL_FAILURE(FitToItsEnd(windowThread, control, observer));
        EXPECT_EQ(app->fitting().state().results.result, FitMinimumReached) << observer.status;
        EXPECT_NEAR(Resistance(), 1000.0, 5.0) << observer.status;
    }
}

TEST_F(DriftKernelFitTest, AResistanceThreeTimesOffIsFitted)
{
    ASSERT_NO_FATAL_FAILURE(SetUpResistanceFit());
    Resistance() = 3000.0;
    TestWindowThread windowThread(app->host());
    EndingObserver observer;
    FitRunControl control(RunParts(windowThread, observer, "%-.6g"));
    ASSERT_NO_FATAL_FAILURE(FitToItsEnd(windowThread, control, observer));
    EXPECT_TRUE(observer.messages.empty()) << observer.messages.front();
    EXPECT_EQ(app->fitting().state().results.result, FitMinimumReached) << observer.status;
    EXPECT_NEAR(Resistance(), 1000.0, 5.0) << observer.status;
    // The final curves reach the final time.
    ASSERT_GT(Services().nTimes, 0);
    EXPECT_EQ(Services().times.data[Services().nTimes - 1], 1e-5) << Services().nTimes;
}

} // namespace

namespace {

// At a negative resistance the model diverges within the first
// microsecond: a fit that starts there ends, and says where the run ended.
TEST_F(DriftKernelFitTest, AStartWhereTheModelRunFallsShortEndsTheFitSayingWhere)
{
    ASSERT_NO_FATAL_FAILURE(SetUpResistanceFit());
    Resistance() = -100.0;
    TestWindowThread windowThread(app->host());
    EndingObserver observer;
    FitRunControl control(RunParts(windowThread, observer, "%-.6g"));
    ASSERT_NO_FATAL_FAILURE(FitToItsEnd(windowThread, control, observer));
    EXPECT_EQ(app->fitting().state().results.result, FitIncompleteModelRun);
    EXPECT_EQ(Resistance(), -100.0);
    const std::string prefix = "Fitting interrupted because of a failure to compute the entire set of model function "
                               "values. The model run with the parameters of the fit ended at t = ";
    EXPECT_EQ(observer.status.rfind(prefix, 0), 0u) << observer.status;
    EXPECT_NE(observer.status.find("; the fitted data need t = 1e-005."), std::string::npos) << observer.status;
}

} // namespace
