#pragma once
// The changes of the fitting state that every part removing curves, datasets
// or graphs goes through: the reset that a change invalidating a fit calls,
// and the removal of fitting functions, fitted datasets and a graph's share,
// which keep the links between datasets and the counts right.
#include <functional>

#include "core/FitRecords.h"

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
// function first), or are cleared. A dataset in use resets the fit.
void RemoveFitDataset(FitState& state, int function, int dataset, const TimeGraphTest& timeGraph);
// Removes the function with its datasets and clears the links to it; returns
// how many of its local parameters were listed.
int RemoveFitFunction(FitState& state, int function, const TimeGraphTest& timeGraph);

// Graph `graph` closes: its fitting functions go, the later graphs' numbers
// drop by one, and the datasets' links to graphs follow; a link to the
// closing graph's time axis goes to `timeSuccessor` (a graph that shared its
// time, numbered as before the close, -1 none). `timeGraph` answers with the
// numbers before the close.
void RemoveFitGraph(FitState& state, int graph, int timeSuccessor, const TimeGraphTest& timeGraph);
