#include "graphdlg/AxisLabelFormat.h"

#include "platform/TextFormat.h"

#include <cctype>

namespace {

// Longer number parts than this are refused: they cannot be a sensible
// width and precision.
constexpr size_t kMaxNumberPart = 31;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the decimal number that the C library's string-to-double
// conversion reads at the start of `text`: blanks, a sign, digits with an
// optional point, and an exponent only when digits follow its letter. 0 when
// no digit is read. Only decimal numbers count here: the letters of
// infinities and hexadecimal numbers would not make a printable conversion.
size_t decimalNumberLength(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e]))
                ++e;
            i = e;
        }
    }
    return i;
}

// The text around the number: "%%" becomes "%".
std::string literalText(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return result;
}

} // namespace

std::optional<AxisLabelFormat> ParseAxisLabelFormat(std::string_view text)
{
    bool inPercent = false;
    bool found = false;
    size_t prefixEnd = 0;
    size_t suffixStart = 0;
    std::string conversion;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '%') {
            inPercent = !inPercent;
            ++pos;
            continue;
        }
        if (!inPercent) {
            ++pos;
            continue;
        }
        if (found)
            return std::nullopt;
        const size_t start = pos;
        const size_t n = decimalNumberLength(text.substr(start));
        if (n > kMaxNumberPart)
            return std::nullopt;
        const std::string_view number = text.substr(start, n);
        const size_t exponentMark = number.find_first_of("eE");
        if (exponentMark != std::string_view::npos) {
            // Digits after the letter were read as an exponent: the letter
            // ends the conversion and the digits start the suffix.
            conversion = "%" + std::string(text.substr(start, exponentMark + 1));
            suffixStart = start + exponentMark + 1;
        } else {
            if (start + n >= text.size() || std::string_view("gGeEf").find(text[start + n]) == std::string_view::npos)
                return std::nullopt;
            conversion = "%" + std::string(text.substr(start, n + 1));
            suffixStart = start + n + 1;
        }
        prefixEnd = start - 1;
        found = true;
        inPercent = false;
        pos = start + n + 1;
    }
    if (!found || inPercent || pos != text.size() || !platform::isFloatingConversion(conversion))
        return std::nullopt;
    return AxisLabelFormat{literalText(text.substr(0, prefixEnd)), conversion, literalText(text.substr(suffixStart))};
}
