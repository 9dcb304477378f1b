/*
 * Removes datasets, functions and graphs from the fitting state and resets the fit when data in
 * use goes. RemoveFitGraph works through RemoveFitFunction, which empties a function through
 * RemoveFitDataset, and each level adjusts the links of its own kind. Links are plain indices with
 * -1 for none, so a removal has to redirect, clear or shift those that other functions hold.
 */
#include "core/FitStateEdits.h"

#include <algorithm>

void ResetFitting(FitState& state, bool force, bool setDefaults)
{
    FitWork& w = state.work;
    // Returns before the results and work arrays are touched, so the engine keeps its parameter
    // values and simplex.
    if (setDefaults) {
        w.lmNoChange = w.simplexNoChange = w.rejections = 0;
        w.relSseChange = w.maxRelParmChange = 10000.0;
        w.absSseChange = 1e150;
        w.lambda = 0.001;
        return;
    }
    // Without force, a fit that has run keeps its figures: after 12 iterations the count and SSE
    // stay, and only the working values below are dropped.
    if (force || state.results.iterations == 0) {
        state.results.iterations = 0;
        state.results.sse = state.results.ssePerDf = -1.0;
        state.results.totalSeconds = 0.0;
    }
    if (w.exists)
        w = FitWork();
}

namespace {

bool validIndices(const FitState& state, int function, int dataset)
{
    return function >= 0 && dataset >= 0 && function < static_cast<int>(state.functions.size()) &&
        dataset < static_cast<int>(state.functions[function].datasets.size());
}

struct Replacement {
    int function = -1;
    int dataset = -1;
};

// Another model dataset for the t-range links to (k, a): of function k with
// the same t range, else the first model dataset of another time graph's
// function. Indices as they will be after the removal.
Replacement findReplacement(const FitState& state, int k, int a, const TimeGraphTest& timeGraph)
{
    const DATASETFITDATA& removed = state.functions[k].datasets[a];
    const std::vector<DATASETFITDATA>& own = state.functions[k].datasets;
    // The caller erases dataset a afterwards, so later matches are given one place lower: with a =
    // 1, a match at 3 is returned as 2.
    for (int i = 0; i < static_cast<int>(own.size()); ++i)
        if (i != a && own[i].dataset >= 0 && own[i].rangeStart == removed.rangeStart &&
            own[i].rangeEnd == removed.rangeEnd)
            return {k, i > a ? i - 1 : i};
    for (int f = 0; f < static_cast<int>(state.functions.size()); ++f) {
        if (f == k || !timeGraph(state.functions[f].graph))
            continue;
        const std::vector<DATASETFITDATA>& datasets = state.functions[f].datasets;
        for (int i = 0; i < static_cast<int>(datasets.size()); ++i)
            if (datasets[i].dataset >= 0)
                return {f, i};
    }
    return {};
}

} // namespace

void RemoveFitDataset(FitState& state, int k, int a, const TimeGraphTest& timeGraph)
{
    if (!validIndices(state, k, a))
        return;
    FitFunction& function = state.functions[k];
    // A copy, because the erase below invalidates the element while its dataset field is still
    // needed for the last count.
    const DATASETFITDATA removed = function.datasets[a];
    if (timeGraph(function.graph)) {
        // Found before the erase, while the removed dataset's range can still be compared. A
        // dataset that is not a model dataset gets no replacement, so links to it become -1.
        const Replacement replacement = removed.dataset >= 0 ? findReplacement(state, k, a, timeGraph) : Replacement();
        for (int f = 0; f < static_cast<int>(state.functions.size()); ++f) {
            if (f == k)
                continue;
            for (DATASETFITDATA& d : state.functions[f].datasets) {
                if (d.rangeFunction == k && d.rangeDataset == a) {
                    d.rangeFunction = replacement.function;
                    d.rangeDataset = replacement.dataset;
                } else if (d.rangeFunction == k && d.rangeDataset > a) {
                    --d.rangeDataset;
                }
            }
        }
    }
    if (removed.inUse) {
        ResetFitting(state, true, false);
        --function.datasetsInUse;
    }
    function.datasets.erase(function.datasets.begin() + a);
    // nodeRanges may be shorter than datasets, so it has its own bounds check.
    if (a < static_cast<int>(function.nodeRanges.size()))
        function.nodeRanges.erase(function.nodeRanges.begin() + a);
    if (removed.dataset >= 0)
        --function.modelDatasetCount;
}

int RemoveFitFunction(FitState& state, int k, const TimeGraphTest& timeGraph)
{
    if (k < 0 || k >= static_cast<int>(state.functions.size()))
        return 0;
    const bool hadDatasetsInUse = state.functions[k].datasetsInUse > 0;
    // The first dataset goes each time. In a time graph, another function's link to dataset 2
    // moves to 1, then 0, and is redirected when that dataset itself is removed.
    while (!state.functions[k].datasets.empty())
        RemoveFitDataset(state, k, 0, timeGraph);
    // Links still naming k are cleared, and those to later functions follow the erase below: with
    // k = 1, a link to 3 becomes 2.
    for (int f = 0; f < static_cast<int>(state.functions.size()); ++f)
        for (DATASETFITDATA& d : state.functions[f].datasets) {
            if (d.rangeFunction == k)
                d.rangeFunction = d.rangeDataset = -1;
            else if (d.rangeFunction > k)
                --d.rangeFunction;
        }
    // Counted before the erase, which takes the local parameters with it.
    int listed = 0;
    for (const PARMFITDATA& local : state.functions[k].localParms)
        listed += local.listed ? 1 : 0;
    if (hadDatasetsInUse)
        ResetFitting(state, true, false);
    state.functions.erase(state.functions.begin() + k);
    return listed;
}

namespace {

// A graph link after graph `gone` closed: the closing graph becomes
// `replacement`, later graphs move down a place.
int32_t FollowClosedGraph(int32_t link, int gone, int32_t replacement)
{
    // A link of -1 is below every valid graph number and comes back unchanged.
    if (link == gone)
        return replacement;
    return link > gone ? link - 1 : link;
}

} // namespace

void RemoveFitGraph(FitState& state, int graph, int timeSuccessor, const TimeGraphTest& timeGraph)
{
    // Runs backwards so that an erase does not move the functions still to be visited. Graph
    // numbers stay as before the close until this loop ends, because timeGraph answers for those.
    for (int k = static_cast<int>(state.functions.size()) - 1; k >= 0; --k)
        if (state.functions[k].graph == graph)
            RemoveFitFunction(state, k, timeGraph);
    // The successor is renumbered too: when graph 2 closes, successor 4 becomes 3 and successor 1
    // stays 1.
    const int32_t successor =
        timeSuccessor >= 0 && timeSuccessor != graph ? FollowClosedGraph(timeSuccessor, graph, -1) : -1;
    for (FitFunction& function : state.functions) {
        if (function.graph > graph)
            --function.graph;
        for (DATASETFITDATA& d : function.datasets) {
            d.rangeGraph = FollowClosedGraph(d.rangeGraph, graph, -1);
            d.timeRangeGraph = FollowClosedGraph(d.timeRangeGraph, graph, successor);
        }
    }
}
