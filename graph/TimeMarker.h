#pragma once
// The current-time marker of a graph of time functions: a vertical line at
// the graph's current time, kept among the graph's straight lines (kind 2),
// shown while that time lies within the X limits.
#include "graph/GraphViewState.h"

#include <optional>

// The kind of straight line that marks the current time.
inline constexpr int32_t kTimeMarkerKind = 2;

// The place of the marker among the straight lines, -1 when the graph has
// none (coordinate graphs never have one).
int32_t FindTimeMarker(const GraphViewState& s);

// Adds the marker at the current time with the format of new markers
// (palette, width and style indices); nothing when the graph already has one
// or is no time graph. It goes below the other annotations.
void AddTimeMarker(GraphViewState& s, int32_t colorIndex, int32_t widthIndex, int32_t styleIndex);

// Takes the marker out: the later straight lines move up a place, in the
// list and in the annotation order, and nothing stays selected.
void RemoveTimeMarker(GraphViewState& s);

// The marker takes the current time. Returns its pixel column in the plot
// when the time lies within the X limits (the marker is shown), else nothing
// (it is hidden); m_timeMarkerVisible follows. Needs the plot geometry of the
// last layout.
std::optional<int> PositionTimeMarker(GraphViewState& s);
