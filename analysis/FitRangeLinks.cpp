/*
 * Copies the current state of whatever a dataset's ranges are linked to into its range fields.
 * UpdateFitRangeFromLinks handles the axis link first, then a t-range link for model profiles or a
 * current-time link for free curves on x graphs. It changes only range values, not the point
 * indices derived from them. A link to another dataset reads that dataset's range as it stands and
 * does not update it first, so the order of calls matters when datasets depend on one another.
 */
#include "analysis/FitRangeLinks.h"

#include <algorithm>
#include <cfloat>
#include <mutex>

#include "analysis/FitGraphs.h"
#include "core/ModelHost.h"

namespace analysis {

namespace {

// The dataset (function k, position a) in `list` or in the state; null when
// there is none.
const DATASETFITDATA* LinkedDataset(const FitState& state, int k, int a, const std::vector<DATASETFITDATA>* list)
{
    if (k < 0 || a < 0 || k >= static_cast<int>(state.functions.size()))
        return nullptr;
    if (!list) {
        const std::vector<DATASETFITDATA>& datasets = state.functions[static_cast<size_t>(k)].datasets;
        return a < static_cast<int>(datasets.size()) ? &datasets[static_cast<size_t>(a)] : nullptr;
    }
    size_t offset = 0;
    // The list is flat, so the datasets of earlier functions are skipped: with 2 and 3 datasets in
    // functions 0 and 1, position 1 of function 1 is entry 3.
    for (int f = 0; f < k; ++f)
        offset += state.functions[static_cast<size_t>(f)].datasets.size();
    const size_t at = offset + static_cast<size_t>(a);
    // Position a is checked against the function's own count, as an excess would otherwise land on
    // a dataset of the next function.
    return a < static_cast<int>(state.functions[static_cast<size_t>(k)].datasets.size()) && at < list->size()
        ? &(*list)[at]
        : nullptr;
}

} // namespace

void StoredTimeRange(ModelHost& host, double& first, double& last)
{
    std::lock_guard<platform::RecursiveLock> guard(host.dataLock());
    const HOSTSERVICES& s = host.model().services;
    const int count = std::min(s.nTimes, s.times.count);
    if (count <= 0 || !s.times.data) {
        first = 0.0;
        last = -1.0;
        return;
    }
    first = s.times.data[0];
    last = s.times.data[count - 1];
}

void UpdateFitRangeFromLinks(const FitState& state, int function, DATASETFITDATA& d, FitGraphs& graphs, ModelHost& host,
                             const std::vector<DATASETFITDATA>* list)
{
    if (function < 0 || function >= static_cast<int>(state.functions.size()))
        return;
    const int graph = state.functions[static_cast<size_t>(function)].graph;
    const bool timeGraph = graphs.isTimeGraph(graph);
    const bool freeCurve = d.dataset < 0;
    if (d.rangeGraph >= 0) {
        const auto [low, high] = graphs.axisRange(d.rangeGraph);
        // On a time graph, or for a free curve, the linked axis is the abscissa that rangeStart
        // and rangeEnd bound. For a model profile these hold times, so the x axis goes to xMin and
        // xMax.
        if (timeGraph || freeCurve) {
            d.rangeStart = low;
            d.rangeEnd = high;
        } else {
            d.xMin = low;
            d.xMax = high;
        }
    }
    if (timeGraph)
        return;
    if (freeCurve) {
        if (d.timeRangeGraph >= 0)
            d.freeCurveTime = graphs.currentTime(d.timeRangeGraph);
        return;
    }
    // A link to a dataset takes precedence over one to a graph; if that dataset is gone, the range
    // stays as it was.
    if (d.rangeFunction >= 0) {
        const DATASETFITDATA* other = LinkedDataset(state, d.rangeFunction, d.rangeDataset, list);
        if (!other)
            return;
        // One finite bound is enough to copy both. With both open, the actual data limits are
        // used: the curve's end points, or the stored times if it has none or is a model dataset.
        if (other->rangeStart > -DBL_MAX || other->rangeEnd < DBL_MAX) {
            d.rangeStart = other->rangeStart;
            d.rangeEnd = other->rangeEnd;
            return;
        }
        if (other->dataset < 0) {
            const int otherGraph = state.functions[static_cast<size_t>(d.rangeFunction)].graph;
            const FitCurveData curve = graphs.freeCurve(otherGraph, -(other->dataset + 1));
            if (curve.count > 0 && curve.x) {
                d.rangeStart = curve.x[0];
                d.rangeEnd = curve.x[curve.count - 1];
                return;
            }
        }
        StoredTimeRange(host, d.rangeStart, d.rangeEnd);
        return;
    }
    if (d.timeRangeGraph >= 0) {
        const auto [low, high] = graphs.axisRange(d.timeRangeGraph);
        d.rangeStart = low;
        d.rangeEnd = high;
    }
}

} // namespace analysis
