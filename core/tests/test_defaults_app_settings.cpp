#include "TemporaryFolder.h"
#include "core/AppSettingsFiles.h"
#include "core/GraphApp.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

} // namespace

// One run of the program: the language and the defaults come from the files
// beside it, a changed program default and another language go back on exit.
TEST(ApplicationSettingsFiles, StartUpReadsAndExitWritesBothFiles)
{
    TemporaryFolder folder;
    folder.write("Resources/DE/Curvidor_DE_resources.lang-table", "0\tDE\n2000\tDeutsch\n");
    folder.write("Curvidor.lang", "Language = DE\nEN = English\nDE = Deutsch\nLT = Lietuviu\n");
    const ProgramLocation program = ProgramLocation::FromProgramPath(folder.path() + "Curvidor", "Curvidor");
    ScriptedMessageBoxes boxes;
    {
        auto app = std::make_unique<CGraphApp>();
        ChooseApplicationLanguage(*app, program, {});
        ReadApplicationDefaults(*app, program);
        EXPECT_EQ(FixedTextView(app->m_languageCode), "DE");
        EXPECT_EQ(FixedTextView(app->m_nextLanguage), "DE");
        EXPECT_EQ(app->m_languageMenuText, "Deutsch -> English");
        EXPECT_EQ(app->m_languages.count, 3);
        EXPECT_EQ(app->m_langFilePath, folder.path() + "Curvidor.lang");
        EXPECT_EQ(app->m_defaultsFilePath, folder.path() + "Curvidor.defaults");
        ASSERT_TRUE(app->m_hResources);

        DefaultSettings changed = app->Settings(SettingCopy::ProgramDefault);
        changed.timeMultiplier = 1e3;
        app->SetSettings(SettingCopy::ProgramDefault, changed);
        app->m_writeDefaultsOnExit = 1;
        SetFixedText(app->m_nextLanguage, "LT");
        WriteApplicationSettingsFiles(*app);
    }
    EXPECT_EQ(ReadFileText(folder.path() + "Curvidor.lang"),
              "Language = LT\nEN = English\nDE = Deutsch\nLT = Lietuviu\n");
    EXPECT_EQ(std::filesystem::file_size(folder.path() + "Curvidor.defaults"), 2606u);

    // The next start reads the defaults back; LT has no table, so English with its message.
    auto app = std::make_unique<CGraphApp>();
    ChooseApplicationLanguage(*app, program, {});
    ReadApplicationDefaults(*app, program);
    EXPECT_EQ(app->Settings(SettingCopy::ProgramDefault).timeMultiplier, 1e3);
    EXPECT_EQ(FixedTextView(app->m_languageCode), "EN");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Resource file not found");

    // Back to the built-in defaults: the defaults file goes.
    app->SetSettings(SettingCopy::ProgramDefault, app->Settings(SettingCopy::BuiltIn));
    app->m_writeDefaultsOnExit = 1;
    WriteApplicationSettingsFiles(*app);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "Curvidor.defaults"));
    platform::setLanguageStrings(nullptr);
}
