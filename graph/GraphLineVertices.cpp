/*
 * Serves one free-form line to a point dialog from whichever source holds it now: the drawing
 * tool, the shape editing or the stored record. m_line selects the source: -2 is the line being
 * drawn, -1 none, and from 0 on a record index. A moved vertex goes back to the same source, and
 * the changed callback then has the graph repainted.
 */
#include "graph/GraphLineVertices.h"

#include "graph/FreeLineDrawing.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"
#include "graph/ShapeEditing.h"

GraphLineVertices::GraphLineVertices(GraphViewState& state, Window window)
    : m_state(state)
    , m_window(std::move(window))
{
}

bool GraphLineVertices::edited() const
{
    return m_line >= 0 && m_editing && m_editing->line() == m_line;
}

int32_t GraphLineVertices::VertexCount() const
{
    // The moving end counts as one more vertex: with 3 placed ones the count is 4 and the current
    // vertex is 3.
    if (drawn())
        return m_drawing ? static_cast<int32_t>(m_drawing->placedVertices().size()) + 1 : 0;
    if (m_line < 0 || m_line >= static_cast<int32_t>(m_state.m_freeLineRecords.size()))
        return 0;
    return static_cast<int32_t>(lines::FreeLineVertices(m_state.m_freeLineRecords[static_cast<size_t>(m_line)]).size());
}

int32_t GraphLineVertices::currentVertex() const
{
    if (drawn())
        return m_drawing ? static_cast<int32_t>(m_drawing->placedVertices().size()) : 0;
    return edited() ? m_editing->currentVertex() : m_current;
}

void GraphLineVertices::SetCurrentVertex(int32_t vertex)
{
    // While a line is drawn, the moving end stays the current vertex.
    if (drawn())
        return;
    // Stored during shape editing too, so currentVertex has a value to fall back on once the
    // editing is gone.
    m_current = vertex;
    if (edited()) {
        m_editing->SetCurrentVertex(vertex);
        m_window.changed();
    }
}

PixelPoint GraphLineVertices::Vertex(int32_t vertex) const
{
    if (drawn()) {
        if (!m_drawing)
            return {};
        const std::vector<PixelPoint>& placed = m_drawing->placedVertices();
        return vertex < static_cast<int32_t>(placed.size()) ? placed.at(static_cast<size_t>(vertex))
                                                            : m_drawing->rubberEnd();
    }
    if (edited() && m_editing->draggedVertex() == vertex)
        return m_editing->draggedVertexPosition();
    const std::vector<PixelPoint> vertices =
        lines::FreeLineVertices(m_state.m_freeLineRecords[static_cast<size_t>(m_line)]);
    return vertices.at(static_cast<size_t>(vertex));
}

int GraphLineVertices::PenWidth() const
{
    return m_window.penWidth(m_state.m_freeLineRecords[static_cast<size_t>(m_line)].record.penWidth);
}

void GraphLineVertices::MoveVertex(int32_t vertex, PixelPoint to)
{
    // VertexCount is 0 without a line or a drawing, so this check also covers the unchecked uses
    // of m_drawing and m_line below.
    if (vertex < 0 || vertex >= VertexCount())
        return;
    if (drawn()) {
        // Only the moving end of a line being drawn can be placed.
        if (vertex == currentVertex() && m_drawing->MoveRubber(to))
            m_window.changed();
        return;
    }
    if (edited() && m_editing->keyboardDrag() && m_editing->draggedVertex() == vertex) {
        m_editing->VertexDragTo(to);
    } else if (edited()) {
        m_editing->MoveEditedVertex(m_state, vertex, to, PenWidth(), m_window.geometry());
    } else {
        // The whole line follows the typed vertex: from (10, 20) to (15, 18) shifts it by 5 and
        // -2.
        const PixelPoint from = Vertex(vertex);
        lines::MoveFreeLine(m_state, m_line, to.x - from.x, to.y - from.y, m_window.geometry());
    }
    m_window.changed();
}

bool GraphLineVertices::BeginKeyboardDrag()
{
    if (!edited() || m_editing->vertexDragged())
        return false;
    m_editing->BeginKeyboardVertexDrag(m_state, m_editing->currentVertex());
    m_window.changed();
    return m_editing->keyboardDrag();
}

void GraphLineVertices::EndKeyboardDrag()
{
    if (!edited() || !m_editing->keyboardDrag())
        return;
    // The drag ends where the vertex stands now, so letting go causes no jump.
    m_editing->EndVertexDrag(m_state, m_editing->draggedVertexPosition(), PenWidth(), m_window.geometry());
    m_window.changed();
}

bool GraphLineVertices::MouseDragsVertex() const
{
    return edited() && m_editing->mouseDragsVertex();
}

void GraphLineVertices::EndShapeEditing()
{
    if (!edited())
        return;
    // m_editing is not used after this callback, which may lead to it being cleared through
    // SetShapeEditing.
    m_window.endShapeEditing();
    m_window.changed();
}
