// The "Smoothing" dialog without its widgets: the range checks, smoothing
// free curves and model functions in place with the statistics before and
// after, the refresh of every curve that depends on the smoothed data, and
// the parameters' rules.
#include "analysis/SmoothingDialogModel.h"
#include "analysis/SmoothingMethods.h"
#include "analysis/testing/FakeAnalysisServices.h"
#include "formula/Opcodes.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace analysis;

namespace {

// Values alternate 4, 6, 4, ... from index 0, so an odd n gives equal ends of 4 and an even n ends
// on 6.
std::vector<double> Zigzag(int n)
{
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i)
        y[i] = 5.0 + ((i % 2) != 0 ? 1.0 : -1.0);
    return y;
}

std::vector<double> Steps(int n)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = i;
    return x;
}

// Each test starts with one graph, "Noise", at index 0 of the services. A test that clears
// services.views must take graph anew from AddGraph, because the old pointer refers to a removed
// view.
class SmoothingDialogTest : public ::testing::Test {
protected:
    void SetUp() override { graph = &services.AddGraph(true, "Noise"); }
    // A free curve of the graph, its record that of a new curve.
    int AddCurve(GraphViewState& g, std::vector<double> x, std::vector<double> y)
    {
        return AddFreeCurve(g, std::move(x), std::move(y), "noisy");
    }
    // Builds a new model over the fixture's services and settings. The assignment destroys the
    // previous model only after the new one is built, and a reference returned by an earlier call
    // is then no longer valid.
    SmoothingDialogModel& Open()
    {
        model = std::make_unique<SmoothingDialogModel>(services, settings, nullptr);
        model->Open();
        return *model;
    }

    FakeAnalysisServices services;
    GraphViewState* graph = nullptr;
    AnalysisSettings settings;
    // Declared last so that it is destroyed first, while the services and settings passed to its
    // constructor still exist.
    std::unique_ptr<SmoothingDialogModel> model;
};

} // namespace

TEST_F(SmoothingDialogTest, RangesThatCannotBeSmoothedAreRefused)
{
    struct Case {
        std::vector<double> x;
        std::function<void(SmoothingDialogModel&)> set;
        const char* message;
    };
    // On Steps(6) the range 3 to 3 has no width, and 2 to 3 holds just two points. The third case
    // has six points but repeats X = 2 at indices 2 and 3, and one such pair is enough for a
    // refusal.
    const Case cases[] = {
        {Steps(6),
         [](SmoothingDialogModel& d) {
             d.EnterRangeStart(3);
             d.EnterRangeEnd(3);
         },
         "xMax must be greater than xMin."},
        {Steps(6),
         [](SmoothingDialogModel& d) {
             d.EnterRangeStart(2);
             d.EnterRangeEnd(3);
         },
         "The smoothing range must contain at least three points with different X values."},
        // Two equal X values inside the range would divide by a zero step.
        {{0, 1, 2, 2, 4, 5},
         [](SmoothingDialogModel& d) { d.SetEntireCurve(true); },
         "The smoothing range must contain at least three points with different X values."},
    };
    for (const Case& c : cases) {
        // The services are shared by all cases, so the views are emptied to make this case's curve
        // free curve 0 of the sole graph.
        services.views.clear();
        graph = &services.AddGraph(false, "Noise");
        AddCurve(*graph, c.x, Zigzag(6));
        SmoothingDialogModel& dialog = Open();
        // Switched off before the case's own setter runs, so that the entered limits count; the
        // third case switches it on again.
        dialog.SetEntireCurve(false);
        c.set(dialog);
        // Lives for one pass of the loop, so the count of one box below belongs to this case
        // alone.
        ScriptedMessageBoxes boxes;
        EXPECT_FALSE(dialog.Smooth());
        ASSERT_EQ(boxes.shown.size(), 1u) << c.message;
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(graph->m_curves.freeCurve(0).values, Zigzag(6));
        EXPECT_EQ(services.refreshes, 0);
    }
}

TEST_F(SmoothingDialogTest, SmoothsAFreeCurveInPlaceWithStatisticsBeforeAndAfter)
{
    AddCurve(*graph, Steps(21), Zigzag(21));
    graph->m_smoothingCloseWhenDone = 0;
    SmoothingDialogModel& dialog = Open();
    dialog.SelectCycles(10);
    // False here goes with a successful smoothing: the graph asks that the dialog not close when
    // done. The result therefore can't be read as success or failure, and the changed values have
    // to be checked separately.
    EXPECT_FALSE(dialog.Smooth());
    EXPECT_NE(graph->m_curves.freeCurve(0).values, Zigzag(21));
    const SmoothingControls c = dialog.controls();
    EXPECT_GT(std::stoi(c.changedPoints), 0);
    // Steps of 2 about the level line through both ends.
    EXPECT_EQ(c.averageBefore, "5");
    // The 20 steps are +2 or -2 and average zero, since both ends are 4. Their squares sum to 80,
    // and the division is by one less than the number of steps, 19. The average of 5 is likewise
    // taken over the intervals, each with a midpoint of 5; the plain mean of the 21 values would
    // be 104 / 21, about 4.95.
    EXPECT_NEAR(std::stod(c.rmsBefore), std::sqrt(80.0 / 19), 1e-13);
    EXPECT_LT(std::stod(c.rmsAfter), std::stod(c.rmsBefore));
    EXPECT_EQ(services.statusTexts, (std::vector<std::string>{"Smoothing in progress...", "Ready"}));
    EXPECT_EQ(services.updated, (std::vector<int>{0}));
    // "Smooth" stored the settings in the graph.
    EXPECT_EQ(graph->m_curves.freeCurve(0).smoothing.entireCurve, 1);
}

// Three points meet the minimum that the refusal message names, yet nothing is changed. With a
// count of 0 the graphs are not refreshed either.
TEST_F(SmoothingDialogTest, ThreePointsAreLeftAsTheyAre)
{
    AddCurve(*graph, Steps(3), {1, 5, 2});
    SmoothingDialogModel& dialog = Open();
    dialog.Smooth();
    EXPECT_EQ(dialog.controls().changedPoints, "0");
    EXPECT_EQ(graph->m_curves.freeCurve(0).values, (std::vector<double>{1, 5, 2}));
    EXPECT_EQ(services.refreshes, 0);
}

TEST_F(SmoothingDialogTest, FormulasReadingTheSmoothedCurveAreComputedAnew)
{
    AddFormula(*graph, {0, 1}, {0, 0}, "reads FC1");
    AddFormula(*graph, {0, 1}, {0, 0}, "reads nothing");
    AddFormula(*graph, {0, 1}, {0, 0}, "every change");
    AddCurve(*graph, Steps(12), Zigzag(12));
    GraphViewState& other = services.AddGraph(true, "Other");
    AddFormula(other, {0, 1}, {0, 0}, "reads FC");
    AddFormula(other, {0, 1}, {0, 0}, "reads FC1 of its own graph");
    // Dependencies count curves from 1, so 1 means freeCurve(0). The formulas' texts play no part
    // here: the dependency data set by hand decides what is computed anew.
    graph->m_curves.formula(0).code.fcDepends = {1};
    graph->m_curves.formula(2).eqData.updateWord = 2;
    const int fc = formula::ArrFC;
    // The flags get one entry for each built-in array first, so that the index of FC below lies
    // within the vector.
    other.m_curves.formula(0).code.arrayRead.assign(formula::kBuiltInArrayCount, 0);
    other.m_curves.formula(0).code.arrayRead[static_cast<size_t>(fc)] = 1;
    other.m_curves.formula(1).code.fcDepends = {1};
    // Strokes are counted across kinds of curve: the three formulas take 0 to 2, which puts the
    // free curve at 3.
    graph->m_selectedStroke = 3; // the free curve
    Open().Smooth();
    EXPECT_EQ(services.readersMarked, 1);
    // Pairs are graph index, formula index. In the first graph formula 0 reads FC1 and formula 2
    // is updated at every change, while formula 1 is skipped. In the second graph only the reader
    // of the whole FC array qualifies, because FC1 there names that graph's own free curve.
    EXPECT_EQ(services.evaluated, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}}));
    EXPECT_EQ(services.updated, (std::vector<int>{0, 1}));
}

TEST_F(SmoothingDialogTest, ModelTimeFunctionIsSmoothedInTheStore)
{
    services.data.times = Steps(14);
    services.data.timeFunctions = {Zigzag(14)};
    services.data.timeFunctionNames = {"FT1"};
    testcurves::ShowModelFunctions(graph->m_curves, {0});
    GraphViewState& other = services.AddGraph(true, "Same function");
    testcurves::ShowModelFunctions(other.m_curves, {0});
    AddFormula(other, {0, 1}, {0, 0}, "FT1(t)");
    // Time functions are also numbered from 1 here, so this formula depends on timeFunctions[0].
    other.m_curves.formula(0).code.ftDepends = {1};
    SmoothingDialogModel& dialog = Open();
    EXPECT_EQ(dialog.controls().curves, (std::vector<std::string>{"FT1"}));
    dialog.Smooth();
    EXPECT_NE(services.data.timeFunctions[0], Zigzag(14));
    EXPECT_EQ(services.evaluated, (std::vector<std::pair<int, int>>{{1, 0}}));
    // Both graphs show the same stored function, so smoothing it from the first one must redraw
    // the second as well.
    EXPECT_EQ(services.updated, (std::vector<int>{0, 1}));
}

TEST_F(SmoothingDialogTest, CoordinateFunctionIsSmoothedAtEveryStoredTime)
{
    services.data.times = {0, 1, 2};
    services.data.SetGrid(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    services.data.coordinateFunctions = {{1, "n", {Zigzag(10), Zigzag(10), Zigzag(10)}}};
    // The fixture's graph is removed so that "Profiles" takes index 0 and the graph at fixed X
    // index 1, as the expected pairs below assume.
    services.views.clear();
    graph = &services.AddGraph(false, "Profiles");
    testcurves::ShowModelFunctions(graph->m_curves, {0});
    graph->m_currentTimeIndex = 1;
    GraphViewState& fixedX = services.AddGraph(true, "n at x = 4");
    ModelCurve atX;
    atX.curve.function = 0;
    fixedX.m_curves.InsertModelCurve(0, atX);
    SmoothingDialogModel& dialog = Open();
    dialog.Smooth();
    // The three profiles start out equal, so they must still be equal if each stored time was
    // smoothed alike, not just the current index 1. The check after the loop then shows that they
    // did change.
    for (const std::vector<double>& profile : services.data.coordinateFunctions[0].profiles)
        EXPECT_EQ(profile, services.data.coordinateFunctions[0].profiles[1]);
    EXPECT_NE(services.data.coordinateFunctions[0].profiles[0], Zigzag(10));
    // This is the count over all three times together. Equal profiles change equally many points,
    // so the sum is divisible by 3.
    const int perTime = std::stoi(dialog.controls().changedPoints);
    EXPECT_EQ(perTime % 3, 0);
    EXPECT_GT(perTime, 0);
    EXPECT_EQ(services.reloaded, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(services.updated, (std::vector<int>{0, 1}));
}

TEST_F(SmoothingDialogTest, ParametersStayWithinTheirRecords)
{
    AddCurve(*graph, Steps(6), Zigzag(6));
    SmoothingDialogModel& dialog = Open();
    // 1e10 doesn't fit an int, so the entry is held at INT_MAX before it is stored.
    dialog.SetMaxInflectionInterval(1e10);
    EXPECT_EQ(dialog.currentRecord()->maxInflectionInterval, INT_MAX);
    dialog.SelectMethod(1);
    // A half rounds up: 2.5 gives 3, where rounding to even would give 2.
    dialog.SetMargin(2.5);
    EXPECT_EQ(dialog.currentRecord()->margin, 3);
    dialog.SelectMethod(2);
    // Method 2 keeps its margin in a field of its own, so the 3 entered under method 1 must
    // survive. The entry lies just above INT_MAX and is stored as INT_MAX.
    dialog.SetMargin(2147483647.4);
    EXPECT_EQ(dialog.currentRecord()->adaptiveMargin, INT_MAX);
    EXPECT_EQ(dialog.currentRecord()->margin, 3);

    dialog.SetYThreshold(kNoThreshold);
    dialog.SelectMethod(0);
    EXPECT_EQ(dialog.controls().yThreshold, "");
    dialog.SetYThreshold(0.25);
    EXPECT_EQ(dialog.controls().yThreshold, "0.25");
    dialog.SetAutoMargin(false);
    EXPECT_EQ(dialog.controls().margin, "3");
    // An automatic margin is shown as an empty box, just as the absent threshold is.
    dialog.SetAutoMargin(true);
    EXPECT_EQ(dialog.controls().margin, "");
}

TEST_F(SmoothingDialogTest, DirectionBoxesNeverLeaveBothUnchecked)
{
    AddCurve(*graph, Steps(6), Zigzag(6));
    SmoothingDialogModel& dialog = Open();
    struct Case {
        int before;
        bool increasing;
        int after;
    };
    // The direction is a pair of bits, 1 for increasing and 2 for decreasing. A click toggles its
    // own bit, 3 to 2 or 2 to 3 for increasing, but clearing the last bit set switches to the
    // other direction: 1 becomes 2, never 0.
    for (const Case& c : {Case{3, true, 2}, Case{2, true, 3}, Case{1, true, 2}, Case{3, false, 1}, Case{1, false, 3},
                          Case{2, false, 1}}) {
        // The starting state is written straight into the record, so that no case depends on the
        // clicks of the one before.
        const_cast<SMOOTHINGOPTIONS*>(dialog.currentRecord())->direction = c.before;
        c.increasing ? dialog.ClickIncreasing() : dialog.ClickDecreasing();
        EXPECT_EQ(dialog.currentRecord()->direction, c.after) << c.before << c.increasing;
        const SmoothingControls controls = dialog.controls();
        EXPECT_TRUE(controls.increasing || controls.decreasing);
    }
}

TEST_F(SmoothingDialogTest, CancelKeepsTheDataAndWhatSmoothStored)
{
    AddCurve(*graph, Steps(12), Zigzag(12));
    // Set to a value other than 2, so that the 2 found at the end can only have come from Smooth.
    graph->m_smoothingMethod = 0;
    SmoothingDialogModel& dialog = Open();
    dialog.SelectMethod(2);
    dialog.Smooth();
    const std::vector<double> smoothed = graph->m_curves.freeCurve(0).values;
    dialog.SelectMethod(1); // not stored: the dialog is cancelled
    // Destroying the model stands for Cancel. Method 1, chosen after the smoothing, must not reach
    // the graph, while the stored method 2 and the smoothed values stay.
    model.reset();
    EXPECT_EQ(graph->m_smoothingMethod, 2);
    EXPECT_EQ(graph->m_curves.freeCurve(0).values, smoothed);
    EXPECT_NE(smoothed, Zigzag(12));
}
