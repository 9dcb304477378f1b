/*
 * Lets the vertices of one free-form line be picked by their handles and dragged with the mouse or
 * the keys. While a drag runs, only the drag's own position moves; the line's record stays as it
 * was until EndVertexDrag hands the final place to MoveEditedVertex. The vertices are computed
 * from the record at each call, and a line number out of range gives an empty list, so no handle
 * is found and no drag begins.
 */
#include "graph/ShapeEditing.h"

#include "graph/AnnotationGroup.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"

namespace {

bool Holds(const PixelRect& r, PixelPoint p)
{
    // The right and bottom edges are outside, so a handle covers exactly kHandleSize pixels each
    // way.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

ShapeEditing::ShapeEditing(int32_t line)
    : m_line(line)
{
}

std::vector<PixelPoint> ShapeEditing::Vertices(const GraphViewState& s) const
{
    if (m_line < 0 || m_line >= static_cast<int32_t>(s.m_freeLineRecords.size()))
        return {};
    return lines::FreeLineVertices(s.m_freeLineRecords[static_cast<size_t>(m_line)]);
}

PixelRect ShapeEditing::HandleRect(const GraphViewState& s, int32_t vertex) const
{
    const std::vector<PixelPoint> vertices = Vertices(s);
    if (vertex < 0 || vertex >= static_cast<int32_t>(vertices.size()))
        return {};
    const PixelPoint v = vertices[static_cast<size_t>(vertex)];
    const int half = kHandleSize / 2;
    // Right and bottom are counted from left and top, which keeps an odd size whole: size 7 gives
    // half 3 and runs from v - 3 up to but not including v + 4.
    return {v.x - half, v.y - half, v.x - half + kHandleSize, v.y - half + kHandleSize};
}

std::optional<int32_t> ShapeEditing::HandleAt(const GraphViewState& s, PixelPoint at) const
{
    const int32_t count = static_cast<int32_t>(Vertices(s).size());
    if (count == 0)
        return std::nullopt;
    // Where handles overlap, the current vertex wins, then the one with the highest number. A
    // current vertex out of range has an empty rectangle and holds no point.
    if (Holds(HandleRect(s, m_currentVertex), at))
        return m_currentVertex;
    for (int32_t v = count - 1; v >= 0; --v)
        if (Holds(HandleRect(s, v), at))
            return v;
    return std::nullopt;
}

void ShapeEditing::BeginVertexDrag(const GraphViewState& s, int32_t vertex, PixelPoint at)
{
    const std::vector<PixelPoint> vertices = Vertices(s);
    if (vertex < 0 || vertex >= static_cast<int32_t>(vertices.size()))
        return;
    m_currentVertex = vertex;
    const PixelPoint v = vertices[static_cast<size_t>(vertex)];
    // The offset keeps the vertex from jumping to the cursor: a vertex at (100, 50) grabbed at
    // (103, 48) keeps (-3, 2), so a cursor at (110, 60) puts it at (107, 62).
    m_vertexDrag = VertexDrag{vertex, {v.x - at.x, v.y - at.y}, v};
}

void ShapeEditing::BeginKeyboardVertexDrag(const GraphViewState& s, int32_t vertex)
{
    const std::vector<PixelPoint> vertices = Vertices(s);
    if (vertex < 0 || vertex >= static_cast<int32_t>(vertices.size()))
        return;
    // Grabbing the vertex at its own position makes the offset zero, so later positions are those
    // of the vertex itself. The index check above guarantees that the drag exists when it is
    // marked as a keyboard drag.
    BeginVertexDrag(s, vertex, vertices[static_cast<size_t>(vertex)]);
    m_vertexDrag->keyboard = true;
}

PixelPoint ShapeEditing::VertexPosition(PixelPoint at) const
{
    if (!m_vertexDrag)
        return at;
    return {at.x + m_vertexDrag->offset.x, at.y + m_vertexDrag->offset.y};
}

PixelPoint ShapeEditing::VertexDragTo(PixelPoint at)
{
    if (!m_vertexDrag)
        return at;
    m_vertexDrag->position = VertexPosition(at);
    return m_vertexDrag->position;
}

std::vector<PixelPoint> ShapeEditing::DraggedNeighbours(const GraphViewState& s) const
{
    if (!m_vertexDrag)
        return {};
    const std::vector<PixelPoint> vertices = Vertices(s);
    const auto d = static_cast<size_t>(m_vertexDrag->vertex);
    std::vector<PixelPoint> neighbours;
    if (d > 0)
        neighbours.push_back(vertices[d - 1]);
    if (d + 1 < vertices.size())
        neighbours.push_back(vertices[d + 1]);
    return neighbours;
}

void ShapeEditing::EndVertexDrag(GraphViewState& s, PixelPoint at, int penWidth, const AnchorGeometry& geometry)
{
    if (!m_vertexDrag)
        return;
    const int32_t vertex = m_vertexDrag->vertex;
    // Worked out before the reset, because VertexPosition needs the drag's offset and returns the
    // bare point without a drag.
    const PixelPoint to = VertexPosition(at);
    m_vertexDrag.reset();
    MoveEditedVertex(s, vertex, to, penWidth, geometry);
}

void ShapeEditing::MoveEditedVertex(GraphViewState& s, int32_t vertex, PixelPoint to, int penWidth,
                                    const AnchorGeometry& geometry)
{
    if (m_line < 0 || m_line >= static_cast<int32_t>(s.m_freeLineRecords.size()))
        return;
    lines::MoveVertex(s, m_line, vertex, to, penWidth, geometry);
    RaiseAnnotation(s.m_annotationOrder, {GraphAnnotationRef::FreeLine, m_line});
}
