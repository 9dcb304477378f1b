/*
 * Checks the dialog that edits the curves of model functions at fixed x in a time graph.
 * FixedXDialogLogic takes its list from the graph when it is built, the edits work on that list,
 * and Apply carries them into the graph through a CurvePipeline and reports what changed. The
 * tests also cover the refusal of an x outside a function's layer, the bounds for new x values and
 * the renaming of curves after their function. Function indexes count through the layers: 0 is
 * "n", 1 is "p" and 2 is "E".
 */
#include "graph/FixedXDialogLogic.h"
#include "graph/FixedXRename.h"

#include "core/FixedText.h"
#include "graph/testing/FakeModelData.h"

#include <gtest/gtest.h>

#include <functional>

using graph::FixedXDialogLogic;
using graph::FixedXTableMode;

namespace {

// Two stored times; layer 1 spans 0..2 with "n" and "p", layer 2 spans 2..4
// with "E". Each profile is 10 x + t, so a curve at x reads 10 x and 10 x + 1.
FakeModelData model()
{
    // The layers meet at x = 2, which belongs to both grids; the refusal test relies on this
    // shared border.
    FakeModelData data;
    data.times = {0, 1};
    data.SetGrid(1, {0, 1, 2});
    data.SetGrid(2, {2, 3, 4});
    auto profiles = [](std::vector<double> nodes) {
        std::vector<std::vector<double>> perTime;
        for (double t : {0.0, 1.0}) {
            std::vector<double> values;
            for (double x : nodes)
                values.push_back(10 * x + t);
            perTime.push_back(values);
        }
        return perTime;
    };
    data.coordinateFunctions = {
        {1, "n", profiles({0, 1, 2})}, {1, "p", profiles({0, 1, 2})}, {2, "E", profiles({2, 3, 4})}};
    return data;
}

// A time graph with curves of "n" at 0.5 and of "p" at 1, the second hidden.
GraphViewState graphWithCurves(FakeModelData& data)
{
    GraphViewState s;
    s.m_isTimeGraph = 1;
    s.m_defaultModelFormat.line = 1;
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    // The arguments are the place in the curve list, x, the function index and the name. An empty
    // name stands for the standard one, here "n (x = 0.5)".
    pipeline.AddFixedXCurve(0, 0.5, 0, "");
    pipeline.AddFixedXCurve(1, 1, 1, "");
    s.m_curves.modelCurve(1).format.line = 0;
    // Adding a curve and computing its values are separate steps; this one fills in the values at
    // the stored times.
    for (int k = 0; k < 2; ++k)
        pipeline.LoadModelCurve(k);
    return s;
}

// Reads the entries as the list shows them, with the running number and a tab before the name, so
// a wrong renumbering shows up in the comparison.
std::vector<std::string> texts(const FixedXDialogLogic& logic)
{
    std::vector<std::string> all;
    for (int32_t i = 0; i < logic.entryCount(); ++i)
        all.push_back(logic.EntryText(i));
    return all;
}

std::vector<std::string> curveNames(const GraphViewState& s)
{
    std::vector<std::string> names;
    for (const ModelCurve& c : s.m_curves.modelCurves())
        names.emplace_back(FixedTextView(c.curve.name));
    return names;
}

TEST(FixedXDialog, ListEditsRenumberTheEntriesAndNameNewOnesByFunctionAndX)
{
    // `selected` and `currentX` are the state expected after the edit. The dialog opens with no
    // selection (-1) and with the x of the first curve, 0.5.
    struct Case {
        const char* what;
        std::function<void(FixedXDialogLogic&)> edit;
        std::vector<std::string> entries;
        int32_t selected;
        double currentX;
    } cases[] = {
        {"opened", [](FixedXDialogLogic&) {}, {"1\tn (x = 0.5)", "2\tp (x = 1)"}, -1, 0.5},
        {"new at the end, ascending",
         [](FixedXDialogLogic& l) {
             l.SetCurrentX(0.25);
             // The choice {1, 0, 1} is sorted and its duplicate dropped, so "n" and "p" are added
             // once each. The answer is the index of the first new entry, and an empty choice
             // gives -1.
             EXPECT_EQ(l.InsertFunctions(l.entryCount(), {1, 0, 1}), 2);
         },
         {"1\tn (x = 0.5)", "2\tp (x = 1)", "3\tn (x = 0.25)", "4\tp (x = 0.25)"},
         -1,
         0.25},
        {"inserted before the selected entry",
         [](FixedXDialogLogic& l) {
             l.Select(1);
             l.SetCurrentX(1.5);
             // The new entry takes index 1 and "p" moves to 2. The selection stays at index 1 and
             // so is now on the new entry.
             EXPECT_EQ(l.InsertFunctions(l.selected(), {2}), 1);
         },
         {"1\tn (x = 0.5)", "2\tE (x = 1.5)", "3\tp (x = 1)"},
         1,
         1.5},
        {"duplicated at the current x",
         [](FixedXDialogLogic& l) {
             l.Select(0);
             l.SetCurrentX(0.75);
             // The copy goes right behind its source, takes the current x 0.75 in place of the
             // source's 0.5, and becomes the selected entry.
             l.Duplicate();
         },
         {"1\tn (x = 0.5)", "2\tn (x = 0.75)", "3\tp (x = 1)"},
         1,
         0.75},
        {"deleted",
         [](FixedXDialogLogic& l) {
             l.Select(0);
             l.Delete();
         },
         {"1\tp (x = 1)"},
         -1,
         0.5},
        {"moved to another x",
         [](FixedXDialogLogic& l) {
             l.Select(1);
             // The answer tells whether x really changed, so a caller can skip further work for an
             // unchanged value.
             EXPECT_TRUE(l.ChangeX(1.25));
             EXPECT_FALSE(l.ChangeX(1.25)) << "the same value changes nothing";
         },
         {"1\tn (x = 0.5)", "2\tp (x = 1.25)"},
         1,
         1.25},
        {"all deleted", [](FixedXDialogLogic& l) { l.DeleteAll(); }, {}, -1, 0.5},
        {"nothing chosen",
         [](FixedXDialogLogic& l) { EXPECT_EQ(l.InsertFunctions(0, {}), -1); },
         {"1\tn (x = 0.5)", "2\tp (x = 1)"},
         -1,
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own model and graph, so no edit carries over into the next one.
        FakeModelData data = model();
        const GraphViewState s = graphWithCurves(data);
        FixedXDialogLogic logic(s, data);
        c.edit(logic);
        EXPECT_EQ(texts(logic), c.entries);
        EXPECT_EQ(logic.selected(), c.selected);
        EXPECT_EQ(logic.currentX(), c.currentX);
    }
}

TEST(FixedXDialog, ButtonsFollowTheSelectionAndOnlyExistingCurvesHaveAFormat)
{
    FakeModelData data = model();
    const GraphViewState s = graphWithCurves(data);
    FixedXDialogLogic logic(s, data);
    EXPECT_TRUE(logic.buttons().deleteAll);
    EXPECT_FALSE(logic.buttons().changeX);
    logic.Select(1);
    EXPECT_TRUE(logic.buttons().changeX);
    EXPECT_TRUE(logic.buttons().curveFormat);
    EXPECT_EQ(logic.SelectedStroke(s), 1);
    // The selection moves to the copy, which has no curve in the graph yet. That is why it has no
    // stroke to format and SelectedStroke gives -1.
    logic.Duplicate();
    EXPECT_FALSE(logic.buttons().curveFormat) << "the copy is made by OK";
    EXPECT_EQ(logic.SelectedStroke(s), -1);
    logic.DeleteAll();
    EXPECT_FALSE(logic.buttons().deleteAll);
}

TEST(FixedXDialog, AnEmptyGraphStartsAtTheFirstLayersSmallestCoordinate)
{
    FakeModelData data = model();
    // A negative start, so that the expected -3 differs from the 0 that is used when there are no
    // functions.
    data.SetGrid(1, {-3, 0, 2});
    GraphViewState s;
    s.m_isTimeGraph = 1;
    EXPECT_EQ(FixedXDialogLogic(s, data).currentX(), -3);
    data.coordinateFunctions.clear();
    EXPECT_EQ(FixedXDialogLogic(s, data).currentX(), 0);
}

TEST(FixedXDialog, AnXOutsideAChosenFunctionsLayerIsRefused)
{
    // Layer 1 spans 0 .. 2 and layer 2 spans 2 .. 4, borders included. At x = 3 with {2, 1}
    // function 2 fits, and the refusal names layer 1 because of function 1.
    struct Case {
        double x;
        std::vector<int32_t> functions;
        const char* refusal; // empty: accepted
    } cases[] = {
        {1, {0, 1}, ""},
        {2, {0, 2}, ""}, // both layers end or start at 2
        {-0.5,
         {0, 2},
         "When x = -0.5, functions belonging to layer No. 1 can not be selected, because this x value is less than "
         "the minimum coordinate of that layer (xMin = 0)."},
        {1,
         {0, 2},
         "When x = 1, functions belonging to layer No. 2 can not be selected, because this x value is less than "
         "the minimum coordinate of that layer (xMin = 2)."},
        {3,
         {2, 1},
         "When x = 3, functions belonging to layer No. 1 can not be selected, because this x value is greater than "
         "the maximum coordinate of that layer (xMax = 2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        FakeModelData data = model();
        const GraphViewState s = graphWithCurves(data);
        FixedXDialogLogic logic(s, data);
        logic.SetCurrentX(c.x);
        // "%8g" pads a number to eight characters, yet the expected texts have no extra blanks, so
        // the padding must be removed before the number goes into the sentence.
        const std::optional<std::string> refusal = logic.RefusalOfChoice(c.functions, "%8g");
        EXPECT_EQ(refusal.value_or(""), c.refusal);
    }
    // Without stored data any x is taken.
    FakeModelData data = model();
    const GraphViewState s = graphWithCurves(data);
    // Without stored times there is no layer range to compare with, so even x = 99 passes for
    // functions of both layers.
    data.times.clear();
    FixedXDialogLogic logic(s, data);
    logic.SetCurrentX(99);
    EXPECT_FALSE(logic.RefusalOfChoice({0, 2}, "%g"));
}

TEST(FixedXDialog, OkUpdatesRemovesAndInsertsTheGraphsCurves)
{
    FakeModelData data = model();
    GraphViewState s = graphWithCurves(data);
    s.m_xAxis.rescaleOnCurveChange = 1;
    s.m_curveCount = 2;
    FixedXDialogLogic logic(s, data);
    // The edits lead to three entries: "n" at 0.5 is deleted, "p" becomes entry 0 and moves to
    // 1.5, a new "n" at 0.25 goes in before it and "E" at 3 behind it.
    logic.Select(0);
    logic.Delete();
    logic.Select(0);
    logic.ChangeX(1.5);
    logic.SetCurrentX(0.25);
    logic.InsertFunctions(0, {0});
    logic.SetCurrentX(3);
    logic.InsertFunctions(logic.entryCount(), {2});
    EXPECT_EQ(s.m_curves.modelCurveCount(), 2) << "nothing reaches the graph before OK";

    CurvePipeline pipeline(s, data, nullptr, nullptr);
    const graph::FixedXOutcome outcome = logic.Apply(s, pipeline, FixedXTableMode::None);
    EXPECT_EQ(curveNames(s), (std::vector<std::string>{"n (x = 0.25)", "p (x = 1.5)", "E (x = 3)"}));
    // The profile is 10 x + t, so x = 0.25 gives 2.5 and 3.5 at the times 0 and 1. This x lies
    // between two grid nodes, so the values have to be interpolated.
    EXPECT_EQ(s.m_curves.modelCurve(0).values, (std::vector<double>{2.5, 3.5}));
    EXPECT_EQ(s.m_curves.modelCurve(1).values, (std::vector<double>{15, 16})) << "moved curves are computed anew";
    EXPECT_EQ(s.m_curves.modelCurve(2).values, (std::vector<double>{30, 31}));
    EXPECT_EQ(s.m_curves.modelCurve(1).curve.fixedValue, 1.5);
    EXPECT_EQ(s.m_curves.modelCurve(2).curve.layer, 2);
    EXPECT_EQ(s.m_curveCount, 3);
    EXPECT_TRUE(outcome.listChanged);
    // The changed range spans the new entry 0 to the new entry 2, with the moved curve between
    // them.
    EXPECT_EQ(outcome.lowestChanged, 0);
    EXPECT_EQ(outcome.highestChanged, 2);
    EXPECT_EQ(outcome.scaling, ChoiceScaling::RescaleX);
    EXPECT_EQ(s.m_legendOutdated, 1) << "curves in a graph without any before: the legend is made";
    EXPECT_NE(s.m_curves.modelCurve(0).format.color, s.m_curves.modelCurve(2).format.color)
        << "the new curves look apart";
}

// With AllData a hidden curve counts as well: moving it is a change, while showing it is none.
// With PlottedOnly or None it is the other way round, as only shown curves matter there.
TEST(FixedXDialog, WhatCountsAsAChangeFollowsTheDataTable)
{
    enum Edit { MoveShown, MoveHidden, ShowHidden };
    struct Case {
        FixedXTableMode table;
        Edit edit;
        bool changed;
    } cases[] = {
        {FixedXTableMode::AllData, MoveHidden, true},     {FixedXTableMode::PlottedOnly, MoveHidden, false},
        {FixedXTableMode::None, MoveHidden, false},       {FixedXTableMode::None, MoveShown, true},
        {FixedXTableMode::PlottedOnly, ShowHidden, true}, {FixedXTableMode::AllData, ShowHidden, false},
        {FixedXTableMode::None, ShowHidden, true},
    };
    for (const Case& c : cases) {
        // There are three edits, so table * 3 + edit gives a different number for each combination
        // in the trace.
        SCOPED_TRACE(static_cast<int>(c.table) * 3 + c.edit);
        FakeModelData data = model();
        GraphViewState s = graphWithCurves(data);
        s.m_hasLegend = 1;
        FixedXDialogLogic logic(s, data);
        if (c.edit == ShowHidden) {
            // The format changes after the dialog logic was built, so Apply has to notice that the
            // curve was hidden at that time and is shown now.
            s.m_curves.modelCurve(1).format.symbols = 1; // its format dialog showed it
        } else {
            // Curve 0 is the shown one and curve 1 the hidden one; both move to 0.75, which
            // neither had before.
            logic.Select(c.edit == MoveShown ? 0 : 1);
            logic.ChangeX(0.75);
        }
        CurvePipeline pipeline(s, data, nullptr, nullptr);
        const graph::FixedXOutcome outcome = logic.Apply(s, pipeline, c.table);
        EXPECT_EQ(outcome.listChanged, c.changed);
        EXPECT_EQ(s.m_legendOutdated, c.changed ? 1 : 0);
    }
}

TEST(FixedXDialog, LongNamesAreCutToTheRecordAndNeverReadAsFormats)
{
    FakeModelData data = model();
    // The name is longer than the record can hold and ends in format codes, which would be read as
    // such if the name were used as a format string.
    data.coordinateFunctions[0].name = std::string(1100, 'a') + "%s%n";
    GraphViewState s;
    s.m_isTimeGraph = 1;
    FixedXDialogLogic logic(s, data);
    logic.InsertFunctions(0, {0});
    data.coordinateFunctions[1].name = "100%d %s";
    logic.InsertFunctions(1, {1});
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    logic.Apply(s, pipeline, FixedXTableMode::None);
    // The cut leaves 1003 characters, so the x suffix is lost along with the end of the name.
    EXPECT_EQ(FixedTextView(s.m_curves.modelCurve(0).curve.name), std::string(1003, 'a'));
    // The percent signs come through unchanged. The x is 0 because the graph had no curves and
    // layer 1 starts there.
    EXPECT_EQ(FixedTextView(s.m_curves.modelCurve(1).curve.name), "100%d %s (x = 0)");
}

TEST(FixedXDialog, NewXValuesAreBoundedByTheStoredGridElseTheLastCoordinateWindow)
{
    FakeModelData data = model();
    data.limits.gridMin = -1;
    data.limits.gridMax = 7;
    const double ordered[2] = {2, 5};
    // The lower value lies above the upper one, which marks a window without a usable range.
    const double empty[2] = {0, -1};
    EXPECT_EQ(graph::NewXBounds(data, ordered).low, -1);
    EXPECT_EQ(graph::NewXBounds(data, ordered).high, 7);
    data.times.clear();
    EXPECT_EQ(graph::NewXBounds(data, ordered).low, 2);
    EXPECT_EQ(graph::NewXBounds(data, ordered).high, 5);
    // With neither a stored grid nor an ordered window the bounds are so wide that they hardly
    // restrict an x.
    EXPECT_EQ(graph::NewXBounds(data, empty).low, -1e150);
    EXPECT_EQ(graph::NewXBounds(data, empty).high, 1e150);
}

TEST(FixedXRename, ARenamedFunctionRenamesItsCurvesAtEveryX)
{
    FakeModelData data = model();
    GraphViewState s = graphWithCurves(data);
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    // Curve 2 shows function "n" under a name of its own, so the cases can tell whether such a
    // name outlives a renaming.
    pipeline.AddFixedXCurve(2, 1.5, 0, "my own name");
    pipeline.AddFixedXCurve(3, 3, 2, "");
    data.coordinateFunctions[0].name = "electrons %s";
    struct Case {
        std::vector<std::pair<int, int>> renamed; // (record, index in the record)
        bool any;
        std::vector<std::string> names;
    } cases[] = {
        {{}, false, {"n (x = 0.5)", "p (x = 1)", "my own name", "E (x = 3)"}},
        {{{2, 0}, {1, 5}}, true, {"n (x = 0.5)", "p (x = 1)", "my own name", "E (x = 3)"}},
        {{{1, 0}}, true, {"electrons %s (x = 0.5)", "p (x = 1)", "electrons %s (x = 1.5)", "E (x = 3)"}},
    };
    // The second case renames "E", whose name is still the same, and an index that layer 1 does
    // not have: the answer is true, yet the names read as before. The third renames "n" and also
    // replaces "my own name" by the standard name at x = 1.5.
    for (const Case& c : cases) {
        // The renaming works on a copy, so the cases start from the same names.
        GraphViewState copy = s;
        EXPECT_EQ(RenameFixedXCurves(copy, data, c.renamed), c.any);
        EXPECT_EQ(curveNames(copy), c.names);
    }
}

} // namespace
