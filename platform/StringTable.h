#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace platform {

struct StringEntry {
    uint32_t id;
    const char* text;
};

// Texts by identifier, as a resource string table holds them.
class StringTable {
public:
    void add(std::span<const StringEntry> entries);
    void set(uint32_t id, std::string text);
    // The text of `id`, or null when the table has none.
    const std::string* find(uint32_t id) const;
    bool contains(uint32_t id) const { return find(id) != nullptr; }
    size_t size() const { return m_texts.size(); }
    const std::map<uint32_t, std::string>& entries() const { return m_texts; }

private:
    std::map<uint32_t, std::string> m_texts;
};

// The strings of this module (the program, or a plug-in, which links its own
// copy): the built-in English table, which each subsystem fills with its
// texts, and the table of the active language, which is consulted first.
void addBuiltInStrings(std::span<const StringEntry> entries);
// Null returns to the built-in English.
void setLanguageStrings(std::shared_ptr<const StringTable> table);
std::shared_ptr<const StringTable> languageStrings();
// The text of `id` in the active language, else in English, else empty.
std::string loadString(uint32_t id);
// A copy of the built-in English table (for tests that build a language
// from it).
StringTable builtInStrings();

// Dialog texts come by identifier like every other text: a dialog's caption
// is (dialog << 16), the text of one of its controls (dialog << 16 | control).
constexpr uint32_t DialogTextId(uint32_t dialog, uint32_t control = 0)
{
    return dialog << 16 | control;
}

} // namespace platform
