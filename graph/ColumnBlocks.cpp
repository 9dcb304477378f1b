/*
 * Sweeps plotted points into pixel columns with vector instructions, two or four values at a time.
 * The same sweep source is included twice, each time over another Lanes type that hides the
 * instructions, and g_wide picks the version at run time. Both Lanes must offer the same
 * operations with the same results, so that a drawing does not depend on the processor.
 * AxisColumns finds once which points share a column, and one form of SweepColumns takes that
 * result instead of working from the x values alone.
 */
#include "graph/ColumnBlocks.h"

#include "platform/SystemInfo.h"

// The vectors of x86-64, the processors the program is built for.
#include <immintrin.h>

namespace column_blocks {
namespace {

namespace baseline {

// Two values a vector, as every x86-64 processor has them.
struct Lanes {
    using Values = __m128d;
    static constexpr int kCount = 2;

    // The unaligned load lets a block start at any index of the array.
    static Values Load(const double* values) { return _mm_loadu_pd(values); }
    // Loads just eight bytes, the two floats needed, and widens them; a full 16-byte load would
    // read two floats beyond the block.
    static Values Load(const float* values)
    {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(values))));
    }
    static Values Same(double value) { return _mm_set1_pd(value); }
    static Values Add(Values a, Values b) { return _mm_add_pd(a, b); }
    static Values Sub(Values a, Values b) { return _mm_sub_pd(a, b); }
    static Values Mul(Values a, Values b) { return _mm_mul_pd(a, b); }
    // Comparisons that fail for an undefined value, as the walk's do.
    static Values AtLeast(Values a, Values b) { return _mm_cmpge_pd(a, b); }
    static Values AtMost(Values a, Values b) { return _mm_cmple_pd(a, b); }
    static Values Below(Values a, Values b) { return _mm_cmplt_pd(a, b); }
    static Values Equal(Values a, Values b) { return _mm_cmpeq_pd(a, b); }
    static Values And(Values a, Values b) { return _mm_and_pd(a, b); }
    // Lane 0 gives the lowest bit, so the bits stand in the order of the points.
    static unsigned Bits(Values mask) { return static_cast<unsigned>(_mm_movemask_pd(mask)); }
    // The lanes before lane `count`.
    static Values Before(int count) { return _mm_cmplt_pd(_mm_set_pd(1, 0), _mm_set1_pd(count)); }
    // Works bit by bit, so each mask lane must be all ones or all zeros, as the comparisons above
    // deliver it.
    static Values Select(Values mask, Values a, Values b)
    {
        return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
    }
    // When either value is undefined the instruction returns b, so the order of the arguments
    // matters; Larger and the wide versions follow the same rule.
    static Values Smaller(Values a, Values b) { return _mm_min_pd(a, b); }
    static Values Larger(Values a, Values b) { return _mm_max_pd(a, b); }
    // The upper lane is copied down and compared with the lower one, and the result is read from
    // lane 0.
    static double Smallest(Values a) { return _mm_cvtsd_f64(_mm_min_pd(a, _mm_unpackhi_pd(a, a))); }
    static double Largest(Values a) { return _mm_cvtsd_f64(_mm_max_pd(a, _mm_unpackhi_pd(a, a))); }
};

#include "graph/ColumnBlockSweep.inc"

} // namespace baseline

#pragma GCC push_options
#pragma GCC target("avx2")
namespace wide {

// Four values a vector. Only AVX2's instructions, no fused multiply-add:
// every value comes out as in the baseline.
struct Lanes {
    using Values = __m256d;
    static constexpr int kCount = 4;

    static Values Load(const double* values) { return _mm256_loadu_pd(values); }
    static Values Load(const float* values) { return _mm256_cvtps_pd(_mm_loadu_ps(values)); }
    static Values Same(double value) { return _mm256_set1_pd(value); }
    static Values Add(Values a, Values b) { return _mm256_add_pd(a, b); }
    static Values Sub(Values a, Values b) { return _mm256_sub_pd(a, b); }
    static Values Mul(Values a, Values b) { return _mm256_mul_pd(a, b); }
    // The ordered, quiet predicates are false for an undefined value, which matches the baseline's
    // comparisons.
    static Values AtLeast(Values a, Values b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static Values AtMost(Values a, Values b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static Values Below(Values a, Values b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static Values Equal(Values a, Values b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Values And(Values a, Values b) { return _mm256_and_pd(a, b); }
    static unsigned Bits(Values mask) { return static_cast<unsigned>(_mm256_movemask_pd(mask)); }
    // The set call lists the highest lane first, so lane i holds the number i: count 3 selects
    // lanes 0, 1 and 2.
    static Values Before(int count)
    {
        return _mm256_cmp_pd(_mm256_set_pd(3, 2, 1, 0), _mm256_set1_pd(count), _CMP_LT_OQ);
    }
    // The blend takes its second operand where the mask is set, hence b before a.
    static Values Select(Values mask, Values a, Values b) { return _mm256_blendv_pd(b, a, mask); }
    static Values Smaller(Values a, Values b) { return _mm256_min_pd(a, b); }
    static Values Larger(Values a, Values b) { return _mm256_max_pd(a, b); }
    // The upper half is folded onto the lower one, which leaves two lanes to compare as in the
    // baseline.
    static double Smallest(Values a)
    {
        const __m128d half = _mm_min_pd(_mm256_castpd256_pd128(a), _mm256_extractf128_pd(a, 1));
        return _mm_cvtsd_f64(_mm_min_pd(half, _mm_unpackhi_pd(half, half)));
    }
    static double Largest(Values a)
    {
        const __m128d half = _mm_max_pd(_mm256_castpd256_pd128(a), _mm256_extractf128_pd(a, 1));
        return _mm_cvtsd_f64(_mm_max_pd(half, _mm_unpackhi_pd(half, half)));
    }
};

#include "graph/ColumnBlockSweep.inc"

} // namespace wide
#pragma GCC pop_options

// Must stay false on a processor without AVX2, where the wide code would stop the program with an
// illegal instruction.
bool g_wide = platform::processorHasAvx2();

} // namespace

template <typename X, typename Y>
Swept SweepColumns(const X* xs, const Y* ys, int32_t i, int32_t end, const Plot& plot, Column& column,
                   ClosedColumns& closed)
{
    if (g_wide)
        return wide::SweepColumns(xs, ys, i, end, plot, column, closed);
    return baseline::SweepColumns(xs, ys, i, end, plot, column, closed);
}

// The template's body is visible only in this source file, so each pairing of double and float
// that callers use has to be instantiated here.
template Swept SweepColumns(const double*, const double*, int32_t, int32_t, const Plot&, Column&, ClosedColumns&);
template Swept SweepColumns(const double*, const float*, int32_t, int32_t, const Plot&, Column&, ClosedColumns&);
template Swept SweepColumns(const float*, const double*, int32_t, int32_t, const Plot&, Column&, ClosedColumns&);
template Swept SweepColumns(const float*, const float*, int32_t, int32_t, const Plot&, Column&, ClosedColumns&);

template <typename Y>
Swept SweepColumns(const AxisColumns& axis, const double* xs, const Y* ys, int32_t i, int32_t end, const Plot& plot,
                   Column& column, ClosedColumns& closed)
{
    if (g_wide)
        return wide::SweepColumns(axis, xs, ys, i, end, plot, column, closed);
    return baseline::SweepColumns(axis, xs, ys, i, end, plot, column, closed);
}

template Swept SweepColumns(const AxisColumns&, const double*, const double*, int32_t, int32_t, const Plot&, Column&,
                            ClosedColumns&);
template Swept SweepColumns(const AxisColumns&, const double*, const float*, int32_t, int32_t, const Plot&, Column&,
                            ClosedColumns&);

// Splits the points first to last into runs that share a pixel column. A point outside the plot's
// pixel range, or with an undefined x, gets column 0, because the comparisons fail for it. An
// empty span leaves just the closing run.
void AxisColumns::Find(const double* xs, int32_t first, int32_t last, const Plot& plot)
{
    m_xs = xs;
    m_first = first;
    m_last = last;
    m_runs.clear();
    for (int32_t k = first; k <= last;) {
        const double dx = plot.left + (xs[k] - plot.xMin) * plot.sx;
        const int x = dx >= plot.pixelLeft && dx <= plot.pixelRight ? RoundClampedPixel(dx) : 0;
        int32_t end = k + 1;
        if (x > 0) {
            // The points after it on the column: their device x lie in its range.
            double left = 0, right = 0;
            ColumnRange(x, plot, left, right);
            // The search takes in the following points by comparing them with the column's range,
            // which saves rounding each one to a pixel.
            end = g_wide ? wide::RangeEnd(xs, end, last + 1, plot, left, right)
                         : baseline::RangeEnd(xs, end, last + 1, plot, left, right);
        }
        // Points in column 0 are stepped through one by one; this test joins neighbours, so three
        // of them from index 5 make the single run {5, 0}.
        if (m_runs.empty() || m_runs.back().x != x)
            m_runs.push_back({k, x});
        k = end;
    }
    // The closing run starts just past the last point, so each real run ends where the next one
    // begins.
    m_runs.push_back({last + 1, 0});
}

// Finds the first run that starts after i and steps back one: with runs starting at 0, 4 and 9,
// index 6 gives the run at 4. i must not lie before the first point, as there would be no run to
// step back to. The pointer holds only until the next Find refills the list.
const AxisColumns::Run* AxisColumns::RunOf(int32_t i) const
{
    const auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), i, [](int32_t k, const Run& run) { return k < run.first; });
    return &*(after - 1);
}

// Asking for wide vectors has no effect without AVX2; passing false forces the baseline on any
// processor.
void UseWideVectors(bool use)
{
    g_wide = use && platform::processorHasAvx2();
}

} // namespace column_blocks
