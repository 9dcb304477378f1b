/*
 * Lets the mouse drag the vertices of one line and hands a press that hits no handle to the pick
 * tool. A press on a handle starts the drag, moves carry it on and the release ends it, all in one
 * ShapeEditing object that the line vertices also point to. Each of these steps then has the
 * line's vertex shown and the view repainted.
 */
#include "graph/ui/VertexEditTool.h"

#include "graph/GraphLineVertices.h"
#include "graph/GraphViewState.h"
#include "graph/ui/PickTool.h"

#include <QWidget>

VertexEditTool::VertexEditTool(const GraphToolParts& parts, PickTool& pick, int32_t line)
    : m_parts(parts)
    , m_pick(pick)
    , m_editing(line)
{
    // The tool lends out the address of its own member, so Detach must take it back before the
    // tool goes.
    m_parts.lineVertices.SetShapeEditing(&m_editing);
}

std::optional<int32_t> VertexEditTool::HandleAt(PixelPoint at) const
{
    return m_editing.HandleAt(m_parts.state, at);
}

void VertexEditTool::LeftPress(PixelPoint at, bool shift)
{
    const std::optional<int32_t> vertex = HandleAt(at);
    if (!vertex) {
        m_pick.LeftPress(at, shift);
        return;
    }
    // The selection is offered the press first; the vertex drag begins only when it declines.
    if (m_pick.PressOnSelection(at, shift))
        return;
    m_editing.BeginVertexDrag(m_parts.state, *vertex, at);
    m_parts.showLineVertex(m_editing.line());
    m_parts.view.update();
}

void VertexEditTool::Move(PixelPoint at)
{
    // A vertex that the point dialog drags from the keyboard stays where the keys put it.
    if (!m_editing.mouseDragsVertex())
        return;
    m_editing.VertexDragTo(at);
    m_parts.showLineVertex(m_editing.line());
    m_parts.view.update();
}

void VertexEditTool::LeftRelease(PixelPoint at)
{
    if (!m_editing.mouseDragsVertex())
        return;
    const GraphViewState& s = m_parts.state;
    const int penWidth =
        m_parts.linePenWidth(s.m_freeLineRecords[static_cast<size_t>(m_editing.line())].record.penWidth);
    m_editing.EndVertexDrag(m_parts.state, at, penWidth, m_parts.lineGeometry());
    m_parts.showLineVertex(m_editing.line());
    m_parts.view.update();
}

void VertexEditTool::RightPress(PixelPoint at, QPoint global)
{
    // During a keyboard drag this ends nothing, and the menu opens all the same.
    EndUnlessKeyboardDrag();
    m_parts.openContextMenu(at, global);
}

void VertexEditTool::Leave()
{
    // Unlike the other two endings, this one does not call Finish.
    Detach();
    m_parts.hidePointDialog();
    m_parts.view.update();
}

void VertexEditTool::EndUnlessKeyboardDrag()
{
    if (m_editing.keyboardDrag())
        return;
    Detach();
    m_parts.tools->Finish(*this);
    // The point dialog showed the edited line's vertices.
    m_parts.hidePointDialog();
    m_parts.view.update();
}

void VertexEditTool::Stop()
{
    Detach();
    m_parts.tools->Finish(*this);
}

void VertexEditTool::Detach()
{
    m_parts.lineVertices.SetShapeEditing(nullptr);
}
