/*
 * Exercises CurrentCurve, which selects a stroke of a graph and remembers the chosen point of its
 * curves. The selection itself lives in graph.m_selectedStroke, while points are set and read
 * through CurrentCurve, so the tests look at both. Clicks, steps between curves and the start on a
 * curve all work on the fixture's four strokes, one of them empty, and the fixture is built afresh
 * for each test.
 */
#include "graph/CurrentCurve.h"

#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a stroke whose data coordinates equal its pixel coordinates, so the x values in the tests
// can be read as either.
CStroke strokeThrough(const std::vector<PixelPoint>& points)
{
    CStroke stroke;
    stroke.m_lineShown = 1;
    stroke.Resize(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        stroke.m_points[i] = points[i];
        stroke.m_dataPoints[i] = {static_cast<double>(points[i].x), static_cast<double>(points[i].y)};
        stroke.m_visible[i] = 1;
    }
    return stroke;
}

// Model functions 7 and 3 shown, one f(x=const,t) curve without points and
// formula 0 drawn: strokes 0 to 3, selection numbers 0 to 3; a marker line is
// selection 4.
struct CurrentCurveTest : ::testing::Test {
    CurrentCurveTest()
    {
        testcurves::ShowModelFunctions(graph.m_curves, {7, 3});
        testcurves::AddModelCurves(graph.m_curves, 1);
        testcurves::AddFormulas(graph.m_curves, 1);
        graph.m_strokeMap = {0};
        strokes.Add(strokeThrough({{90, 300}, {150, 300}, {200, 300}}));
        strokes.Add(strokeThrough({{100, 200}, {300, 200}, {500, 200}}));
        strokes.Add(CStroke{});
        strokes.Add(strokeThrough({{100, 100}, {300, 100}}));
        areas.plot = plot;
        areas.axisBands = EdgeBands(plot, 3);
        areas.hasData = true;
    }
    const PixelRect plot{100, 50, 500, 350};
    GraphViewState graph;
    StrokeList strokes;
    GraphHitAreas areas;
    CurrentCurve current;
};

TEST_F(CurrentCurveTest, ClickSelectsTheCurveAndItsPoint)
{
    // The click is one pixel off point 1 of stroke 1, (300, 200), in both directions; a hit needs
    // no exact match.
    const GraphHit hit = current.Click(graph, strokes, areas, {301, 201});
    EXPECT_EQ(hit.selection, 1);
    EXPECT_EQ(graph.m_selectedStroke, 1);
    EXPECT_EQ(current.PointOf(graph, 1), 1);

    // A click on an axis or on nothing leaves the selection alone.
    EXPECT_EQ(current.Click(graph, strokes, areas, {300, 350}).selection, kHitXAxis);
    EXPECT_EQ(current.Click(graph, strokes, areas, {300, 250}).selection, kHitNothing);
    EXPECT_EQ(graph.m_selectedStroke, 1);

    // A marker line becomes current without a point.
    areas.markerLines = {{4, false, 250}};
    // The same click hit nothing above; the marker line at 250 now takes it.
    current.Click(graph, strokes, areas, {300, 250});
    EXPECT_EQ(graph.m_selectedStroke, 4);
    EXPECT_EQ(current.PointOf(graph, 4), -1);
}

TEST_F(CurrentCurveTest, ModelFunctionsKeepTheirPointByNumber)
{
    current.SetPointOf(graph, 1, 2); // function 3
    // The order swaps: function 3 moves from stroke 1 to stroke 0 and takes its point 2 along,
    // while function 7 has had no point set.
    graph.m_curves.ShowModelFunctions({3, 7});
    EXPECT_EQ(current.PointOf(graph, 0), 2);
    EXPECT_EQ(current.PointOf(graph, 1), -1);
}

TEST_F(CurrentCurveTest, ACurveStartsAtItsFirstPointInsideThePlot)
{
    graph.m_selectedStroke = 0; // its first point lies left of the plot
    EXPECT_EQ(current.BeginCurrentCurve(graph, strokes, 0, plot), 1);
    // Clears the chosen point, which would otherwise be kept. With 1 as the third argument the
    // next call starts at point 0, though its x of 90 is outside the plot.
    current.SetPointOf(graph, 0, -1);
    EXPECT_EQ(current.BeginCurrentCurve(graph, strokes, 1, plot), 0);
    // A chosen point stays.
    current.SetPointOf(graph, 0, 2);
    EXPECT_EQ(current.BeginCurrentCurve(graph, strokes, 0, plot), 2);
    // No drawn curve: the f(x=const,t) curve without points, a marker line.
    for (int32_t selection : {2, 4, kHitNothing}) {
        graph.m_selectedStroke = selection;
        EXPECT_EQ(current.BeginCurrentCurve(graph, strokes, 0, plot), -1) << selection;
    }
}

TEST_F(CurrentCurveTest, SteppingVisitsCurvesWithPointsUpToTheEnd)
{
    // The result is the number of points on the stroke arrived at: 3 for strokes 0 and 1, 2 for
    // stroke 3, and 0 when no further curve exists and the selection stays.
    EXPECT_EQ(current.SelectAdjacentCurve(graph, strokes, false, 290.0), 3);
    EXPECT_EQ(graph.m_selectedStroke, 0);
    EXPECT_EQ(current.PointOf(graph, 0), 2); // x 200 is nearest to 290
    EXPECT_EQ(current.SelectAdjacentCurve(graph, strokes, false, 290.0), 3);
    EXPECT_EQ(current.PointOf(graph, 1), 1);
    EXPECT_EQ(current.SelectAdjacentCurve(graph, strokes, false, 250.0), 2); // past the empty stroke
    EXPECT_EQ(graph.m_selectedStroke, 3);
    EXPECT_EQ(current.SelectAdjacentCurve(graph, strokes, false, 250.0), 0);
    EXPECT_EQ(graph.m_selectedStroke, 3);
    EXPECT_EQ(current.SelectAdjacentCurve(graph, strokes, true, 250.0), 3);
    EXPECT_EQ(graph.m_selectedStroke, 1);
}

TEST_F(CurrentCurveTest, FindSelectedStroke)
{
    const CStroke* stroke = nullptr;
    graph.m_selectedStroke = 3;
    EXPECT_EQ(current.FindSelectedStroke(graph, strokes, stroke), 2);
    EXPECT_EQ(stroke, &strokes[3]);
    // An empty list has no stroke 3, so the result is 0 and the pointer left from the call above
    // is reset to null.
    EXPECT_EQ(current.FindSelectedStroke(graph, StrokeList{}, stroke), 0);
    EXPECT_EQ(stroke, nullptr);
}

} // namespace
