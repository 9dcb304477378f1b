/*
 * Checks the window of data values in which symbols are drawn, widened a little past the axis
 * limits, and the two pixel rectangle helpers.
 */
#include "graph/SymbolWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SymbolWindow, LimitsWidenByAFractionOfTheirRange)
{
    // The margin is 0.0005 of each range: 10 * 0.0005 = 0.005 in X and 2 * 0.0005 = 0.001 in Y.
    SymbolValueWindow window = WidenedSymbolWindow(0, 10, -1, 1, true);
    EXPECT_DOUBLE_EQ(window.xMin, -0.005);
    EXPECT_DOUBLE_EQ(window.xMax, 10.005);
    EXPECT_DOUBLE_EQ(window.yMin, -1.001);
    EXPECT_DOUBLE_EQ(window.yMax, 1.001);
    // A symbol on the widened limit is drawn, one just beyond is not.
    EXPECT_TRUE(window.Contains(window.xMax, 0));
    EXPECT_FALSE(window.Contains(std::nextafter(window.xMax, 20.0), 0));
    EXPECT_FALSE(window.Contains(5, std::nextafter(window.yMin, -2.0)));
}

TEST(SymbolWindow, ATooNarrowRangeWidensRelativeToItsValues)
{
    const double t = 1e6;
    const double tEnd = std::nextafter(t, 2e6); // a range of one unit in the last place
    SymbolValueWindow time = WidenedSymbolWindow(t, tEnd, 0, 1, true);
    // 0.0005 of so small a range would vanish in rounding at 1e6, so the margin follows the value:
    // 1e-7 here, but 1 when the last argument is false.
    EXPECT_DOUBLE_EQ(time.xMin, t - 1e-13 * t);
    EXPECT_DOUBLE_EQ(time.xMax, tEnd + 1e-13 * tEnd);
    SymbolValueWindow coordinate = WidenedSymbolWindow(t, tEnd, 0, 1, false);
    EXPECT_DOUBLE_EQ(coordinate.xMin, t - 1e-6 * t);
}

TEST(SymbolWindow, RectanglesGrowAndMeet)
{
    EXPECT_EQ(Grown({10, 20, 30, 40}, 3), (PixelRect{7, 17, 33, 43}));
    EXPECT_EQ(Intersected({0, 0, 100, 50}, {20, -5, 150, 30}), (PixelRect{20, 0, 100, 30}));
}

} // namespace
