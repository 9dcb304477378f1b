#pragma once
// The keys and the commands of the mouse of one graph window that no
// interaction tool owns: the clipboard chords (Ctrl+C, Ctrl+X, Ctrl+V,
// Delete) typed into the graph or passed on by its legend, keys typed into
// a graph that is not the active one, a double click (an axis edge rescales
// its axis, a curve opens its format or formula), the context menu of what
// lies under a right press, and a press that only ends the wait for a long
// calculation.
#include "frame/CmdTarget.h"
#include "graph/CurveHitTest.h"
#include "graph/KeyChord.h"
#include "graph/PlotGeometry.h"

#include <QPoint>

#include <functional>

class GraphAnnotationPastes;
class GraphAxes;
class GraphLegend;
class GraphSelection;
class GraphTools;
class GraphViewState;
class PointDialogPort;
class QKeyEvent;
class QWidget;
class WindowState;
namespace frame {
class CMainFrame;
} // namespace frame

class GraphInput {
public:
    // What the input takes of its graph window.
    struct Window {
        // The view, the menu's owner.
        QWidget& view;
        GraphViewState& state;
        frame::CMainFrame& frame;
        WindowState& windows;
        GraphTools& tools;
        GraphSelection& selection;
        GraphLegend& legend;
        GraphAxes& axes;
        GraphAnnotationPastes& pastes;
        // The point dialog; null while there is none.
        std::function<PointDialogPort*()> pointDialog;
        std::function<void()> hidePointDialog;
        // Ctrl+V: curves, formulas or plot data from the clipboard, else
        // labels and lines at the cursor.
        std::function<void()> paste;
        // What lies under a client point.
        std::function<GraphHit(PixelPoint at)> hitTest;
        std::function<bool()> hasVisibleCurves;
        // The view, its document and the main frame, in that order.
        std::function<frame::CCommandRoute()> commandRoute;
    };

    explicit GraphInput(Window window);
    GraphInput(const GraphInput&) = delete;
    GraphInput& operator=(const GraphInput&) = delete;

    // A key pressed or released in the view: false when it went to the
    // active graph instead, which is another one.
    bool KeyPressed(const QKeyEvent& event);
    bool KeyReleased(const QKeyEvent& event);
    // A key of the clipboard chords that the legend passes on.
    void LegendKey(int key, bool down);
    // A modal window opened over the graph: the keys held go up there.
    void ForgetHeldKeys() { m_keys.ReleaseAll(); }
    void DoubleClicked(PixelPoint at);
    // The context menu of what lies at `at` (`global` on the screen).
    void ShowContextMenu(PixelPoint at, QPoint global);
    // A press that only ends the wait for a long calculation: clears the
    // application's mark and returns true.
    bool ConsumeBreakMark();

private:
    void ChildKeyDown(int key);
    void RunKeyAction(KeyChord::Action action);
    // Posts the key to the active graph when that is another one.
    bool PassToActiveGraph(const QKeyEvent& event);

    Window m_window;
    KeyChord m_keys;
};
