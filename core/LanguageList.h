#pragma once
#include "platform/NoCase.h"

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
            if (platform::EqualNoCase(entries[i].code, code))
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
