/*
 * Names a copy by cutting the number off the source name, marking the numbers other graphs use
 * with the same base, and appending the smallest free one. Copying "Graph3" beside "Graph1" and
 * "Graph3" gives "Graph2".
 */
#include "graph/DuplicateGraphName.h"

#include "formula/IdentifierCodes.h"
#include "platform/NoCase.h"
#include "platform/NumberText.h"

#include <cmath>

namespace {

std::string_view baseName(std::string_view name)
{
    // Reversing the name turns its trailing number into a leading one, whose length can be
    // measured: "Graph3" becomes "3hparG", length 1.
    const std::string reversed(name.rbegin(), name.rend());
    return name.substr(0, name.size() - platform::decimalNumberLength(reversed));
}

bool startsWithNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && platform::EqualNoCase(text.substr(0, start.size()), start);
}

std::string numbered(std::string_view base, int n)
{
    return std::string(base) + std::to_string(n);
}

} // namespace

std::string DuplicateGraphName(std::string_view sourceName, const std::vector<std::string>& graphNames)
{
    const std::string_view base = baseName(sourceName);
    std::vector<std::string_view> collected;
    for (const std::string& name : graphNames) {
        if (startsWithNoCase(name, base))
            collected.push_back(name);
    }
    // The collected names can use up at most as many numbers as there are names, so one more slot
    // always holds a free number, and larger numbers can be ignored.
    std::vector<bool> used(collected.size() + 2, false);
    for (std::string_view name : collected) {
        double value = 0;
        if (!formula::ParseNumberBeforeSeparator(name.substr(base.size()), value))
            continue;
        value = std::trunc(value);
        if (!(value >= 1 && value <= static_cast<double>(collected.size())))
            continue;
        const int n = static_cast<int>(value);
        // Skips names that merely start with a number after the base, such as "Graph2 old".
        if (platform::EqualNoCase(numbered(base, n), name))
            used[static_cast<size_t>(n)] = true;
    }
    int n = 1;
    while (used[static_cast<size_t>(n)])
        ++n;
    return numbered(base, n);
}
