/*
 * Runs short formulas against prepared arrays and checks result and error text together.
 * compileFormula turns the text into code, an Evaluator runs it, and the error record stays with
 * the formula's code, where RuntimeErrorText reads it until Reset clears it. The last test fills
 * such a record directly, without a formula, to reach the detail texts of built-ins.
 */
#include "formula/testing/EvalTestProject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace formula::testing {
namespace {

struct ArrayCase {
    const char* text;
    double expected; // NaN: an error with `message`
    const char* message;
};

TEST(RuntimeErrors, ArrayAccessValuesAndErrorTexts)
{
    // Indexes count from 1 and are rounded to the nearest element, so 1.4 reads element 1 and 1.5
    // element 2. Storing in ElementUInt8 wraps modulo 256: 300 becomes 44 and -1 becomes 255,
    // hence 44 * 1000 + 255.
    const ArrayCase cases[] = {
        {"A[1]", 1, ""},
        {"A[1.4]", 1, ""},
        {"A[1.5]", 2, ""},
        {"A[0]", NAN, "Runtime error when referencing array \"A\" (index is out of bounds)."},
        {"A[6]", NAN, "Runtime error when referencing array \"A\" (index is out of bounds)."},
        {"A[0/0]", NAN, "Runtime error when referencing array \"A\" (index is out of bounds)."},
        {"B[1]", NAN, "Runtime error when referencing array \"B\" (array is not allocated)."},
        {"A[2]=7\nA[2]", 7, ""},
        {"F[1]=300\nF[2]=-1\nF[1]*1000+F[2]", 44 * 1000 + 255, ""},
        {"G[1]=0.1\nG[1]", static_cast<double>(0.1f), ""},
        {"A[9]\nB[1]", NAN, "Runtime error when referencing array \"A\" (index is out of bounds)."}, // first error only
    };
    for (const ArrayCase& c : cases) {
        // Each case gets a new project because some formulas write to the arrays: after "A[2]=7" a
        // shared A would no longer hold 1 to 5.
        EvalTestProject project;
        TestArray& a = project.addArray("A", {5});
        for (int i = 0; i < 5; ++i)
            project.setElement(0, i, i + 1);
        (void)a;
        project.addArray("B", {3}).record.data = nullptr;
        project.addArray("F", {2}, ElementUInt8);
        project.addArray("G", {1}, ElementFloat);
        auto formula = compileFormula(project, c.text);
        ASSERT_FALSE(formula->outcome.eq.errorFlag) << c.text << ": " << formula->outcome.eq.message;
        Evaluator evaluator(project);
        double value = evaluate(evaluator, *formula, 0);
        // NaN compares unequal even to itself, so an expected NaN needs its own check.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
        }
        EXPECT_EQ(RuntimeErrorText(formula->outcome.code, -1, project.context), c.message) << c.text;
        // The count must be back at 0 after a failed evaluation as well as after a good one.
        EXPECT_EQ(formula->outcome.code.activations, 0) << c.text;
    }
}

TEST(RuntimeErrors, ResetClearsTheRecord)
{
    EvalTestProject project;
    project.addArray("A", {1});
    auto formula = compileFormula(project, "A[2]");
    Evaluator evaluator(project);
    evaluate(evaluator, *formula, 0);
    ASSERT_TRUE(hasRuntimeError(formula->outcome.code));
    formula->outcome.code.Reset();
    EXPECT_FALSE(hasRuntimeError(formula->outcome.code));
    EXPECT_EQ(RuntimeErrorText(formula->outcome.code, -1, project.context), "");
}

TEST(RuntimeErrors, BuiltInDetailTextsFollowTheBuiltIn)
{
    EvalTestProject project;
    OPDATA code;
    EVALFRAME frame;
    // With code and callerCode the same object, the error belongs to the formula itself and the
    // text names no subroutine.
    frame.code = &code;
    frame.callerCode = &code;
    code.instructions.resize(1);
    RecordBuiltinError(2, 0, frame, OpRoot);
    EXPECT_EQ(RuntimeErrorText(code, -1, project.context),
              "Runtime error when executing the built-in function \"Root\" (error code 2: |F(B)| exceeds the input "
              "values |F(B)|, |F(C)|. It is likely that B is close to a pole of f).");
    code.Reset();
    code.builtinErrorIndex = 0;
    // Error numbers are read per built-in: for Hist 3 points to the third array, whereas for Root
    // 3 means that no odd order root was found.
    RecordBuiltinError(3, 0, frame, OpHist);
    EXPECT_EQ(RuntimeErrorText(code, -1, project.context),
              "Runtime error when executing the built-in function \"Hist\" (elements of array No. 3 are not "
              "floating-point numbers).");
}

} // namespace
} // namespace formula::testing
