/*
 * Collects the clicked vertices of a line being drawn and finally hands them all to AddFreeLine.
 */
#include "graph/FreeLineDrawing.h"

#include "graph/GraphLines.h"

FreeLineDrawing::FreeLineDrawing(PixelPoint start)
    : m_placed{start}
    , m_rubberEnd(start)
{
}

bool FreeLineDrawing::MoveRubber(PixelPoint at)
{
    if (at == m_rubberEnd)
        return false;
    m_rubberEnd = at;
    return true;
}

void FreeLineDrawing::AddVertex(PixelPoint at)
{
    m_placed.push_back(at);
    // Shrinks the rubber segment to nothing at the new vertex until the mouse moves on.
    m_rubberEnd = at;
}

int32_t FreeLineDrawing::Finish(GraphViewState& s, PixelPoint at, int penWidth, const AnchorGeometry& geometry)
{
    AddVertex(at);
    return lines::AddFreeLine(s, m_placed, lines::kNewFreeLinePen, penWidth, geometry);
}
