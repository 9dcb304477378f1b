#include "graph/ui/PickTool.h"

#include "graph/AnnotationGroup.h"
#include "graph/GraphViewState.h"
#include "graph/LineDrag.h"
#include "graph/ui/GroupDragTool.h"
#include "graph/ui/LineDragTool.h"
#include "graph/ui/SelectionBandTool.h"

#include <QWidget>

PickTool::PickTool(const GraphToolParts& parts)
    : m_parts(parts)
{
}

void PickTool::LeftPress(PixelPoint at, bool shift)
{
    if (PressOnSelection(at, shift) || PressOnLine(at))
        return;
    // A press on a curve picks the curve and, as a press elsewhere, starts
    // the selection rectangle.
    const GraphHit hit = m_parts.clickCurve(at);
    BeginObjectGesture(at);
    if (hit.selection >= 0)
        m_parts.showCurrentPoint();
}

void PickTool::RightPress(PixelPoint at, QPoint global)
{
    m_parts.openContextMenu(at, global);
}

bool PickTool::PressOnSelection(PixelPoint at, bool shift)
{
    // Shift on a free-form line takes it out of the selection or adds it.
    if (shift) {
        const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(m_parts.state, m_parts.lineAt(at));
        if (line && line->kind == GraphAnnotationRef::FreeLine) {
            m_parts.toggleSelected(*line);
            return true;
        }
    }
    // A press inside the selected group drags it.
    if (m_parts.selection.BeginGroupDrag(at) != AnnotationGroup::Press::GroupDrag)
        return false;
    BeginObjectGesture(at);
    return true;
}

void PickTool::BeginObjectGesture(PixelPoint at)
{
    AnnotationGroup& group = m_parts.selection;
    if (group.exists() && group.Contains(at)) {
        m_parts.tools->Start(std::make_unique<GroupDragTool>(m_parts, at));
        return;
    }
    if (group.exists()) {
        group.Clear();
        m_parts.view.update();
    }
    m_parts.tools->Start(std::make_unique<SelectionBandTool>(m_parts, at));
}

bool PickTool::PressOnLine(PixelPoint at)
{
    const int32_t stroke = m_parts.lineAt(at);
    if (stroke < 0)
        return false;
    m_parts.selection.Clear();
    m_parts.state.m_selectedStroke = stroke;
    if (std::optional<LineDrag> drag = LineDrag::Begin(m_parts.state, stroke, at))
        m_parts.tools->Start(std::make_unique<LineDragTool>(m_parts, *drag));
    // A free-form line becomes current: the point dialog shows its vertex.
    if (const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(m_parts.state, stroke);
        line && line->kind == GraphAnnotationRef::FreeLine)
        m_parts.showLineVertex(line->index);
    m_parts.view.update();
    return true;
}
