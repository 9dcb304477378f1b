/*
 * Runs the plain and the adaptive exponential pass over short profiles in both directions and
 * compares whole result vectors. The helper fills the destination with a marker first, so a node
 * that a pass fails to write shows up as a mismatch. Most cases use factor 1 or 0, where the
 * result is a pure shift or a constant and can be read off the source.
 */
#include "model/numerics/ProfileSmoothingPasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace drift {
namespace {

using Pass = void (*)(int, int, int, double, int, const double*, double*);

// None of the profiles or expected results contains this value, so it can't be mistaken for a
// computed one.
constexpr double kUnwritten = -999.0;

std::vector<double> runPass(Pass pass, const std::vector<double>& source, int left, int right, double factor,
                            int direction)
{
    std::vector<double> destination(source.size(), kUnwritten);
    pass(static_cast<int>(source.size()), left, right, factor, direction, source.data(), destination.data());
    return destination;
}

const std::vector<double> kProfile = {3, 1, 4, 1, 5, 9, 2, 6};

// With factor 1 a node takes the source value of the node before it in pass order, and the node
// the pass starts from keeps its own.
TEST(ExponentialSmoothingPass, FactorOneShiftsTheProfileByOneNodeInPassDirection)
{
    EXPECT_EQ(runPass(ExponentialSmoothingPass, kProfile, 0, 0, 1.0, 0), (std::vector<double>{3, 3, 1, 4, 1, 5, 9, 2}));
    EXPECT_EQ(runPass(ExponentialSmoothingPass, kProfile, 0, 0, 1.0, 1), (std::vector<double>{1, 4, 1, 5, 9, 2, 6, 6}));
}

TEST(ExponentialSmoothingPass, FactorZeroSpreadsTheStartValueOverTheComputedRange)
{
    // Forward with margins 2 and 1: 0..2 copied, 3..6 computed from node 2,
    // node 7 copied.
    EXPECT_EQ(runPass(ExponentialSmoothingPass, kProfile, 2, 1, 0.0, 0), (std::vector<double>{3, 1, 4, 4, 4, 4, 4, 6}));
    // Backward with the same margins: 6..7 copied, 5..2 computed from node 6.
    EXPECT_EQ(runPass(ExponentialSmoothingPass, kProfile, 2, 1, 0.0, 1), (std::vector<double>{3, 1, 2, 2, 2, 2, 2, 6}));
}

TEST(ExponentialSmoothingPass, MixesNeighbourValues)
{
    // A node takes half the source value and half the result of the node before it. Node 2 sees 0
    // and 0; node 3 sees source 1 and result 0, giving 0.5, so the step arrives one node late.
    const std::vector<double> step = {0, 0, 1, 1};
    EXPECT_EQ(runPass(ExponentialSmoothingPass, step, 0, 0, 0.5, 0), (std::vector<double>{0, 0, 0, 0.5}));
}

TEST(AdaptiveExponentialSmoothingPass, LinearProfileKeepsFactorOneAndShiftsByOneNode)
{
    // The constant slope must give the pure shift of factor 1; using the passed 0.3 directly as
    // the mixing factor would leave fractions of earlier values.
    const std::vector<double> linear = {1, 3, 5, 7, 9, 11};
    EXPECT_EQ(runPass(AdaptiveExponentialSmoothingPass, linear, 0, 0, 0.3, 0), (std::vector<double>{1, 1, 3, 5, 7, 9}));
    EXPECT_EQ(runPass(AdaptiveExponentialSmoothingPass, linear, 0, 0, 0.3, 1),
              (std::vector<double>{3, 5, 7, 9, 11, 11}));
}

TEST(AdaptiveExponentialSmoothingPass, NoiseIsSmoothedMoreThanAnEdge)
{
    std::vector<double> noise;
    for (int i = 0; i < 40; ++i)
        noise.push_back(i % 2 == 0 ? 1.0 : -1.0);
    const std::vector<double> smoothed = runPass(AdaptiveExponentialSmoothingPass, noise, 0, 0, 0.2, 0);
    // The first 30 nodes give the adaptive factor time to settle; after that less than half of the
    // amplitude of 1 may remain.
    for (int k = 30; k < 40; ++k)
        EXPECT_LT(std::abs(smoothed[k]), 0.5) << k;
}

// Both passes share the margin framing, including the cases that would read
// or write outside the profile.
TEST(ProfileSmoothingPasses, MarginsAndDegenerateSizesStayInsideTheProfile)
{
    // A margin of -1 must act like 0: going forward over {1, 2, 3}, node 0 is copied and the
    // others shift to give {1, 1, 2}. Margins that meet or overlap leave nothing to compute, so
    // the source comes back unchanged.
    const struct {
        const char* name;
        std::vector<double> source;
        int left;
        int right;
        int direction;
        std::vector<double> expected; // with factor 1 (a shift)
    } cases[] = {
        {"single node", {5}, 0, 0, 0, {5}},
        {"single node backward", {5}, 0, 0, 1, {5}},
        {"negative left margin forward seeds node 0", {1, 2, 3}, -1, 0, 0, {1, 1, 2}},
        {"negative left margin backward reaches node 0", {1, 2, 3}, -1, 0, 1, {2, 3, 3}},
        {"negative right margin backward seeds the last node", {1, 2, 3}, 0, -1, 1, {2, 3, 3}},
        {"negative right margin forward reaches the last node", {1, 2, 3}, 0, -1, 0, {1, 1, 2}},
        {"margins covering everything", {1, 2, 3}, 5, 5, 0, {1, 2, 3}},
        {"margins covering everything backward", {1, 2, 3}, 5, 5, 1, {1, 2, 3}},
        {"overlapping margins", {1, 2, 3, 4}, 2, 2, 1, {1, 2, 3, 4}},
    };
    for (Pass pass :
         {static_cast<Pass>(ExponentialSmoothingPass), static_cast<Pass>(AdaptiveExponentialSmoothingPass)}) {
        for (const auto& c : cases)
            EXPECT_EQ(runPass(pass, c.source, c.left, c.right, 1.0, c.direction), c.expected) << c.name;
    }
    double untouched = kUnwritten;
    // A size of 0 must return before the null source is read or the destination written.
    ExponentialSmoothingPass(0, 0, 0, 0.5, 0, nullptr, &untouched);
    EXPECT_EQ(untouched, kUnwritten);
}

} // namespace
} // namespace drift
