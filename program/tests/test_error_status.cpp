// What a program window reports: the status text and the highlighted lines,
// from real compilations and runs.
#include "program/ErrorStatus.h"

#include "core/GraphApp.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"

#include <gtest/gtest.h>

using namespace formula;

namespace program {
namespace {

class ErrorStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CGraphApp>();
        ARRAYDATA array = app->workspace().arrayTemplate();
        std::snprintf(array.name, sizeof array.name, "Arr");
        array.dimensionCount = 1;
        array.extents[0] = 1;
        array.strides[0] = 1;
        array.data = &element;
        UserArrays& arrays = app->workspace().userArrays();
        arrays.arrays.insert(arrays.arrays.begin(), array);
        arrays.views.emplace_back();
        arrays.count = 1;
    }

    // Compiles `text` into the working copies and, when it compiles, into the
    // stored code too, which then runs once at X = 1.
    void CompileAndRun(const std::string& text)
    {
        CompileProgram(app->formulas(), text, &eq, &working, &graph, -1, 0);
        if (eq.errorFlag)
            return;
        CompileProgram(app->formulas(), text, &eq, &stored, &graph, -1, 0);
        Evaluator evaluator(app->formulas());
        EvalRequest request;
        request.code = &stored;
        request.equation = &eq;
        request.graph = &graph;
        request.x = 1.0;
        evaluator.Evaluate(request);
    }
    std::string Status(ProgramErrorState state = {}) { return StatusText(state, eq, stored, -1, app->formulas()); }

    std::unique_ptr<CGraphApp> app;
    FormulaGraph graph{false, 0};
    EQDATA eq;
    OPDATA working, stored;
    double element = 0.0;
};

TEST_F(ErrorStatusTest, ACompileErrorShowsItsTextAndLineUntilTheNextEdit)
{
    CompileAndRun("y=1\r\ny=sin(\r\ny");
    ASSERT_EQ(eq.errorFlag, 1);
    EXPECT_EQ(Status(), eq.message);
    EXPECT_FALSE(eq.message.empty());
    const ErrorLines lines = HighlightedLines(eq, working, stored, false);
    EXPECT_EQ(lines.compile, 1);
    EXPECT_EQ(lines.runtime, -1);
    EXPECT_EQ(FirstErrorLine(lines), 1);
    // Editing after a failed compile empties the status line.
    EXPECT_EQ(Status({.edited = true}), "");
    EXPECT_EQ(Status({.isNew = true}), "");
}

TEST_F(ErrorStatusTest, AWarningShowsAfterASuccessfulCompileAndAfterEdits)
{
    CompileAndRun("if (X>2) y=1\r\ny");
    ASSERT_EQ(eq.errorFlag, 0);
    ASSERT_FALSE(eq.message.empty());
    EXPECT_EQ(Status(), eq.message);
    EXPECT_EQ(Status({.edited = true}), eq.message);
    const ErrorLines lines = HighlightedLines(eq, working, stored, false);
    EXPECT_EQ(lines.warning, 1);
    EXPECT_EQ(lines.compile, -1);
}

TEST_F(ErrorStatusTest, ARuntimeErrorShowsItsTextAndTheLineWhereTheRunStopped)
{
    CompileAndRun("y=1\r\nz=Arr[5]\r\nz");
    ASSERT_EQ(eq.errorFlag, 0) << eq.message;
    const std::string text = Status();
    EXPECT_EQ(text.rfind("Runtime error when referencing array \"Arr\" (index is out of bounds).", 0), 0u) << text;
    EXPECT_EQ(HighlightedLines(eq, working, stored, false).runtime, 1);
    // A changed signature shows the compile text and no run-time line.
    EXPECT_EQ(HighlightedLines(eq, working, stored, true).runtime, -1);
    EXPECT_EQ(Status({.signatureChanged = true}), eq.message);
}

} // namespace
} // namespace program
