#pragma once
// The annotations of one graph window: its text labels, legend, lines and
// cross marker, the labels and lines selected together, where commands and
// pastes put new ones, and the options dialog on them. It makes each with
// what that one takes of the window and of the others, and offers the window
// the few calls it makes on them as a whole: their commands, the geometry
// their anchors measure against, and the end of their selections.
#include "graph/AnnotationAnchor.h"
#include "graph/ui/GraphAnnotationOptions.h"
#include "graph/ui/GraphAnnotationPastes.h"
#include "graph/ui/GraphCrossMarker.h"
#include "graph/ui/GraphLabels.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/GraphLines.h"
#include "graph/ui/GraphSelection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AppSettings;
class GraphModelData;
class GraphTableLink;
class GraphTools;
class GraphViewState;
class PointDialogGraph;
class PointDialogPort;
class StrokeList;
class QWidget;
namespace frame {
class CCmdTarget;
class CCommandRoute;
struct FormatTables;
struct TimeMarkerFormat;
} // namespace frame

class GraphAnnotations {
public:
    // What the annotations take of their graph window.
    struct Window {
        // The view, the parent of the label and legend windows.
        QWidget& view;
        GraphViewState& state;
        const GraphModelData& modelData;
        AppSettings& settings;
        GraphTableLink& table;
        GraphTools& tools;
        std::function<const frame::FormatTables&()> tables;
        // The window is neither maximised nor minimised.
        std::function<bool()> frameIsNormal;

        // ---- The point dialog (null while there is none) and the graph as
        // it sees it.
        std::function<PointDialogPort*()> pointDialog;
        std::function<PointDialogGraph&()> pointSubject;
        std::function<void()> showCurrentPoint;
        std::function<void()> hidePointDialog;

        // ---- The window's input.
        // A press that only ends the wait for a long calculation: true.
        std::function<bool()> consumeBreakMark;
        // Keys of the clipboard chords typed into the legend, pressed or released.
        std::function<void(int key, bool down)> key;
        // The view, its document and the main frame, in that order.
        std::function<frame::CCommandRoute()> commandRoute;

        // ---- The axes and the time.
        // The project's number format, for the anchors' values.
        std::function<std::string()> numberFormat;
        // The current time moved to the time marker's `t`.
        std::function<void(double t)> moveTimeMarkerTime;
        // The look a new current-time marker takes, and its change.
        std::function<frame::TimeMarkerFormat()> timeMarkerFormat;
        std::function<void(const frame::TimeMarkerFormat& format)> setTimeMarkerFormat;

        // ---- The curves.
        // The document's strokes with device points for the present client size.
        std::function<const StrokeList&()> deviceStrokes;
        // The names the graph's curves take, and the title of its X axis.
        std::function<std::vector<std::string>()> curveNamesInUse;
        std::function<std::string()> axisTitle;
        // After free curves were added: formulas compiled and computed anew.
        std::function<void()> recompileFormulas;

        // ---- The other graph windows.
        std::function<std::vector<GraphAnnotations*>()> others;
        // The annotations of graph window `windowNumber` (this one's too);
        // null for none.
        std::function<GraphAnnotations*(int32_t windowNumber)> ofWindow;
    };

    explicit GraphAnnotations(Window window);
    GraphAnnotations(const GraphAnnotations&) = delete;
    GraphAnnotations& operator=(const GraphAnnotations&) = delete;

    GraphLabels& labels() { return m_labels; }
    const GraphLabels& labels() const { return m_labels; }
    // The legend and its window, null while the graph has none.
    GraphLegend& legend() { return m_legend; }
    const GraphLegend& legend() const { return m_legend; }
    // The lines, the drawing tools' commands and the free-form line whose
    // vertices the point dialog shows.
    GraphLines& lines() { return m_lines; }
    // The cross over the point dialog's point.
    GraphCrossMarker& cross() { return m_cross; }
    const GraphCrossMarker& cross() const { return m_cross; }
    // The selected labels and free-form lines, and the graph's image.
    GraphSelection& selection() { return m_selection; }
    const GraphSelection& selection() const { return m_selection; }
    // The context menu's point, which commands place things at, and the pastes.
    GraphAnnotationPastes& pastes() { return m_pastes; }
    // The options dialog on the labels, the legend, the group and the lines.
    GraphAnnotationOptions& options() { return m_options; }

    // The commands of the lines, the legend, the selection, the options
    // dialog and the pastes into `commands`.
    void RegisterCommands(frame::CCmdTarget& commands);
    // The geometry the anchors of the labels and the legend measure against:
    // a normal window's client area as its last layout saved it, else the
    // client area as it is.
    AnchorGeometry Geometry() const;
    // No label, free-form line or legend row stays selected.
    void ClearSelections();

private:
    Window m_window;
    GraphCrossMarker m_cross;
    // Made before the others, which select into its group.
    GraphSelection m_selection;
    GraphAnnotationPastes m_pastes;
    GraphLines m_lines;
    GraphLegend m_legend;
    GraphLabels m_labels;
    GraphAnnotationOptions m_options;
};
