// The cross marker: its size and colour from the current curve, and one
// visible cross in the whole program.
#include "graph/CrossMarker.h"

#include <gtest/gtest.h>

namespace {

// Maps each index s from 1 to 9 to the text of 2 * s, so index 4 stands for size 8 and index 8 for
// 16.
frame::FormatTable SymbolSizes()
{
    frame::FormatTable sizes;
    for (int s = 1; s <= 9; ++s)
        sizes.Append(s, std::to_string(2 * s));
    return sizes;
}

} // namespace

TEST(CrossMarker, SizeFromTheSymbolSizeNeverBelowIndexFour)
{
    const frame::FormatTable sizes = SymbolSizes();
    // The half arm is the table's size plus 2: index 4 gives 8 + 2 = 10, index 8 gives 16 + 2 =
    // 18. Indices below 4 count as 4, and 40, beyond the table, gives the same cross as 8. The
    // extent is 2 * halfArm + 1 for a pen of 1 and 2 * halfArm for a pen of 2.
    const struct {
        int32_t sizeIndex;
        int penWidth;
        int halfArm;
        int extent;
    } cases[] = {{4, 1, 10, 21}, {8, 1, 18, 37}, {2, 1, 10, 21}, {-3, 1, 10, 21}, {4, 2, 10, 20}, {40, 1, 18, 37}};
    for (const auto& c : cases) {
        const CrossShape shape = MakeCrossShape(c.sizeIndex, c.penWidth, 2, sizes);
        EXPECT_EQ(shape.halfArm, c.halfArm) << c.sizeIndex;
        EXPECT_EQ(shape.extent, c.extent) << c.sizeIndex;
        for (PixelPoint p : shape.polygon) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, shape.extent);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, shape.extent);
        }
    }
    // One pixel thick: the arms lie on the middle row and column.
    const CrossShape thin = MakeCrossShape(4, 1, 2, sizes);
    EXPECT_EQ(thin.polygon[0], (PixelPoint{11, 10}));
    EXPECT_EQ(thin.polygon[2], (PixelPoint{10, 0}));
}

TEST(CrossMarker, PurpleOnARedCurveElseRed)
{
    EXPECT_EQ(CrossColorIndex(2), 6);
    for (int32_t color : {0, 1, 3, 6, 12})
        EXPECT_EQ(CrossColorIndex(color), 2) << color;
}

TEST(CrossMarker, OnlyOneGraphShowsItsCross)
{
    // The steps share this owner, so their order matters: the row that hides graph 0 comes after
    // graph 0 has lost the cross to graph 1.
    CrossMarkerOwner owner;
    const struct {
        // The struct has no name, so the rows reach its enumerators through steps[0]; no element
        // is read for that.
        enum { Show, Hide } action;
        int32_t graph;
        // What Show must return: the graph that has to give up its cross, or kNone.
        int32_t hideIn;
        int32_t shownIn;
    } steps[] = {
        {steps[0].Show, 0, CrossMarkerOwner::kNone, 0},
        {steps[0].Show, 0, CrossMarkerOwner::kNone, 0}, // moving it in the same graph
        {steps[0].Show, 1, 0, 1},
        {steps[0].Hide, 0, CrossMarkerOwner::kNone, 1}, // another graph's hiding leaves it
        {steps[0].Hide, 1, CrossMarkerOwner::kNone, CrossMarkerOwner::kNone},
        {steps[0].Show, 2, CrossMarkerOwner::kNone, 2},
    };
    for (const auto& step : steps) {
        if (step.action == step.Show) {
            EXPECT_EQ(owner.Show(step.graph), step.hideIn) << step.graph;
        } else {
            owner.Hidden(step.graph);
        }
        EXPECT_EQ(owner.shownIn(), step.shownIn);
    }
}
