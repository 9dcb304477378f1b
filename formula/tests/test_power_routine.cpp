// The power operator's shortcut for the exponents 2 and 3 must give the C
// library's pow bit for bit. x * x alone would not: it differs from pow for
// about one x in a thousand, and x * x * x for one in four.

#include "formula/BuiltInFunctions.h"
#include "formula/PowerRoutine.h"
#include "formula/PowerShortcut.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace formula;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

void expectSameBits(double base, double exponent)
{
    const double shortcut = Power(base, exponent);
    const double library = LibraryPower(base, exponent);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(shortcut), std::bit_cast<std::uint64_t>(library))
        << std::hexfloat << base << " ^ " << exponent << ": " << shortcut << " against pow " << library;
}

TEST(PowerRoutine, SquareAndCubeOfSpecialValuesMatchPow)
{
    const double specials[] = {0.0, -0.0, kInf, -kInf, std::nan(""), -std::nan(""), 1, -1, 2, -2, 0.5, 3, 10, 0.1, -0.1,
                               1.1, 1e-300, -1e-300, 1e300, -1e300, std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(), 0x1p-480, 0x1p-320, 0x1p333, 0x1p500, 0x1p511,
                               0x1p512, 0x1.fffffffffffffp-481, 0x1.0000000000001p-320, 0x1.fffffffffffffp+499,
                               // squares exactly halfway between two doubles
                               94906267.0, 134217727.0, -134217727.0 * 0x1p-40};
    for (double x : specials) {
        expectSameBits(x, 2);
        expectSameBits(x, 3);
    }
}

TEST(PowerRoutine, SquareAndCubeMatchPowOverRandomDoubles)
{
    std::mt19937_64 random(20240611);
    int shortcutDiffersFromProduct = 0;
    for (int i = 0; i < 200000; ++i) {
        // Random sign and mantissa, exponents across the whole range.
        const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | ((random() % 2046 + 1) << 52);
        const double x = std::bit_cast<double>(bits);
        expectSameBits(x, 2);
        expectSameBits(x, 3);
        if (LibraryPower(x, 2) != x * x)
            ++shortcutDiffersFromProduct;
    }
    EXPECT_GT(shortcutDiffersFromProduct, 0) << "pow(x, 2) and x * x agree on every sample";
}

// How far value + tail (the exact power) lies from value, in units of
// value's last place.
double unitsAway(double value, double tail)
{
    const double magnitude = std::fabs(value);
    return std::fabs(tail) / (magnitude - std::nextafter(magnitude, 0.0));
}

// Where the exact power lies near the middle between two doubles, pow may
// give either; the shortcut must leave every such case to pow.
TEST(PowerRoutine, SquareAndCubeMatchPowNearTheMiddleBetweenDoubles)
{
    std::mt19937_64 random(99);
    int squares = 0, cubes = 0;
    for (int i = 0; i < 400000; ++i) {
        // Moderate exponents mostly, some across the whole range.
        const std::uint64_t exponent = i % 4 == 0 ? random() % 2046 + 1 : 1023 - 40 + random() % 81;
        const double x = std::bit_cast<double>((random() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
        // x^2 = square + squareTail exactly; x^3 = h + he + squareTail * x
        // to about 2^-104 of it.
        const double square = x * x;
        const double squareTail = std::fma(x, x, -square);
        const double h = square * x;
        const double he = std::fma(square, x, -h);
        const double cube = h + (he + squareTail * x);
        const double cubeTail = (he + squareTail * x) - (cube - h);
        if (unitsAway(square, squareTail) > 0.4) {
            ++squares;
            expectSameBits(x, 2);
        }
        if (unitsAway(cube, cubeTail) > 0.4) {
            ++cubes;
            expectSameBits(x, 3);
        }
    }
    EXPECT_GT(squares, 30000);
    EXPECT_GT(cubes, 30000);
}

// The quick test of one power stands for the full one only where the full
// one also holds: a power it passed that pow would round otherwise would
// change a result. Tails up to the very limit, squares and cubes, and the
// powers nearest to powers of two, where only an exact power is safe: the
// neighbours of 1, of the square root of 2 (whose squares miss 2 by more
// than half a unit) and of the cube root of 2 (1.2599210498948732, whose
// cube rounds to 2 from 0.28 units above), also scaled.
TEST(PowerRoutine, TheQuickRoundingTestHoldsOnlyWhereTheFullOneHolds)
{
    using namespace power_shortcut;
    std::vector<double> xs;
    for (const double root : {1.0, 0x1.6a09e667f3bcdp+0, 0x1.428a2f98d728bp+0})
        for (const int scale : {0, -40, 29}) {
            double x = std::ldexp(root, scale);
            for (int below = 0; below < 3; ++below)
                x = std::nextafter(x, 0.0);
            for (int step = 0; step < 7; ++step, x = std::nextafter(x, kInf)) {
                xs.push_back(x);
                xs.push_back(-x);
            }
        }
    std::mt19937_64 random(5);
    for (int i = 0; i < 400000; ++i) {
        const std::uint64_t exponent = i % 4 == 0 ? random() % 2046 + 1 : 1023 - 40 + random() % 81;
        xs.push_back(std::bit_cast<double>((random() & 0x800FFFFFFFFFFFFFull) | (exponent << 52)));
    }
    int passedNearTheLimit = 0;
    for (const double x : xs) {
        double tails[2];
        const double values[2] = {squareParts(x, tails[0]), cubeParts(x, tails[1])};
        const bool passed[2] = {roundsSafelyQuick<2>(values[0], tails[0]), roundsSafelyQuick<3>(values[1], tails[1])};
        for (int k = 0; k < 2; ++k) {
            if (!passed[k])
                continue;
            ASSERT_TRUE(roundsSafely(values[k], tails[k])) << std::hexfloat << x << " ^ " << k + 2;
            if (unitsAway(values[k], tails[k]) > 0.485)
                ++passedNearTheLimit;
        }
    }
    EXPECT_GT(passedNearTheLimit, 100);
}

TEST(PowerRoutine, OtherExponentsAndTheOperatorRoutineArePow)
{
    const double one = 1;
    for (double exponent : {0.0, 1.0, -1.0, -2.0, 0.5, 2.5, 4.0, -3.0, kInf, std::nan("")})
        for (double x : {-2.0, -0.0, 0.3, 7.0})
            expectSameBits(x, exponent);
    const double base = 1.1, exponent = 3;
    const double* args[] = {&base, &exponent};
    EXPECT_EQ(std::bit_cast<std::uint64_t>(mathRoutine(OpPower)(args)),
              std::bit_cast<std::uint64_t>(LibraryPower(base, exponent * one)));
}

TEST(PowerRoutine, PowerOfBlockIsPowAtEveryPoint)
{
    // Special values among random ones, in a count that is no multiple of the
    // block kernel's chunk.
    std::vector<double> bases = {0.0,          -0.0,       kInf,    -kInf,
                                 std::nan(""), 1,          -1,      1e-300,
                                 1e300,        0x1p-480,   0x1p512, std::numeric_limits<double>::denorm_min(),
                                 94906267.0,   134217727.0};
    std::mt19937_64 random(7);
    while (bases.size() < 1000) {
        const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | ((random() % 2046 + 1) << 52);
        bases.push_back(std::bit_cast<double>(bits));
    }
    for (double exponent : {2.0, 3.0, 0.5, -1.0, 4.0}) {
        std::vector<double> out(bases.size());
        PowerOfBlock(bases.data(), exponent, out.data(), out.size());
        for (std::size_t i = 0; i < bases.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(out[i]),
                      std::bit_cast<std::uint64_t>(LibraryPower(bases[i], exponent)))
                << std::hexfloat << bases[i] << " ^ " << exponent;
    }
}

} // namespace
