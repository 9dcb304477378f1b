// The small pieces of the fit's bookkeeping: the merged additional time list,
// the end report's status line, the resets and removals of the fitting
// state, and the helpers they use.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/FitMath.h"
#include "analysis/FitRunControl.h"
#include "analysis/FitState.h"
#include "analysis/FitStrings.h"
#include "analysis/MergedTimeList.h"

using namespace analysis;

namespace {

TEST(MergedTimeList, MergesAscendingSourcesWithoutRepeats)
{
    EXPECT_TRUE(MergeTimeLists({}).empty());
    EXPECT_TRUE(MergeTimeLists({{}, {}}).empty());
    // Equal values within and across sources are taken once.
    EXPECT_EQ(MergeTimeLists({{1, 2, 2, 5}, {2, 3}, {}, {0, 5}}), (std::vector<double>{0, 1, 2, 3, 5}));
    // Values that differ only beyond 14 digits round to one value, taken once.
    const double a = 0.1, b = 0.1 + 1e-17 * 8;
    ASSERT_NE(a, b);
    EXPECT_EQ(MergeTimeLists({{a}, {b}}), std::vector<double>{0.1});
    EXPECT_EQ(MergeTimeLists({{1.00000000000001, 1.000000000000011}}).size(), 1u);
}

TEST(MergedTimeList, EquidistantSetsGiveTheirEnds)
{
    EXPECT_EQ(TimeSetValues({2, 0.5, 1.5}), (std::vector<double>{0.5, 1.5}));
    const std::vector<double> tenths = TimeSetValues({11, 0.0, 1.0});
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_EQ(tenths[3], 0.3);
    EXPECT_EQ(tenths[10], 1.0);
}

TEST(FitMath, ClassifyFormatAndInvert)
{
    EXPECT_EQ(ClassifyDouble(DBL_MAX), 0);
    EXPECT_EQ(ClassifyDouble(-INFINITY), 1);
    EXPECT_EQ(ClassifyDouble(NAN), 2);
    EXPECT_EQ(FormatDuration(3723.25), "1 : 02 : 03.250");

    // A well-conditioned matrix of tiny elements is no singular matrix.
    std::vector<double> tiny = {4e-200, 2e-200, 2e-200, 3e-200};
    ASSERT_TRUE(InvertCurvature(tiny, 2));
    EXPECT_NEAR(tiny[0] * 4e-200 + tiny[1] * 2e-200, 1.0, 1e-12);
    std::vector<double> singular = {1, 2, 2, 4};
    EXPECT_FALSE(InvertCurvature(singular, 2));
    std::vector<double> noEffect = {1, 0, 0, 0}; // the second parameter changes nothing
    EXPECT_FALSE(InvertCurvature(noEffect, 2));
}

struct ReportCase {
    FitEndFacts facts;
    const char* text;
};

TEST(FitEndReport, StatusLineByOutcome)
{
    RegisterFitStrings();
    const ReportCase cases[] = {
        {{-1, false, 3, 0, 0, 10, 2, 1.5, 62.5},
         "Fitting stopped, because the minimum value of the sum of squared "
         "errors has been reached. Total fitting time 0 : 01 : 02.500."},
        {{0, true, 3, 200, 4, 10, 2, 1.5, 62.5}, "Fitting interrupted. Fitting time 0 : 00 : 01.500."},
        {{1, false, 0, 0, 0, 10, 2, 1, 1},
         "Fitting interrupted because of floating-point exceptions (such as division by zero)."},
        {{2, false, 0, 0, 0, 10, 2, 1, 1},
         "Fitting interrupted because of a failure to compute the entire set of model function values."},
        {{4, false, 0, 0, 0, 0, 2, 1, 1}, "Fitting is not possible, because the number of fitted points is zero."},
        {{4, false, 0, 0, 0, 1, 2, 1, 1},
         "Fitting is not possible, because the number of fitted points (1) is less "
         "than the number of varied parameters (2)."},
        {{3, false, 5, 0, 0, 1, 2, 1, 1}, ""},
        {{0, false, 0, 0, 0, 1, 2, 1, 1}, ""},
        {{0, false, 0, 1, 1, 1, 2, 2, 2}, "One simplex iteration done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 0, 7, 7, 1, 2, 2, 2}, "7 simplex iterations done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 1, 0, 0, 1, 2, 2, 2},
         "One Levenberg-Marquardt iteration done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 1, 1, 1, 1, 2, 2, 2},
         "1 Levenberg-Marquardt iteration and 1 simplex iteration done. Duration of "
         "this stage 0 : 00 : 02.000."},
        {{0, false, 1, 9, 9, 1, 2, 2, 2},
         "1 Levenberg-Marquardt iteration and 9 simplex iterations done. Duration "
         "of this stage 0 : 00 : 02.000."},
        {{0, false, 20, 0, 0, 1, 2, 2, 2},
         "20 Levenberg-Marquardt iterations done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 20, 1, 1, 1, 2, 2, 2},
         "20 Levenberg-Marquardt iterations and 1 simplex iteration done. Duration "
         "of this stage 0 : 00 : 02.000."},
        {{0, false, 20, 200, 200, 1, 2, 2, 2},
         "20 Levenberg-Marquardt iterations and 200 simplex iterations done. "
         "Duration of this stage 0 : 00 : 02.000."},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(FitEndReport(c.facts), c.text) << "result " << c.facts.result;
}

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

// Closing graph 1 of graphs 0, 1 and 2: its function goes, graph 2's
// function and every link to graph 2 follow it to number 1, and links to
// the closed graph are cleared or pass to the time graph it was
// synchronised with.
TEST(FitState, AClosedGraphTakesItsFunctionsAlongAndLaterGraphsMoveDown)
{
    FitState state;
    FitFunction onFirst, onClosed, onLast;
    onFirst.graph = 0;
    onClosed.graph = 1;
    onLast.graph = 2;
    DATASETFITDATA linked = Dataset(-1, 0, 1);
    linked.rangeGraph = 1;
    linked.timeRangeGraph = 1;
    DATASETFITDATA later = Dataset(-2, 0, 1);
    later.rangeGraph = 2;
    later.timeRangeGraph = 0;
    onFirst.datasets = {linked, later};
    onClosed.datasets = {Dataset(3, 0, 1)};
    onLast.datasets = {Dataset(4, 0, 1)};
    state.functions = {onFirst, onClosed, onLast};

    ForgetClosedGraph(state, 1, 2, [](int) { return true; });

    ASSERT_EQ(state.functions.size(), 2u);
    EXPECT_EQ(state.functions[0].graph, 0);
    EXPECT_EQ(state.functions[1].graph, 1);
    EXPECT_EQ(state.functions[1].datasets[0].dataset, 4);
    const DATASETFITDATA& a = state.functions[0].datasets[0];
    EXPECT_EQ(a.rangeGraph, -1);
    EXPECT_EQ(a.timeRangeGraph, 1) << "graph 2, the heir, is number 1 now";
    const DATASETFITDATA& b = state.functions[0].datasets[1];
    EXPECT_EQ(b.rangeGraph, 1);
    EXPECT_EQ(b.timeRangeGraph, 0);

    ForgetClosedGraph(state, 0, -1, [](int) { return true; });
    ASSERT_EQ(state.functions.size(), 1u);
    EXPECT_EQ(state.functions[0].graph, 0);
}

} // namespace
