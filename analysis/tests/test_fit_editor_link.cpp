// The parameter editor before "Nonlinear fitting": a shown editor is closed
// when the user agrees, a starting one is ended without a question, and the
// project's link ends its own child process.
#include <gtest/gtest.h>

#include "analysis/FitEditorLink.h"
#include "analysis/FitStrings.h"
#include "core/testing/ModelHostFixture.h"
#include "platform/StringTable.h"

using namespace analysis;

namespace {

class FakeEditor : public ParameterEditorLink {
public:
    bool editorShown() const override { return shown; }
    bool editorProcessRuns() const override { return process; }
    void closeEditor() override { closed = true; }
    bool shown = false, process = false, closed = false;
};

TEST(FitEditorLink, AShownEditorClosesOnlyWhenTheUserAgrees)
{
    RegisterFitStrings();
    const struct {
        bool shown, process;
        int answer;
        bool asked, closed, opens;
    } cases[] = {
        {true, true, platform::answer::Yes, true, true, true},
        {true, true, platform::answer::No, true, false, false},
        {false, true, platform::answer::No, false, true, true}, // started, not shown yet
        {false, false, platform::answer::No, false, false, true},
    };
    for (const auto& c : cases) {
        ScriptedMessageBoxes boxes;
        boxes.answers = {c.answer};
        FakeEditor editor;
        editor.shown = c.shown;
        editor.process = c.process;
        EXPECT_EQ(CloseParameterEditorForFitting(editor), c.opens);
        EXPECT_EQ(editor.closed, c.closed);
        ASSERT_EQ(boxes.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.shown[0].text, platform::loadString(fitString::CloseEditorQuestion));
        }
    }
}

// "Nonlinear fitting" is the first fitting command of a session when the
// editor is open: the question is asked before anything else of the
// fitting has been built. The check runs in a fresh process, where no
// earlier test has registered the texts.
TEST(FitEditorLinkDeathTest, TheQuestionHasItsTextBeforeAnyFittingWasOpened)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScriptedMessageBoxes boxes;
            boxes.answers = {platform::answer::No};
            FakeEditor editor;
            editor.shown = true;
            CloseParameterEditorForFitting(editor);
            const bool asked = boxes.shown.size() == 1 &&
                boxes.shown[0].text ==
                    "Nonlinear fitting can not be done when the model parameter editor is open. Do you want to close "
                    "the parameter editor without saving the latest parameter modifications?";
            std::exit(asked ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ModelHostTest, TheFittingEndsTheEditorsOwnChildProcess)
{
    ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
    ParameterEditor& editor = app->parameterEditor();
    ASSERT_EQ(editor.SetParameterEditor(platform::programFolder() + "/DriftOptions"), 0);
    ASSERT_TRUE(editor.StartEditor());
    ASSERT_NE(editor.processId(), 0);
    // Without an event loop its greeting is never read: it has shown nothing.
    ProjectEditorLink link(editor);
    EXPECT_TRUE(CloseParameterEditorForFitting(link));
    EXPECT_EQ(editor.processId(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
