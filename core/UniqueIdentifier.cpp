#include "core/UniqueIdentifier.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/NoCase.h"
#include "platform/NumberText.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Stems after which a number would spell a reserved reference (FX1) or a
// built-in function (y0, j1, Int2, ...).
constexpr std::array<std::string_view, 16> kStemsNeedingUnderscore = {
    "FX",   "FT",   "FC",  "y",    "j",    "arctg", "counter1e", "Size",
    "Find", "Hist", "Int", "Inti", "Intw", "Sum",   "Iter",      "Root"};

size_t decimalDigits(size_t value)
{
    size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

bool startsWithNoCase(std::string_view name, std::string_view stem)
{
    return name.size() >= stem.size() && platform::EqualNoCase(name.substr(0, stem.size()), stem);
}

// The number k when `name` is exactly stem + k printed in decimal.
size_t numberBehindStem(std::string_view name, size_t stemLength)
{
    const std::string_view rest = name.substr(stemLength);
    if (rest.empty() || rest.size() > 9 || rest[0] == '0' || !std::all_of(rest.begin(), rest.end(), isDigit))
        return 0;
    return std::stoul(std::string(rest));
}

} // namespace

std::string IdentifierStem(std::string_view base)
{
    const std::string reversed(base.rbegin(), base.rend());
    std::string stem(base.substr(0, base.size() - platform::decimalNumberLength(reversed)));
    for (std::string_view special : kStemsNeedingUnderscore)
        if (platform::EqualNoCase(stem, special)) {
            stem += '_';
            break;
        }
    return stem;
}

std::string MakeUniqueIdentifier(std::string_view base, const std::vector<std::string_view>& takenNames)
{
    std::string stem = IdentifierStem(base);
    // Room for the largest number that can be needed, N + 1, so the result
    // never exceeds the longest name.
    const size_t room = decimalDigits(takenNames.size() + 1);
    if (stem.size() > kMaxIdentifierLength - room)
        stem.resize(kMaxIdentifierLength - room);

    std::vector<std::string_view> candidates;
    for (std::string_view name : takenNames)
        if (startsWithNoCase(name, stem))
            candidates.push_back(name);
    std::vector<bool> taken(candidates.size() + 2, false);
    for (std::string_view candidate : candidates) {
        const size_t k = numberBehindStem(candidate, stem.size());
        if (k >= 1 && k <= candidates.size())
            taken[k] = true;
    }
    size_t k = 1;
    while (taken[k])
        ++k;
    return stem + std::to_string(k);
}
