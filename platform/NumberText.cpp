#include "NumberText.h"

#include <cctype>
#include <charconv>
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

namespace {

bool isExponentLetter(char c, bool exponentD)
{
    return c == 'e' || c == 'E' || (exponentD && (c == 'd' || c == 'D'));
}

size_t scanDecimal(std::string_view text, bool exponentD)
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
    if (at < text.size() && isExponentLetter(text[at], exponentD)) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t end = skipDigits(text, exponent);
        if (end > exponent)
            at = end;
    }
    return at;
}

// Converts the number of `length` characters that scanDecimal found. Readers
// convert millions of them: the usual number goes through from_chars,
// after the blanks and a plus sign it does not take; one beyond the range
// of a double goes to the C run time, which gives it an infinity or zero.
void convertDecimal(std::string_view text, size_t length, double& value)
{
    char buffer[96];
    std::string longNumber;
    char* number = buffer;
    if (length >= sizeof buffer) {
        longNumber.resize(length + 1);
        number = longNumber.data();
    }
    for (size_t i = 0; i < length; ++i)
        number[i] = text[i] == 'd' || text[i] == 'D' ? 'e' : text[i];
    number[length] = '\0';
    const char* first = number;
    while (std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    if (*first == '+')
        ++first;
    const std::from_chars_result r = std::from_chars(first, number + length, value);
    if (r.ec != std::errc() || r.ptr != number + length)
        value = strtod_l(number, nullptr, classicLocale());
}

} // namespace

size_t decimalNumberLength(std::string_view text)
{
    return scanDecimal(text, false);
}

size_t parseDecimal(std::string_view text, double& value, DecimalOptions options)
{
    value = 0;
    size_t length = scanDecimal(text, options.exponentD);
    if (options.commaAsPoint && length < text.size() && text[length] == ',') {
        std::string pointed(text);
        pointed[length] = '.';
        length = scanDecimal(pointed, options.exponentD);
        if (length > 0)
            convertDecimal(pointed, length, value);
        return length;
    }
    if (length > 0)
        convertDecimal(text, length, value);
    return length;
}

} // namespace platform
