/*
 * Holds the axis layout functions to pixel positions worked out by hand. The parts of a tick label
 * are first placed relative to the label's own corner, then a label of known size is placed beside
 * the plot; tick marks, grid lines and axis lines are worked out from the same plot rectangle. The
 * tests share only that constant, so none depends on another.
 */
#include "graph/AxisLayout.h"

#include <gtest/gtest.h>

namespace {

const PixelRect kPlot{200, 50, 920, 425};

TEST(AxisLayout, APlainLabelIsItsTextAndItsSuffixOneLineApart)
{
    TickLabelText label;
    label.main = "0.5";
    TickLabelLayout plain = LayoutTickLabel(label, {{20, 14}, {}, {}, {}, {}});
    EXPECT_EQ(plain.width, 20);
    EXPECT_EQ(plain.height, 14);
    EXPECT_EQ(plain.main, (PixelPoint{0, 0}));

    label.suffix = " %";
    // The suffix starts one pixel after the text, at 20 + 1 = 21, so the width is 21 + 9 = 30.
    TickLabelLayout suffixed = LayoutTickLabel(label, {{20, 14}, {}, {}, {}, {9, 14}});
    EXPECT_EQ(suffixed.suffix, (PixelPoint{21, 0}));
    EXPECT_EQ(suffixed.width, 30);
}

TEST(AxisLayout, AnExponentStandsRaisedAfterTimesTen)
{
    TickLabelText label;
    label.main = "1.20";
    label.timesSign = true;
    label.ten = true;
    label.exponent = "6";
    label.suffix = " V";
    // Exponent 11 pixels high: the others go 2 pixels down; " x " 10 high
    // beside a "10" 14 high goes 2 pixels further.
    TickLabelLayout layout = LayoutTickLabel(label, {{25, 14}, {12, 10}, {14, 14}, {5, 11}, {10, 14}});
    // Across, the times sign and the ten follow without a gap, at 25 and 25 + 12 = 37, while
    // exponent and suffix each get one free pixel: 37 + 14 + 1 = 52 and 52 + 5 + 1 = 58.
    EXPECT_EQ(layout.main, (PixelPoint{0, 2}));
    EXPECT_EQ(layout.timesSign, (PixelPoint{25, 4}));
    EXPECT_EQ(layout.ten, (PixelPoint{37, 2}));
    EXPECT_EQ(layout.exponent, (PixelPoint{52, 0}));
    EXPECT_EQ(layout.suffix, (PixelPoint{58, 2}));
    EXPECT_EQ(layout.width, 68);
    EXPECT_EQ(layout.height, 16);
}

TEST(AxisLayout, LabelsAreCentredOnTheirTickBesideThePlot)
{
    const TextSize label{31, 14};
    // The odd width 31 leans to the left: 500 - 15.5 becomes 484. On side 2 the height counts as
    // well: 50 - 5 - 14 = 31.
    EXPECT_EQ(PlaceTickLabel(AxisKind::X, AxisSide::Side1, 500, kPlot, label, 5), (PixelPoint{484, 430}));
    EXPECT_EQ(PlaceTickLabel(AxisKind::X, AxisSide::Side2, 500, kPlot, label, 5), (PixelPoint{484, 31}));
    EXPECT_EQ(PlaceTickLabel(AxisKind::Y, AxisSide::Side1, 300, kPlot, label, 6), (PixelPoint{163, 293}));
    EXPECT_EQ(PlaceTickLabel(AxisKind::Y, AxisSide::Side2, 300, kPlot, label, 6), (PixelPoint{926, 293}));
    EXPECT_EQ(TickLabelGap(AxisKind::X, false, 5), 5);
    EXPECT_EQ(TickLabelGap(AxisKind::X, true, 5), 9);
    EXPECT_EQ(TickLabelGap(AxisKind::Y, false, 5), 6);
    EXPECT_EQ(TickLabelGap(AxisKind::Y, true, 8), 14);
}

TEST(AxisLayout, TickMarksPointOutOfOrIntoThePlot)
{
    struct Case {
        AxisKind axis;
        AxisSide side;
        bool outside;
        PixelSegment mark;
    } cases[] = {
        {AxisKind::X, AxisSide::Side1, true, {{500, 426}, {500, 430}}},
        {AxisKind::X, AxisSide::Side1, false, {{500, 424}, {500, 420}}},
        {AxisKind::X, AxisSide::Side2, true, {{500, 49}, {500, 45}}},
        {AxisKind::X, AxisSide::Side2, false, {{500, 51}, {500, 55}}},
        {AxisKind::Y, AxisSide::Side1, true, {{199, 300}, {195, 300}}},
        {AxisKind::Y, AxisSide::Side1, false, {{201, 300}, {205, 300}}},
        {AxisKind::Y, AxisSide::Side2, true, {{921, 300}, {925, 300}}},
        {AxisKind::Y, AxisSide::Side2, false, {{919, 300}, {915, 300}}},
    };
    for (const Case& c : cases) {
        const int tick = c.axis == AxisKind::X ? 500 : 300;
        // A mark starts one pixel off the side and ends five off it, which keeps the axis line
        // itself free: below the plot, 426 to 430.
        EXPECT_EQ(TickMark(c.axis, c.side, tick, kPlot, 5, c.outside), c.mark);
    }
}

// The two flags after the pixel tell the first and the last tick; the two after the plot tell
// whether the lines on side 1 and side 2 are drawn. A grid line is left out when tick, position
// and drawn line all match.
TEST(AxisLayout, GridLinesOnADrawnAxisLineOfTheOtherAxisAreLeftOut)
{
    // The lowest Y tick on the bottom axis line.
    EXPECT_TRUE(GridLineCoversAxisLine(AxisKind::Y, 425, true, false, kPlot, true, true));
    EXPECT_FALSE(GridLineCoversAxisLine(AxisKind::Y, 425, true, false, kPlot, false, true)); // no bottom line
    EXPECT_FALSE(GridLineCoversAxisLine(AxisKind::Y, 400, true, false, kPlot, true, true));  // above it
    EXPECT_TRUE(GridLineCoversAxisLine(AxisKind::Y, 50, false, true, kPlot, true, true));
    EXPECT_FALSE(GridLineCoversAxisLine(AxisKind::Y, 50, true, false, kPlot, true, true)); // only the last one
    EXPECT_TRUE(GridLineCoversAxisLine(AxisKind::X, 200, true, false, kPlot, true, false));
    EXPECT_TRUE(GridLineCoversAxisLine(AxisKind::X, 920, false, true, kPlot, false, true));
    EXPECT_FALSE(GridLineCoversAxisLine(AxisKind::X, 920, false, true, kPlot, true, false));
    // X grid lines stay one pixel inside the plot at both ends; a Y grid line starts on the left
    // side itself and stops one pixel short of the right.
    EXPECT_EQ(GridLine(AxisKind::X, 500, kPlot), (PixelSegment{{500, 424}, {500, 51}}));
    EXPECT_EQ(GridLine(AxisKind::Y, 300, kPlot), (PixelSegment{{200, 300}, {919, 300}}));
}

TEST(AxisLayout, AxisLinesRunAlongTheSidesOfThePlot)
{
    EXPECT_EQ(AxisLine(AxisKind::X, AxisSide::Side1, kPlot), (PixelSegment{{200, 425}, {920, 425}}));
    EXPECT_EQ(AxisLine(AxisKind::X, AxisSide::Side2, kPlot), (PixelSegment{{920, 50}, {200, 50}}));
    EXPECT_EQ(AxisLine(AxisKind::Y, AxisSide::Side1, kPlot), (PixelSegment{{200, 425}, {200, 51}}));
    EXPECT_EQ(AxisLine(AxisKind::Y, AxisSide::Side2, kPlot), (PixelSegment{{920, 50}, {920, 424}}));
}

} // namespace
