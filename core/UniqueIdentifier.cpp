#include "core/UniqueIdentifier.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/NoCase.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t skipDigits(std::string_view text, size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// How many characters at the start of `text` form a decimal number as the C
// conversion reads one (blanks, sign, digits with a point, exponent). Hex
// digits, "inf" and "nan" are not numbers here: a name ending in "fni" or
// "x0" keeps those letters.
size_t decimalNumberLength(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const size_t mantissa = at;
    at = skipDigits(text, at);
    size_t digits = at - mantissa;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = at + 1;
        const size_t end = skipDigits(text, fraction);
        digits += end - fraction;
        at = end;
    }
    if (digits == 0)
        return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t end = skipDigits(text, exponent);
        if (end > exponent)
            at = end;
    }
    return at;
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
    return name.size() >= stem.size() && EqualNoCase(name.substr(0, stem.size()), stem);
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
    std::string stem(base.substr(0, base.size() - decimalNumberLength(reversed)));
    for (std::string_view special : kStemsNeedingUnderscore)
        if (EqualNoCase(stem, special)) {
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
