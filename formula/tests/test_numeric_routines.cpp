/*
 * Pins down the small numeric helpers: searches in sorted arrays, rounding to integers and to
 * significant digits, integer powers, number formatting and an index sort. Most tests are tables
 * of inputs and results that concentrate on ends, ties, repeats, infinities and NaN. Where a table
 * would be too thin, a plain reference such as a library search or a logarithm-based rounding is
 * computed beside the routine and compared over many inputs.
 */
#include "formula/NumericRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

using namespace formula;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LocateInSortedArray, FindsTheIntervalWithEitherMethod)
{
    const double values[] = {1, 2, 3, 4};
    const float floats[] = {1, 2, 3, 4};
    struct Case {
        double x;
        int expected;
    };
    // The result is the index of the last value not above x: 2.5 gives 1, a value below the first
    // gives -1, and anything from the last value upwards gives 3.
    const Case cases[] = {{0.5, -1}, {1, 0}, {2.5, 1}, {3, 2}, {4, 3}, {9, 3}, {-kInf, -1}, {kInf, 3}};
    // Threshold 0 always bisects, 100 always walks; -1 as hint means none.
    for (int threshold : {0, 40, 100}) {
        // 7 lies beyond the four values, so a hint out of range must neither be read from nor
        // change the result.
        for (int hint : {-1, 0, 3, 7}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "x " << c.x << " threshold " << threshold << " hint " << hint);
                EXPECT_EQ(LocateInSortedArray(c.x, values, 4, hint, threshold), c.expected);
                EXPECT_EQ(LocateInSortedFloatArray(c.x, floats, 4, hint, threshold), c.expected);
            }
        }
    }
}

TEST(LocateInSortedArray, StepwiseSearchStopsAtTheFirstEqualElementFromItsStart)
{
    const double values[] = {1, 2, 2, 2, 3};
    // Among equal values the walk's answer depends on its side of approach: upwards from 0 it
    // meets index 1 first, downwards from 4 it meets index 3. With no equal element, as for 2.5,
    // the start no longer matters.
    EXPECT_EQ(LocateInSortedArray(2, values, 5, 0, 100), 1);
    EXPECT_EQ(LocateInSortedArray(2, values, 5, 4, 100), 3);
    EXPECT_EQ(LocateInSortedArray(2.5, values, 5, 0, 100), 3);
    EXPECT_EQ(LocateInSortedArray(0, values, 5, 4, 100), -1);
}

TEST(LocateInSortedArray, BisectionOverManyValuesAgreesWithUpperBound)
{
    std::vector<double> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.5 * static_cast<double>(i);
    for (double x = -1; x < 501; x += 0.37) {
        // upper_bound points at the first value above x, so one less is the last value not above
        // it, and -1 when x lies below them all.
        int expected = static_cast<int>(std::upper_bound(values.begin(), values.end(), x) - values.begin()) - 1;
        EXPECT_EQ(LocateInSortedArray(x, values.data(), 1000, 17, 40), expected) << x;
    }
}

TEST(FindPointIndexByX, ChoosesRangeEndsAcrossRepeatedAbscissae)
{
    const double values[] = {1, 2, 2, 3};
    const float floats[] = {1, 2, 2, 3};
    struct Case {
        int direction;
        double x;
        int expected;
    };
    // Direction 0 asks for the first point of a range starting at x, direction 1 for the last
    // point of a range ending there. Results are kept inside the array, so a range wholly above
    // the points still gets index 3.
    const Case cases[] = {
        {0, 2, 2},   {1, 2, 1},   // a jump at 2: start after it, end before it
        {0, 2.5, 3}, {1, 2.5, 2}, // between points
        {0, 0, 0},   {1, 0, 0},   // below every point
        {0, 9, 3},   {1, 9, 3},   // above every point
        {0, 1, 0},   {1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " x " << c.x);
        EXPECT_EQ(FindPointIndexByX(c.direction, c.x, values, "%-.14e", 4), c.expected);
        EXPECT_EQ(FindPointIndexByX(c.direction, c.x, floats, "%-.14e", 4), c.expected);
    }
    // With no points the end is -1 and the start 0, so a loop from start to end runs zero times.
    EXPECT_EQ(FindPointIndexByX(1, 2, values, "%-.14e", 0), -1);
    EXPECT_EQ(FindPointIndexByX(0, 2, values, "%-.14e", 0), 0);
}

TEST(FindPointIndexByX, ValuesThatPrintAlikeCountAsEqual)
{
    const double values[] = {1, 1 + 1e-8, 2};
    // Both 1 and 1 + 1e-8 print as 1.000000e+00 with six decimals, so they act like a repeated
    // abscissa: the start goes to the later one, the end to the earlier.
    EXPECT_EQ(FindPointIndexByX(0, 1, values, "%-.6e", 3), 1);
    EXPECT_EQ(FindPointIndexByX(1, 1 + 1e-8, values, "%-.6e", 3), 0);
    // With enough digits they differ again.
    EXPECT_EQ(FindPointIndexByX(0, 1, values, "%-.14e", 3), 0);
}

TEST(FindPointIndexByX, InfiniteEndsAreNotMistakenForTheirPrintedText)
{
    // "1.#INF" reads back as 1; an infinite end must stay beyond every point.
    const double values[] = {0.5, 1, 1.5};
    // Taken as 1, the infinite end would match the middle point and give index 1, not 2.
    EXPECT_EQ(FindPointIndexByX(1, kInf, values, "%-.6e", 3), 2);
    EXPECT_EQ(FindPointIndexByX(0, -kInf, values, "%-.6e", 3), 0);
}

TEST(RoundToInteger, RoundsHalvesAwayFromZeroOrTowardTheReference)
{
    EXPECT_EQ(RoundToInteger(2.5), 3);
    EXPECT_EQ(RoundToInteger(-2.5), -3);
    EXPECT_EQ(RoundToInteger(2.49), 2);
    EXPECT_EQ(RoundToInteger(-2.49), -2);
    EXPECT_EQ(RoundToInteger(7), 7);

    // With a reference, the choice is between the truncated value and the next integer away from
    // zero, and the one nearer the reference wins. For 2.2 and 10 that is 3, for -2.2 and 10 it is
    // -2.
    const double zero = 0, ten = 10, two = 2;
    EXPECT_EQ(RoundToInteger(2.7, &zero), 2);
    EXPECT_EQ(RoundToInteger(2.2, &ten), 3);
    EXPECT_EQ(RoundToInteger(-2.7, &zero), -2);
    EXPECT_EQ(RoundToInteger(-2.2, &ten), -2);
    EXPECT_EQ(RoundToInteger(2.5, &two), 2);
    const double twoAndHalf = 2.5; // a tie keeps the truncated value
    EXPECT_EQ(RoundToInteger(2.3, &twoAndHalf), 2);
}

TEST(RoundToInteger, ClampsValuesOutsideTheIntRange)
{
    EXPECT_EQ(RoundToInteger(1e12), INT_MAX);
    EXPECT_EQ(RoundToInteger(-1e12), INT_MIN);
    EXPECT_EQ(RoundToInteger(kInf), INT_MAX);
    // NaN has no nearest end of the range to clamp to and gives 0.
    EXPECT_EQ(RoundToInteger(std::nan("")), 0);
    EXPECT_EQ(RoundToInteger(2147483647.4), INT_MAX);
}

TEST(PowInt, PowersByTheBitsOfTheExponent)
{
    EXPECT_EQ(PowInt(2, -3), 0.125);
    EXPECT_EQ(PowInt(0, 0), 1);
    EXPECT_EQ(PowInt(kInf, 0), 1);
    EXPECT_EQ(PowInt(0, -1), kInf);
    EXPECT_EQ(PowInt(-3, 3), -27);
    // 1e22 is the largest power of ten that a double holds exactly, so equality can be asked for.
    EXPECT_EQ(PowInt(10, 22), 1e22);
    // INT_MIN has no positive counterpart in int, so its magnitude cannot be formed by plain
    // negation. The exponent is even, which gives 1 for base -1, and so large that the power of 2
    // underflows to 0.
    EXPECT_EQ(PowInt(1, INT_MIN), 1);
    EXPECT_EQ(PowInt(2, INT_MIN), 0);
    EXPECT_EQ(PowInt(-1, INT_MIN), 1);
}

TEST(RoundToSignificantDigits, KeepsTheGivenNumberOfDigits)
{
    EXPECT_DOUBLE_EQ(RoundToSignificantDigits(123.456f, 2), 120);
    EXPECT_DOUBLE_EQ(RoundToSignificantDigits(0.012345f, 2), 0.012);
    EXPECT_DOUBLE_EQ(RoundToSignificantDigits(-9.87654f, 3), -9.88);
    // Rounding carries into a new decade here: 9.99 becomes 10.
    EXPECT_DOUBLE_EQ(RoundToSignificantDigits(9.99f, 2), 10);
    // 0.1f widened to double is about 0.1000000015. Seven digits must bring back exactly the
    // double written 0.1, so these checks allow no tolerance.
    EXPECT_EQ(RoundToSignificantDigits(0.1f, 7), 0.1);
    EXPECT_EQ(RoundToSignificantDigits(0.012345f, 3), 0.0123);
    EXPECT_EQ(RoundToSignificantDigits(-3.3333334e-21f, 7), -3.333333e-21);
    EXPECT_EQ(RoundToSignificantDigits(10.046875f, 7), 10.04688); // an exact half rounds away from zero
    EXPECT_EQ(RoundToSignificantDigits(0.0f, 7), 0);
    EXPECT_EQ(RoundToSignificantDigits(std::numeric_limits<float>::infinity(), 7), kInf);
    EXPECT_TRUE(std::isnan(RoundToSignificantDigits(std::nanf(""), 7)));
}

// The rounding written plainly, with a logarithm per value: the fast form
// must give the same bits for every float.
double RoundWithLogarithm(float x, int n)
{
    // Zero has no logarithm. The branch also turns -0.0 into plain zero, and as bits are compared
    // later, the fast form must do the same.
    if (x == 0)
        return 0;
    const double c = std::fabs(static_cast<double>(x));
    if (!std::isfinite(c))
        return x;
    // k is the decimal exponent of the last digit kept. 123.456 to 2 digits has logarithm 2.09, so
    // k = 2 + 1 - 2 = 1 and 12.3456 rounds to 12, giving 120. Below 1 the truncation towards zero
    // already fits: 0.012345 gives k = -1 - 2 = -3 and 0.012.
    std::int64_t k = static_cast<std::int64_t>(std::trunc(std::log10(c))) + (c >= 1 ? 1 : 0) - n;
    k = std::clamp<std::int64_t>(k, -400, 400);
    // The power is taken with a positive exponent and then multiplied or divided by, because
    // negative powers of ten are not exact in binary.
    const double power = PowInt(10, static_cast<int>(k < 0 ? -k : k));
    const double m = std::trunc((k < 0 ? c * power : c / power) + 0.5);
    // The rounding worked on the magnitude, so restoring the sign last makes halves go away from
    // zero on both sides.
    return std::copysign(k < 0 ? m / power : m * power, static_cast<double>(x));
}

TEST(RoundToSignificantDigits, GivesTheLogarithmsDigitsForFloatsOfEveryDecade)
{
    // A spread of bit patterns over the whole float range, both signs, and
    // the floats next to every power of ten, where the decade changes.
    std::vector<float> values;
    // The patterns run from the smallest denormal up to just below infinity, 0x7F800000. The odd
    // step varies the low mantissa bits along with the exponent.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 65521) {
        values.push_back(std::bit_cast<float>(bits));
        values.push_back(-std::bit_cast<float>(bits));
    }
    for (int e = -45; e <= 38; ++e) {
        const float power = static_cast<float>(std::pow(10.0, e));
        values.insert(values.end(), {std::nextafter(power, 0.0f), power, std::nextafter(power, INFINITY)});
    }
    // Zero, infinity and NaN among them, which the array form computes
    // apart from their neighbours.
    values.insert(values.begin() + 5, {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1.0f, -3.0f});
    for (int n : {1, 7, 12}) {
        std::vector<double> rounded(values.size());
        RoundToSignificantDigits(values.data(), rounded.data(), values.size(), n);
        for (size_t i = 0; i < values.size(); ++i) {
            const double expected = RoundWithLogarithm(values[i], n);
            // Comparing bits covers what == cannot: NaN never equals itself, and the two zeros
            // would pass as the same.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(rounded[i]), std::bit_cast<std::uint64_t>(expected))
                << std::hexfloat << values[i] << " to " << n << " digits";
            // The single-value form is held to the same bits, so both forms stay interchangeable.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundToSignificantDigits(values[i], n)),
                      std::bit_cast<std::uint64_t>(expected));
        }
    }
}

TEST(FormatNumberByMagnitude, ChoosesTheFormatByMagnitude)
{
    auto format = [](double x, const char* zero) {
        // Magnitudes from 1e-4 up to 1 take the first format, from 1 up to 1e5 the second, and the
        // rest the exponential one. The lower limit belongs to the fixed form, but 1e5 itself is
        // already exponential.
        return FormatNumberByMagnitude(x, 1e-4, 1, 1e5, "%12.9f", "%12.4f", "%12.4e", zero ? zero : "");
    };
    EXPECT_EQ(format(123.456, nullptr), "    123.4560");
    EXPECT_EQ(format(-1, nullptr), "     -1.0000");
    EXPECT_EQ(format(0.5, nullptr), " 0.500000000");
    EXPECT_EQ(format(1e-4, nullptr), " 0.000100000");
    // The exponent has three digits whatever the platform's printf writes, which is two on many
    // systems.
    EXPECT_EQ(format(123456, nullptr), " 1.2346e+005");
    EXPECT_EQ(format(1e5, nullptr), " 1.0000e+005");
    EXPECT_EQ(format(0.00001, nullptr), " 1.0000e-005");
    EXPECT_EQ(format(0, "%12g"), "           0");
    // Negative zero takes the zero format and prints without a sign. Without a zero format, as in
    // the next check, 0 falls to the exponential one.
    EXPECT_EQ(format(-0.0, "%12g"), "           0");
    EXPECT_EQ(format(0, nullptr), " 0.0000e+000");
}

TEST(FloatToDisplayDouble, ReadsBackTheSevenDigitForm)
{
    EXPECT_EQ(FloatToDisplayDouble(0.1f), 0.1);
    EXPECT_EQ(FloatToDisplayDouble(0.1f, "%-.6e"), 0.1);
    // The passed format decides the digits: two decimals print 1234.57, and that text is what gets
    // read back. An unusable format still gives the seven-digit result.
    EXPECT_EQ(FloatToDisplayDouble(1234.5678f, "%.2f"), 1234.57);
    EXPECT_EQ(FloatToDisplayDouble(0.1f, "not a format"), 0.1);
    EXPECT_EQ(FloatToDisplayDouble(-std::numeric_limits<float>::infinity()), -kInf);
    EXPECT_TRUE(std::isnan(FloatToDisplayDouble(std::nanf(""))));
}

TEST(SortIndicesByKey, SortsKeysAndRecordsWhereEachCameFrom)
{
    std::int64_t keys[] = {5, -1, 3};
    std::int32_t indices[3] = {};
    SortIndicesByKey(3, keys, indices);
    EXPECT_EQ(std::vector<std::int64_t>(keys, keys + 3), (std::vector<std::int64_t>{-1, 3, 5}));
    // Entry i holds the former position of the key now at i: -1 came from 1, 3 from 2 and 5 from
    // 0.
    EXPECT_EQ(std::vector<std::int32_t>(indices, indices + 3), (std::vector<std::int32_t>{1, 2, 0}));
}

TEST(SortIndicesByKey, OrdersBySignedSixtyFourBitValue)
{
    // High word -1 with low word all ones sorts below high word 0, low word 0.
    std::int64_t keys[] = {0, static_cast<std::int64_t>(0xFFFFFFFFFFFFFFFFull), std::int64_t{1} << 40, INT64_MIN};
    std::int32_t indices[4] = {};
    SortIndicesByKey(4, keys, indices);
    // The order is INT64_MIN, -1, 0, 2^40. An unsigned comparison would move the two negative keys
    // to the end.
    EXPECT_EQ(std::vector<std::int32_t>(indices, indices + 4), (std::vector<std::int32_t>{3, 1, 0, 2}));
}

TEST(SortIndicesByKey, HandlesLongDescendingAndEqualRunsAndEmptyInput)
{
    const int count = 5000;
    std::vector<std::int64_t> keys(count);
    // The keys fall from 5000 to 1, so sorting must reverse them and the first index becomes 4999.
    for (int i = 0; i < count; ++i)
        keys[i] = count - i;
    std::vector<std::int32_t> indices(count);
    SortIndicesByKey(count, keys.data(), indices.data());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(indices.front(), count - 1);
    EXPECT_EQ(indices.back(), 0);

    std::vector<std::int64_t> same(1000, 7);
    std::vector<std::int32_t> sameIndices(1000);
    SortIndicesByKey(1000, same.data(), sameIndices.data());
    // The order among equal keys is left open. Sorting a copy of the indices only checks that each
    // position occurs exactly once.
    std::vector<std::int32_t> sorted = sameIndices;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> all(1000);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all); // a permutation of the positions

    std::int32_t untouched = 42;
    // A count of 0 must touch neither array, so null keys are allowed and the marker keeps its 42.
    SortIndicesByKey(0, nullptr, &untouched);
    EXPECT_EQ(untouched, 42);
}

} // namespace
