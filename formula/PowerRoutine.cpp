#include "formula/PowerRoutine.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace formula {

namespace {

constexpr std::uint64_t kExponentBits = 0x7FF0000000000000ull;
constexpr std::uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFull;

// True when every double within 0.56 units in the last place of the exact
// power value + tail (|tail| at most half a unit of value) is `value` itself.
bool roundsSafely(double value, double tail) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 0x1p-960 && magnitude <= 0x1p1000)) return false;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    // Below a power of two the doubles lie twice as dense.
    if ((bits & kMantissaBits) == 0) return tail == 0.0;
    const double unit = std::bit_cast<double>(bits & kExponentBits) * 0x1p-52;
    return std::fabs(tail) <= 0.4375 * unit;
}

#if defined(__x86_64__) || defined(__i386__)
#define CURVIDOR_FMA_SHORTCUT 1

bool processorHasFma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}

const bool kHasFma = processorHasFma();

// x^2 = square + tail exactly.
__attribute__((target("fma"))) double squareOf(double x, double exponent) {
    const double square = x * x;
    const double tail = __builtin_fma(x, x, -square);
    return roundsSafely(square, tail) ? square : LibraryPower(x, exponent);
}

// x^3 = cube + tail up to about 2^-104 |x^3|: x^2 = p + pe and p x = h + he
// exactly, pe x is rounded once, and cube + tail = h + (he + pe x) exactly.
__attribute__((target("fma"))) double cubeOf(double x, double exponent) {
    const double p = x * x;
    const double pe = __builtin_fma(x, x, -p);
    const double h = p * x;
    const double he = __builtin_fma(p, x, -h);
    const double low = pe * x;
    const double sum = he + low;
    const double cube = h + sum;
    const double tail = sum - (cube - h);
    return roundsSafely(cube, tail) ? cube : LibraryPower(x, exponent);
}
#endif

} // namespace

double LibraryPower(double base, double exponent) {
    // Hide the exponent from the optimiser, which would turn pow(x, 2) into
    // x * x: that product is not always the library's result.
    asm("" : "+m"(exponent));
    return std::pow(base, exponent);
}

double Power(double base, double exponent) {
#ifdef CURVIDOR_FMA_SHORTCUT
    if (kHasFma) {
        if (exponent == 2.0) return squareOf(base, exponent);
        if (exponent == 3.0) return cubeOf(base, exponent);
    }
#endif
    return LibraryPower(base, exponent);
}

} // namespace formula
