// The cross marker of a graph window: one cross in the whole program, its
// form chosen when it appears, and whether it still marks its point after
// the axes changed.
#include "graph/ui/GraphCrossMarker.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kRed = 2, kPurple = 6, kBlue = 4;

// Two graph windows, each with its state and cross; the program's cross
// owner is shared, so each test hides what it showed.
struct TwoGraphs {
    QWidget views[2];
    GraphViewState states[2];
    frame::FormatTables tables;
    std::unique_ptr<GraphCrossMarker> crosses[2];

    TwoGraphs()
    {
        for (int n : {0, 1}) {
            states[n].m_windowNumber = n;
            crosses[n] = std::make_unique<GraphCrossMarker>(GraphCrossMarker::Window{
                views[n], states[n], [this]() -> const frame::FormatTables& { return tables; },
                [this](int32_t number) { return number == 0 || number == 1 ? crosses[number].get() : nullptr; }});
        }
    }
    ~TwoGraphs()
    {
        for (auto& cross : crosses)
            cross->Hide();
    }

    // A shown free curve of colour `color` selected in graph `n`.
    void SelectCurveOfColor(int n, int32_t color)
    {
        CurveSet& curves = states[n].m_curves;
        if (curves.freeCurveCount() == 0) {
            curves.AddXDataset({{0, 1}, {}, -1, -1, "X1", -1});
            curves.AppendFreeCurve({"a", {1, 2}, 0, CURVEFORMAT{}}, true);
        }
        curves.freeCurve(0).format.color = color;
        states[n].m_selectedStroke = curves.StrokeOf({CurveKind::FreeCurve, 0});
    }
};

TEST(GraphCrossMarker, ShowingTheCrossInOneGraphHidesItInTheOther)
{
    TwoGraphs graphs;
    graphs.crosses[0]->Show({10, 20}, false);
    EXPECT_EQ(graphs.crosses[0]->centre(), (PixelPoint{10, 20}));

    graphs.crosses[1]->Show({30, 40}, false);
    EXPECT_EQ(graphs.crosses[0]->centre(), std::nullopt);
    EXPECT_EQ(graphs.crosses[1]->centre(), (PixelPoint{30, 40}));

    graphs.crosses[1]->Hide();
    EXPECT_EQ(graphs.crosses[1]->centre(), std::nullopt);
    EXPECT_EQ(graphs.crosses[1]->colorIndex(), std::nullopt);
}

TEST(GraphCrossMarker, TheFormFollowsTheCurrentCurveWhenTheCrossAppearsAndStaysWhileItIsShown)
{
    TwoGraphs graphs;
    GraphCrossMarker& cross = *graphs.crosses[0];
    cross.Show({1, 1}, false);
    EXPECT_EQ(cross.colorIndex(), kPurple) << "no current curve: the default colour is red, so purple";

    cross.Hide();
    graphs.SelectCurveOfColor(0, kBlue);
    cross.Show({1, 1}, false);
    EXPECT_EQ(cross.colorIndex(), kRed);

    graphs.SelectCurveOfColor(0, kRed);
    cross.Show({5, 5}, true);
    EXPECT_EQ(cross.colorIndex(), kRed) << "moved, not made again";
    cross.Hide();
    cross.Show({5, 5}, false);
    EXPECT_EQ(cross.colorIndex(), kPurple) << "made again on a red curve";
}

TEST(GraphCrossMarker, MarksItsPointOnlyOnTheAxesItWasPlacedOn)
{
    TwoGraphs graphs;
    GraphCrossMarker& cross = *graphs.crosses[0];
    EXPECT_FALSE(cross.PlacedOnPresentAxes()) << "hidden";
    cross.Show({1, 1}, false);
    EXPECT_TRUE(cross.PlacedOnPresentAxes());
    graphs.states[0].m_xMax *= 2;
    EXPECT_FALSE(cross.PlacedOnPresentAxes());
    cross.Show({1, 1}, true);
    EXPECT_TRUE(cross.PlacedOnPresentAxes()) << "placed again";
}

} // namespace
