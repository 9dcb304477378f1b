#include "LibraryTestProject.h"

#include "formula/BreakCalcState.h"
#include "formula/CalculationWorker.h"
#include "formula/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace formula::testing {
namespace {

// A short time-out, so that the Break dialog opens at once.
constexpr std::int32_t kShortTimeoutMs = 30;

struct WorkerFixture : ::testing::Test {
    LibraryTestProject project;
    CalculationWorker worker{project};
    platform::RecursiveLock dataLock;
    CALCCONTEXT context;
    CalcJobs jobs;
    BreakDialogHandler previousHandler;

    WorkerFixture() { jobs.systemValues = project.context.systemVariableValues.data(); }
    ~WorkerFixture() override { setBreakDialogHandler(previousHandler); }

    void scriptBreakDialog(BreakDialogHandler handler) { previousHandler = setBreakDialogHandler(std::move(handler)); }

    // Presses "Stop calculation" at the first opening and lengthens the wait
    // that follows: on a busy machine the evaluator may take longer than the
    // short time-out to reach its next instruction, and a second opening
    // would press again and leave the worker behind.
    void stopAtFirstOpening(CompiledFormula& formula, int* opened = nullptr)
    {
        scriptBreakDialog([&formula, opened](BreakCalcProgress&) {
            if (opened)
                ++*opened;
            formula.outcome.code.timeoutMs = 60000;
            return true;
        });
    }

    double run(CompiledFormula& formula, double x = 0.0)
    {
        context.pCode = &formula.outcome.code;
        context.pEqData = &formula.outcome.eq;
        context.pGraph = formula.target == Target::Expression ? nullptr : &formula.graph;
        context.x = x;
        return worker.RunCalculationAndWait(context, jobs, &dataLock);
    }
    double* systemValues() { return project.context.systemVariableValues.data(); }
    void callLibrary(const char* name) { reinterpret_cast<void (*)()>(project.library->symbol(name))(); }
};

TEST(CalcTimeout, FollowsTheDurationOfThePreviousJob)
{
    struct Case {
        double seconds;
        int timeoutMs;
    } cases[] = {
        {0.0, 2000},  {1.99, 2000}, {2.0, 500},  {2.5, 500},   {3.0, 1000},
        {3.49, 1000}, {3.5, 1500},  {4.0, 1500}, {4.01, 2000}, {60.0, 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextCalcTimeoutMs(c.seconds), c.timeoutMs) << c.seconds;
}

TEST_F(WorkerFixture, ValuesAndSequencesRunOnOnePersistentWorker)
{
    auto single = project.formula("X*2");
    EXPECT_DOUBLE_EQ(run(*single, 3), 6);
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Finished);

    auto curve = project.formula("X*10+iPoint");
    const double abscissas[] = {1, 2, 3, 4};
    double values[4] = {};
    SEQUENCEJOB sequence;
    sequence.count = 4;
    sequence.xDouble = abscissas;
    sequence.values = values;
    jobs.sequence = &sequence;
    run(*curve);
    EXPECT_EQ(std::vector<double>(values, values + 4), (std::vector<double>{11, 22, 33, 44}));

    // Float abscissas in a graph of time functions whose points are the
    // model's stored times: t = x, the time index and iTime follow the point.
    auto timeCurve = project.formula("T+iTime*100+FT1*0", Target::TimeFormula);
    const float times[] = {0.5f, 1.5f};
    sequence.count = 2;
    sequence.doubleAbscissas = 0;
    sequence.xFloat = times;
    sequence.timeIndexFromPoint = 1;
    sequence.abscissasAreModelTimes = 1;
    run(*timeCurve);
    EXPECT_DOUBLE_EQ(values[0], 100.5);
    EXPECT_DOUBLE_EQ(values[1], 201.5);

    // A count of 0 is no sequence: a single value runs.
    sequence.count = 0;
    values[0] = -7;
    EXPECT_DOUBLE_EQ(run(*single, 4), 8);
    EXPECT_DOUBLE_EQ(values[0], -7);
    EXPECT_EQ(worker.workersStarted(), 1);
}

// A long sequence goes in blocks where the code allows; every value is the
// single evaluation's, also for code that reads the point number, and the
// job ends with the last point's number.
TEST_F(WorkerFixture, LongSequencesGiveTheValuesOfSingleEvaluations)
{
    constexpr int kPoints = 200; // the first point, three blocks and a short one
    std::vector<double> abscissas(kPoints), values(kPoints);
    for (int i = 0; i < kPoints; ++i)
        abscissas[i] = -2.0 + 0.02 * i;
    SEQUENCEJOB sequence;
    sequence.count = kPoints;
    sequence.xDouble = abscissas.data();
    sequence.values = values.data();
    for (const char* text : {"sin(X)*exp(-X^2)+X^3", "X*10+iPoint", "1/X"}) {
        auto curve = project.formula(text);
        jobs.sequence = &sequence;
        run(*curve);
        EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Finished) << text;
        EXPECT_EQ(systemValues()[SysIPoint], kPoints) << text;
        jobs.sequence = nullptr;
        for (int i = 0; i < kPoints; ++i) {
            systemValues()[SysIPoint] = i + 1;
            const double single = run(*curve, abscissas[i]);
            ASSERT_EQ(std::memcmp(&values[i], &single, sizeof single), 0) << text << " at " << i;
        }
    }
}

TEST_F(WorkerFixture, FittingJobSumsResidualsPerTimeGroup)
{
    auto fitting = project.formula("iStart*100+iXpoint");
    const std::int32_t timeIndices[] = {0, 0, 1};
    const double times[] = {0, 0, 1}, abscissas[] = {1, 2, 3};
    const std::int32_t groupStarts[] = {0, 2}, groupEnds[] = {1, 2};
    const double measured[] = {100, 100, 300}, weights[] = {1, 1, 0.5};
    double results[3] = {555, 555, 555};
    double sumSquares = 0, sumAbsolute = 0;
    std::int32_t nonFinite = 0;
    std::atomic<std::int32_t> stopRequest{0};
    FITJOB fit{timeIndices, times,       abscissas,    groupStarts, groupEnds, measured,    results,
               weights,     &sumSquares, &sumAbsolute, &nonFinite,  2,         &stopRequest};
    jobs.fit = &fit;
    systemValues()[SysIBase] = 1;
    systemValues()[SysNPoints] = 3;

    run(*fitting);
    EXPECT_EQ(std::vector<double>(results, results + 3), (std::vector<double>{101, 102, 301}));
    EXPECT_DOUBLE_EQ(sumSquares, 1 + 4 + 4); // residuals -1, -2 and -1 / 0.5
    EXPECT_DOUBLE_EQ(sumAbsolute, 1 + 2 + 2);
    EXPECT_EQ(nonFinite, 0);

    // The fitting's stop request ends the job after the point it was seen at,
    // without that point's residual; the later results keep their contents.
    std::fill(results, results + 3, 555);
    sumSquares = sumAbsolute = 0;
    stopRequest = 1;
    run(*fitting);
    EXPECT_EQ(std::vector<double>(results, results + 3), (std::vector<double>{101, 555, 555}));
    EXPECT_DOUBLE_EQ(sumSquares, 0);
}

TEST_F(WorkerFixture, ArrayJobRunsTheInitialiserPerElementOrOnce)
{
    TestArray& array = project.addArray("A", {3});
    project.context.initialiserDimensions = 1;
    project.context.indexNames = "i";
    auto perElement = project.formula("i*10", Target::Expression);
    ARRAYJOB arrayJob{&array.record, 0};
    jobs.array = &arrayJob;
    run(*perElement);
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Finished);
    EXPECT_DOUBLE_EQ(project.element(0, 0), 10);
    EXPECT_DOUBLE_EQ(project.element(0, 2), 30);

    // "Use same value for all elements": one evaluation, stored everywhere.
    array.record.sameValue = 1;
    run(*perElement);
    EXPECT_DOUBLE_EQ(project.element(0, 2), 10);

    // An array job runs even for code marked aborted.
    perElement->outcome.code.abortState = 2;
    array.record.sameValue = 0;
    project.setElement(0, 2, 0);
    run(*perElement);
    EXPECT_DOUBLE_EQ(project.element(0, 2), 30);
}

TEST_F(WorkerFixture, IntegrationJobIntegratesTheFormulaOverX)
{
    auto square = project.formula("X*X");
    INTEGRATIONJOB integration{-1, 0, 3};
    jobs.integration = &integration;
    EXPECT_NEAR(run(*square), 9, 1e-12);
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Finished);
    EXPECT_EQ(integration.status, 0);
    EXPECT_EQ(systemValues()[SysIER], 0);
    EXPECT_EQ(systemValues()[SysNEval], 21); // one 21-point rule is exact for a parabola
    EXPECT_LT(systemValues()[SysAbsErr], 1e-10);

    // Reversed bounds, and a singular integrand that needs extrapolation.
    auto inverseRoot = project.formula("1/sqrt(X)");
    integration = {-1, 1, 0};
    EXPECT_NEAR(run(*inverseRoot), -2, 1e-5);
    EXPECT_EQ(integration.status, 0);
    EXPECT_GT(systemValues()[SysNEval], 21);

    // An integrand that is not a number: status 10 and NaN, IER 10.
    auto undefined = project.formula("ln(X)");
    integration = {-1, -1, 1};
    EXPECT_TRUE(std::isnan(run(*undefined)));
    EXPECT_EQ(integration.status, 10);
    EXPECT_EQ(systemValues()[SysIER], 10);

    // A status that is not negative asks for nothing: NaN, the status stays.
    integration = {10, 0, 3};
    EXPECT_TRUE(std::isnan(run(*square)));
    EXPECT_EQ(integration.status, 10);

    // Without a request the formula's single value runs.
    integration = {0, 0, 3};
    EXPECT_DOUBLE_EQ(run(*square, 2), 4);

    // A sequence job comes first; the request waits for its own job.
    const double abscissas[] = {1, 2};
    double values[2] = {};
    SEQUENCEJOB sequence;
    sequence.count = 2;
    sequence.xDouble = abscissas;
    sequence.values = values;
    jobs.sequence = &sequence;
    integration = {-1, 0, 3};
    run(*square);
    EXPECT_DOUBLE_EQ(values[1], 4);
    EXPECT_EQ(integration.status, -1);
}

TEST_F(WorkerFixture, BreakDuringALongIntegralEndsItAndUsesUpTheRequest)
{
    auto slow = project.formula("i=0\nwhile (i < 1e15) i=i+1\nX");
    slow->outcome.code.timeoutMs = kShortTimeoutMs;
    int opened = 0;
    stopAtFirstOpening(*slow, &opened);
    systemValues()[SysIER] = 7;
    INTEGRATIONJOB integration{-1, 0, 1};
    jobs.integration = &integration;
    EXPECT_TRUE(std::isnan(run(*slow)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Stopped);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(slow->outcome.code.abortState, 2);
    EXPECT_EQ(integration.status, 0);
    EXPECT_EQ(systemValues()[SysIER], 7);

    // Refused at once next time, and the request is used up as well.
    integration.status = -1;
    EXPECT_TRUE(std::isnan(run(*slow)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Refused);
    EXPECT_EQ(integration.status, 0);

    // A new worker integrates the next formula.
    auto line = project.formula("2*X");
    integration = {-1, 0, 2};
    EXPECT_NEAR(run(*line), 4, 1e-12);
    EXPECT_EQ(worker.workersStarted(), 2);
}

// A library that overflows the worker's stack ends its job with a run-time
// error; the same worker takes the next job.
TEST_F(WorkerFixture, StackOverflowInsideALibraryEndsOnlyTheJob)
{
    project.addFunction("recurseForever", 1);
    auto overflowing = project.formula("recurseForever(X)");
    EXPECT_TRUE(std::isnan(run(*overflowing)));
    EXPECT_EQ(overflowing->outcome.code.errorKind, ErrorDll);
    auto line = project.formula("2*X");
    EXPECT_DOUBLE_EQ(run(*line, 3), 6);
    EXPECT_EQ(worker.workersStarted(), 1);
}

TEST_F(WorkerFixture, DataLockIsHeldForTheWholeJobExceptAFit)
{
    project.addFunction("blockUntilReleased", 0);
    auto blocking = project.formula("blockUntilReleased()");
    blocking->outcome.code.timeoutMs = kShortTimeoutMs;
    callLibrary("holdBlocked");
    bool lockedDuringJob = false;
    scriptBreakDialog([&](BreakCalcProgress& progress) {
        // Another thread cannot take the lock while the job runs.
        std::thread probe([&] {
            lockedDuringJob = !dataLock.try_lock();
            if (!lockedDuringJob)
                dataLock.unlock();
        });
        probe.join();
        callLibrary("releaseBlocked");
        BreakCalcFields fields = progress.openFields();
        while (progress.tick(fields))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
    });
    EXPECT_DOUBLE_EQ(run(*blocking), 5);
    EXPECT_TRUE(lockedDuringJob);
}

TEST_F(WorkerFixture, BreakDialogClosesItselfWhenTheJobEndsAndShowsTheJob)
{
    project.addFunction("blockUntilReleased", 0);
    auto blocking = project.formula("blockUntilReleased()");
    blocking->outcome.code.timeoutMs = kShortTimeoutMs;
    callLibrary("holdBlocked");
    context.formulaIndex = 2;
    context.graphNumber = 0;
    context.graphTitle = "Currents";
    systemValues()[SysIPoint] = 1;
    systemValues()[SysNPoints] = 1;
    int opened = 0;
    BreakCalcFields shown;
    scriptBreakDialog([&](BreakCalcProgress& progress) {
        ++opened;
        shown = progress.openFields();
        callLibrary("releaseBlocked");
        BreakCalcFields fields = shown;
        while (progress.tick(fields))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
    });
    EXPECT_DOUBLE_EQ(run(*blocking, 0.25), 5);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Finished);
    EXPECT_EQ(shown.caption, "Previous sequence was calculated longer than 2 s"); // time-out below 2000 ms
    EXPECT_EQ(shown.graph, "1: Currents");
    EXPECT_EQ(shown.formulaId, "F3");
    EXPECT_EQ(shown.points, "1 / 1");
    EXPECT_EQ(shown.seconds, "0");
    EXPECT_EQ(blocking->outcome.code.timeoutMs, 2000); // a short job: the full time-out again
}

// The Break dialog's modal loop serves the windows, which may ask for another
// job: it cannot run before the one waited for ends, and it leaves that job's
// records alone.
TEST_F(WorkerFixture, JobAskedForFromWithinTheBreakDialogIsRefused)
{
    project.addFunction("blockUntilReleased", 0);
    auto blocking = project.formula("blockUntilReleased()");
    blocking->outcome.code.timeoutMs = kShortTimeoutMs;
    callLibrary("holdBlocked");
    auto other = project.formula("X*3");
    double values[2] = {7, 7};
    double nested = 0;
    int opened = 0;
    scriptBreakDialog([&](BreakCalcProgress&) {
        ++opened;
        CALCCONTEXT inner;
        inner.pCode = &other->outcome.code;
        inner.pEqData = &other->outcome.eq;
        inner.x = 2;
        const double abscissas[] = {1, 2};
        SEQUENCEJOB sequence;
        sequence.count = 2;
        sequence.xDouble = abscissas;
        sequence.values = values;
        CalcJobs innerJobs;
        innerJobs.sequence = &sequence;
        nested = worker.RunCalculationAndWait(inner, innerJobs, &dataLock);
        EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Refused);
        callLibrary("releaseBlocked");
        // On a busy machine the released job may need longer than the short
        // time-out to end; a second opening would count twice.
        blocking->outcome.code.timeoutMs = 60000;
        return false;
    });
    EXPECT_DOUBLE_EQ(run(*blocking), 5);
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Finished);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(std::isnan(nested));
    EXPECT_EQ(values[0], 7); // nothing of the refused job was written
    EXPECT_EQ(values[1], 7);
    EXPECT_EQ(other->outcome.code.abortState, 0);
    // Afterwards it runs as any job.
    EXPECT_DOUBLE_EQ(run(*other, 2), 6);
}

TEST_F(WorkerFixture, FirstBreakStopsTheEvaluatorAndMarksTheCodeAborted)
{
    auto endless = project.formula("i=0\nwhile (1) i=i+1\ni");
    endless->outcome.code.timeoutMs = kShortTimeoutMs;
    int opened = 0;
    stopAtFirstOpening(*endless, &opened);
    const double abscissas[] = {1, 2, 3};
    double values[3] = {7, 7, 7};
    SEQUENCEJOB sequence;
    sequence.count = 3;
    sequence.xDouble = abscissas;
    sequence.values = values;
    jobs.sequence = &sequence;

    EXPECT_TRUE(std::isnan(run(*endless)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Stopped);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(endless->outcome.code.abortState, 2);
    EXPECT_EQ(endless->outcome.code.timeoutMs, 2000);
    for (double v : values)
        EXPECT_TRUE(std::isnan(v)); // from the point being computed on

    // The aborted code is refused at once, without a dialog.
    std::fill(values, values + 3, 7.0);
    EXPECT_TRUE(std::isnan(run(*endless)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Refused);
    EXPECT_EQ(opened, 1);
    for (double v : values)
        EXPECT_TRUE(std::isnan(v));

    // The next job starts a new worker.
    jobs.sequence = nullptr;
    auto plain = project.formula("X+1");
    EXPECT_DOUBLE_EQ(run(*plain, 1), 2);
    EXPECT_EQ(worker.workersStarted(), 2);
}

TEST_F(WorkerFixture, AbortWhileASimulationRunsGivesState3)
{
    CalcWaitHooks hooks;
    hooks.simulationOrFitRunning = [] { return true; };
    worker.setHooks(hooks);
    auto endless = project.formula("i=0\nwhile (1) i=i+1\ni");
    endless->outcome.code.timeoutMs = kShortTimeoutMs;
    stopAtFirstOpening(*endless);
    EXPECT_TRUE(std::isnan(run(*endless)));
    EXPECT_EQ(endless->outcome.code.abortState, 3);
}

TEST_F(WorkerFixture, SecondBreakAbandonsAWorkerStuckInALibraryCall)
{
    project.addFunction("blockUntilReleased", 0);
    project.declareSubroutine("hang", "", {}, "z=1\nblockUntilReleased()");
    project.compileSubroutines();
    auto stuck = project.formula("y=2\nhang()");
    stuck->outcome.code.timeoutMs = kShortTimeoutMs;
    callLibrary("holdBlocked");
    int opened = 0, stopPressed = 0;
    CalcWaitHooks hooks;
    hooks.stopPressed = [&] { ++stopPressed; };
    worker.setHooks(hooks);
    // The first press must find the worker inside the library: on a busy
    // machine it may not have reached the call when the dialog opens.
    auto inside = reinterpret_cast<int (*)()>(project.library->symbol("insideBlockedCall"));
    scriptBreakDialog([&](BreakCalcProgress&) {
        while (!inside())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ++opened > 0;
    });

    EXPECT_TRUE(std::isnan(run(*stuck)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Abandoned);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(stopPressed, 2);
    EXPECT_EQ(stuck->outcome.code.abortState, 2);
    EXPECT_FALSE(worker.calculationRunning());
    // The formula and the subroutine show where they were cut off: at the
    // call of line 2 in each.
    for (const OPDATA* code : {&stuck->outcome.code, &project.subroutineCode[0].code}) {
        ASSERT_GE(code->curPos, 0);
        EXPECT_EQ(code->instructions[static_cast<size_t>(code->curPos)].srcLine, 1);
        EXPECT_EQ(RuntimeErrorText(*code, -1, project.context),
                  "Execution of the program was interrupted at the highlighted line.");
    }

    // The next job runs on a new worker while the old one still hangs.
    auto plain = project.formula("X*3");
    EXPECT_DOUBLE_EQ(run(*plain, 2), 6);
    EXPECT_EQ(worker.workersStarted(), 2);
    EXPECT_EQ(worker.liveWorkers(), 2);

    // Released, the abandoned worker sees its stop word and ends.
    callLibrary("releaseBlocked");
    for (int i = 0; i < 1000 && worker.liveWorkers() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(worker.liveWorkers(), 1);
    worker.EndCalculationWorker();
    EXPECT_EQ(worker.liveWorkers(), 0);
}

// Within a long step of the application the wait runs the step's events, and
// a stop the application wants (the program closes) ends the job as a first
// "Stop calculation" does, without the dialog; no job starts meanwhile.
TEST_F(WorkerFixture, WithinALongStepTheWaitPumpsAndAWantedStopEndsTheJobUnasked)
{
    auto endless = project.formula("i=0\nwhile (1) i=i+1\ni");
    int pumps = 0, opened = 0;
    bool stop = false;
    CalcWaitHooks hooks;
    hooks.pumpEvents = [&] {
        stop = ++pumps == 3;
        return true;
    };
    hooks.stopWanted = [&] { return stop; };
    worker.setHooks(hooks);
    scriptBreakDialog([&](BreakCalcProgress&) { return ++opened > 0; });

    EXPECT_TRUE(std::isnan(run(*endless)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Stopped);
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(endless->outcome.code.abortState, 2);

    auto plain = project.formula("X+1");
    EXPECT_TRUE(std::isnan(run(*plain, 1)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Refused);
    stop = false;
    EXPECT_DOUBLE_EQ(run(*plain, 1), 2);
    EXPECT_EQ(worker.workersStarted(), 2);
}

// The stop is wanted while the Break dialog shows: it closes itself, and a
// worker stuck in a library call is left behind at the next time-out without
// a second dialog.
TEST_F(WorkerFixture, AWantedStopClosesTheBreakDialogAndLeavesAStuckWorkerBehind)
{
    project.addFunction("blockUntilReleased", 0);
    auto stuck = project.formula("blockUntilReleased()");
    stuck->outcome.code.timeoutMs = kShortTimeoutMs;
    callLibrary("holdBlocked");
    bool stop = false;
    CalcWaitHooks hooks;
    hooks.stopWanted = [&] { return stop; };
    worker.setHooks(hooks);
    int opened = 0, ticks = 0;
    scriptBreakDialog([&](BreakCalcProgress& progress) {
        ++opened;
        BreakCalcFields fields = progress.openFields();
        while (progress.tick(fields)) {
            stop = ++ticks == 3;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false; // closed by itself
    });

    EXPECT_TRUE(std::isnan(run(*stuck)));
    EXPECT_EQ(worker.lastOutcome(), CalcOutcome::Abandoned);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(stuck->outcome.code.abortState, 2);
    callLibrary("releaseBlocked");
    for (int i = 0; i < 1000 && worker.liveWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(worker.liveWorkers(), 0);
}

// The deepest allowed chain of subroutine calls runs on the worker's stack;
// the library function at its bottom tells how deep the stack went.
TEST_F(WorkerFixture, ThousandNestedSubroutineCallsFitTheWorkerStack)
{
    project.addFunction("stackAddress", 0);
    project.declareSubroutine("down", "n", {kFormalValue},
                              // Slots are shared by all levels: the bottom test comes first.
                              "r=0\nif (n<=1) r=stackAddress()\nif (n>1) r=down(n-1)\nr");
    project.compileSubroutines();
    ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
    auto shallow = project.formula("down(1)");
    auto deep = project.formula("down(1000)");
    const double top = run(*shallow);
    const double bottom = run(*deep);
    const double bytes = top - bottom;
    EXPECT_FALSE(hasRuntimeError(deep->outcome.code)) << RuntimeErrorText(deep->outcome.code, -1, project.context);
    ASSERT_TRUE(std::isfinite(bytes));
    EXPECT_GT(bytes, 0);
    // A wide margin for the frames above and below the chain.
    EXPECT_LT(bytes, kCalcWorkerStackBytes / 4);
    RecordProperty("StackBytesPerCallLevel", static_cast<int>(bytes / 999));
    std::printf("stack use per subroutine call level: %.0f bytes\n", bytes / 999);
}

TEST(BreakCalcState, CaptionFollowsTheTimeOutAndSwitchesAfterTwoSeconds)
{
    OPDATA code;
    CALCCONTEXT context;
    CalcJob job;
    job.started = std::chrono::steady_clock::now();

    code.timeoutMs = 2000;
    job.pointCount = 1;
    EXPECT_EQ(BreakCalcState(job, context, code, "%g").openFields().caption,
              "Calculation time of a formula value exceeds 2 s");
    job.pointCount = 2;
    EXPECT_EQ(BreakCalcState(job, context, code, "%g").openFields().caption,
              "Calculation time of a sequence of values exceeds 2 s");

    code.timeoutMs = 500;
    BreakCalcState early(job, context, code, "%g");
    BreakCalcFields fields = early.openFields();
    EXPECT_EQ(fields.caption, "Previous sequence was calculated longer than 2 s");
    ASSERT_TRUE(early.tick(fields));
    EXPECT_EQ(code.timeoutMs, 500); // not yet 2 s
    job.started -= std::chrono::milliseconds(2100);
    ASSERT_TRUE(early.tick(fields));
    EXPECT_EQ(fields.caption, "Calculation time of a sequence of values exceeds 2 s");
    EXPECT_EQ(code.timeoutMs, 2000);
    EXPECT_EQ(fields.seconds, "2");

    job.done = true;
    EXPECT_FALSE(early.tick(fields));
}

} // namespace
} // namespace formula::testing
