#include "formula/NumericRoutines.h"

#include "platform/NumberText.h"
#include "platform/SystemInfo.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace formula {

double PrintedValue(double value, std::string_view format)
{
    // Infinities and not-a-number stay as they are: their printed forms such
    // as "1.#INF" would read back as 1.
    if (!std::isfinite(value))
        return value;
    std::string text = platform::formatDouble(value, format);
    double parsed = 0;
    if (text.empty() || platform::parseDouble(text, parsed) == 0)
        return value;
    return parsed;
}

namespace {

template <typename Value> int bisect(double x, const Value* values, int count, int start)
{
    if (x < values[0])
        return -1;
    if (x >= values[count - 1])
        return count - 1;
    int lo = 0;
    int hi = count - 1;
    int i = start;
    for (;;) {
        if (x > values[i])
            lo = i;
        else if (x == values[i])
            return i;
        else
            hi = i;
        i = (lo + hi) / 2;
        if (i == lo)
            return i;
    }
}

template <typename Value> int walk(double x, const Value* values, int count, int start)
{
    int i = start;
    if (x > values[start]) {
        while (i < count && x > values[i])
            ++i;
        if (i == count || x < values[i])
            return i - 1;
        return i;
    }
    while (i >= 0 && x < values[i])
        --i;
    return i;
}

template <typename Value> int locate(double x, const Value* values, int count, int hint, int threshold)
{
    if (count < 1)
        return -1;
    int start = (hint >= 0 && hint < count) ? hint : count / 2;
    if (count >= threshold)
        return bisect(x, values, count, start);
    return walk(x, values, count, start);
}

template <typename Value> int bisectToNeighbour(double x, const Value* values, int count)
{
    int lo = 0;
    int hi = count - 1;
    int i = count / 2;
    int step = 0;
    do {
        if (values[i] < x) {
            step = (hi - i) / 2;
            lo = i;
        } else {
            step = (lo - i) / 2;
            hi = i;
        }
        i += step;
    } while (step != 0);
    return i;
}

template <typename Value> int rangeEnd(double e, const Value* values, int count, int i, std::string_view format)
{
    auto p = [&](int k) { return PrintedValue(values[k], format); };
    double f = p(i);
    if (f < e)
        return (i < count - 1 && p(i + 1) <= e) ? i + 1 : i;
    double previous = f;
    while (i > 0 && f >= e) {
        previous = f;
        --i;
        f = p(i);
    }
    return (f < e && previous == e) ? i + 1 : i;
}

template <typename Value> int rangeStart(double e, const Value* values, int count, int i, std::string_view format)
{
    auto p = [&](int k) { return PrintedValue(values[k], format); };
    double f = p(i);
    if (f > e)
        return (i > 0 && p(i - 1) >= e) ? i - 1 : i;
    double previous = f;
    while (i < count - 1 && f <= e) {
        previous = f;
        ++i;
        f = p(i);
    }
    return (f > e && previous == e) ? i - 1 : i;
}

template <typename Value>
int findPointIndex(int direction, double x, const Value* values, std::string_view format, int count)
{
    if (count < 1)
        return direction != 0 ? -1 : 0;
    int i = bisectToNeighbour(x, values, count);
    double e = PrintedValue(x, format);
    if (direction != 0)
        return rangeEnd(e, values, count, i, format);
    return rangeStart(e, values, count, i, format);
}

std::int64_t clampToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    return static_cast<std::int64_t>(std::clamp(x, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int toInt32(std::int64_t n)
{
    return static_cast<int>(std::clamp<std::int64_t>(n, INT_MIN, INT_MAX));
}

// Moves one key with its index into the hole at `to`.
void moveEntry(std::int64_t* keys, std::int32_t* indices, int from, int to)
{
    keys[to] = keys[from];
    indices[to] = indices[from];
}

// Partitions keys[lo..hi] around keys[lo] by moving a hole; returns where the
// pivot lands.
int partition(std::int64_t* keys, int lo, int hi, std::int32_t* indices)
{
    std::int64_t pivot = keys[lo];
    std::int32_t pivotIndex = indices[lo];
    int i = lo;
    int j = hi;
    while (i < j) {
        while (i < j && keys[j] >= pivot)
            --j;
        if (i != j)
            moveEntry(keys, indices, j, i++);
        while (i < j && keys[i] <= pivot)
            ++i;
        if (i != j)
            moveEntry(keys, indices, i, j--);
    }
    keys[i] = pivot;
    indices[i] = pivotIndex;
    return i;
}

} // namespace

double RoundHalfAwayFromZero(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
}

int LocateInSortedArray(double x, const double* values, int count, int hint, int threshold)
{
    return locate(x, values, count, hint, threshold);
}

int LocateInSortedFloatArray(double x, const float* values, int count, int hint, int threshold)
{
    return locate(x, values, count, hint, threshold);
}

int FindPointIndexByX(int direction, double x, const double* values, std::string_view format, int count)
{
    return findPointIndex(direction, x, values, format, count);
}

int FindPointIndexByX(int direction, double x, const float* values, std::string_view format, int count)
{
    return findPointIndex(direction, x, values, format, count);
}

int RoundToInteger(double x, const double* ref)
{
    std::int64_t n = clampToInt32(x);
    double nd = static_cast<double>(n);
    if (!ref) {
        double f = x - nd;
        if (f >= 0.5)
            return toInt32(n + 1);
        if (f <= -0.5)
            return toInt32(n - 1);
        return toInt32(n);
    }
    double r = *ref;
    if (x > nd)
        return toInt32(std::fabs(nd + 1 - r) < std::fabs(nd - r) ? n + 1 : n);
    if (x < nd)
        return toInt32(std::fabs(nd - 1 - r) < std::fabs(nd - r) ? n - 1 : n);
    return toInt32(n);
}

double PowInt(double x, int n)
{
    std::uint32_t bits = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    double result = 1;
    double base = x;
    while (bits != 0) {
        if (bits & 1u)
            result *= base;
        bits >>= 1;
        if (bits != 0)
            base *= base;
    }
    return n < 0 ? 1 / result : result;
}

namespace {

// The scales of RoundToSignificantDigits, made once: 10^k for every k the
// clamp allows, built by PowInt, and the decimal powers that bound each
// decade of the float range.
struct SignificantDigitScales {
    static constexpr int kMaxScale = 400;
    static constexpr int kLowestDecade = -50; // below the least float, 1.4e-45
    static constexpr int kDecades = 100;      // up to 1e49, above the largest, 3.4e38
    double powers[kMaxScale + 1];
    double decadeStarts[kDecades]; // 10^(i + kLowestDecade), correctly rounded

    SignificantDigitScales()
    {
        for (int i = 0; i <= kMaxScale; ++i)
            powers[i] = PowInt(10, i);
        for (int i = 0; i < kDecades; ++i)
            platform::parseDouble("1e" + std::to_string(i + kLowestDecade), decadeStarts[i]);
    }
};

const SignificantDigitScales& significantDigitScales()
{
    static const SignificantDigitScales scales;
    return scales;
}

// floor(log10(c)) of a positive finite value of a float, without a logarithm:
// the binary exponent places it in one of two decades, and one comparison
// with a decimal power decides. Checked against the logarithm for every float.
int decimalExponent(double c, const SignificantDigitScales& scales)
{
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(c) >> 52) & 0x7FF) - 1023;
    // floor(binaryExponent * log10(2)) in integers (exact for every float).
    int exponent = (binaryExponent * 78913) >> 18;
    if (c >= scales.decadeStarts[exponent + 1 - SignificantDigitScales::kLowestDecade])
        ++exponent;
    return exponent;
}

// x rounded to n significant digits with the scales at hand.
inline double roundToSignificantDigits(float x, int n, const SignificantDigitScales& scales)
{
    if (x == 0)
        return 0;
    const double c = std::fabs(static_cast<double>(x));
    if (!std::isfinite(c))
        return x;
    // k is the place of the last digit kept: c's digits before the point
    // (floor(log10 c) + 1) less n. Beyond +-400 the scale is 0 or infinite
    // anyway; the clamp keeps k in the tables.
    std::int64_t k = static_cast<std::int64_t>(decimalExponent(c, scales)) + 1 - n;
    k = std::clamp<std::int64_t>(k, -SignificantDigitScales::kMaxScale, SignificantDigitScales::kMaxScale);
    // Scaling goes by the power of ten itself, never by its inexact
    // reciprocal: the result is the double nearest to the kept digits (0.1f
    // gives 0.1, not 0.09999999999999999) and exact halves round away from
    // zero (10.046875f gives 10.04688).
    const double power = scales.powers[k < 0 ? -k : k];
    const double q = (k < 0 ? c * power : c / power) + 0.5;
    // Truncation through an integer where the quotient fits one: the same
    // value as std::trunc, and no call into the maths library.
    const double m = q < 0x1p52 ? static_cast<double>(static_cast<std::int64_t>(q)) : std::trunc(q);
    const double rounded = k < 0 ? m / power : m * power;
    return std::copysign(rounded, static_cast<double>(x));
}

} // namespace

double RoundToSignificantDigits(float x, int n)
{
    return roundToSignificantDigits(x, n, significantDigitScales());
}

namespace {

#if defined(__x86_64__)
#define CURVIDOR_ROUND_IN_VECTORS 1

const bool kRoundsInVectors = platform::processorHasAvx2();

// The 32-bit lanes 0, 2, 4 and 6 of a vector of four 64-bit lanes: their low
// halves, where a lane holds a small integer or a comparison's mask.
__attribute__((target("avx2"))) __m128i lowHalves(__m256i lanes)
{
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(lanes, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0)));
}

// table[index] for four indices.
__attribute__((target("avx2"))) __m256d gather(const double* table, __m128i index)
{
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, index, all, 8);
}

// roundToSignificantDigits on four values at a time, each lane computing
// the same operations on the same values (a division, a multiplication,
// truncation) as the scalar form, bit for bit. A group with zero, infinity,
// NaN or a scale beyond the tables goes the scalar way. Returns the values
// done: all groups of four.
__attribute__((target("avx2"))) std::size_t roundInVectors(const float* values, double* rounded, std::size_t count,
                                                           int n, const SignificantDigitScales& scales)
{
    using Scales = SignificantDigitScales;
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d largest = _mm256_set1_pd(std::numeric_limits<double>::max());
    const __m128i one = _mm_set1_epi32(1);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(values + i));
        const __m256d c = _mm256_andnot_pd(sign, x);
        const __m256d ordinary =
            _mm256_and_pd(_mm256_cmp_pd(c, _mm256_setzero_pd(), _CMP_GT_OQ), _mm256_cmp_pd(c, largest, _CMP_LE_OQ));
        if (_mm256_movemask_pd(ordinary) != 0xF) {
            for (std::size_t j = i; j < i + 4; ++j)
                rounded[j] = roundToSignificantDigits(values[j], n, scales);
            continue;
        }
        // decimalExponent: the decade by the binary exponent, then one
        // comparison with the decade's start.
        const __m128i binaryExponent =
            _mm_sub_epi32(lowHalves(_mm256_srli_epi64(_mm256_castpd_si256(c), 52)), _mm_set1_epi32(1023));
        __m128i exponent = _mm_srai_epi32(_mm_mullo_epi32(binaryExponent, _mm_set1_epi32(78913)), 18);
        const __m256d decadeStart =
            gather(scales.decadeStarts, _mm_sub_epi32(exponent, _mm_set1_epi32(Scales::kLowestDecade - 1)));
        exponent = _mm_sub_epi32(exponent, lowHalves(_mm256_castpd_si256(_mm256_cmp_pd(c, decadeStart, _CMP_GE_OQ))));
        const __m128i k = _mm_sub_epi32(_mm_add_epi32(exponent, one), _mm_set1_epi32(n));
        const __m128i scale = _mm_abs_epi32(k);
        if (_mm_movemask_epi8(_mm_cmpgt_epi32(scale, _mm_set1_epi32(Scales::kMaxScale))) != 0) {
            for (std::size_t j = i; j < i + 4; ++j)
                rounded[j] = roundToSignificantDigits(values[j], n, scales);
            continue;
        }
        const __m256d power = gather(scales.powers, scale);
        // Lanes with k < 0 scale up by the power, the others down; only the
        // operations some lane needs are done.
        const __m256d up = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmplt_epi32(k, _mm_setzero_si128())));
        const int upLanes = _mm256_movemask_pd(up);
        const bool anyUp = upLanes != 0;
        const bool anyDown = upLanes != 0xF;
        const __m256d scaled =
            _mm256_blendv_pd(anyDown ? _mm256_div_pd(c, power) : c, anyUp ? _mm256_mul_pd(c, power) : c, up);
        const __m256d m = _mm256_round_pd(_mm256_add_pd(scaled, half), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d magnitude =
            _mm256_blendv_pd(anyDown ? _mm256_mul_pd(m, power) : m, anyUp ? _mm256_div_pd(m, power) : m, up);
        _mm256_storeu_pd(rounded + i, _mm256_or_pd(magnitude, _mm256_and_pd(sign, x)));
    }
    return i;
}
#endif

} // namespace

void RoundToSignificantDigits(const float* values, double* rounded, std::size_t count, int n)
{
    const SignificantDigitScales& scales = significantDigitScales();
    std::size_t i = 0;
#ifdef CURVIDOR_ROUND_IN_VECTORS
    // Digit counts whose scales stay well within the 32-bit lanes.
    if (kRoundsInVectors && n >= -1000 && n <= 1000)
        i = roundInVectors(values, rounded, count, n, scales);
#endif
    for (; i < count; ++i)
        rounded[i] = roundToSignificantDigits(values[i], n, scales);
}

std::string FormatNumberByMagnitude(double x, double lo, double mid, double hi, std::string_view fmtSmall,
                                    std::string_view fmtMid, std::string_view fmtLarge, std::string_view fmtZero)
{
    double a = std::fabs(x);
    if (a == 0 && !fmtZero.empty())
        return platform::formatText(fmtZero, {+0.0});
    if (a >= lo && a < hi)
        return platform::formatText(a >= mid ? fmtMid : fmtSmall, {x});
    return platform::formatText(fmtLarge, {x});
}

double FloatToDisplayDouble(float x, std::string_view format)
{
    if (!platform::isFloatingConversion(format))
        format = "%-.6e";
    return PrintedValue(static_cast<double>(x), format);
}

void QuickSortKeysWithIndices(std::int64_t* keys, int lo, int hi, std::int32_t* indices)
{
    // Recurse into the smaller part and loop over the larger, so the stack
    // depth stays logarithmic even for keys in descending order.
    while (lo < hi) {
        int i = partition(keys, lo, hi, indices);
        if (i - lo < hi - i) {
            QuickSortKeysWithIndices(keys, lo, i - 1, indices);
            lo = i + 1;
        } else {
            QuickSortKeysWithIndices(keys, i + 1, hi, indices);
            hi = i - 1;
        }
    }
}

void SortIndicesByKey(int count, std::int64_t* keys, std::int32_t* indices)
{
    if (count <= 0)
        return;
    for (int k = 0; k < count; ++k)
        indices[k] = k;
    QuickSortKeysWithIndices(keys, 0, count - 1, indices);
}

double MachineConstant(int i)
{
    switch (i) {
    case 1: return std::numeric_limits<double>::min();
    case 2: return std::numeric_limits<double>::max();
    case 3: return std::numeric_limits<double>::epsilon() / 2;
    case 4: return std::numeric_limits<double>::epsilon();
    case 5: return 0.30102999566398119521; // log10(2)
    default: return 0.0;
    }
}

} // namespace formula
