// Choosing what a fit compares: datasets added with the settings their
// scopes hand them, ranges that follow their links, the fitted dataset
// options (checks of OK, settings copied by scope and kind), the choice of
// listed parameters and the shortened entries of the parameter selection.
#include <cfloat>

#include "analysis/FitDatasetOptions.h"
#include "analysis/FitDialogModel.h"
#include "analysis/FitDialogStrings.h"
#include "analysis/FitFunctionChoice.h"
#include "analysis/FitRangeLinks.h"
#include "analysis/testing/FakeFitGraphs.h"
#include "core/FormulaData.h"
#include "core/testing/ModelHostFixture.h"

using namespace analysis;

namespace {

// Two graphs without a loaded model: time graph 0 has abscissas 0 to 3 but an axis showing only
// 0.5 to 2.5, so a range taken from the axis can be told from one taken from the curve. Coordinate
// graph 1 holds one free curve and a current time of 7.
class FitChoiceTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ModelHostTest::SetUp();
        RegisterFitDialogStrings();
        FakeFitGraphs::Graph& time = graphs.AddGraph(true, "Time");
        time.xDatasets = {{0.0, 1.0, 2.0, 3.0}};
        time.curves = {{"C1", {1, 2, 3, 4}, 0}, {"C2", {4, 3, 2, 1}, 0}};
        time.xMin = 0.5;
        time.xMax = 2.5;
        FakeFitGraphs::Graph& space = graphs.AddGraph(false, "Space");
        space.xDatasets = {{0.0, 0.5, 1.0}};
        space.curves = {{"P1", {1, 1, 1}, 0}};
        space.currentTime = 7.0;
        graphs.AddFormula(0, "F1");
        graphs.AddFormula(0, "F2");
        graphs.AddFormula(1, "G1");
        graphs.ftNames = {"I", "V"};
        graphs.fxNames = {"n", "p"};
    }
    FitState& state() { return app->fitting().state(); }
    // Returns the index of the chosen function in the fitting state, which Add and Dataset take as
    // k. Whether the function was newly appended is dropped.
    int Function(int graph, int curve)
    {
        bool appended = false;
        return ChooseFitFunction(state(), graph, curve, 0, {}, app->fitting().parameterTemplate(), appended);
    }
    // A reference of 0 or more names a model dataset; ~i names free curve i, so ~1 is stored as
    // -2. The result is the index of the new dataset within function k.
    int Add(int k, int reference)
    {
        return AddFitDataset(state(), k, reference, app->fitting().fittedDatasetTemplate(), graphs, app->host(),
                             "%-.14g");
    }
    // The reference points into the fitting state's own lists, so take it after adding the
    // datasets of that function: a later Add to it may move them.
    DATASETFITDATA& Dataset(int k, int a)
    {
        return state().functions[static_cast<size_t>(k)].datasets[static_cast<size_t>(a)];
    }

    FakeFitGraphs graphs;
};

TEST_F(FitChoiceTest, AnAddedDatasetIsItsOwnWeightingAndTakesItsPointRange)
{
    const int k = Function(0, 0);
    EXPECT_EQ(Add(k, ~1), 0);
    const DATASETFITDATA& d = Dataset(k, 0);
    EXPECT_EQ(d.dataset, -2);
    EXPECT_EQ(d.weightingDataset, 1) << "free curve 1 weighs itself, not formula 1";
    EXPECT_EQ(d.inUse, 1);
    // All four points are taken although the axis shows only 0.5 to 2.5: a new dataset is
    // unbounded, and the axis counts only once it is linked.
    EXPECT_EQ(d.firstPoint, 0);
    EXPECT_EQ(d.lastPoint, 3);
    EXPECT_EQ(state().functions[0].datasetsInUse, 1);
    EXPECT_EQ(Add(k, 1), 1);
    EXPECT_EQ(Dataset(k, 1).weightingDataset, 1);
    // The function now has two datasets, but the free curve does not count as a model dataset.
    EXPECT_EQ(state().functions[0].modelDatasetCount, 1);
    // A free curve in a coordinate graph takes the time of its own graph.
    const int c = Function(1, 0);
    Add(c, ~0);
    EXPECT_EQ(Dataset(c, 0).timeRangeGraph, 1);
}

TEST_F(FitChoiceTest, ADatasetTakesRangeAndErrorFactorsByTheScopesOfTheOptions)
{
    // The two scopes number their reach differently. Range scope 1 stays within the function while
    // 2 and 3 also reach the graph's other function; factor scope 2 stays within the function
    // while 1 reaches the other one. Scope 0 copies nothing in either case.
    struct Case {
        uint8_t rangeScope, factorScope;
        bool ownFunctionFirst; // the earlier dataset is the function's own
        bool range, factors;
    } cases[] = {
        {1, 2, true, true, true},   {1, 2, false, false, false}, {2, 1, false, true, true},
        {0, 0, true, false, false}, {3, 0, false, true, false},
    };
    for (const Case& c : cases) {
        // The state outlives a case, so without this the datasets of the previous case could hand
        // on their settings too.
        state().functions.clear();
        // Slot 0 holds the range scope of f(t) datasets and slot 3 the scope of the error factors.
        state().options.applyTo = {c.rangeScope, 0, 0, c.factorScope};
        const int first = Function(0, 0);
        const int target = c.ownFunctionFirst ? first : Function(0, 1);
        Add(first, ~0);
        DATASETFITDATA& earlier = Dataset(first, 0);
        earlier.rangeStart = 1.0;
        earlier.rangeEnd = 2.0;
        earlier.errorRule = 1;
        earlier.f = 0.5;
        const int a = Add(target, ~1);
        const DATASETFITDATA& added = Dataset(target, a);
        // Comparing with the expected flag checks both directions: settings arrive within the
        // scope and stay away outside it.
        EXPECT_EQ(added.rangeStart == 1.0 && added.rangeEnd == 2.0, c.range) << int(c.rangeScope);
        EXPECT_EQ(added.errorRule == 1 && added.f == 0.5, c.factors) << int(c.factorScope);
        if (c.range) {
            // The copied range starts at 1.0, which is point 1 of the abscissas 0, 1, 2, 3, so the
            // point index has to match the copied range.
            EXPECT_EQ(added.firstPoint, 1);
        }
    }
}

TEST_F(FitChoiceTest, ACopiedAxisLinkPointsAtTheNewDatasetsOwnGraph)
{
    // Range scope 3 reaches datasets of functions in other graphs as well, which this test needs.
    state().options.applyTo = {3, 0, 0, 0};
    graphs.AddGraph(true, "Second").xDatasets = {{10.0, 20.0}};
    graphs.graphs[2].curves = {{"D", {0, 0}, 0}};
    graphs.graphs[2].xMin = 12.0;
    graphs.graphs[2].xMax = 30.0;
    graphs.AddFormula(2, "H");
    const int first = Function(0, 0);
    Add(first, ~0);
    // Only the link is set here, not the range values, so the 12 and 30 expected below can come
    // only from the axis of the new dataset's graph.
    Dataset(first, 0).rangeGraph = 0;
    const int other = Function(2, 0);
    Add(other, ~0);
    EXPECT_EQ(Dataset(other, 0).rangeGraph, 2);
    EXPECT_EQ(Dataset(other, 0).rangeStart, 12.0);
    EXPECT_EQ(Dataset(other, 0).rangeEnd, 30.0);
}

TEST_F(FitChoiceTest, RangesFollowTheirLinks)
{
    const int k = Function(1, 2 - 2); // formula G1 of the coordinate graph
    Add(k, 0);                        // f(x,t) dataset n
    Add(k, ~0);                       // f(x) free curve P1
    // Both references are taken after the two Add calls, since the second one may move the first
    // dataset.
    DATASETFITDATA& fxt = Dataset(k, 0);
    DATASETFITDATA& fx = Dataset(k, 1);
    // An f(x,t) dataset has two independent links: rangeGraph feeds xMin and xMax, while
    // timeRangeGraph, or a linked dataset, feeds the t range in rangeStart and rangeEnd.
    fxt.rangeGraph = 1;
    graphs.graphs[1].xMin = 0.2;
    graphs.graphs[1].xMax = 0.8;
    UpdateFitRangeFromLinks(state(), k, fxt, graphs, app->host());
    EXPECT_EQ(fxt.xMin, 0.2);
    EXPECT_EQ(fxt.xMax, 0.8);
    EXPECT_EQ(fxt.rangeStart, -DBL_MAX) << "the t range stays";
    fxt.timeRangeGraph = 0; // the t axis range of the time graph
    UpdateFitRangeFromLinks(state(), k, fxt, graphs, app->host());
    EXPECT_EQ(fxt.rangeStart, 0.5);
    EXPECT_EQ(fxt.rangeEnd, 2.5);
    // For an f(x) free curve the linked graph supplies a single time, its current time of 7,
    // instead of a range.
    UpdateFitRangeFromLinks(state(), k, fx, graphs, app->host());
    EXPECT_EQ(fx.freeCurveTime, 7.0);
    // An unbounded f(t) dataset linked for the t range: its curve's abscissas.
    const int t = Function(0, 0);
    Add(t, ~0);
    // The graph link is removed so that the link to a dataset, given by function and dataset
    // index, decides the t range.
    fxt.timeRangeGraph = -1;
    fxt.rangeFunction = t;
    fxt.rangeDataset = 0;
    UpdateFitRangeFromLinks(state(), k, fxt, graphs, app->host());
    EXPECT_EQ(fxt.rangeStart, 0.0);
    EXPECT_EQ(fxt.rangeEnd, 3.0);
    // With one end bounded, the linked dataset's own range is taken as it stands, so the open end
    // arrives as DBL_MAX and no longer as the last abscissa 3.
    Dataset(t, 0).rangeStart = 1.0;
    UpdateFitRangeFromLinks(state(), k, fxt, graphs, app->host());
    EXPECT_EQ(fxt.rangeStart, 1.0);
    EXPECT_EQ(fxt.rangeEnd, DBL_MAX);
}

TEST_F(FitChoiceTest, DatasetOptionsRefuseBadRulesAndRangesOfTheSelectedRowOnly)
{
    const int k = Function(0, 0);
    Add(k, ~0);
    Add(k, ~1);
    Dataset(k, 1).rangeStart = 5.0; // another row's bad range is not checked
    Dataset(k, 1).rangeEnd = 1.0;
    // Rule 0 needs a nonzero e and rule 1 a nonzero f, while rule 2 is refused only when both are
    // zero, as the last case shows with e = 0 and f = 1. That accepted case has to stay last,
    // because the checks after the loop read what it wrote back. A text of 0 means that no string
    // table entry is compared.
    struct Case {
        int rule;
        double e, f, start, end;
        FitOptionsRefusal refusal;
        uint32_t text;
    } cases[] = {
        {0, 0.0, 1.0, -DBL_MAX, DBL_MAX, FitOptionsRefusal::EField, fitDialogString::ZeroE},
        {1, 1.0, 0.0, -DBL_MAX, DBL_MAX, FitOptionsRefusal::FField, fitDialogString::ZeroF},
        {2, 0.0, 0.0, -DBL_MAX, DBL_MAX, FitOptionsRefusal::EField, fitDialogString::ZeroEAndF},
        {0, 1.0, 1.0, 2.0, 1.0, FitOptionsRefusal::Range, 0},
        {2, 0.0, 1.0, 1.0, 2.0, FitOptionsRefusal::None, 0},
    };
    for (const Case& c : cases) {
        // Messages of earlier cases have to go, since the checks below expect this case's message
        // as the first.
        boxes.clear();
        // The options edit a copy until OK is accepted, so a new object per case discards the
        // refused values of the one before.
        FitDatasetOptions options(app->fitting(), graphs, app->host(), "%-.14g", false, nullptr);
        options.Select(0);
        DATASETFITDATA& d = options.selectedDataset();
        d.errorRule = c.rule, d.e = c.e, d.f = c.f, d.rangeStart = c.start, d.rangeEnd = c.end;
        FitOptionsRefusal refusal;
        EXPECT_EQ(options.Ok(refusal), c.refusal == FitOptionsRefusal::None) << c.rule;
        EXPECT_EQ(refusal, c.refusal);
        if (c.text) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, platform::loadString(c.text));
        } else if (c.refusal == FitOptionsRefusal::Range) {
            EXPECT_EQ(boxes.at(0).text, "tMin can not be greater than tMax.");
        }
    }
    EXPECT_EQ(Dataset(k, 0).errorRule, 2) << "written back at the accepted OK";
    EXPECT_EQ(Dataset(k, 1).rangeStart, 5.0);
}

TEST_F(FitChoiceTest, OkCopiesTheSelectedRowToItsScopesWithinItsKindOnly)
{
    const int k = Function(1, 0);
    Add(k, 0);  // f(x,t)
    Add(k, 1);  // f(x,t)
    Add(k, ~0); // f(x)
    FitDatasetOptions options(app->fitting(), graphs, app->host(), "%-.14g", false, nullptr);
    options.Select(0);
    options.ChooseScope(1);                              // f(x,t) rows of the same function
    options.ChooseFactorScope(2);                        // error factors of the same function
    // For an f(x,t) row the RangeStart and RangeEnd fields edit xMin and xMax; TStart and TEnd
    // edit the t range, which is stored in rangeStart and rangeEnd. Hence the 4.0 expected in
    // rangeEnd of the second row.
    options.SetField(FitDatasetField::RangeStart, 0.25); // xMin of an f(x,t) dataset
    options.SetField(FitDatasetField::RangeEnd, 0.75);
    options.SetField(FitDatasetField::TStart, 1.0);
    options.SetField(FitDatasetField::TEnd, 4.0);
    options.SetRule(2);
    options.SetField(FitDatasetField::E, 0.5);
    options.SetField(FitDatasetField::F, 3.0);
    FitOptionsRefusal refusal;
    ASSERT_TRUE(options.Ok(refusal));
    EXPECT_EQ(Dataset(k, 1).xMin, 0.25);
    EXPECT_EQ(Dataset(k, 1).rangeEnd, 4.0);
    EXPECT_EQ(Dataset(k, 1).errorRule, 2);
    EXPECT_EQ(Dataset(k, 2).errorRule, 2) << "error factors go to every kind of the function";
    EXPECT_EQ(Dataset(k, 2).rangeStart, -DBL_MAX) << "an f(x) dataset never takes an f(x,t) range";
    // The scope of f(x,t) ranges is remembered in slot 1, apart from slot 0, which serves f(t)
    // datasets.
    EXPECT_EQ(state().options.applyTo[1], 1);

    // With rule 3 on the selected row the error-factor scope is cleared.
    FitDatasetOptions weighted(app->fitting(), graphs, app->host(), "%-.14g", false, nullptr);
    weighted.Select(2);
    weighted.SetRule(3);
    EXPECT_FALSE(weighted.View().factorScopeEnabled);
    ASSERT_TRUE(weighted.Ok(refusal));
    // The earlier OK was given factor scope 2, so 0 shows that this OK overwrote it.
    EXPECT_EQ(state().options.applyTo[3], 0);
}

TEST_F(FitChoiceTest, EntireCurveOfAModelDatasetWithoutDataStaysOpenAndUnlinkingKeepsTheValues)
{
    const int k = Function(0, 0);
    Add(k, 0);
    Add(k, ~0);
    FitDatasetOptions options(app->fitting(), graphs, app->host(), "%-.14g", false, nullptr);
    options.Select(0);
    EXPECT_TRUE(options.View().entireCurve);
    // No model is loaded, so there are no abscissas to take the ends from; the range stays
    // unbounded and still counts as the entire curve.
    options.ToggleEntireCurve();
    EXPECT_EQ(options.selectedDataset().rangeStart, -DBL_MAX);
    EXPECT_TRUE(options.View().entireCurve);
    options.Select(1);
    options.ToggleEntireCurve(); // the curve's abscissas
    EXPECT_EQ(options.selectedDataset().rangeStart, 0.0);
    EXPECT_EQ(options.selectedDataset().rangeEnd, 3.0);
    options.ToggleAxisLink();
    // 0.5 is the left end of the graph's axis, replacing the 0 taken from the curve. While linked,
    // the range cannot be edited by hand.
    EXPECT_EQ(options.selectedDataset().rangeStart, 0.5);
    EXPECT_FALSE(options.View().rangeEditable);
    options.ToggleAxisLink();
    EXPECT_EQ(options.selectedDataset().rangeGraph, -1);
    EXPECT_EQ(options.selectedDataset().rangeEnd, 2.5) << "the linked values stay";
    EXPECT_TRUE(options.View().rangeEditable);
    // Nothing reached the fitting state before OK.
    EXPECT_EQ(Dataset(k, 1).rangeStart, -DBL_MAX);
}

TEST_F(FitChoiceTest, DividingByPointsIsRefusedWhileErrorFactorsAreDeviations)
{
    const int k = Function(0, 0);
    Add(k, ~0);
    state().options.errorsAreSd = 1;
    FitDatasetOptions options(app->fitting(), graphs, app->host(), "%-.14g", false, nullptr);
    options.ToggleDivide();
    EXPECT_EQ(options.selectedDataset().divideByPoints, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, platform::loadString(fitDialogString::DivideBySdRefused));
    // The true argument makes the options read-only: SetRule then changes nothing, and the rule
    // stays at the template's 0.
    FitDatasetOptions readOnly(app->fitting(), graphs, app->host(), "%-.14g", true, nullptr);
    readOnly.SetRule(2);
    EXPECT_EQ(readOnly.selectedDataset().errorRule, 0);
}

TEST_F(FitChoiceTest, ChosenParametersAreListedAndVariedAndKeepEarlierInitialValues)
{
    GlobalParameters& globals = app->workspace().globalParameters();
    for (const char* name : {"a", "b"}) {
        globals.parameters.push_back({name, 0.0, ""});
        globals.values.push_back(2.0);
    }
    globals.count = 2;
    // One record per global parameter, in the same order, so that index 0 is a and index 1 is b in
    // both lists.
    state().globalParms.assign(2, app->fitting().parameterTemplate());
    // A standard error of -1 marks a parameter that was never fitted; any fitted one keeps its
    // earlier initial value when chosen again. So b keeps -7, while a starts from its current
    // value 2.
    state().globalParms[1].standardError = 0.1; // fitted before
    state().globalParms[1].initialValue = -7.0;
    FitDialogPorts ports;
    FitDialogModel model(app->fitting(), globals, app->host(), graphs, "%-.14g", ports, nullptr);
    model.Open();
    FitParameterChoice choice = CurrentParameterChoice(state(), model.table().modelRows());
    EXPECT_FALSE(choice.changed());
    choice.globals = {1, 1};
    // The flag is set by hand because the test edits the list directly; it stays set for the
    // second choice below.
    choice.globalChanged = true;
    model.ApplyParameterChoice(choice);
    for (const PARMFITDATA& r : state().globalParms)
        EXPECT_TRUE(r.listed && r.varied);
    EXPECT_EQ(state().globalParms[0].initialValue, 2.0) << "never fitted: the current value";
    EXPECT_EQ(state().globalParms[0].standardError, -1.0);
    EXPECT_EQ(state().globalParms[1].initialValue, -7.0);
    // Dropping a from the choice must clear both its flags, so that no unlisted parameter is still
    // varied.
    choice.globals = {0, 1};
    model.ApplyParameterChoice(choice);
    EXPECT_FALSE(state().globalParms[0].listed || state().globalParms[0].varied);
}

TEST(FitFormulaEntry, ShortenedToFitTheDropDown)
{
    // One unit per character.
    const auto width = [](const std::string& text) { return static_cast<int>(text.size()); };
    // In the second case 13 characters of the title, three dots, the separator of 3 and the name
    // of 2 make 21, one more than the drop width of 20. When title and name are both long, both
    // are cut: 8 + 3 + 9 = 20.
    struct Case {
        std::string title, name;
        int drop;
        std::string shown;
    } cases[] = {
        {"Graph", "F1", 20, "Graph - F1"},
        {"A very long graph title", "F1", 20, "A very long g... - F1"},
        {"G", "a very long formula name", 20, "G - a very long fo..."},
        {"A very long graph title", "a very long formula name", 20, "A ver... - a very..."},
    };
    for (const Case& c : cases) {
        const std::string shown = ShortenedFormulaEntry(c.title, c.name, c.drop, width);
        EXPECT_EQ(shown, c.shown);
        // The entry may exceed the drop width a little: for 20 the limit is 1.09 * 20 + 0.5 =
        // 22.3, which admits the entries of 21.
        EXPECT_LE(width(shown), 1.09 * c.drop + 0.5);
    }
}

} // namespace
