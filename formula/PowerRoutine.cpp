#include "formula/PowerRoutine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace formula {

namespace {

constexpr std::uint64_t kExponentBits = 0x7FF0000000000000ull;
constexpr std::uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFull;

// The library's pow errs by at most 0.509 units in the last place (its exp,
// rounding included) plus |ln p| * 1.3 * 2^-68 relative (its log, carried
// through the exponent), 0.54 units in all. A power p within 2^+-90 (|ln p|
// below 64) thus lies within 0.512 units of pow's result, and any other
// double at least 0.52 units away when p lies within 0.48 units of the double
// nearest to it; over the whole range 0.4375 keeps the other double 0.5625
// units away.
constexpr std::uint64_t kModerateExponents = 90;
constexpr double kModerateLimit = 0.48;
constexpr double kWholeRangeLimit = 0.4375;

// True when pow rounds the exact power value + tail (|tail| at most half a
// unit of value) to `value` itself. Free of branches, so that a loop over a
// block of powers runs as vectors.
[[gnu::always_inline]] inline bool roundsSafely(double value, double tail)
{
    const double magnitude = std::fabs(value);
    const bool inRange = (magnitude >= 0x1p-960) & (magnitude <= 0x1p1000);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const double unit = std::bit_cast<double>(bits & kExponentBits) * 0x1p-52;
    const std::uint64_t exponent = bits >> 52;
    const bool moderate = (exponent >= 1023 - kModerateExponents) & (exponent <= 1023 + kModerateExponents);
    const double limit = moderate ? kModerateLimit : kWholeRangeLimit;
    // Below a power of two the doubles lie twice as dense.
    const bool powerOfTwo = (bits & kMantissaBits) == 0;
    const bool close = (powerOfTwo & (tail == 0.0)) | (!powerOfTwo & (std::fabs(tail) <= limit * unit));
    return inRange & close;
}

#if defined(__x86_64__) || defined(__i386__)
#define CURVIDOR_FMA_SHORTCUT 1

bool processorHasFma()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}

bool processorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool kHasFma = processorHasFma();
// The block kernel runs four powers at once with AVX2.
const bool kHasAvx2Fma = kHasFma && processorHasAvx2();

// The parts below are inlined only into functions built for fused
// multiply-add, where __builtin_fma is one instruction.

// x^2 = square + tail exactly.
[[gnu::always_inline]] inline double squareParts(double x, double& tail)
{
    const double square = x * x;
    tail = __builtin_fma(x, x, -square);
    return square;
}

// x^3 = cube + tail up to about 2^-104 |x^3|: x^2 = p + pe and p x = h + he
// exactly, pe x is rounded once, and cube + tail = h + (he + pe x) exactly.
[[gnu::always_inline]] inline double cubeParts(double x, double& tail)
{
    const double p = x * x;
    const double pe = __builtin_fma(x, x, -p);
    const double h = p * x;
    const double he = __builtin_fma(p, x, -h);
    const double low = pe * x;
    const double sum = he + low;
    const double cube = h + sum;
    tail = sum - (cube - h);
    return cube;
}

using PowerParts = double (*)(double, double&);

template <PowerParts parts, int exponent> __attribute__((target("fma"))) double shortcutPower(double x)
{
    double tail;
    const double value = parts(x, tail);
    return roundsSafely(value, tail) ? value : LibraryPower(x, exponent);
}

// The powers of a block go in chunks of a fixed length, which lets the
// compiler run the shortcut as vectors; pow then runs for the listed points
// that do not round safely.
constexpr std::size_t kChunk = 64;

template <PowerParts parts>
[[gnu::always_inline]] inline void shortcutChunk(const double* __restrict base, double* __restrict out,
                                                 std::int64_t* __restrict unsafe)
{
    for (std::size_t i = 0; i < kChunk; ++i) {
        double tail;
        const double value = parts(base[i], tail);
        out[i] = value;
        unsafe[i] = !roundsSafely(value, tail);
    }
}

template <PowerParts parts>
__attribute__((target("avx2,fma"))) void shortcutPowerOfBlock(const double* base, double exponent, double* out,
                                                              std::size_t count)
{
    std::int64_t unsafe[kChunk];
    std::uint32_t listed[kChunk];
    for (std::size_t start = 0; start < count; start += kChunk) {
        const std::size_t n = std::min(kChunk, count - start);
        if (n == kChunk) {
            shortcutChunk<parts>(base + start, out + start, unsafe);
        } else {
            double in[kChunk] = {};
            double value[kChunk];
            std::copy_n(base + start, n, in);
            shortcutChunk<parts>(in, value, unsafe);
            std::copy_n(value, n, out + start);
        }
        std::size_t listCount = 0;
        for (std::size_t i = 0; i < n; ++i) {
            listed[listCount] = static_cast<std::uint32_t>(i);
            listCount += static_cast<std::size_t>(unsafe[i]);
        }
        for (std::size_t k = 0; k < listCount; ++k) {
            const std::size_t at = start + listed[k];
            out[at] = LibraryPower(base[at], exponent);
        }
    }
}
#endif

} // namespace

double LibraryPower(double base, double exponent)
{
    // Hide the exponent from the optimiser, which would turn pow(x, 2) into
    // x * x: that product is not always the library's result.
    asm("" : "+m"(exponent));
    return std::pow(base, exponent);
}

double Power(double base, double exponent)
{
#ifdef CURVIDOR_FMA_SHORTCUT
    if (kHasFma) {
        if (exponent == 2.0)
            return shortcutPower<squareParts, 2>(base);
        if (exponent == 3.0)
            return shortcutPower<cubeParts, 3>(base);
    }
#endif
    return LibraryPower(base, exponent);
}

FixedPowerFunction FixedPower(double exponent)
{
#ifdef CURVIDOR_FMA_SHORTCUT
    if (kHasFma) {
        if (exponent == 2.0)
            return &shortcutPower<squareParts, 2>;
        if (exponent == 3.0)
            return &shortcutPower<cubeParts, 3>;
    }
#else
    (void)exponent;
#endif
    return nullptr;
}

void PowerOfBlock(const double* base, double exponent, double* out, std::size_t count)
{
#ifdef CURVIDOR_FMA_SHORTCUT
    if (kHasAvx2Fma) {
        if (exponent == 2.0)
            return shortcutPowerOfBlock<squareParts>(base, exponent, out, count);
        if (exponent == 3.0)
            return shortcutPowerOfBlock<cubeParts>(base, exponent, out, count);
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        out[i] = Power(base[i], exponent);
}

} // namespace formula
