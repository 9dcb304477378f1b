#include "graph/AxisLabelFormat.h"

#include "platform/NumberText.h"
#include "platform/TextFormat.h"

namespace {

// Longer number parts than this are refused: they cannot be a sensible
// width and precision.
constexpr size_t kMaxNumberPart = 31;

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
        const size_t n = platform::decimalNumberLength(text.substr(start));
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
