/*
 * Runs ParseLanguageFile and FormatLanguageFile on literal texts, so the cases need no files on
 * disk. Parse starts from the English-only list and supplies a name lookup that knows DE alone.
 * Tables of accepted and refused texts are compared by status, and the accepted ones also by
 * language code, ordered list and position mark. The writing test feeds its output back through
 * the same parser to show that both directions agree.
 */
#include "core/LanguageFile.h"

#include <gtest/gtest.h>

namespace {

using Status = LanguageFileReading::Status;

LanguageFileReading Parse(std::string_view text, std::vector<std::string>* lookedUp = nullptr)
{
    // The empty string returned for codes other than DE means that no name is known, and the
    // parser then uses the code itself, so "FR =" becomes the entry FR, FR. The vector behind
    // lookedUp must live until the parse returns.
    return ParseLanguageFile(text, LanguageList::EnglishOnly(), [lookedUp](const std::string& code) {
        if (lookedUp)
            lookedUp->push_back(code);
        return code == "DE" ? std::string("Deutsch") : std::string();
    });
}

std::vector<LanguageEntry> Entries(std::initializer_list<LanguageEntry> entries)
{
    return std::vector<LanguageEntry>(entries);
}

} // namespace

TEST(LanguageFileReading, ValidFilesGiveTheirLanguageAndList)
{
    struct Case {
        const char* what;
        const char* text;
        const char* code;
        std::vector<LanguageEntry> list;
        int mark;
    };
    // EN is in the list before the first line is read, so a line for EN counts as a repeat. A
    // repeat drops the old entry and appends the new one: DE = A, FR = B, DE = C goes from EN, DE,
    // FR to EN, FR, DE with the name C.
    const Case cases[] = {
        {"as written", "Language = DE\nEN = English\nDE = Deutsch\n", "DE",
         Entries({{"EN", "English"}, {"DE", "Deutsch"}}), 1},
        {"only English", "Language = EN\n", "EN", Entries({{"EN", "English"}}), 2},
        {"key word in any case, tabs, CR LF, lone CR, empty lines", "\r\n  language\t=\tLT\r\n\rLT = Lietuviu\r", "LT",
         Entries({{"EN", "English"}, {"LT", "Lietuviu"}}), 2},
        {"first word of a name", "Language = EN\nPL = Polski jezyk\n", "EN",
         Entries({{"EN", "English"}, {"PL", "Polski"}}), 2},
        {"code alone, name from its table", "Language = EN\nDE\n", "EN",
         Entries({{"EN", "English"}, {"DE", "Deutsch"}}), 2},
        {"no table: the code is the name", "Language = EN\nFR =\n", "EN", Entries({{"EN", "English"}, {"FR", "FR"}}),
         2},
        {"languages before the Language line", "FR = Francais\nLanguage = IT\nPL = Polski\n", "IT",
         Entries({{"EN", "English"}, {"FR", "Francais"}, {"PL", "Polski"}}), 3},
        {"duplicate ends up once, at its last place", "Language = FR\nDE = A\nFR = B\nDE = C\n", "FR",
         Entries({{"EN", "English"}, {"FR", "B"}, {"DE", "C"}}), 3},
        {"English listed again moves to the end", "Language = DE\nDE = Deutsch\nEN = English\n", "DE",
         Entries({{"DE", "Deutsch"}, {"EN", "English"}}), 1},
        {"broken last line after the Language line", "Language = DE\nDE = Deutsch\nthis line is broken\n", "DE",
         Entries({{"EN", "English"}, {"DE", "Deutsch"}}), 2},
        {"second Language line as the last line", "Language = DE\nDE = Deutsch\nLanguage = FR\n", "DE",
         Entries({{"EN", "English"}, {"DE", "Deutsch"}}), 2},
    };
    for (const Case& c : cases) {
        LanguageFileReading reading = Parse(c.text);
        EXPECT_EQ(reading.status, Status::Read) << c.what;
        EXPECT_EQ(reading.languageCode, c.code) << c.what;
        EXPECT_EQ(reading.languages.entries, c.list) << c.what;
        EXPECT_EQ(reading.positionMark, c.mark) << c.what;
    }
}

TEST(LanguageFileReading, WrongFormatIsRefused)
{
    // A broken line or a second Language line is accepted as the last line after a valid Language
    // line, as the table above shows. The same lines are refused here because something follows
    // them or the Language line is still to come.
    const char* cases[] = {
        "Language = DEUT\n",                            // a code of four characters
        "Language DE\n",                                // no "="
        "Language =\n",                                 // no code
        "Language=DE\n",                                // tokens need blanks
        "EN = English\nDE = Deutsch\n",                 // no Language line
        "Language = DE\nDE Deutsch\nFR = Francais\n",   // a broken line that is not the last
        "Language = DE\nLanguage = FR\nDE = Deutsch\n", // a second Language line not the last
        "DE Deutsch\nLanguage = DE\n",                  // a broken line before the Language line
        "Language = ../\n",                             // a code that would leave the language folders
        "",                                             // nothing at all
        "   \n\t\n",
    };
    for (const char* text : cases)
        EXPECT_EQ(Parse(text).status, Status::IncorrectFormat) << text;
}

TEST(LanguageFileReading, NamesAreLookedUpOnlyForNewNamelessLanguages)
{
    std::vector<std::string> lookedUp;
    // EN is already listed, FR brings its own name and the second DE is known by then, which
    // leaves DE and IT to ask for, in file order.
    Parse("Language = EN\nEN\nDE\nFR = Francais\nIT =\nDE\n", &lookedUp);
    EXPECT_EQ(lookedUp, (std::vector<std::string>{"DE", "IT"}));
}

TEST(LanguageFileWriting, WritesTheLanguageLineAndOneLinePerLanguage)
{
    LanguageList list{{{"EN", "English"}, {"DE", "Deutsch"}, {"LT", "Lietuviu"}}};
    const std::string text = FormatLanguageFile("LT", list);
    EXPECT_EQ(text, "Language = LT\nEN = English\nDE = Deutsch\nLT = Lietuviu\n");
    // Reading back keeps the order because EN comes first in the text: it is taken out of the
    // starting list and put back before DE and LT are appended.
    LanguageFileReading reading = Parse(text);
    EXPECT_EQ(reading.status, Status::Read);
    EXPECT_EQ(reading.languageCode, "LT");
    EXPECT_EQ(reading.languages, list);
}
