/*
 * Drags the selected labels and free lines as one group. Each mouse move shifts the pixel
 * positions in their records, while the anchor offsets stay as they were until the drag ends. Both
 * ways of ending, the release and the breaking off, then work out the anchors from the final pixel
 * positions.
 */
#include "graph/ui/GroupDragTool.h"

#include "graph/AnnotationGroup.h"
#include "graph/GraphViewState.h"
#include "graph/ObjectSelection.h"
#include "graph/TextLabels.h"

#include <QWidget>

#include <algorithm>

GroupDragTool::GroupDragTool(const GraphToolParts& parts, PixelPoint grab)
    : m_parts(parts)
    , m_last(grab)
{
}

void GroupDragTool::Move(PixelPoint at)
{
    // The step counts from the last point, not from the press, because the records already hold
    // the earlier steps: a grab at (10,10) moved to (13,10) and then (15,12) adds (3,0) and (2,2).
    const int dx = at.x - m_last.x, dy = at.y - m_last.y;
    m_last = at;
    if (dx == 0 && dy == 0)
        return;
    GraphViewState& s = m_parts.state;
    for (int32_t index : m_parts.selection.labels()) {
        LABELRECORD& r = s.m_labelRecords[static_cast<size_t>(index)];
        r.x += dx;
        r.y += dy;
        if (QWidget* window = m_parts.labelWindow(index))
            window->move(r.x, r.y);
    }
    for (int32_t index : m_parts.selection.lines()) {
        LINERECORD& r = s.m_freeLineRecords[static_cast<size_t>(index)].record;
        r.x += dx;
        r.y += dy;
    }
    // Comes after both loops, since the group is formed again from the records at their new
    // places.
    m_parts.selection = Regroup(s, m_parts.selection);
    m_parts.view.update();
}

bool GroupDragTool::Moves(GraphAnnotationRef annotation) const
{
    // Labels and lines are indexed separately, so the kind decides which list is searched.
    const auto holds = [&annotation](const std::vector<int32_t>& members) {
        return std::find(members.begin(), members.end(), annotation.index) != members.end();
    };
    if (annotation.kind == GraphAnnotationRef::TextLabel)
        return holds(m_parts.selection.labels());
    return annotation.kind == GraphAnnotationRef::FreeLine && holds(m_parts.selection.lines());
}

void GroupDragTool::LeftRelease(PixelPoint)
{
    AnchorMovedObjects();
    m_parts.tools->Finish(*this);
    m_parts.view.update();
}

void GroupDragTool::Leave()
{
    // Must come before the selection is cleared, as it walks the selected members.
    AnchorMovedObjects();
    m_parts.selection.Clear();
    m_parts.view.update();
}

void GroupDragTool::AnchorMovedObjects()
{
    GraphViewState& s = m_parts.state;
    const AnchorGeometry geometry = m_parts.annotationGeometry();
    for (int32_t index : m_parts.selection.labels()) {
        LABELRECORD& r = s.m_labelRecords[static_cast<size_t>(index)];
        AnchorLabelAt(r, geometry, {r.x, r.y}, r.width, r.height);
    }
    for (int32_t index : m_parts.selection.lines()) {
        LINERECORD& r = s.m_freeLineRecords[static_cast<size_t>(index)].record;
        // Only the offsets are renewed; the reference type and value of each axis stay, so the
        // line remains tied to the same reference.
        r.xOffset = PixelToAnchorX(geometry, r.x, r.width, r.xReferenceType, r.xValue);
        r.yOffset = PixelToAnchorY(geometry, r.y, r.height, r.yReferenceType, r.yValue);
    }
}
