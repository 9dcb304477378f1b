/*
 * Checks how a choice of model functions turns into the curves a graph shows and into the
 * rescaling the caller has to do. ApplyModelFunctionChoice changes the curve set in the view state
 * and returns a ChoiceScaling. Formats can change before it runs, so StartModelFunctionChoice
 * first records the state that ChoiceChangedDrawing and the later apply compare with.
 */
#include "graph/ModelFunctionChoice.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

// Both axes follow curve changes here, so a changed choice gives RescaleBoth until a test turns
// one axis off. Function numbers run from 0 to family - 1.
GraphViewState graphOf(int32_t family)
{
    GraphViewState s;
    s.m_isTimeGraph = 1;
    s.m_curves.SetModelFamily(family);
    s.m_xAxis.rescaleOnCurveChange = 1;
    s.m_yAxis.rescaleOnCurveChange = 1;
    return s;
}

TEST(ModelFunctionChoice, EntriesNumberTheFunctionsFromOne)
{
    FakeModelData data;
    data.timeFunctions = {{}, {}};
    data.timeFunctionNames = {"j", "U"};
    EXPECT_EQ(ModelFunctionEntries(data, true), (std::vector<std::string>{"1\tj", "2\tU"}));
    EXPECT_TRUE(ModelFunctionEntries(data, false).empty());
}

TEST(ModelFunctionChoice, TheChosenFunctionsAreStoredAscendingWithTheirSlots)
{
    GraphViewState s = graphOf(10);
    // With 10 functions the valid numbers are 0 to 9: 42 and -1 are dropped, the second 5 is
    // merged with the first, and 2, 5, 9 remain.
    EXPECT_EQ(ApplyModelFunctionChoice(s, {5, 2, 9, 5, 42, -1}, 10), ChoiceScaling::RescaleBoth);
    ASSERT_EQ(s.m_curves.modelFunctionCount(), 3);
    EXPECT_EQ(s.m_curves.shownModelFunctions(), (std::vector<int32_t>{2, 5, 9}));
    // A position is the place in the ascending list, not the function number: 5 stands at place 1
    // of 2, 5, 9. A function that is not shown gives -1.
    EXPECT_EQ(s.m_curves.ModelFunctionPosition(5), 1);
    EXPECT_EQ(s.m_curves.ModelFunctionPosition(0), -1);
    EXPECT_EQ(s.m_curveCount, 3);
    EXPECT_EQ(s.m_legendOutdated, 1);
    // New curves look apart from each other.
    EXPECT_NE(s.m_curves.modelFunction(2).format.color, s.m_curves.modelFunction(5).format.color);
    EXPECT_NE(s.m_curves.modelFunction(5).format.color, s.m_curves.modelFunction(9).format.color);

    // Choosing the same set again must leave the looks of the shown curves alone, so the format is
    // copied before the call.
    const CURVEFORMAT kept = s.m_curves.modelFunction(5).format;
    EXPECT_EQ(ApplyModelFunctionChoice(s, {2, 5, 9}, 10), ChoiceScaling::RecalcPlotRect) << "nothing changed";
    EXPECT_EQ(s.m_curves.modelFunction(5).format, kept);

    EXPECT_EQ(ApplyModelFunctionChoice(s, {}, 10), ChoiceScaling::RescaleBoth);
    EXPECT_EQ(s.m_curves.modelFunctionCount(), 0);
    EXPECT_EQ(s.m_curveCount, 0);
}

TEST(ModelFunctionChoice, ScalingFollowsTheAxisSettings)
{
    GraphViewState s = graphOf(3);
    s.m_xAxis.rescaleOnCurveChange = 0;
    EXPECT_EQ(ApplyModelFunctionChoice(s, {0}, 3), ChoiceScaling::RescaleY);
    s.m_yAxis.rescaleOnCurveChange = 0;
    // Function 1 replaces function 0, a real change, yet with both axes fixed only the plot
    // rectangle is recalculated.
    EXPECT_EQ(ApplyModelFunctionChoice(s, {1}, 3), ChoiceScaling::RecalcPlotRect);
    s.m_xAxis.rescaleOnCurveChange = 1;
    EXPECT_EQ(ApplyModelFunctionChoice(s, {}, 3), ChoiceScaling::RescaleX);
}

// The dialog's "Curve format and name..." changes a function's format at
// once: OK, and Cancel, compare the graph with what it drew when the dialog
// opened.
TEST(ModelFunctionChoice, FormatsChangedWhileTheDialogWasOpenCountFromWhereItOpened)
{
    GraphViewState s = graphOf(3);
    ApplyModelFunctionChoice(s, {0, 1}, 3);
    CurveSet& curves = s.m_curves;
    ModelChoiceStart start = StartModelFunctionChoice(s);
    EXPECT_FALSE(ChoiceChangedDrawing(s, start)) << "nothing to bring up to date after a Cancel";

    curves.modelFunction(1).format.Hide();
    EXPECT_TRUE(ChoiceChangedDrawing(s, start));
    // The chosen set is still 0 and 1. Only the comparison with the recorded start shows that
    // function 1 went out of sight.
    EXPECT_EQ(ApplyModelFunctionChoice(s, {0, 1}, 3, start), ChoiceScaling::RescaleBoth);

    // Shown again in the look of function 0, it takes one apart from it.
    start = StartModelFunctionChoice(s);
    // Both names are references into the curve set, so the check after the apply reads the formats
    // as the apply left them.
    CURVEFORMAT& again = curves.modelFunction(1).format;
    const CURVEFORMAT& other = curves.modelFunction(0).format;
    again.Unhide();
    again.color = other.color;
    again.width = other.width;
    again.style = other.style;
    again.shape = other.shape;
    EXPECT_TRUE(ChoiceChangedDrawing(s, start));
    EXPECT_EQ(ApplyModelFunctionChoice(s, {0, 1}, 3, start), ChoiceScaling::RescaleBoth);
    // One differing property out of the four is enough to tell the curves apart.
    EXPECT_FALSE(again.color == other.color && again.width == other.width && again.style == other.style &&
                 again.shape == other.shape);

    // A new largest number of points alone rescales Y when Y follows curve changes.
    start = StartModelFunctionChoice(s);
    curves.modelFunction(0).format.maxPoints += 10;
    EXPECT_TRUE(ChoiceChangedDrawing(s, start));
    // X stays as it is although its axis still follows curve changes.
    EXPECT_EQ(ApplyModelFunctionChoice(s, {0, 1}, 3, start), ChoiceScaling::RescaleY);
    s.m_yAxis.rescaleOnCurveChange = 0;
    // The start is recorded anew, otherwise the previous increase of maxPoints would be counted
    // again.
    start = StartModelFunctionChoice(s);
    curves.modelFunction(0).format.maxPoints += 10;
    EXPECT_EQ(ApplyModelFunctionChoice(s, {0, 1}, 3, start), ChoiceScaling::RecalcPlotRect);
}

} // namespace
