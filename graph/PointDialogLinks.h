#pragma once
// What the point dialog works through: the graph it shows a point of, the
// vertices of a free-form line, the cells of the graph's data table, and the
// refresh of every graph after a typed value changed data. Each is narrow so
// that the dialog's rules run in tests with fakes; the graph window, the
// line editing, the data table window and the program implement them.
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <string>

class CurrentCurve;
class GraphModelData;
class StrokeList;
struct GraphViewState;

// The graph whose point the dialog shows.
class PointDialogGraph {
public:
    virtual ~PointDialogGraph() = default;
    virtual GraphViewState& state() = 0;
    // The graph's strokes for the present client size.
    virtual const StrokeList& strokes() = 0;
    virtual CurrentCurve& currentCurve() = 0;
    virtual GraphModelData& modelData() = 0;
    // The cross marker on client point `at` (`keep`: the marker keeps its
    // form while it stays visible), and hidden.
    virtual void ShowPointMarker(PixelPoint at, bool keep) = 0;
    virtual void HidePointMarker() = 0;
    // The legend shows no curve as selected.
    virtual void ClearLegendSelection() = 0;
    // The legend selects the row of the curve drawn as stroke `stroke`, or
    // no row when it does not list it; nothing without a legend.
    virtual void SelectLegendRow(int32_t stroke) = 0;
    // A free-form line being drawn in the graph ends where the mouse cursor
    // is, as a right click there ends it; nothing while none is drawn.
    virtual void EndLineDrawing() = 0;
    // Ctrl+C and Ctrl+X in the dialog: the current curve copied to the
    // clipboard, or cut.
    virtual void CopyCurrentCurve(bool cut) = 0;
    // The same keys while the dialog shows a vertex: the free-form line
    // whose shape is edited copied, or cut.
    virtual void CopyCurrentLine(bool cut) = 0;
};

// The vertices of one free-form line, in client pixels of its graph.
class FreeLineVertices {
public:
    virtual ~FreeLineVertices() = default;
    // Vertices of the line; while it is being drawn the moving end counts.
    virtual int32_t VertexCount() const = 0;
    virtual int32_t currentVertex() const = 0;
    // Vertex `vertex` becomes the current one (the editing highlight follows).
    virtual void SetCurrentVertex(int32_t vertex) = 0;
    virtual PixelPoint Vertex(int32_t vertex) const = 0;
    // Puts vertex `vertex` on `to`: while the line's shape is edited only
    // that vertex moves, otherwise the whole line.
    virtual void MoveVertex(int32_t vertex, PixelPoint to) = 0;
    // While the line's shape is edited the dialog drags the current vertex
    // from the keyboard: MoveVertex then moves the dragged vertex only, and
    // the line takes it at the end. False when the shape is not edited.
    virtual bool BeginKeyboardDrag() = 0;
    virtual void EndKeyboardDrag() = 0;
    // A vertex handle is being dragged with the mouse.
    virtual bool MouseDragsVertex() const = 0;
    // The editing of the line's shape ends: its handles go.
    virtual void EndShapeEditing() = 0;
};

// A change of the X value of a table row that a paste into the data table
// keeps until the paste ends.
struct PendingXChange {
    int32_t column = 0;    // the table's X column
    int32_t dataIndex = 0; // the data point's index
    int32_t row = 0;       // the grid row
    double x = 0.0;        // the new X in data units
};

// The data table of the dialog's graph, in which the dialog edits a cell.
class PointTableCells {
public:
    virtual ~PointTableCells() = default;
    // The grid row and the X and Y columns that show data point `dataIndex`
    // of curve `item` (the graph's curve number); false when the table shows
    // none.
    virtual bool GetTableCell(int32_t item, int32_t dataIndex, int32_t& row, int32_t& xColumn,
                              int32_t& yColumn) const = 0;
    virtual std::string CellText(int32_t row, int32_t column) const = 0;
    // The table binds the dialog to the cells being edited: the dialog then
    // leaves the table's cells and its own fields alone after a cell edit.
    virtual bool bindsEditedCells() const = 0;
    // The table makes the point of an edited cell the graph's current point
    // of its curve (a table of the plotted points), or leaves the graph's
    // selection alone (a table of all data).
    virtual bool selectsEditedPoint() const = 0;
    // A paste into the table is setting cells.
    virtual bool pasting() const = 0;
    // The table hands back the pending X changes of a paste: the value of
    // the one being handed back, in data units.
    virtual bool handingBackPending() const = 0;
    virtual double PendingX() const = 0;
    // Keeps an X change of a paste until the paste ends.
    virtual void AddPendingX(const PendingXChange& change) = 0;
};

// What a typed value changed.
struct PointDataChange {
    enum class What {
        StoredTime,              // a stored time value (time graphs)
        NodeCoordinate,          // a node of layer `index` at stored time `timeIndex`
        TimeFunctionValue,       // f(t) function `index`
        CoordinateFunctionValue, // f(x,t) function `index` at stored time `timeIndex`
        XDatasetValue,           // user X dataset `index` of the graph
        FreeCurveValue,          // free curve `index` of the graph
    };
    What what = What::StoredTime;
    int32_t index = 0;
    int32_t timeIndex = -1;
    // A paste into the data table hands its changes back one by one: the
    // graphs are only marked, the table redraws them after the last one.
    bool deferRedraw = false;
};

// Brings every graph that shows changed data up to date: formulas that read
// the data computed anew, f(x=const,t) curves read anew, graphs redrawn and
// their data tables refilled. Called after the data lock was released.
class PointDataRefresh {
public:
    virtual ~PointDataRefresh() = default;
    virtual void DataChanged(PointDialogGraph& graph, const PointDataChange& change) = 0;
    // A paste into a data table ended: the changes it deferred are brought
    // up to date, each once.
    virtual void FinishDeferredChanges() = 0;
};
