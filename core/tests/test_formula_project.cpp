// The application object as the formula language's project: code compiled
// against it and run on the real calculation worker reads the global
// parameters, the model data store filled by the test plug-in, the user
// arrays and user library functions.
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "core/FormulaProject.h"
#include "core/testing/ModelHostFixture.h"
#include "formula/BreakDialogHook.h"
#include "formula/CalcContext.h"
#include "formula/Compiler.h"
#include "formula/Opcodes.h"
#include "formula/RuntimeErrors.h"
#include "platform/testing/ThreadCount.h"

using namespace formula;

namespace {

std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

struct Compiled {
    EQDATA eq;
    OPDATA code;
    FormulaGraph graph;
    bool withGraph = false;
};

class FormulaProjectTest : public ModelHostTest {
protected:
    // A formula of a graph (time or coordinate functions), or an expression
    // without a graph.
    std::unique_ptr<Compiled> Compile(const std::string& text, const FormulaGraph* graph)
    {
        auto compiled = std::make_unique<Compiled>();
        if (graph)
            compiled->graph = *graph;
        compiled->withGraph = graph != nullptr;
        CompileProgram(app->formulas(), WithCrLf(text), &compiled->eq, &compiled->code,
                       graph ? &compiled->graph : nullptr, -1, 0);
        EXPECT_EQ(compiled->eq.errorFlag, 0) << text << ": " << compiled->eq.message;
        return compiled;
    }
    std::unique_ptr<Compiled> TimeFormula(const std::string& text) { return Compile(text, &kTimeGraph); }
    std::unique_ptr<Compiled> CoordinateFormula(const std::string& text) { return Compile(text, &kCoordinateGraph); }

    // One value at x (and the time index of the point) through the app's job record.
    double Run(Compiled& compiled, double x, int32_t timeIndex = -1)
    {
        CALCCONTEXT& context = app->formulas().calcRequest();
        context.pCode = &compiled.code;
        context.pEqData = &compiled.eq;
        context.pGraph = compiled.withGraph ? &compiled.graph : nullptr;
        context.x = x;
        context.t = x;
        context.timeIndex = timeIndex;
        return app->formulas().RunCalculationAndWait();
    }

    void AddGlobal(const std::string& name, double value)
    {
        GlobalParameters& globals = app->workspace().globalParameters();
        globals.parameters.push_back({name, value, ""});
        globals.values.push_back(value);
        globals.count = static_cast<int32_t>(globals.parameters.size());
    }

    // A user array of `count` doubles in front of the built-in arrays.
    ARRAYDATA& AddUserArray(const char* name, uint32_t count)
    {
        ARRAYDATA array = app->workspace().arrayTemplate();
        std::snprintf(array.name, sizeof array.name, "%s", name);
        array.dimensionCount = 1;
        array.extents[0] = count;
        array.strides[0] = 1;
        std::snprintf(array.indexNames, sizeof array.indexNames, "i");
        m_storage.assign(count, 0.0);
        array.data = m_storage.data();
        auto& arrays = app->workspace().userArrays().arrays;
        arrays.insert(arrays.begin() + app->workspace().userArrays().count, array);
        return arrays[app->workspace().userArrays().count++];
    }

    static constexpr FormulaGraph kTimeGraph{true, 0};
    static constexpr FormulaGraph kCoordinateGraph{false, 0};
    std::vector<double> m_storage;
};

TEST_F(FormulaProjectTest, FormulaReadsAGlobalParameterAndModelTimeFunctions)
{
    LoadTestModel();
    RunToEnd(3); // t = 0, 0.1, 0.2; FT3 (layer 1, second f(t)) = 10 t + 101
    AddGlobal("Scale", 2.0);
    auto formula = TimeFormula("Scale*FT3");

    EXPECT_DOUBLE_EQ(Run(*formula, 0.1), 2 * 102.0);
    EXPECT_EQ(app->formulas().worker().lastOutcome(), CalcOutcome::Finished);
    EXPECT_NEAR(Run(*formula, 0.15), 2 * 102.5, 1e-9); // interpolated between stored times
    EXPECT_NEAR(Run(*formula, 0.3), 2 * 104.0, 1e-9);  // continued beyond the last one
    // In a graph of coordinate functions the point's stored time index gives t.
    EXPECT_DOUBLE_EQ(Run(*CoordinateFormula("Scale*FT3"), 0.0, 2), 2 * 103.0);
    EXPECT_FALSE(app->formulas().calculationRunning());

    // A changed parameter value is read by the next job without recompiling.
    app->workspace().globalParameters().values[0] = 3.0;
    EXPECT_DOUBLE_EQ(Run(*formula, 0.1), 3 * 102.0);

    // A function number beyond the store's: no data, NaN.
    ASSERT_EQ(app->host().store().ftTotal(), 3);
    EXPECT_TRUE(std::isnan(app->formulas().ftAt(3, 0.1)));
}

TEST_F(FormulaProjectTest, SequenceJobFillsACurveOverTheStoredTimes)
{
    LoadTestModel();
    RunToEnd(3);
    auto formula = TimeFormula("FT1+iTime");
    const double* times = Services().times.data;
    double values[3] = {};
    SEQUENCEJOB& sequence = app->formulas().sequenceJob();
    sequence.count = 3;
    sequence.xDouble = times;
    sequence.values = values;
    sequence.timeIndexFromPoint = 1;
    sequence.abscissasAreModelTimes = 1;
    Run(*formula, 0.0);
    sequence = SEQUENCEJOB{};
    EXPECT_NEAR(values[0], 0 + 1, 1e-12);
    EXPECT_NEAR(values[1], 1 + 2, 1e-12);
    EXPECT_NEAR(values[2], 2 + 3, 1e-12);
}

TEST_F(FormulaProjectTest, CoordinateFunctionsOfRecordZeroUseTheSharedGrid)
{
    LoadTestModel();
    RunToEnd(3);
    ASSERT_TRUE(app->host().store().gridSharing());
    // FX1 is record 0's profile t + i on layer 1's nodes 0, 2, 4, 6, 8;
    // FX2 is layer 1's first profile t + i on the same nodes.
    auto fx1 = CoordinateFormula("FX1");
    EXPECT_NEAR(Run(*fx1, 3.0, 1), 0.1 + 1.5, 1e-6);
    auto fx2 = CoordinateFormula("FX2");
    EXPECT_NEAR(Run(*fx2, 8.0, 2), 0.2 + 4.0, 1e-6);
    // No profile for a time index outside the store.
    EXPECT_TRUE(std::isnan(Run(*fx1, 3.0, 7)));

    // XL reaches the shared grid as record 0's row; FX rows are float profiles.
    auto xl = CoordinateFormula("XL[0,2,4]");
    EXPECT_NEAR(Run(*xl, 0.0, 1), 6.0, 1e-6);
}

TEST_F(FormulaProjectTest, IntegrationJobIntegratesAModelTimeFunction)
{
    LoadTestModel();
    RunToEnd(3); // FT3 = 10 t + 101, linear between the stored times
    auto formula = TimeFormula("FT3");
    app->formulas().setIntegration(-1, 0.0, 0.2);

    EXPECT_NEAR(Run(*formula, 0.0), 0.2 + 101 * 0.2, 1e-9);
    EXPECT_EQ(app->formulas().integrationStatus(), 0);
    EXPECT_EQ(app->workspace().systemValues()[formula::SysIER], 0);
    EXPECT_EQ(app->workspace().systemValues()[formula::SysNEval], 21);
    EXPECT_FALSE(app->formulas().calculationRunning());

    // With the request answered, the next job is a single value again.
    EXPECT_DOUBLE_EQ(Run(*formula, 0.1), 102.0);
}

TEST_F(FormulaProjectTest, ArrayInitialiserAndFormulaUseAUserArray)
{
    ARRAYDATA& values = AddUserArray("V", 3);
    app->formulas().setInitialiserArray(&values);
    auto initialiser = Compile("i*10", nullptr);
    app->formulas().setInitialiserArray(nullptr);
    app->formulas().setArrayJob(&values);
    Run(*initialiser, 0.0);
    app->formulas().setArrayJob(nullptr);
    EXPECT_EQ(m_storage, (std::vector<double>{10, 20, 30}));

    AddGlobal("Offset", 0.5);
    auto formula = Compile("V[2]+Offset", nullptr);
    EXPECT_DOUBLE_EQ(Run(*formula, 0.0), 20.5);
    // The built-in arrays still follow the user arrays.
    EXPECT_EQ(app->formulas().arrayName(app->formulas().userArrayCount() + ArrTA), "TA");
}

TEST_F(FormulaProjectTest, UserLibraryWritesThroughAddressesOfOurValueTables)
{
    std::string error;
    auto library = UserLibrary::load(testLibraryFile("TestUserLibrary"), &error);
    ASSERT_TRUE(library) << error;
    UserFunction function;
    ASSERT_TRUE(BindUserFunction(function, library, "doubleFirstClearSecond", -2, &error)) << error;
    app->workspace().dllFunctions().functions.push_back(function);
    app->workspace().dllFunctions().count = 1;

    auto local = Compile("a=5\nb=7\nr=doubleFirstClearSecond(loc(a), loc(b))\na*100+b", nullptr);
    EXPECT_DOUBLE_EQ(Run(*local, 0.0), 10 * 100 - 1); // doubles the first, sets the second to -1

    AddGlobal("G", 4.0);
    auto global = Compile("b=1\nr=doubleFirstClearSecond(loc(G), loc(b))\nG", nullptr);
    EXPECT_DOUBLE_EQ(Run(*global, 0.0), 8.0);

    // Storage outside our value tables is no address a library may be handed.
    EXPECT_FALSE(app->formulas().ownsAddress(&m_storage.emplace_back(1.0), nullptr));
}

// A subroutine keeps the run state of its last calls (a run-time error, the
// T and X it bound) until a change asks for their reset: the next job that
// calls subroutines then starts them afresh, so a subroutine's window no
// longer shows an error that the present calls do not make.
TEST_F(FormulaProjectTest, SubroutinesStartAfreshOnceAResetIsAsked)
{
    AddUserArray("V", 3);
    Subroutines& subroutines = app->workspace().subroutines();
    FUNCARGINFO formals;
    formals.count = 1;
    formals.formalList = "i";
    subroutines.Add("g", "V[i]", formals);
    CompileProgram(app->formulas(), "V[i]", &subroutines.equations[0], &subroutines.codes[0], nullptr, 0, 0);
    ASSERT_EQ(subroutines.equations[0].errorFlag, 0) << subroutines.equations[0].message;
    const OPDATA& subroutine = subroutines.codes[0];

    EXPECT_TRUE(std::isnan(Run(*Compile("g(5)", nullptr), 0.0)));
    ASSERT_TRUE(hasRuntimeError(subroutine));
    auto inBounds = Compile("g(2)", nullptr);
    EXPECT_DOUBLE_EQ(Run(*inBounds, 0.0), 0.0);
    EXPECT_TRUE(hasRuntimeError(subroutine)); // no reset asked for

    // Code that calls no subroutine leaves the request for the next that does.
    subroutines.resetRunStates = 1;
    EXPECT_DOUBLE_EQ(Run(*Compile("1+2", nullptr), 0.0), 3.0);
    EXPECT_EQ(subroutines.resetRunStates, 1);
    EXPECT_DOUBLE_EQ(Run(*inBounds, 0.0), 0.0);
    EXPECT_EQ(subroutines.resetRunStates, 0);
    EXPECT_FALSE(hasRuntimeError(subroutine));
    EXPECT_EQ(subroutine.curPos, -1);
}

TEST_F(FormulaProjectTest, BreakDuringARunPausesTheProgressTimerAndMarksTheCode)
{
    // A run that goes on until it is stopped.
    LoadTestModel();
    *static_cast<int32_t*>(Model().records[0].params[0].value) = -1;
    app->host().setEditorCalled(true);
    app->host().StartStopSimulation(false, true);
    ASSERT_TRUE(app->host().simulationRunning());
    int kills = 0, restarts = 0;
    app->host().hooks().killProgressTimer = [&] { ++kills; };
    app->host().hooks().startProgressTimer = [&](bool unattended) { restarts += unattended; };
    auto endless = Compile("i=0\nwhile (1) i=i+1\ni", nullptr);
    endless->code.timeoutMs = 20;
    // Stop at the first opening, then wait long enough for the evaluator to
    // reach its next instruction even on a busy machine.
    BreakDialogHandler previous = setBreakDialogHandler([&](BreakCalcProgress&) {
        endless->code.timeoutMs = 60000;
        return true;
    });

    EXPECT_TRUE(std::isnan(Run(*endless, 0.0)));
    setBreakDialogHandler(previous);
    app->host().hooks() = {};
    app->host().StopSimulation(false, false);
    EXPECT_EQ(app->formulas().worker().lastOutcome(), CalcOutcome::Stopped);
    EXPECT_EQ(endless->code.abortState, 3);
    EXPECT_EQ(*app->windows().breakShown(), 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(restarts, 1);
    // Aborted code is refused from now on.
    EXPECT_TRUE(std::isnan(Run(*endless, 0.0)));
    EXPECT_EQ(app->formulas().worker().lastOutcome(), CalcOutcome::Refused);
}

TEST_F(FormulaProjectTest, StopCalculationEndsTheTimeSliderAnimation)
{
    int animationStops = 0;
    app->formulas().setAnimationStop([&] { ++animationStops; });
    auto endless = Compile("i=0\nwhile (1) i=i+1\ni", nullptr);
    endless->code.timeoutMs = 20;
    int openings = 0;
    BreakDialogHandler previous = setBreakDialogHandler([&](BreakCalcProgress&) {
        // Closed once without a press, then "Stop calculation"; after it the
        // wait is long enough for the evaluator to come back.
        if (++openings < 2)
            return false;
        endless->code.timeoutMs = 60000;
        return true;
    });
    EXPECT_TRUE(std::isnan(Run(*endless, 0.0)));
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(animationStops, 1);

    // A job that ends by itself leaves the animation alone.
    auto quick = Compile("1+2", nullptr);
    EXPECT_DOUBLE_EQ(Run(*quick, 0.0), 3.0);
    setBreakDialogHandler(previous);
    app->formulas().setAnimationStop({});
    EXPECT_EQ(animationStops, 1);
}

// A window repainted by the Break dialog's modal loop may ask for a job of its
// own: it is refused at once instead of waiting for the job it waits inside.
TEST_F(FormulaProjectTest, JobAskedForFromWithinTheBreakDialogIsRefused)
{
    auto endless = Compile("i=0\nwhile (1) i=i+1\ni", nullptr);
    endless->code.timeoutMs = 20;
    auto quick = Compile("1+2", nullptr);
    double nested = 0;
    bool runningMeanwhile = false;
    BreakDialogHandler previous = setBreakDialogHandler([&](BreakCalcProgress&) {
        runningMeanwhile = app->formulas().calculationRunning();
        CALCCONTEXT& context = app->formulas().calcRequest();
        const CALCCONTEXT outer = context;
        context.pCode = &quick->code;
        context.pEqData = &quick->eq;
        nested = app->formulas().RunCalculationAndWait();
        context = outer;
        endless->code.timeoutMs = 60000;
        return true;
    });
    EXPECT_TRUE(std::isnan(Run(*endless, 0.0)));
    setBreakDialogHandler(previous);
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_TRUE(std::isnan(nested));
    EXPECT_FALSE(app->formulas().calculationRunning());
    EXPECT_DOUBLE_EQ(Run(*quick, 0.0), 3.0);
}

TEST_F(FormulaProjectTest, ShutDownEndsTheWorker)
{
    const int before = threadCount();
    auto formula = Compile("1+2", nullptr);
    EXPECT_DOUBLE_EQ(Run(*formula, 0.0), 3.0);
    EXPECT_EQ(app->formulas().worker().liveWorkers(), 1);
    EXPECT_EQ(threadCount(), before + 1);

    app->formulas().EndCalculationWorker();
    EXPECT_EQ(app->formulas().worker().liveWorkers(), 0);
    EXPECT_TRUE(threadCountFallsTo(before));

    // The next job starts a new worker, and destruction ends it.
    EXPECT_DOUBLE_EQ(Run(*formula, 0.0), 3.0);
    EXPECT_EQ(app->formulas().worker().workersStarted(), 2);
    app.reset();
    EXPECT_TRUE(threadCountFallsTo(before));
}

} // namespace
