#include "graph/ZoomBand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plot pixels 100..500 x 50..350; X 0..40 (10 px per unit), Y 0..30.
const PixelRect kPlot{100, 50, 500, 350};
const ZoomLimits kOld{0, 40, 0, 30, {}};

TEST(ZoomBand, SidesInsideThePlotBecomeTheLimits)
{
    struct Case {
        PixelPoint a;
        PixelPoint b;
        std::optional<ZoomLimits> expected;
    };
    const Case cases[] = {
        {{200, 100}, {300, 250}, ZoomLimits{10, 20, 10, 25, {}}},
        {{300, 250}, {200, 100}, ZoomLimits{10, 20, 10, 25, {}}}, // drawn backwards
        {{50, 100}, {300, 400}, ZoomLimits{0, 20, 0, 25, {}}},    // past the left and bottom edges
        {{200, 10}, {600, 250}, ZoomLimits{10, 40, 10, 30, {}}},  // past the right and top edges
        {{10, 10}, {90, 400}, std::nullopt},                      // only in the left margin
        {{10, 360}, {600, 400}, std::nullopt},                    // only below the plot
        {{200, 100}, {200, 250}, std::nullopt},                   // no width
        {{200, 100}, {300, 100}, std::nullopt},                   // no height
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomToBand(c.a, c.b, kPlot, kOld, {10, 10}, false), c.expected);
}

TEST(ZoomBand, LogAxisGivesALowerLimitOfZeroTheOtherSign)
{
    ZoomLimits old{0, 40, 0, 100, {-1, 2}}; // 3 decades over 300 px
    const std::optional<ZoomLimits> z = ZoomToBand({200, 150}, {300, 250}, kPlot, old, {10, 100}, true);
    ASSERT_TRUE(z);
    EXPECT_DOUBLE_EQ(z->logY[0], 0.0);
    EXPECT_DOUBLE_EQ(z->logY[1], 1.0);
    EXPECT_DOUBLE_EQ(z->yMin, -1.0); // 0 took the sign opposite to 100's
    EXPECT_DOUBLE_EQ(z->yMax, 10.0);

    old = {0, 40, -100, -0.1, {-1, 2}};
    const std::optional<ZoomLimits> negative = ZoomToBand({200, 150}, {300, 250}, kPlot, old, {10, 100}, true);
    ASSERT_TRUE(negative);
    // -1 and -10 exchanged so that the lower limit is the smaller.
    EXPECT_DOUBLE_EQ(negative->yMin, -10.0);
    EXPECT_DOUBLE_EQ(negative->yMax, -1.0);
}

} // namespace
