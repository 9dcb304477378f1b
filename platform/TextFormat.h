#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One argument of formatText: an integer, a floating value or a text.
class FormatArgument {
public:
    FormatArgument(int value)
        : m_value(static_cast<long long>(value))
    {
    }
    FormatArgument(long value)
        : m_value(static_cast<long long>(value))
    {
    }
    FormatArgument(long long value)
        : m_value(value)
    {
    }
    FormatArgument(unsigned value)
        : m_value(static_cast<long long>(value))
    {
    }
    FormatArgument(unsigned long value)
        : m_value(static_cast<long long>(value))
    {
    }
    FormatArgument(double value)
        : m_value(value)
    {
    }
    FormatArgument(const char* text)
        : m_value(std::string(text ? text : ""))
    {
    }
    FormatArgument(std::string text)
        : m_value(std::move(text))
    {
    }
    FormatArgument(std::string_view text)
        : m_value(std::string(text))
    {
    }

    const std::variant<long long, double, std::string>& value() const { return m_value; }

private:
    std::variant<long long, double, std::string> m_value;
};

// printf-style formatting that is safe for any format text, also one a user
// typed or a language file supplied: each conversion takes the next argument
// and renders it by the conversion's kind (a number given to %s is written as
// %g, a text given to a number conversion is written as text); a conversion
// with no argument left, or one that is not well formed, stays as it stands.
// "%%" gives "%". Never reads memory that was not passed.
std::string formatText(std::string_view format, std::initializer_list<FormatArgument> arguments);

// Formats `value` with one floating conversion such as "%-.14e" or "%g" (flags,
// width and precision allowed), in the number forms of the program's files:
// a three-digit exponent ("1.00000000000000e+000") and the run time's texts
// for infinity and not-a-number ("1.#INF", "-1.#IND", "1.#QNAN"). Returns an
// empty text when `conversion` is not exactly one floating conversion.
std::string formatDouble(double value, std::string_view conversion);

// `value` printed with "%-.14g" and read back: values that must compare
// equal although computed differently (limits, stored times against them,
// bounds against initial values) are compared in this form.
double roundToFourteenDigits(double value);

// formatDouble with one conversion for many values: the conversion is read
// once, and a value is printed straight into the caller's text.
class DoubleFormatter {
public:
    explicit DoubleFormatter(std::string_view conversion);
    // Appends what formatDouble(value, conversion) gives.
    void Append(double value, std::string& out) const;

private:
    std::string m_conversion;
    std::string m_spec;             // the C run time's conversion for finite values; empty: none that is quick
    int m_scientificPrecision = -1; // ".Ne" without flags that pad or sign: the shortest path
};

// True when `conversion` is exactly one floating conversion (what number
// formats taken from settings must be).
bool isFloatingConversion(std::string_view conversion);

} // namespace platform
