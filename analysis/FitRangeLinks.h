#pragma once
// A fitted dataset's ranges follow what they are linked to: a graph's axis
// range, a graph's current time, or the t range of another fitted dataset.
#include <vector>

#include "core/FitRecords.h"

class ModelHost;

namespace analysis {

class FitGraphs;

// The first and last stored model time, under the data lock; 0 and -1 when
// none is stored.
void StoredTimeRange(ModelHost& host, double& first, double& last);

// Brings the ranges of `dataset`, a dataset of fitting function `function`,
// up to date from its links. The other dataset of a t-range link is looked
// up in `list` when it is given (every function's datasets one after the
// other, as the fitted dataset options edit them), else in the state.
void UpdateFitRangeFromLinks(const FitState& state, int function, DATASETFITDATA& dataset, FitGraphs& graphs,
                             ModelHost& host, const std::vector<DATASETFITDATA>* list = nullptr);

} // namespace analysis
