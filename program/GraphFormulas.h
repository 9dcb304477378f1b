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

// What of the model a new formula's argument-set link depends on.
struct ModelSets {
    bool providesFunctions = false; // f(t) or f(x,t) functions
    int records = 0;                // record 0 and one per layer
};

// The argument-set link a new formula of `graph` takes: 1 when the model
// provides functions and has a layer, 0 when it provides functions without
// one, X dataset 0 (-1) when it provides none and the graph has free curves
// on X datasets, else 0.
int32_t NewFormulaLink(const ModelSets& model, const GraphViewState& graph);

// Appends a formula named `name`, with no text, 101 points over the X axis
// range, argument-set link `link` and the graph's default format, shown
// after the other curves. Returns its index.
int AppendFormula(GraphViewState& graph, std::string name, int32_t link);

// Takes formula j out of every list of the graph; later formulas and the
// free curves after them move down a number in the curve order.
void RemoveFormula(GraphViewState& graph, int j);

} // namespace program
