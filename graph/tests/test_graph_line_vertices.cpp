// A free-form line's vertices as the point dialog reads and moves them: a
// typed vertex moves alone while the line's shape is edited and takes the
// whole line along otherwise; a dragged vertex stands where the mouse is.
#include "graph/FreeLineDrawing.h"
#include "graph/GraphLineVertices.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"
#include "graph/ShapeEditing.h"

#include <gtest/gtest.h>

namespace {

// The shape each test starts from. Its X values and the uneven Y values let a shift of one vertex
// be told from a shift of the whole line.
const std::vector<PixelPoint> kDrawn = {{100, 300}, {200, 150}, {300, 250}};

// Holds a graph with one free-form line, index 0, and a GraphLineVertices that works on it. The
// window is replaced by callbacks that count, so a test can tell whether a repaint or the end of
// editing was asked for.
struct LineVerticesTest : ::testing::Test {
    LineVerticesTest()
    {
        s.m_xMax = 10;
        s.m_yMax = 100;
        s.UpdatePlotLayout(600, 400, true);
        lines::AddFreeLine(s, kDrawn, lines::kNewFreeLinePen, 1, AnchorGeometry::Of(s, 600, 400));
        vertices.SetLine(0);
    }
    std::vector<PixelPoint> Drawn() const { return lines::FreeLineVertices(s.m_freeLineRecords[0]); }

    // The order of these members matters: vertices is built from s and its callbacks use the
    // counters, so it has to come last. The constructor body runs after all of them exist.
    GraphViewState s;
    ShapeEditing editing{0};
    int repaints = 0;
    int editingEnded = 0;
    GraphLineVertices vertices{s,
                               GraphLineVertices::Window{[](int32_t) { return 1; },
                                                         [this] { return AnchorGeometry::Of(s, 600, 400); },
                                                         [this] { ++repaints; }, [this] { ++editingEnded; }}};
};

TEST_F(LineVerticesTest, ATypedVertexMovesAloneOnlyWhileTheShapeIsEdited)
{
    // Vertex 1 goes from (200, 150) to (220, 130), a shift of (20, -20). Outside shape editing the
    // other vertices take the same shift, so (100, 300) becomes (120, 280).
    const struct {
        bool edited;
        std::vector<PixelPoint> after; // vertex 1 typed to (220, 130)
    } cases[] = {
        {true, {{100, 300}, {220, 130}, {300, 250}}},
        {false, {{120, 280}, {220, 130}, {320, 230}}},
    };
    for (const auto& c : cases) {
        // Puts the drawn shape back, since the case before has moved vertices in the same record.
        lines::SetFreeLineShape(s.m_freeLineRecords[0], kDrawn, 1, AnchorGeometry::Of(s, 600, 400));
        // A null pointer means that no shape editing is under way, which makes MoveVertex shift
        // the whole line.
        vertices.SetShapeEditing(c.edited ? &editing : nullptr);
        vertices.SetCurrentVertex(1);
        EXPECT_EQ(vertices.currentVertex(), 1);
        if (c.edited) {
            EXPECT_EQ(editing.currentVertex(), 1) << "the highlighted handle follows";
        }
        vertices.MoveVertex(1, {220, 130});
        EXPECT_EQ(Drawn(), c.after) << c.edited;
        EXPECT_EQ(vertices.Vertex(1), (PixelPoint{220, 130}));
    }
    EXPECT_GT(repaints, 0);
}

TEST_F(LineVerticesTest, ADraggedVertexIsWhereTheMouseHoldsItAndALostLineHasNone)
{
    vertices.SetShapeEditing(&editing);
    // The press lands (2, 1) beside the vertex at (300, 250). That offset is kept, so the mouse at
    // (352, 201) puts the vertex at (350, 200) and not under the pointer itself.
    editing.BeginVertexDrag(s, 2, {302, 251});
    editing.VertexDragTo({352, 201});
    // The drag has not been ended, yet the position read for vertex 2 already follows the mouse.
    EXPECT_EQ(vertices.currentVertex(), 2);
    EXPECT_EQ(vertices.Vertex(2), (PixelPoint{350, 200}));
    EXPECT_EQ(vertices.Vertex(1), kDrawn[1]);
    EXPECT_EQ(vertices.VertexCount(), 3);

    vertices.EndShapeEditing();
    EXPECT_EQ(editingEnded, 1) << "the dialog asks the window to end the editing";

    // The index in vertices still says 0 while the record is gone; reading then reports no
    // vertices and moving does nothing.
    lines::DeleteFreeLine(s, 0);
    EXPECT_EQ(vertices.VertexCount(), 0);
    vertices.MoveVertex(0, {1, 1}); // nothing to move
}

TEST_F(LineVerticesTest, TheLineBeingDrawnShowsItsMovingEndAsCurrentUntilItEnds)
{
    // The start point, one placed vertex and the moving end make three vertices, so the moving end
    // has index 2.
    FreeLineDrawing drawing({10, 20});
    drawing.AddVertex({30, 40});
    vertices.SetDrawing(&drawing);
    vertices.FollowDrawing();
    EXPECT_EQ(vertices.VertexCount(), 3);
    EXPECT_EQ(vertices.currentVertex(), 2);
    // While a line is being drawn, only its moving end can be moved by typing.
    vertices.MoveVertex(2, {50, 60});
    EXPECT_EQ(drawing.rubberEnd(), (PixelPoint{50, 60}));
    vertices.MoveVertex(0, {0, 0});
    EXPECT_EQ(vertices.Vertex(0), (PixelPoint{10, 20})) << "a placed vertex stays";

    vertices.SetDrawing(nullptr);
    EXPECT_EQ(vertices.VertexCount(), 0) << "the drawing ended";
}

} // namespace
