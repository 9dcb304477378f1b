#pragma once
// The formula bookkeeping of a graph that program windows ask for: a new
// formula appended with its default records, a formula never compiled taken
// out again, and the number of a new formula's name.
#include "graph/GraphViewState.h"

#include <string>
#include <string_view>
#include <vector>

namespace program {

// Points of a new formula over the X axis range.
constexpr int32_t kNewFormulaPoints = 101;

// The smallest n >= 1 for which prefix + n is none of `names` (compared
// without regard to case).
int NextCurveNumber(std::string_view prefix, const std::vector<std::string>& names);

// The names of the curves, formulas and functions of `graph`.
void CollectCurveNames(const GraphViewState& graph, std::vector<std::string>& names);

// Appends a formula named `name`, with no text, 101 points over the X axis
// range and the graph's default format, shown after the other curves.
// Returns its index.
int AppendFormula(GraphViewState& graph, std::string name);

// Takes formula j out of every list of the graph; later formulas and the
// free curves after them move down a number in the curve order.
void RemoveFormula(GraphViewState& graph, int j);

} // namespace program
