/*
 * Moves a line by mouse steps in two ways. A free-form line shifts by the distance since the last
 * step, so the grab point advances with it; a straight line is placed from its centre at the
 * press, so the grab point stays fixed.
 */
#include "graph/LineDrag.h"

#include "graph/GraphViewState.h"

LineDrag::LineDrag(GraphAnnotationRef line, PixelPoint grab, int startCentre)
    : m_line(line)
    , m_grab(grab)
    , m_startCentre(startCentre)
{
}

std::optional<LineDrag> LineDrag::Begin(GraphViewState& s, int32_t stroke, PixelPoint at)
{
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(s, stroke);
    if (!line)
        return std::nullopt;
    if (line->kind != GraphAnnotationRef::StraightLine)
        return LineDrag(*line, at, 0);
    const std::optional<std::array<PixelPoint, 2>> segment = lines::StraightLineSegment(s, line->index);
    if (!segment)
        return std::nullopt;
    const bool horizontal = s.m_straightLineRecords[static_cast<size_t>(line->index)].kind == lines::kHorizontal;
    return LineDrag(*line, at, horizontal ? (*segment)[0].y : (*segment)[0].x);
}

bool LineDrag::DragTo(GraphViewState& s, PixelPoint at, const AnchorGeometry& geometry)
{
    if (at == m_grab)
        return false;
    if (m_line.kind == GraphAnnotationRef::FreeLine) {
        lines::MoveFreeLine(s, m_line.index, at.x - m_grab.x, at.y - m_grab.y, geometry);
        m_grab = at;
        return true;
    }
    const bool horizontal = s.m_straightLineRecords[static_cast<size_t>(m_line.index)].kind == lines::kHorizontal;
    const int moved = horizontal ? at.y - m_grab.y : at.x - m_grab.x;
    // With the centre at 50 and the press at 53, a mouse at 60 asks for 50 + 7 = 57. Working from
    // the press keeps rounding or stops at an edge from adding up.
    lines::DragStraightLine(s, m_line.index, m_startCentre + moved);
    return true;
}
