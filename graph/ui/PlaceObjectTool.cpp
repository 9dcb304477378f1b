/*
 * Spends a waiting drawing tool on one mouse press: the tool finishes itself and resets the cursor
 * before it creates the chosen object or hands the press on.
 */
#include "graph/ui/PlaceObjectTool.h"

#include "graph/GraphLines.h"

PlaceObjectTool::PlaceObjectTool(const GraphToolParts& parts, DrawingTool tool,
                                 std::function<void(PixelPoint)> beginFreeLine)
    : m_parts(parts)
    , m_tool(tool)
    , m_beginFreeLine(std::move(beginFreeLine))
{
}

void PlaceObjectTool::LeftPress(PixelPoint at, bool)
{
    // Used up by this click: the window goes back to the tool before it.
    m_parts.tools->Finish(*this);
    m_parts.showToolCursor();
    switch (m_tool) {
    case DrawingTool::TextLabel: m_parts.newTextLabelAt(at); break;
    case DrawingTool::VerticalLine: m_parts.placeStraightLine(lines::kVertical, at); break;
    case DrawingTool::HorizontalLine: m_parts.placeStraightLine(lines::kHorizontal, at); break;
    // Whatever is not matched above starts a free-form line, so a new DrawingTool value needs its
    // own case.
    default: m_beginFreeLine(at); break;
    }
}

void PlaceObjectTool::RightPress(PixelPoint at, QPoint global)
{
    m_parts.tools->Finish(*this);
    m_parts.showToolCursor();
    // Asked after Finish, so this is the tool underneath.
    if (GraphTool* next = m_parts.tools->active())
        next->RightPress(at, global);
}
