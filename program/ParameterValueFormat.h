#pragma once
// The parameter value format chosen in "Parameter value format": a count
// of significant digits (4 to 14) and whether the decimal exponent is always
// written ("%-.8e" for 9 digits) or only for small and large values
// ("%-.9g").
#include <string>
#include <string_view>

namespace program {

struct ParameterValueFormat {
    static constexpr int kFewestDigits = 4;
    static constexpr int kMostDigits = 14;

    int digits = kMostDigits;
    bool alwaysExponent = false;

    bool operator==(const ParameterValueFormat&) const = default;
};

// The choice a format text stands for: the number after its "." (plus one
// with an exponent), the exponent when it ends in "e" or "E"; the digits
// are kept within 4 to 14.
ParameterValueFormat ReadParameterValueFormat(std::string_view format);
// "%-.<digits - 1>e" with the exponent, else "%-.<digits>g".
std::string ParameterValueFormatText(const ParameterValueFormat& format);
// The second entry of the exponent choice: "When < 1e-4  or  >= 1e%d".
std::string ExponentChoiceText(int digits);

} // namespace program
