#pragma once
// What follows a smoothing that changed points: every formula that reads
// the smoothed data is computed anew, the f(x=const,t) curves of a smoothed
// f(x,t) function are read anew, and each graph that shows the data or
// changed is redrawn.
#include "analysis/AnalysisServices.h"

#include <vector>

namespace analysis {

// The smoothed data: model function `index` (f(t) in a time graph, f(x,t)
// in a coordinate graph) or free curve `index` of graph `graph`.
struct SmoothedData {
    int graph = 0;
    bool timeGraph = true;
    bool freeCurve = false;
    int index = 0;
};

void RefreshAfterSmoothing(AnalysisServices& services, const std::vector<GraphViewState*>& graphs,
                           const SmoothedData& smoothed);

} // namespace analysis
