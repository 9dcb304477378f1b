/*
 * Tests how the user interface language is chosen at start, how the choice is kept in the .lang
 * file, and where settings files are placed. The fixture sets up a temporary program folder, and
 * Choose() runs ChooseLanguageAtStart there with a scripted dialog, while message boxes are
 * recorded instead of shown. A test writes tables or a language file first, calls Choose(), then
 * looks at the returned LanguageState, the file on disk and the recorded boxes. The later tests
 * cover the folder, name and replacement of settings files without the fixture.
 */
#include "core/LanguageChoice.h"
#include "core/LanguageFile.h"
#include "core/testing/TemporaryFolder.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Builds a resource table with one entry per line, a number and a text separated by a tab. Entry 0
// holds the language code and entry 2000 the language name, so Table("DE", "Deutsch") gives
// "0\tDE\n2000\tDeutsch\n". Further lines must bring their own line ends.
std::string Table(const std::string& code, const std::string& name, const std::string& more = {})
{
    return "0\t" + code + "\n2000\t" + name + "\n" + more;
}

// A program folder with the program "Curvidor" and its settings beside it.
class LanguageChoiceTest : public ::testing::Test {
protected:
    // A table put in force by one test would otherwise go on supplying platform::loadString in the
    // next.
    void TearDown() override { platform::setLanguageStrings(nullptr); }

    // The callback stands in for the dialog: it records the list it was offered and returns the
    // prepared answer, where no value means cancelled. The size of m_dialogShown therefore tells
    // how often the user was asked.
    LanguageState Choose(std::optional<std::string> answer = std::nullopt)
    {
        return ChooseLanguageAtStart(m_program, m_folder.path(), [this, answer](const LanguageList& list) {
            m_dialogShown.push_back(list);
            return answer;
        });
    }

    std::string LanguageFile() const { return m_folder.path() + "Curvidor.lang"; }

    // Must stay ahead of m_program, whose initializer uses the folder's path; members are
    // initialized in the order of their declaration.
    TemporaryFolder m_folder;
    platform::ProgramLocation m_program =
        platform::ProgramLocation::FromProgramPath(m_folder.path() + "Curvidor", "Curvidor");
    std::vector<LanguageList> m_dialogShown;
    ScriptedMessageBoxes m_boxes;
};

} // namespace

TEST_F(LanguageChoiceTest, FirstStartWithEnglishAloneAsksNothingAndWritesNothing)
{
    // An answer is prepared but not used, since there is no second language to choose from.
    LanguageState state = Choose("EN");
    EXPECT_TRUE(m_dialogShown.empty());
    EXPECT_FALSE(std::filesystem::exists(LanguageFile())) << "the dialog appears again at the next start";
    EXPECT_EQ(state.languageCode, "EN");
    EXPECT_EQ(state.languageName, "English");
    EXPECT_EQ(state.languageMenuText, "Language");
    EXPECT_EQ(state.langFilePath, LanguageFile());
    EXPECT_FALSE(LanguageFileNeedsWriting(state));
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(LanguageChoiceTest, FirstStartAsksAndWritesTheFileAtOnce)
{
    m_folder.write("Resources/DE/Curvidor_DE_resources.lang-table", Table("DE", "Deutsch", "32796\tAbbrechen\n"));
    m_folder.write("Curvidor.lang", ""); // an empty file counts as none
    // The answer is in lower case on purpose; the state and the file must still show the code as
    // "DE".
    LanguageState state = Choose("de");

    ASSERT_EQ(m_dialogShown.size(), 1u);
    EXPECT_EQ(m_dialogShown[0].entries, (std::vector<LanguageEntry>{{"EN", "English"}, {"DE", "Deutsch"}}));
    // The file is complete before Choose() returns, with the chosen language first and then the
    // list, so nothing remains to be written on exit.
    EXPECT_EQ(ReadFileText(LanguageFile()), "Language = DE\nEN = English\nDE = Deutsch\n");
    EXPECT_EQ(state.languageCode, "DE");
    EXPECT_EQ(state.nextLanguage, "DE");
    EXPECT_EQ(state.languageMenuText, "Deutsch -> English");
    ASSERT_TRUE(state.resources);
    EXPECT_EQ(platform::loadString(32796), "Abbrechen") << "the table supplies the texts from now on";
    EXPECT_FALSE(LanguageFileNeedsWriting(state));
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(LanguageChoiceTest, FirstStartCancelledKeepsEnglishButRemembersTheList)
{
    m_folder.write("Curvidor_DE_resources.lang-table", Table("DE", "Deutsch"));
    LanguageState state = Choose(std::nullopt);
    EXPECT_EQ(state.languageCode, "EN");
    EXPECT_FALSE(state.resources);
    // The file is written even though the dialog was cancelled. With a Language line in place, the
    // next start can take the language from it instead of asking.
    EXPECT_EQ(ReadFileText(LanguageFile()), "Language = EN\nEN = English\nDE = Deutsch\n");
}

TEST_F(LanguageChoiceTest, LanguageFileSelectsTheLanguageAndItsTable)
{
    m_folder.write("DE/Curvidor_DE_resources.lang-table", Table("DE", "German", "32795\tGut\n"));
    // The Language line stands between two entries and DE has no entry of its own. Its place in
    // the resulting list is therefore between EN and FR, and its name, "German", comes from the
    // table.
    m_folder.write("Curvidor.lang", "EN = English\nLanguage = DE\nFR = Francais\n");
    LanguageState state = Choose();
    EXPECT_TRUE(m_dialogShown.empty());
    EXPECT_EQ(state.languageCode, "DE");
    EXPECT_EQ(platform::loadString(32795), "Gut");
    // The language in force, missing from the list, takes the place of its Language line.
    EXPECT_EQ(state.languages.entries,
              (std::vector<LanguageEntry>{{"EN", "English"}, {"DE", "German"}, {"FR", "Francais"}}));
    EXPECT_EQ(state.languageName, "German");
    EXPECT_TRUE(m_boxes.shown.empty());
}

// A language file or table saved by an editor that writes a byte-order mark
// at the start reads as without it.
TEST_F(LanguageChoiceTest, FilesThatStartWithAByteOrderMarkReadAsWithoutIt)
{
    // The mark sits directly before the first line, which holds the language code here and the
    // Language line in the other file. If it were read as text, neither line would be recognized.
    m_folder.write("DE/Curvidor_DE_resources.lang-table", "\xEF\xBB\xBF" + Table("DE", "German", "32795\tGut\n"));
    m_folder.write("Curvidor.lang",
                   "\xEF\xBB\xBF"
                   "Language = DE\nEN = English\n");
    LanguageState state = Choose();
    EXPECT_EQ(state.languageCode, "DE");
    EXPECT_EQ(platform::loadString(32795), "Gut");
    // GoogleTest evaluates the streamed text only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(m_boxes.shown.empty()) << m_boxes.shown.front().text;
}

TEST_F(LanguageChoiceTest, FailuresFallBackToEnglishWithTheirMessages)
{
    // The name of the file says LT but the code inside says PL, and this mismatch makes the table
    // unacceptable for LT.
    m_folder.write("Curvidor_LT_resources.lang-table", Table("PL", "Polski"));
    // The rewrite column tells the failures apart. After a malformed language file the flag stays
    // off, so that file is not marked for replacement. When the table is missing or wrong the flag
    // is set, and the file is written again on exit.
    struct Case {
        const char* file;
        const char* caption;
        std::string text;
        bool rewrite;
    };
    const std::string path = LanguageFile();
    const Case cases[] = {
        {"Language = DEUT\n", "Incorrect format of .LANG file",
         "File " + path + " has incorrect format. English user interface language will be used.", false},
        {"Language = DE\n", "Resource file not found",
         "Resource file Curvidor_DE_resources.lang-table not found. English user interface language will be used.",
         true},
        {"Language = LT\n", "Incorrect resource file",
         "Resource file " + m_folder.path() +
             "Curvidor_LT_resources.lang-table has incorrect format or corresponds to a different language. "
             "English user interface language will be used.",
         true},
    };
    for (const Case& c : cases) {
        m_folder.write("Curvidor.lang", c.file);
        // The recorded boxes pile up over the life of the fixture, so they are cleared for the
        // count of one to hold in each case.
        m_boxes.shown.clear();
        LanguageState state = Choose();
        EXPECT_EQ(state.languageCode, "EN") << c.file;
        EXPECT_FALSE(state.resources) << c.file;
        EXPECT_EQ(state.rewriteLanguageFile, c.rewrite) << c.file;
        ASSERT_EQ(m_boxes.shown.size(), 1u) << c.file;
        EXPECT_EQ(m_boxes.shown[0].caption, c.caption);
        EXPECT_EQ(m_boxes.shown[0].text, c.text);
        EXPECT_EQ(m_boxes.shown[0].type, platform::mb::Ok | platform::mb::IconExclamation);
    }
}

TEST_F(LanguageChoiceTest, LanguageFileIsWrittenOnExitOnlyWhenNeeded)
{
    m_folder.write("Curvidor.lang", "Language = EN\nDE = Deutsch\n");
    LanguageState state = Choose();

    state.nextLanguage = "en"; // the language in force: nothing to write
    WriteLanguageFileOnExit(state);
    // A write would have added the missing "EN = English" line, so the unchanged text proves that
    // none took place.
    EXPECT_EQ(ReadFileText(LanguageFile()), "Language = EN\nDE = Deutsch\n");

    state.nextLanguage = "DE";
    WriteLanguageFileOnExit(state);
    EXPECT_EQ(ReadFileText(LanguageFile()), "Language = DE\nEN = English\nDE = Deutsch\n");

    state.nextLanguage = "EN";
    // The next language equals the one in force again, so the flag alone causes this write. It
    // shows because the previous step left DE in the file.
    state.rewriteLanguageFile = true; // e.g. the list was scanned anew
    WriteLanguageFileOnExit(state);
    EXPECT_EQ(ReadFileText(LanguageFile()), "Language = EN\nEN = English\nDE = Deutsch\n");
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(LanguageChoiceTest, UnwritableLanguageFileIsReportedInEnglish)
{
    // An ordinary file stands where the path needs a folder, so opening fails whatever rights the
    // test runs with.
    const std::string blocker = m_folder.write("blocker", "x");
    LanguageState state;
    state.langFilePath = blocker + "/Curvidor.lang";
    // Both passes fail to write, but the second sentence of the message belongs to DE alone, where
    // a change of language is lost. For EN the write is attempted because of the rewrite flag.
    for (const char* next : {"DE", "EN"}) {
        state.nextLanguage = next;
        state.rewriteLanguageFile = true;
        m_boxes.shown.clear();
        WriteLanguageFileOnExit(state);
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        std::string expected = "File " + state.langFilePath + " could not be opened for writing.";
        if (std::string(next) == "DE")
            expected += " Curvidor user interface language will not be changed.";
        EXPECT_EQ(m_boxes.shown[0].text, expected);
        EXPECT_EQ(m_boxes.shown[0].caption, "Error while attempting to update the .LANG file");
        EXPECT_EQ(m_boxes.shown[0].type, platform::mb::Ok | platform::mb::IconStop);
    }
}

TEST(SettingsFolder, ProgramFolderWhenWritableElseTheUsersConfigFolder)
{
    TemporaryFolder folder;
    platform::ProgramLocation writable =
        platform::ProgramLocation::FromProgramPath(folder.path() + "Curvidor", "Curvidor");
    EXPECT_EQ(SettingsFolder(writable), folder.path());

    platform::ProgramLocation missing =
        platform::ProgramLocation::FromProgramPath("/nonexistent-curvidor/bin/Curvidor", "Curvidor");
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards the pointer serves just to tell whether the variable existed.
    const std::string saved = savedConfig ? savedConfig : "";
    setenv("XDG_CONFIG_HOME", "/home/someone/.cfg", 1);
    EXPECT_EQ(SettingsFolder(missing), "/home/someone/.cfg/Curvidor/");
    // The XDG convention accepts absolute paths only, so a relative one counts as not set and the
    // folder falls back to .config under HOME, or under "." when HOME is missing.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    EXPECT_EQ(SettingsFolder(missing), std::string(home ? home : ".") + "/.config/Curvidor/");
    // The environment belongs to the whole process, so later tests would see the change. A
    // variable that did not exist is removed, since setting it to an empty text would not restore
    // the former state.
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFolder, FileNamedAfterTheApplicationFirstThenTheProgramFile)
{
    TemporaryFolder folder;
    platform::ProgramLocation program =
        platform::ProgramLocation::FromProgramPath(folder.path() + "curvidor-bin.exe", "Curvidor");
    EXPECT_EQ(program.fileName, "curvidor-bin");
    // With neither file present, the name of the application is the default. A file named after
    // the program is chosen while it is the only one, and the application's file wins again once
    // both exist, so the order of the two writes below matters.
    EXPECT_EQ(SettingsFilePath(folder.path(), program, ".lang"), folder.path() + "Curvidor.lang");
    folder.write("curvidor-bin.lang", "Language = EN\n");
    EXPECT_EQ(SettingsFilePath(folder.path(), program, ".lang"), folder.path() + "curvidor-bin.lang");
    folder.write("Curvidor.lang", "Language = EN\n");
    EXPECT_EQ(SettingsFilePath(folder.path(), program, ".lang"), folder.path() + "Curvidor.lang");
}

TEST(SettingsFolder, ReplacingAFileCreatesItsFolderAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    const std::string path = folder.path() + "config/Curvidor/Curvidor.lang";
    ASSERT_TRUE(ReplaceFileContents(path, "one"));
    // The first call has to create two levels of folders and the file; this one covers replacing a
    // file that already exists.
    ASSERT_TRUE(ReplaceFileContents(path, "two"));
    EXPECT_EQ(ReadFileText(path), "two");
    // A leftover under this name would mean that the new contents were not moved into place
    // completely.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}
