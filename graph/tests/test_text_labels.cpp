#include "graph/AnnotationGroup.h"
#include "graph/GraphLines.h"
#include "graph/TextLabels.h"

#include "graph/GraphViewState.h"
#include "graph/testing/TestAnchorGeometry.h"

#include <gtest/gtest.h>

namespace {

LABELRECORD labelAnchoredAt(int32_t xType, int32_t yType)
{
    GraphFontBlock font;
    SetFixedText(font.faceName, "Serif");
    font.size = 10;
    LABELRECORD label = NewLabelRecord(font);
    label.xReferenceType = xType;
    label.yReferenceType = yType;
    return label;
}

} // namespace

TEST(TextLabels, DraggedLabelIsAnchoredAgainAtItsNewPlace)
{
    // A 40 x 20 label dropped with its top-left corner at (110, 140).
    struct Case {
        int32_t type;
        int xOffset;
        double xValue;
        int yOffset;
        double yValue;
    } cases[] = {
        {0, 110, 0.0, 140, 0.0},   // window's left / top edge
        {1, -450, 0.0, -240, 0.0}, // window's right / bottom edge: measured at the label's far edge
        {2, 50, 0.0, -180, 0.0},   // left Y axis / bottom X axis
        {3, -410, 0.0, 100, 0.0},  // right Y axis / top X axis
        {6, 0, 1.0, 0, 2.0},       // a data value at the left / top edge
        {7, 0, 1.8, 0, 1.8},       // at the right / bottom edge
        {8, 0, 1.4, 0, 1.9},       // at the centre
    };
    for (const Case& c : cases) {
        LABELRECORD label = labelAnchoredAt(c.type, c.type);
        AnchorLabelAt(label, TestAnchorGeometry(), {110, 140}, 40, 20);
        EXPECT_EQ(label.x, 110);
        EXPECT_EQ(label.y, 140);
        EXPECT_EQ(label.xOffset, c.xOffset) << c.type;
        EXPECT_EQ(label.yOffset, c.yOffset) << c.type;
        EXPECT_DOUBLE_EQ(label.xValue, c.xValue) << c.type;
        EXPECT_DOUBLE_EQ(label.yValue, c.yValue) << c.type;
    }
}

TEST(TextLabels, LinesJoinWithCrLfAndBlankTextsAreFound)
{
    EXPECT_EQ(JoinLabelLines({"a", "bc", "d"}), "a\r\nbc\r\nd");
    EXPECT_EQ(LabelLines("a\r\nbc\r\nd"), (std::vector<std::string>{"a", "bc", "d"}));
    EXPECT_EQ(LabelLines("a\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(LabelLines(""), std::vector<std::string>{""});
    for (const char* blank : {"", " ", "\t\r\n  \r\n"})
        EXPECT_TRUE(IsBlankLabelText(blank)) << blank;
    EXPECT_FALSE(IsBlankLabelText(" \r\n."));
}

TEST(TextLabels, PastedObjectsGoToThePastePoint)
{
    struct Case {
        const char* what;
        std::optional<PixelPoint> paste;
        std::optional<PixelPoint> group;
        PixelPoint expected;
    } cases[] = {
        {"no paste point: where it was", std::nullopt, std::nullopt, {100, 50}},
        {"a negative paste point is none", PixelPoint{-1, 20}, std::nullopt, {100, 50}},
        {"alone: centred on the paste point", PixelPoint{300, 200}, std::nullopt, {270, 190}},
        {"in a group: its distance to the reference kept", PixelPoint{300, 200}, PixelPoint{120, 60}, {280, 190}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastedPosition({100, 50}, 60, 20, c.paste, c.group), c.expected) << c.what;
}

TEST(TextLabels, DeletedLabelTakesItsPlaceInTheStackingOrderWithIt)
{
    GraphViewState graph;
    for (const char* text : {"first", "second", "third"})
        AddTextLabel(graph, labelAnchoredAt(0, 0), text);
    lines::AppendFreeLine(graph, {});
    EXPECT_EQ(graph.m_freeLineCount, 1);
    RaiseAnnotation(graph.m_annotationOrder, {GraphAnnotationRef::TextLabel, 0});
    // From the top: label 0, the line, labels 2 and 1.
    DeleteTextLabel(graph, 0);
    EXPECT_EQ(graph.m_labelTexts, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(graph.m_labelRecords[1].textLength, 5);
    const std::vector<GraphAnnotationRef> expected{
        {GraphAnnotationRef::FreeLine, 0}, {GraphAnnotationRef::TextLabel, 1}, {GraphAnnotationRef::TextLabel, 0}};
    EXPECT_EQ(graph.m_annotationOrder, expected);
    DeleteTextLabel(graph, 5); // no such label: nothing changes
    EXPECT_EQ(graph.m_annotationOrder, expected);
}

TEST(TextLabels, NewGraphTakesTheProjectsAxisTitleOfItsKind)
{
    DefaultSettings project;
    SetFixedText(project.axisTitles[0], "t");
    SetFixedText(project.axisTitles[1], "x (um)");
    EXPECT_EQ(NewGraphAxisTitle(project, true), "t");
    EXPECT_EQ(NewGraphAxisTitle(project, false), "x (um)");
    // Blanks and tabs alone make no title; a title with them keeps them.
    for (const char* blank : {"", " ", " \t  "}) {
        SetFixedText(project.axisTitles[0], blank);
        EXPECT_EQ(NewGraphAxisTitle(project, true), std::nullopt) << '"' << blank << '"';
    }
    SetFixedText(project.axisTitles[0], " time ");
    EXPECT_EQ(NewGraphAxisTitle(project, true), " time ");
}

TEST(TextLabels, AxisTitleStaysCentredBelowTheXAxis)
{
    LABELRECORD label = labelAnchoredAt(0, 0);
    AnchorAsXAxisTitle(label, 41, 18);
    EXPECT_EQ(label.xReferenceType, anchor::kPlotCentre);
    EXPECT_EQ(label.xOffset, -20);
    EXPECT_EQ(label.yReferenceType, anchor::kPlotLow);
    EXPECT_EQ(label.yOffset, 18 + 24);
    // The plot spans pixels 60 to 560 and ends at 340: the label's middle
    // stays on the plot's middle and its top 24 pixels below the axis, also
    // when the plot moves; the file keeps the lines it stands on.
    AnchorGeometry geometry = TestAnchorGeometry();
    PlaceLabelAtAnchors(label, geometry, {0, 0, 600, 400});
    EXPECT_EQ(std::pair(label.x, label.y), std::pair(290, 364));
    EXPECT_EQ(std::pair(label.xReferencePixel, label.yReferencePixel), std::pair(310, 340));
    geometry.plot = {100, 40, 700, 500};
    PlaceLabelAtAnchors(label, geometry, {0, 0, 800, 600});
    EXPECT_EQ(std::pair(label.x, label.y), std::pair(380, 524));
    EXPECT_EQ(std::pair(label.xReferencePixel, label.yReferencePixel), std::pair(400, 500));
}

TEST(TextLabels, PlacedLabelKeepsTheReferenceLinesItStandsOn)
{
    // A 40 x 20 label 50 pixels left of the window's right edge and at the
    // line Y = 1, which the plot shows at pixel 240.
    LABELRECORD label = labelAnchoredAt(anchor::kWindowEnd, anchor::kValueLine);
    label.width = 40;
    label.height = 20;
    label.xOffset = -50;
    label.yValue = 1.0;
    label.yOffset = 5;
    AnchorGeometry geometry = TestAnchorGeometry();
    PlaceLabelAtAnchors(label, geometry, {0, 0, 600, 400});
    EXPECT_EQ(std::pair(label.x, label.y), std::pair(510, 245));
    EXPECT_EQ(std::pair(label.xReferencePixel, label.yReferencePixel), std::pair(600, 240));
    // Y = 1 off the axis: hidden where it was, its lines as they were.
    geometry.yMin = 2;
    geometry.windowRight = 700;
    PlaceLabelAtAnchors(label, geometry, {0, 0, 700, 400});
    EXPECT_EQ(label.visible, 0);
    EXPECT_EQ(std::pair(label.x, label.y), std::pair(510, 245));
    EXPECT_EQ(std::pair(label.xReferencePixel, label.yReferencePixel), std::pair(600, 240));
}
