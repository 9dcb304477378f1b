/*
 * Runs formulas that call functions of a small C library and checks the values, the error codes
 * and the writes to variables and array elements. Each formula test builds its own
 * LibraryTestProject, adds library functions by name with a declared argument count, and evaluates
 * compiled formulas at a given X. Functions that take addresses are declared with a negative
 * count, such as -2 for two of them. Two tests go below the formulas: one calls CallUserFunction
 * directly to watch the floating-point state, and the last one works on the loader and the binder.
 */
#include "LibraryTestProject.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

namespace formula::testing {
namespace {

TEST(UserLibrary, ValueArgumentsArriveInWrittenOrder)
{
    LibraryTestProject project;
    // Without the library the functions have nothing to bind to, so the test stops here instead of
    // failing case by case.
    ASSERT_TRUE(project.library);
    project.addFunction("constant42", 0);
    project.addFunction("weighted3", 3);
    project.addFunction("sum20", 20);
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"constant42()", 42},
        {"weighted3(1, X, 3)", 1 + 20 + 300},
        {"sum20(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20)", 2870}, // sum of i*i
    };
    Evaluator evaluator(project);
    for (const Case& c : cases) {
        auto formula = project.formula(c.text);
        // X is 2 in each case, so weighted3 gives 1 + 10*2 + 100*3 = 321; arguments in another
        // order would change the sum.
        EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 2), c.expected) << c.text;
        EXPECT_FALSE(hasRuntimeError(formula->outcome.code)) << c.text;
    }
}

TEST(UserLibrary, ChangedErrorWordIsARuntimeErrorWithItsCode)
{
    LibraryTestProject project;
    project.addFunction("failNegative", 1);
    project.addFunction("rewriteCount", 1);
    Evaluator evaluator(project);

    auto failing = project.formula("failNegative(X)");
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *failing, 3), 6);
    // The library returns -1.0 here after it has stored 77, yet the formula yields NaN: a changed
    // error word discards the returned value.
    EXPECT_TRUE(std::isnan(evaluate(evaluator, *failing, -1)));
    EXPECT_EQ(failing->outcome.code.errorKind, ErrorDll);
    EXPECT_EQ(RuntimeErrorText(failing->outcome.code, -1, project.context),
              "Runtime error in DLL function \"failNegative\" (error code 77).");

    // Storing the declared count back is no error.
    auto rewriting = project.formula("rewriteCount(X)");
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *rewriting, 5), 5);
    EXPECT_FALSE(hasRuntimeError(rewriting->outcome.code));
}

TEST(UserLibrary, AddressArgumentsReachTheVariablesThemselves)
{
    LibraryTestProject project;
    project.addFunction("doubleFirstClearSecond", -2);
    Evaluator evaluator(project);
    auto twoVariables = project.formula("a=3\nb=4\nr=doubleFirstClearSecond(a, b)\na*1000+b");
    // a goes from 3 to 6 and b from 4 to -1, so one number, 6*1000 - 1 = 5999, shows both writes.
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *twoVariables, 0), 6000 - 1);
    // An explicit loc(a) and a plain b can be mixed in one call; a must still be doubled itself,
    // from 5 to 10.
    auto byLoc = project.formula("a=5\nb=0\nr=doubleFirstClearSecond(loc(a), b)\na");
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *byLoc, 0), 10);
    EXPECT_FALSE(hasRuntimeError(byLoc->outcome.code)) << RuntimeErrorText(byLoc->outcome.code, -1, project.context);
}

TEST(UserLibrary, CallThroughAFormalPassesTheVariablesThemselves)
{
    LibraryTestProject project;
    project.addFunction("doubleFirstClearSecond", -2);
    // f: two addresses (base-5 digits 2, 2).
    project.declareSubroutine("via", "f(,)", {kFormalFirstFunction + 12}, "p=3\nq=0\nr=f(loc(p), loc(q))\np*10+q");
    project.compileSubroutines();
    // The caller below can only be judged once the subroutine has compiled, so a compile error
    // ends the test with its message.
    ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
    Evaluator evaluator(project);
    auto formula = project.formula("via(loc(doubleFirstClearSecond))");
    // The call through f doubles p to 6 and sets q to -1, so p*10+q is 59; copies would leave 3
    // and 0 and give 30.
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0), 60 - 1);
    EXPECT_FALSE(hasRuntimeError(formula->outcome.code))
        << RuntimeErrorText(formula->outcome.code, -1, project.context);
}

TEST(UserLibrary, ArrayHandlesResolveToTheirElements)
{
    LibraryTestProject project;
    project.addArray("A", {4});
    for (int i = 0; i < 4; ++i)
        project.setElement(0, i, i + 1);
    project.addFunction("doubleFirstClearSecond", -2);
    Evaluator evaluator(project);
    // The elements start as 1, 2, 3, 4. Formula indices count from 1, so A[2] is element(0, 1),
    // doubled from 2 to 4, and A[4] is element(0, 3), set to -1.
    auto formula = project.formula("doubleFirstClearSecond(loc(A[2]), loc(A[4]))");
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0), 4);
    EXPECT_FALSE(hasRuntimeError(formula->outcome.code))
        << RuntimeErrorText(formula->outcome.code, -1, project.context);
    EXPECT_DOUBLE_EQ(project.element(0, 1), 4);
    EXPECT_DOUBLE_EQ(project.element(0, 3), -1);
}

TEST(UserLibrary, FloatingPointEnvironmentIsRestoredAfterTheCall)
{
    LibraryTestProject project;
    project.addFunction("roundUpward", 0);
    // Flags left over from earlier arithmetic must go first, or the FE_INEXACT check below could
    // fail without the call having raised it.
    std::feclearexcept(FE_ALL_EXCEPT);
    DllCallOutcome outcome = CallUserFunction(project.functions[0], nullptr, nullptr);
    EXPECT_DOUBLE_EQ(outcome.value, 1);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_FALSE(std::fetestexcept(FE_INEXACT));

    Evaluator evaluator(project);
    auto formula = project.formula("roundUpward()+1/3");
    // 1/3 has no exact binary value and may raise FE_INEXACT by itself, so only the rounding mode
    // is checked after this evaluation.
    evaluate(evaluator, *formula, 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// A fault inside the library ends the call like an error of the library
// (the error word still holds the declared count), the program goes on and
// the next calls run normally.
TEST(UserLibrary, FaultInsideTheLibraryIsARuntimeError)
{
    LibraryTestProject project;
    for (const char* name : {"writeThroughNull", "divideByZero", "recurseForever"})
        project.addFunction(name, 1);
    project.addFunction("failNegative", 1);
    Evaluator evaluator(project);
    for (const char* name : {"writeThroughNull", "divideByZero", "recurseForever"}) {
        // The second round shows that a fault is caught again after an earlier one, also when the
        // recursion has used up the stack before.
        for (int repeat = 0; repeat < 2; ++repeat) {
            auto formula = project.formula(std::string(name) + "(X)");
            EXPECT_TRUE(std::isnan(evaluate(evaluator, *formula, 1))) << name;
            EXPECT_EQ(formula->outcome.code.errorKind, ErrorDll) << name;
            // Unlike failNegative with its 77, a fault has no code to show, so the text ends after
            // the name.
            EXPECT_EQ(RuntimeErrorText(formula->outcome.code, -1, project.context),
                      "Runtime error in DLL function \"" + std::string(name) + "\".");
        }
        auto healthy = project.formula("failNegative(X)");
        EXPECT_DOUBLE_EQ(evaluate(evaluator, *healthy, 3), 6) << name;
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    }
}

TEST(UserLibrary, LoadingAndBindingRefuseWhatTheyCannotUse)
{
    std::string error;
    EXPECT_FALSE(UserLibrary::load("libTestUserLibrary.so", &error)); // no bare names
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(UserLibrary::load(testLibraryFolder() + "/noSuchLibrary.so", &error));

    // A path with dots is made canonical before it is loaded.
    auto library = UserLibrary::load(testLibraryFolder() + "/../test-libraries/libTestUserLibrary.so", &error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(library->path(), testLibraryPath());

    UserFunction function;
    EXPECT_FALSE(BindUserFunction(function, library, "noSuchFunction", 1, &error));
    // sum20 is in the library, so the refusal comes from the count alone: 21 arguments are too
    // many, while 20 bind below.
    EXPECT_FALSE(BindUserFunction(function, library, "sum20", 21, &error));
    EXPECT_TRUE(BindUserFunction(function, library, "sum20", 20, &error));
    // The bound function refers to the very library it was taken from.
    EXPECT_EQ(function.library, library);
}

} // namespace
} // namespace formula::testing
