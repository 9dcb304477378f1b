#pragma once
// Which new curves a graph's data table scrolls to after they came in: all of
// them in a table of all data, the plotted ones in a table of the plotted
// points, which lists no other.
#include "graph/CurveSet.h"

#include <optional>
#include <utility>
#include <vector>

// The first and the last curve to show; none when there is none.
using CurveSpan = std::pair<CurveRef, CurveRef>;

// New formulas or free curves (`kind`) from `first` to `last`.
std::optional<CurveSpan> NewCurvesInTable(const CurveSet& curves, CurveKind kind, int32_t first, int32_t last,
                                          bool plottedOnly);

// The model functions a choice brought in: shown now and not in
// `shownBefore`, by their places among the shown ones.
std::optional<CurveSpan> NewModelFunctionsInTable(const CurveSet& curves, const std::vector<int32_t>& shownBefore,
                                                  bool plottedOnly);
