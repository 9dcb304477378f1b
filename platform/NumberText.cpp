#include "NumberText.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform {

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

locale_t classicLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

size_t parseDouble(std::string_view text, double& value)
{
    std::string copy(text); // strtod needs a terminated text
    char* end = nullptr;
    value = strtod_l(copy.c_str(), &end, classicLocale());
    size_t used = static_cast<size_t>(end - copy.c_str());
    if (used == 0)
        value = 0;
    return used;
}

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

} // namespace platform
