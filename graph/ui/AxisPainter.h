#pragma once
#include "graph/AxisLayout.h"
#include "graph/GraphViewState.h"

class QPainter;

namespace frame {
struct FormatTables;
}

// Draws one axis of a graph: tick labels, grid lines, tick marks and axis
// lines, with the settings of the axis's record. `min` and `max` are the
// shown range: the limits times the axis multiplier, or decades on the
// log10(|y|) axis. The plot geometry must be current for the client size.
void DrawAxis(QPainter& painter, AxisKind axis, double min, double max, const GraphViewState& graph,
              const frame::FormatTables& tables);
