#include "graph/PlotGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FrameCase {
    int width, height;
    AxisMargins x, y;
    PixelRect plot;
};

TEST(PlotGeometry, PlotRectangleFollowsClientSizeAndMargins)
{
    const FrameCase cases[] = {
        {1000, 500, {0.2, 0.08}, {0.1, 0.15}, {200, 50, 920, 425}},
        {1001, 501, {0.2, 0.08}, {0.1, 0.15}, {200, 50, 921, 426}}, // 200.2, 50.1, 920.92, 425.85
        {333, 333, {0.25, 0.25}, {0.5, 0.5}, {83, 167, 250, 167}},  // halves round away from zero
        {400, 300, {0, 0}, {0, 0}, {0, 0, 400, 300}},
        {0, 0, {0.2, 0.08}, {0.1, 0.15}, {0, 0, 0, 0}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(RoundPlotFrame(ComputePlotFrame(c.width, c.height, c.x, c.y)), c.plot);
    }
}

// Margins far outside 0..1, as the defaults of a damaged file may carry
// them, give a plot rectangle no window shows: it stays within a million
// pixels, so that what is measured from it (hit bands, anchored labels)
// keeps within the range of its numbers.
TEST(PlotGeometry, APlotOfMarginsNoWindowShowsStaysWithinAMillionPixels)
{
    const PixelRect plot = RoundPlotFrame(ComputePlotFrame(800, 600, {-1e12, 3e15}, {2.5e300, -1e300}));
    for (int edge : {plot.left, plot.top, plot.right, plot.bottom})
        EXPECT_LE(std::abs(edge), 1000000) << edge;
    const std::array<PixelRect, 4> bands = EdgeBands(plot, 3);
    EXPECT_GT(bands[0].bottom, plot.bottom);
}

TEST(PlotGeometry, EdgeBandsLieAlongTheFourSides)
{
    std::array<PixelRect, 4> bands = EdgeBands({200, 50, 920, 425}, 3);
    EXPECT_EQ(bands[0], (PixelRect{197, 422, 924, 429})); // bottom
    EXPECT_EQ(bands[1], (PixelRect{197, 47, 924, 54}));   // top
    EXPECT_EQ(bands[2], (PixelRect{197, 47, 204, 429}));  // left
    EXPECT_EQ(bands[3], (PixelRect{917, 47, 924, 429}));  // right
}

TEST(PlotGeometry, TickPixelsCountFromThePlotEdgeAndUndoTheMultiplier)
{
    const PlotFrame frame = ComputePlotFrame(1000, 500, {0.2, 0.08}, {0.1, 0.15});
    const PixelRect plot = RoundPlotFrame(frame);
    const double ppuX = PixelsPerUnit(frame.right - frame.left, 0, 10); // 72 pixels per unit
    const double ppuY = PixelsPerUnit(frame.bottom - frame.top, -1, 1); // 187.5 pixels per unit
    EXPECT_EQ(ppuX, 72);
    EXPECT_EQ(TickPixelX(0, 0, 1, ppuX, frame, plot), 0);
    EXPECT_EQ(TickPixelX(10, 0, 1, ppuX, frame, plot), 720);
    // Shown values of an axis with multiplier 1000: 5000 is axis value 5.
    EXPECT_EQ(TickPixelX(5000, 0, 1000, ppuX, frame, plot), 360);
    EXPECT_EQ(TickPixelY(-1, -1, 1, ppuY, frame, plot), 375);
    EXPECT_EQ(TickPixelY(1, -1, 1, ppuY, frame, plot), 0);
    EXPECT_EQ(TickPixelY(0, -1, 1, ppuY, frame, plot), 188); // 187.5 rounds away from zero
}

TEST(PlotGeometry, DrawingClampReachesThirtyThousandPixelsBeyondTheScreen)
{
    PixelClamp clamp = PixelClampForScreen(1920, 1080);
    EXPECT_EQ(clamp.xMin, -30000);
    EXPECT_EQ(clamp.xMax, 31920);
    EXPECT_EQ(clamp.yMin, -30000);
    EXPECT_EQ(clamp.yMax, 31080);
}

} // namespace
