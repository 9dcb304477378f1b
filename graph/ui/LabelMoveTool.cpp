/*
 * Drags one text label's window and hands its final position to labelMoved, on release or when
 * broken off.
 */
#include "graph/ui/LabelMoveTool.h"

LabelMoveTool::LabelMoveTool(const GraphToolParts& parts, int32_t index, PixelPoint at)
    : m_parts(parts)
    , m_index(index)
    , m_window(parts.labelWindow(index))
{
    if (!m_window)
        return;
    // Pressed at (120,80) on a window at (100,70), the grab is (20,10).
    m_grab = QPoint(at.x, at.y) - m_window->pos();
    m_window->raise();
}

void LabelMoveTool::Move(PixelPoint at)
{
    if (m_window)
        m_window->move(QPoint(at.x, at.y) - m_grab);
}

void LabelMoveTool::LeftRelease(PixelPoint at)
{
    Move(at);
    Drop();
    m_parts.tools->Finish(*this);
}

void LabelMoveTool::Leave()
{
    Drop();
}

void LabelMoveTool::Drop()
{
    if (m_window)
        m_parts.labelMoved(m_index, {m_window->x(), m_window->y()});
}
