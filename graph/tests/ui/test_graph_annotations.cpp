// The annotations of a graph window as one collaborator: the geometry their
// anchors measure against, where a pasted line goes, and the stacking order
// the saved record keeps.
#include "graph/TextLabels.h"
#include "graph/testing/AnnotatedGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GraphAnnotations, AnchorsMeasureAgainstTheSavedClientAreaOfANormalWindowOnly)
{
    struct Case {
        bool normal;
        int right, bottom;
    };
    for (const Case c : {Case{true, 300, 200}, Case{false, 400, 300}}) {
        AnnotatedGraph graph;
        graph.frameIsNormal = c.normal;
        const AnchorGeometry geometry = graph.annotations.Geometry();
        EXPECT_EQ(geometry.windowRight, c.right) << "normal " << c.normal;
        EXPECT_EQ(geometry.windowBottom, c.bottom) << "normal " << c.normal;
    }
}

TEST(GraphAnnotations, APasteFromTheMenuCentresTheLineOnItsPointOnceThenLeavesItWhereItWasCopied)
{
    AnnotatedGraph graph;
    graph.AddLine({10, 20});
    const PixelPoint copiedFrom = graph.LineCorner(0);
    const int width = graph.Line(0).width, height = graph.Line(0).height;
    graph.annotations.lines().CopyFreeLine(0);
    GraphAnnotationPastes& pastes = graph.annotations.pastes();

    pastes.MenuOpensAt({200, 150}, true);
    pastes.OnPasteLine();
    ASSERT_EQ(graph.state.m_freeLineRecords.size(), 2u);
    EXPECT_EQ(graph.LineCorner(1), (PixelPoint{200 - width / 2, 150 - height / 2}));
    EXPECT_EQ(graph.annotations.selection().group().lines(), std::vector<int32_t>{1});

    pastes.OnPasteLine();
    ASSERT_EQ(graph.state.m_freeLineRecords.size(), 3u);
    EXPECT_EQ(graph.LineCorner(2), copiedFrom);

    // A menu without paste entries only says where its commands place things.
    pastes.MenuOpensAt({300, 250}, false);
    pastes.OnPasteLine();
    EXPECT_EQ(graph.LineCorner(3), copiedFrom);
    EXPECT_EQ(pastes.placePoint(), (PixelPoint{300, 250}));
}

TEST(GraphAnnotations, TheSavedStackingOrderListsTheLabelWindowsAsTheyLieThenTheRestAsStored)
{
    AnnotatedGraph graph;
    LABELRECORD label{};
    AddTextLabel(graph.state, label, "a");
    graph.AddLine({10, 20});
    AddTextLabel(graph.state, label, "b");
    graph.annotations.labels().MakeTextBoxes();
    // The first label is raised above the second.
    graph.annotations.labels().textBox(0)->raise();

    GRAPHRECORD record;
    record.annotations = graph.state.m_annotationOrder;
    graph.annotations.selection().WriteAnnotationOrder(record);
    const std::vector<GraphAnnotationRef> expected{
        {GraphAnnotationRef::TextLabel, 0}, {GraphAnnotationRef::TextLabel, 1}, {GraphAnnotationRef::FreeLine, 0}};
    EXPECT_EQ(record.annotations, expected);
}

} // namespace
