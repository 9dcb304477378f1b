#pragma once
// What the interaction tools of a graph window work with: the window, the
// graph's state, the window's tools, and the parts of the window each tool
// reaches for.
#include "graph/AnnotationAnchor.h"
#include "graph/CurveHitTest.h"
#include "graph/GraphLines.h"
#include "graph/PlotGeometry.h"

#include <QPoint>

#include <cstdint>
#include <functional>

class AnnotationGroup;
class GraphLineVertices;
class GraphToolControl;
class GraphViewState;
class QWidget;

struct GraphToolParts {
    QWidget& view;
    GraphViewState& state;
    // The window's tools, and the cursor of the drawing tool waiting; set by
    // GraphTools, which holds them.
    GraphToolControl* tools = nullptr;
    std::function<void()> showToolCursor;
    // The selected labels and free-form lines.
    AnnotationGroup& selection;
    // A free-form line's vertices as the point dialog shows them.
    GraphLineVertices& lineVertices;

    // ---- The window.
    // A press that only ends the wait for a long calculation: true, and the
    // press does nothing else.
    std::function<bool()> consumeBreakMark;
    // The legend's picked row goes.
    std::function<void()> clearLegendSelection;
    // The context menu of what lies at `at` (`global` on the screen).
    std::function<void(PixelPoint at, QPoint global)> openContextMenu;
    // The geometry the anchors of the annotations measure against.
    std::function<AnchorGeometry()> annotationGeometry;
    // The axes take the limits of the zoom band from `anchor` to `end`.
    std::function<void(PixelPoint anchor, PixelPoint end)> zoomToBand;
    // A left click at `at` picks the curve and point under it.
    std::function<GraphHit(PixelPoint at)> clickCurve;

    // ---- The point dialog.
    std::function<void()> showCurrentPoint;
    std::function<void(int32_t line)> showLineVertex;
    std::function<void()> showDrawnVertex;
    std::function<void()> hidePointDialog;

    // ---- Labels and lines.
    // The window of label `index`.
    std::function<QWidget*(int32_t index)> labelWindow;
    // Label `index` was dropped with its top-left corner at `at`.
    std::function<void(int32_t index, PixelPoint at)> labelMoved;
    std::function<void(PixelPoint at)> newTextLabelAt;
    std::function<void(int32_t kind, PixelPoint at)> placeStraightLine;
    // The stroke of the line at `at`, -1 for none.
    std::function<int32_t(PixelPoint at)> lineAt;
    std::function<int(int32_t widthIndex)> linePenWidth;
    std::function<AnchorGeometry()> lineGeometry;
    // The current-time marker was dragged to the graph's current time.
    std::function<void()> timeMarkerMoved;
    // A Shift-click on `object`: it leaves the selection, or joins it.
    std::function<void(GraphAnnotationRef object)> toggleSelected;
};
