// "Curve format and name": what it shows of each kind of curve, its boxes,
// and OK storing name, look, points and links into the graph.
#include "frame/testing/FakeNumberEdit.h"
#include "graph/CurveFormatDialogLogic.h"
#include "graph/CurveRelink.h"
#include "graph/GraphStrings.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace graph;

namespace {

constexpr int32_t kWidths[] = {1, 2, 3};

using FakeEdit = frame::FakeNumberEdit;

// A format that counts as plotted: with neither line nor symbols the fixture's curves would be
// hidden from the start. The 100 points match the default entry of Ok.
CURVEFORMAT Plotted()
{
    CURVEFORMAT f;
    f.line = 1;
    f.maxPoints = 100;
    f.legend = 1;
    return f;
}

// A time graph with model functions 0 and 2 of 3 shown, one model curve,
// formulas 0 and 1 on X dataset 0 with free curve 0, and formula 2 on the
// times.
struct CurveFormatFixture : ::testing::Test {
    GraphViewState s;
    FakeModelData data;
    void SetUp() override
    {
        RegisterGraphStrings();
        s.m_isTimeGraph = 1;
        // -1 means that the curves on the times have no common maximum, so the box for it starts
        // cleared.
        s.m_modelMaxPoints = -1;
        data.times = {0, 1, 2};
        data.timeFunctions = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
        data.timeFunctionNames = {"a", "b", "c"};
        s.m_curves.SetModelFamily(3);
        s.m_curves.ShowModelFunctions({0, 2});
        // Function 1, which is not shown, gets a format too, since a test opens it as ~1.
        for (int32_t f = 0; f < 3; ++f)
            s.m_curves.modelFunction(f).format = Plotted();
        ModelCurve curve;
        curve.format = Plotted();
        SetFixedText(curve.curve.name, "n (x = 1)");
        s.m_curves.InsertModelCurve(0, curve);
        // The result is the index of the new X dataset. A free curve stores that index as its
        // link, a formula its complement: dataset 0 is 0 for the free curve and ~0 = -1 for a
        // formula.
        const int32_t k = testcurves::AddFreeCurves(s.m_curves, {1, 2, 3}, 1, {}, Plotted());
        s.m_curves.xDataset(k).name = "depth";
        for (int32_t j = 0; j < 2; ++j) {
            FormulaCurve f;
            f.xLink = ~k;
            f.format = Plotted();
            f.eqData.name = "f" + std::to_string(j);
            s.m_curves.AppendFormula(std::move(f), true);
        }
        FormulaCurve onTimes;
        onTimes.format = Plotted();
        s.m_curves.AppendFormula(std::move(onTimes), true);
    }
    // Opens the dialog on a stroke number, or on ~f for a model function f that is not shown and
    // so has no stroke. The result of SubjectOf is dereferenced at once, so the index must name a
    // curve.
    CurveFormatDialogLogic Open(int32_t index)
    {
        return CurveFormatDialogLogic(s, data, *SubjectOf(s, index), kWidths, 3);
    }
    // Plays the OK button: the points entry is read into the dialog first, then ApplyCurveFormat
    // stores what the dialog holds. The check is an EXPECT because a function that returns a value
    // cannot use ASSERT.
    CurveFormatOutcome Ok(CurveFormatDialogLogic& dialog, const std::string& points = "100")
    {
        FakeEdit edit;
        edit.text = points;
        EXPECT_TRUE(dialog.ReadPoints(edit, nullptr, nullptr));
        return ApplyCurveFormat(s, data, dialog, {"t (s)", false});
    }
};

// Strokes: model functions 0-1, model curve 2, formulas 3-5, free curve 6.
TEST_F(CurveFormatFixture, EachKindShowsItsIdentifiersAndTakesNameLookAndPoints)
{
    struct Case {
        int32_t index;
        const char* curveId;
        const char* setId;
        const char* name;
    };
    // Identifiers count from 1 and follow the function number, not the stroke: stroke 1 shows
    // function 2, hence FT3.
    const Case cases[] = {
        {0, "FT1", "t", "a"},          {1, "FT3", "t", "c"},  {~1, "FT2", "t", "b"},
        {2, "FTX1", "t", "n (x = 1)"}, {3, "F1", "X1", "f0"}, {6, "FC1", "X1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curveId);
        CurveFormatDialogLogic dialog = Open(c.index);
        EXPECT_EQ(dialog.curveId(), c.curveId);
        EXPECT_EQ(dialog.setId(), c.setId);
        EXPECT_EQ(dialog.values().name, c.name);
        EXPECT_EQ(dialog.points(), 100);
        dialog.values().name = std::string("renamed ") + c.curveId;
        dialog.values().nameEdited = true;
        dialog.values().format.color = 4;
        dialog.values().format.width = 2;
        const CurveFormatOutcome out = Ok(dialog, "250");
        EXPECT_TRUE(out.nameChanged);
        EXPECT_TRUE(out.pointsChanged);
        // A second dialog reads the graph afresh, so the values seen here were stored and not just
        // held by the first.
        CurveFormatDialogLogic again = Open(c.index);
        EXPECT_EQ(again.values().name, std::string("renamed ") + c.curveId);
        EXPECT_EQ(again.values().format.color, 4);
        EXPECT_EQ(again.values().format.width, 2);
        EXPECT_EQ(again.points(), 250);
    }
    // A model function's name is kept in the model data, not in the graph.
    EXPECT_EQ(data.timeFunctionNames[1], "renamed FT2");
}

TEST_F(CurveFormatFixture, PointsOutsideTwoTo100001AreRefusedWithTheirTitle)
{
    // Both ends of the range are accepted, and a fraction is cut off: 37.9 gives 37.
    const std::pair<const char*, bool> entries[] = {{"1", false},      {"2", true},    {"100001", true},
                                                    {"100002", false}, {"abc", false}, {"37.9", true}};
    for (const auto& [text, accepted] : entries) {
        SCOPED_TRACE(text);
        ScriptedMessageBoxes boxes;
        CurveFormatDialogLogic dialog = Open(3);
        FakeEdit edit;
        edit.text = text;
        EXPECT_EQ(dialog.ReadPoints(edit, nullptr, nullptr), accepted);
        EXPECT_EQ(boxes.shown.size(), accepted ? 0u : 1u);
        if (!accepted) {
            EXPECT_NE(boxes.shown[0].text.find("Maximum number of points"), std::string::npos) << boxes.shown[0].text;
        }
    }
    CurveFormatDialogLogic dialog = Open(3);
    FakeEdit edit;
    edit.text = "37.9";
    ASSERT_TRUE(dialog.ReadPoints(edit, nullptr, nullptr));
    EXPECT_EQ(dialog.enteredPoints(), 37);
}

TEST_F(CurveFormatFixture, TheCommonMaximumBoxGivesTheCurvesMaximumToItsWholeSet)
{
    s.m_modelMaxPoints = -1;
    CurveFormatDialogLogic dialog = Open(5); // formula 2 on the times
    EXPECT_FALSE(dialog.values().sameAbscissas);
    dialog.values().sameAbscissas = true;
    // Formula 2 lies on the times, so 60 becomes their common maximum and reaches function 1,
    // though not shown, and model curve 0; formula 0 belongs to X1 and keeps 100.
    Ok(dialog, "60");
    EXPECT_EQ(s.m_modelMaxPoints, 60);
    EXPECT_EQ(s.m_curves.modelFunction(1).format.maxPoints, 60);
    EXPECT_EQ(s.m_curves.modelCurve(0).format.maxPoints, 60);
    EXPECT_EQ(s.m_curves.formula(0).format.maxPoints, 100); // on X1

    CurveFormatDialogLogic clear = Open(0);
    EXPECT_TRUE(clear.values().sameAbscissas);
    clear.values().sameAbscissas = false;
    // With the box cleared, 70 is not passed on: model curve 0 keeps its 60.
    Ok(clear, "70");
    EXPECT_EQ(s.m_modelMaxPoints, -1);
    EXPECT_EQ(s.m_curves.modelCurve(0).format.maxPoints, 60);
}

TEST_F(CurveFormatFixture, UnlinkBoxesFixEachOtherAndOnlyLinkedCurvesOfferThem)
{
    CurveFormatDialogLogic dialog = Open(3);
    // Asks the dialog for its controls at each call, so each check sees the effect of the last
    // SetUnlinkAll.
    auto link = [&](LinkControl c) { return dialog.controls().link[static_cast<size_t>(c)]; };
    EXPECT_TRUE(link(LinkControl::UnlinkThis));
    // Unlinking all includes this curve, so its own box is ticked and locked; clearing the box
    // undoes both.
    dialog.SetUnlinkAll(true);
    EXPECT_TRUE(dialog.values().unlinkThis);
    EXPECT_FALSE(link(LinkControl::UnlinkThis));
    EXPECT_FALSE(link(LinkControl::SameAbscissas));
    dialog.SetUnlinkAll(false);
    EXPECT_FALSE(dialog.values().unlinkThis);
    EXPECT_TRUE(link(LinkControl::UnlinkThis));

    // A model function cannot be unlinked from the times, but it can share their maximum.
    CurveFormatDialogLogic model = Open(0);
    EXPECT_FALSE(model.controls().link[static_cast<size_t>(LinkControl::UnlinkAll)]);
    EXPECT_TRUE(model.controls().link[static_cast<size_t>(LinkControl::SameAbscissas)]);
    // With a point count of its own the formula leaves the times: its set is X without a number,
    // points() gives 40 instead of the format's 100, and no link box applies.
    s.m_curves.formula(2).eqData.ownPointCount = 40;
    CurveFormatDialogLogic ownGrid = Open(5);
    EXPECT_EQ(ownGrid.setId(), "X");
    EXPECT_EQ(ownGrid.points(), 40);
    for (bool enabled : ownGrid.controls().link)
        EXPECT_FALSE(enabled);
    EXPECT_TRUE(ownGrid.controls().writeValuesShown);
    EXPECT_FALSE(model.controls().writeValuesShown);
}

TEST_F(CurveFormatFixture, UnlinkAllLeavesTheFirstCurveInTheSetAndGivesTheOthersCopies)
{
    CurveFormatDialogLogic dialog = Open(4); // formula 1 of X1
    dialog.SetUnlinkAll(true);
    const CurveFormatOutcome out = Ok(dialog);
    EXPECT_TRUE(out.relinked);
    // Dataset 0 stays with formula 0, the first in the set, although formula 1 was opened; formula
    // 1 gets dataset 1 and the free curve dataset 2.
    EXPECT_EQ(s.m_curves.xDatasetCount(), 3);
    EXPECT_EQ(s.m_curves.formula(0).xLink, ~0);
    EXPECT_EQ(s.m_curves.formula(1).xLink, ~1);
    EXPECT_EQ(s.m_curves.freeCurve(0).xLink, 2);
    EXPECT_EQ(s.m_curves.xDataset(2).values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(s.m_curves.xDataset(0).members, std::vector<int32_t>{0});
}

TEST_F(CurveFormatFixture, UnlinkThisGivesOnlyThisCurveASet)
{
    CurveFormatDialogLogic dialog = Open(6); // the free curve
    dialog.SetUnlinkThis(true);
    EXPECT_TRUE(Ok(dialog).relinked);
    EXPECT_EQ(s.m_curves.freeCurve(0).xLink, 1);
    // Formulas 0 and 1 stay together in dataset 0.
    EXPECT_EQ(s.m_curves.xDataset(0).members.size(), 2u);
}

TEST_F(CurveFormatFixture, HidingAndShowingAFormulaFollowsTheShownCurves)
{
    CurveFormatDialogLogic hide = Open(4);
    // Formula 1 has no symbols, so without its line nothing of it is drawn and it counts as
    // hidden.
    hide.SetConnect(false);
    EXPECT_FALSE(hide.controls().pickers[0]); // no line, no symbols: no colour
    CurveFormatOutcome out = Ok(hide);
    EXPECT_TRUE(out.hiddenAfter && !out.hiddenBefore);
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{3, 0, 2}));

    CurveFormatDialogLogic show = Open(4);
    show.SetSymbols(true);
    EXPECT_TRUE(show.controls().pickers[3]);
    EXPECT_FALSE(show.controls().pickers[1]); // width needs the line
    out = Ok(show);
    EXPECT_FALSE(out.hiddenAfter);
    // Formula 1 returns to its place between 0 and 2 rather than to the end.
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{3, 0, 1, 2}));
}

TEST_F(CurveFormatFixture, TypedNamesAreCutToTheirFields)
{
    CurveFormatDialogLogic dialog = Open(2);
    // The name has 2004 characters; a model curve's fixed field holds 1003 and a NUL.
    dialog.values().name = std::string(2000, 'x') + "%s%n";
    dialog.values().nameEdited = true;
    Ok(dialog);
    EXPECT_EQ(FixedTextView(s.m_curves.modelCurve(0).curve.name).size(), 1003u);
}

TEST_F(CurveFormatFixture, TheSolidNoteShowsForWideDashedLines)
{
    // controls() follows direct changes of values(): the same dashed style needs the note at width
    // index 2 but not at 0.
    CurveFormatDialogLogic dialog = Open(3);
    dialog.values().format.width = 2;
    dialog.values().format.style = 1;
    EXPECT_TRUE(dialog.controls().solidNote);
    dialog.values().format.width = 0;
    EXPECT_FALSE(dialog.controls().solidNote);
}

} // namespace

#include "graph/GraphTitleEntry.h"

namespace {

TEST(GraphTitleEntry, CaptionNumbersFromOneAndNamesAreCutTo499Characters)
{
    // The argument counts graphs from 0, so 2 is the third graph.
    EXPECT_EQ(GraphTitleCaption(2), "Title of graph No. 3");
    EXPECT_EQ(GraphTitleFromEntry(""), "");
    // An entry ends at its first line break; the rest is dropped.
    EXPECT_EQ(GraphTitleFromEntry("Current\nsecond line"), "Current");
    EXPECT_EQ(GraphTitleFromEntry(std::string(600, 'a') + "%s").size(), 499u);
}

} // namespace
