// Choosing the parameter editor program: its identity is read from the file.
#include <fstream>

#include "core/testing/ModelHostFixture.h"

namespace {

std::string EditorPath()
{
    return platform::programFolder() + "/DriftOptions";
}

} // namespace

// The two calls report success differently: LoadModelLibrary gives 1, SetParameterEditor gives 0.
// The model is loaded first because the editor is judged against it.
TEST_F(ModelHostTest, TheBuiltEditorIsAcceptedForTheBundledModel)
{
    ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
    ParameterEditor& editor = app->parameterEditor();
    EXPECT_EQ(editor.SetParameterEditor(EditorPath()), 0);
    EXPECT_EQ(editor.path(), EditorPath());
    // Only the second version number is compared here, so a difference in the others does not fail
    // this test.
    EXPECT_EQ(editor.version()[1], app->host().modelVersion()[1]);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ModelHostTest, ProgramsThatAreNoEditorOfTheModelAreRejectedWithTheirMessage)
{
    const std::string text = testing::TempDir() + "not_a_program.txt";
    std::ofstream(text) << "plain text";
    struct Case {
        std::string model;
        std::string program;
        std::string message;
    };
    const std::vector<Case> cases = {
        {DriftKernelPath(), text, "\" could not be loaded."},
        {DriftKernelPath(), DriftKernelPath(), "\" is not a parameter editor."},
        {PluginPath("TestModel"), EditorPath(), "is not a parameter editor or corresponds to a different model."},
    };
    for (const Case& c : cases) {
        // The first two rows share a model, so the second row loads nothing and asks nothing.
        if (app->host().modelLibraryPath() != c.model) {
            answers = {platform::answer::Yes}; // a different model replaces the one in use
            ASSERT_EQ(app->host().LoadModelLibrary(c.model), 1);
        }
        // Drops any box shown while the model was loaded, so that the count below is of
        // SetParameterEditor alone.
        boxes.clear();
        ParameterEditor& editor = app->parameterEditor();
        EXPECT_EQ(editor.SetParameterEditor(c.program), 1) << c.program;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.message), std::string::npos) << boxes[0].text;
        // A refused program leaves no path behind.
        EXPECT_TRUE(editor.path().empty());
    }
}
