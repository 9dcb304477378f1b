#pragma once
// A graph's data table window as the graph reaches it: the graph tells its
// table what changed, and the table decides when it refills (at its next
// paint, so that many changes cost one refill).
#include "frame/LiveGraph.h"
#include "graph/CurveSet.h"

class GraphDataTable {
public:
    // The graph's data changed: the table is rebuilt from current data. Fit
    // mode 1 fits the columns to the texts, -1 only widens them.
    virtual void RefillTable(int fitMode) = 0;
    // The graph drew its curves anew: a table of the plotted points follows.
    virtual void StrokesRebuilt() = 0;
    // New model data were taken over by the graph (a run's tick, an import).
    virtual void ModelDataTaken(const frame::ModelDataTakeOver& update) = 0;
    // The graph's number or title changed.
    virtual void UpdateTitle() = 0;
    // Brings the table window forward.
    virtual void ActivateTable() = 0;
    // The table shows all stored data, not only the plotted points.
    virtual bool allData() const = 0;
    // Commands 21 and 30: all stored data, or the points the graph plots.
    virtual void ShowAllData() = 0;
    virtual void ShowPlottedDataOnly() = 0;
    // The table window stands open (not minimised) and shows all stored
    // data: a new curve, even a hidden one, can be seen there.
    virtual bool ShowsAllData() const = 0;
    // Curves from `first` to `last` changed: the table refills (one that
    // cannot be seen, once it can), and after the refill a table that is
    // shown scrolls to the first data row of the X column of `first`'s values
    // and then of `last`'s value column (a curve it does not list is passed
    // over).
    virtual void ScrollToCurves(CurveRef first, CurveRef last) = 0;
    // Curve `curve` was computed anew: after the refill that follows, a
    // table that is shown and lists it selects its X column and its value
    // column, and only those, and scrolls to them.
    virtual void SelectCurveColumns(CurveRef curve) = 0;
    // The table window can be seen: shown, not minimised and not hidden
    // behind a maximised window.
    virtual bool Visible() const = 0;
    // The table window is the active window of the main frame.
    virtual bool IsActiveView() const = 0;
    // The graph window closes: the table closes with it.
    virtual void GraphClosing() = 0;

protected:
    ~GraphDataTable() = default;
};
