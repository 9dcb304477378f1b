// The "Data analysis" dialog without its widgets: choosing graphs, curves
// and ranges, the option boxes, the checks before an analysis, and what
// "Calculate" leaves in the information window and the graphs.
#include "analysis/AnalysisDialogModel.h"
#include "analysis/testing/FakeAnalysisServices.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace analysis;

namespace {

// Each test starts with one time graph showing two curves: the model function FT1, 2^t at times 0
// to 4, and the free curve c0, 2x + 1 at x = 0 to 5. The expected numbers in the tests below
// follow from these two. Tests change the graph first and then open the dialog, because the dialog
// works on its own copy of the options until they are stored.
class AnalysisDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.data.times = {0, 1, 2, 3, 4};
        services.data.timeFunctions = {{1, 2, 4, 8, 16}};
        services.data.timeFunctionNames = {"FT1"};
        graph = &services.AddGraph(true, "Decay");
        testcurves::ShowModelFunctions(graph->m_curves, {0});
        graph->m_curves.modelFunction(0).format.line = 1;
        // The axis reaches beyond both curves, so a fit line extended to the axis limits gains a
        // point at each end.
        graph->m_xMin = -1;
        graph->m_xMax = 10;
        AddFreeCurve(*graph, {0, 1, 2, 3, 4, 5}, {1, 3, 5, 7, 9, 11}, "c0");
    }
    // The dialog opened with the free curve chosen.
    AnalysisDialogModel& Open()
    {
        // Holds while the graph has no formula. Formulas are numbered before free curves, so once
        // a formula has been added stroke 1 is that formula.
        graph->m_selectedStroke = 1; // the free curve
        // Replaces the model of an earlier call, so a reference returned before is no longer
        // valid.
        model = std::make_unique<AnalysisDialogModel>(services, settings, nullptr);
        model->Open();
        return *model;
    }

    FakeAnalysisServices services;
    GraphViewState* graph = nullptr;
    AnalysisSettings settings;
    // Declared last and so destroyed first, before the services and settings it was given.
    std::unique_ptr<AnalysisDialogModel> model;
};

} // namespace

TEST_F(AnalysisDialogTest, OpensOnTheCurrentGraphAndItsSelectedCurve)
{
    GraphViewState& other = services.AddGraph(false, "Profile");
    // The analysis type belongs to each graph: this graph shows statistics when it is selected
    // below, while the first one opens on the linear fit.
    other.m_analysisType = 2;
    services.current = 0;
    const AnalysisControls c = Open().controls();
    EXPECT_EQ(c.graphs, (std::vector<std::string>{"1: Decay", "2: Profile"}));
    EXPECT_EQ(c.graph, 0);
    EXPECT_EQ(c.curves, (std::vector<std::string>{"FT1", "c0"}));
    EXPECT_EQ(c.curve, 1);
    EXPECT_TRUE(c.range.enabled);
    EXPECT_TRUE(c.range.entireCurve);
    EXPECT_FALSE(c.range.editsEnabled);
    // The edit fields already show the whole curve's limits although they are disabled: c0 ends at
    // x = 5 and has 6 points.
    EXPECT_EQ(c.range.xMax, "5");
    EXPECT_EQ(c.range.pointCount, " / 6");
    EXPECT_TRUE(c.option(AnalysisOption::FitLogarithm).shown);
    EXPECT_FALSE(c.option(AnalysisOption::StatisticsY).shown);

    // A coordinate graph without a current time has no points to analyse.
    model->SelectGraph(1);
    const AnalysisControls empty = model->controls();
    EXPECT_EQ(empty.type, 2);
    EXPECT_TRUE(empty.curves.empty());
    EXPECT_FALSE(empty.range.enabled);
}

TEST_F(AnalysisDialogTest, FormulasAndFreeCurvesAreListedInTheGraphsDrawingOrder)
{
    // The formula was made after the free curve, so it is drawn after it
    // although formulas are numbered first.
    AddFormula(*graph, {0, 1, 2}, {0, 1, 4}, "x^2");
    // A mark in the formula's record only, by which the checks on currentRecord tell whose options
    // are shown.
    graph->m_curves.formula(0).analysis.statisticsX = 1;
    graph->m_selectedStroke = graph->m_curves.StrokeOf({CurveKind::Formula, 0});
    // Built here instead of through Open, which would overwrite the selected stroke.
    AnalysisDialogModel dialog(services, settings, nullptr);
    dialog.Open();
    EXPECT_EQ(dialog.controls().curves, (std::vector<std::string>{"FT1", "c0", "x^2"}));
    // The position in the list, 2, differs from the formula's stroke number, so the dialog has to
    // translate one into the other.
    EXPECT_EQ(dialog.controls().curve, 2);
    EXPECT_EQ(dialog.currentRecord()->statisticsX, 1);
    dialog.SelectCurve(1);
    EXPECT_EQ(dialog.currentRecord()->statisticsX, 0);
    EXPECT_EQ(dialog.controls().range.pointCount, " / 6");
}

TEST_F(AnalysisDialogTest, WithoutGraphsEverythingIsDisabled)
{
    // This destroys the graph that the fixture's pointer refers to. Open writes through that
    // pointer, so the dialog is made by hand.
    services.views.clear();
    AnalysisDialogModel dialog(services, settings, nullptr);
    dialog.Open();
    const AnalysisControls c = dialog.controls();
    EXPECT_TRUE(c.graphs.empty());
    EXPECT_FALSE(c.range.enabled);
    for (const OptionControl& option : c.options)
        EXPECT_FALSE(option.enabled);
    EXPECT_FALSE(dialog.Calculate());
}

TEST_F(AnalysisDialogTest, RangeEntriesFindTheirPoints)
{
    AnalysisDialogModel& dialog = Open();
    // Limits can be entered only when the range is not the entire curve.
    dialog.SetEntireCurve(false);
    struct Case {
        const char* what;
        std::function<void()> enter;
        int first;
        int last;
        double xMin;
        double xMax;
    };
    // The cases run in this order on one record, and each expects what the earlier ones left: "end
    // between points" still has first point 5 and xMin 9 from the case before. Typed limits stay
    // as entered while the points are chosen inside them: 1.5 selects index 2, and 9 falls back to
    // the last point, 5. Point numbers count from 1 and set the limit to that point's x, so 2.9
    // becomes point 2, which is index 1.
    const Case cases[] = {
        {"start between points", [&] { dialog.EnterRangeStart(1.5); }, 2, 5, 1.5, 5},
        {"start before the curve", [&] { dialog.EnterRangeStart(-3); }, 0, 5, -3, 5},
        {"start after the curve", [&] { dialog.EnterRangeStart(9); }, 5, 5, 9, 5},
        {"end between points", [&] { dialog.EnterRangeEnd(3.5); }, 5, 3, 9, 3.5},
        {"end before the curve", [&] { dialog.EnterRangeEnd(-1); }, 5, 0, 9, -1},
        {"first point 0", [&] { dialog.EnterFirstPoint(0); }, 0, 0, 0, -1},
        {"last point beyond", [&] { dialog.EnterLastPoint(1000); }, 0, 5, 0, 5},
        {"point numbers truncate", [&] { dialog.EnterFirstPoint(2.9); }, 1, 5, 1, 5},
    };
    for (const Case& c : cases) {
        // Must run before the record is read, and no case may be moved without changing the
        // expectations of those after it.
        c.enter();
        const ANALYSISOPTIONS& r = *dialog.currentRecord();
        EXPECT_EQ(r.firstPoint, c.first) << c.what;
        EXPECT_EQ(r.lastPoint, c.last) << c.what;
        EXPECT_EQ(r.xMin, c.xMin) << c.what;
        EXPECT_EQ(r.xMax, c.xMax) << c.what;
    }
    // Limits are typed in the graph's units.
    graph->m_xAxis.multiplier = 10;
    // 25 on an axis with multiplier 10 is 2.5 in stored units, and the first point from there on
    // is index 3. The field shows the typed 25 again.
    dialog.EnterRangeStart(25);
    EXPECT_EQ(dialog.currentRecord()->xMin, 2.5);
    EXPECT_EQ(dialog.currentRecord()->firstPoint, 3);
    EXPECT_EQ(dialog.controls().range.xMin, "25");
}

TEST_F(AnalysisDialogTest, AxisRangeAndTheSameRangeForTheOtherCurves)
{
    AnalysisDialogModel& dialog = Open();
    graph->m_xMin = 0.5;
    graph->m_xMax = 3.5;
    // The limits 0.5 and 3.5 enclose the points at x = 1, 2 and 3.
    dialog.SetAxisRange(true);
    EXPECT_EQ(dialog.currentRecord()->firstPoint, 1);
    EXPECT_EQ(dialog.currentRecord()->lastPoint, 3);
    EXPECT_FALSE(dialog.controls().range.entireCurve);
    dialog.SetAxisRange(false);
    dialog.EnterRangeStart(1);
    dialog.EnterRangeEnd(3);
    // Copies the limits, not the point numbers, to the other curves; each curve then looks up its
    // own points. The result reaches the graph only through StoreOptionsInGraphs.
    dialog.SetSameRange(true);
    dialog.StoreOptionsInGraphs();
    // FT1's record took the limits with the points they select on FT1.
    const ANALYSISOPTIONS& ft1 = graph->m_curves.modelFunction(0).analysis;
    EXPECT_EQ(ft1.entireCurve, 0);
    EXPECT_EQ(ft1.xMin, 1);
    EXPECT_EQ(ft1.firstPoint, 1);
    EXPECT_EQ(ft1.lastPoint, 3);
    EXPECT_EQ(graph->m_analysisSameRange, 1);
}

TEST_F(AnalysisDialogTest, OptionBoxesKeepTheirRules)
{
    AddFormula(*graph, {0, 1, 2}, {0, 1, 4}, "x^2");
    AnalysisDialogModel& dialog = Open(); // the formula, drawn after the free curve
    ASSERT_EQ(dialog.controls().curve, 2);
    dialog.SelectType(2);
    // At least one of X and Y stays chosen: clearing the only checked box checks the other one,
    // here first X and then Y again.
    dialog.SetOption(AnalysisOption::StatisticsY, false);
    EXPECT_TRUE(dialog.controls().option(AnalysisOption::StatisticsX).checked);
    dialog.SetOption(AnalysisOption::StatisticsX, false);
    EXPECT_TRUE(dialog.controls().option(AnalysisOption::StatisticsY).checked);
    EXPECT_FALSE(dialog.controls().option(AnalysisOption::StatisticsX).checked);

    // On a formula the adaptive box hides the interpolation choice, which
    // comes back when it is cleared.
    dialog.SelectType(1);
    EXPECT_TRUE(dialog.controls().option(AnalysisOption::AdaptiveIntegration).shown);
    dialog.SetOption(AnalysisOption::ExponentialInterpolation, true);
    dialog.SetOption(AnalysisOption::AdaptiveIntegration, true);
    // The box looks cleared, but the record keeps the choice, which is why it returns when
    // adaptive integration is switched off.
    EXPECT_FALSE(dialog.controls().option(AnalysisOption::ExponentialInterpolation).checked);
    EXPECT_EQ(dialog.currentRecord()->exponentialInterpolation, 1);
    dialog.SetOption(AnalysisOption::AdaptiveIntegration, false);
    EXPECT_TRUE(dialog.controls().option(AnalysisOption::ExponentialInterpolation).checked);
}

TEST_F(AnalysisDialogTest, CalculateRefusesWhatCannotBeAnalysed)
{
    struct Case {
        int type;
        std::function<void(AnalysisDialogModel&)> set;
        const char* message;
    };
    // Equal limits are refused for a linear fit, whereas for statistics the message concerns only
    // an end below the start. In the third case first point 6 is also the last, which leaves one
    // point. In the last case -1 lies before c0's first x, 0.
    const Case cases[] = {
        {0,
         [](AnalysisDialogModel& d) {
             d.EnterRangeStart(3);
             d.EnterRangeEnd(3);
         },
         "tMax must be greater than tMin."},
        {2,
         [](AnalysisDialogModel& d) {
             d.EnterRangeStart(4);
             d.EnterRangeEnd(2);
         },
         "tMax can not be less than tMin."},
        {2, [](AnalysisDialogModel& d) { d.EnterFirstPoint(6); },
         "The statistical analysis range must contain at least two points."},
        {1, [](AnalysisDialogModel& d) { d.EnterRangeStart(-1); },
         "The integration range must belong to the the curve definition range."},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count of one message below concerns this case only.
        ScriptedMessageBoxes boxes;
        // Opening again drops the ranges of the case before. The third case depends on this: it
        // needs the last point at the curve's end, not where the second case put it.
        AnalysisDialogModel& dialog = Open();
        dialog.SetEntireCurve(false);
        dialog.SelectType(c.type);
        c.set(dialog);
        // Set beforehand to show that Calculate clears the flag even when it refuses the analysis.
        dialog.setInputError(true);
        EXPECT_FALSE(dialog.Calculate());
        ASSERT_EQ(boxes.shown.size(), 1u) << c.message;
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
        EXPECT_FALSE(dialog.inputError());
    }
    EXPECT_TRUE(services.reports.empty());
}

TEST_F(AnalysisDialogTest, StatisticsReportAndTheSettingsGoToTheGraph)
{
    AnalysisDialogModel& dialog = Open();
    dialog.SelectType(2);
    // Starts at the opposite of the value chosen in the dialog, so the check at the end proves
    // that Calculate stored it.
    graph->m_analysisCloseWhenDone = 0;
    dialog.SetCloseWhenDone(true);
    EXPECT_TRUE(dialog.Calculate());
    ASSERT_EQ(services.reports.size(), 1u);
    const std::string& report = services.reports[0];
    // Finding the text at position 0 means the report begins with it. The time comes from the
    // fake's fixed clock, and points are numbered from 1, so index 5 prints as X[6].
    EXPECT_EQ(report.rfind("\r\n------------------------ 2024-03-05   7:08:09 -----------------------------\r\n"
                           "Graph:                  Decay\r\nCurve:                  c0\r\n"
                           "Range:                  from X[1] = 0  to  X[6] = 5\r\nNumber of points:       6\r\n",
                           0),
              0u);
    // (1 + 3 + 5 + 7 + 9 + 11) / 6 = 6.
    EXPECT_NE(report.find("Y average:              6\r\n"), std::string::npos);
    EXPECT_EQ(graph->m_analysisType, 2);
    EXPECT_EQ(graph->m_analysisCloseWhenDone, 1);

    // What changes after "Calculate" stays in the dialog until OK.
    dialog.SelectType(0);
    EXPECT_EQ(graph->m_analysisType, 2);
    dialog.StoreOptionsInGraphs();
    EXPECT_EQ(graph->m_analysisType, 0);
}

// A simulation appends points while the dialog is open: "Calculate" takes
// them, and a whole-curve range shows the new last point and count.
TEST_F(AnalysisDialogTest, AWholeCurveFollowsPointsAppendedWhileTheDialogIsOpen)
{
    // Only the model function reads its points from the model data that grows below; the dialog is
    // built here because Open would select stroke 1.
    graph->m_selectedStroke = 0; // the model function
    AnalysisDialogModel dialog(services, settings, nullptr);
    dialog.Open();
    dialog.SelectType(2);
    ASSERT_EQ(dialog.rangeControls().lastPoint, "5");
    // Times and function values must grow by the same number, since they are read as pairs.
    services.data.times.insert(services.data.times.end(), {5, 6});
    services.data.timeFunctions[0].insert(services.data.timeFunctions[0].end(), {32, 64});
    graph->m_analysisCloseWhenDone = 0;
    dialog.SetCloseWhenDone(false);
    dialog.Calculate();
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_NE(services.reports[0].find("Number of points:       7\r\n"), std::string::npos);
    // The shown limits are brought up to date by Calculate: 5 points and 2 appended ones make 7,
    // the last at time 6.
    EXPECT_EQ(dialog.rangeControls().lastPoint, "7");
    EXPECT_EQ(dialog.rangeControls().xMax, "6");
    EXPECT_EQ(dialog.rangeControls().pointCount, " / 7");
}

TEST_F(AnalysisDialogTest, IntegralsOfCurvesAndFormulas)
{
    AnalysisDialogModel& dialog = Open();
    dialog.SelectType(1);
    // Trapezoids under c0 have areas 2, 4, 6, 8 and 10, together 30; divided by the length 5 the
    // average is 6.
    dialog.Calculate();
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_NE(services.reports[0].find("Value of the integral:  30\r\nAverage:                6\r\n"),
              std::string::npos);

    // Exponential interpolation of FT1 = 2^t, exact between its points.
    dialog.SelectCurve(0);
    dialog.SetOption(AnalysisOption::ExponentialInterpolation, true);
    // The exact integral of 2^t from 0 to 4 is 15 / ln 2 = 21.640426, and a quarter of it is the
    // average. Straight lines between the points would give 22.5.
    dialog.Calculate();
    ASSERT_EQ(services.reports.size(), 2u);
    EXPECT_NE(services.reports[1].find("Value of the integral:  21.640426\r\nAverage:                5.4101064\r\n"),
              std::string::npos)
        << services.reports[1];
}

TEST_F(AnalysisDialogTest, AdaptiveIntegrationOfAFormulaWarnsOfItsErrorCode)
{
    AddFormula(*graph, {0, 2}, {0, 4}, "x^2");
    AnalysisDialogModel& dialog = Open();
    // Position 2 in the list, after FT1 and c0, although the formula itself has number 0, as the
    // recorded integration shows.
    dialog.SelectCurve(2);
    dialog.SelectType(1);
    dialog.SetEntireCurve(false);
    dialog.EnterRangeStart(0.1);
    dialog.EnterRangeEnd(2);
    dialog.SetOption(AnalysisOption::AdaptiveIntegration, true);
    // A preset value that differs slightly from the true integral, 2.6663, so the report can only
    // have taken it from the service. The average is 2.664 / 1.9 = 1.4021053.
    services.integral = 2.664;
    services.integralStatus = 5;
    ScriptedMessageBoxes boxes;
    dialog.Calculate();
    ASSERT_EQ(services.integrations.size(), 1u);
    EXPECT_EQ(services.integrations[0].formula, 0);
    // The limit arrives as typed; 0.1 lies between the formula's two points and is not moved to
    // either.
    EXPECT_EQ(services.integrations[0].lower, 0.1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string failure = "Integral was not computed (error code 5: the integral is probably divergent).";
    EXPECT_EQ(boxes.shown[0].text, failure);
    // An exclamation rather than a stop: the error code is a warning, and the report is still
    // written with the same sentence at its end.
    EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconExclamation);
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_NE(services.reports[0].find("Curve:                  x^2\r\n"), std::string::npos);
    EXPECT_NE(services.reports[0].find("Value of the integral:  2.664\r\nAverage:                1.4021053\r\n" +
                                       failure + "\r\n"),
              std::string::npos);
}

TEST_F(AnalysisDialogTest, ExponentialIntegralWithoutASignGroupIsRefused)
{
    // The signs alternate and the last value is 0, so no two neighbouring points share a sign and
    // there is no interval for an exponential curve.
    graph->m_curves.freeCurve(0).values = {1, -1, 1, -1, 1, 0};
    AnalysisDialogModel& dialog = Open();
    dialog.SelectType(1);
    dialog.SetOption(AnalysisOption::ExponentialInterpolation, true);
    ScriptedMessageBoxes boxes;
    dialog.Calculate();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("Integral can not be computed, because", 0), 0u);
    EXPECT_TRUE(services.reports.empty());
}

TEST_F(AnalysisDialogTest, LinearFitAddsItsLineAndTheWorkingCopyGrowsWithIt)
{
    AnalysisDialogModel& dialog = Open();
    dialog.SelectType(0);
    // With this set, adding the line also makes the dialog ask for new X limits, which the fake
    // records as graph 0.
    graph->m_xAxis.rescaleOnCurveChange = 1;
    dialog.SetOption(AnalysisOption::ExtendFitLine, true);
    dialog.Calculate();
    ASSERT_EQ(graph->m_curves.freeCurveCount(), 2);
    EXPECT_EQ(graph->m_curves.freeCurve(1).name, "Linear fit: c0");
    EXPECT_EQ(services.xFitted, (std::vector<int>{0}));
    EXPECT_EQ(services.curvesAdded, (std::vector<int>{0}));
    const std::vector<double>& lineX = graph->m_curves.xDataset(graph->m_curves.freeCurve(1).xLink).values;
    // The curve's own X values with the axis limits -1 and 10 added at the ends. The fitted line
    // is 2x + 1, so its last value is 21.
    EXPECT_EQ(lineX, (std::vector<double>{-1, 0, 1, 2, 3, 4, 5, 10}));
    EXPECT_EQ(graph->m_curves.freeCurve(1).values.back(), 21);
    EXPECT_EQ(graph->m_curves.xDatasets().back().name, "t");
    EXPECT_GT(graph->m_curves.freeCurve(1).format.line, 0);
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_NE(
        services.reports[0].find("A                1.0000             0\r\nB                2.0000             0\r\n"),
        std::string::npos);

    // The new curve has a record of its own in the dialog: a range applied
    // to every curve and the settings stored reach it without overrunning.
    dialog.SelectGraph(0);
    EXPECT_EQ(dialog.controls().curves.back(), "Linear fit: c0");
    dialog.SetSameRange(true);
    // The third entry, after FT1 and c0, is the new line. Its option is changed in the dialog and
    // must arrive in free curve 1 of the graph.
    dialog.SelectCurve(2);
    dialog.SetOption(AnalysisOption::FitLogarithm, true);
    dialog.StoreOptionsInGraphs();
    ASSERT_EQ(graph->m_curves.freeCurveCount(), 2);
    EXPECT_EQ(graph->m_curves.freeCurve(1).analysis.fitLogarithm, 1);
}

TEST_F(AnalysisDialogTest, FitLineKeepsTheColourOfItsCurveWhenEveryLineLookIsTaken)
{
    // c0 and four more curves of its colour use the five line looks once each.
    const auto look = [](CURVEFORMAT& f, int width, int style) {
        f.line = 1;
        f.symbols = 0;
        f.color = 2;
        f.width = width;
        f.style = style;
    };
    look(graph->m_curves.freeCurve(0).format, 0, 0);
    // Together with width 0 and style 0 of c0 these pairs make up the five looks.
    const int looks[4][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}};
    for (const auto& l : looks)
        look(graph->m_curves.freeCurve(AddFreeCurve(*graph, {0, 1}, {0, 1}, "other")).format, l[0], l[1]);
    AnalysisDialogModel& dialog = Open();
    dialog.SelectType(0);
    dialog.Calculate();
    // c0, the four others and the fit line, which is therefore number 5.
    ASSERT_EQ(graph->m_curves.freeCurveCount(), 6);
    const CURVEFORMAT& line = graph->m_curves.freeCurve(5).format;
    // When no look is free, the colour is kept and the look starts over at width 0 and style 0, so
    // the line looks like c0 itself.
    EXPECT_EQ(line.color, 2);
    EXPECT_EQ(line.width, 0);
    EXPECT_EQ(line.style, 0);
    EXPECT_TRUE(line.IsPlotted());
}

TEST_F(AnalysisDialogTest, FitLineBeyondTheGraphsLimitIsHiddenWithANotice)
{
    // FT1 and c0 already reach the limit of 2, so the fit line would be the third curve shown. It
    // is still added and reported, only not plotted.
    graph->m_hideNewCurvesLimit = 2;
    AnalysisDialogModel& dialog = Open();
    dialog.SelectType(0);
    ScriptedMessageBoxes boxes;
    dialog.Calculate();
    ASSERT_EQ(graph->m_curves.freeCurveCount(), 2);
    EXPECT_FALSE(graph->m_curves.freeCurve(1).format.IsPlotted());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The new curve is hidden.");
    EXPECT_EQ(services.reports.size(), 1u);
    EXPECT_TRUE(services.xFitted.empty());
}

TEST_F(AnalysisDialogTest, LogarithmicFitsThatCannotBeMadeAddNothing)
{
    struct Case {
        std::vector<double> x;
        std::vector<double> y;
        const char* message;
    };
    // In the first case there is one positive and one negative value, and zeros count for neither
    // sign. In the second the three positive values are the ones fitted, but all lie at x = 1; the
    // two negative values at 0 and 4 do not rescue the fit.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5},
         {1, -1, 0, 0, 0, 0},
         "Logarithm of Y can not be fitted by a straight line, because the number of same-sign Y values is less than "
         "2."},
        {{0, 1, 1, 1, 4, 5},
         {-1, 2, 3, 4, -2, 0},
         "The linear fitting range must contain at least two points with different X values."},
    };
    for (const Case& c : cases) {
        // Both lists are replaced in place before the dialog opens, with six entries each, so X
        // and Y still match.
        graph->m_curves.xDataset(graph->m_curves.freeCurve(0).xLink).values = c.x;
        graph->m_curves.freeCurve(0).values = c.y;
        AnalysisDialogModel& dialog = Open();
        dialog.SelectType(0);
        dialog.SetOption(AnalysisOption::FitLogarithm, true);
        ScriptedMessageBoxes boxes;
        dialog.Calculate();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        // Still only c0: a refused fit leaves neither a curve nor a report behind.
        EXPECT_EQ(graph->m_curves.freeCurveCount(), 1);
        EXPECT_TRUE(services.reports.empty());
    }
}
