/*
 * Raises single values or whole blocks to a power, with a fast path for the exponents 2 and 3 on
 * processors with FMA. The processor is queried once, at static initialisation, and the two flags
 * then choose the path on every call. Blocks use AVX2 in chunks and pass the points whose rounding
 * is in doubt to LibraryPower; all other cases go value by value through Power.
 */
#include "formula/PowerRoutine.h"

#include "formula/PowerShortcut.h"
#include "platform/SystemInfo.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace formula {

namespace {

using namespace power_shortcut;

#if defined(__x86_64__) || defined(__i386__)
#define CURVIDOR_FMA_SHORTCUT 1

const bool kHasFma = platform::processorHasFma();
// The block kernel runs four powers at once with AVX2.
const bool kHasAvx2Fma = kHasFma && platform::processorHasAvx2();

using PowerParts = double (*)(double, double&);

// Compiled for FMA regardless of the build's target, so it may be called only after kHasFma has
// been tested; elsewhere it could stop on an illegal instruction.
template <int exponent> __attribute__((target("fma"))) double fmaShortcutPower(double base)
{
    return shortcutPower<exponent>(base);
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
            // The kernel has a fixed length, so a short last chunk is padded with zeros, and only
            // its n real results are copied out.
            double in[kChunk] = {};
            double value[kChunk];
            std::copy_n(base + start, n, in);
            shortcutChunk<parts>(in, value, unsafe);
            std::copy_n(value, n, out + start);
        }
        std::size_t listCount = 0;
        // Lists without a branch: the index is always written, but the position advances only for
        // a flag of 1. Flags 0, 1, 1 leave the list 1, 2.
        for (std::size_t i = 0; i < n; ++i) {
            listed[listCount] = static_cast<std::uint32_t>(i);
            listCount += static_cast<std::size_t>(unsafe[i]);
        }
        for (std::size_t k = 0; k < listCount; ++k) {
            const std::size_t at = start + listed[k];
            // base is read again after out was written, so the two blocks must not overlap.
            out[at] = LibraryPower(base[at], exponent);
        }
    }
}
#endif

} // namespace

double Power(double base, double exponent)
{
#ifdef CURVIDOR_FMA_SHORTCUT
    if (kHasFma) {
        if (exponent == 2.0)
            return fmaShortcutPower<2>(base);
        if (exponent == 3.0)
            return fmaShortcutPower<3>(base);
    }
#endif
    return LibraryPower(base, exponent);
}

bool HasPowerShortcut()
{
#ifdef CURVIDOR_FMA_SHORTCUT
    return kHasFma;
#else
    return false;
#endif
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
