/*
 * Turns mouse events into calls on the line being drawn, then refreshes the point dialog and
 * repaints. The constructor grabs the mouse and lends the drawing to lineVertices, and
 * LetTheMouseGo undoes both, whether the line is finished or broken off.
 */
#include "graph/ui/FreeLineDrawTool.h"

#include "graph/GraphLineVertices.h"
#include "graph/GraphViewState.h"

#include <QWidget>

FreeLineDrawTool::FreeLineDrawTool(const GraphToolParts& parts, PixelPoint start)
    : m_parts(parts)
    , m_drawing(start)
{
    // The line is selected the moment it starts: it is the next stroke.
    m_parts.state.m_selectedStroke = m_parts.state.m_curveCount;
    m_parts.view.setMouseTracking(true);
    m_parts.view.grabMouse();
    // lineVertices gets a pointer into this tool, so LetTheMouseGo has to clear it again.
    m_parts.lineVertices.SetDrawing(&m_drawing);
    m_parts.showDrawnVertex();
    m_parts.view.update();
}

void FreeLineDrawTool::LeftPress(PixelPoint at, bool)
{
    m_drawing.AddVertex(at);
    m_parts.showDrawnVertex();
    m_parts.view.update();
}

void FreeLineDrawTool::Move(PixelPoint at)
{
    // A false result skips both the dialog refresh and the repaint.
    if (!m_drawing.MoveRubber(at))
        return;
    m_parts.showDrawnVertex();
    m_parts.view.update();
}

void FreeLineDrawTool::RightPress(PixelPoint at, QPoint)
{
    GraphViewState& s = m_parts.state;
    const int32_t line =
        m_drawing.Finish(s, at, m_parts.linePenWidth(lines::kNewFreeLinePen.width), m_parts.lineGeometry());
    LetTheMouseGo();
    m_parts.tools->Finish(*this);
    m_parts.hidePointDialog();
    // The finished line's own index now gives the stroke, replacing the provisional number set in
    // the constructor.
    s.m_selectedStroke = lines::FreeLineStroke(s, line);
    m_parts.view.update();
}

void FreeLineDrawTool::Leave()
{
    LetTheMouseGo();
    m_parts.view.update();
}

void FreeLineDrawTool::HoldMouse(bool hold)
{
    if (hold)
        m_parts.view.grabMouse();
    else
        m_parts.view.releaseMouse();
}

void FreeLineDrawTool::LetTheMouseGo()
{
    m_parts.view.setMouseTracking(false);
    m_parts.view.releaseMouse();
    m_parts.lineVertices.SetDrawing(nullptr);
}
