#pragma once
// How the graph windows, their lines and their data tables reach the one
// point dialog of the program; the dialog's widget implements it and app/
// hands it to each graph window.
#include "graph/PointDialogLinks.h"

#include <string>

class PointDialogPort {
public:
    virtual ~PointDialogPort() = default;
    // The graph's current curve became current, or its current point moved:
    // the dialog shows that point, or hides when the curve has none.
    virtual void ShowCurrentCurve(PointDialogGraph& graph) = 0;
    // A free-form line of the graph became current, or its current vertex
    // moved: the dialog shows the vertex.
    virtual void ShowVertex(PointDialogGraph& graph, FreeLineVertices& line) = 0;
    // A cell of the graph's data table was edited: the dialog takes the
    // cell's X (or Y) value for data point `dataIndex` of curve `item` (the
    // graph's curve number, drawn or not). Returns the reading result (code 0 when the value was
    // taken; otherwise the table reports the cell with the dialog's own
    // message and restores it).
    struct CellResult {
        int code = 0;
        std::string message;
    };
    virtual CellResult EditTableCell(PointDialogGraph& graph, PointTableCells& table, int32_t item, int32_t dataIndex,
                                     bool xColumn) = 0;
    // A paste into a data table handed back its last value: the graphs it
    // changed are computed and redrawn once.
    virtual void EndTablePaste() = 0;
    // The dialog hides when it shows a point of `graph` (its geometry
    // changed, or it goes).
    virtual void HideFor(PointDialogGraph& graph) = 0;
    // The axes or the data of `graph` changed: the point it shows of the
    // graph may be drawn elsewhere or stand for other values now, so it
    // hides; a change that its own typed value made it follows itself.
    virtual void GraphChanged(PointDialogGraph& graph) = 0;
    // The point it shows of `graph` is named or written otherwise now (a
    // function renamed, new number formats): the dialog shows it again.
    virtual void ShowAgain(PointDialogGraph& graph) = 0;
    // A press on a graph or its legend is about to act: a value typed into
    // one of the dialog's edits and not yet taken is taken now. A refused one
    // sets the application's break mark, which spends the press.
    virtual void TakeTypedValue() = 0;
};
