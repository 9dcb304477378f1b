#pragma once
// The fitted points of a fit: every point of every dataset in use of the
// used fitting functions, with the error factor that weights it.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/FitSources.h"
#include "core/FitRecords.h"

class ModelHost;

namespace analysis {

struct FitPoints {
    std::vector<double> x, y, time, w;
    std::vector<int32_t> timeIndex; // stored time of the point, -1 none
    int count() const { return static_cast<int>(x.size()); }
    void clear();
};

// A used fitting function: its index in the fitting state, its datasets in
// use and the point range [first, last] each of them has in FitPoints (last
// below first when the dataset contributed none).
struct FitSlot {
    int function = 0;
    std::vector<int> datasets;
    std::vector<int> first, last;
    FitFormula formula; // for a formula
    bool refersToModel = false;
};

// What the collection needs besides the slots.
struct FitPointSources {
    const FitState& state;
    FitGraphSource& graphs;
    ModelHost& host;
    std::string numberFormat; // the project's first, for comparing stored times
};

// Collects the points of every slot, under the data lock for model data,
// and computes their error factors. A dataset whose error factor comes out
// not positive or not finite (a zero e, a weighting value of zero...) would
// give the fit an infinite or undefined SSE: the collection is refused and
// `refusedDataset` names it.
bool CollectFitPoints(const FitPointSources& sources, std::vector<FitSlot>& slots, FitPoints& points,
                      std::string& refusedDataset);

// Brings the computed fields of dataset `dataset` of function `function` up to
// date from its ranges: its point range, the node ranges of an f(x,t)
// dataset and their x extent.
void RecomputeDatasetRange(FitState& state, int function, int dataset, FitGraphSource& graphs, ModelHost& host,
                           const std::string& numberFormat);

// The name of a dataset as messages show it.
std::string DatasetName(const FitPointSources& sources, const FitFunction& function, const DATASETFITDATA& dataset);

} // namespace analysis
