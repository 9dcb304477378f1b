/*
 * Keeps the state of mouse work on lines between events: a waiting tool, a line being drawn, a
 * line being dragged and a vertex being dragged. Drawing and vertex drags stay in this object
 * until they finish, and only then change the graph; a line drag changes it at each step. Lines
 * are remembered by index, so Forget has to be called when the graph's lists change.
 */
#include "graph/LineEditing.h"

#include "graph/GraphViewState.h"

#include <algorithm>

namespace {

// Returns an empty list when no line is edited (-1) or the index is past the end, so callers need
// only check the vertex against the list's size.
std::vector<PixelPoint> EditedVertices(const GraphViewState& s, int32_t line)
{
    if (line < 0 || line >= static_cast<int32_t>(s.m_freeLineRecords.size()))
        return {};
    return lines::FreeLineVertices(s.m_freeLineRecords[static_cast<size_t>(line)]);
}

// Right and bottom are exclusive: the 10 pixel handle of a vertex at x = 20 covers 15 to 24.
bool Holds(const PixelRect& r, PixelPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// Reading clears the tool, so one choice serves one click.
LineEditing::Tool LineEditing::TakeTool()
{
    const Tool tool = m_tool;
    m_tool = Tool::None;
    return tool;
}

void LineEditing::BeginFreeLine(PixelPoint at)
{
    // Replaces any unfinished line. The first vertex also makes drawing() true, since that tests
    // only whether the list is empty.
    m_drawn = {at};
    m_rubberEnd = at;
}

bool LineEditing::MoveRubber(PixelPoint at)
{
    if (at == m_rubberEnd)
        return false;
    m_rubberEnd = at;
    return true;
}

void LineEditing::AddVertex(PixelPoint at)
{
    m_drawn.push_back(at);
    // The rubber segment starts again from the new vertex with no length until the mouse moves.
    m_rubberEnd = at;
}

std::optional<int32_t> LineEditing::FinishFreeLine(GraphViewState& s, PixelPoint at, int penWidth,
                                                   const AnchorGeometry& geometry)
{
    if (!drawing())
        return std::nullopt;
    AddVertex(at);
    std::vector<PixelPoint> vertices = std::move(m_drawn);
    // A moved-from vector isn't guaranteed to be empty, and drawing() must be false from here on.
    m_drawn.clear();
    return lines::AddFreeLine(s, vertices, lines::kNewFreeLinePen, penWidth, geometry);
}

void LineEditing::CancelDrawing()
{
    m_drawn.clear();
}

void LineEditing::BeginLineDrag(GraphViewState& s, int32_t stroke, PixelPoint at)
{
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(s, stroke);
    if (!line)
        return;
    // The drag is built aside and stored only at the end, so a stroke that is no line, or a
    // straight line without a segment, leaves m_drag untouched.
    Drag drag{*line, at, 0};
    if (line->kind == GraphAnnotationRef::StraightLine) {
        const std::optional<std::array<PixelPoint, 2>> segment = lines::StraightLineSegment(s, line->index);
        if (!segment)
            return;
        const bool horizontal = s.m_straightLineRecords[static_cast<size_t>(line->index)].kind == lines::kHorizontal;
        drag.startCentre = horizontal ? (*segment)[0].y : (*segment)[0].x;
    }
    m_drag = drag;
}

bool LineEditing::DragTo(GraphViewState& s, PixelPoint at, const AnchorGeometry& geometry)
{
    if (!m_drag || at == m_drag->grab)
        return false;
    const GraphAnnotationRef line = m_drag->line;
    if (line.kind == GraphAnnotationRef::FreeLine) {
        lines::MoveFreeLine(s, line.index, at.x - m_drag->grab.x, at.y - m_drag->grab.y, geometry);
        // MoveFreeLine takes a step, not a total. From grab 10, a mouse at 13 moves the line by 3
        // and at 15 by 2 more; with the old grab the second step would be 5.
        m_drag->grab = at;
        return true;
    }
    const bool horizontal = s.m_straightLineRecords[static_cast<size_t>(line.index)].kind == lines::kHorizontal;
    const int moved = horizontal ? at.y - m_drag->grab.y : at.x - m_drag->grab.x;
    // The grab point stays at the press here, because the target is the centre at the press plus
    // the whole distance moved.
    lines::DragStraightLine(s, line.index, m_drag->startCentre + moved);
    return true;
}

std::optional<GraphAnnotationRef> LineEditing::draggedLine() const
{
    if (!m_drag)
        return std::nullopt;
    return m_drag->line;
}

void LineEditing::EditShape(int32_t line)
{
    // Choosing the line already being edited keeps its highlighted vertex; another line starts at
    // vertex 0.
    if (m_editedLine != line)
        m_currentVertex = 0;
    m_editedLine = line;
}

void LineEditing::EndShapeEditing()
{
    m_editedLine = -1;
    // A vertex drag means nothing without its line, so it ends too and leaves the graph unchanged.
    m_vertexDrag.reset();
}

PixelRect LineEditing::HandleRect(const GraphViewState& s, int32_t vertex) const
{
    const std::vector<PixelPoint> vertices = EditedVertices(s, m_editedLine);
    if (vertex < 0 || vertex >= static_cast<int32_t>(vertices.size()))
        return {};
    const PixelPoint v = vertices[static_cast<size_t>(vertex)];
    const int half = kHandleSize / 2;
    // The far edges are counted from the near ones, so the side would stay exact even for an odd
    // handle size.
    return {v.x - half, v.y - half, v.x - half + kHandleSize, v.y - half + kHandleSize};
}

std::optional<int32_t> LineEditing::HandleAt(const GraphViewState& s, PixelPoint at) const
{
    const int32_t count = static_cast<int32_t>(EditedVertices(s, m_editedLine).size());
    if (count == 0)
        return std::nullopt;
    if (Holds(HandleRect(s, m_currentVertex), at))
        return m_currentVertex;
    for (int32_t v = count - 1; v >= 0; --v)
        if (Holds(HandleRect(s, v), at))
            return v;
    return std::nullopt;
}

void LineEditing::BeginVertexDrag(const GraphViewState& s, int32_t vertex, PixelPoint at)
{
    const std::vector<PixelPoint> vertices = EditedVertices(s, m_editedLine);
    if (vertex < 0 || vertex >= static_cast<int32_t>(vertices.size()))
        return;
    m_currentVertex = vertex;
    const PixelPoint v = vertices[static_cast<size_t>(vertex)];
    // A vertex at (100, 50) pressed at (103, 48) keeps the offset (-3, 2), so a mouse at (110, 60)
    // puts it at (107, 62) and it doesn't jump to the pointer.
    m_vertexDrag = VertexDrag{vertex, {v.x - at.x, v.y - at.y}, v};
}

void LineEditing::BeginKeyboardVertexDrag(const GraphViewState& s, int32_t vertex)
{
    const std::vector<PixelPoint> vertices = EditedVertices(s, m_editedLine);
    // BeginVertexDrag makes the same check but returns silently, and the access to m_vertexDrag
    // below needs a drag to exist.
    if (vertex < 0 || vertex >= static_cast<int32_t>(vertices.size()))
        return;
    // Pressing at the vertex's own position gives a zero offset, so later points are taken as the
    // vertex position itself. The keyboard mark must follow, since this call replaces the whole
    // drag.
    BeginVertexDrag(s, vertex, vertices[static_cast<size_t>(vertex)]);
    m_vertexDrag->keyboard = true;
}

PixelPoint LineEditing::VertexPosition(PixelPoint at) const
{
    if (!m_vertexDrag)
        return at;
    return {at.x + m_vertexDrag->offset.x, at.y + m_vertexDrag->offset.y};
}

PixelPoint LineEditing::VertexDragTo(PixelPoint at)
{
    if (!m_vertexDrag)
        return at;
    // Only the drag's own position changes; the graph's line keeps its old shape until
    // EndVertexDrag.
    m_vertexDrag->position = VertexPosition(at);
    return m_vertexDrag->position;
}

std::vector<PixelPoint> LineEditing::DraggedNeighbours(const GraphViewState& s) const
{
    if (!m_vertexDrag)
        return {};
    const std::vector<PixelPoint> vertices = EditedVertices(s, m_editedLine);
    const auto d = static_cast<size_t>(m_vertexDrag->vertex);
    std::vector<PixelPoint> neighbours;
    // The index was checked when the drag began and isn't checked again, so the line must keep its
    // vertices during the drag. Of 4 vertices, dragging 0 yields vertex 1, and dragging 2 yields 1
    // and 3.
    if (d > 0)
        neighbours.push_back(vertices[d - 1]);
    if (d + 1 < vertices.size())
        neighbours.push_back(vertices[d + 1]);
    return neighbours;
}

void LineEditing::EndVertexDrag(GraphViewState& s, PixelPoint at, int penWidth, const AnchorGeometry& geometry)
{
    if (!m_vertexDrag)
        return;
    const int32_t vertex = m_vertexDrag->vertex;
    // The target has to be worked out before the reset, because without a drag VertexPosition
    // returns the mouse point without the offset.
    const PixelPoint to = VertexPosition(at);
    m_vertexDrag.reset();
    MoveEditedVertex(s, vertex, to, penWidth, geometry);
}

// Needs no drag, so a vertex can also be moved directly. Only the edited line's index is checked
// here; the vertex is passed on as given.
void LineEditing::MoveEditedVertex(GraphViewState& s, int32_t vertex, PixelPoint to, int penWidth,
                                   const AnchorGeometry& geometry)
{
    if (m_editedLine < 0 || m_editedLine >= static_cast<int32_t>(s.m_freeLineRecords.size()))
        return;
    lines::MoveVertex(s, m_editedLine, vertex, to, penWidth, geometry);
    lines::RaiseAnnotation(s.m_annotationOrder, {GraphAnnotationRef::FreeLine, m_editedLine});
}

// A waiting tool stays chosen, since it refers to no existing line.
void LineEditing::Forget()
{
    m_drawn.clear();
    m_drag.reset();
    EndShapeEditing();
}
