/*
 * Splits a tick label into the pieces that are drawn in different fonts or heights. The number is
 * printed first with the axis's conversion, then cut at its exponent letter if it has one; prefix
 * and suffix are added around the result.
 */
#include "graph/TickLabelText.h"

#include "platform/TextFormat.h"

#include <cstdlib>

namespace {

// The printed number without the blanks and tabs that a width put before it.
std::string printedNumber(double value, const std::string& conversion)
{
    const std::string text = platform::formatDouble(value, conversion);
    const size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// The exponent after the letter of a printed number, as a plain integer
// ("+006" gives "6", "-005" gives "-5").
std::string plainExponent(const std::string& digits)
{
    return std::to_string(std::strtol(digits.c_str(), nullptr, 10));
}

} // namespace

TickLabelText MakeTickLabelText(double value, const AxisLabelFormat& format, TickLabelKind kind, bool exponentWithE)
{
    TickLabelText label;
    label.suffix = format.suffix;
    const std::string number = printedNumber(value, format.conversion);
    if (kind == TickLabelKind::LogWithTen) {
        label.main = format.prefix;
        label.ten = true;
        label.exponent = number;
        return label;
    }
    // Only linear labels are searched for an exponent; a LogPlain number stays as printed.
    const size_t letter = kind == TickLabelKind::Linear ? number.find_first_of("eE") : std::string::npos;
    if (letter == std::string::npos) {
        label.main = format.prefix + number;
        return label;
    }
    const std::string mantissa = number.substr(0, letter);
    const std::string exponent = plainExponent(number.substr(letter + 1));
    if (exponentWithE) {
        // The letter keeps its printed case: "1.2e+006" becomes "1.2e6". Without exponentWithE the
        // same number gives main "1.2", the multiplication sign, the ten and exponent "6".
        label.main = format.prefix + mantissa + number[letter] + exponent;
        return label;
    }
    label.main = format.prefix + mantissa;
    label.timesSign = true;
    label.ten = true;
    label.exponent = exponent;
    return label;
}
