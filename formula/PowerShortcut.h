#pragma once
// The shortcut of the power operator for the exponents 2 and 3 (see
// PowerRoutine.h), inline for the loops that run it: the exact power as a
// rounded value and its tail, and the test whether pow rounds it the same.
// Only code built for fused multiply-add may run it (there __builtin_fma is
// one instruction), and only where HasPowerShortcut() says the processor has
// it. The rarer cases and the library's pow they fall back to run out of line.

#include <bit>
#include <cstdint>

namespace formula {

// The library's pow, without the shortcut (for tests that compare the two).
double LibraryPower(double base, double exponent);

// value when pow(base, exponent) rounds value + tail to it (see
// power_shortcut::roundsSafely), else the library's pow: the rarer cases of the shortcut,
// out of line.
double CheckedPower(double base, double exponent, double value, double tail);

} // namespace formula

namespace formula::power_shortcut {

constexpr std::uint64_t kSignBit = 0x8000000000000000ull;
constexpr std::uint64_t kExponentBits = 0x7FF0000000000000ull;
constexpr std::uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFull;

// The library's pow errs by at most 0.509 units in the last place (its exp,
// rounding included) plus |ln p| * 1.3 * 2^-68 relative (its log, carried
// through the exponent), 0.54 units in all. A power p within 2^+-90 (|ln p|
// below 64) thus lies within 0.512 units of pow's result, and any other
// double at least 0.514 units away when p lies within 0.486 units of the
// double nearest to it; over the whole range 0.4375 keeps the other double
// 0.5625 units away. (The closer the limit comes to half a unit, the fewer
// powers go to pow itself: at 0.486 one in 36.)
constexpr std::uint64_t kModerateExponents = 90;
constexpr double kModerateLimit = 0.486;
constexpr double kWholeRangeLimit = 0.4375;

// The shortcut covers powers in [2^-960, 2^1000].
constexpr std::uint64_t kLeastPower = std::bit_cast<std::uint64_t>(0x1p-960);
constexpr std::uint64_t kGreatestPower = std::bit_cast<std::uint64_t>(0x1p1000);

// limit * unit, for a value whose unit in the last place is 2^(E - 1075)
// (E its exponent bits), is limit scaled by that power of two: its bits are
// E's plus these (modulo 2^64), exactly, for every value in the range.
constexpr std::uint64_t kModerateOffset = std::bit_cast<std::uint64_t>(kModerateLimit) - (std::uint64_t{1075} << 52);
constexpr std::uint64_t kWholeRangeOffset =
    std::bit_cast<std::uint64_t>(kWholeRangeLimit) - (std::uint64_t{1075} << 52);

// True when pow rounds the exact power value + tail (|tail| at most half a
// unit of value) to `value` itself: |tail| at most the limit times the unit,
// compared as the bits of non-negative doubles, which order them as their
// values. Free of branches, so that a loop over a block of powers runs as
// vectors.
[[gnu::always_inline]] inline bool roundsSafely(double value, double tail)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & ~kSignBit;
    const bool inRange = bits - kLeastPower <= kGreatestPower - kLeastPower;
    const bool moderate = (bits >> 52) - (1023 - kModerateExponents) <= 2 * kModerateExponents;
    const std::uint64_t offset = moderate ? kModerateOffset : kWholeRangeOffset;
    // Below a power of two the doubles lie twice as dense: there only an
    // exact power is safe.
    const bool powerOfTwo = (bits & kMantissaBits) == 0;
    const std::uint64_t limit = powerOfTwo ? 0 : (bits & kExponentBits) + offset;
    return inRange & ((std::bit_cast<std::uint64_t>(tail) & ~kSignBit) <= limit);
}

// The common case of roundsSafely in a few instructions, for one power at a
// time: true only where roundsSafely is true, for a power within 2^+-90 that
// is no power of two (or is one exactly). There value + tail * kQuickFactor,
// rounded once, gives value back exactly when |tail| * kQuickFactor is below
// half a unit (it is never exactly half: kQuickFactor is no power of two),
// so |tail| is below 0.48596 units, within kModerateLimit.
constexpr double kQuickFactor = 1.0289; // above 1 / (2 * kModerateLimit)
static_assert(kQuickFactor * 2 * kModerateLimit > 1.0);

// A square within that range that rounds to a power of two is that power
// exactly (its tail is 0, which roundsSafely takes): no significand's square
// lies within half a unit of a power of two but that of 1 itself (the
// nearest, 1.4142135623730951^2, lies 0.62 units above 2). Cubes may:
// 1.2599210498948732^3 lies 0.28 units above 2. So only cubes test for a
// power of two here.
template <int exponent> [[gnu::always_inline]] inline bool roundsSafelyQuick(double value, double tail)
{
    static_assert(exponent == 2 || exponent == 3);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // A square has no sign to drop (only a NaN's sign bit may be set, which
    // puts it out of range all the same).
    const std::uint64_t exponentBits = exponent == 2 ? bits >> 52 : (bits << 1) >> 53;
    const bool moderate = exponentBits - (1023 - kModerateExponents) <= 2 * kModerateExponents;
    const bool powerOfTwo = exponent == 3 && (bits & kMantissaBits) == 0;
    // Compared as bits, which within the range is comparing the values (a
    // NaN or a zero lies outside it), and which the processor tests in the
    // integer unit that tests the range already.
    const bool unchanged = std::bit_cast<std::uint64_t>(__builtin_fma(tail, kQuickFactor, value)) == bits;
    return unchanged && moderate && !powerOfTwo;
}

// x^2 = square + tail exactly.
[[gnu::always_inline]] inline double squareParts(double x, double& tail)
{
    const double square = x * x;
    tail = __builtin_fma(x, x, -square);
    return square;
}

// x^3 = cube + tail up to about 2^-104 |x^3|: x^2 = p + pe exactly, low is
// pe x rounded once, the cube p x + low rounded once, and its tail p x -
// cube (at most a unit and a half of the cube) rounded once plus low.
[[gnu::always_inline]] inline double cubeParts(double x, double& tail)
{
    const double p = x * x;
    const double pe = __builtin_fma(x, x, -p);
    const double low = pe * x;
    const double cube = __builtin_fma(p, x, low);
    tail = __builtin_fma(p, x, -cube) + low;
    return cube;
}

// Power(base, exponent) bit for bit for the exponent 2 or 3.
template <int exponent> [[gnu::always_inline]] inline double shortcutPower(double base)
{
    static_assert(exponent == 2 || exponent == 3);
    double tail;
    const double value = exponent == 2 ? squareParts(base, tail) : cubeParts(base, tail);
    if (roundsSafelyQuick<exponent>(value, tail)) [[likely]]
        return value;
    return CheckedPower(base, exponent, value, tail);
}

} // namespace formula::power_shortcut
