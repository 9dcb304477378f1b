/*
 * Checks, through compiled formula text, the built-ins that evaluate an argument repeatedly (sums,
 * integrals, root search) and those that work on whole arrays. The fixture installs them before
 * each test and removes them afterwards; its one project keeps arrays, globals and system values
 * between the runs of a test. run compiles, evaluates and fails on a runtime error, unless the
 * test passes a string to receive the text. The test of stopping builds its own request instead,
 * so that a second thread can end the evaluation.
 */
#include "formula/testing/EvalTestProject.h"

#include "formula/SpecialBuiltIns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>

namespace formula::testing {
namespace {

// The project's system values are where compiled code reads IER, AbsErr and
// nEval.
class SpecialProject : public EvalTestProject {
public:
    // Arrays are numbered in the order they are added: Avec is 0, Counts 3, Mat 4. Tests address
    // them by these numbers, so a new array belongs at the end.
    SpecialProject()
    {
        addDoubles("Avec", {1, 2, 3, 4});
        addDoubles("Data", {0, 1.5, 3, 4});
        addDoubles("Edges", {1, 2, 3});
        addDoubles("Counts", {5, 5, 5});
        addDoubles("Mat", {4, 7, 2, 6}, {2, 2});
        addDoubles("Sing", {1, 2, 2, 4}, {2, 2});
        addDoubles("Unsorted", {3, 1, 2});
        addArray("Flt", {2, 2}, ElementFloat);
    }
    double* systemValues() override { return context.systemValues(); }
    double systemValue(int slot) { return context.systemVariableValues[slot]; }

    void addDoubles(std::string name, std::vector<double> values, std::vector<std::uint32_t> extents = {})
    {
        // Without extents the array is one-dimensional and as long as the list. Given extents must
        // have room for the whole list, as the values are stored by flat index.
        if (extents.empty())
            extents = {static_cast<std::uint32_t>(values.size())};
        addArray(std::move(name), extents);
        // The array just added is the last one, which gives the number setElement needs.
        for (size_t i = 0; i < values.size(); ++i)
            setElement(static_cast<int>(arrays.size()) - 1, static_cast<int>(i), values[i]);
    }
};

class SpecialBuiltIns : public ::testing::Test {
protected:
    void SetUp() override { InstallSpecialBuiltIns(); }
    void TearDown() override { RemoveSpecialBuiltIns(); }

    std::unique_ptr<CompiledFormula> compile(const std::string& text)
    {
        auto formula = compileFormula(project, text);
        // This is an EXPECT because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one. A formula with a compile error is therefore
        // still handed back to the caller.
        EXPECT_FALSE(formula->outcome.eq.errorFlag) << text << ": " << formula->outcome.eq.message;
        return formula;
    }
    double run(const std::string& text, std::string* error = nullptr)
    {
        auto formula = compile(text);
        Evaluator evaluator(project);
        double value = evaluate(evaluator, *formula, 0.0);
        std::string message = RuntimeErrorText(formula->outcome.code, -1, project.context);
        // A caller that takes the text checks it itself; for the others any message is a failure.
        if (error)
            *error = message;
        else
            EXPECT_EQ(message, "") << text;
        return value;
    }

    SpecialProject project;
};

struct ValueCase {
    const char* text;
    double expected;
    double tolerance;
};

TEST_F(SpecialBuiltIns, ComputeKnownValues)
{
    const double pi = std::numbers::pi;
    // Sum rounds its limits half away from zero (2.5 to 3, -1.5 to -2) and also runs downwards: 3
    // to 1 gives 6. Iter yields the last value, so i*i up to 4 is 16. Sum2 takes its direction
    // from the limits, not from the sign of the step: 0, 0.25, 0.5, 0.75 and 1 add up to 2.5
    // either way. For Intw a last argument of 1 selects the cosine as weight, while 2 and 7 both
    // give the sine.
    const ValueCase cases[] = {
        {"Sum(i, i, 1, 4)", 10, 0},
        {"Sum(i, i, 3, 1)", 6, 0},
        {"Sum(i, i, 2.5, 2.5)", 3, 0},
        {"Sum(i, i, -1.5, -1.5)", -2, 0},
        {"Sum(2, i, 1, 3)", 6, 0},
        {"Iter(i*i, i, 1, 4)", 16, 0},
        {"Iter(i, i, 4, 2)", 2, 0},
        {"Sum2(i, i, 0, 1, 0.25)", 2.5, 0},
        {"Sum2(i, i, 0, 1, -0.25)", 2.5, 0},
        {"Sum2(i, i, 1, 0, 0.5)", 1.5, 0},
        {"Sum(Sum(i*j, j, 1, 2), i, 1, 3)", 18, 0},
        {"Int(u*u, u, 0, 1)", 1.0 / 3, 1e-12},
        {"Int(u, u, 1, 0)", -0.5, 1e-12},
        // Written in lower case, a bare name or constant is no instruction of
        // its own: the integrand is the argument's value all the same.
        {"int(u, u, 0, 1)", 0.5, 1e-12},
        {"intw(2, u, 0, 1, 0, 1)", 2, 1e-12},
        {"Int2(1/sqrt(u), u, 0, 1, 0, 1e-10, 100)", 2, 1e-9},
        {"Int(Int(u*v, v, 0, 1), u, 0, 1)", 0.25, 1e-10},
        {"Inti(exp(-u), u, 0, 0)", 1, 1e-8},
        {"Inti(exp(u), u, 0, -0.4)", 1, 1e-8},
        {"Inti(exp(-u*u), u, 7, 3)", std::sqrt(pi), 1e-8},
        {"Inti(exp(-u*u), u, 7, -3)", std::sqrt(pi), 1e-8},
        {"Inti2(exp(-u), u, 1, 1, 0, 1e-10, 50)", std::exp(-1.0), 1e-12},
        {"Intw(u, u, 0, 1, 20, 1)", std::sin(20.0) / 20 + (std::cos(20.0) - 1) / 400, 1e-9},
        {"Intw(u, u, 0, 1, 20, 7)", -std::cos(20.0) / 20 + std::sin(20.0) / 400, 1e-9},
        {"Intw2(u, u, 0, 1, -20, 2, 0, 1e-10, 100, 10)", std::cos(20.0) / 20 - std::sin(20.0) / 400, 1e-11},
        {"Intw(u, u, 0, 1, 0, 2)", 0, 0},
        {"Root(u*u-2, u, 0, 2)", std::sqrt(2.0), 3e-9},
        {"Root(u-1, u, 0, 3)", 1, 0},
        {"Root2(u*u-2, u, 0, 2, 1e-14, 0, loc(s))", std::sqrt(2.0), 1e-13},
        {"Root(Int(v, v, 0, u)-2, u, 0, 5)", 2, 1e-8},
        {"Size(loc(Avec))", 4, 0},
        {"Size(loc(Avec[2]))", 3, 0},
        {"Size(loc(Mat))", 2, 0},
        {"Size2(loc(Mat), 1)", 2, 0},
        {"Size2(loc(Mat), 2)", 2, 0},
        {"Size2(loc(Mat), 3)", 0, 0},
        {"Size2(loc(Mat), 0)", 0, 0},
        {"Find(0.5, loc(Avec), 1)", 0, 0},
        {"Find(1, loc(Avec), 1)", 1, 0},
        {"Find(2.5, loc(Avec), 4)", 2, 0},
        {"Find(4, loc(Avec), 1)", 4, 0},
        {"Find(9, loc(Avec), 1)", 4, 0},
        {"Find2(3.5, loc(Avec), 1, 2, 2)", 2, 0},
        {"Find2(3.5, loc(Avec), 1, 0.5, 0)", 1, 0},
        {"Find2(3.5, loc(Avec), 1, 0, 2)", 3, 0},
        {"Find(3.5, loc(Avec[2]), 1)", 2, 0},
        {"Hist(loc(Data), loc(Edges), loc(Counts))", 3, 0},
        {"Hist2(loc(Data), loc(Edges), loc(Counts), 2, 0)", 2, 0},
        {"Invert(loc(Mat))", 10, 1e-12},
        {"Invert(loc(Sing))", 0, 0},
    };
    // The order of the table matters, as the cases share one project and Invert overwrites Mat.
    // The determinant 4*6 - 7*2 = 10 holds for the first call only; a second one would find the
    // inverse, whose determinant is 0.1.
    for (const ValueCase& c : cases) {
        double value = run(c.text);
        if (c.tolerance == 0)
            EXPECT_EQ(value, c.expected) << c.text;
        else
            EXPECT_NEAR(value, c.expected, c.tolerance) << c.text;
    }
}

TEST_F(SpecialBuiltIns, FindOfNotANumberIsNotANumber)
{
    // Find returns how many leading elements are not above the value: in {1, 2, 3, 4} it gives 2
    // for 2.5 and 0 for 0.5. NaN has no such place, and returning 0 would look like a valid
    // answer.
    EXPECT_TRUE(std::isnan(run("Find(sqrt(-1), loc(Avec), 1)")));
}

TEST_F(SpecialBuiltIns, IntegrationsSetIerAbsErrAndNEval)
{
    EXPECT_NEAR(run("Int(u*u, u, 0, 2)"), 8.0 / 3, 1e-12);
    // These system values describe the latest integration, so they have to be checked before the
    // next run replaces them.
    EXPECT_EQ(project.systemValue(SysIER), 0);
    // A single pass of a 21-point rule is enough for a parabola.
    EXPECT_EQ(project.systemValue(SysNEval), 21);
    EXPECT_LT(project.systemValue(SysAbsErr), 1e-12);
    EXPECT_EQ(run("Intw(u, u, 0, 1, 0, 2)"), 0);
    EXPECT_EQ(project.systemValue(SysNEval), 1);
    // The second line of the formula reads what the integration in the first line has just set: 0
    // + 21.
    EXPECT_EQ(run("r = Int(u, u, 0, 1)\nIER + nEval"), 21);
}

struct ErrorCase {
    const char* text;
    const char* message;
    bool valueIsNaN;
};

TEST_F(SpecialBuiltIns, ReportErrorsWithTheirSubCodes)
{
    const std::string head = "Runtime error when executing the built-in function ";
    // The flag separates two kinds of failure. Rejected arguments and floating-point exceptions
    // give NaN, which survives the "+ 1". The numbered error codes of the integration and the root
    // search are recorded too, but a number is still returned, so the sum stays a number.
    const ErrorCase cases[] = {
        {"Sum2(i, i, 0, 1, 0)", "\"Sum2\" (last argument is equal to zero).", true},
        {"Int2(1, u, 0, 1, 0, 1e-5, 1000001)", "\"Int2\" (the specified maximum number of subintervals is too large).",
         true},
        {"Intw2(u, u, 0, 1, 20, 1, 0, 1e-5, 400, 200001)",
         "\"Intw2\" (the specified maximum number of Chebyshev moments is too large).", true},
        {"Intw2(u, u, 0, 1, 20, 1, 0, 1e-5, 2000001, 10)",
         "\"Intw2\" (the specified maximum number of subintervals is too large).", true},
        {"Int(sqrt(u), u, -1, 1) + 1", "\"Int\" (floating-point exception).", true},
        {"Int2(u, u, 0, 1, 0, 1e-15, 10) + 1", "\"Int2\" (error code 6: the input is invalid).", false},
        {"Root(u*u+1, u, 0, 3) + 1", "\"Root\" (error code 3: no odd order root was found in the interval).", false},
        {"Root(1/(u-1), u, 0, 3)",
         "\"Root\" (error code 2: |F(B)| exceeds the input values |F(B)|, |F(C)|. It is likely that B is close to a "
         "pole of f).",
         false},
        {"Invert(loc(Flt))", "\"Invert\" (matrix elements are not 64-bit floating-point numbers).", true},
        {"Hist(loc(Data), loc(Unsorted), loc(Counts))",
         "\"Hist\" (elements of array No. 2 are not sorted in ascending order).", true},
    };
    for (const ErrorCase& c : cases) {
        std::string message;
        double value = run(c.text, &message);
        EXPECT_EQ(message, head + c.message) << c.text;
        EXPECT_EQ(std::isnan(value), c.valueIsNaN) << c.text << " gave " << value;
    }
}

TEST_F(SpecialBuiltIns, ArrayArgumentsThatCannotServeAreArrayErrors)
{
    std::string message;
    // Array 0 is Avec. Its missing storage is reported under the array's name, with the same text
    // as for a plain element access, and not as an error of Hist.
    project.arrays[0].record.data = nullptr;
    EXPECT_TRUE(std::isnan(run("Hist(loc(Avec), loc(Edges), loc(Counts))", &message)));
    EXPECT_EQ(message, "Runtime error when referencing array \"Avec\" (array is not allocated).");
}

TEST_F(SpecialBuiltIns, HistCountsIntoBinsAndAccumulatesOnRequest)
{
    // Counts starts as 5, 5, 5 and ends as 1, 1, 1, so Hist discards old counts. With the edges 1,
    // 2 and 3 it counts 0 (below the first edge), 1.5 and 3 (on the last edge), but not 4, which
    // lies above them.
    EXPECT_EQ(run("Hist(loc(Data), loc(Edges), loc(Counts))"), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(project.element(3, j), 1) << j;
    // A last argument of 1 adds to the counts already there, 1 + 1 = 2, while the result is still
    // the 3 values counted in this run.
    EXPECT_EQ(run("Hist2(loc(Data), loc(Edges), loc(Counts), 0, 1)"), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(project.element(3, j), 2) << j;
}

TEST_F(SpecialBuiltIns, InvertReplacesTheMatrixByItsInverse)
{
    EXPECT_NEAR(run("Invert(loc(Mat))"), 10, 1e-12);
    // This is {6, -7, -2, 4} divided by the determinant 10.
    const double inverse[] = {0.6, -0.7, -0.2, 0.4};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(project.element(4, k), inverse[k], 1e-12) << k;
}

TEST_F(SpecialBuiltIns, RootLeavesConstantsAloneAndRoot2StoresItsStatus)
{
    auto formula = compile("Root(u*u-2, u, 0, 2)");
    Evaluator evaluator(project);
    double first = evaluate(evaluator, *formula, 0.0);
    // A search narrows its bracket as it goes. If that reached the constants 0 and 2 in the
    // compiled code, the second evaluation would start from another bracket and could end on a
    // slightly different value.
    EXPECT_EQ(evaluate(evaluator, *formula, 0.0), first);
    std::string message;
    // u*u+1 has no sign change, so the status is 3; starting s at 9 shows that it is really
    // overwritten. Passing the string keeps a recorded error from failing the run.
    EXPECT_EQ(run("s = 9\nr = Root2(u*u+1, u, 0, 3, 1e-9, 0, loc(s))\ns", &message), 3);
    EXPECT_EQ(run("s = 9\nr = Root2(u-1, u, 0, 3, 1e-9, 0, loc(s))\ns"), 1);
}

// B and C are values: the user's bracket stays as written, so every point of
// a curve starts from it. Root2's status goes to the variable it names by
// location, also through a reference parameter to the caller's variable.
TEST_F(SpecialBuiltIns, RootKeepsTheUsersBracketAndRoot2StatusReachesTheNamedVariable)
{
    // 0 + 10*2 = 20 holds only if neither variable moved; a bracket closed in on 1.414 would give
    // about 15.6.
    EXPECT_EQ(run("b = 0\nc = 2\nr = Root(u*u-2, u, b, c)\nb + 10*c"), 20);
    project.context.globals = {"G"};
    project.context.globalValues = {9};
    project.declareSubroutine("findRoot", "loc(st)", {kFormalReference}, "Root2(u-1, u, 0, 3, 1e-9, 0, loc(st))");
    project.compileSubroutines();
    ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
    std::string message;
    EXPECT_EQ(run("r = Root2(u*u+1, u, 0, 3, 1e-9, 0, loc(G))\nG", &message), 3);
    EXPECT_EQ(project.context.globalValues[0], 3);
    EXPECT_EQ(run("s = 9\nr = findRoot(loc(s))\ns"), 1);
    // The root 1 makes r = 2 and the status 1 lands in s, so the result is 2*10 + 1. The write to
    // s must also survive when the call is only part of an expression.
    EXPECT_EQ(run("s = 9\nr = 1 + findRoot(loc(s))\nr*10 + s"), 21);
}

TEST_F(SpecialBuiltIns, BreakEndsALongSumAndAnIntegrationPromptly)
{
    // Adding up 1e15 terms would take far longer than any test run, so the case ends only if the
    // flag is noticed inside the sum, also when the sum is nested in an integrand or in the
    // function of a root search.
    for (const char* text :
         {"Sum(i, i, 1, 1e15)", "Int(Sum(i, i, 1, 1e15), u, 0, 1)", "Root(Sum(i, i, 1, 1e15), u, 0, 1)"}) {
        auto formula = compile(text);
        Evaluator evaluator(project);
        std::atomic<bool> stop{false};
        EvalRequest request;
        request.code = &formula->outcome.code;
        request.equation = &formula->outcome.eq;
        request.graph = &formula->graph;
        request.stop = &stop;
        // The delay gives the evaluation time to get under way before the flag is set. The thread
        // holds a reference to stop, so it has to be joined before the flag goes out of scope at
        // the end of the pass.
        std::thread breaker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            stop = true;
        });
        EvalStatus status = evaluator.Evaluate(request);
        breaker.join();
        EXPECT_EQ(status, EvalStatus::Stopped) << text;
        EXPECT_TRUE(std::isnan(request.result)) << text;
        formula->outcome.code.Reset();
    }
}

} // namespace
} // namespace formula::testing
