/*
 * Keeps texts by number and answers lookups for the whole module from two tables. A lookup tries
 * the language table first and falls back to the built-in one id by id, so a language may cover
 * only some of the texts. Both tables sit in one shared object, and each free function that
 * touches them holds its mutex until it returns; StringTable itself does no locking.
 */
#include "StringTable.h"

#include <mutex>

namespace platform {

void StringTable::add(std::span<const StringEntry> entries)
{
    // An id that is already present takes the new text, so the last entry wins.
    for (const StringEntry& entry : entries)
        m_texts[entry.id] = entry.text;
}

void StringTable::set(uint32_t id, std::string text)
{
    m_texts[id] = std::move(text);
}

const std::string* StringTable::find(uint32_t id) const
{
    auto it = m_texts.find(id);
    return it == m_texts.end() ? nullptr : &it->second;
}

namespace {

struct ModuleStrings {
    std::mutex mutex;
    StringTable builtIn;
    std::shared_ptr<const StringTable> language;
};

ModuleStrings& moduleStrings()
{
    // Built on the first call, so static initializers may register texts before main runs.
    static ModuleStrings strings;
    return strings;
}

} // namespace

void addBuiltInStrings(std::span<const StringEntry> entries)
{
    ModuleStrings& strings = moduleStrings();
    std::lock_guard<std::mutex> guard(strings.mutex);
    strings.builtIn.add(entries);
}

void setLanguageStrings(std::shared_ptr<const StringTable> table)
{
    ModuleStrings& strings = moduleStrings();
    std::lock_guard<std::mutex> guard(strings.mutex);
    strings.language = std::move(table);
}

std::shared_ptr<const StringTable> languageStrings()
{
    ModuleStrings& strings = moduleStrings();
    std::lock_guard<std::mutex> guard(strings.mutex);
    return strings.language;
}

std::string loadString(uint32_t id)
{
    // The result is copied while the lock is held, so a later change of either table cannot reach
    // it.
    ModuleStrings& strings = moduleStrings();
    std::lock_guard<std::mutex> guard(strings.mutex);
    if (strings.language) {
        if (const std::string* text = strings.language->find(id))
            return *text;
    }
    if (const std::string* text = strings.builtIn.find(id))
        return *text;
    return {};
}

StringTable builtInStrings()
{
    ModuleStrings& strings = moduleStrings();
    std::lock_guard<std::mutex> guard(strings.mutex);
    return strings.builtIn;
}

} // namespace platform
