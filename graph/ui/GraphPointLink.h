#pragma once
// The point dialog's link to one graph window: the graph as the dialog sees
// it (PointDialogGraph), the current curve and the current points the dialog
// walks, and what the window asks of the dialog when its picture changes:
// show the current curve's point, hide, show again with new names and
// formats, forget a point drawn elsewhere now.
#include "graph/CurrentCurve.h"

#include <functional>
#include <memory>
#include <vector>

class GraphCrossMarker;
class GraphLegend;
class GraphLines;
class GraphModelData;
class GraphTools;
class PointDialogGraph;
class PointDialogPort;
class StrokeList;
class GraphViewState;

class GraphPointLink {
public:
    // What the link takes of its graph window.
    struct Window {
        GraphViewState& state;
        GraphModelData& modelData;
        GraphCrossMarker& cross;
        GraphLegend& legend;
        GraphTools& tools;
        GraphLines& lines;
        // The point dialog; empty or null while there is none.
        std::function<PointDialogPort*()> pointDialog;
        // The strokes built anew from the data, and the strokes with device
        // points for the present client size.
        std::function<void()> buildStrokes;
        std::function<const StrokeList&()> deviceStrokes;
        // The current curve copied to the clipboard, or cut.
        std::function<void(bool cut)> copyCurve;
        // The links of the other graph windows.
        std::function<std::vector<GraphPointLink*>()> otherLinks;
    };

    explicit GraphPointLink(Window window);
    ~GraphPointLink();
    GraphPointLink(const GraphPointLink&) = delete;
    GraphPointLink& operator=(const GraphPointLink&) = delete;

    // The graph as the point dialog sees it: its table edits cells through the dialog.
    PointDialogGraph& subject() { return *m_subject; }
    // The current curve and the current points of the graph's curves.
    CurrentCurve& currentCurve() { return m_currentCurve; }

    // The current curve's point in the point dialog, from its first point
    // inside the plot when it has none yet.
    void ShowCurrentPoint();
    // The point dialog leaves this graph.
    void HidePointDialog();
    // The point dialog shows the point it shows of this graph again, with
    // the names and number formats as they are now.
    void ShowPointAgain();
    // The axes or the data changed: the point dialog's point of this graph
    // (and its cross) would mark a wrong place or show old values.
    void ForgetShownPoint();
    // A graph window becoming the active one: the point dialog and its cross
    // leave whichever graph they show.
    void PutPointDialogAway();
    // Ends all editing before a command on the whole project or the time
    // bar: the shape editing, and the point dialog leaves the graph.
    void EndEditing();

private:
    PointDialogPort* dialog() const;

    Window m_window;
    CurrentCurve m_currentCurve;
    std::unique_ptr<PointDialogGraph> m_subject;
};
