// The current-time marker among a time graph's straight lines.
#include "graph/TimeMarker.h"

#include <gtest/gtest.h>

namespace {

// The layout is computed after the limits are set, so that m_plotFrame is filled when a test reads
// its edges.
GraphViewState TimeGraph()
{
    GraphViewState s;
    s.m_isTimeGraph = 1;
    s.m_xMin = 0;
    s.m_xMax = 10;
    s.UpdatePlotLayout(600, 400, true);
    return s;
}

} // namespace

TEST(TimeMarker, AddedOnTopAndRemovedWithTheLaterLinesMovingUp)
{
    GraphViewState s = TimeGraph();
    // A line already in place gives the marker index 1 instead of 0.
    s.m_straightLineRecords.push_back({1.0, 0.0, 1, 0, 0, 0});
    s.m_annotationOrder.push_back({GraphAnnotationRef::StraightLine, 0});
    s.m_currentTime = 4;
    AddTimeMarker(s, 4, 0, 1);
    AddTimeMarker(s, 4, 0, 1);
    ASSERT_EQ(s.m_straightLineRecords.size(), 2u) << "one marker only";
    EXPECT_EQ(s.m_timeMarkerLine, 1);
    EXPECT_EQ(s.m_straightLineRecords[1].x, 4);
    EXPECT_EQ(s.m_curveCount, 2);
    // This line lies behind the marker at index 2, so the removal has to move its record and also
    // its entry in the stacking order, from 2 to 1.
    s.m_straightLineRecords.push_back({2.0, 0.0, 1, 0, 0, 0});
    s.m_annotationOrder.push_back({GraphAnnotationRef::StraightLine, 2});

    s.m_selectedStroke = 1;
    RemoveTimeMarker(s);
    EXPECT_EQ(s.m_timeMarkerLine, -1);
    ASSERT_EQ(s.m_straightLineRecords.size(), 2u);
    EXPECT_EQ(s.m_straightLineRecords[1].x, 2.0);
    EXPECT_EQ(s.m_annotationOrder,
              (std::vector<GraphAnnotationRef>{{GraphAnnotationRef::StraightLine, 0},
                                               {GraphAnnotationRef::StraightLine, 1}}));
    EXPECT_EQ(s.m_selectedStroke, GraphViewState::kNothingSelected);

    // A default state is no time graph, and adding a marker to it does nothing.
    GraphViewState coordinate;
    AddTimeMarker(coordinate, 4, 0, 1);
    EXPECT_TRUE(coordinate.m_straightLineRecords.empty());
}

TEST(TimeMarker, FollowsTheCurrentTimeAndHidesOutsideTheXLimits)
{
    GraphViewState s = TimeGraph();
    // The result is an optional, so this tests for a missing column; a column of 0 would count as
    // true.
    EXPECT_FALSE(PositionTimeMarker(s)) << "no marker";
    AddTimeMarker(s, 4, 0, 1);
    const double left = s.m_plotFrame.left;
    const double right = s.m_plotFrame.right;
    const struct {
        double time;
        std::optional<double> column;
    } cases[] = {{0, left}, {5, (left + right) / 2}, {10, right}, {-0.1, std::nullopt}, {10.5, std::nullopt}};
    for (const auto& c : cases) {
        s.m_currentTime = c.time;
        const std::optional<int> column = PositionTimeMarker(s);
        // The record takes the new time even when it lies outside the limits; only the visible
        // flag and the missing column tell that nothing is drawn.
        EXPECT_EQ(s.m_straightLineRecords[0].x, c.time);
        EXPECT_EQ(s.m_timeMarkerVisible, c.column ? 1 : 0) << c.time;
        ASSERT_EQ(column.has_value(), c.column.has_value()) << c.time;
        if (column) {
            // The column is a whole pixel, hence the tolerance of half a pixel.
            EXPECT_NEAR(*column, *c.column, 0.5) << c.time;
        }
    }
}
