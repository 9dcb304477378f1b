/*
 * Builds small graphs of text labels and free lines and checks how they are selected, toggled,
 * copied and pasted as a group. Labels and lines sit in separate lists, so a group holds separate
 * index lists for them. SelectInBand or direct Select calls make a group, ToggleMember and Regroup
 * derive a new one from it and the graph's records, and MakeObjectGroup turns it into a clipboard
 * block.
 */
#include "graph/GraphLines.h"
#include "graph/ObjectSelection.h"

#include "graph/GraphViewState.h"
#include "graph/TextLabels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

LABELRECORD labelAt(int x, int y, int width, int height)
{
    LABELRECORD label = NewLabelRecord({});
    label.x = x;
    label.y = y;
    label.width = width;
    label.height = height;
    return label;
}

GraphFreeLineRecord lineAt(int x, int y, int width, int height)
{
    GraphFreeLineRecord line;
    line.record.visible = 1;
    line.record.x = x;
    line.record.y = y;
    line.record.width = width;
    line.record.height = height;
    // Vertices are relative to the box and the last pixel is width - 1, so a 50 x 20 line runs
    // from (0, 0) to (49, 19).
    line.vertices = {0, 0, width - 1, height - 1};
    line.outline = std::vector<int32_t>(10, 0);
    return line;
}

} // namespace

TEST(ObjectSelection, TheBandTakesObjectsWithBothCornersInside)
{
    const PixelRect band{100, 100, 200, 200};
    struct Case {
        PixelRect window;
        bool inside;
    } cases[] = {
        {{100, 100, 150, 150}, true},                                // the band's own corner counts
        {{120, 120, 199, 199}, true}, {{120, 120, 200, 150}, false}, // the right edge does not
        {{99, 120, 150, 150}, false}, {{120, 120, 150, 200}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsideBand(band, c.window), c.inside) << c.window.left << "," << c.window.right;

    GraphViewState graph;
    AddTextLabel(graph, labelAt(110, 110, 40, 20), "in");
    AddTextLabel(graph, labelAt(150, 150, 60, 20), "across the edge");
    LABELRECORD hidden = labelAt(120, 160, 10, 10);
    hidden.visible = 0;
    AddTextLabel(graph, hidden, "hidden");
    lines::AppendFreeLine(graph, lineAt(105, 170, 50, 20));
    // A line placed out of sight keeps its last box, which the band covers.
    GraphFreeLineRecord hiddenLine = lineAt(130, 110, 20, 20);
    hiddenLine.record.visible = 0;
    lines::AppendFreeLine(graph, hiddenLine);
    const AnnotationGroup group = SelectInBand(graph, band);
    EXPECT_EQ(group.labels(), std::vector<int32_t>{0});
    EXPECT_EQ(group.lines(), std::vector<int32_t>{0});
    EXPECT_EQ(group.rect(), (PixelRect{104, 109, 156, 191}));
}

TEST(ObjectSelection, AShiftClickTakesAMemberOutAndAddsAnyOtherObject)
{
    GraphViewState graph;
    AddTextLabel(graph, labelAt(100, 100, 40, 20), "first");
    AddTextLabel(graph, labelAt(300, 200, 40, 20), "second");
    lines::AppendFreeLine(graph, lineAt(150, 50, 50, 20));
    const GraphAnnotationRef first{GraphAnnotationRef::TextLabel, 0}, second{GraphAnnotationRef::TextLabel, 1},
        line{GraphAnnotationRef::FreeLine, 0};

    AnnotationGroup group = SelectInBand(graph, {0, 0, 250, 150});
    ASSERT_EQ(group.labels(), std::vector<int32_t>{0});
    ASSERT_EQ(group.lines(), std::vector<int32_t>{0});
    const struct {
        GraphAnnotationRef clicked;
        std::vector<int32_t> labels, lines;
        PixelRect rect; // each window grown by one pixel
    } steps[] = {
        {first, {}, {0}, {149, 49, 201, 71}},     {second, {1}, {0}, {149, 49, 341, 221}},
        {first, {1, 0}, {0}, {99, 49, 341, 221}}, {line, {1, 0}, {}, {99, 99, 341, 221}},
        {second, {0}, {}, {99, 99, 141, 121}},
    };
    // Each step toggles the group left by the step before, so the order of the table matters. A
    // member added again goes to the end of its list: label 0 leaves first and comes back behind
    // label 1, giving {1, 0}.
    for (const auto& step : steps) {
        group = ToggleMember(graph, group, step.clicked);
        EXPECT_EQ(group.labels(), step.labels);
        EXPECT_EQ(group.lines(), step.lines);
        EXPECT_EQ(group.rect(), step.rect);
    }
    group = ToggleMember(graph, group, first);
    EXPECT_FALSE(group.exists()) << "the last member left";

    // A dragged member's window moved: the rectangle follows it.
    group = ToggleMember(graph, group, second);
    // Regroup reads the records again: the window now runs from 310 to 350, so the grown rectangle
    // runs from 309 to 351.
    graph.m_labelRecords[1].x += 10;
    EXPECT_EQ(Regroup(graph, group).rect(), (PixelRect{309, 199, 351, 221}));
}

TEST(ObjectSelection, CtrlCCopiesTheImageOneObjectOrTheGroup)
{
    AnnotationGroup group;
    EXPECT_EQ(SelectionCopyOf(group), SelectionCopy::Image);
    // With true as the last argument a selection adds to the group, so the label stays when the
    // line joins it. Clear has to come before the lone line, which would otherwise join them too.
    group.SelectTextLabel(0, {}, true);
    EXPECT_EQ(SelectionCopyOf(group), SelectionCopy::Label);
    group.SelectLine(0, {}, true);
    EXPECT_EQ(SelectionCopyOf(group), SelectionCopy::Group);
    group.Clear();
    group.SelectLine(2, {}, true);
    EXPECT_EQ(SelectionCopyOf(group), SelectionCopy::Line);
}

TEST(ObjectSelection, CtrlVPastesTheFirstAnnotationFormatOfferedAtACursorInsideTheWindow)
{
    using F = ClipboardFormat;
    const PixelRect client{0, 0, 640, 480};
    // Rank decides, not the order offered: a group goes before a label and a label before a line.
    // The point (0, 0) is inside the client area, x = 640 is already outside.
    const struct {
        std::vector<F> offered;
        PixelPoint cursor;
        std::optional<F> pasted;
    } cases[] = {
        {{F::Line, F::TextLabel, F::ObjectGroup}, {10, 10}, F::ObjectGroup},
        {{F::Line, F::TextLabel}, {10, 10}, F::TextLabel},
        {{F::Line}, {0, 0}, F::Line},
        {{F::Line}, {640, 10}, std::nullopt},
        {{F::Line}, {10, -1}, std::nullopt},
        {{F::FormulaData, F::CurveFormat}, {10, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto offers = [&c](F format) {
            return std::find(c.offered.begin(), c.offered.end(), format) != c.offered.end();
        };
        EXPECT_EQ(CursorPasteFormat(offers, c.cursor, client), c.pasted) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST(ObjectSelection, AGroupListsItsMembersFromTheOldest)
{
    GraphViewState graph;
    lines::AppendFreeLine(graph, lineAt(10, 10, 30, 30)); // the line before the label
    AddTextLabel(graph, labelAt(50, 50, 40, 20), "label");
    AddTextLabel(graph, labelAt(300, 300, 40, 20), "not selected");
    AnnotationGroup group;
    group.SelectTextLabel(0, LabelWindow(graph.m_labelRecords[0]), true); // selected first
    group.SelectLine(0, FreeLineWindow(graph.m_freeLineRecords[0].record), true);
    // The label was selected first but the line was created first, so the line is item 0. The
    // reference point is the centre of the group rectangle 9, 9, 91, 71, which is (50, 40).
    const ObjectGroupBlock block = MakeObjectGroup(graph, group);
    ASSERT_EQ(block.items.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<GraphFreeLineRecord>(block.items[0]));
    EXPECT_EQ(std::get<TextLabelBlock>(block.items[1]).text, "label");
    EXPECT_EQ(block.referenceX, (9 + 91) / 2);
    EXPECT_EQ(block.referenceY, (9 + 71) / 2);
}
