#pragma once
// Operations on the fitting state: the reset that every change which
// invalidates a fit calls, and the removal of fitting functions and datasets.
#include <functional>

#include "core/FitRecords.h"

namespace analysis {

// setDefaults: only the engine's step counters and change values return to
// their start values (the derivative steps changed). Otherwise: with force,
// or when no iteration was done, the iteration count and the results are
// cleared; in every case the work arrays are freed, so the next fit starts
// from the current parameter values.
void ResetFitting(FitState& state, bool force, bool setDefaults);

// Whether graph g shows functions of time.
using TimeGraphTest = std::function<bool(int graph)>;

// Removes dataset `dataset` of function `function` (nothing for negative or
// unknown indices). In a time graph the t-range links of other datasets that
// named it go to another model dataset with the same t range (of the same
// function first), or are cleared.
void RemoveFitDataset(FitState& state, int function, int dataset, const TimeGraphTest& timeGraph);
// Removes the function with its datasets and clears the links to it; returns
// how many of its local parameters were listed.
int RemoveFitFunction(FitState& state, int function, const TimeGraphTest& timeGraph);

} // namespace analysis
