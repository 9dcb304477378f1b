#pragma once
// A graph's link to its data table window: which table is open for the
// graph, the record the graph keeps of it, whether it is the active window,
// and what the graph tells it after a change. Every change the graph makes
// reaches its table through here, so a graph without a table skips them all
// in one place.
#include "graph/CurveSet.h"
#include "graph/GraphDataTable.h"
#include "graph/GraphViewState.h"

#include <cstdint>
#include <vector>

class GraphTableLink {
public:
    explicit GraphTableLink(GraphViewState& state)
        : m_state(state)
    {
    }

    // The open table, null while the graph has none.
    GraphDataTable* table() const { return m_table; }
    // The table window opened for this graph registers itself; it leaves
    // when its window goes: the graph then keeps no record of an open
    // table (order counter -1) and the table is not its active window.
    void Attach(GraphDataTable& table) { m_table = &table; }
    void Detach(const GraphDataTable& table);
    // The graph window closes: the table closes with it.
    void CloseWithGraph();
    // The state of the table window that the graph's record carries.
    void StoreRecord(const WKSDATA& record) { m_state.m_tableState = record; }
    // The table window became, or stopped being, the active window.
    void SetActive(bool active) { m_state.m_tableActive = active ? 1 : 0; }

    // Brings the table forward; false when there is none to bring.
    bool Activate();
    // Commands 21 and 30 on the table: all stored data or the plotted points.
    void ShowAllData(bool allData);
    bool ListsAllData() const { return m_table && m_table->allData(); }
    // The table window stands open and shows all data.
    bool ShowsAllData() const { return m_table && m_table->ShowsAllData(); }
    // The table shows all data and was the active window last (also while
    // a dialog opened from it is up): new curves, even hidden ones, are
    // seen there without a notice.
    bool ShowsNewCurves() const { return ShowsAllData() && m_state.m_tableActive != 0; }

    // The graph's data changed: the table is rebuilt (fit mode as
    // GraphDataTable::RefillTable takes it).
    void Refill(int fitMode = 1);
    // The same for a table of all data only: one of the plotted points
    // follows the graph's strokes by itself.
    void RefillIfAllData();
    // The graph drew its curves anew, took new model data, or its number
    // or title changed.
    void StrokesRebuilt();
    void ModelDataTaken(const frame::ModelDataTakeOver& update);
    void TitleChanged();
    // New formulas or free curves (`kind`) from `first` to `last`: the table
    // scrolls to those it lists after its refill.
    void ShowNewCurves(CurveKind kind, int32_t first, int32_t last);
    // The shown model functions were `shownBefore` until a choice: the table
    // scrolls to those the choice brought in, and a table of all data
    // follows any change of the list, one that only takes functions away too.
    void FollowModelFunctionChoice(const std::vector<int32_t>& shownBefore);
    // Curves from `first` to `last` changed: the table scrolls to them.
    void ScrollToCurves(CurveRef first, CurveRef last);
    // Curve `curve` was computed anew: the table selects its two columns.
    void SelectCurveColumns(CurveRef curve);

private:
    GraphViewState& m_state;
    GraphDataTable* m_table = nullptr;
};
