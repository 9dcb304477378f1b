#include "core/UniqueCurveName.h"

#include "platform/NoCase.h"

#include <algorithm>
#include <string>

namespace {

// Characters that end the first token of a name: operators, brackets,
// blanks and punctuation, so that "A3+sin(x)" counts as A3.
constexpr std::string_view kTokenDelimiters = "+-/*^=,() \t.!?<>;:[]{}|\\'\"%";

std::string_view firstToken(std::string_view name)
{
    const size_t begin = name.find_first_not_of(kTokenDelimiters);
    if (begin == std::string_view::npos)
        return {};
    const size_t end = name.find_first_of(kTokenDelimiters, begin);
    return name.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// The k of a token that reads exactly as the prefix followed by "%d" of k,
// with k in 1..limit; 0 for any other token.
long numberAfterPrefix(std::string_view token, std::string_view prefix, long limit)
{
    if (token.size() < 2 || token.size() <= prefix.size() ||
        !platform::EqualNoCase(token.substr(0, prefix.size()), prefix))
        return 0;
    const std::string_view digits = token.substr(prefix.size());
    if (digits.front() == '0' || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const long k = std::stol(std::string(digits));
    return k <= limit ? k : 0;
}

} // namespace

int GenerateUniqueCurveName(std::string_view prefix, int start, int extra, const std::vector<std::string_view>& names)
{
    const long nameCount = static_cast<long>(names.size()) + extra;
    if (nameCount <= 0)
        return start + 1;
    // Numbers up to the names' count past `start` are looked at, so that a
    // number beyond the names' count is never answered while it is taken.
    const long count = nameCount + std::max(start, 0);
    std::vector<bool> used(static_cast<size_t>(count), false);
    long position = start;
    for (std::string_view name : names) {
        const std::string_view token = firstToken(name);
        if (token.empty())
            continue;
        if (position < 0 && platform::EqualNoCase(token, prefix)) {
            position = 0;
        } else {
            if (const long k = numberAfterPrefix(token, prefix, count); k > 0)
                used[static_cast<size_t>(k - 1)] = true;
            if (position < 0)
                continue;
        }
        while (position < count && used[static_cast<size_t>(position)])
            ++position;
    }
    return static_cast<int>(position + 1);
}
