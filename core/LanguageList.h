#pragma once
#include "core/NoCase.h"

#include <string>
#include <string_view>
#include <vector>

// One known user interface language: its code (1 to 3 characters, "EN" for
// the built-in English) and its name (one word).
struct LanguageEntry {
    std::string code;
    std::string name;
    bool operator==(const LanguageEntry&) const = default;
};

// The list of known languages in the order the language dialog and the
// language file show them. It always starts from the built-in English.
// (Header only: the user interface uses it without linking the core.)
struct LanguageList {
    std::vector<LanguageEntry> entries;

    static LanguageList EnglishOnly() { return LanguageList{{{"EN", "English"}}}; }

    size_t count() const { return entries.size(); }

    // Index of `code` compared without regard to case, or -1.
    int find(std::string_view code) const
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (EqualNoCase(entries[i].code, code))
                return static_cast<int>(i);
        }
        return -1;
    }

    // Index of `code` compared exactly, or -1.
    int findExact(std::string_view code) const
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].code == code)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The name of `code` (compared exactly), or empty.
    std::string nameOf(std::string_view code) const
    {
        int index = findExact(code);
        return index < 0 ? std::string() : entries[static_cast<size_t>(index)].name;
    }

    bool operator==(const LanguageList&) const = default;
};

// Codes of the language list: 1 to 3 characters, none of them a path
// separator or a control character, and not "." or "..", so that a code read
// from a file can never lead a search out of the language folders.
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

// The first word of a text (language names are single words).
inline std::string FirstWord(std::string_view text)
{
    const std::string_view blanks = " \t\r\n";
    size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos)
        return {};
    size_t end = text.find_first_of(blanks, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}
