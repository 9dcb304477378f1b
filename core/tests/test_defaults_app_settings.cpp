#include "core/AppSettingsFiles.h"
#include "core/GraphApp.h"
#include "core/testing/TemporaryFolder.h"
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
    const platform::ProgramLocation program =
        platform::ProgramLocation::FromProgramPath(folder.path() + "Curvidor", "Curvidor");
    ScriptedMessageBoxes boxes;
    {
        auto app = std::make_unique<CGraphApp>();
        ChooseApplicationLanguage(app->language(), app->host().model().services, program, {});
        ReadApplicationDefaults(app->settings(), program);
        const LanguageState& language = app->language();
        EXPECT_EQ(language.languageCode, "DE");
        EXPECT_EQ(language.nextLanguage, "DE");
        EXPECT_EQ(language.languageMenuText, "Deutsch -> English");
        EXPECT_EQ(language.languages.count(), 3u);
        EXPECT_EQ(language.langFilePath, folder.path() + "Curvidor.lang");
        // The model and the parameter editor are told the language in force.
        EXPECT_STREQ(app->host().model().services.languageCode, "DE");
        EXPECT_EQ(app->settings().defaultsFilePath(), folder.path() + "Curvidor.defaults");
        ASSERT_TRUE(language.resources);

        DefaultSettings changed = app->settings().Settings(SettingCopy::ProgramDefault);
        changed.timeMultiplier = 1e3;
        app->settings().SetSettings(SettingCopy::ProgramDefault, changed);
        app->settings().setWriteDefaultsOnExit(true);
        app->language().nextLanguage = "LT";
        WriteApplicationSettingsFiles(app->language(), app->settings(), app->build());
    }
    EXPECT_EQ(ReadFileText(folder.path() + "Curvidor.lang"),
              "Language = LT\nEN = English\nDE = Deutsch\nLT = Lietuviu\n");
    EXPECT_EQ(std::filesystem::file_size(folder.path() + "Curvidor.defaults"), 2606u);

    // The next start reads the defaults back; LT has no table, so English with its message.
    auto app = std::make_unique<CGraphApp>();
    ChooseApplicationLanguage(app->language(), app->host().model().services, program, {});
    ReadApplicationDefaults(app->settings(), program);
    EXPECT_EQ(app->settings().Settings(SettingCopy::ProgramDefault).timeMultiplier, 1e3);
    EXPECT_EQ(app->language().languageCode, "EN");
    EXPECT_STREQ(app->host().model().services.languageCode, "EN");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Resource file not found");

    // Back to the built-in defaults: the defaults file goes.
    app->settings().SetSettings(SettingCopy::ProgramDefault, app->settings().Settings(SettingCopy::BuiltIn));
    app->settings().setWriteDefaultsOnExit(true);
    WriteApplicationSettingsFiles(app->language(), app->settings(), app->build());
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "Curvidor.defaults"));
    platform::setLanguageStrings(nullptr);
}
