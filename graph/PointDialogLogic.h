#pragma once
// The rules of the point dialog "Point number and coordinates": which point
// it shows (a data point of the current curve, a vertex of a free-form line,
// or a cell of the data table), the texts of its fields, the stepping keys,
// and what a typed number or coordinate changes. The widget in
// graph/ui/PointDialog only wires its edits to these operations.
#include "graph/PointDialogLinks.h"

#include <optional>
#include <string>

class CStroke;

namespace graph {

enum class PointKind { None, ModelFunction, FixedX, Formula, FreeCurve, Vertex };

// The texts and states of the dialog's fields.
struct PointFields {
    std::string count;  // "/ N"
    std::string number; // the point's number, from 1
    std::string x;
    std::string y;
    bool xReadOnly = false;
    bool yReadOnly = false;
    std::string title; // the name of the curve, or what the vertex belongs to
};

// The project's number formats: [0] for double-precision data, [1] for
// single precision.
struct PointNumberFormats {
    std::string doubleData = "%.15g";
    std::string floatData = "%.7g";
};

// The keys that step through the points.
enum class PointStep { Previous, Next, First, Last };

class PointDialogLogic {
public:
    PointDialogLogic(PointDataRefresh& refresh, PointNumberFormats formats);
    // The project's formats changed.
    void SetNumberFormats(PointNumberFormats formats) { m_formats = std::move(formats); }

    // Binds the dialog to the graph's current curve and its current point.
    void BindCurve(PointDialogGraph& graph);
    // Binds the dialog to curve `item` (a selection number) of the graph and
    // its current point: the curve it shows stays when the graph's current
    // curve changes.
    void BindCurve(PointDialogGraph& graph, int32_t item);
    // Binds the dialog to a free-form line of the graph and its current vertex.
    void BindVertex(PointDialogGraph& graph, FreeLineVertices& line);
    // Binds the dialog to the data table's cell of data point `dataIndex` of
    // curve `item` (the graph's curve number, drawn or not).
    void BindTableCell(PointDialogGraph& graph, PointTableCells& table, int32_t item, int32_t dataIndex);
    // The cell's edit is over: the dialog stays at that data point of that
    // curve, whatever the graph's current curve and point, and takes typed
    // values from its own fields again.
    void LeaveTableCell();
    void Unbind();
    PointDialogGraph* graph() const { return m_graph; }
    bool tableMode() const { return m_table != nullptr; }
    // The selection number of the curve or line bound.
    int32_t item() const { return m_item; }
    // The dialog stays at a data point a table's cell chose.
    bool pinned() const { return m_pinned; }
    bool vertexMode() const { return m_line != nullptr; }

    // Finds the point from the binding; false when there is none to show
    // (the caller hides the dialog and the marker).
    bool Resolve();
    // The fields of the resolved point.
    PointFields Fields() const;
    PointKind kind() const { return m_kind; }
    int32_t pointCount() const { return m_pointCount; }
    int32_t dataIndex() const { return m_dataIndex; }
    // The client point of the shown point, for the cross marker; none when
    // the point is not drawn.
    std::optional<PixelPoint> MarkerPoint() const;

    // A typed point number: true when it was read (a number beyond the ends
    // takes the nearest end); the dialog then shows that point.
    bool TypeNumber(const std::string& text);
    // Steps to another point (wrapping around at the ends).
    void Step(PointStep step);
    // Up and Down: the curve above or below at the current X becomes the
    // current one; false when there is none with points.
    bool SelectAdjacentCurve(bool down);

    // A coordinate from the X or Y edit. `typed`: the user typed it, so a
    // refusal is reported in a message box (else a vertex coordinate out of
    // range takes the limit). True when the value was applied. In table mode
    // the value is read from the table's cell without messages and
    // readResult() tells the table whether it was taken. Outside table mode
    // a refused value sets the break mark: the press that took the focus
    // from the edit does nothing in the graph.
    bool ApplyX(const std::string& text, bool typed);
    bool ApplyY(const std::string& text, bool typed);
    // The application's break mark (see ApplyX); none in tests that leave it.
    void SetBreakMark(int32_t* mark) { m_breakMark = mark; }
    int readResult() const { return m_readResult; }
    // The reader's message of a refused value in table mode.
    const std::string& readMessage() const { return m_readMessage; }

    // Ctrl+Left/Right and Ctrl+Up/Down: the coordinate moves by 0.5 % of its
    // axis range (on a logarithmic Y axis by that part of its decades) and is
    // applied at once. False when the edit is read-only or nothing changed.
    bool NudgeX(int direction);
    bool NudgeY(int direction);

    // Ctrl pressed in the dialog: a keyboard drag begins. While a free-form
    // line's shape is edited its current vertex is then dragged from the
    // keys: Ctrl with the arrows moves it, the line keeps its old shape until
    // Ctrl is released, and the cross marks the vertex.
    void BeginKeyboardDrag();
    // Ctrl released, or an edit took the focus: the line takes the dragged
    // vertex and the cross goes.
    void EndKeyboardDrag();
    bool keyboardDrag() const { return m_keyboardDrag; }
    // A vertex handle is dragged with the mouse: the keys wait.
    bool mouseDragsVertex() const { return m_line && m_line->MouseDragsVertex(); }

    // Vertex limits from the graph's geometry and a screen of the given size.
    void ComputeVisibleLimits(int screenWidth, int screenHeight);

    // The dialog became the active window: the legend selects the row of the
    // curve whose point it shows.
    void Activated();
    // The dialog lost the activation; `hides`: towards the main frame or one
    // of its windows while no value is being applied. A line being drawn in
    // the graph ends at the mouse cursor either way. When the dialog hides,
    // the marker and the legend selection go, unless it served the table.
    // A vertex dragged from the keyboard is dropped where it stands either
    // way; when the dialog hides, the editing of the line's shape ends too.
    void Deactivated(bool hides);

private:
    const CStroke* Stroke() const;
    bool ResolveCurve();
    bool ResolveVertex();
    int32_t CountOfCurve() const;
    // The data X and Y values of data point i of the bound curve.
    double DataX(int32_t i) const;
    double DataY(int32_t i) const;
    bool XInSinglePrecision() const;
    bool YInSinglePrecision() const;
    double XMultiplier() const;
    double YMultiplier() const;
    std::string Format(double value, bool singlePrecision) const;
    // The name of the curve or "Free-form line", for the dialog's title.
    std::string Title() const;
    // A coordinate applied without the break mark: the keys apply through
    // these, and no press follows them.
    bool ApplyXValue(const std::string& text, bool typed);
    bool ApplyYValue(const std::string& text, bool typed);
    // Sets the break mark after a refusal outside table mode.
    bool MarkRefusal(bool applied);
    // Applying read values.
    bool ReadDataX(const std::string& text, bool typed, double& x);
    bool ReadVertexCoordinate(const std::string& text, bool typed, bool xAxis, double& value);
    bool ApplyDataX(double x, bool deferRedraw);
    bool ApplyDataY(double y, bool deferRedraw);
    void ApplyVertex();
    void Refresh(const PointDataChange& change);
    void FollowAppliedPoint();
    // The plotted point that shows data point `dataIndex` (of the two around
    // it, the one nearer in X when it is not plotted); -1 without a stroke.
    int32_t StrokePointOf(int32_t dataIndex) const;
    void SelectStrokePointOf(int32_t dataIndex);
    PixelPoint ClientPointOf(double x, double y) const;
    void SetFromClientPoint(PixelPoint at);
    std::string CellText(bool xColumn) const;

    PointDataRefresh& m_refresh;
    PointNumberFormats m_formats;
    PointDialogGraph* m_graph = nullptr;
    FreeLineVertices* m_line = nullptr;
    PointTableCells* m_table = nullptr;
    // Bound through the table: m_item and m_dataIndex name the point.
    bool m_pinned = false;

    PointKind m_kind = PointKind::None;
    int32_t m_item = -1;      // the stroke number of the curve
    int32_t m_kindIndex = -1; // index within its kind (function number for model functions)
    int32_t m_nodeLayer = -1;
    int32_t m_stepCount = 0;
    int32_t m_pointCount = 0;
    int32_t m_dataIndex = 0;
    int32_t m_strokePoint = -1;
    int m_readResult = 0;
    std::string m_readMessage;
    int32_t* m_breakMark = nullptr;
    bool m_keyboardDrag = false;
    // The keyboard drag moves a vertex of the line whose shape is edited.
    bool m_vertexDragged = false;
    double m_x = 0.0;
    double m_y = 0.0;
    // Limits of typed vertex coordinates, in display units.
    double m_xMin = -1e153, m_xMax = 1e153, m_yMin = -1e153, m_yMax = 1e153;
};

} // namespace graph
