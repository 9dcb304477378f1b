#pragma once
// The formula bookkeeping of a graph that program windows ask for: the
// record of a new formula and its argument-set links.
#include "core/ViewRecords.h"
#include "graph/CurveSet.h"

#include <string>

namespace program {

// What of the model a new formula's argument-set links depend on.
struct ModelSets {
    bool providesFunctions = false; // f(t) or f(x,t) functions
    int records = 0;                // record 0 and one per layer
};

// The argument-set links of a new formula of a graph with `freeCurves` free
// curves and `xDatasets` X datasets. The word its record keeps is 1 when the
// model provides functions and has a layer, 0 when it provides functions
// without one, X dataset 0 (-1) when it provides none and the graph has free
// curves, else 0. The graph's entry for it is the same, but names X dataset
// 0 only when the graph has X datasets, so that a project reopened keeps the
// link it was saved with.
struct FormulaLinks {
    int32_t word = 0;
    int32_t entry = 0;
};
FormulaLinks NewFormulaLinks(const ModelSets& model, int32_t freeCurves, int32_t xDatasets);

// What a new formula takes from its graph, the model and the application.
struct NewFormulaPlace {
    ModelSets model;
    int32_t freeCurves = 0;
    int32_t xDatasets = 0;
    CURVEFORMAT format;         // the graph's look of new formulas
    int32_t graph = 0;          // the graph's window number
    PRGVIEWDATA windowDefaults; // the project's defaults of new program windows
};

// A formula named `name` with no text: 101 points over the X axis range, an
// independent set of as many values kept for when the user chooses one, the
// links of `place`, the graph's look and the project's editor window settings.
FormulaCurve NewFormula(std::string name, const NewFormulaPlace& place);

} // namespace program
