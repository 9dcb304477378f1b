// The lines of a graph: segment outlines, placing straight lines, dragging
// them, free-form lines drawn, moved and reshaped vertex by vertex, deleting.
#include "graph/FreeLineDrawing.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"
#include "graph/LineDrag.h"
#include "graph/ShapeEditing.h"
#include "graph/TimeMarker.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// An empty graph in a 600 by 400 window with X from 0 to 10 and Y from 0 to 100. The layout call
// comes last and yields the m_plotRect from which the tests take their pixel positions.
GraphViewState Graph()
{
    GraphViewState s;
    s.m_xMin = 0;
    s.m_xMax = 10;
    s.m_yMin = 0;
    s.m_yMax = 100;
    s.UpdatePlotLayout(600, 400, true);
    return s;
}

// Has to use the same window size as the layout in Graph, because anchors and pixel positions are
// compared with each other.
AnchorGeometry GeometryOf(const GraphViewState& s)
{
    return AnchorGeometry::Of(s, 600, 400);
}

// Formats 1 to 10, each with its own number as text; HitTestLines looks up pen widths here.
frame::FormatTable Widths()
{
    frame::FormatTable widths;
    for (int w = 1; w <= 10; ++w)
        widths.Append(w, std::to_string(w));
    return widths;
}

} // namespace

// An outline is a closed ring of five points, the last equal to the first. A pen of width 1 still
// gets one pixel on both sides so that it has an area, but no extra length; a pen of 4 gets 4 / 2
// = 2 pixels on the sides and at the ends.
TEST(LineOutline, SegmentOutlinesCoverThePenAndGrowTheBox)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        PixelPoint p1, p2;
        int pen;
        SegmentOutline outline;
    } cases[] = {
        {{0, 0}, {10, 0}, 1, {{{0, -1}, {0, 1}, {10, 1}, {10, -1}, {0, -1}}}},
        // A wide pen reaches half its width beyond both ends.
        {{0, 0}, {10, 0}, 4, {{{-2, -2}, {-2, 2}, {12, 2}, {12, -2}, {-2, -2}}}},
        {{0, 0}, {0, 10}, 1, {{{1, 0}, {-1, 0}, {-1, 10}, {1, 10}, {1, 0}}}},
        // Drawn backwards: the offset turns with the direction.
        {{10, 0}, {0, 0}, 1, {{{10, 1}, {10, -1}, {0, -1}, {0, 1}, {10, 1}}}},
        // A zero-length segment counts as horizontal.
        {{5, 5}, {5, 5}, 1, {{{5, 4}, {5, 6}, {5, 6}, {5, 4}, {5, 4}}}},
        // A line at the end of the pixel range (far outside the window)
        // stays at that end.
        {{0, kMax}, {10, kMax}, 1, {{{0, kMax - 1}, {0, kMax}, {10, kMax}, {10, kMax - 1}, {0, kMax - 1}}}},
    };
    for (const auto& c : cases) {
        // The box starts as the single point p1 and is widened by BuildSegmentOutline. Several
        // segments can therefore share one box, provided it starts on a point of the line.
        OutlineBox box = OutlineBox::At(c.p1);
        EXPECT_EQ(BuildSegmentOutline(c.p1, c.p2, c.pen, box), c.outline) << c.p2.x << " pen " << c.pen;
        for (PixelPoint p : c.outline) {
            EXPECT_GE(p.x, box.minX);
            EXPECT_LE(p.x, box.maxX);
            EXPECT_GE(p.y, box.minY);
            EXPECT_LE(p.y, box.maxY);
        }
    }
}

TEST(LineOutline, ASegmentAcrossThePixelRangeIsHitOnItsLineOnly)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    OutlineBox box = OutlineBox::At({kMin, 0});
    // The segment is longer than an int can express, since the distance from the lowest to the
    // highest int overflows it. Differences taken in int would turn the test for a hit into
    // nonsense.
    const SegmentOutline outline = BuildSegmentOutline({kMin, 0}, {kMax, 0}, 1, box);
    EXPECT_TRUE(OutlineContains(outline, {0, 0}));
    // The outline reaches only one pixel to each side of y = 0, so y = 5 is a miss.
    EXPECT_FALSE(OutlineContains(outline, {0, 5}));
}

TEST(LineOutline, ALineShapeMovesToItsBoxWithoutChangingOnTheScreen)
{
    const std::vector<PixelPoint> vertices = {{50, 60}, {80, 20}, {120, 70}};
    LineShape shape = BuildLineShape(vertices, 3);
    // Three vertices make two segments with five outline points each.
    ASSERT_EQ(shape.outline.size(), 10u);
    // Shifts vertices, outline and box so that the box starts at (0, 0), and returns the shift.
    // Adding it to a stored vertex gives the window position again.
    const PixelPoint origin = NormalizeToBox(shape);
    EXPECT_EQ(shape.box.minX, 0);
    EXPECT_EQ(shape.box.minY, 0);
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ((PixelPoint{shape.vertices[i].x + origin.x, shape.vertices[i].y + origin.y}), vertices[i]);
    // The outline is one flat row of points, five for each segment, so the first five belong to
    // the segment between vertices 0 and 1.
    const SegmentOutline first = {shape.outline[0], shape.outline[1], shape.outline[2], shape.outline[3],
                                  shape.outline[4]};
    EXPECT_TRUE(OutlineContains(first, {vertices[0].x - origin.x, vertices[0].y - origin.y}));
    // The last vertex lies on the second segment only, so the first outline must not contain it.
    EXPECT_FALSE(OutlineContains(first, {vertices[2].x - origin.x, vertices[2].y - origin.y}));
}

TEST(StraightLines, RefusedInTheMarginsAcrossThePlot)
{
    GraphViewState s = Graph();
    const PixelRect plot = s.m_plotRect;
    const int midX = (plot.left + plot.right) / 2, midY = (plot.top + plot.bottom) / 2;
    using lines::PlaceRefusal;
    // The borders of the plot still belong to it: a vertical line is accepted at plot.left but
    // refused one pixel before it.
    const struct {
        int32_t kind;
        PixelPoint at;
        PlaceRefusal refusal;
    } cases[] = {
        {lines::kVertical, {plot.left - 1, midY}, PlaceRefusal::VerticalInMargin},
        {lines::kVertical, {plot.right + 1, midY}, PlaceRefusal::VerticalInMargin},
        {lines::kVertical, {plot.left, midY}, PlaceRefusal::None},
        {lines::kVertical, {plot.right, midY}, PlaceRefusal::None},
        // Only the direction across the line matters.
        {lines::kVertical, {midX, plot.top - 5}, PlaceRefusal::None},
        {lines::kHorizontal, {midX, plot.top - 1}, PlaceRefusal::HorizontalInMargin},
        {lines::kHorizontal, {midX, plot.bottom + 1}, PlaceRefusal::HorizontalInMargin},
        {lines::kHorizontal, {midX, plot.bottom}, PlaceRefusal::None},
        {lines::kHorizontal, {plot.left - 5, midY}, PlaceRefusal::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines::CheckStraightLinePlace(s, c.kind, c.at), c.refusal)
            << c.kind << " " << c.at.x << "," << c.at.y;
}

TEST(StraightLines, TakeTheValueUnderTheClickAndStopAtThePlotWhenDragged)
{
    GraphViewState s = Graph();
    const PixelRect plot = s.m_plotRect;
    const PixelPoint centre{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    // The return value is the line's index among the straight lines, 0 and then 1, and is what
    // DragStraightLine expects.
    const int32_t vertical = lines::AddStraightLine(s, lines::kVertical, centre);
    const int32_t horizontal = lines::AddStraightLine(s, lines::kHorizontal, centre);
    // The centre can miss the exact middle of the axis by the rounding of the pixel division,
    // hence the tolerances.
    EXPECT_NEAR(s.m_straightLineRecords[0].x, 5.0, 0.05);
    EXPECT_NEAR(s.m_straightLineRecords[1].y, 50.0, 0.5);
    // Straight lines count as strokes too: the graph has no curve at all, and the two lines alone
    // make 2.
    EXPECT_EQ(s.m_curveCount, 2);
    EXPECT_EQ(s.m_annotationOrder.front(), (GraphAnnotationRef{GraphAnnotationRef::StraightLine, horizontal}))
        << "the newest line lies on top";

    // Beyond the plot the line takes the limit of the axis, and the returned pixel is the border
    // where it now stands, not the mouse position.
    const struct {
        int32_t line;
        int centre;
        double value;
        int standsAt;
    } drags[] = {
        {vertical, plot.left - 30, 0.0, plot.left},
        {vertical, plot.right + 30, 10.0, plot.right},
        {horizontal, plot.top - 30, 100.0, plot.top},
        {horizontal, plot.bottom + 30, 0.0, plot.bottom},
    };
    for (const auto& d : drags) {
        EXPECT_EQ(lines::DragStraightLine(s, d.line, d.centre), d.standsAt);
        const StraightLineRecord& r = s.m_straightLineRecords[static_cast<size_t>(d.line)];
        // Compared for exact equality, so the value has to be the axis limit itself and not one
        // worked back from the border's pixel.
        EXPECT_EQ(r.kind == lines::kVertical ? r.x : r.y, d.value);
    }
}

TEST(StraightLines, OnTheLogAxisADragBeyondThePlotStaysJustInside)
{
    GraphViewState s = Graph();
    s.m_logAbsY = 1;
    // Exponents of the axis: the plot runs from 10^-2 = 0.01 at the bottom to 10^3 = 1000 at the
    // top.
    s.m_logYLimits = {-2.0, 3.0};
    // The record is added by hand with y = -5, which the axis shows by its absolute value.
    // CountStrokes then brings the counts in line, as no AddStraightLine call did so.
    s.m_straightLineRecords.push_back({0, -5.0, lines::kHorizontal, 0, 0, 0});
    s.CountStrokes();
    lines::DragStraightLine(s, 0, s.m_plotRect.top - 10);
    // The factor lies just below 1, so the size stays a little under the limit of 1000. The
    // difference is far more than EXPECT_DOUBLE_EQ tolerates, so a plain -1000 would fail.
    EXPECT_DOUBLE_EQ(s.m_straightLineRecords[0].y, -1000.0 * 0.99999999999999) << "the sign stays";
    lines::DragStraightLine(s, 0, s.m_plotRect.bottom + 10);
    // At the bottom the factor lies just above 1, keeping the size a little over 0.01, again
    // inside the axis.
    EXPECT_DOUBLE_EQ(s.m_straightLineRecords[0].y, -0.01 * 1.000000000000001);
}

TEST(StraightLines, DeletedWithTheLaterOnesAndTheMarkerRenumbered)
{
    GraphViewState s = Graph();
    s.m_isTimeGraph = 1;
    const PixelPoint centre{(s.m_plotRect.left + s.m_plotRect.right) / 2, (s.m_plotRect.top + s.m_plotRect.bottom) / 2};
    lines::AddStraightLine(s, lines::kVertical, centre);
    AddTimeMarker(s, 4, 0, 1);
    lines::AddStraightLine(s, lines::kHorizontal, centre);
    ASSERT_EQ(s.m_timeMarkerLine, 1);
    // Selects the line that is about to go, to check that no selection remains on a number that
    // then belongs to another line.
    s.m_selectedStroke = lines::StraightLineStroke(s, 0);

    lines::DeleteStraightLine(s, 0);
    EXPECT_EQ(s.m_timeMarkerLine, 0);
    EXPECT_EQ(s.m_curveCount, 2);
    EXPECT_EQ(s.m_selectedStroke, GraphViewState::kNothingSelected);
    using Ref = GraphAnnotationRef;
    EXPECT_EQ(s.m_annotationOrder, (std::vector<Ref>{{Ref::StraightLine, 1}, {Ref::StraightLine, 0}}));
    lines::DeleteStraightLine(s, 0);
    EXPECT_EQ(s.m_timeMarkerLine, -1);
    ASSERT_EQ(s.m_straightLineRecords.size(), 1u);
    EXPECT_EQ(s.m_straightLineRecords[0].kind, lines::kHorizontal);
}

TEST(FreeLines, DrawnVertexByVertexFitTheirWindowAndAreHitNearTheLine)
{
    GraphViewState s = Graph();
    FreeLineDrawing drawing({100, 100});
    // The result tells whether the moving end changed place, so the same position a second time
    // gives false.
    EXPECT_TRUE(drawing.MoveRubber({140, 120}));
    EXPECT_FALSE(drawing.MoveRubber({140, 120}));
    drawing.AddVertex({140, 120});
    drawing.AddVertex({180, 90});
    // Finish adds the release point as the last vertex. With the start and two placed vertices
    // that makes four vertices, or three segments.
    const int32_t line = drawing.Finish(s, {220, 130}, 1, GeometryOf(s));
    ASSERT_EQ(line, 0);
    const GraphFreeLineRecord& l = s.m_freeLineRecords[static_cast<size_t>(line)];
    EXPECT_EQ(l.record.segments, 3);
    EXPECT_EQ(l.record.outlinePoints, 15);
    // 3 segments of 5 points give 15 points, stored as two numbers each.
    EXPECT_EQ(l.outline.size(), 30u);
    EXPECT_EQ(lines::FreeLineVertices(l), (std::vector<PixelPoint>{{100, 100}, {140, 120}, {180, 90}, {220, 130}}));
    EXPECT_EQ(l.record.x, 100);
    // The highest vertex is at y = 90, and its outline reaches one pixel above that.
    EXPECT_EQ(l.record.y, 89) << "the window starts at the outline's box";
    EXPECT_EQ(l.record.xOffset, l.record.x) << "anchored to the window's top-left corner";

    const frame::FormatTable widths = Widths();
    // (120, 110) is the middle of the first segment, from (100, 100) to (140, 120). The point 20
    // pixels below it is too far away from the line.
    EXPECT_EQ(lines::HitTestLines(s, {120, 110}, widths), lines::FreeLineStroke(s, 0));
    EXPECT_EQ(lines::HitTestLines(s, {120, 130}, widths), -1);
}

TEST(FreeLines, AVertexDragMovesOnlyThatVertex)
{
    const std::vector<PixelPoint> vertices = {{100, 100}, {150, 120}, {200, 90}, {250, 130}};
    // The press lands slightly beside the vertex, as a real mouse would, and must still find its
    // handle.
    const PixelPoint grab{2, 1}, move{10, -20};
    // A vertex at an end of the line has one neighbour, an inner one has two.
    const struct {
        int32_t vertex;
        size_t neighbours;
    } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 1}};
    for (const auto& c : cases) {
        for (bool moved : {true, false}) {
            GraphViewState s = Graph();
            lines::AddFreeLine(s, vertices, lines::kNewFreeLinePen, 1, GeometryOf(s));
            ShapeEditing editing(0);
            const PixelPoint v = vertices[static_cast<size_t>(c.vertex)];
            const PixelPoint press{v.x + grab.x, v.y + grab.y};
            ASSERT_EQ(editing.HandleAt(s, press), c.vertex);
            editing.BeginVertexDrag(s, c.vertex, press);
            EXPECT_EQ(editing.DraggedNeighbours(s).size(), c.neighbours);
            // Without a movement the release equals the press, and the line must stay as it was
            // even though the press was off by (2, 1).
            const PixelPoint release = moved ? PixelPoint{press.x + move.x, press.y + move.y} : press;
            editing.VertexDragTo(release);
            editing.EndVertexDrag(s, release, 1, GeometryOf(s));

            std::vector<PixelPoint> expected = vertices;
            // The vertex moves by the distance of the mouse. Vertex 1 at (150, 120) is pressed at
            // (152, 121) and released at (162, 101), which takes it to (160, 100).
            if (moved)
                expected[static_cast<size_t>(c.vertex)] = {v.x + move.x, v.y + move.y};
            EXPECT_EQ(lines::FreeLineVertices(s.m_freeLineRecords[0]), expected) << "vertex " << c.vertex;
            EXPECT_EQ(editing.currentVertex(), c.vertex);
            EXPECT_EQ(editing.line(), 0) << "editing goes on after the release";
        }
    }
}

TEST(FreeLines, MovedByTheMouseAndDeletedWithTheLaterOnesRenumbered)
{
    GraphViewState s = Graph();
    for (int i = 0; i < 3; ++i)
        lines::AddFreeLine(s, std::vector<PixelPoint>{{100, 100 + 20 * i}, {200, 100 + 20 * i}}, lines::kNewFreeLinePen,
                           1, GeometryOf(s));
    std::optional<LineDrag> drag = LineDrag::Begin(s, lines::FreeLineStroke(s, 1), {150, 120});
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->line(), (GraphAnnotationRef{GraphAnnotationRef::FreeLine, 1}));
    EXPECT_TRUE(drag->DragTo(s, {160, 125}, GeometryOf(s)));
    EXPECT_FALSE(drag->DragTo(s, {160, 125}, GeometryOf(s))) << "the mouse did not move";
    // The second step goes on from the first: (150, 120) to (170, 130) is (20, 10) in all, which
    // carries the first vertex from (100, 120) to (120, 130). Adding the full distance at each
    // step would overshoot.
    EXPECT_TRUE(drag->DragTo(s, {170, 130}, GeometryOf(s)));
    EXPECT_FALSE(LineDrag::Begin(s, -1, {150, 120})) << "no line";
    EXPECT_EQ(lines::FreeLineVertices(s.m_freeLineRecords[1]).front(), (PixelPoint{120, 130}));

    // The selected line is the one deleted, so the selection is cleared and does not pass to the
    // line that inherits its number.
    s.m_selectedStroke = lines::FreeLineStroke(s, 0);
    lines::DeleteFreeLine(s, 0);
    EXPECT_EQ(s.m_freeLineCount, 2);
    EXPECT_EQ(s.m_selectedStroke, GraphViewState::kNothingSelected);
    // The order was 2, 1, 0 from the top. Entry 0 is removed and the others count down by one,
    // which keeps the stacking.
    EXPECT_EQ(s.m_annotationOrder,
              (std::vector<GraphAnnotationRef>{{GraphAnnotationRef::FreeLine, 1}, {GraphAnnotationRef::FreeLine, 0}}));
    // LineOfStroke has to undo FreeLineStroke with the new counts after the deletion.
    EXPECT_EQ(lines::LineOfStroke(s, lines::FreeLineStroke(s, 1)),
              (GraphAnnotationRef{GraphAnnotationRef::FreeLine, 1}));
}

TEST(StackingOrder, TheLinesAboveALabelOrTheLegendComeLowestFirst)
{
    using A = GraphAnnotationRef;
    GraphViewState s;
    // Top first: free line 1, the legend, straight line 0, label 0, free line 0.
    s.m_annotationOrder = {{A::FreeLine, 1}, {A::Legend, 0}, {A::StraightLine, 0}, {A::TextLabel, 0}, {A::FreeLine, 0}};
    EXPECT_EQ(lines::LinesAbove(s, {A::TextLabel, 0}), (std::vector<A>{{A::StraightLine, 0}, {A::FreeLine, 1}}));
    EXPECT_EQ(lines::LinesAbove(s, {A::Legend, 0}), (std::vector<A>{{A::FreeLine, 1}}));
    // A reference that is not in the order has nothing above it; the search must not return all
    // the lines instead.
    EXPECT_TRUE(lines::LinesAbove(s, {A::TextLabel, 3}).empty()) << "not in the order";
}
