/*
 * Smooths a range of curve values in place, by three-point passes or by exponential estimates, and
 * returns a count of changed points. The three-point functions view the range through a
 * CurveWindow, let the numeric passes collect proposals in CandidateSets, and then have one call
 * choose or merge them into Y. The exponential functions differ in their margin and in the factor
 * rule they hand to SmoothExponentially, which fills a buffer per direction before it writes Y.
 * Values may be float or double, so a flag travels with each untyped pointer.
 */
#include "analysis/SmoothingMethods.h"

#include "analysis/AnalysisStrings.h"
#include "model/numerics/CurveValues.h"
#include "model/numerics/SmoothingCandidates.h"
#include "model/numerics/ThreePointPasses.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace analysis {
namespace {

// The acceptance factor of the older three-point variant.
constexpr double kOldVariantFactor = 3.0;

// 1 selects only direction 0, 2 only direction 1, and other values select both.
bool directionSelected(int directions, int direction)
{
    if (directions == 1)
        return direction == 0;
    if (directions == 2)
        return direction == 1;
    return true;
}

// Both ends are inclusive, so first may equal last, but last has to stay below n.
bool validRange(int n, int first, int last)
{
    return n > 0 && first >= 0 && first <= last && last < n;
}

// The values from index k on.
void* valuesFrom(void* values, int isDouble, int k)
{
    // An untyped pointer cannot be advanced, so the element size comes from the flag: k = 3 moves
    // 24 bytes for doubles and 12 for floats.
    return isDouble ? static_cast<void*>(static_cast<double*>(values) + k)
                    : static_cast<void*>(static_cast<float*>(values) + k);
}

// The range with one neighbour on each side where one exists, its X steps
// and step ratios, and the work array of the passes.
struct CurveWindow {
    // Members are initialised in the order declared here: c needs both flags, and the vectors
    // below need c.
    int hasLeft = 0;
    int hasRight = 0;
    int c = 0;
    int start = 0; // data index of window point 0
    std::vector<double> x;
    std::vector<double> dx;
    std::vector<double> ratio;
    std::vector<double> w;

    // With n = 10 and the range 0 to 4 there is no left neighbour but a right one, so c is 6 and
    // start is 0.
    CurveWindow(const void* xs, int xIsDouble, int n, int first, int last)
        : hasLeft(first > 0 ? 1 : 0)
        , hasRight(last < n - 1 ? 1 : 0)
        , c(last - first + 1 + hasLeft + hasRight)
        , start(first - hasLeft)
        , x(static_cast<size_t>(c))
        , dx(static_cast<size_t>(c), 0.0)
        , ratio(static_cast<size_t>(c), 0.0)
        , w(static_cast<size_t>(c), 0.0)
    {
        for (int k = 0; k < c; ++k)
            x[k] = drift::ReadCurveValue(xs, xIsDouble, start + k);
        for (int k = 1; k < c; ++k)
            dx[k] = x[k] - x[k - 1];
        // The step after a point divided by the step before it; X values 0, 1, 3 give 2. The two
        // end points lack one of the steps and keep 0.
        for (int k = 1; k + 1 < c; ++k)
            ratio[k] = dx[k + 1] / dx[k];
    }

    // The root mean square of the work array's steps about the straight line
    // through both ends of the window.
    double roughness() const
    {
        // Two points lie on their own line, and the divisor c - 2 below would be 0.
        if (c - 1 <= 1)
            return 0.0;
        // X values 0, 1, 2 with work values 0, 2, 2 have slope 1 and deviations 1 and -1, which
        // gives the square root of 2. A straight line gives 0, so a smaller result means a
        // smoother proposal.
        const double slope = (w[c - 1] - w[0]) / (x[c - 1] - x[0]);
        double sum = 0.0;
        for (int k = 1; k < c; ++k) {
            const double deviation = w[k] - w[k - 1] - slope * dx[k];
            sum += deviation * deviation;
        }
        return std::sqrt(sum / (c - 2));
    }
};

// One pass's proposals with their storage.
class CandidateSet {
public:
    explicit CandidateSet(int c)
        : m_c(c)
        , m_values(static_cast<size_t>(c))
        , m_points(static_cast<size_t>(c))
        , m_slotOfPoint(static_cast<size_t>(c))
    {
        // The set holds raw pointers into the three vectors, so these must not be resized
        // afterwards.
        m_set = {m_values.data(), m_points.data(), m_slotOfPoint.data(), 0};
        reset();
    }
    // A copied object's m_set would still point into the vectors of the original.
    CandidateSet(const CandidateSet&) = delete;
    CandidateSet& operator=(const CandidateSet&) = delete;

    void reset() { drift::ResetSmoothingCandidates(&m_set, m_c); }
    drift::SmoothingCandidates* get() { return &m_set; }
    // Copying the returned struct copies pointers only; the copy shows this object's storage and
    // is valid as long as the object lives.
    const drift::SmoothingCandidates& set() const { return m_set; }

private:
    int m_c;
    std::vector<double> m_values;
    std::vector<std::int32_t> m_points;
    std::vector<std::int32_t> m_slotOfPoint;
    drift::SmoothingCandidates m_set;
};

// The segment scratch of the three-point pass.
struct SegmentScratch {
    explicit SegmentScratch(int c)
        : segStart(static_cast<size_t>(c))
        , segEnd(static_cast<size_t>(c))
        , gap(static_cast<size_t>(c))
        , pivot(static_cast<size_t>(c))
    {
    }
    std::vector<std::int32_t> segStart, segEnd, gap, pivot;
};

// The margin in points; a margin beyond every index is cut to INT_MAX.
long long marginOf(double margin)
{
    // The negated test also turns NaN into 0.
    if (!(margin > 0.0))
        return 0;
    // The limit is tested before the cast, because converting a double beyond the integer's range
    // is undefined.
    return margin >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(margin);
}

// How each pass of an exponential method continues its estimate: the next
// point's estimate from the previous estimate, the previous point's value and
// the point's own value.
class FixedFactor {
public:
    FixedFactor(double alpha, bool useCurrentValue)
        : m_alpha(alpha)
        , m_useCurrentValue(useCurrentValue)
    {
    }
    // The factor is constant, so there is nothing to reset; the function exists because
    // RunExponentialPass calls it on either rule.
    void start() { }
    double next(double estimate, double previousValue, double value)
    {
        // With alpha 0.25, an estimate of 8 and a value of 12 the result is 9.
        return (1 - m_alpha) * estimate + m_alpha * (m_useCurrentValue ? value : previousValue);
    }

private:
    double m_alpha;
    bool m_useCurrentValue;
};

// Derives the factor from its own recent errors: it is the size of the smoothed error over the
// smoothed absolute error. Errors of one sign bring it towards 1, so the estimate follows the data
// closely; errors of changing sign cancel out and make it small.
class AdaptiveFactor {
public:
    explicit AdaptiveFactor(double phi)
        : m_phi(phi)
    {
    }
    // One rule object serves both directions and all cycles, so each pass has to begin without the
    // errors of the one before.
    void start()
    {
        m_alpha = 1.0;
        m_error = 0.0;
        m_absoluteError = 0.0;
    }
    double next(double estimate, double previousValue, double value)
    {
        // The factor comes from earlier points, and the value at this point only affects the next
        // estimate. As the factor starts at 1, the first estimate after the start equals the start
        // value.
        const double result = m_alpha * previousValue + (1 - m_alpha) * estimate;
        const double e = value - result;
        m_error = m_phi * e + (1 - m_phi) * m_error;
        m_absoluteError = m_phi * std::fabs(e) + (1 - m_phi) * m_absoluteError;
        // With phi 0.2, errors of 4 and then -8 give 0.96 over 2.24, a factor of about 0.43. The
        // old factor stays when the smoothed error is 0, which also avoids 0 / 0, or when rounding
        // would lift the ratio above 1.
        if (m_error != 0 && std::fabs(m_error) <= m_absoluteError)
            m_alpha = std::fabs(m_error) / m_absoluteError;
        return result;
    }

private:
    double m_phi;
    double m_alpha = 1.0;
    double m_error = 0.0;
    double m_absoluteError = 0.0;
};

// What one direction of an exponential method reads and writes: it starts
// at `start`, and its results are those of the range points from
// `firstWritten` to `lastWritten` (data indices, in either order).
struct ExponentialPass {
    int start = 0;
    int firstWritten = 0;
    int lastWritten = -1;
    int count = 0; // points the pass counts as changed
    bool writes(int k) const
    {
        return k >= std::min(firstWritten, lastWritten) && k <= std::max(firstWritten, lastWritten);
    }
};

// Runs one direction over Y without changing it and stores estimates by their distance from first.
// The loop ends only at lastWritten, so that index must be reachable from the start by the given
// step. The start point's estimate is its own value.
template <typename Rule>
void RunExponentialPass(const void* y, int yIsDouble, const ExponentialPass& pass, int step, int first, Rule& rule,
                        std::vector<double>& results)
{
    rule.start();
    double estimate = drift::ReadCurveValue(y, yIsDouble, pass.start);
    double previous = estimate;
    for (int k = pass.start;; k += step) {
        if (k != pass.start) {
            const double value = drift::ReadCurveValue(y, yIsDouble, k);
            estimate = rule.next(estimate, previous, value);
            previous = value;
        }
        if (pass.writes(k))
            results[static_cast<size_t>(k - first)] = estimate;
        if (k == pass.lastWritten)
            break;
    }
}

// The margin is a run-in outside the range that lets an estimate settle before its results count.
// Where the data end too early for it, that direction leaves the nearest range points to the other
// one.
template <typename Rule>
int SmoothExponentially(void* y, int yIsDouble, int n, int first, int last, int directions, long long margin,
                        int cycles, void* owner, Rule rule)
{
    if (!validRange(n, first, last) || last - first + 1 < 2)
        return 0;
    const long long m = last - first + 1;
    // With n = 24, range 2 to 20 and margin 5, skip0 is 3 and skip1 is 2. The increasing pass
    // starts at 0 and writes 5 to 20, the decreasing one starts at 23 and writes 18 down to 2.
    const long long skip0 = std::max(0LL, margin - first);
    const long long skip1 = std::max(0LL, last + margin - (n - 1));
    // Tested before the first write, so a refusal leaves Y as it was.
    if (skip1 >= m) {
        RegisterAnalysisStrings();
        platform::MessageBoxRequest request;
        request.owner = owner;
        request.text = platform::loadString(analysisString::MarginCoversRange);
        request.type = platform::mb::Ok | platform::mb::IconStop;
        platform::showProgramMessageBox(std::move(request));
        return 0;
    }
    const auto counted = [&](long long skip, int direction) {
        if (!directionSelected(directions, direction))
            return 0;
        // With margin 0 a pass starts inside the range on a point that keeps its own value, so
        // five points count as four. A count of 0 also keeps the pass from running.
        return static_cast<int>(std::max(0LL, m - skip - (margin == 0 ? 1 : 0)));
    };
    ExponentialPass increasing;
    increasing.start = static_cast<int>(std::max(static_cast<long long>(first) - margin, 0LL));
    // The limit keeps the index inside the range when skip0 exceeds its length; the count is then
    // 0 and the pass is not run.
    increasing.firstWritten = static_cast<int>(std::min<long long>(first + skip0, last));
    increasing.lastWritten = last;
    increasing.count = counted(skip0, 0);
    ExponentialPass decreasing;
    decreasing.start = static_cast<int>(std::min(static_cast<long long>(last) + margin, static_cast<long long>(n - 1)));
    decreasing.firstWritten = static_cast<int>(last - skip1);
    decreasing.lastWritten = first;
    decreasing.count = counted(skip1, 1);

    // Separate buffers let both directions read the same Y; writing directly would feed the
    // results of one into the other.
    std::vector<double> forward(static_cast<size_t>(m)), backward(static_cast<size_t>(m));
    int changed = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (increasing.count > 0)
            RunExponentialPass(y, yIsDouble, increasing, 1, first, rule, forward);
        if (decreasing.count > 0)
            RunExponentialPass(y, yIsDouble, decreasing, -1, first, rule, backward);
        const bool both = increasing.count > 0 && decreasing.count > 0;
        // With margin 0 the start point of either pass is reached by the opposite one, so both
        // together count the whole range.
        changed = both ? static_cast<int>(m) : std::max(increasing.count, decreasing.count);
        for (int k = first; k <= last; ++k) {
            const size_t i = static_cast<size_t>(k - first);
            const bool byIncreasing = increasing.count > 0 && increasing.writes(k);
            const bool byDecreasing = decreasing.count > 0 && decreasing.writes(k);
            // A point that neither pass writes keeps its value.
            if (!byIncreasing && !byDecreasing)
                continue;
            double value = byIncreasing ? forward[i] : backward[i];
            // Where both passes reach a point their estimates are averaged, so 3 and 5 give 4.
            if (byIncreasing && byDecreasing)
                value = (forward[i] + backward[i]) * 0.5;
            // Two directions together write no infinity and no value that is
            // not a number.
            if (both && !(value < std::numeric_limits<double>::infinity()))
                continue;
            // Written into Y itself, which makes this cycle's result the input of the next.
            drift::WriteCurveValue(y, yIsDouble, k, value);
        }
    }
    return changed;
}

} // namespace

int SmoothThreePoint(const void* x, void* y, int xIsDouble, int yIsDouble, int n, int first, int last, int directions,
                     int maxGap, double yMin, int cycles)
{
    // The range itself needs four points; the neighbours added by the window do not count towards
    // them.
    if (!validRange(n, first, last) || last - first + 1 < 4)
        return 0;
    CurveWindow window(x, xIsDouble, n, first, last);
    const int c = window.c;
    void* windowY = valuesFrom(y, yIsDouble, window.start);
    SegmentScratch scratch(c);
    // One set for each direction and variant. They are declared outside the loop because the
    // entries of kept point into their storage until the merge.
    CandidateSet placements[2][2] = {{CandidateSet(c), CandidateSet(c)}, {CandidateSet(c), CandidateSet(c)}};
    int largest = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        drift::SmoothingCandidates kept[2];
        for (int direction = 0; direction < 2; ++direction) {
            CandidateSet(&placement)[2] = placements[direction];
            placement[0].reset();
            placement[1].reset();
            // A direction that is not selected thus enters the merge with a freshly reset set.
            kept[direction] = placement[0].set();
            if (!directionSelected(directions, direction))
                continue;
            double roughness[2];
            for (int variant = 0; variant < 2; ++variant) {
                drift::SmoothThreePointPass(yIsDouble, c, window.hasLeft, window.hasRight, direction, yMin, variant,
                                            maxGap, windowY, window.w.data(), window.dx.data(), window.ratio.data(),
                                            placement[variant].get(), scratch.segStart.data(), scratch.segEnd.data(),
                                            scratch.gap.data(), scratch.pivot.data());
                // Measured at once, because the next variant overwrites the shared work array.
                roughness[variant] = window.roughness();
            }
            // The second variant has to be strictly smoother to win, so a tie keeps the first. It
            // is also taken when either roughness is NaN, where a comparison could not decide.
            const bool second = roughness[1] < roughness[0] || std::isnan(roughness[0]) || std::isnan(roughness[1]);
            kept[direction] = placement[second ? 1 : 0].set();
        }
        const int changed = drift::MergeThreePointPasses(yIsDouble, c, windowY, kept);
        // The result is the largest count of a single cycle, not the sum: cycles changing 8, 3 and
        // 0 points return 8.
        largest = std::max(largest, changed);
        // Y is unchanged, so another cycle would start from the same values.
        if (changed == 0)
            break;
    }
    return largest;
}

int SmoothThreePointOld(const void* x, void* y, int xIsDouble, int yIsDouble, int n, int first, int last,
                        int directions, double yMin)
{
    if (!validRange(n, first, last) || last - first + 1 < 3)
        return 0;
    CurveWindow window(x, xIsDouble, n, first, last);
    const int c = window.c;
    void* windowY = valuesFrom(y, yIsDouble, window.start);
    CandidateSet sets[2] = {CandidateSet(c), CandidateSet(c)};
    // A direction that is not selected keeps the score 0 and the empty set made by its
    // constructor.
    double scores[2] = {0.0, 0.0};
    for (int direction = 0; direction < 2; ++direction) {
        if (directionSelected(directions, direction))
            drift::SmoothThreePointOldPass(yIsDouble, c, window.hasLeft, window.hasRight, direction, yMin,
                                           kOldVariantFactor, &scores[direction], windowY, window.w.data(),
                                           window.dx.data(), window.ratio.data(), sets[direction].get());
    }
    const drift::SmoothingCandidates both[2] = {sets[0].set(), sets[1].set()};
    return drift::ChooseThreePointOldPass(yIsDouble, c, scores, windowY, window.dx.data(), both);
}

int SmoothExponential(void* y, int yIsDouble, int n, int first, int last, int directions, double alpha,
                      int useCurrentValue, int autoMargin, int margin, int cycles, void* owner)
{
    // An alpha of 0.3 gives 2 / 0.3 + 0.5 = 7.17, cut to 7, and so a margin of 6. The wide integer
    // type keeps later sums of an index and a margin near INT_MAX from overflowing.
    const long long points =
        autoMargin ? marginOf(std::trunc(2 / alpha + 0.5)) - 1 : static_cast<long long>(std::max(margin, 0));
    // An automatic margin can come out as -1, when marginOf returns 0, and is raised to 0 here.
    return SmoothExponentially(y, yIsDouble, n, first, last, directions, std::max(points, 0LL), cycles, owner,
                               FixedFactor(alpha, useCurrentValue != 0));
}

int SmoothAdaptiveExponential(void* y, int yIsDouble, int n, int first, int last, int directions, double phi,
                              int margin, int cycles, void* owner)
{
    // The factor changes from point to point, so no margin is derived from it; the given one is
    // used, with negative values taken as 0.
    return SmoothExponentially(y, yIsDouble, n, first, last, directions, std::max(margin, 0), cycles, owner,
                               AdaptiveFactor(phi));
}

} // namespace analysis
