#pragma once
// What "Curves linked to the current curve" (dialog 233) lists: the other
// curves that take their X values from the same set as a formula or free
// curve.
#include "graph/GraphViewState.h"

#include <string>
#include <vector>

struct LinkedCurveList {
    // The curve is a formula on the model's grid: only formulas are listed
    // ("Formulas linked to the current formula").
    bool formulasOnly = false;
    // "F%d\t%s" and "FC%d\t%s" of the curves (numbers from 1).
    std::vector<std::string> entries;
};

// The curves linked to formula `curve`, or to free curve ~curve.
LinkedCurveList LinkedCurves(const GraphViewState& s, int32_t curve);
