#pragma once
#include "core/LanguageList.h"

#include <functional>
#include <string>
#include <string_view>

// The language file "<name>.lang": the language to use at the next start and
// the known languages, as text:
//
//   Language = DE
//   EN = English
//   DE = Deutsch
//
// Tokens are separated by blanks, tabs and line ends; "Language" is matched
// without regard to case; a language line may lack its name (then the name is
// looked up in the language's table) or be the code alone.

struct LanguageFileReading {
    enum class Status { Read, IncorrectFormat };
    Status status = Status::Read;
    std::string languageCode; // code of the "Language" line
    LanguageList languages;   // the list given to the reader, with the file's languages
    // Where the language in force belongs in the list when it is not listed:
    // the 1-based place its "Language" line had among the languages.
    int positionMark = 0;
};

// Gives the name of a language listed without one, or empty when unknown.
using LanguageNameLookup = std::function<std::string(const std::string& code)>;

// Reads the contents of a language file into `languages` (which starts as
// the built-in list). A language listed twice ends up once, at the place of
// its last line. A malformed line ends the reading: that is a format error
// unless a "Language" line was read and the line is the last one. A file
// without a "Language" line is a format error as well.
LanguageFileReading ParseLanguageFile(std::string_view text, LanguageList languages,
                                      const LanguageNameLookup& lookUpName);

// The text of a language file: "Language = <code>" and one "<code> = <name>"
// line per language, in list order.
std::string FormatLanguageFile(std::string_view languageCode, const LanguageList& languages);
