/*
 * Feeds mouse positions into a line drag and refreshes what depends on the line. Move does the
 * work; a release or a right press makes one last Move and then passes the tool to Finish.
 */
#include "graph/ui/LineDragTool.h"

#include "graph/GraphViewState.h"
#include "graph/TimeMarker.h"

#include <QWidget>

LineDragTool::LineDragTool(const GraphToolParts& parts, LineDrag drag)
    : m_parts(parts)
    , m_drag(drag)
{
}

void LineDragTool::Move(PixelPoint at)
{
    // A false result from DragTo ends the move without any repaint.
    GraphViewState& s = m_parts.state;
    if (!m_drag.DragTo(s, at, m_parts.lineGeometry()))
        return;
    const GraphAnnotationRef line = m_drag.line();
    if (line.kind == GraphAnnotationRef::StraightLine &&
        s.m_straightLineRecords[static_cast<size_t>(line.index)].kind == kTimeMarkerKind)
        m_parts.timeMarkerMoved();
    else if (line.kind == GraphAnnotationRef::FreeLine)
        m_parts.showLineVertex(line.index);
    m_parts.view.update();
}

void LineDragTool::LeftRelease(PixelPoint at)
{
    Move(at);
    m_parts.tools->Finish(*this);
}

void LineDragTool::RightPress(PixelPoint at, QPoint)
{
    LeftRelease(at);
}
