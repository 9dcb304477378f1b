#pragma once
// The formula bookkeeping of a graph that program windows ask for: the
// record of a new formula, its argument-set link and the number of its name.
#include "graph/CurveSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace program {

// Points of a new formula over the X axis range.
constexpr int32_t kNewFormulaPoints = 101;

// The smallest n >= 1 for which prefix + n is none of `names` (compared
// without regard to case).
int NextCurveNumber(std::string_view prefix, const std::vector<std::string>& names);

// What of the model a new formula's argument-set link depends on.
struct ModelSets {
    bool providesFunctions = false; // f(t) or f(x,t) functions
    int records = 0;                // record 0 and one per layer
};

// The argument-set link a new formula of a graph with `freeCurves` free
// curves and `xDatasets` X datasets takes: 1 when the model provides
// functions and has a layer, 0 when it provides functions without one, X
// dataset 0 (-1) when it provides none and the graph has free curves on X
// datasets, else 0.
int32_t NewFormulaLink(const ModelSets& model, int32_t freeCurves, int32_t xDatasets);

// A formula named `name`, with no text, 101 points over the X axis range,
// argument-set link `link`, look `format` and an editor record of graph
// `graph`.
FormulaCurve NewFormula(std::string name, int32_t link, const CURVEFORMAT& format, int32_t graph);

} // namespace program
