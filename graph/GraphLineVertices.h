#pragma once
// A free-form line of a graph as the point dialog sees it: its vertices from
// the line records, the current vertex shared with the shape editing (whose
// highlighted handle follows it), and a typed vertex that moves only itself
// while the line's shape is edited, else the whole line.
#include "graph/AnnotationAnchor.h"
#include "graph/PointDialogLinks.h"

#include <functional>

class FreeLineDrawing;
class GraphViewState;
class ShapeEditing;

class GraphLineVertices : public FreeLineVertices {
public:
    // What a move needs of the graph window: the pen width in pixels of a
    // line's width index, the present geometry for the anchors, the repaint
    // after a change, and the end of the shape editing that the dialog asks
    // for.
    struct Window {
        std::function<int(int32_t widthIndex)> penWidth;
        std::function<AnchorGeometry()> geometry;
        std::function<void()> changed;
        std::function<void()> endShapeEditing;
    };

    GraphLineVertices(GraphViewState& state, Window window);

    // The dialog shows free-form line `line` (-1: none).
    void SetLine(int32_t line) { m_line = line; }
    int32_t line() const { return m_line; }
    // The dialog shows the line being drawn: its placed vertices and the
    // rubber segment's moving end, which is the current vertex.
    void FollowDrawing() { m_line = kDrawnLine; }
    // The line being drawn, and the editing of a line's shape, while there
    // is one (null otherwise); the tools that hold them tell.
    void SetDrawing(FreeLineDrawing* drawing) { m_drawing = drawing; }
    void SetShapeEditing(ShapeEditing* editing) { m_editing = editing; }

    int32_t VertexCount() const override;
    int32_t currentVertex() const override;
    void SetCurrentVertex(int32_t vertex) override;
    // A vertex whose handle is dragged stands where the mouse holds it.
    PixelPoint Vertex(int32_t vertex) const override;
    void MoveVertex(int32_t vertex, PixelPoint to) override;
    bool BeginKeyboardDrag() override;
    void EndKeyboardDrag() override;
    bool MouseDragsVertex() const override;
    void EndShapeEditing() override;

private:
    static constexpr int32_t kDrawnLine = -2;

    int PenWidth() const;
    bool edited() const;
    bool drawn() const { return m_line == kDrawnLine; }

    GraphViewState& m_state;
    Window m_window;
    FreeLineDrawing* m_drawing = nullptr;
    ShapeEditing* m_editing = nullptr;
    int32_t m_line = -1;
    // The current vertex of a line whose shape is not edited.
    int32_t m_current = 0;
};
