#pragma once
// What one graph window does after its data, values or time changed: the
// axes rescaled as their options ask, the legend marked for rebuilding, the
// visible ranges after a new current time or window, new strokes, the point
// dialog's point forgotten where it would mark a wrong place, the data
// table refilled.
#include <functional>

class GraphAxes;
class GraphCrossMarker;
class GraphModelData;
class GraphPointLink;
class GraphTableLink;
class GraphViewState;
class QWidget;
class WindowState;

namespace frame {
class GraphRegistry;
} // namespace frame

class GraphRefresh {
public:
    // What the refresh takes of its graph window.
    struct Window {
        // The view: its client size and its repaint.
        QWidget& view;
        GraphViewState& state;
        GraphModelData& modelData;
        WindowState& windows;
        const frame::GraphRegistry& graphs;
        GraphAxes& axes;
        GraphTableLink& table;
        GraphPointLink& pointLink;
        GraphCrossMarker& cross;
        // The main frame shows this graph as the active one.
        std::function<void()> updateFrameTitle;
    };

    explicit GraphRefresh(Window window);
    GraphRefresh(const GraphRefresh&) = delete;
    GraphRefresh& operator=(const GraphRefresh&) = delete;

    // Rescales by the axes' settings and redraws after the data changed;
    // `curveSetChanged` marks the legend for rebuilding.
    void UpdateAfterDataChange(bool curveSetChanged = false);
    // Formula values changed in place, their X values did not: only the Y
    // axis rescales (as its options ask after a curve change), so that the
    // X windows of the t-synchronised graphs stay as they are.
    void UpdateAfterValueChange();
    // Curves were added that the graph does not draw: the axes keep their
    // limits (a zoom stays), the legend is rebuilt for the curves' new
    // numbers, and the graph and its table follow.
    void UpdateAfterHiddenCurvesAdded();
    // The visible ranges after a new current time or window, and new strokes.
    void ShowNewTimeState();

private:
    // Rescales the axes asked for (each only as its options ask after a
    // curve change) and redraws from current data.
    void RefreshAfterChange(bool curveSetChanged, bool rescaleX, bool rescaleY);

    Window m_window;
};
