// The fitting state's reset and removals: what a reset keeps and clears, the
// links that follow a removed dataset, function or graph.
#include <gtest/gtest.h>

#include "core/FitStateEdits.h"

namespace {

FitState WorkedState()
{
    FitState state;
    state.results.iterations = 12;
    state.results.sse = 3.0;
    state.results.ssePerDf = 0.5;
    state.results.totalSeconds = 9.0;
    state.work.exists = true;
    state.work.lambda = 100.0;
    state.work.lmNoChange = 2;
    state.work.accepted = {1.0, 2.0};
    return state;
}

TEST(FitState, ResetsKeepOrClearWhatTheyShould)
{
    FitState kept = WorkedState();
    ResetFitting(kept, false, false); // iterations were done: results stay, work goes
    EXPECT_EQ(kept.results.iterations, 12);
    EXPECT_EQ(kept.results.sse, 3.0);
    EXPECT_FALSE(kept.work.exists);
    EXPECT_TRUE(kept.work.accepted.empty());

    FitState forced = WorkedState();
    ResetFitting(forced, true, false);
    EXPECT_EQ(forced.results.iterations, 0);
    EXPECT_EQ(forced.results.sse, -1.0);
    EXPECT_EQ(forced.results.ssePerDf, -1.0);
    EXPECT_EQ(forced.results.totalSeconds, 0.0);

    FitState defaults = WorkedState();
    ResetFitting(defaults, true, true); // steps changed: counters only
    EXPECT_EQ(defaults.results.iterations, 12);
    EXPECT_TRUE(defaults.work.exists);
    EXPECT_EQ(defaults.work.lambda, 0.001);
    EXPECT_EQ(defaults.work.lmNoChange, 0);
    EXPECT_EQ(defaults.work.accepted.size(), 2u);
}

DATASETFITDATA Dataset(int reference, double start, double end, int linkFunction = -1, int linkDataset = -1)
{
    DATASETFITDATA d;
    d.dataset = reference;
    d.rangeStart = start;
    d.rangeEnd = end;
    d.rangeFunction = linkFunction;
    d.rangeDataset = linkDataset;
    d.inUse = 1;
    return d;
}

TEST(FitState, RemovingADatasetRedirectsTheTimeRangeLinksThatNamedIt)
{
    FitState state;
    FitFunction f0, f1, f2;
    f0.graph = 0, f1.graph = 1, f2.graph = 0;
    f0.datasets = {Dataset(3, 0, 1), Dataset(4, 0, 2), Dataset(5, 0, 1)};
    f0.datasetsInUse = f0.modelDatasetCount = 3;
    f1.datasets = {Dataset(-1, 0, 1, 0, 0), Dataset(-2, 0, 1, 0, 1), Dataset(-3, 0, 1, 0, 2)};
    f1.datasetsInUse = 3;
    f2.datasets = {Dataset(-1, 0, 1, 0, 0)};
    state.functions = {f0, f1, f2};
    state.results.iterations = 5;
    const TimeGraphTest timeGraph = [](int graph) { return graph == 0; };

    RemoveFitDataset(state, 0, 0, timeGraph);
    ASSERT_EQ(state.functions[0].datasets.size(), 2u);
    EXPECT_EQ(state.functions[0].datasetsInUse, 2);
    EXPECT_EQ(state.functions[0].modelDatasetCount, 2);
    // Same t range in the same function: dataset 2, now 1.
    EXPECT_EQ(state.functions[1].datasets[0].rangeDataset, 1);
    EXPECT_EQ(state.functions[1].datasets[1].rangeDataset, 0); // moved down with its dataset
    EXPECT_EQ(state.functions[1].datasets[2].rangeDataset, 1);
    EXPECT_EQ(state.results.iterations, 0); // a dataset in use went: the fit starts anew

    // No dataset with that t range left and no other time graph function with a model dataset: cleared.
    RemoveFitDataset(state, 0, 0, timeGraph);
    RemoveFitDataset(state, 0, 0, timeGraph);
    EXPECT_TRUE(state.functions[0].datasets.empty());
    EXPECT_EQ(state.functions[1].datasets[0].rangeFunction, -1);
    EXPECT_EQ(state.functions[1].datasets[0].rangeDataset, -1);

    RemoveFitDataset(state, -1, 0, timeGraph); // nothing
    RemoveFitDataset(state, 0, 0, timeGraph);  // nothing left to remove
    EXPECT_EQ(state.functions.size(), 3u);
}

TEST(FitState, RemovingAFunctionCountsItsListedLocalsAndShiftsLinks)
{
    FitState state;
    FitFunction f0, f1, f2;
    f0.localParms.resize(3);
    f0.localParms[0].listed = f0.localParms[2].listed = 1;
    f0.datasets = {Dataset(-1, 0, 1)};
    f0.datasetsInUse = 1;
    f2.datasets = {Dataset(-1, 0, 1, 1, 0), Dataset(-2, 0, 1, 0, 0)};
    state.functions = {f0, f1, f2};
    EXPECT_EQ(RemoveFitFunction(state, 0, [](int) { return false; }), 2);
    ASSERT_EQ(state.functions.size(), 2u);
    EXPECT_EQ(state.functions[1].datasets[0].rangeFunction, 0); // function 1 became 0
    EXPECT_EQ(state.functions[1].datasets[1].rangeFunction, -1);
    EXPECT_EQ(RemoveFitFunction(state, 7, [](int) { return false; }), 0);
}

// A closing graph takes its functions along; later graphs move down, and a
// dataset linked to the closing graph's time axis follows the graph that
// shared its time.
TEST(FitState, AClosingGraphTakesItsFunctionsAndTheGraphLinksFollow)
{
    FitState state;
    FitFunction f0, f1, f2;
    f0.graph = 0, f1.graph = 1, f2.graph = 2;
    f1.datasets = {Dataset(-1, 0, 1)};
    f1.datasetsInUse = 1;
    DATASETFITDATA linked = Dataset(0, 0, 1);
    linked.rangeGraph = 2;
    linked.timeRangeGraph = 1;
    f2.datasets = {linked};
    DATASETFITDATA own = Dataset(-1, 0, 1);
    own.rangeGraph = 0;
    own.timeRangeGraph = 2;
    f0.datasets = {own};
    state.functions = {f0, f1, f2};
    state.results.iterations = 4;

    RemoveFitGraph(state, 1, 2, [](int) { return true; });
    ASSERT_EQ(state.functions.size(), 2u);
    EXPECT_EQ(state.results.iterations, 0); // a dataset in use went with graph 1
    EXPECT_EQ(state.functions[0].graph, 0);
    EXPECT_EQ(state.functions[0].datasets[0].rangeGraph, 0);
    EXPECT_EQ(state.functions[0].datasets[0].timeRangeGraph, 1);
    EXPECT_EQ(state.functions[1].graph, 1);
    EXPECT_EQ(state.functions[1].datasets[0].rangeGraph, 1);
    EXPECT_EQ(state.functions[1].datasets[0].timeRangeGraph, 1); // graph 2, now 1, shared graph 1's time

    RemoveFitGraph(state, 1, -1, [](int) { return true; });
    ASSERT_EQ(state.functions.size(), 1u);
    EXPECT_EQ(state.functions[0].datasets[0].timeRangeGraph, -1); // no graph shared its time
}

} // namespace
