#include "graph/CurveHitTest.h"

#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stroke through `points` (device and data coordinates alike), every point
// drawn.
CStroke strokeThrough(const std::vector<PixelPoint>& points, bool line = true)
{
    CStroke stroke;
    stroke.m_lineShown = line ? 1 : 0;
    stroke.Resize(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        stroke.m_points[i] = points[i];
        stroke.m_dataPoints[i] = {static_cast<double>(points[i].x), static_cast<double>(points[i].y)};
        stroke.m_visible[i] = 1;
    }
    return stroke;
}

const std::vector<PixelPoint> kZigzag{{0, 0}, {20, 0}, {20, 20}, {40, 20}};

TEST(CurveHitTest, PolylineFindsVerticesAndSegments)
{
    struct Case {
        PixelPoint at;
        bool connect;
        int expected;
    };
    const Case cases[] = {
        {{20, 0}, false, 1},  // exactly on a vertex, even without a line
        {{10, 0}, false, -1}, // between vertices without a line
        {{6, 2}, true, 0},    // beside a segment, nearer its first end
        {{14, 2}, true, 1},   // nearer its second end
        {{10, 0}, true, 1},   // midway: the second end wins the tie
        {{21, 10}, true, 2},  // beside the vertical segment, a tie again
        {{30, 23}, true, 3},  // 3 pixels from the last segment
        {{30, 25}, true, -1}, // just beyond the tolerance
        {{50, 20}, true, -1}, // beyond the last point: no segment's foot
        {{42, 21}, false, 3}, // the last point alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestPolyline(c.at, kZigzag, c.connect, 0, 3, 3), c.expected) << c.at.x << "," << c.at.y;
}

TEST(CurveHitTest, PolylineTestsOnlyTheGivenRange)
{
    EXPECT_EQ(HitTestPolyline({0, 0}, kZigzag, true, 1, 3, 3), -1);
    // The last index of the range is a point, not the start of a segment.
    EXPECT_EQ(HitTestPolyline({30, 20}, kZigzag, true, 0, 2, 3), -1);
    EXPECT_EQ(HitTestPolyline({0, 0}, std::vector<PixelPoint>{}, true, 0, -1, 3), -1);
}

TEST(CurveHitTest, StrokeFollowsItsCutsAtTheWindow)
{
    // Point 1 is not drawn: the line to it stops at (10, 0) and goes on from
    // (10, 50) to point 2.
    CStroke stroke = strokeThrough({{0, 0}, {10, 100}, {20, 50}});
    stroke.m_visible[1] = 0;
    stroke.m_exits[1] = {10, 0};
    stroke.m_reentries[1] = {10, 50};
    EXPECT_EQ(HitTestStroke({4, 1}, stroke, 0, 2, 3), 0);
    EXPECT_EQ(HitTestStroke({16, 50}, stroke, 0, 2, 3), 2);
    // The hidden stretch between the exit and the re-entry is no line.
    EXPECT_EQ(HitTestStroke({10, 25}, stroke, 0, 2, 3), -1);
    EXPECT_EQ(HitTestStroke({10, 100}, stroke, 0, 2, 3), -1);
}

TEST(CurveHitTest, PointsNearXTakeTheNeighboursOutsideTheRange)
{
    const CStroke stroke = strokeThrough({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    struct Case {
        int x, first, last;
    };
    const Case cases[] = {{20, 1, 3}, {15, 1, 2}, {0, 0, 1}, {40, 3, 4}, {100, 4, 4}, {-50, 0, 0}};
    for (const Case& c : cases) {
        const PointRange range = StrokePointsNearX(stroke, c.x, 3);
        EXPECT_EQ(range.first, c.first) << c.x;
        EXPECT_EQ(range.last, c.last) << c.x;
    }
    const PointRange none = StrokePointsNearX(CStroke{}, 0, 3);
    EXPECT_GT(none.first, none.last);
}

TEST(CurveHitTest, AxisAreas)
{
    const PixelRect plot{100, 50, 500, 350};
    const auto bands = EdgeBands(plot, 3);
    EXPECT_EQ(AxisAreaAt({300, 350}, bands), kHitXAxis);
    EXPECT_EQ(AxisAreaAt({300, 48}, bands), kHitXAxis);
    EXPECT_EQ(AxisAreaAt({98, 200}, bands), kHitYAxis);
    EXPECT_EQ(AxisAreaAt({101, 352}, bands), kHitBothAxes);
    EXPECT_EQ(AxisAreaAt({300, 200}, bands), kHitNothing);
}

// A graph with two model functions, one f(x=const,t) curve and formulas 0 and
// 1 of which only formula 1 is drawn: strokes 0 to 3.
struct GraphFixture {
    GraphFixture()
    {
        testcurves::ShowModelFunctions(graph.m_curves, {0, 1});
        testcurves::AddModelCurves(graph.m_curves, 1);
        testcurves::AddFormulas(graph.m_curves, 2);
        graph.m_strokeMap = {-1, 0};
        for (int s = 0; s < 4; ++s)
            strokes.Add(CStroke{});
        areas.plot = {100, 50, 500, 350};
        areas.axisBands = EdgeBands(areas.plot, 3);
        areas.hasData = true;
    }
    GraphViewState graph;
    StrokeList strokes;
    GraphHitAreas areas;
};

TEST(CurveHitTest, SelectionNumbersOfStrokes)
{
    GraphFixture f;
    EXPECT_EQ(SelectionOfStroke(f.graph, 1), 1);
    EXPECT_EQ(SelectionOfStroke(f.graph, 2), 2);
    EXPECT_EQ(SelectionOfStroke(f.graph, 3), 4); // formula 1
    EXPECT_EQ(SelectionOfStroke(f.graph, 4), kHitNothing);
    EXPECT_EQ(StrokeOfSelection(f.graph, 4), 3);
    EXPECT_EQ(StrokeOfSelection(f.graph, 3), -1); // formula 0 is not drawn
    EXPECT_EQ(StrokeOfSelection(f.graph, kHitNothing), -1);
    EXPECT_EQ(StrokeOfSelection(f.graph, 9), -1);
}

TEST(CurveHitTest, GraphHitPrefersTheTopmostObject)
{
    GraphFixture f;
    f.strokes[0] = strokeThrough({{100, 200}, {500, 200}});
    f.strokes[3] = strokeThrough({{100, 100}, {300, 200}, {500, 100}});

    // Both curves pass (300, 200): the later stroke is on top.
    GraphHit hit = HitTestGraph({300, 200}, f.areas, f.graph, f.strokes);
    EXPECT_EQ(hit.selection, 4);
    EXPECT_EQ(hit.pointIndex, 1);

    hit = HitTestGraph({200, 201}, f.areas, f.graph, f.strokes);
    EXPECT_EQ(hit.selection, 0);
    EXPECT_EQ(hit.pointIndex, 0);

    // A vertical marker line over the curves wins.
    f.areas.markerLines = {{5, true, 301}};
    EXPECT_EQ(HitTestGraph({300, 200}, f.areas, f.graph, f.strokes).selection, 5);
    // A free-form line wins over the marker line.
    f.areas.freeLines = {{6, {{290, 190}, {310, 210}}}};
    EXPECT_EQ(HitTestGraph({300, 200}, f.areas, f.graph, f.strokes).selection, 6);
}

TEST(CurveHitTest, GraphHitFallsBackToTheAxisArea)
{
    GraphFixture f;
    f.strokes[0] = strokeThrough({{100, 349}, {500, 349}});
    // Outside the plot the axis decides at once, whatever lies there.
    EXPECT_EQ(HitTestGraph({300, 352}, f.areas, f.graph, f.strokes).selection, kHitXAxis);
    EXPECT_EQ(HitTestGraph({98, 352}, f.areas, f.graph, f.strokes).selection, kHitBothAxes);
    // Inside, the curve near the axis is hit; without data to draw it is not.
    EXPECT_EQ(HitTestGraph({300, 348}, f.areas, f.graph, f.strokes).selection, 0);
    f.areas.hasData = false;
    const GraphHit hit = HitTestGraph({300, 348}, f.areas, f.graph, f.strokes);
    EXPECT_EQ(hit.selection, kHitXAxis);
    EXPECT_EQ(hit.pointIndex, -1);
    EXPECT_EQ(HitTestGraph({300, 200}, f.areas, f.graph, f.strokes).selection, kHitNothing);
}

TEST(CurveHitTest, StartingPointSkipsAFirstPointLeftOfThePlot)
{
    const PixelRect plot{100, 50, 500, 350};
    EXPECT_EQ(StartingPoint(strokeThrough({{90, 200}, {150, 200}}), plot), 1);
    EXPECT_EQ(StartingPoint(strokeThrough({{110, 200}, {150, 200}}), plot), 0);
    EXPECT_EQ(StartingPoint(strokeThrough({{90, 200}, {95, 200}}), plot), 0);
    EXPECT_EQ(StartingPoint(strokeThrough({{90, 200}}), plot), 0);
}

TEST(CurveHitTest, NearestPointByAbscissa)
{
    const CStroke stroke = strokeThrough({{0, 0}, {10, 0}, {20, 0}});
    struct Case {
        double x;
        int expected;
    };
    for (const Case c : {Case{-5, 0}, Case{4.9, 0}, Case{5, 1}, Case{14, 1}, Case{15, 2}, Case{99, 2}})
        EXPECT_EQ(NearestPointIndex(stroke, c.x), c.expected) << c.x;
    EXPECT_EQ(NearestPointIndex(CStroke{}, 1.0), -1);
}

TEST(CurveHitTest, SteppingSkipsEmptyStrokesWithoutWrapping)
{
    StrokeList strokes;
    strokes.Add(strokeThrough({{0, 0}}));
    strokes.Add(CStroke{});
    strokes.Add(strokeThrough({{0, 0}}));
    EXPECT_EQ(AdjacentStrokeWithPoints(strokes, 0, false), 2);
    EXPECT_EQ(AdjacentStrokeWithPoints(strokes, 2, false), -1);
    EXPECT_EQ(AdjacentStrokeWithPoints(strokes, 2, true), 0);
    EXPECT_EQ(AdjacentStrokeWithPoints(strokes, 0, true), -1);
    EXPECT_EQ(AdjacentStrokeWithPoints(strokes, -1, false), 0);
    EXPECT_EQ(AdjacentStrokeWithPoints(strokes, 9, true), 2); // a stale position
}

} // namespace
