/*
 * Checks how a graph and its data table stay in step through GraphTableLink, which keeps the
 * table's record and its active flag in the GraphViewState. A fake table counts the calls it gets,
 * so the tests can tell a refill from a scroll and from no notice at all. A table has to be
 * attached before notices reach it; without one, the calls do nothing.
 */
#include "graph/GraphTableLink.h"
#include "graph/ModelFunctionChoice.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A table that records what the graph told it.
class RecordingTable : public GraphDataTable {
public:
    // The tests set these two flags directly to put the table into a mode; the lists and the
    // counter below collect what the link asked for.
    bool allDataMode = false;
    bool standsOpen = true;
    std::vector<int> refills;
    std::vector<std::pair<CurveRef, CurveRef>> scrolls;
    int closings = 0;

    void RefillTable(int fitMode) override { refills.push_back(fitMode); }
    void StrokesRebuilt() override { }
    void ModelDataTaken(const frame::ModelDataTakeOver&) override { }
    void UpdateTitle() override { }
    void ActivateTable() override { }
    bool allData() const override { return allDataMode; }
    void ShowAllData() override { allDataMode = true; }
    void ShowPlottedDataOnly() override { allDataMode = false; }
    bool ShowsAllData() const override { return standsOpen && allDataMode; }
    void ScrollToCurves(CurveRef first, CurveRef last) override { scrolls.emplace_back(first, last); }
    void SelectCurveColumns(CurveRef curve) override { scrolls.emplace_back(curve, curve); }
    bool Visible() const override { return standsOpen; }
    bool IsActiveView() const override { return false; }
    void GraphClosing() override { ++closings; }
};

TEST(GraphTableLink, ATableThatGoesLeavesNoRecordOfAnOpenTableAndAStaleOneLeavesTheLinkAlone)
{
    GraphViewState state;
    GraphTableLink link(state);
    RecordingTable old, current;
    WKSDATA record;
    record.orderCounter = 4;
    link.Attach(current);
    link.StoreRecord(record);
    link.SetActive(true);

    // The old table is not the attached one, so its leaving must not clear the record and the flag
    // that now belong to its successor.
    link.Detach(old);
    EXPECT_EQ(link.table(), &current) << "a table that was replaced goes later than its successor came";
    EXPECT_EQ(state.m_tableState.orderCounter, 4);
    EXPECT_EQ(state.m_tableActive, 1);

    link.Detach(current);
    EXPECT_EQ(link.table(), nullptr);
    // An order counter of -1 marks that no table is open; the stored 4 must not outlive the table.
    EXPECT_EQ(state.m_tableState.orderCounter, -1);
    EXPECT_EQ(state.m_tableActive, 0);
}

TEST(GraphTableLink, TheGraphClosingClosesItsTableOnce)
{
    GraphViewState state;
    GraphTableLink link(state);
    RecordingTable table;
    link.Attach(table);
    link.CloseWithGraph();
    // The first call has already dropped the table, so this one finds nothing to close.
    link.CloseWithGraph();
    EXPECT_EQ(table.closings, 1);
    EXPECT_EQ(link.table(), nullptr);
    EXPECT_FALSE(link.Activate());
}

TEST(GraphTableLink, NewCurvesAreSeenWithoutANoticeOnlyInTheActiveOpenTableOfAllData)
{
    struct Case {
        bool allData, open, active, seen;
    };
    // Only the first case meets all three conditions; each of the others turns off exactly one.
    for (const Case c : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                         Case{true, true, false, false}}) {
        GraphViewState state;
        GraphTableLink link(state);
        EXPECT_FALSE(link.ShowsNewCurves()) << "no table";
        RecordingTable table;
        table.allDataMode = c.allData;
        table.standsOpen = c.open;
        link.Attach(table);
        link.SetActive(c.active);
        EXPECT_EQ(link.ShowsNewCurves(), c.seen) << c.allData << c.open << c.active;
    }
}

TEST(GraphTableLink, OnlyATableOfAllDataRefillsAfterChangesThatLeaveThePlottedPoints)
{
    GraphViewState state;
    state.m_isTimeGraph = 1;
    GraphTableLink link(state);
    link.RefillIfAllData();
    link.FollowModelFunctionChoice({});
    RecordingTable table;
    link.Attach(table);
    ApplyModelFunctionChoice(state, {1, 2}, 4);

    link.RefillIfAllData();
    ApplyModelFunctionChoice(state, {1}, 4);
    // The argument is the list before the change, while the state already holds the new one.
    link.FollowModelFunctionChoice({1, 2});
    EXPECT_TRUE(table.refills.empty()) << "a table of the plotted points follows the strokes";

    table.allDataMode = true;
    link.RefillIfAllData();
    link.FollowModelFunctionChoice({1, 2});
    EXPECT_EQ(table.refills, (std::vector<int>{1, 1})) << "a choice that only takes a function away";
    link.FollowModelFunctionChoice({1});
    EXPECT_EQ(table.refills.size(), 2u) << "the list stayed as it was";

    // Function 3 is new, at position 1 of {1, 3}. An added function leads to a scroll, and the
    // number of refills stays at 2.
    ApplyModelFunctionChoice(state, {1, 3}, 4);
    link.FollowModelFunctionChoice({1});
    ASSERT_EQ(table.scrolls.size(), 1u);
    EXPECT_EQ(table.scrolls[0].first, (CurveRef{CurveKind::ModelFunction, 1}));
    EXPECT_EQ(table.refills.size(), 2u) << "the scroll follows the table's own refill";
}

} // namespace
