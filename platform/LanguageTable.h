#pragma once
#include "platform/StringTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Language resource tables: the texts of one language by identifier, kept in a
// data file that is only ever read (never executed). A module's table is named
// "<base>_<code>_resources.lang-table", the base being the module's name
// ("Curvidor", or the model's name for a model's texts).
//
// File format: UTF-8 text, one "identifier<TAB>text" per line. The identifier
// is a decimal number; in the text "\n", "\t" and "\\" stand for a line end, a
// tab and a backslash. Empty lines and lines starting with '#' are skipped; a
// file may use CR LF line ends. String 0 holds the language code, string 2000
// the language's name (its first word is used).

namespace platform {

using LanguageResources = std::shared_ptr<const StringTable>;

inline constexpr std::string_view kLanguageTableExtension = ".lang-table";
inline constexpr uint32_t kLanguageCodeStringId = 0;
inline constexpr uint32_t kLanguageNameStringId = 2000;

// Language codes: 1 to 3 characters, none of them a path separator or a
// control character, and not "." or "..", so that a code read from a file can
// never lead a search out of the language folders.
inline bool IsValidLanguageCode(std::string_view code)
{
    if (code.empty() || code.size() > 3 || code == "." || code == "..")
        return false;
    for (char c : code) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// Results of LoadLanguageResourceLibrary.
namespace langload {
constexpr int32_t Loaded = 0;
constexpr int32_t IncorrectFormat = 1;   // string 2000 missing or empty, or a line that is not a table line
constexpr int32_t DifferentLanguage = 2; // string 0 missing or not the code
constexpr int32_t CannotLoad = 3;        // the file exists but cannot be read
constexpr int32_t NotFound = 4;
} // namespace langload

// Caption and format ("... %s ...", filled with the library's path) of the
// message shown for one failure.
struct LanguageLoadMessage {
    std::string caption;
    std::string format;
};
// The messages of results 1, 2, 3 and 4, in this order.
using LanguageLoadMessages = std::array<LanguageLoadMessage, 4>;

// Parses a table. Returns nothing when a line is malformed (its 1-based number
// goes to `badLine` when given): an identifier that is not a number, a missing
// tab, an unknown escape, a repeated identifier or text that is not UTF-8.
std::optional<StringTable> ParseLanguageTable(std::string_view text, size_t* badLine = nullptr);

// "<base>_<code>_resources.lang-table".
std::string LanguageTableFileName(std::string_view baseName, std::string_view code);

// The four places, in search order, where the table `fileName` of `code` is
// looked for in the program folder `folder` (with trailing '/'):
// Resources/<code>/, Resources/, <code>/ and the folder itself.
std::vector<std::string> LanguageTableSearchPaths(std::string_view folder, std::string_view code,
                                                  std::string_view fileName);

// Finds, reads and checks the table of `code`.
// - `explicitPath` not empty: that file is read, no search.
// - Otherwise the table named after `alternativeName` (when not null) is
//   searched; when none is found and the program file's name is the
//   alternative name, the result is NotFound; else the table named after the
//   program file (`programPath`'s name without extension) is searched.
// The table is accepted when string 0 equals `code` without regard to case
// and string 2000 has a word, which goes to `languageName` (cleared first).
// On failure, when `messages` is given, the message of the result is shown
// (plain box, warning icon) with the path of the table tried (for NotFound the
// file name). Returns the table, or null with the reason in `result`.
LanguageResources LoadLanguageResourceLibrary(std::string_view code, const std::string& explicitPath,
                                              const std::string& programPath, const char* alternativeName,
                                              std::string& languageName, int32_t& result,
                                              const LanguageLoadMessages* messages);

} // namespace platform
