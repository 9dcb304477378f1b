#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formula/NumericRoutines.h"
#include "model/numerics/DecimalRounding.h"

// The plug-in's copies must give the program's bits: the rounding over the
// whole float range and next to every power of ten, the powers for the
// exponents the grid and the rounding use.
TEST(DecimalRounding, TheModelsCopiesGiveTheProgramsBits)
{
    std::vector<float> values;
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 65521)
        values.insert(values.end(), {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)});
    for (int e = -45; e <= 38; ++e) {
        const float power = static_cast<float>(std::pow(10.0, e));
        values.insert(values.end(), {std::nextafter(power, 0.0f), power, std::nextafter(power, INFINITY)});
    }
    values.insert(values.end(), {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1e15f, 0.1f, 10.046875f});
    for (float v : values)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(drift::RoundToSignificantDigits(v, 7)),
                  std::bit_cast<std::uint64_t>(formula::RoundToSignificantDigits(v, 7)))
            << std::hexfloat << v;
    EXPECT_EQ(drift::RoundToSignificantDigits(1e15f, 7), 1e15);

    for (double x : {10.0, 1.2599210498948732, 0.25, -3.0})
        for (int k = 0; k <= 60; ++k)
            ASSERT_EQ(drift::PowInt(x, k), formula::PowInt(x, k)) << x << "^" << k;
}
