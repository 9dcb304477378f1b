#pragma once
// The plot of one graph window: the layout of its plot area for the client
// size, the document's strokes built from the curves and drawn with their
// axes, and what lies under a client point.
#include "graph/CurveHitTest.h"
#include "graph/ui/StrokePainter.h"

#include <functional>

class GraphFormulas;
class GraphLabels;
class GraphLegend;
class GraphLines;
class GraphPointLink;
class GraphTableLink;
class GraphViewState;
class QPainter;
class QRect;
class QWidget;
class StrokeList;
class WindowState;
struct CURVEFORMAT;

namespace frame {
struct FormatTables;
} // namespace frame

class GraphPlot {
public:
    // What the plot takes of its graph window.
    struct Window {
        // The view: its client size, its frame's state, its repaint.
        QWidget& view;
        GraphViewState& state;
        GraphFormulas& formulas;
        GraphTableLink& table;
        GraphPointLink& pointLink;
        GraphLegend& legend;
        GraphLabels& labels;
        GraphLines& lines;
        WindowState& windows;
        // The document's strokes.
        std::function<StrokeList&()> strokes;
        std::function<const frame::FormatTables&()> formatTables;
        // Whether the time bar's time scale is logarithmic.
        std::function<bool()> logTimeScale;
        // Whether the project is closing: the graph then draws no curves.
        std::function<bool()> projectClosing;
        // The program windows show the formulas' new states; may be empty.
        std::function<void()> refreshProgramWindows;
        // The formula whose editor is in use becomes the selected curve.
        std::function<void()> followFormulaEditor;
    };

    explicit GraphPlot(Window window);
    GraphPlot(const GraphPlot&) = delete;
    GraphPlot& operator=(const GraphPlot&) = delete;

    // Draws the graph for the clip rectangle `clip`.
    void Draw(QPainter& painter, const QRect& clip);
    // The client size changed or the window was restored: the next paint
    // lays the graph out anew.
    void RecalcPlotRect();
    // Rebuilds the document's strokes from the data for the present client
    // size (under the data lock).
    void BuildStrokes(bool measuring = false);
    // A minimised graph keeps no points of its strokes: they are built anew
    // when it shows. A data table in sight keeps the strokes it refers to by
    // number, emptied, and shows the points plotted now: none. BuildStrokes
    // does it for a graph that is minimised.
    void DropStrokePoints();
    // What lies under the client point (x, y): a selection number, or one of
    // the axis results of HitTestGraph; the stroke point hit, -1 for none.
    GraphHit HitTest(int x, int y);
    // The plot's axis areas and whether its curves can be hit.
    GraphHitAreas HitAreas();
    // The document's strokes with device points for the present client size.
    const StrokeList& DeviceStrokes();
    // Whether the window's frame is neither maximised nor minimised.
    bool FrameIsNormal() const;

private:
    // The strokes of the document that show curves, with their symbols.
    void DrawStrokes(QPainter& painter, const QRect& clip);
    // The look of the curve drawn as stroke `stroke`, numbered in drawing
    // order (a selection numbers the curves otherwise).
    const CURVEFORMAT& StrokeFormat(int stroke) const;

    Window m_window;
    StrokePainter m_strokePainter;
};
