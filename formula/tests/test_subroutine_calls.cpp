#include "formula/testing/EvalTestProject.h"

#include "formula/SpecialBuiltIns.h"

#include <gtest/gtest.h>

#include <cmath>

namespace formula::testing {
namespace {

TEST(SubroutineCalls, PassValuesReferencesArraysAndFunctions)
{
    InstallSpecialBuiltIns(); // for Sum
    EvalTestProject project;
    project.addArray("A", {3, 4});
    for (int i = 0; i < 12; ++i)
        project.setElement(0, i, 10 * (i / 4 + 1) + (i % 4 + 1)); // A[i,j] = 10i + j
    project.declareSubroutine("twice", "p", {kFormalValue}, "p*2");
    project.declareSubroutine("setb", "loc(b)", {kFormalReference}, "b=b+5\nb*1");
    project.declareSubroutine("sumOver", "loc(b)", {kFormalReference}, "Sum(b, b, 1, 3)");
    project.declareSubroutine("corner", "m[,]", {3}, "m[1,1]");
    project.declareSubroutine("row", "r[]", {2}, "r[1]+r[2]");
    project.declareSubroutine("apply", "f()", {kFormalFirstFunction + 1}, "f(3)");
    project.compileSubroutines();
    for (auto& s : project.subroutineCode)
        ASSERT_FALSE(s.eq.errorFlag) << s.eq.message;

    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"twice(X+1)", 6},
        {"v=1\nw=setb(loc(v))\nv+w", 12},         // the caller's variable changed
        {"v=0\nw=sumOver(loc(v))\nv*100+w", 306}, // a summation variable, too
        {"corner(loc(A))", 11},
        {"corner(loc(A[2]))", 21},     // rows from 2 on, still two-dimensional
        {"row(loc(A[2,3]))", 23 + 24}, // the caller's (2,3) and (2,4)
        {"apply(loc(sqrt))", std::sqrt(3.0)},
        {"apply(loc(twice))", 6},
    };
    Evaluator evaluator(project);
    for (const Case& c : cases) {
        auto formula = compileFormula(project, c.text);
        ASSERT_FALSE(formula->outcome.eq.errorFlag) << c.text << ": " << formula->outcome.eq.message;
        EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 2), c.expected) << c.text;
        EXPECT_FALSE(hasRuntimeError(formula->outcome.code))
            << c.text << ": " << RuntimeErrorText(formula->outcome.code, -1, project.context);
    }
}

TEST(SubroutineCalls, IndexBeyondAPassedRowReportsOutOfBoundsWithTheSubroutineName)
{
    EvalTestProject project;
    project.addArray("A", {3, 4});
    project.declareSubroutine("third", "r[]", {2}, "r[3]");
    project.compileSubroutines();
    auto formula = compileFormula(project, "y=third(loc(A[2,3]))\nz=7\nz");
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    // The caller goes on after the failed call.
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0), 7);
    const OPDATA& code = formula->outcome.code;
    EXPECT_EQ(code.errorKind, ErrorArray);
    EXPECT_EQ(code.errorSource, 0);
    EXPECT_EQ(code.errorLine, 0); // the line of the call
    EXPECT_EQ(RuntimeErrorText(code, -1, project.context),
              "Runtime error in subroutine \"third\" referencing array \"A\" (index is out of bounds).");
    EXPECT_EQ(RuntimeErrorText(project.subroutineCode[0].code, 0, project.context),
              "Runtime error when referencing array \"A\" (index is out of bounds).");
}

TEST(SubroutineCalls, DepthLimitAllowsAThousandActiveCalls)
{
    EvalTestProject project;
    project.declareSubroutine("down", "n", {kFormalValue}, "r=0\nif (n>1) r=down(n-1)\nr+1");
    project.compileSubroutines();
    ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
    auto allowed = compileFormula(project, "down(1000)");
    auto tooDeep = compileFormula(project, "down(1001)");
    Evaluator evaluator(project);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *allowed, 0), 1000);
    EXPECT_FALSE(hasRuntimeError(allowed->outcome.code));

    EXPECT_TRUE(std::isnan(evaluate(evaluator, *tooDeep, 0)));
    EXPECT_EQ(tooDeep->outcome.code.errorKind, ErrorCallDepth);
    EXPECT_EQ(RuntimeErrorText(tooDeep->outcome.code, -1, project.context),
              "Runtime error: subroutine call depth (nesting level) exceeds 1000. Stack overflow is possible.");
    EXPECT_EQ(project.subroutineCode[0].code.activations, 0);
    EXPECT_EQ(tooDeep->outcome.code.activations, 0);
}

TEST(SubroutineCalls, TimeGraphSubroutineReadingFxWithoutXRecordsKind5)
{
    EvalTestProject project;
    project.declareSubroutine("profile", "a", {kFormalValue}, "FX1+a");
    project.compileSubroutines();
    ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
    auto formula = compileFormula(project, "profile(1)", Target::TimeFormula);
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    formula->outcome.code.values[SysX] = std::nan("");
    Evaluator evaluator(project);
    EXPECT_TRUE(std::isnan(evaluate(evaluator, *formula, 0)));
    EXPECT_EQ(formula->outcome.code.errorKind, ErrorXUndefined);
    EXPECT_EQ(RuntimeErrorText(formula->outcome.code, -1, project.context),
              "Runtime error: coordinate X value is undefined. Interpolated values of f(x,t) functions (i.e., "
              "\"FX1\", \"FX2\", etc.) can not be calculated.");
}

} // namespace
} // namespace formula::testing
