/*
 * Turns the number at the start of a text into a double, in two ways. parseDouble hands the whole
 * text to the run time's conversion under a fixed "C" locale. parseDecimal first measures the
 * number with scanDecimal, which applies a narrower grammar, and then has convertDecimal convert
 * just those characters. Its options add a second scan with a comma turned into the point, and a
 * look at a "#" suffix after the conversion. ParseInfNanSuffix in turn uses parseDecimal to check
 * the digits behind its keyword.
 */
#include "NumberText.h"

#include "NoCase.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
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

// Created on first use and kept from then on, so that a conversion does not pay for building a
// locale.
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

// The length returned counts the blanks and the sign in front. In "-.5e" the sign and the point
// are passed, one digit is counted and the "e" without digits is left over, which gives 3.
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
    // One digit on either side of the point is enough: "5." and ".5" pass, "-." does not.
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
    // A number of 96 characters already needs the longer text, because the terminator takes one
    // more place.
    if (length >= sizeof buffer) {
        longNumber.resize(length + 1);
        number = longNumber.data();
    }
    // Neither conversion below takes d as an exponent letter: "1.5d3" becomes "1.5e3" and reads as
    // 1500.
    for (size_t i = 0; i < length; ++i)
        number[i] = text[i] == 'd' || text[i] == 'D' ? 'e' : text[i];
    number[length] = '\0';
    const char* first = number;
    while (std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    if (*first == '+')
        ++first;
    const std::from_chars_result r = std::from_chars(first, number + length, value);
    // from_chars leaves `value` unchanged when the number is out of range, so the result has to
    // come from here.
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
    std::string pointed;
    // For "2,5" the first scan stops at 1 and the second, over "2.5", gives 3. The replacement
    // keeps every position, so the count also fits the caller's text.
    if (options.commaAsPoint && length < text.size() && text[length] == ',') {
        pointed.assign(text);
        pointed[length] = '.';
        text = pointed;
        length = scanDecimal(text, options.exponentD);
    }
    if (length == 0)
        return 0;
    convertDecimal(text, length, value);
    // `length` goes in by reference: a suffix that is accepted moves it to the end of the text,
    // from 2 to 6 for "1.#INF".
    if (options.infNanSuffixes && length < text.size() && text[length] == '#')
        value = ParseInfNanSuffix(value, text, length, nullptr);
    return length;
}

double ParseInfNanSuffix(double number, std::string_view text, size_t& position, int* kind)
{
    if (kind)
        *kind = suffix::None;
    if (position >= text.size() || text[position] != '#')
        return number;
    const std::string_view after = text.substr(position + 1);
    const auto startsWith = [after](std::string_view keyword) {
        return EqualNoCase(after.substr(0, keyword.size()), keyword);
    };
    int found = suffix::None;
    size_t keywordLength = 0;
    if (startsWith("INF")) {
        found = suffix::Infinity;
        // Counts the "#" as well, since `rest` is cut from `position`, which still points at it.
        keywordLength = 4;
    } else if (startsWith("IND")) {
        found = suffix::Indefinite;
        keywordLength = 4;
    } else if (startsWith("QNAN")) {
        found = suffix::QuietNan;
        keywordLength = 5;
    }
    if (found == suffix::None)
        return number;
    // Only trailing digits that read as zero may follow ("1.#INF00").
    const std::string_view rest = text.substr(position + keywordLength);
    if (!rest.empty()) {
        double tail = 0;
        // The default options leave suffixes off, so this call does not lead back here. "1.#INF00"
        // leaves "00", which is used up whole and is zero.
        if (parseDecimal(rest, tail) != rest.size() || tail != 0)
            return number;
    }
    position = text.size();
    if (kind)
        *kind = found;
    // signbit also sees the sign of -0, which a comparison with zero would miss.
    if (found == suffix::Infinity)
        return std::signbit(number) ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity();
    return std::bit_cast<double>(uint64_t{0xFFF8000000000000ull});
}

} // namespace platform
