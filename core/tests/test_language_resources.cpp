/*
 * Follows language tables from their text to the program's list of languages. A table holds lines
 * of an identifier, a tab and a text; string 0 carries the language code and string 2000 the name,
 * and the loader checks both. The search and scan tests write small tables into a TemporaryFolder
 * and look at which one is found, by its name, or at the result code that tells why none was
 * accepted. The scan test then combines folders, file names and table contents in one list.
 */
#include "core/LanguageScan.h"
#include "core/testing/TemporaryFolder.h"
#include "platform/LanguageTable.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds the smallest table the loader accepts. Table("DE", "Deutsch") gives
// "0\tDE\n2000\tDeutsch\n".
std::string Table(const std::string& code, const std::string& name)
{
    return "0\t" + code + "\n2000\t" + name + "\n";
}

struct LoadOutcome {
    bool loaded = false;
    int32_t result = -1;
    std::string name;
};

// The returned table is only compared with null and is let go at the end of that statement, so the
// outcome keeps the result code and the name but not the strings.
LoadOutcome Load(const std::string& code, const std::string& programPath, const char* alternativeName,
                 const std::string& explicitPath = {})
{
    LoadOutcome outcome;
    // A failed load has to clear the name. Starting from a non-empty text makes the expected "" in
    // the failure cases prove that.
    outcome.name = "stale";
    outcome.loaded = platform::LoadLanguageResourceLibrary(code, explicitPath, programPath, alternativeName,
                                                           outcome.name, outcome.result, nullptr) != nullptr;
    return outcome;
}

} // namespace

TEST(LanguageTable, ParsesTextsWithEscapesCommentsAndLineEnds)
{
    // The byte order mark stands before the "#", so the first line counts as a comment only if the
    // mark is skipped. In the source "\\n" is a backslash and an n, which the parser turns into a
    // line feed. The literal is split before "e" because a hex escape takes every hex digit that
    // follows, and \x9Fe would be one escape.
    std::optional<platform::StringTable> table = platform::ParseLanguageTable(
        "\xEF\xBB\xBF# comment\r\n0\tDE\r\n\n   \n2000\tDeutsch\n7\tLine 1\\nLine 2\\tTab \\\\ back\n8\t\n"
        "9\tGr\xC3\xB6\xC3\x9F"
        "e\twith a tab");
    ASSERT_TRUE(table);
    EXPECT_EQ(*table->find(0), "DE");
    EXPECT_EQ(*table->find(2000), "Deutsch");
    EXPECT_EQ(*table->find(7), "Line 1\nLine 2\tTab \\ back");
    EXPECT_EQ(*table->find(8), "");
    // Only the first tab separates identifier and text; later ones belong to the text. This last
    // line also has no line end.
    EXPECT_EQ(*table->find(9),
              "Gr\xC3\xB6\xC3\x9F"
              "e\twith a tab");
    EXPECT_EQ(table->size(), 5u);
}

TEST(LanguageTable, MalformedLinesAreRefusedWithTheirLineNumber)
{
    struct Case {
        const char* what;
        std::string text;
        size_t line;
    };
    const Case cases[] = {
        {"no tab", "0\tDE\n2000 Deutsch\n", 2},   {"identifier not a number", "x1\ttext\n", 1},
        {"negative identifier", "-1\ttext\n", 1}, {"identifier too large", "4294967296\ttext\n", 1},
        {"empty identifier", "\ttext\n", 1},      {"unknown escape", "0\tDE\n\n5\ta\\qb\n", 3},
        {"backslash at the end", "5\tab\\\n", 1}, {"repeated identifier", "5\ta\n5\tb\n", 2},
        {"not UTF-8", "5\t\xFF\xFE\n", 0},        {"overlong UTF-8", "5\t\xC0\xAF\n", 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the 0 for invalid UTF-8 must have been written by
        // the parser.
        size_t line = 99;
        EXPECT_FALSE(platform::ParseLanguageTable(c.text, &line)) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
    }
}

TEST(LanguageTable, ShippedTestTableLoadsByExplicitPath)
{
    std::string name;
    int32_t result = -1;
    platform::LanguageResources table = platform::LoadLanguageResourceLibrary(
        "de", "data/Curvidor_DE_resources.lang-table", "", nullptr, name, result, nullptr);
    ASSERT_TRUE(table);
    EXPECT_EQ(result, platform::langload::Loaded);
    EXPECT_EQ(name, "Deutsch") << "only the first word of the name";
    EXPECT_EQ(*table->find(32796), "Abbrechen");
    // The line feed inside the text shows that the escape in the table was converted on loading.
    EXPECT_NE(table->find(2791)->find(".\nDiese"), std::string::npos);
}

TEST(LanguageTableSearch, FourPlacesInOrder)
{
    TemporaryFolder folder;
    // Names are appended directly to folder.path(), which therefore has to end with a separator.
    const std::string program = folder.path() + "Curvidor";
    const std::string file = "Curvidor_DE_resources.lang-table";
    const std::vector<std::string> places = {"Resources/DE/", "Resources/", "DE/", ""};
    ASSERT_EQ(platform::LanguageTableSearchPaths(folder.path(), "DE", file),
              (std::vector<std::string>{folder.path() + places[0] + file, folder.path() + places[1] + file,
                                        folder.path() + places[2] + file, folder.path() + places[3] + file}));
    // Each copy carries its place number as the name, so the loaded name tells which file was
    // opened.
    for (size_t i = 0; i < places.size(); ++i)
        folder.write(places[i] + file, Table("DE", "Place" + std::to_string(i)));
    // Each file found hides the later places; remove them one by one.
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(Load("DE", program, "Curvidor").name, "Place" + std::to_string(i));
        std::filesystem::remove(folder.path() + places[i] + file);
    }
    EXPECT_EQ(Load("DE", program, "Curvidor").result, platform::langload::NotFound);
}

TEST(LanguageTableSearch, AlternativeNameFirstThenProgramFileName)
{
    TemporaryFolder folder;
    // The extension is dropped before the table name is formed: curvidor-bin.exe looks for
    // curvidor-bin_DE_resources.lang-table.
    const std::string program = folder.path() + "curvidor-bin.exe";
    folder.write("curvidor-bin_DE_resources.lang-table", Table("DE", "ByProgram"));
    EXPECT_EQ(Load("DE", program, "Curvidor").name, "ByProgram");
    // The first table stays where it is, so the changed name shows that the new one takes
    // precedence.
    folder.write("Resources/Curvidor_DE_resources.lang-table", Table("DE", "ByApplication"));
    EXPECT_EQ(Load("DE", program, "Curvidor").name, "ByApplication");

    // File names differ by case here: a program file "curvidor" finds its own tables.
    TemporaryFolder lowerCase;
    lowerCase.write("curvidor_DE_resources.lang-table", Table("DE", "Lower"));
    // The alternative name Curvidor finds nothing, and the search falls back to the program file's
    // own name in lower case. This needs a file system that tells the two spellings apart.
    EXPECT_EQ(Load("DE", lowerCase.path() + "curvidor", "Curvidor").name, "Lower");
    EXPECT_EQ(Load("DE", lowerCase.path() + "Curvidor", "Curvidor").result, platform::langload::NotFound);
}

TEST(LanguageTableSearch, ChecksTheCodeAndTheName)
{
    TemporaryFolder folder;
    const std::string program = folder.path() + "Curvidor";
    folder.write("Curvidor_EN_resources.lang-table", Table("en", "English"));
    folder.write("Curvidor_DE_resources.lang-table", Table("LT", "Lietuviu"));
    folder.write("Curvidor_FR_resources.lang-table", "0\tFR\n2000\t  \n");
    folder.write("Curvidor_IT_resources.lang-table", "0\tIT\n2000\tItaliano\nbroken line\n");
    folder.write("Curvidor_ES_resources.lang-table", "");
    // Grows the empty file to 67108864 bytes without building a text of that size in memory.
    std::filesystem::resize_file(folder.path() + "Curvidor_ES_resources.lang-table", 64 * 1024 * 1024);

    struct Case {
        const char* code;
        int32_t result;
        const char* name;
    };
    const Case cases[] = {
        {"EN", platform::langload::Loaded, "English"},     // string 0 compared without case
        {"DE", platform::langload::DifferentLanguage, ""}, // string 0 names another language
        {"FR", platform::langload::IncorrectFormat, ""},   // string 2000 has no word
        {"IT", platform::langload::IncorrectFormat, ""},   // a line that is not a table line
        {"ES", platform::langload::CannotLoad, ""},        // far too large to be a table
        {"PT", platform::langload::NotFound, ""},
        {"..", platform::langload::NotFound, ""}, // never a path outside the folders
    };
    for (const Case& c : cases) {
        LoadOutcome outcome = Load(c.code, program, "Curvidor");
        EXPECT_EQ(outcome.result, c.result) << c.code;
        // A table may be returned only together with Loaded; each refusal must give null and an
        // empty name.
        EXPECT_EQ(outcome.loaded, c.result == platform::langload::Loaded) << c.code;
        EXPECT_EQ(outcome.name, c.name) << c.code;
    }
}

TEST(LanguageTableSearch, FailureIsReportedWithItsMessage)
{
    TemporaryFolder folder;
    folder.write("Curvidor_DE_resources.lang-table", Table("LT", "Lietuviu"));
    // The position in this array selects the message: the second is used for a table of another
    // language, the fourth for a table that is not found.
    platform::LanguageLoadMessages messages = {
        {{"c1", "one %s"}, {"c2", "two %s"}, {"c3", "three %s"}, {"c4", "four %s"}}};
    ScriptedMessageBoxes boxes;
    std::string name;
    int32_t result = 0;
    platform::LoadLanguageResourceLibrary("DE", "", folder.path() + "Curvidor", "Curvidor", name, result, &messages);
    platform::LoadLanguageResourceLibrary("FR", "", folder.path() + "Curvidor", "Curvidor", name, result, &messages);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "c2");
    // A table that was found but refused is named with its full path. For a missing one, searched
    // in several places, the message gives only the file name.
    EXPECT_EQ(boxes.shown[0].text, "two " + folder.path() + "Curvidor_DE_resources.lang-table");
    EXPECT_EQ(boxes.shown[0].type, platform::mb::Ok | platform::mb::IconExclamation);
    EXPECT_EQ(boxes.shown[1].caption, "c4");
    EXPECT_EQ(boxes.shown[1].text, "four Curvidor_FR_resources.lang-table");
}

TEST(LanguageScan, FindsLanguageFoldersAndTablesOnce)
{
    TemporaryFolder folder;
    // The program file name and the application name differ, so tables with either prefix have to
    // be found.
    platform::ProgramLocation program =
        platform::ProgramLocation::FromProgramPath(folder.path() + "curvidor-bin", "Curvidor");
    folder.write("Resources/DE/Curvidor_DE_resources.lang-table", Table("DE", "Deutsch"));
    // Resources/DE/ is searched before Resources/, so DE keeps the name Deutsch and "Second" must
    // not appear.
    folder.write("Resources/Curvidor_DE_resources.lang-table", Table("DE", "Second"));
    folder.write("LT/curvidor-bin_LT_resources.lang-table", Table("LT", "Lietuviu"));
    folder.write("Resources/Curvidor_F_resources.lang-table", Table("F", "Francais"));
    folder.write("curvidor-bin_PL_resources.lang-table", Table("PL", "Polski Polish"));
    // Not languages: wrong string 0, an underscore, a code of four characters, a blank.
    folder.write("Resources/RU/Curvidor_RU_resources.lang-table", Table("UK", "Ukrainska"));
    // String 0 agrees with the file name here and in the next two tables, so it is the form of the
    // code that rules them out.
    folder.write("Resources/A_B/Curvidor_A_B_resources.lang-table", Table("A_B", "Under"));
    folder.write("DEUT/Curvidor_DEUT_resources.lang-table", Table("DEUT", "Long"));
    folder.write("Curvidor_A B_resources.lang-table", Table("A B", "Blank"));

    LanguageList list = ScanAvailableLanguages(program);
    // EN is listed without having a table. DE and LT, which have folders of their own, come before
    // F and PL, which exist only as loose files.
    EXPECT_EQ(list.entries,
              (std::vector<LanguageEntry>{
                  {"EN", "English"}, {"DE", "Deutsch"}, {"LT", "Lietuviu"}, {"F", "Francais"}, {"PL", "Polski"}}));
}
