// A free-form line read back into data values for a new free curve, and the
// name the user gives it.
#include "graph/FreeLineConversion.h"
#include "graph/GraphViewState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// X runs from 0 to 10 and Y from -5 to 5. The ranges are set before the layout call, and the 600
// by 400 window has the same size as the one given to AnchorGeometry in ValuesOfLine.
GraphViewState Graph()
{
    GraphViewState s;
    s.m_xMin = 0;
    s.m_xMax = 10;
    s.m_yMin = -5;
    s.m_yMax = 5;
    s.UpdatePlotLayout(600, 400, true);
    return s;
}

// Adds the line as the last record and reads that record back, so the result is empty when the
// line cannot become a curve. The line stays in the state: a second call works on record 1, while
// record 0 can still be read.
std::optional<lines::LineValues> ValuesOfLine(GraphViewState& s, const std::vector<PixelPoint>& vertices)
{
    lines::AddFreeLine(s, vertices, lines::kNewFreeLinePen, 1, AnchorGeometry::Of(s, 600, 400));
    return lines::FreeLineValues(s, static_cast<int32_t>(s.m_freeLineRecords.size()) - 1);
}

} // namespace

TEST(FreeLineToCurve, XMustRunOneWay)
{
    // Equal neighbouring X values are allowed and set no direction. In the last case X goes 200,
    // 200, 300, 250: the direction is found only at 300, and the step back to 250 then breaks it.
    const struct {
        const char* name;
        std::vector<PixelPoint> vertices;
        bool accepted;
    } cases[] = {
        {"rising", {{100, 200}, {200, 150}, {300, 250}}, true},
        {"falling", {{300, 250}, {200, 150}, {100, 200}}, true},
        {"vertical segment", {{100, 200}, {100, 100}, {200, 150}}, true},
        {"zig-zag", {{100, 200}, {200, 150}, {150, 250}}, false},
        {"back after a vertical", {{200, 200}, {200, 100}, {300, 150}, {250, 120}}, false},
    };
    for (const auto& c : cases) {
        GraphViewState s = Graph();
        const std::optional<lines::LineValues> values = ValuesOfLine(s, c.vertices);
        ASSERT_EQ(values.has_value(), c.accepted) << c.name;
        if (values) {
            // A line drawn from right to left also has to come back ascending. The count stays
            // equal, so the two points of a vertical segment are not merged.
            EXPECT_TRUE(std::is_sorted(values->x.begin(), values->x.end())) << c.name;
            EXPECT_EQ(values->x.size(), c.vertices.size());
        }
    }
}

TEST(FreeLineToCurve, ValuesFollowTheAxesAndAReversedLineKeepsItsShape)
{
    GraphViewState s = Graph();
    const PixelRect plot = s.m_plotRect;
    const std::vector<PixelPoint> leftToRight = {{plot.left, plot.bottom}, {plot.right, plot.top}};
    const std::optional<lines::LineValues> rising = ValuesOfLine(s, leftToRight);
    ASSERT_TRUE(rising);
    EXPECT_NEAR(rising->x[0], 0.0, 0.05);
    EXPECT_NEAR(rising->x[1], 10.0, 0.05);
    EXPECT_NEAR(rising->y[0], -5.0, 0.05);
    EXPECT_NEAR(rising->y[1], 5.0, 0.05);
    // The same two corners in reverse order. X and Y must be turned round together, or the rising
    // line would come back as a falling one.
    const std::optional<lines::LineValues> reversed = ValuesOfLine(s, {leftToRight.rbegin(), leftToRight.rend()});
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->x, rising->x);
    EXPECT_EQ(reversed->y, rising->y);

    s.m_logAbsY = 1;
    // The limits are exponents: the top of the plot stands for 10^2 = 100, which is the value
    // expected for the line's upper end below.
    s.m_logYLimits = {-3, 2};
    s.UpdatePlotLayout(600, 400, true);
    // Record 0 is the rising line added first; its values are worked out anew from the changed
    // axis, not remembered from the linear one.
    const std::optional<lines::LineValues> logValues = lines::FreeLineValues(s, 0);
    ASSERT_TRUE(logValues);
    EXPECT_TRUE(std::all_of(logValues->y.begin(), logValues->y.end(), [](double y) { return y > 0; }));
    EXPECT_NEAR(logValues->y[1], 100.0, 1.0);
}

TEST(FreeLineToCurve, TheCurveRequestMakesOneCurveOnItsOwnXDataset)
{
    GraphViewState s = Graph();
    const FreeCurveRequest request = lines::LineCurveRequest(s, {{1, 2, 3}, {4, 5, 6}}, "A1", "time");
    // -1 stands for no existing X dataset, which is why CreateFreeCurves ends up with one dataset
    // of its own for the curve.
    EXPECT_EQ(request.xDataset, -1);
    EXPECT_EQ(request.columns.x, (std::vector<double>{1, 2, 3}));
    ASSERT_EQ(request.columns.curves.size(), 1u);
    EXPECT_EQ(request.columns.names, (std::vector<std::string>{"A1"}));
    EXPECT_EQ(request.columns.xTitle, "time");
    EXPECT_EQ(request.columns.points, 3);
    const FreeCurveResult result = CreateFreeCurves(s, request);
    EXPECT_EQ(result.created, 1);
    EXPECT_EQ(s.m_curves.freeCurveCount(), 1);
    EXPECT_EQ(s.m_curves.xDatasetCount(), 1);
}

TEST(NewFunctionName, EmptyOrBlankNamesAreRefused)
{
    // Spaces and tabs alone count as blank, but blanks around a visible character do not lead to a
    // refusal.
    const struct {
        const char* text;
        bool refused;
    } cases[] = {{"", true}, {"   ", true}, {" \t ", true}, {"A1", false}, {" x ", false}};
    for (const auto& c : cases) {
        const std::optional<std::string> refusal = lines::CheckNewFunctionName(c.text);
        EXPECT_EQ(refusal.has_value(), c.refused) << '"' << c.text << '"';
        if (refusal) {
            // The message is compared character by character, including the two spaces after
            // "name".
            EXPECT_EQ(*refusal, "Function name  can not be empty.");
        }
    }
    // Longer entries are cut, not refused: 600 characters leave 499.
    EXPECT_EQ(lines::NewFunctionNameFromEntry(std::string(600, 'n')).size(), 499u);
}
