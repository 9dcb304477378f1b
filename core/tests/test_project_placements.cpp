/*
 * Checks how stored window placements are fitted to another window size. ScaleOf turns the stored
 * and the current size into two factors, ScaleGraphEntry applies such factors to one graph with
 * its table and labels, and ScaleProjectPlacements takes the current size and scales the windows
 * of a whole image. The writer matters too: it decides whether a label is placed by its size and
 * anchoring or simply multiplied.
 */
#include "core/project/ProjectPlacements.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Late enough for labels to be placed by their stored sizes, which begins with build 20131106 of
// 1.20.
const ProjectFileWriter k121{{1, 21, 4, 4}, 20140410, 1};

// showCommand is set to 3 so that tests can see scaling leave it alone; members not named here
// keep their defaults.
WINDOWPLACEMENT Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    WINDOWPLACEMENT p;
    p.showCommand = 3;
    p.normalLeft = left;
    p.normalTop = top;
    p.normalRight = right;
    p.normalBottom = bottom;
    return p;
}

std::array<int32_t, 4> Edges(const WINDOWPLACEMENT& p)
{
    return {p.normalLeft, p.normalTop, p.normalRight, p.normalBottom};
}

TEST(ProjectPlacements, FactorsAreCurrentOverStoredSize)
{
    EXPECT_EQ(ScaleOf({800, 600}, {1600, 900}), (PlacementScale{2.0, 1.5}));
    EXPECT_EQ(ScaleOf({0, 0}, {1600, 900}), (PlacementScale{1.0, 1.0})); // none stored
}

TEST(ProjectPlacements, GraphFrameScalesAndItsClientAreaFollows)
{
    GRAPHRECORD graph;
    graph.placement = Rectangle(10, 20, 410, 320);
    graph.tableState.placement = Rectangle(5, 5, 105, 55);
    graph.clientWidth = 388;
    graph.clientHeight = 268;
    // The client size follows from the scaled frame, not from the stored 388 by 268. The frame
    // becomes 800 by 450; 2 + 2 + 4 + 4 comes off both axes and the further 20 off the height,
    // leaving 788 by 418.
    ScaleGraphEntry(graph, {2.0, 1.5}, {2, 2, 4, 4, 20}, k121);
    EXPECT_EQ(Edges(graph.placement), (std::array<int32_t, 4>{20, 30, 820, 480}));
    EXPECT_EQ(graph.placement.showCommand, 3) << "the window comes back maximised";
    EXPECT_EQ(graph.clientWidth, 800 - 12);
    EXPECT_EQ(graph.clientHeight, 450 - 12 - 20);
    EXPECT_EQ(Edges(graph.tableState.placement),
              (std::array<int32_t, 4>{10, 8, 210, 83})); // 7.5 and 82.5 round away from zero
}

// Labels of a graph whose client area doubles in width and height. The
// anchor is where the label's offset puts it; the anchor pixel the file keeps
// may be that of an earlier anchoring and is never read.
TEST(ProjectPlacements, LabelsMoveByTheirAnchoring)
{
    constexpr int32_t kStale = -7777;
    struct Case {
        bool down;
        int32_t code, at, size, offset;
        int32_t moved, movedAnchor, movedOffset;
    };
    // In the first row with code 0, 100 - 20 puts the anchor at 80; it scales to 160 and the label
    // lands at 160 + 20 = 180. Where the far edge counts, the offset runs to the label's far edge:
    // for code 1 across, 100 + 50 - 70 is 80 again, and 160 + 70 - 50 gives 180.
    const Case cases[] = {
        {false, 6, 100, 50, 0, 200, kStale, 0},   // near edge scaled
        {false, 7, 100, 50, 0, 250, kStale, 0},   // far edge scaled
        {false, 8, 100, 50, 0, 225, kStale, 0},   // centre scaled
        {false, 0, 100, 50, 20, 180, 160, 20},    // beyond its anchor at 80: keeps the distance
        {false, 0, 20, 50, -60, 40, 160, -120},   // before it: scaled
        {false, 2, 60, 50, -20, 140, 160, -20},   // around it: the anchor keeps its place in the label
        {false, 1, 100, 50, 70, 180, 160, 70},    // across, codes 1 and 3 measure from the far edge
        {false, 3, 20, 50, -10, 40, 160, -70},    //
        {false, 9, 100, 50, 5, 100, kStale, 5},   // no known anchoring: left alone
        {true, 2, 100, 20, -180, 200, 600, -380}, // down, codes 1 and 2 measure from the far (bottom) edge
        {true, 1, 100, 20, -180, 200, 600, -380}, //
        {true, 3, 100, 20, 60, 140, 80, 60},      // the plot's top: from the near edge
    };
    for (const Case& c : cases) {
        GRAPHRECORD graph;
        graph.placement = Rectangle(0, 0, 400, 300);
        graph.clientWidth = 400;
        graph.clientHeight = 300;
        LABELRECORD label;
        // The axis not under test gets code 6, whose near edge simply scales, so 30 must become 60
        // in every case.
        label.x = label.y = 30;
        label.width = label.height = 10;
        label.xReferenceType = label.yReferenceType = 6;
        // The references pick the axis under test. They point into the local label, so it must be
        // filled before it is copied into graph.labels; the local one stays unscaled for the size
        // checks below.
        int32_t& at = c.down ? label.y : label.x;
        int32_t& size = c.down ? label.height : label.width;
        int32_t& anchor = c.down ? label.yReferencePixel : label.xReferencePixel;
        int32_t& code = c.down ? label.yReferenceType : label.xReferenceType;
        int32_t& offset = c.down ? label.yOffset : label.xOffset;
        at = c.at;
        size = c.size;
        anchor = kStale;
        code = c.code;
        offset = c.offset;
        graph.labels = {label};
        ScaleGraphEntry(graph, {2.0, 2.0}, {}, k121);
        const LABELRECORD& moved = graph.labels[0];
        const std::string which = (c.down ? "down, code " : "across, code ") + std::to_string(c.code);
        EXPECT_EQ(c.down ? moved.y : moved.x, c.moved) << which << " at " << c.at;
        EXPECT_EQ(c.down ? moved.yReferencePixel : moved.xReferencePixel, c.movedAnchor) << which << " at " << c.at;
        EXPECT_EQ(c.down ? moved.yOffset : moved.xOffset, c.movedOffset) << which << " at " << c.at;
        EXPECT_EQ(c.down ? moved.x : moved.y, 60) << which << ": the other axis scales its near edge";
        EXPECT_EQ(moved.width, label.width);
        EXPECT_EQ(moved.height, label.height);
    }
}

TEST(ProjectPlacements, LabelsOfFilesWithoutSizesAreScaledWhole)
{
    LABELRECORD label;
    label.x = 100;
    label.y = 40;
    label.width = 50;
    label.height = 10;
    label.xReferencePixel = 80;
    label.xReferenceType = 0;
    label.xOffset = 20;
    label.yOffset = -4;
    // Only the third case is sized. One build day earlier the same label is scaled whole, and in
    // the last case x lies beyond 800, twice the graph's width of 400, so the label is scaled
    // whole despite its build.
    const struct {
        ProjectFileWriter writer;
        int32_t x; // 2000: not within twice the client width
        bool sized;
    } cases[] = {
        {{{1, 16, 3, 3}, 20120101, 0}, 100, false},
        {{{1, 20, 4, 4}, 20131105, 0}, 100, false},
        {{{1, 20, 4, 4}, 20131106, 0}, 100, true},
        {{{1, 20, 4, 4}, 20131106, 0}, 2000, false},
    };
    for (const auto& c : cases) {
        GRAPHRECORD graph;
        graph.placement = Rectangle(0, 0, 400, 300);
        graph.labels = {label};
        graph.labels[0].x = c.x;
        ScaleGraphEntry(graph, {2.0, 1.5}, {}, c.writer);
        const LABELRECORD& moved = graph.labels[0];
        if (c.sized) {
            EXPECT_EQ(moved.x, 180);
            EXPECT_EQ(moved.width, 50);
        } else {
            // Position and offsets are multiplied by 2.0 across and 1.5 down, -4 becoming -6,
            // while the width and the anchor pixel are cleared.
            EXPECT_EQ(moved.x, 2 * c.x);
            EXPECT_EQ(moved.y, 60);
            EXPECT_EQ(moved.xOffset, 40);
            EXPECT_EQ(moved.yOffset, -6);
            EXPECT_EQ(moved.width, 0);
            EXPECT_EQ(moved.xReferencePixel, 0);
        }
    }
}

TEST(ProjectPlacements, OtherWindowsScaleOnlyWithAPlacement)
{
    ProjectImage image;
    image.referenceSize = {800, 600};
    image.header.writer = k121;
    image.programWindows.resize(2);
    image.programWindows[0].placement = Rectangle(10, 10, 110, 60);
    image.programWindows[1].placement = Rectangle(0, 0, 0, 0); // none
    image.arrays.resize(1);
    image.arrays[0].view.placement = Rectangle(1, 2, 3, 4);
    image.infoWindow.placement = Rectangle(100, 10, 300, 110);
    // 800 by 600 against 1600 by 600 gives the factors 2 and 1, so only left and right edges
    // change.
    ScaleProjectPlacements(image, {1600, 600}, {});
    EXPECT_EQ(Edges(image.infoWindow.placement), (std::array<int32_t, 4>{200, 10, 600, 110}));
    EXPECT_EQ(Edges(image.programWindows[0].placement), (std::array<int32_t, 4>{20, 10, 220, 60}));
    EXPECT_EQ(image.programWindows[0].placement.showCommand, 3) << "kept";
    EXPECT_EQ(Edges(image.programWindows[1].placement), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Edges(image.arrays[0].view.placement), (std::array<int32_t, 4>{2, 2, 6, 4}));
}

} // namespace
