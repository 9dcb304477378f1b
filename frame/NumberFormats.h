#pragma once
// The three number formats of a project as the options sheet edits them: a
// digit count and whether the exponent is always written.
#include <string>
#include <string_view>

namespace frame {

struct NumberFormatChoice {
    int digits = 0;
    bool exponent = false;
};

// The digit counts the lists offer: 4 to 14 for the first and third format,
// 4 to 7 for the second (4-byte floating-point values).
constexpr int kFewestDigits = 4;
int MostDigits(int format);
// Whether the lists offer the choice's digit count for format `format`.
bool FitsDigitList(const NumberFormatChoice& choice, int format);

// "%-.13e" is 14 digits with the exponent always; "%-.7g" 7 digits with the
// exponent only for small and large values.
NumberFormatChoice ReadNumberFormat(std::string_view format);
std::string BuildNumberFormat(const NumberFormatChoice& choice);

// The second entry of an exponent list: "When < 1e-4  or  >= 1e%d" with the
// digit count.
std::string ExponentWhenNeededText(int digits);

} // namespace frame
