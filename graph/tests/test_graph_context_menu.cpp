/*
 * Checks which menu a hit on the graph leads to and which commands that menu offers.
 * ChooseContextMenuCase turns a hit, made of a stroke number, the stroke counts and the selection,
 * into a menu case and the stroke it applies to. ContextMenuEntries then builds the list from a
 * case and a ContextMenuState. The tests feed the two steps separately, so a failure points to one
 * of them.
 */
#include "graph/GraphContextMenu.h"

#include "graph/GraphCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// 5 curves, 2 straight lines and 3 free-form lines: strokes 0..9.
ContextMenuHit Hit(int32_t stroke)
{
    // The kinds follow from the counts: strokes 0 to 4 are curves, the last three of ten (7 to 9)
    // are free-form lines, and what lies between (5 and 6) are straight lines.
    ContextMenuHit hit;
    hit.stroke = stroke;
    hit.curveCount = 5;
    hit.strokeCount = 10;
    hit.freeLineCount = 3;
    return hit;
}

bool Has(const std::vector<ContextMenuEntry>& entries, int command)
{
    return std::any_of(entries.begin(), entries.end(), [&](const ContextMenuEntry& e) { return e.command == command; });
}

TEST(GraphContextMenu, ChoosesTheMenuForEachHit)
{
    struct Case {
        ContextMenuHit hit;
        ContextMenuCase menu;
        int32_t stroke;
    };
    // One label and one line make two selected objects, so a click inside the group gets the group
    // menu although stroke 2 is a curve.
    ContextMenuHit group = Hit(2);
    group.selectedLabels = 1;
    group.selectedLines = 1;
    group.insideGroup = true;
    ContextMenuHit oneLine = Hit(-4);
    oneLine.selectedLines = 1;
    oneLine.firstSelectedLine = 1;
    oneLine.insideGroup = true;
    // A lone label leads to no menu here, and the stroke is handed back unchanged.
    ContextMenuHit oneLabel = Hit(-4);
    oneLabel.selectedLabels = 1;
    oneLabel.insideGroup = true;
    ContextMenuHit outside = group; // a selection elsewhere does not matter
    outside.insideGroup = false;
    // Negative strokes name places without a stroke: -1 the X edge, -2 the Y edge, -3 the corner,
    // -4 empty space. Numbers outside -4 to 9 give no menu.
    const Case cases[] = {
        {group, ContextMenuCase::ObjectGroup, 2},   {oneLine, ContextMenuCase::SingleFreeLine, 8},
        {oneLabel, ContextMenuCase::None, -4},      {outside, ContextMenuCase::Curve, 2},
        {Hit(-4), ContextMenuCase::EmptySpace, -4}, {Hit(-3), ContextMenuCase::Corner, -3},
        {Hit(-2), ContextMenuCase::YEdge, -2},      {Hit(-1), ContextMenuCase::XEdge, -1},
        {Hit(0), ContextMenuCase::Curve, 0},        {Hit(4), ContextMenuCase::Curve, 4},
        {Hit(5), ContextMenuCase::StraightLine, 5}, {Hit(6), ContextMenuCase::StraightLine, 6},
        {Hit(7), ContextMenuCase::FreeLine, 7},     {Hit(9), ContextMenuCase::FreeLine, 9},
        {Hit(10), ContextMenuCase::None, 10},       {Hit(-5), ContextMenuCase::None, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit.stroke);
        const ContextMenuChoice choice = ChooseContextMenuCase(c.hit);
        EXPECT_EQ(choice.menu, c.menu);
        EXPECT_EQ(choice.stroke, c.stroke);
    }
}

TEST(GraphContextMenu, EmptySpaceEntriesFollowTheGraph)
{
    // A graph that is not a time graph and already has 2000 formulas offers neither a new formula
    // nor a time marker. The mouse is within the plot only in X, so just the vertical line can be
    // added.
    ContextMenuState s;
    s.timeGraph = false;
    s.formulaCount = 2000;
    s.insidePlotX = true;
    std::vector<ContextMenuEntry> e = ContextMenuEntries(ContextMenuCase::EmptySpace, s);
    EXPECT_FALSE(Has(e, graphCmd::Formula));
    EXPECT_FALSE(Has(e, graphCmd::SelectFixedXFunctions));
    EXPECT_FALSE(Has(e, graphCmd::ShowTimeMarker));
    EXPECT_FALSE(Has(e, graphCmd::HideTimeMarker));
    EXPECT_TRUE(Has(e, graphCmd::SelectFunctions));
    EXPECT_TRUE(Has(e, graphCmd::AddVerticalLine));
    EXPECT_FALSE(Has(e, graphCmd::AddHorizontalLine));
    EXPECT_FALSE(Has(e, graphCmd::AddLegendHere));
    EXPECT_FALSE(e.front().separator());

    // The same state is reused with a time graph and one formula fewer, 1999, and now the formula
    // and time marker entries appear.
    s.timeGraph = true;
    s.formulaCount = 1999;
    s.canAddLegend = true;
    s.pasteEntries = true;
    e = ContextMenuEntries(ContextMenuCase::EmptySpace, s);
    EXPECT_TRUE(e.front().separator()); // after the paste entries
    EXPECT_TRUE(Has(e, graphCmd::Formula));
    EXPECT_TRUE(Has(e, graphCmd::SelectFixedXFunctions));
    EXPECT_TRUE(Has(e, graphCmd::ShowTimeMarker));
    EXPECT_TRUE(Has(e, graphCmd::AddLegendHere));
}

TEST(GraphContextMenu, CurveAndLineEntries)
{
    // A default state describes a curve that is not a formula, so the formula commands are left
    // out.
    ContextMenuState s;
    const auto curve = ContextMenuEntries(ContextMenuCase::Curve, s);
    EXPECT_FALSE(Has(curve, graphCmd::CopyFormula));
    EXPECT_EQ(curve.back().command, graphCmd::DeleteCurve);
    // For a formula the list starts with the command that edits it, and cutting becomes possible.
    s.formulaCurve = true;
    const auto formula = ContextMenuEntries(ContextMenuCase::Curve, s);
    EXPECT_EQ(formula.front().command, graphCmd::Formula);
    EXPECT_TRUE(Has(formula, graphCmd::CutFormula));
    EXPECT_EQ(ContextMenuEntries(ContextMenuCase::XEdge, s).size(), 1u); // no curve to rescale
    s.timeMarkerLine = true;
    EXPECT_TRUE(Has(ContextMenuEntries(ContextMenuCase::StraightLine, s), graphCmd::HideTimeMarker));
    EXPECT_TRUE(ContextMenuEntries(ContextMenuCase::None, s).empty());
    const auto legend = LegendMenuEntries(false);
    EXPECT_EQ(legend.back().command, graphCmd::DeleteLegend);
}

} // namespace
