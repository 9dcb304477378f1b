#pragma once
// Operations on the fitting state: the reset that every change which
// invalidates a fit calls, and the removal of fitting functions and datasets.
#include <functional>

#include "core/FitRecords.h"

class FittingState;
class ModelHost;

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

// Graph window `graph` closes (the graphs after it move down a number):
// its fitting functions go as RemoveFitFunction removes them, the functions
// and the datasets' graph links of later graphs follow their graph's new
// number, a dataset's X range link to the graph is cleared, and its time
// range link passes to `timeRangeHeir` (the first other time graph that the
// closed one was t-synchronised with, numbered as before the close; -1 for
// none). `timeGraph` answers for the numbers before the close.
void ForgetClosedGraph(FitState& state, int graph, int timeRangeHeir, const TimeGraphTest& timeGraph);

// Whether the fit varies a model parameter.
bool VariesModelParameters(const FitState& state);
// The model's parameters changed in number or meaning: the fit starts anew
// and the model parameters leave its list.
void ForgetModelParameters(FitState& state);
// The model's functions are gone: the fitting functions of model functions
// and the fitted datasets of model functions are removed.
void RemoveModelFunctions(FitState& state);

// The model host tells the fitting state of model changes from now on.
void ConnectFittingToModel(ModelHost& host, FittingState& fitting);

} // namespace analysis
