#include "formula/testing/EvalTestProject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace formula::testing {
namespace {

struct ValueCase {
    const char* text;
    double x;
    double expected; // NaN: the result is NaN
};

class EvaluatorValues : public ::testing::TestWithParam<ValueCase> { };

TEST_P(EvaluatorValues, ComputesTheFormulaValue)
{
    const ValueCase& c = GetParam();
    EvalTestProject project;
    auto formula = compileFormula(project, c.text);
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << c.text << ": " << formula->outcome.eq.message;
    Evaluator evaluator(project);
    double value = evaluate(evaluator, *formula, c.x);
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(value)) << c.text << " gave " << value;
    else
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    EXPECT_FALSE(hasRuntimeError(formula->outcome.code));
    EXPECT_EQ(formula->outcome.code.activations, 0);
    EXPECT_EQ(formula->outcome.code.curPos, -1);
}

const double kNaN = std::nan("");

INSTANTIATE_TEST_SUITE_P(
    OperatorsAndControlFlow, EvaluatorValues,
    ::testing::Values(ValueCase{"X+2*3", 1, 7}, ValueCase{"(X-1)/4", 3, 0.5}, ValueCase{"2^X", 10, 1024},
                      ValueCase{"sin(X)*exp(-X^2)+X^3", 0.5, std::sin(0.5) * std::exp(-0.25) + 0.125},
                      ValueCase{"X>1", 2, 1}, ValueCase{"X<=1", 2, 0}, ValueCase{"X==2", 2, 1}, ValueCase{"X!=2", 2, 0},
                      ValueCase{"0/0", 0, kNaN}, ValueCase{"(0/0)==(0/0)", 0, 0}, ValueCase{"(0/0)!=(0/0)", 0, 1},
                      ValueCase{"y=3\ny*X", 2, 6}, ValueCase{"if (X>1) y=1\nelse y=2\ny", 2, 1},
                      ValueCase{"if (X>1) y=1\nelse y=2\ny", 0, 2},
                      ValueCase{"if (0/0) y=5\nelse y=7\ny", 0, 5}, // a NaN condition enters the if part
                      ValueCase{"s=0\ni=1\nwhile (i<=X) {\ns=s+i\ni=i+1\n}\ns", 100, 5050},
                      ValueCase{"s=0\ni=0\nwhile (i<3) {\nj=0\nwhile (j<4) {\ns=s+1\nj=j+1\n}\ni=i+1\n}\ns", 0, 12},
                      ValueCase{"if (X>0) {\nif (X>5) y=2\nelse y=1\n}\nelse y=0\ny", 3, 1},
                      ValueCase{"y=1\nReturn(X*10)\ny=5", 2, 20}));

TEST(Evaluator, CodeWithoutInstructionsYieldsTheTime)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "T+1");
    Evaluator evaluator(project);
    EvalRequest request;
    request.code = &formula->outcome.code;
    request.graph = &formula->graph;
    request.x = 0;
    request.t = 4;
    evaluator.Evaluate(request);
    EXPECT_DOUBLE_EQ(request.result, 5);
}

TEST(Evaluator, BindsModelDataOfACoordinateGraph)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "FX2+FT1+T");
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    // Time index 3: t = 30, FT1 = 130, FX2 = 2000 + x + 3.
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0.5, 3), 2003.5 + 130 + 30);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 1.5, 3), 2004.5 + 130 + 30);
}

TEST(Evaluator, TimeGraphInterpolatesOnlyWhenTheTimeChanges)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "FT2*1+T", Target::TimeFormula);
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 5), 205 + 5);
    EXPECT_EQ(project.ftCalls, 1);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 5), 210);
    EXPECT_EQ(project.ftCalls, 1);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 6), 212);
    EXPECT_EQ(project.ftCalls, 2);
}

TEST(Evaluator, TimeGraphRecomputesFxAfterXIsAssigned)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "X=2\na=FX1\nX=3\na+FX1", Target::TimeFormula);
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    // FX1 at x with time index -1: 1000 + x - 1.
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0), (1000 + 2 - 1) + (1000 + 3 - 1));
}

TEST(Evaluator, SystemVariablesComeFromTheSharedTable)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "iPoint*10+nPoints");
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    project.context.systemVariableValues[SysIPoint] = 4;
    project.context.systemVariableValues[SysNPoints] = 7;
    Evaluator evaluator(project);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0), 47);
}

TEST(Evaluator, FreeCurvesAreReadAtEveryPoint)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "FC2+0");
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 3), -6);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 4), -8);
}

// A fresh code object has bound no time yet: its first run binds the model
// data and free curves also at t = 0, the time a new table would show.
TEST(Evaluator, TheFirstRunBindsModelDataAndFreeCurvesAtTimeZero)
{
    struct ShiftedCurves : EvalTestProject {
        double freeCurveAt(const FormulaGraph*, int curve, double x) const override { return 4.0 * (curve + 1) + x; }
    };
    struct Case {
        const char* text;
        Target target;
        int timeIndex;
        double expected;
    };
    const Case cases[] = {
        {"FC1+0", Target::TimeFormula, -1, 4},
        {"FT1+0", Target::TimeFormula, -1, 100},
        {"FT2+0", Target::CoordinateFormula, 0, 200},
    };
    for (const Case& c : cases) {
        ShiftedCurves project;
        auto formula = compileFormula(project, c.text, c.target);
        ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
        Evaluator evaluator(project);
        EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0, c.timeIndex), c.expected) << c.text;
    }
}

TEST(Evaluator, StopFlagEndsALongLoopAndKeepsThePosition)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "i=0\nwhile (1) i=i+1\ni");
    ASSERT_FALSE(formula->outcome.eq.errorFlag);
    Evaluator evaluator(project);
    std::atomic<bool> stop{false};
    EvalRequest request;
    request.code = &formula->outcome.code;
    request.graph = &formula->graph;
    request.stop = &stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    EvalStatus status = evaluator.Evaluate(request);
    stopper.join();
    EXPECT_EQ(status, EvalStatus::Stopped);
    EXPECT_TRUE(std::isnan(request.result));
    EXPECT_EQ(formula->outcome.code.activations, 1);
    EXPECT_GE(formula->outcome.code.curPos, 0);
    formula->outcome.code.Reset();
    EXPECT_EQ(formula->outcome.code.activations, 0);
}

// An evaluator on private tables always takes the activation and the walk.
// One text compiled twice: evaluated as straight code on the code's own
// tables, and walked on private ones (which never run straight).
struct StraightAndWalked {
    std::unique_ptr<CompiledFormula> straight, walked;
    Evaluator shared, privateTables;

    StraightAndWalked(EvalTestProject& project, const char* text)
        : straight(compileFormula(project, text))
        , walked(compileFormula(project, text))
        , shared(project)
        , privateTables(project, ValueTables::Private)
    {
    }
    // The bits of both evaluations at x.
    std::pair<std::uint64_t, std::uint64_t> Bits(double x, int timeIndex = -1)
    {
        return {std::bit_cast<std::uint64_t>(evaluate(shared, *straight, x, timeIndex)),
                std::bit_cast<std::uint64_t>(evaluate(privateTables, *walked, x, timeIndex))};
    }
};

TEST(Evaluator, StraightCodeGivesTheWalksResultsBitForBit)
{
    const char* const texts[] = {
        "sin(X)*exp(-X^2)+X^3",
        "pi=3.14159265358979\n(X^2/sin(2*pi/(X+3)))-X/2",
        "y=X\ny=y*y-1\nz=arctg2(y,X)+sqrt(y*y)\nz-y^3",
        "FX2+FT1+FC1*T",
        "X>1",
        // Two NaNs of opposite signs: the first operand's passes on, also
        // where the second is the value the step before computed.
        "abs(0/0)+sqrt(-1-X*X)",
        "abs(0/0)*ln(-1-X*X)",
        "X^2.5+X^X+(X+1)^3",
        // T: the request's time, or the stored time of its time index.
        "X+T*2",
    };
    const double xs[] = {0.5, -2.25, 1e-300, 1e300, 0.0, std::numeric_limits<double>::infinity(), std::nan("")};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EvalTestProject project;
        StraightAndWalked both(project, text);
        ASSERT_FALSE(both.straight->outcome.eq.errorFlag) << both.straight->outcome.eq.message;
        EXPECT_EQ(both.straight->outcome.code.straight, 1);
        for (const double x : xs) {
            for (const int timeIndex : {-1, 2}) {
                const auto [straight, walked] = both.Bits(x, timeIndex);
                EXPECT_EQ(straight, walked) << x << " " << timeIndex;
            }
        }
        EXPECT_EQ(both.straight->outcome.code.curPos, -1);
    }
    EvalTestProject project;
    EXPECT_EQ(compileFormula(project, "s=0\nwhile (s<3) s=s+1\ns")->outcome.code.straight, 0);
    EXPECT_EQ(compileFormula(project, "Sum(i, i, 1, 10)")->outcome.code.straight, 0);
}

// Straight code keeps the value of a function or power whose operands do
// not depend on X: the next run computes it again as soon as one operand's
// bits changed, also from 0 to -0 or between NaNs, as the walk would.
TEST(Evaluator, StraightCodeComputesAKeptValueAgainWhenAnOperandChanges)
{
    const char* const texts[] = {
        "X/sin(g)+g^2+h^3",
        "pi=3.14159265358979\n(g^2/sin(2*pi/h))-g/2+X",
        "y=g*h\nexp(y)+y^h+arctg2(y,X)",
    };
    const double values[][2] = {{1.5, 3.0},  {1.5, 3.0},  {2.0, 3.0},          {2.0, -0.5},          {0.0, 2.0},
                                {-0.0, 2.0}, {-0.0, 2.0}, {std::nan(""), 2.0}, {-std::nan(""), 2.0}, {1.5, 3.0}};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EvalTestProject project;
        project.context.globals = {"g", "h"};
        project.context.globalValues = {0.0, 0.0};
        StraightAndWalked both(project, text);
        ASSERT_FALSE(both.straight->outcome.eq.errorFlag) << both.straight->outcome.eq.message;
        ASSERT_EQ(both.straight->outcome.code.straight, 1);
        for (const auto& gh : values) {
            project.context.globalValues[0] = gh[0];
            project.context.globalValues[1] = gh[1];
            const auto [straight, walked] = both.Bits(0.75);
            EXPECT_EQ(straight, walked) << gh[0] << " " << gh[1];
        }
    }
}

// Every kind of step with its operands from every source the run tells
// apart (an address, the value the step before left, X), also where X's place
// is taken by a parameter (the steps that keep their value): operators that
// do not commute show an operand taken from the wrong place.
TEST(Evaluator, StraightCodeMatchesTheWalkForEveryOperandSource)
{
    // Operators: (first, second) from (address, address), (address, last),
    // (address, V), (last, address), (last, last), (last, V), (V, address),
    // (V, last), (V, V).
    const char* const operatorShapes[] = {
        "y=V+1\nz=V*2\nw=X\ny@z",
        "(V+1)@(V+2)",
        "1.25@V",
        "(V+1)@1.25",
        "y=V+1\ny@y",
        "(V+1)@V",
        "V@1.25",
        "V@(V+1)",
        "V@V",
        // A function or a power of 2 or 3 of V, of the last value and of an
        // address, then an operator with an address on either side.
        "sin(V)@1.25",
        "1.25@sin(V+1)",
        "V^2@1.25",
        "1.25@(V+1)^2",
        "y=V+1\nz=X*2\ny^3@z",
        "y=V+1\nz=X*2\nz@sin(y)",
    };
    // Functions and the powers of 2 and 3 of V, of the last value and of an
    // address; assignments of V, of the last value and of an address.
    const char* const otherShapes[] = {
        "sin(V)", "sin(V+1)", "y=V+1\nz=X*2\nsin(y)+z", "V^2",      "(V+1)^2",  "y=V+1\nz=X*2\ny^2+z",
        "V^3",    "(V+1)^3",  "y=V+1\nz=X*2\ny^3+z",    "y=V\ny+1", "y=V+1\ny", "y=g\nz=V\ny+z",
    };
    std::vector<std::string> texts;
    for (const char* variable : {"X", "g"}) {
        const auto written = [&](std::string text, char op) {
            for (std::size_t at; (at = text.find_first_of("V@")) != std::string::npos;)
                text.replace(at, 1, text[at] == 'V' ? std::string(variable) : std::string(1, op));
            return text;
        };
        for (const char op : std::string("+-*/^"))
            for (const char* shape : operatorShapes)
                texts.push_back(written(shape, op));
        for (const char* shape : otherShapes)
            texts.push_back(written(shape, ' '));
    }
    const double xs[] = {0.5, -2.25, 3.0, 0.0, std::nan("")};
    // The run built for fused multiply-add and the baseline's.
    for (const bool fused : {true, false}) {
        UseFusedStraightRun(fused);
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + (fused ? " (fused)" : " (baseline)"));
            EvalTestProject project;
            project.context.globals = {"g"};
            project.context.globalValues = {0.75};
            StraightAndWalked both(project, text.c_str());
            ASSERT_FALSE(both.straight->outcome.eq.errorFlag) << both.straight->outcome.eq.message;
            ASSERT_EQ(both.straight->outcome.code.straight, 1);
            for (const double x : xs) {
                const auto [straight, walked] = both.Bits(x);
                EXPECT_EQ(straight, walked) << x;
            }
        }
    }
    UseFusedStraightRun(true);
}

// Steps that one build of the run ran last are run by the other as they
// are by their own: each run finds the steps taken by the other and
// fills in its own cases before it jumps.
TEST(Evaluator, StraightCodeRunsByEitherBuildOfTheRunInTurn)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "y=X+1\nsin(X)*exp(-y^2)+X^3-y/2");
    ASSERT_EQ(formula->outcome.code.straight, 1);
    Evaluator fused(project);
    UseFusedStraightRun(false);
    Evaluator baseline(project);
    UseFusedStraightRun(true);
    Evaluator walked(project, ValueTables::Private);
    for (const double x : {0.5, -2.25, 0.75}) {
        const double expected = evaluate(walked, *formula, x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(evaluate(fused, *formula, x)), std::bit_cast<std::uint64_t>(expected));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(evaluate(baseline, *formula, x)),
                  std::bit_cast<std::uint64_t>(expected));
    }
}

TEST(Evaluator, AStopBeforeStraightCodeStopsItAsTheWalkWould)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "y=X*2\ny+1");
    ASSERT_EQ(formula->outcome.code.straight, 1);
    Evaluator evaluator(project);
    std::atomic<bool> stop{true};
    EvalRequest request{.x = 3, .graph = &formula->graph, .code = &formula->outcome.code, .stop = &stop};
    EXPECT_EQ(evaluator.Evaluate(request), EvalStatus::Stopped);
    EXPECT_TRUE(std::isnan(request.result));
    EXPECT_EQ(formula->outcome.code.activations, 1);
    formula->outcome.code.Reset();
    stop = false;
    EXPECT_EQ(evaluator.Evaluate(request), EvalStatus::Done);
    EXPECT_EQ(request.result, 7);
}

// A stop that comes after the check before a run of straight code (here
// while the free curve is bound) cuts the run off at its end, the position
// at which the walk cuts off a run that the stop meets while it runs.
TEST(Evaluator, AStopDuringStraightCodeCutsItOffAtItsEnd)
{
    struct StoppingProject : EvalTestProject {
        std::atomic<bool>* stop = nullptr;
        double freeCurveAt(const FormulaGraph* graph, int curve, double x) const override
        {
            stop->store(true);
            return EvalTestProject::freeCurveAt(graph, curve, x);
        }
    };
    StoppingProject project;
    std::atomic<bool> stop{false};
    project.stop = &stop;
    auto formula = compileFormula(project, "y=X*2\nFC1+y");
    ASSERT_EQ(formula->outcome.code.straight, 1);
    Evaluator evaluator(project);
    EvalRequest request{.x = 3, .graph = &formula->graph, .code = &formula->outcome.code, .stop = &stop};
    EXPECT_EQ(evaluator.Evaluate(request), EvalStatus::Stopped);
    EXPECT_TRUE(std::isnan(request.result));
    EXPECT_EQ(formula->outcome.code.activations, 1);
    EXPECT_EQ(formula->outcome.code.curPos, formula->outcome.code.nInstr - 1);
    // With the stop not set during the run, the next one ends normally.
    formula->outcome.code.Reset();
    stop = false;
    std::atomic<bool> elsewhere{false};
    project.stop = &elsewhere;
    EXPECT_EQ(evaluator.Evaluate(request), EvalStatus::Done);
    EXPECT_EQ(request.result, 3.0);
    EXPECT_EQ(formula->outcome.code.curPos, -1);
}

TEST(Evaluator, SpecialBuiltInsNotYetAvailableReportARuntimeError)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "Sum(i*X,i,1,3)+1");
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    EXPECT_TRUE(std::isnan(evaluate(evaluator, *formula, 2)));
    EXPECT_EQ(formula->outcome.code.errorKind, ErrorBuiltIn);
    EXPECT_EQ(RuntimeErrorText(formula->outcome.code, -1, project.context),
              "Runtime error when executing the built-in function \"Sum\"");
}

TEST(Evaluator, NestedSpecialBuiltInsBeyondTwentyRecordKind6)
{
    // A handler that runs its inner expression: a stand-in for Sum.
    SetSpecialHandler(OpSum, [](Evaluator& evaluator, Activation& activation, int, int position) {
        const Instruction& instruction = activation.frame.code->instructions[position];
        double value = 0;
        EvalStatus status = evaluator.EvaluateRange(activation, instruction.innerStart, position - 1, value);
        activation.values[instruction.resultSlot] = value;
        return status;
    });
    EvalTestProject project;
    auto nested = [](int depth) {
        std::string text = "X";
        for (int i = 0; i < depth; ++i)
            text = "Sum(" + text + ",i" + std::to_string(i) + ",1,1)";
        return text;
    };
    auto twenty = compileFormula(project, nested(20));
    auto more = compileFormula(project, nested(21));
    ASSERT_FALSE(twenty->outcome.eq.errorFlag) << twenty->outcome.eq.message;
    Evaluator evaluator(project);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *twenty, 3), 3);
    EXPECT_TRUE(std::isnan(evaluate(evaluator, *more, 3)));
    EXPECT_EQ(more->outcome.code.errorKind, ErrorNesting);
    EXPECT_EQ(RuntimeErrorText(more->outcome.code, -1, project.context),
              "Runtime error: number of nested calls to built-in integration, summation or iteration functions "
              "exceeds 20.");
    SetSpecialHandler(OpSum, nullptr);
}

TEST(Evaluator, OneCodeObjectEvaluatesOnTwoThreadsAtOnce)
{
    EvalTestProject project;
    auto formula = compileFormula(project, "s=0\ni=0\nwhile (i<20) {\ns=s+X*i\ni=i+1\n}\ns");
    ASSERT_FALSE(formula->outcome.eq.errorFlag);
    auto run = [&](double x, int& wrong) {
        Evaluator evaluator(project, ValueTables::Private);
        for (int n = 0; n < 20000; ++n)
            if (evaluate(evaluator, *formula, x + n % 7) != 190 * (x + n % 7))
                ++wrong;
    };
    int wrong1 = 0, wrong2 = 0;
    std::thread first([&] { run(1, wrong1); });
    std::thread second([&] { run(1000, wrong2); });
    first.join();
    second.join();
    EXPECT_EQ(wrong1, 0);
    EXPECT_EQ(wrong2, 0);
    EXPECT_EQ(formula->outcome.code.activations, 0);
}

} // namespace
} // namespace formula::testing
