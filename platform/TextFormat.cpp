/*
 * Renders numbers and texts by printf-like conversions without handing the caller's format to the
 * C library. parseConversion reads a conversion into a Conversion, and conversionText builds a new
 * specification from it with the length modifier that fits the value really passed. Floating
 * values then go through renderFloating, which widens exponents and spells out infinity and
 * not-a-number. DoubleFormatter does the parsing once and prints into a local buffer, falling back
 * to formatDouble for whatever its quick paths do not cover.
 */
#include "TextFormat.h"

#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// One parsed conversion. A width or precision of -1 means none was given, which differs from 0:
// "%.e" has precision 0, "%e" the default of 6. A length of 0 marks a malformed conversion.
struct Conversion {
    size_t length = 0; // characters of the conversion in the format text
    std::string flags; // "-+ #0"
    int width = -1;
    int precision = -1;
    char kind = 0; // d i u o x X c e E f F g G a A s p
};

bool isIntegerKind(char kind)
{
    return std::strchr("diuoxXc", kind) != nullptr;
}
bool isFloatingKind(char kind)
{
    return std::strchr("eEfFgGaA", kind) != nullptr;
}

// Parses a conversion at `text` (which starts with '%'); length 0 when malformed.
Conversion parseConversion(std::string_view text)
{
    Conversion c;
    size_t i = 1;
    while (i < text.size() && std::strchr("-+ #0", text[i]))
        c.flags += text[i++];
    // Leaves the target alone when no digit follows, so an absent width stays -1 and a bare point
    // keeps precision 0.
    auto readNumber = [&](int& target) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return;
        target = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Capping at each digit keeps the int from overflowing and bounds the output:
            // "%99999d" gets width 1000.
            target = std::min(target * 10 + (text[i] - '0'), 1000);
            ++i;
        }
    };
    readNumber(c.width);
    if (i < text.size() && text[i] == '.') {
        ++i;
        c.precision = 0;
        readNumber(c.precision);
    }
    // Length modifiers do not change how an argument is rendered here.
    while (i < text.size() && std::strchr("hlLqjzt", text[i]))
        ++i;
    if (text.substr(i, 3) == "I64")
        i += 3;
    // A '*' width also ends here as malformed, since no argument is ever taken for a width.
    if (i >= text.size() || !std::strchr("diuoxXceEfFgGaAsp", text[i]))
        return {};
    // An argument holds no pointer, so 'p' is printed as a hexadecimal integer.
    c.kind = text[i] == 'p' ? 'x' : text[i];
    c.length = i + 1;
    return c;
}

// The modifier must match the C type handed to printOne: "ll" for long long, empty for double and
// text. The one written in the format was dropped by the parser, as a mismatch would be undefined
// behaviour.
std::string conversionText(const Conversion& c, const char* lengthModifier, char kind)
{
    std::string spec = "%" + c.flags;
    if (c.width >= 0)
        spec += std::to_string(c.width);
    if (c.precision >= 0)
        spec += "." + std::to_string(c.precision);
    spec += lengthModifier;
    spec += kind;
    return spec;
}

template <typename Value> std::string printOne(const std::string& spec, Value value)
{
    // The first call only measures; the buffer gets one more byte for the terminating zero.
    int needed = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (needed <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    return std::string(buffer.data(), static_cast<size_t>(needed));
}

// Takes `count` characters of padding back out of a text that was padded to
// the conversion's width: trailing spaces of a left-justified text, leading
// spaces, or the zeros that the 0 flag put after the sign.
void removePadding(std::string& text, size_t count, const Conversion& c)
{
    if (c.flags.find('-') != std::string::npos) {
        while (count > 0 && !text.empty() && text.back() == ' ') {
            text.pop_back();
            --count;
        }
        return;
    }
    size_t spaces = std::min(count, text.find_first_not_of(' '));
    text.erase(0, spaces);
    count -= spaces;
    size_t digits = text.find_first_of("0123456789");
    // A zero goes only while another digit follows it, so the digit before the point stays:
    // "0001.500e+000" less one becomes "001.500e+000", but "0.000e+000" is left as it is.
    while (count > 0 && digits != std::string::npos && digits + 1 < text.size() && text[digits] == '0' &&
           text[digits + 1] >= '0' && text[digits + 1] <= '9') {
        text.erase(digits, 1);
        --count;
    }
}

// Widens the exponent to the three digits of the program's files: e+05 -> e+005.
// The width counts the widened text, so the added digits replace padding.
std::string widenExponent(std::string text, const Conversion& c)
{
    // The sign test tells an exponent from a hexadecimal digit of %a, as in "0x1.ep+0".
    size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 1 >= text.size() || (text[e + 1] != '+' && text[e + 1] != '-'))
        return text;
    size_t digitsStart = e + 2;
    size_t digitsEnd = digitsStart;
    while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
        ++digitsEnd;
    size_t count = digitsEnd - digitsStart;
    if (count >= 3)
        return text;
    text.insert(digitsStart, 3 - count, '0');
    // Takes back no more than was added, and only what exceeds the width. With "%12.3e", 1.5
    // prints as three spaces and "1.500e+00"; the added zero makes 13 characters, so one space
    // goes. A text without padding simply grows past the width.
    if (c.width > 0 && text.size() > static_cast<size_t>(c.width))
        removePadding(text, std::min(3 - count, text.size() - static_cast<size_t>(c.width)), c);
    return text;
}

// The run time's text for a value that is not finite, shaped by the conversion:
// "1.#INF" padded with zeros to the precision, and for e/E an exponent of +000.
std::string specialText(double value, const Conversion& c)
{
    // The sign bit alone chooses between the two not-a-number texts; the minus sign comes from the
    // same bit.
    std::string keyword = std::isinf(value) ? "#INF" : (std::signbit(value) ? "#IND" : "#QNAN");
    std::string text = std::signbit(value) ? "-1." : "1.";
    if (!std::signbit(value) && c.flags.find('+') != std::string::npos)
        text = "+" + text;
    int precision = c.precision >= 0 ? c.precision : 6;
    text += keyword;
    if (c.kind != 'g' && c.kind != 'G') {
        // The keyword counts as decimals and is never cut: "%f" has precision 6, so "#INF" gets
        // two zeros and gives "1.#INF00", while "%.2f" gives "1.#INF". The g kinds add no zeros.
        if (precision > static_cast<int>(keyword.size()))
            text.append(static_cast<size_t>(precision) - keyword.size(), '0');
        if (c.kind == 'e' || c.kind == 'E')
            text += c.kind == 'e' ? "e+000" : "E+000";
    }
    // The padding is spaces even under the 0 flag.
    if (c.width > static_cast<int>(text.size())) {
        size_t pad = static_cast<size_t>(c.width) - text.size();
        if (c.flags.find('-') != std::string::npos)
            text.append(pad, ' ');
        else
            text.insert(0, pad, ' ');
    }
    return text;
}

std::string renderFloating(double value, const Conversion& c)
{
    if (!std::isfinite(value))
        return specialText(value, c);
    return widenExponent(printOne(conversionText(c, "", c.kind), value), c);
}

std::string renderArgument(const FormatArgument& argument, const Conversion& c)
{
    const auto& value = argument.value();
    if (c.kind == 's') {
        if (const auto* text = std::get_if<std::string>(&value))
            return printOne(conversionText(c, "", 's'), text->c_str());
        Conversion general = c;
        general.kind = 'g';
        // A precision given to %s limits characters, not digits, so it is dropped and %g uses its
        // default.
        general.precision = -1;
        if (const auto* number = std::get_if<double>(&value))
            return renderFloating(*number, general);
        return std::to_string(std::get<long long>(value));
    }
    // Must come before the number branches: std::get<double> and std::get<long long> throw when
    // the variant holds a text.
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (isIntegerKind(c.kind)) {
        long long number = 0;
        if (const auto* integer = std::get_if<long long>(&value))
            number = *integer;
        else {
            double floating = std::get<double>(value);
            // Casting a double outside the range of long long is undefined, so values from 9.2e18
            // up (the limit is about 9.223e18), infinities and not-a-number become 0. Others lose
            // their fraction: 3.9 gives 3.
            number = std::isfinite(floating) && std::fabs(floating) < 9.2e18 ? static_cast<long long>(floating) : 0;
        }
        // Handled apart because "ll" does not go with c; the width is not applied.
        if (c.kind == 'c')
            return std::string(1, static_cast<char>(number));
        // For u, o, x and X the 64 bits are read as unsigned: -1 under %x gives sixteen f's.
        return printOne(conversionText(c, "ll", c.kind), number);
    }
    double number = 0;
    if (const auto* floating = std::get_if<double>(&value))
        number = *floating;
    else
        number = static_cast<double>(std::get<long long>(value));
    return renderFloating(number, c);
}

} // namespace

std::string formatText(std::string_view format, std::initializer_list<FormatArgument> arguments)
{
    std::string result;
    // Moves on only when a conversion is rendered; arguments left over at the end are ignored.
    const FormatArgument* next = arguments.begin();
    size_t i = 0;
    while (i < format.size()) {
        size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            result.append(format.substr(i));
            break;
        }
        result.append(format.substr(i, percent - i));
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            result += '%';
            i = percent + 2;
            continue;
        }
        Conversion c = parseConversion(format.substr(percent));
        // A malformed conversion gives up just its '%', and scanning resumes right behind it, so
        // "100%" comes out unchanged. A well-formed one without an argument is copied whole.
        if (c.length == 0 || next == arguments.end()) {
            size_t length = c.length == 0 ? 1 : c.length;
            result.append(format.substr(percent, length));
            i = percent + length;
            continue;
        }
        result += renderArgument(*next++, c);
        i = percent + c.length;
    }
    return result;
}

bool isFloatingConversion(std::string_view conversion)
{
    if (conversion.empty() || conversion.front() != '%')
        return false;
    Conversion c = parseConversion(conversion);
    // The length test refuses text after the conversion, such as "%.2f mm".
    return c.length == conversion.size() && isFloatingKind(c.kind);
}

std::string formatDouble(double value, std::string_view conversion)
{
    if (!isFloatingConversion(conversion))
        return {};
    return renderFloating(value, parseConversion(conversion));
}

double roundToFourteenDigits(double value)
{
    if (!std::isfinite(value))
        return value;
    // 0.1 + 0.2 is stored as 0.30000000000000004; it prints as "0.3" and reads back as 0.3.
    double rounded = value;
    parseDouble(formatDouble(value, "%-.14g"), rounded);
    return rounded;
}

// When the conversion is not a single floating one, m_spec stays empty and Append adds nothing,
// since formatDouble returns an empty text.
DoubleFormatter::DoubleFormatter(std::string_view conversion)
    : m_conversion(conversion)
{
    // Without a width a widened exponent takes no padding back, so the
    // digits are widened in place.
    if (isFloatingConversion(conversion)) {
        const Conversion c = parseConversion(conversion);
        if (c.width < 0)
            m_spec = conversionText(c, "", c.kind);
        // to_chars knows no flags, so only '-' is allowed, which does nothing without a width. A
        // precision up to 60 always fits the buffer of Append.
        if (c.width < 0 && c.kind == 'e' && c.precision >= 0 && c.precision <= 60 &&
            c.flags.find_first_not_of('-') == std::string::npos)
            m_scientificPrecision = c.precision;
    }
}

void DoubleFormatter::Append(double value, std::string& out) const
{
    char buffer[128];
    int written = -1;
    if (m_scientificPrecision >= 0 && std::isfinite(value)) {
        // The same digits as the run time's %.Ne, without its format parsing.
        const std::to_chars_result r =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, m_scientificPrecision);
        written = r.ec == std::errc() ? static_cast<int>(r.ptr - buffer) : -1;
    } else if (!m_spec.empty() && std::isfinite(value)) {
        written = std::snprintf(buffer, sizeof buffer, m_spec.c_str(), value);
    }
    // Leaves room for two added exponent digits. snprintf returns the length it needed, so a cut
    // text, such as 1e300 under "%f", is also caught here and printed anew by formatDouble, as are
    // values neither quick path took.
    if (written <= 0 || static_cast<size_t>(written) + 2 >= sizeof buffer) {
        out += formatDouble(value, m_conversion);
        return;
    }
    size_t length = static_cast<size_t>(written);
    const char* e = static_cast<const char*>(std::memchr(buffer, 'e', length));
    if (!e)
        e = static_cast<const char*>(std::memchr(buffer, 'E', length));
    if (e && e + 1 < buffer + length && (e[1] == '+' || e[1] == '-')) {
        char* digits = buffer + (e - buffer) + 2;
        const size_t count = static_cast<size_t>(buffer + length - digits);
        if (count < 3) {
            // Shifts the exponent digits right and fills the gap with zeros: in "1.5e+05" the "05"
            // moves by one, giving "1.5e+005" and length 8. The ranges overlap, hence memmove.
            std::memmove(digits + 3 - count, digits, count);
            std::memset(digits, '0', 3 - count);
            length += 3 - count;
        }
    }
    out.append(buffer, length);
}

} // namespace platform
