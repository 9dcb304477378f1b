// The "Free curves" dialog's rules: list entries, buttons, the link dialog
// request of "New...", hiding, showing and the order of deletion.
#include "graph/FreeCurvesDialogLogic.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

using namespace freecurves;

namespace {

CURVEFORMAT Format(int32_t line, int32_t symbols)
{
    CURVEFORMAT format;
    format.line = line;
    format.symbols = symbols;
    return format;
}

// A graph with one formula and free curves 0..count-1 of `format` on an X
// dataset of `xValues` values.
GraphViewState GraphWithFreeCurves(int32_t count, const CURVEFORMAT& format, size_t xValues = 3)
{
    GraphViewState s;
    testcurves::AddFormulas(s.m_curves, 1, Format(1, 0));
    testcurves::AddFreeCurves(s.m_curves, std::vector<double>(xValues, 1.0), count, {}, format);
    for (int32_t e = 0; e < count; ++e)
        s.m_curves.freeCurve(e).name = "c" + std::to_string(e + 1);
    // The curves went straight into m_curves, so the stroke counts of the state are brought up to
    // date before a test hides, shows or deletes anything.
    s.CountStrokes();
    return s;
}

} // namespace

TEST(FreeCurvesDialog, ListsNumberFromOneBeforeATab)
{
    GraphViewState s = GraphWithFreeCurves(2, Format(1, 0));
    EXPECT_EQ(FreeCurveEntries(s.m_curves), (std::vector<std::string>{"1\tc1", "2\tc2"}));
    EXPECT_EQ(GraphEntries({"a", "b"}), (std::vector<std::string>{"1\ta", "2\tb"}));
}

TEST(FreeCurvesDialog, OpensOnTheOnlyGraphElseTheActiveOne)
{
    // A single graph is chosen even when none is active (-1). With several graphs the active index
    // is taken as it is, so -1 there means that nothing is chosen.
    struct Case {
        int32_t graphs, active, chosen;
    };
    for (const Case& c : {Case{1, -1, 0}, Case{1, 0, 0}, Case{3, 2, 2}, Case{3, -1, -1}, Case{0, -1, -1}})
        EXPECT_EQ(InitialGraph(c.graphs, c.active), c.chosen) << c.graphs << " " << c.active;
}

TEST(FreeCurvesDialog, ButtonsFollowTheSelection)
{
    // formatAndCopy needs exactly one selected entry with both anchor and caret on it.
    // hideShowDelete needs only a selection, and deleteAll only a list that is not empty.
    struct Case {
        int32_t entries;
        std::vector<int32_t> selected;
        int32_t anchor, caret;
        bool formatAndCopy, hideShowDelete, deleteAll;
    };
    const Case cases[] = {
        {0, {}, -1, -1, false, false, false}, {3, {}, -1, -1, false, false, true},
        {3, {1}, 1, 1, true, true, true},     {3, {1}, 1, 2, false, true, true}, // caret elsewhere
        {3, {1, 2}, 1, 1, false, true, true},                                    // several selected
        {3, {1}, 5, 5, false, true, true},                                       // anchor outside the list
    };
    for (const Case& c : cases) {
        const FreeCurveButtons b = ButtonStates(c.entries, c.selected, c.anchor, c.caret);
        EXPECT_EQ(b.formatAndCopy, c.formatAndCopy) << c.entries << " " << c.anchor << " " << c.caret;
        EXPECT_EQ(b.hideShowDelete, c.hideShowDelete);
        EXPECT_EQ(b.deleteAll, c.deleteAll);
    }
}

TEST(FreeCurvesDialog, NewAsksForANewXDatasetOrAChosenOne)
{
    // The form depends on whether an X dataset exists, the preselection on there being just one:
    // index 0 after the first AddFreeCurves, and -1 again after the second, when the user has to
    // choose.
    GraphViewState s;
    XDatasetLinkRequest none = NewCurvesRequest(s.m_curves);
    EXPECT_EQ(none.form, XDatasetLinkRequest::Form::Create);
    EXPECT_EQ(none.linkIndex, -1);
    testcurves::AddFreeCurves(s.m_curves, {1, 2}, 1);
    XDatasetLinkRequest one = NewCurvesRequest(s.m_curves);
    EXPECT_EQ(one.form, XDatasetLinkRequest::Form::CreateAndLink);
    EXPECT_EQ(one.linkIndex, 0);
    testcurves::AddFreeCurves(s.m_curves, {1, 2}, 1);
    EXPECT_EQ(NewCurvesRequest(s.m_curves).linkIndex, -1);
}

TEST(FreeCurvesDialog, HideNegatesShownFlagsAndShowRestoresThem)
{
    // Hiding keeps the size of both flags and flips their sign, 2 and 1 becoming -2 and -1, so
    // showing can bring back the exact look without storing it elsewhere.
    GraphViewState s = GraphWithFreeCurves(3, Format(2, 1));
    // Free curves are numbered after the formulas in the list of shown curves: with one formula,
    // free curve 1 appears there as 2.
    const int32_t formulas = s.m_curves.formulaCount();
    ASSERT_TRUE(HideFreeCurves(s, {0, 2}));
    EXPECT_EQ(s.m_curves.freeCurve(0).format.line, -2);
    EXPECT_EQ(s.m_curves.freeCurve(0).format.symbols, -1);
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{0, formulas + 1}));
    EXPECT_FALSE(HideFreeCurves(s, {0, 2})) << "curves already hidden are skipped";

    // The selection runs backwards here, yet the list checked below is ascending, so a curve's
    // place does not depend on the order of selection.
    ASSERT_TRUE(ShowFreeCurves(s, {2, 0}));
    EXPECT_EQ(s.m_curves.freeCurve(0).format.line, 2);
    EXPECT_EQ(s.m_curves.freeCurve(0).format.symbols, 1);
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{0, formulas, formulas + 1, formulas + 2}))
        << "shown again in drawing order";
    EXPECT_FALSE(ShowFreeCurves(s, {1})) << "a shown curve is skipped";
}

TEST(FreeCurvesDialog, ACurveNeverShownGetsSymbolsOnOneValueElseALine)
{
    // With both flags 0 there is no sign to flip back, so ShowFreeCurves has to pick a look. A
    // line needs two points to be visible; with one X value or none the curve gets symbols
    // instead.
    struct Case {
        size_t xValues;
        int32_t line, symbols;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{0, 0, 1}, Case{2, 1, 0}, Case{5, 1, 0}}) {
        GraphViewState s = GraphWithFreeCurves(1, Format(0, 0), c.xValues);
        ASSERT_TRUE(ShowFreeCurves(s, {0}));
        // Only the sign is compared, since the test does not fix which positive line or symbol
        // number is picked.
        EXPECT_EQ(s.m_curves.freeCurve(0).format.line > 0 ? 1 : 0, c.line) << c.xValues;
        EXPECT_EQ(s.m_curves.freeCurve(0).format.symbols > 0 ? 1 : 0, c.symbols) << c.xValues;
        // The formula and the free curve that has just been shown.
        EXPECT_EQ(s.m_curves.shownCurveCount(), 2);
    }
}

TEST(FreeCurvesDialog, ShownCurvesTakeALookApartFromTheOthers)
{
    GraphViewState s = GraphWithFreeCurves(2, Format(1, 0));
    ASSERT_TRUE(HideFreeCurves(s, {1}));
    // Gives the hidden curve the look of curve 0 with a negated line. Flipping the sign alone
    // would make both formats equal, so the final check passes only if showing picks another look.
    s.m_curves.freeCurve(1).format = s.m_curves.freeCurve(0).format;
    s.m_curves.freeCurve(1).format.line = -1;
    ASSERT_TRUE(ShowFreeCurves(s, {1}));
    EXPECT_NE(s.m_curves.freeCurve(1).format, s.m_curves.freeCurve(0).format);
}

TEST(FreeCurvesDialog, DeletingCurvesTwoAndFourOfFiveLeavesThreeNumberedEntries)
{
    GraphViewState s = GraphWithFreeCurves(5, Format(1, 0));
    // The input holds 3 twice and 9, which lies beyond the five curves; both the repeat and the
    // stray index are dropped.
    const std::vector<int32_t> strokes = DeletionStrokes(s.m_curves, {3, 1, 3, 9});
    const int32_t first = s.m_curves.StrokeOf({CurveKind::FreeCurve, 0});
    EXPECT_EQ(strokes, (std::vector<int32_t>{first + 3, first + 1})) << "highest first, once each, in the list only";
    // Going from the highest stroke down keeps the remaining numbers valid. If first + 1 went
    // first, c2 would leave, the later curves would move up, and first + 3 would then delete c5
    // instead of c4.
    for (int32_t stroke : strokes)
        s.DeleteCurve(stroke, nullptr, nullptr);
    EXPECT_EQ(FreeCurveEntries(s.m_curves), (std::vector<std::string>{"1\tc1", "2\tc3", "3\tc5"}));

    // The list of strokes is built once, before the first deletion, so its numbers must also hold
    // while the curves disappear one by one.
    for (int32_t stroke : AllDeletionStrokes(s.m_curves))
        s.DeleteCurve(stroke, nullptr, nullptr);
    EXPECT_EQ(s.m_curves.freeCurveCount(), 0);
    EXPECT_EQ(s.m_curves.xDatasetCount(), 0) << "the X dataset goes with its last member";
    EXPECT_EQ(s.m_curves.formulaCount(), 1);
}
