#pragma once
// Editing a free-form line's shape through its vertex handles, without
// windows: the edited line and its highlighted (current) vertex, and the
// drag of one vertex, by the mouse or from the keyboard (the point dialog
// while Ctrl is held); the other vertices stay where they are.
#include "graph/AnnotationAnchor.h"
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <optional>
#include <vector>

class GraphViewState;

class ShapeEditing {
public:
    // Side of a vertex handle in pixels.
    static constexpr int kHandleSize = 10;

    // Editing line `line`, its first vertex highlighted.
    explicit ShapeEditing(int32_t line);

    int32_t line() const { return m_line; }
    int32_t currentVertex() const { return m_currentVertex; }
    // Vertex `vertex` becomes the highlighted one.
    void SetCurrentVertex(int32_t vertex) { m_currentVertex = vertex; }
    // The handle rectangle of vertex `vertex`.
    PixelRect HandleRect(const GraphViewState& s, int32_t vertex) const;
    // The vertex whose handle holds `at`, the highlighted one first (it lies
    // on top), then the later ones; none for no handle.
    std::optional<int32_t> HandleAt(const GraphViewState& s, PixelPoint at) const;

    // A press on a handle starts a drag of its vertex; it becomes the current
    // vertex. The vertex keeps its offset to the press point.
    void BeginVertexDrag(const GraphViewState& s, int32_t vertex, PixelPoint at);
    // A drag of vertex `vertex` from the keyboard: it starts where the vertex
    // stands, the dialog moves it, and the mouse leaves it alone.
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
    // Vertex `vertex` moves to `to` (the other vertices stay) and the line
    // goes on top of the annotations.
    void MoveEditedVertex(GraphViewState& s, int32_t vertex, PixelPoint to, int penWidth,
                          const AnchorGeometry& geometry);

private:
    struct VertexDrag {
        int32_t vertex = 0;
        PixelPoint offset; // from the press point to the vertex
        PixelPoint position;
        bool keyboard = false;
    };

    std::vector<PixelPoint> Vertices(const GraphViewState& s) const;

    int32_t m_line;
    int32_t m_currentVertex = 0;
    std::optional<VertexDrag> m_vertexDrag;
};
