#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// Reads a double as the C run time's string-to-double conversion does in the
// "C" locale, whatever the user's locale: leading white space is skipped, an
// overflow gives an infinite value. Returns the number of characters used
// (0 when no number starts the text, and then `value` is 0).
size_t parseDouble(std::string_view text, double& value);

// Length of the decimal number that starts `text` after white space, as the
// conversion above reads one but without hexadecimal numbers, infinities and
// NaNs: a sign, digits with an optional point, and an exponent only when
// digits follow its letter. 0 when no digit is read. Names ending in "x0" or
// "inf" and texts such as "0x10" then keep their letters.
size_t decimalNumberLength(std::string_view text);

// How parseDecimal reads a number besides decimalNumberLength's rules.
struct DecimalOptions {
    // An exponent may also be introduced by d or D, as Fortran writes it.
    bool exponentD = false;
    // When the number stops at a comma, the comma is taken as the decimal
    // point and the text read once more.
    bool commaAsPoint = false;
    // When the number stops at a "#", the suffixes that formatDouble writes
    // for values that are not finite are read (ParseInfNanSuffix), so that
    // such a value reads back as it was.
    bool infNanSuffixes = false;
};

// Reads the decimal number that starts `text` (decimalNumberLength's rules
// with `options`); an overflow gives an infinite value. Returns the number
// of characters used, 0 when no number starts the text (then `value` is 0).
size_t parseDecimal(std::string_view text, double& value, DecimalOptions options = {});

// Kinds of ParseInfNanSuffix.
namespace suffix {
constexpr int None = 0, Infinity = 1, Indefinite = 2, QuietNan = 3;
} // namespace suffix

// Reads the suffixes "#INF", "#IND" and "#QNAN" (any case) that the run time
// writes after the number of a value that is not finite ("1.#INF",
// "-1.#IND"), at `position`, which points at the "#" of `text`. After the
// keyword only a decimal number that reads as zero may follow, up to the end
// of the text ("1.#INF00", "1.#INF0000e+000"). On success the position moves
// to the end of the text, `kind` gets 1, 2 or 3, and the result is
// +-infinity (by the sign of `number`) or the program's no-value NaN (bit
// pattern FFF8000000000000). Otherwise the position stays, `kind` becomes 0
// and `number` is returned unchanged.
double ParseInfNanSuffix(double number, std::string_view text, size_t& position, int* kind);

} // namespace platform
