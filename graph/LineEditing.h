#pragma once
// What the mouse does with a graph's lines and labels, without windows: the
// one drawing tool (text label or line) waiting for the click that places
// its object, drawing a free-form line vertex by vertex with a rubber segment to
// the mouse, dragging a line, and editing a free-form line's shape through
// its vertex handles (a drag moves one vertex; the other vertices stay).
#include "graph/GraphLines.h"

#include <cstdint>
#include <optional>
#include <vector>

class GraphViewState;

class LineEditing {
public:
    // The drawing tool waiting for its click on the graph.
    enum class Tool : int32_t { None = 0, TextLabel = 1, VerticalLine = 2, HorizontalLine = 3, FreeLine = 4 };
    // Side of a vertex handle in pixels.
    static constexpr int kHandleSize = 10;

    // One tool waits at a time: choosing one replaces the one waiting.
    Tool tool() const { return m_tool; }
    void ChooseTool(Tool tool) { m_tool = tool; }
    // Takes the tool for the click that uses it.
    Tool TakeTool();
    // A right click or Escape: true when a tool was waiting.
    bool PutToolAway() { return TakeTool() != Tool::None; }

    // ---- Drawing a free-form line (client pixels).
    bool drawing() const { return !m_drawn.empty(); }
    const std::vector<PixelPoint>& drawnVertices() const { return m_drawn; }
    PixelPoint rubberEnd() const { return m_rubberEnd; }
    void BeginFreeLine(PixelPoint at);
    // The rubber segment's moving end follows the mouse; false when it
    // stands there already.
    bool MoveRubber(PixelPoint at);
    // A left click places a vertex.
    void AddVertex(PixelPoint at);
    // A right click places the last vertex and ends the line; the new line's
    // index, none when no line was being drawn.
    std::optional<int32_t> FinishFreeLine(GraphViewState& s, PixelPoint at, int penWidth,
                                          const AnchorGeometry& geometry);
    void CancelDrawing();

    // ---- Dragging a line with the mouse.
    bool dragging() const { return m_drag.has_value(); }
    // Starts a drag of the line drawn as stroke `stroke` at client point `at`.
    void BeginLineDrag(GraphViewState& s, int32_t stroke, PixelPoint at);
    // Moves the dragged line with the mouse; true when it moved. A dragged
    // straight line stops at the plot's edges.
    bool DragTo(GraphViewState& s, PixelPoint at, const AnchorGeometry& geometry);
    // The line dragged: a straight line or free-form line, or none.
    std::optional<GraphAnnotationRef> draggedLine() const;
    void EndLineDrag() { m_drag.reset(); }

    // ---- Editing a free-form line's shape.
    int32_t editedLine() const { return m_editedLine; }
    int32_t currentVertex() const { return m_currentVertex; }
    // Vertex `vertex` of the edited line becomes the highlighted one.
    void SetCurrentVertex(int32_t vertex) { m_currentVertex = vertex; }
    void EditShape(int32_t line);
    // Editing ends (the handles go); nothing when no line is edited.
    void EndShapeEditing();
    // The handle rectangle of vertex `vertex` of the edited line.
    PixelRect HandleRect(const GraphViewState& s, int32_t vertex) const;
    // The vertex whose handle holds `at`, the highlighted one first (it lies
    // on top), then the later ones; none for no handle.
    std::optional<int32_t> HandleAt(const GraphViewState& s, PixelPoint at) const;
    // A press on a handle starts a drag of its vertex; it becomes the current
    // vertex. The vertex keeps its offset to the press point.
    void BeginVertexDrag(const GraphViewState& s, int32_t vertex, PixelPoint at);
    // A drag of vertex `vertex` from the keyboard (the point dialog while Ctrl
    // is held): it starts where the vertex stands, the dialog moves it, and
    // the mouse leaves it alone.
    void BeginKeyboardVertexDrag(const GraphViewState& s, int32_t vertex);
    bool vertexDragged() const { return m_vertexDrag.has_value(); }
    bool keyboardDrag() const { return m_vertexDrag && m_vertexDrag->keyboard; }
    bool mouseDragsVertex() const { return m_vertexDrag && !m_vertexDrag->keyboard; }
    // Where the dragged vertex stands for mouse point `at`.
    PixelPoint VertexPosition(PixelPoint at) const;
    PixelPoint draggedVertexPosition() const { return m_vertexDrag ? m_vertexDrag->position : PixelPoint{}; }
    // The vertex whose handle is dragged; none without a drag.
    std::optional<int32_t> draggedVertex() const
    {
        return m_vertexDrag ? std::optional<int32_t>(m_vertexDrag->vertex) : std::nullopt;
    }
    // The dragged vertex follows the mouse; its position.
    PixelPoint VertexDragTo(PixelPoint at);
    // The vertices beside the dragged one (one or two): the rubber segments
    // run from them to the dragged vertex.
    std::vector<PixelPoint> DraggedNeighbours(const GraphViewState& s) const;
    // The release: the line is rebuilt with the vertex at its new place.
    void EndVertexDrag(GraphViewState& s, PixelPoint at, int penWidth, const AnchorGeometry& geometry);
    // Vertex `vertex` of the edited line moves to `to` (the other vertices
    // stay) and the line goes on top of the annotations.
    void MoveEditedVertex(GraphViewState& s, int32_t vertex, PixelPoint to, int penWidth,
                          const AnchorGeometry& geometry);

    // Lines were deleted or the graph's lists changed: any drawing, drag and
    // shape editing that refers to them ends.
    void Forget();

private:
    struct Drag {
        GraphAnnotationRef line;
        PixelPoint grab;
        int startCentre = 0; // straight lines: the centre pixel at the press
    };
    struct VertexDrag {
        int32_t vertex = 0;
        PixelPoint offset; // from the press point to the vertex
        PixelPoint position;
        bool keyboard = false;
    };

    Tool m_tool = Tool::None;
    std::vector<PixelPoint> m_drawn;
    PixelPoint m_rubberEnd;
    std::optional<Drag> m_drag;
    int32_t m_editedLine = -1;
    int32_t m_currentVertex = 0;
    std::optional<VertexDrag> m_vertexDrag;
};
