/*
 * Finds the smallest unused number for a new graph's name. Each other name is reduced to the
 * number it blocks, the blocked numbers are marked in a table, and the first unmarked one is
 * appended to "Graph".
 */
#include "graph/DefaultGraphName.h"

#include "formula/IdentifierCodes.h"
#include "platform/NoCase.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr std::string_view kBase = "Graph";

std::string_view firstWord(std::string_view name)
{
    const size_t start = name.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    name.remove_prefix(start);
    return name.substr(0, name.find_first_of(" \t"));
}

// The number n >= 1 that a name blocks, or 0.
int blockedNumber(std::string_view name, int graphCount)
{
    const std::string_view word = firstWord(name);
    if (word.size() <= kBase.size() || !platform::EqualNoCase(word.substr(0, kBase.size()), kBase))
        return 0;
    double value = 0;
    if (!formula::ParseNumberBeforeSeparator(word.substr(kBase.size()), value))
        return 0;
    value = std::trunc(value);
    // Written as a negated test so that NaN is refused too, before the cast to int.
    if (!(value >= 1 && value <= graphCount))
        return 0;
    const int n = static_cast<int>(value);
    // Only the exact spelling blocks a number: "Graph1.5" truncates to 1 but differs from
    // "Graph1", so 1 stays free.
    return platform::EqualNoCase(std::string(kBase) + std::to_string(n), word) ? n : 0;
}

} // namespace

std::string FirstFreeGraphName(const std::vector<std::string>& otherNames, int graphCount)
{
    // Slot 0 collects the names that block nothing, and slot graphCount + 1 is never marked, so
    // the search below always ends.
    std::vector<bool> used(static_cast<size_t>(std::max(graphCount, 0)) + 2, false);
    for (const std::string& name : otherNames)
        used[static_cast<size_t>(blockedNumber(name, graphCount))] = true;
    int n = 1;
    while (used[static_cast<size_t>(n)])
        ++n;
    return std::string(kBase) + std::to_string(n);
}
