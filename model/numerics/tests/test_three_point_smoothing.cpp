/*
 * Tests three-point smoothing in stages: the passes that propose new values for one direction, the
 * fit of a single triplet, the candidate set that collects proposals, and the two functions that
 * turn a pair of sets into a changed curve. Window holds a curve with its interval arrays and runs
 * a pass on fresh CandidateBuffers, so one call cannot affect the next, and returns a map from
 * point to proposed value. TwoSets fills one set per direction by hand, which lets the merging and
 * choosing tests work without running a pass.
 */
#include "model/numerics/SmoothingCandidates.h"
#include "model/numerics/ThreePointPasses.h"
#include "model/numerics/ThreePointWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace drift {
namespace {

// Candidate set with buffers for a window of c points.
struct CandidateBuffers {
    std::vector<double> values;
    std::vector<std::int32_t> points;
    std::vector<std::int32_t> slotOfPoint;
    // Holds raw pointers into the three vectors above, which must therefore keep their size. A
    // copied CandidateBuffers would still point at the buffers of its source.
    SmoothingCandidates set;

    explicit CandidateBuffers(int c)
        : values(c)
        , points(c)
        , slotOfPoint(c)
    {
        // The vectors are already sized by the initialiser list, so the pointers taken here stay
        // valid. The reset then marks every point as having no slot.
        set = SmoothingCandidates{values.data(), points.data(), slotOfPoint.data(), 0};
        ResetSmoothingCandidates(&set, c);
    }
    // Slots are filled in the order of storing, so the map reorders them by point and lets tests
    // compare sets without knowing that order.
    std::map<int, double> proposals() const
    {
        std::map<int, double> result;
        for (int slot = 0; slot < set.count; ++slot)
            result[set.points[slot]] = set.values[slot];
        return result;
    }
};

// A window of a curve (range plus neighbours) with its interval arrays.
struct Window {
    std::vector<double> x;
    std::vector<double> y;
    int hasLeft;
    int hasRight;
    // dx[k] is the step from point k-1 to point k, so dx[0] has no meaning and stays 0.
    std::vector<double> dx;
    // ratio[k] is the step after point k divided by the step before it; the first and last entries
    // stay 0. For x = 0, 0.5, 0.7 the steps are 0.5 and 0.2 and ratio[1] is 0.4.
    std::vector<double> ratio;

    // The interval arrays are sized from the member x, not from xs, which has been moved from by
    // then; this relies on x being declared before them. They depend on x alone, so a test may
    // change y afterwards without rebuilding the window.
    Window(std::vector<double> xs, std::vector<double> ys, int left = 0, int right = 0)
        : x(std::move(xs))
        , y(std::move(ys))
        , hasLeft(left)
        , hasRight(right)
        , dx(x.size(), 0.0)
        , ratio(x.size(), 0.0)
    {
        for (std::size_t k = 1; k < x.size(); ++k)
            dx[k] = x[k] - x[k - 1];
        // Written as k + 1 < size because size - 1 would wrap around for an empty window.
        for (std::size_t k = 1; k + 1 < x.size(); ++k)
            ratio[k] = dx[k + 1] / dx[k];
    }
    int c() const { return static_cast<int>(x.size()); }

    // Runs one pass over the whole window, with direction 0 for increasing and 1 for decreasing.
    // The default yMin is the lowest double, so that no ordinary value is held back by the
    // threshold.
    std::map<int, double> pass(int direction, int variant, double yMin = kLowestDouble, int maxGap = 3) const
    {
        CandidateBuffers candidates(c());
        // The pass gets its own working copy of the curve, so y keeps the original values for
        // later calls and for comparison.
        std::vector<double> w(y);
        std::vector<std::int32_t> segStart(c()), segEnd(c()), gap(c()), pivot(c());
        SmoothThreePointPass(1, c(), hasLeft, hasRight, direction, yMin, variant, maxGap, y.data(), w.data(), dx.data(),
                             ratio.data(), &candidates.set, segStart.data(), segEnd.data(), gap.data(), pivot.data());
        return candidates.proposals();
    }

    // Counterpart of pass() for the older algorithm, which also takes a rejection factor and
    // delivers a score through the pointer.
    std::map<int, double> oldPass(int direction, double* score, double yMin = kLowestDouble, double factor = 3.0) const
    {
        CandidateBuffers candidates(c());
        std::vector<double> w(y);
        SmoothThreePointOldPass(1, c(), hasLeft, hasRight, direction, yMin, factor, score, y.data(), w.data(),
                                dx.data(), ratio.data(), &candidates.set);
        return candidates.proposals();
    }

    // The same curve seen from the other end: x mirrored, so still ascending.
    Window mirrored() const
    {
        // Reversing x alone would make it descending; negating it as well restores the order.
        // Negation is exact, so the steps of the mirrored curve equal the original ones to the
        // last bit, which the exact comparisons in the mirror test need.
        std::vector<double> mx(x.rbegin(), x.rend());
        for (double& v : mx)
            v = -v;
        // The neighbour flags change places, because the left neighbour becomes the right one.
        return Window(mx, std::vector<double>(y.rbegin(), y.rend()), hasRight, hasLeft);
    }
};

std::vector<double> uniformX(int n)
{
    std::vector<double> x;
    for (int k = 0; k < n; ++k)
        x.push_back(k);
    return x;
}

// Twelve ascending points with steps from 0.1 to 1.5, so that neighbouring steps differ by up to a
// factor of about 15.
const std::vector<double> kNonuniformX = {0, 0.5, 0.7, 1.6, 2.0, 2.1, 3.5, 4.0, 4.4, 5.9, 6.0, 7.2};

// Even points lie at 11 and odd points at 9, whatever the spacing of x, so the curve bends the
// other way at each inner point.
Window zigzag(const std::vector<double>& x, int hasLeft = 0, int hasRight = 0)
{
    std::vector<double> y;
    for (std::size_t k = 0; k < x.size(); ++k)
        y.push_back(10.0 + (k % 2 == 0 ? 1.0 : -1.0));
    return Window(x, y, hasLeft, hasRight);
}

// Sums the absolute second differences by index, ignoring x. A zigzag between 9 and 11 gives 4 per
// inner point, hence 40 for 12 points; a straight line on uniform x gives 0.
double roughness(const std::vector<double>& y)
{
    double sum = 0.0;
    for (std::size_t k = 1; k + 1 < y.size(); ++k)
        sum += std::fabs(y[k + 1] - 2 * y[k] + y[k - 1]);
    return sum;
}

TEST(ThreePointPasses, StraightLineIsLeftUnchanged)
{
    std::vector<double> y;
    for (double x : kNonuniformX)
        y.push_back(2.5 * x + 1.0);
    // Both ends are neighbours here, so the range itself is points 1 to 10 and has 9 steps. That
    // is where the 9 in the expected score comes from.
    const Window line(kNonuniformX, y, 1, 1);
    for (int direction : {0, 1}) {
        for (int variant : {0, 1}) {
            // The loop body runs only if something is proposed, so even a proposal equal to the
            // old value counts as a failure.
            for (const auto& [k, v] : line.pass(direction, variant))
                ADD_FAILURE() << "direction " << direction << " variant " << variant << " proposes " << v << " at " << k
                              << " for " << line.y[k];
        }
        double score = 0.0;
        for (const auto& [k, v] : line.oldPass(direction, &score))
            ADD_FAILURE() << "older pass, direction " << direction << " proposes " << v << " at " << k << " for "
                          << line.y[k];
        EXPECT_NEAR(score, 2.5 * 9, 1e-12); // total absolute slope over the range's steps
    }
}

TEST(ThreePointPasses, SingleInflectionIsLeftUnchanged)
{
    std::vector<double> y;
    const std::vector<double> x = uniformX(11);
    // The cubic bends one way before x = 5 and the other way after it. The offset keeps the values
    // positive, from 75 to 325.
    for (double v : x)
        y.push_back(std::pow(v - 5.0, 3) + 200.0);
    const Window curve(x, y);
    for (int direction : {0, 1}) {
        for (int variant : {0, 1})
            EXPECT_TRUE(curve.pass(direction, variant).empty()) << direction << variant;
    }
}

TEST(ThreePointPasses, ZigzagIsSmoothedAndNeighboursAreNeverProposed)
{
    for (const auto& x : {uniformX(12), kNonuniformX}) {
        // Points 0 and c - 1 are neighbours that belong to the surrounding curve. A pass may read
        // them but must not propose values for them.
        const Window curve = zigzag(x, 1, 1);
        for (int direction : {0, 1}) {
            for (int variant : {0, 1}) {
                const auto proposals = curve.pass(direction, variant);
                EXPECT_GE(proposals.size(), 4u) << direction << variant;
                EXPECT_EQ(proposals.count(0), 0u);
                EXPECT_EQ(proposals.count(curve.c() - 1), 0u);
                std::vector<double> smoothed = curve.y;
                for (const auto& [k, v] : proposals) {
                    smoothed[k] = v;
                    // The limits lie just outside the 9 to 11 of the curve, so smoothing must not
                    // overshoot the data by more than 0.1.
                    EXPECT_GT(v, 8.9);
                    EXPECT_LT(v, 11.1);
                }
                EXPECT_LT(roughness(smoothed), 0.6 * roughness(curve.y)) << direction << variant;
            }
            double score = 0.0;
            const auto old = curve.oldPass(direction, &score);
            EXPECT_FALSE(old.empty()) << direction;
            EXPECT_EQ(old.count(0), 0u);
            EXPECT_EQ(old.count(curve.c() - 1), 0u);
        }
    }
}

// The decreasing pass is the increasing pass of the mirrored curve, to the
// last bit: the direction handling adds no asymmetry of its own.
TEST(ThreePointPasses, DecreasingPassMirrorsTheIncreasingOne)
{
    std::vector<double> y = {5, 7, 4, 8, 3, 9, 2.5, 6, 6.5, 4, 7, 5};
    const Window curve(kNonuniformX, y, 1, 0);
    const Window mirror = curve.mirrored();
    // Point k of the curve is point last - k of the mirror; with 12 points, 3 corresponds to 8.
    const int last = curve.c() - 1;
    for (int variant : {0, 1}) {
        const auto decreasing = curve.pass(1, variant);
        const auto increasingMirror = mirror.pass(0, variant);
        ASSERT_FALSE(decreasing.empty());
        // Equal sizes together with at(), which throws for an absent point, show that both passes
        // propose for exactly the same points.
        ASSERT_EQ(decreasing.size(), increasingMirror.size());
        for (const auto& [k, v] : decreasing)
            EXPECT_EQ(increasingMirror.at(last - k), v) << k;
    }
    double score = 0.0;
    double mirrorScore = 0.0;
    const auto oldDecreasing = curve.oldPass(1, &score);
    const auto oldMirror = mirror.oldPass(0, &mirrorScore);
    ASSERT_EQ(oldDecreasing.size(), oldMirror.size());
    for (const auto& [k, v] : oldDecreasing)
        EXPECT_EQ(oldMirror.at(last - k), v) << k;
}

TEST(ThreePointPasses, ValuesNotAboveTheThresholdAreNotSmoothed)
{
    Window low = zigzag(uniformX(12));
    for (double& v : low.y)
        v -= 20.0; // -9 and -11, both below the bound
    for (int direction : {0, 1}) {
        EXPECT_TRUE(low.pass(direction, 0, -5.0).empty());
        double score = 0.0;
        EXPECT_TRUE(low.oldPass(direction, &score, -5.0).empty());
        EXPECT_FALSE(low.pass(direction, 0).empty()); // without the bound it is smoothed
    }
}

TEST(ThreePointPasses, ShortOrDegenerateWindowsProposeNothing)
{
    for (int c : {0, 1, 2, 3}) {
        // With at most three points and no neighbours there is too little curve for any proposal.
        // The sizes 0 and 1 also exercise empty arrays and a window without a single step.
        const Window tiny = zigzag(uniformX(c));
        for (int direction : {0, 1}) {
            EXPECT_TRUE(tiny.pass(direction, 0).empty()) << c;
            double score = 0.0;
            EXPECT_TRUE(tiny.oldPass(direction, &score).empty()) << c;
        }
    }
    // Equal X values give infinite slopes; nothing is proposed that is not a number.
    Window flat = zigzag({0, 1, 1, 2, 3, 3, 4, 5});
    for (int direction : {0, 1}) {
        for (const auto& [k, v] : flat.pass(direction, 0))
            EXPECT_FALSE(std::isnan(v)) << k;
    }
}

TEST(ThreePointOldPass, FitThatWouldSmearAnEdgeRejectsItsTriplet)
{
    // A wiggle just before a large step: the triplet that reaches into the
    // step would move its end much further from the outer neighbour than
    // three times the current step to it, so it is rejected and the edge
    // stays sharp. Without the rejection (a huge factor) the edge is smeared.
    const Window curve(uniformX(9), {5, 6, 5, 6, 5, 20, 20.5, 21, 21.5});
    double score = 0.0;
    const auto kept = curve.oldPass(0, &score);
    EXPECT_EQ(kept.count(5), 0u);
    EXPECT_EQ(kept.count(6), 0u);
    EXPECT_EQ(kept.count(7), 0u);
    // The first three points are 5, 6, 5; with weights 1, 2, 1 their level fit is (5 + 12 + 5) / 4
    // = 5.5. Both this value and 5.25 are exact in binary, so plain equality works.
    EXPECT_EQ(kept.at(1), 5.5); // the wiggle itself is smoothed
    EXPECT_EQ(kept.at(4), 5.25);

    const auto smeared = curve.oldPass(0, &score, kLowestDouble, 1e300);
    EXPECT_LT(smeared.at(5), 19.0);
    EXPECT_GT(smeared.at(4), 6.0);
}

TEST(TripletFit, NegativeLineFitOfPositiveValuesIsExponentialAndKeepsTheArea)
{
    const std::vector<double> x = {0.0, 1.0, 3.0};
    // The values fall so steeply that a line fitted with weights 1, 3, 2, the sums of the
    // adjoining steps, would be about -1.33 at x = 3. Positive data must not turn negative, hence
    // the exponential.
    const std::vector<double> y = {10.0, 1e-3, 1e-6};
    Window window(x, y);
    std::vector<double> w(y);
    CandidateBuffers candidates(3);
    const ThreePointWindow view(1, 3, 0, 0, 0, kLowestDouble, y.data(), w.data(), window.dx.data(), window.ratio.data(),
                                &candidates.set);
    const TripletFit f = view.fitTriplet(0);
    EXPECT_GT(f.f0, 0.0);
    EXPECT_GT(f.f1, 0.0);
    EXPECT_GT(f.f2, 0.0);
    // Twice the trapezoid area: the factor one half is left out on both sides of the comparison.
    const double area = (y[0] + y[1]) * 1.0 + (y[1] + y[2]) * 2.0;
    EXPECT_NEAR((f.f0 + f.f1) * 1.0 + (f.f1 + f.f2) * 2.0, area, 1e-12 * area);

    // The decreasing direction fits the same triplet to the same values.
    const ThreePointWindow reverse(1, 3, 0, 0, 1, kLowestDouble, y.data(), w.data(), window.dx.data(),
                                   window.ratio.data(), &candidates.set);
    const TripletFit g = reverse.fitTriplet(0);
    // The fit is reported in the order in which the direction walks the points, so the first and
    // last values change places while the middle one stays.
    EXPECT_EQ(g.f0, f.f2);
    EXPECT_EQ(g.f1, f.f1);
    EXPECT_EQ(g.f2, f.f0);
}

TEST(TripletFit, WeightedLineThroughThreePoints)
{
    // Equal steps: weights 1, 2, 1; a straight line is reproduced exactly.
    const std::vector<double> x = {0.0, 1.0, 2.0};
    const std::vector<double> line = {1.0, 3.0, 5.0};
    Window window(x, line);
    std::vector<double> w(line);
    CandidateBuffers candidates(3);
    const ThreePointWindow view(1, 3, 0, 0, 0, kLowestDouble, line.data(), w.data(), window.dx.data(),
                                window.ratio.data(), &candidates.set);
    const TripletFit f = view.fitTriplet(0);
    EXPECT_DOUBLE_EQ(f.f0, 1.0);
    EXPECT_DOUBLE_EQ(f.f1, 3.0);
    EXPECT_DOUBLE_EQ(f.f2, 5.0);
    // A peak: slope 0, value (2 * 4 + 0 + 0) / 4.
    const std::vector<double> peak = {0.0, 4.0, 0.0};
    // The interval arrays of the window above are reused, since the peak has the same x. Only the
    // values differ.
    w = peak;
    const ThreePointWindow peakView(1, 3, 0, 0, 0, kLowestDouble, peak.data(), w.data(), window.dx.data(),
                                    window.ratio.data(), &candidates.set);
    const TripletFit p = peakView.fitTriplet(0);
    EXPECT_DOUBLE_EQ(p.f0, 2.0);
    EXPECT_DOUBLE_EQ(p.f1, 2.0);
    EXPECT_DOUBLE_EQ(p.f2, 2.0);
}

TEST(StoreSmoothingCandidate, OnePointHasOneSlotAndTheLastValueWins)
{
    CandidateBuffers candidates(5);
    std::vector<double> w(5, 0.0);
    StoreSmoothingCandidate(&candidates.set, 1.5, w.data(), 3);
    StoreSmoothingCandidate(&candidates.set, 2.5, w.data(), 1);
    // Storing point 3 again overwrites its slot instead of taking a new one, so count stays at 2
    // and the point keeps slot 0. The value is also written to w, where later triplets can see it.
    StoreSmoothingCandidate(&candidates.set, 3.5, w.data(), 3);
    EXPECT_EQ(candidates.set.count, 2);
    EXPECT_EQ(candidates.proposals(), (std::map<int, double>{{1, 2.5}, {3, 3.5}}));
    EXPECT_EQ(w, (std::vector<double>{0, 2.5, 0, 3.5, 0}));
    EXPECT_EQ(candidates.set.slotOfPoint[3], 0);
    // A slot of -1 marks a point without a candidate.
    EXPECT_EQ(candidates.set.slotOfPoint[0], -1);
}

struct TwoSets {
    CandidateBuffers increasing{6};
    CandidateBuffers decreasing{6};
    // Needed only because storing writes to it. Both directions share it, and the functions under
    // test never receive it.
    std::vector<double> w = std::vector<double>(6, 0.0);
    SmoothingCandidates sets[2];

    TwoSets(const std::map<int, double>& up, const std::map<int, double>& down)
    {
        for (const auto& [k, v] : up)
            StoreSmoothingCandidate(&increasing.set, v, w.data(), k);
        for (const auto& [k, v] : down)
            StoreSmoothingCandidate(&decreasing.set, v, w.data(), k);
        // The sets are copied after filling because count is held by value; a copy made earlier
        // would still say 0. The copies share the buffers of the two members and are valid only as
        // long as this object.
        sets[0] = increasing.set;
        sets[1] = decreasing.set;
    }
};

TEST(MergeThreePointPasses, BothDirectionsMeetHalfWayOneDirectionMovesAllTheWay)
{
    const std::vector<double> y0 = {0, 10, 20, 30, 40, 50};
    const struct {
        const char* name;
        std::map<int, double> up;
        std::map<int, double> down;
        std::vector<double> expected;
        int count;
    } cases[] = {
        {"both", {{1, 12}, {2, 22}}, {{2, 26}, {3, 34}}, {0, 11, 24, 32, 40, 50}, 3},
        {"increasing only", {{1, 12}, {4, 44}}, {}, {0, 12, 20, 30, 44, 50}, 2},
        {"decreasing only", {}, {{3, 34}}, {0, 10, 20, 34, 40, 50}, 1},
        {"none", {}, {}, y0, 0},
    };
    for (const auto& c : cases) {
        TwoSets sets(c.up, c.down);
        std::vector<double> y = y0;
        EXPECT_EQ(MergeThreePointPasses(1, 6, y.data(), sets.sets), c.count) << c.name;
        EXPECT_EQ(y, c.expected) << c.name;
    }
}

TEST(MergeThreePointPasses, FloatCurvesAreRoundedToFloat)
{
    TwoSets sets({{1, 0.1}}, {});
    std::vector<float> y = {0, 0, 0, 0, 0, 0};
    // The first argument is 0 for a curve of floats and 1 in the tests whose curves hold doubles;
    // it has to match the array passed.
    EXPECT_EQ(MergeThreePointPasses(0, 6, y.data(), sets.sets), 1);
    EXPECT_EQ(y[1], 0.1f);
}

TEST(ChooseThreePointOldPass, KeepsTheDirectionThatRoughensLessAndTheDecreasingOneOnATie)
{
    const std::vector<double> y0 = {0, 10, 0, 10, 0, 10};
    const std::vector<double> dx = {0, 1, 1, 1, 1, 1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::map<int, double> up;
        std::map<int, double> down;
        double scores[2];
        int kept; // 0 increasing, 1 decreasing
    } cases[] = {
        // Moving point 2 up to 5 flattens the step from point 1 (increasing
        // side); moving point 3 down to 5 flattens the step to point 4.
        {"increasing flattens more", {{2, 5}}, {{3, 8}}, {0, 0}, 0},
        {"decreasing flattens more", {{2, 1}}, {{3, 5}}, {0, 0}, 1},
        {"tie", {{2, 5}}, {{3, 5}}, {0, 0}, 1},
        {"scores from the passes count", {{2, 5}}, {{3, 5}}, {0, 100}, 0},
        {"score not a number", {{2, 5}}, {{3, 9}}, {nan, 0}, 1},
        {"only increasing", {{2, 5}}, {}, {0, 0}, 0},
        {"only decreasing", {}, {{3, 5}}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        TwoSets sets(c.up, c.down);
        std::vector<double> y = y0;
        // A local copy, because the cases are const and the function takes a plain array.
        double scores[2] = {c.scores[0], c.scores[1]};
        const std::map<int, double>& kept = c.kept == 0 ? c.up : c.down;
        EXPECT_EQ(ChooseThreePointOldPass(1, 6, scores, y.data(), dx.data(), sets.sets), static_cast<int>(kept.size()))
            << c.name;
        std::vector<double> expected = y0;
        for (const auto& [k, v] : kept)
            expected[k] = v;
        EXPECT_EQ(y, expected) << c.name;
    }
}

} // namespace
} // namespace drift
