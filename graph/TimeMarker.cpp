/*
 * Keeps the current-time line of a time graph as an ordinary straight-line record, found by its
 * kind. The cached index m_timeMarkerLine, the line list and the annotation order have to change
 * together, and CountStrokes follows each insertion or removal.
 */
#include "graph/TimeMarker.h"

#include "graph/AnnotationGroup.h"

#include <cmath>

int32_t FindTimeMarker(const GraphViewState& s)
{
    if (s.m_isTimeGraph == 0)
        return -1;
    for (size_t i = 0; i < s.m_straightLineRecords.size(); ++i) {
        if (s.m_straightLineRecords[i].kind == kTimeMarkerKind)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void AddTimeMarker(GraphViewState& s, int32_t colorIndex, int32_t widthIndex, int32_t styleIndex)
{
    if (s.m_isTimeGraph == 0 || FindTimeMarker(s) >= 0)
        return;
    StraightLineRecord marker;
    marker.x = s.m_currentTime;
    marker.kind = kTimeMarkerKind;
    marker.color = colorIndex;
    marker.width = widthIndex;
    marker.style = styleIndex;
    s.m_straightLineRecords.push_back(marker);
    s.m_timeMarkerLine = static_cast<int32_t>(s.m_straightLineRecords.size()) - 1;
    // The back of the order is the bottom of the stack.
    s.m_annotationOrder.push_back({GraphAnnotationRef::StraightLine, s.m_timeMarkerLine});
    s.CountStrokes();
}

void RemoveTimeMarker(GraphViewState& s)
{
    const int32_t marker = FindTimeMarker(s);
    if (marker < 0)
        return;
    s.m_straightLineRecords.erase(s.m_straightLineRecords.begin() + marker);
    RemoveAnnotation(s.m_annotationOrder, GraphAnnotationRef::StraightLine, marker);
    s.m_timeMarkerLine = -1;
    s.m_timeMarkerVisible = 0;
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    s.CountStrokes();
}

std::optional<int> PositionTimeMarker(GraphViewState& s)
{
    // Searched anew each time, since the cached index goes stale when an earlier line is removed.
    s.m_timeMarkerLine = FindTimeMarker(s);
    if (s.m_timeMarkerLine < 0)
        return std::nullopt;
    StraightLineRecord& marker = s.m_straightLineRecords[static_cast<size_t>(s.m_timeMarkerLine)];
    marker.x = s.m_currentTime;
    const double t = s.m_currentTime;
    // Written as a negation so that a NaN time also hides the marker.
    if (!(t >= s.m_xMin && t <= s.m_xMax)) {
        s.m_timeMarkerVisible = 0;
        return std::nullopt;
    }
    s.m_timeMarkerVisible = 1;
    // With xMin 0, 20 pixels per unit and the frame's left edge at 40, time 5 gives column 140.
    return static_cast<int>(std::lround((t - s.m_xMin) * s.m_pixelsPerUnit[0] + s.m_plotFrame.left));
}
