/*
 * Checks what crosses a subroutine call in each direction: values, references, arrays, parts of
 * arrays and functions going in, results and error records coming out. Each test declares its
 * subroutines, compiles them, then compiles a calling formula and evaluates it. An error inside a
 * subroutine shows up in the caller's record, which is read with -1, and can also be read from the
 * subroutine's own code by its number. RaggedBuiltInProject adds a built-in array with rows of
 * unequal length, to check that a passed part keeps the bounds of the row it came from.
 */
#include "formula/testing/EvalTestProject.h"

#include "formula/SpecialBuiltIns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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
    // The number for an array parameter is one more than its dimension count: 3 for "m[,]", 2 for
    // "r[]".
    project.declareSubroutine("corner", "m[,]", {3}, "m[1,1]");
    project.declareSubroutine("row", "r[]", {2}, "r[1]+r[2]");
    project.declareSubroutine("apply", "f()", {kFormalFirstFunction + 1}, "f(3)");
    project.compileSubroutines();
    for (auto& s : project.subroutineCode)
        ASSERT_FALSE(s.eq.errorFlag) << s.eq.message;

    // X is 2, so twice(X+1) is 6. setb turns v from 1 into 6 and returns 6 as well, together 12.
    // In sumOver the variable v itself runs from 1 to 3 and stays at 3, while the sum is 6, hence
    // 3*100 + 6.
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
    // From A[2,3] on, row 2 has two elements left. The third in storage would be A[3,1], so the
    // bound must come from the row and not from the size of the whole array.
    auto formula = compileFormula(project, "y=third(loc(A[2,3]))\nz=7\nz");
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    // The caller goes on after the failed call.
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *formula, 0), 7);
    const OPDATA& code = formula->outcome.code;
    EXPECT_EQ(code.errorKind, ErrorArray);
    // The source is the number of the failing subroutine, from which the text below gets the name
    // "third".
    EXPECT_EQ(code.errorSource, 0);
    EXPECT_EQ(code.errorLine, 0); // the line of the call
    EXPECT_EQ(RuntimeErrorText(code, -1, project.context),
              "Runtime error in subroutine \"third\" referencing array \"A\" (index is out of bounds).");
    // Read from the subroutine's own code with its number 0, the same error names no subroutine,
    // as it arose right there.
    EXPECT_EQ(RuntimeErrorText(project.subroutineCode[0].code, 0, project.context),
              "Runtime error when referencing array \"A\" (index is out of bounds).");
}

TEST(SubroutineCalls, DepthLimitAllowsAThousandActiveCalls)
{
    EvalTestProject project;
    // Each level adds 1 to the result of the next, so down(n) returns n and has n calls active at
    // its deepest point. The result thus doubles as a count of the calls.
    project.declareSubroutine("down", "n", {kFormalValue}, "r=0\nif (n>1) r=down(n-1)\nr+1");
    project.compileSubroutines();
    ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
    auto allowed = compileFormula(project, "down(1000)");
    auto tooDeep = compileFormula(project, "down(1001)");
    Evaluator evaluator(project);
    EXPECT_DOUBLE_EQ(evaluate(evaluator, *allowed, 0), 1000);
    EXPECT_FALSE(hasRuntimeError(allowed->outcome.code));

    // The refused call yields NaN, which every waiting level passes on through r+1.
    EXPECT_TRUE(std::isnan(evaluate(evaluator, *tooDeep, 0)));
    EXPECT_EQ(tooDeep->outcome.code.errorKind, ErrorCallDepth);
    EXPECT_EQ(RuntimeErrorText(tooDeep->outcome.code, -1, project.context),
              "Runtime error: subroutine call depth (nesting level) exceeds 1000. Stack overflow is possible.");
    // All the levels left behind by the error must have been counted down again, in the subroutine
    // as well as in the formula.
    EXPECT_EQ(project.subroutineCode[0].code.activations, 0);
    EXPECT_EQ(tooDeep->outcome.code.activations, 0);
}

TEST(SubroutineCalls, TimeGraphSubroutineReadingFxWithoutXRecordsKind5)
{
    EvalTestProject project;
    project.declareSubroutine("profile", "a", {kFormalValue}, "FX1+a");
    project.compileSubroutines();
    ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
    // Compiling succeeds although the subroutine reads FX1; the lack of an X value only shows
    // during evaluation.
    auto formula = compileFormula(project, "profile(1)", Target::TimeFormula);
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    // NaN stands for an undefined X. The values live in the compiled code, so this has to come
    // after compiling and before evaluating.
    formula->outcome.code.values[SysX] = std::nan("");
    Evaluator evaluator(project);
    EXPECT_TRUE(std::isnan(evaluate(evaluator, *formula, 0)));
    EXPECT_EQ(formula->outcome.code.errorKind, ErrorXUndefined);
    EXPECT_EQ(RuntimeErrorText(formula->outcome.code, -1, project.context),
              "Runtime error: coordinate X value is undefined. Interpolated values of f(x,t) functions (i.e., "
              "\"FX1\", \"FX2\", etc.) can not be calculated.");
}

// XL and FX through a subroutine's array parameter: rows of a different
// length per record (or function), so a part handed to a subroutine must
// keep the row it was taken from. XL's first index counts from 0 (record 0,
// then the layers), FX's from 1.
class RaggedBuiltInProject : public EvalTestProject {
public:
    // These are the first two extents, shared by all parts of the array; only the length of the
    // third dimension varies.
    static constexpr int kRows = 3, kTimes = 2;

    explicit RaggedBuiltInProject(int builtIn)
        : m_builtIn(builtIn)
    {
        // The row lengths are 3, 4 and 2 for i = 0, 1 and 2. An element's value spells out its
        // zero-based position: 113 is i = 1, j = 1, k = 3.
        for (int i = 0; i < kRows; ++i) {
            for (int j = 0; j < kTimes; ++j) {
                std::vector<double>& row = m_rows[i][j];
                for (int k = 0; k < rowLength(i); ++k)
                    row.push_back(100 * i + 10 * j + k);
                // The address is taken only once the row is filled, because push_back may move the
                // storage.
                m_times[i][j] = row.data();
            }
            // The data form three levels, from record to time to row. The pointers lead into this
            // very object, so a copy of it would still refer to the rows of the original.
            m_records[i] = m_times[i];
        }
        m_array.builtInNumber = builtIn + 1;
        m_array.dimensionCount = 3;
        // Only two extents are fixed here. The third depends on the row, and refreshVariableArray
        // sets it for the row in question.
        m_array.extents[0] = kRows;
        m_array.extents[1] = kTimes;
        m_array.data = m_records;
    }
    // Rows differ in length, the middle one is the longest.
    static int rowLength(int row) { return row == 1 ? 4 : 3 - row / 2; }

    ARRAYDATA* array(int index) override
    {
        // Built-in arrays are numbered after the user's arrays, so the index shifts with the
        // number of those.
        return index == userArrayCount() + m_builtIn ? &m_array : EvalTestProject::array(index);
    }
    void refreshVariableArray(ARRAYDATA& array, int i, int j) override
    {
        const bool inside = i >= 0 && i < kRows && j >= 0 && j < kTimes;
        // Here i and j count from 0. Outside the array the length becomes 0, so that no third
        // index can be within bounds.
        array.extents[2] = inside ? static_cast<std::uint32_t>(rowLength(i)) : 0;
        array.elementType = ElementDouble;
    }

private:
    int m_builtIn;
    ARRAYDATA m_array;
    std::vector<double> m_rows[kRows][kTimes];
    void* m_times[kRows][kTimes] = {};
    void* m_records[kRows] = {};
};

TEST(SubroutineCalls, PartOfARaggedBuiltInArrayKeepsItsRow)
{
    // Indexes of a part count from where it starts: r[3] of XL[1,2,2] is XL[1,2,4], as 2 + 3 - 1 =
    // 4, with the value 113. In "c[2,1,4]" the part starts at record 0, whose rows have 3
    // elements, but the element read lies in record 1 with 4, so the length has to follow the row
    // actually read.
    struct Case {
        int builtIn;
        const char* passed; // the part handed to the subroutine
        const char* read;   // the element read through it
        const char* direct; // the same element read directly
    } cases[] = {
        {ArrXL, "loc(XL[1,1,1])", "r[4]", "XL[1,1,4]"}, {ArrXL, "loc(XL[1,2,2])", "r[3]", "XL[1,2,4]"},
        {ArrXL, "loc(XL[1,1])", "m[1,4]", "XL[1,1,4]"}, {ArrXL, "loc(XL[0,2])", "m[1,2]", "XL[0,2,2]"},
        {ArrXL, "loc(XL[0])", "c[2,1,4]", "XL[1,1,4]"}, {ArrFX, "loc(FX[2,1])", "m[1,4]", "FX[2,1,4]"},
        {ArrFX, "loc(FX[3,2])", "m[1,2]", "FX[3,2,2]"},
    };
    for (const Case& c : cases) {
        RaggedBuiltInProject project(c.builtIn);
        const std::string body = c.read;
        // The first letter of the element read selects the matching declaration: r has one
        // dimension, m two and c three, with the parameter numbers 2, 3 and 4.
        project.declareSubroutine("read",
                                  body[0] == 'r'       ? "r[]"
                                      : body[0] == 'm' ? "m[,]"
                                                       : "c[,,]",
                                  {static_cast<std::uint8_t>(body[0] == 'r'       ? 2
                                                                 : body[0] == 'm' ? 3
                                                                                  : 4)},
                                  body);
        project.compileSubroutines();
        ASSERT_FALSE(project.subroutineCode[0].eq.errorFlag) << project.subroutineCode[0].eq.message;
        Evaluator evaluator(project);
        auto direct = compileFormula(project, c.direct);
        auto passed = compileFormula(project, std::string("read(") + c.passed + ")");
        ASSERT_FALSE(passed->outcome.eq.errorFlag) << c.passed << ": " << passed->outcome.eq.message;
        const double expected = evaluate(evaluator, *direct, 0);
        // If the direct read failed too, the comparison below would say nothing about passing
        // parts, so this is ruled out first.
        ASSERT_FALSE(std::isnan(expected)) << c.direct;
        EXPECT_EQ(evaluate(evaluator, *passed, 0), expected) << c.passed << " " << c.read;
        EXPECT_FALSE(hasRuntimeError(passed->outcome.code))
            << c.passed << ": " << RuntimeErrorText(passed->outcome.code, -1, project.context);
    }
}

TEST(SubroutineCalls, PartOfARaggedBuiltInArrayPassedOnKeepsItsRow)
{
    // The outer subroutine gets FX2 on, its first row is FX2 (4 points,
    // FX1 has 3), which it passes on to the inner one.
    RaggedBuiltInProject project(ArrFX);
    project.declareSubroutine("inner", "m[,]", {3}, "m[1,4]");
    project.declareSubroutine("outer", "c[,,]", {4}, "inner(loc(c[1,1]))");
    project.compileSubroutines();
    auto direct = compileFormula(project, "FX[2,1,4]");
    // c[1,1] of FX[2] is FX[2,1], and m[1,4] of that is FX[2,1,4] with the value 103. Taking the
    // length from FX1 at either call would put index 4 out of bounds.
    auto passed = compileFormula(project, "outer(loc(FX[2]))");
    ASSERT_FALSE(passed->outcome.eq.errorFlag) << passed->outcome.eq.message;
    Evaluator evaluator(project);
    EXPECT_EQ(evaluate(evaluator, *passed, 0), evaluate(evaluator, *direct, 0));
    EXPECT_FALSE(hasRuntimeError(passed->outcome.code)) << RuntimeErrorText(passed->outcome.code, -1, project.context);
}

TEST(SubroutineCalls, IndexBeyondTheRowOfAPassedPartOfXLIsOutOfBounds)
{
    // Layer 2's rows hold 2 nodes, layer 1's 4: the part of layer 2 must not
    // reach into a longer row's length.
    RaggedBuiltInProject project(ArrXL);
    project.declareSubroutine("third", "m[,]", {3}, "m[1,3]");
    project.compileSubroutines();
    // Index 3 would fit the rows of records 0 and 1, with 3 and 4 elements, but not those of
    // record 2.
    auto formula = compileFormula(project, "third(loc(XL[2,1]))");
    ASSERT_FALSE(formula->outcome.eq.errorFlag) << formula->outcome.eq.message;
    Evaluator evaluator(project);
    EXPECT_TRUE(std::isnan(evaluate(evaluator, *formula, 0)));
    EXPECT_EQ(RuntimeErrorText(formula->outcome.code, -1, project.context),
              "Runtime error in subroutine \"third\" referencing array \"XL\" (index is out of bounds).");
}

} // namespace
} // namespace formula::testing
