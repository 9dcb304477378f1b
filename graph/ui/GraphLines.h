#pragma once
// The lines of one graph window: the drawing tools' commands (the text
// label's too) and the context-menu commands that add vertical, horizontal
// and free-form lines, the current-time marker shown and hidden, the free-form line's menu (delete, copy, cut, change
// shape, turn into a free curve), a curve turned into a free-form line, the
// format dialogs of a line, the point dialog on a line's vertices, and the
// painting of the lines with their vertex handles and the cross marker.
#include "graph/GraphLineVertices.h"
#include "graph/GraphLines.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class AnnotationGroup;
class GraphCrossMarker;
class GraphTableLink;
class GraphTools;
class GraphViewState;
class PointDialogGraph;
class PointDialogPort;
class QPainter;
class QWidget;
class StrokeList;
struct StraightLineRecord;

namespace frame {
class CCmdTarget;
struct FormatTables;
struct TimeMarkerFormat;
} // namespace frame

class GraphLines {
public:
    // What the lines take of their graph window.
    struct Window {
        // The view the lines are painted on, the messages' parent.
        QWidget& view;
        GraphViewState& state;
        std::function<const frame::FormatTables&()> tables;
        GraphTools& tools;
        // The text labels and free-form lines selected together.
        AnnotationGroup& objectGroup;
        GraphCrossMarker& cross;
        GraphTableLink& table;
        // The client point of the last context menu, where commands place lines.
        const PixelPoint& placePoint;
        // The point dialog (null while there is none) and the graph as it sees it.
        std::function<PointDialogPort*()> pointDialog;
        std::function<PointDialogGraph&()> pointSubject;
        std::function<void()> hidePointDialog;
        // The format dialogs of free-form or straight line `index`; true after OK.
        std::function<bool(int32_t index)> editFreeLineOptions;
        std::function<bool(int32_t index)> editStraightLineOptions;
        // The current time moved to the time marker's `t`.
        std::function<void(double t)> moveTimeMarkerTime;
        // The lines of the other graph windows.
        std::function<std::vector<GraphLines*>()> otherLines;
        // The document's strokes with device points for the present client size.
        std::function<const StrokeList&()> deviceStrokes;
        // The names the graph's curves take, and the title of its X axis.
        std::function<std::vector<std::string>()> curveNamesInUse;
        std::function<std::string()> axisTitle;
        // After free curves were added: formulas compiled and computed anew.
        std::function<void()> recompileFormulas;
        // The look a new current-time marker takes.
        std::function<frame::TimeMarkerFormat()> timeMarkerFormat;
    };

    explicit GraphLines(Window window);
    GraphLines(const GraphLines&) = delete;
    GraphLines& operator=(const GraphLines&) = delete;

    // The drawing tools and the lines' commands into `commands`.
    void RegisterCommands(frame::CCmdTarget& commands);
    // Commands 1039 and 1040: the current-time marker of a time graph.
    void OnShowTimeMarker();
    void OnHideTimeMarker();

    // The free-form line whose vertices the point dialog shows.
    GraphLineVertices& vertices() { return m_vertices; }
    // The pen width in pixels of width index `widthIndex`.
    int PenWidth(int32_t widthIndex) const;
    // The geometry the lines' anchors measure against.
    AnchorGeometry Geometry() const;

    // Stroke `stroke` is a line, and its format dialog on it.
    bool Formats(int32_t stroke) const;
    void Format(int32_t stroke);
    // A straight line of `kind` through `at`, unless it would lie outside the plot.
    void PlaceStraightLine(int32_t kind, PixelPoint at);
    // Commands 1084, 32833 and 32837 of a free-form line's menu: delete, copy
    // or cut the selected free-form line.
    void OnDelete();
    void OnCopy();
    void OnCut();
    // Line `index` of `kind` (a GraphAnnotationRef kind) deleted, with the
    // shape editing, the object selection, the point dialog and the cross.
    void Delete(int32_t kind, int32_t index);
    // Free-form line `index` on the clipboard as a line block.
    void CopyFreeLine(int32_t index);
    // The point dialog shows the current vertex of free-form line `line`,
    // or the moving end of the line being drawn.
    void ShowLineVertex(int32_t line);
    void ShowDrawnVertex();

    // Every line with the cross marker, and the lines stacked above a text
    // label or the legend over that child window's painter whose origin is
    // the view's point `origin`.
    void Paint(QPainter& painter);
    void PaintAbove(QPainter& painter, GraphAnnotationRef annotation, QPoint origin);

private:
    // The look of the time marker `marker`, which all time graphs show alike.
    void TakeTimeMarkerLook(const StraightLineRecord& marker);
    int Message(uint32_t text, unsigned type);
    void OnConvertToFreeLine();
    void OnConvertToFunctionGraph(int32_t line);

    Window m_window;
    GraphLineVertices m_vertices;
};
