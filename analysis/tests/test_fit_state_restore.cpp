// The fitting state through the project file's sections: a finished fit with
// the engine's work comes back whole, and what the opened project no longer
// holds is dropped the way the live program drops it, resetting the fit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analysis/FitStateRestore.h"
#include "core/project/FitStateSections.h"

using namespace analysis;

namespace {

DATASETFITDATA FittedDataset(int32_t reference, double rangeEnd)
{
    DATASETFITDATA d;
    d.dataset = reference;
    d.rangeEnd = rangeEnd;
    d.lastPoint = 9;
    d.inUse = 1;
    d.errorRule = 1;
    d.f = 0.5;
    return d;
}

PARMFITDATA VariedRecord(double initial)
{
    PARMFITDATA p;
    p.varied = p.listed = 1;
    p.initialValue = initial;
    p.lowerBound = -10.0;
    p.standardError = 0.25;
    p.variance = 0.01;
    p.ssePerDf = 0.02;
    return p;
}

// Vectors of the work with values of their own: v(n, seed).
std::vector<double> Values(size_t n, double seed)
{
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = seed + 0.125 * static_cast<double>(i);
    return v;
}

// A project of a time graph (one formula with two locals, one free curve)
// and a coordinate graph (two free curves), two global parameters and a
// model of three f(t) and two f(x,t) functions that offers two parameters.
FitProjectShape Project()
{
    FitProjectShape shape;
    shape.graphs.resize(2);
    shape.graphs[0] = {true, {2}, 1};
    shape.graphs[1] = {false, {}, 2};
    shape.globalParameters = 2;
    shape.timeFunctions = 3;
    shape.coordinateFunctions = 2;
    shape.modelParameters = {{0, 1}, {1, 0}};
    return shape;
}

// A finished fit in that project: the formula fitted to the free curve and
// to model function 2, f(x,t) function 1 fitted to free curve 2; a global,
// a local and a model parameter varied; options changed; the engine's work
// after a simplex stage.
FitState FinishedFit()
{
    FitState s;
    FitFunction formula;
    formula.graph = 0;
    formula.curve = 0;
    formula.datasets = {FittedDataset(-1, 8.0), FittedDataset(2, 6.0)};
    formula.nodeRanges.resize(2);
    formula.localParms = {VariedRecord(3.0), PARMFITDATA()};
    formula.datasetsInUse = 2;
    formula.modelDatasetCount = 1;
    FitFunction model;
    model.graph = 1;
    model.curve = -2;
    model.datasets = {FittedDataset(-2, 1.0)};
    model.datasets[0].rangeFunction = 0; // its t range is the formula's model dataset
    model.datasets[0].rangeDataset = 1;
    model.nodeRanges.resize(1);
    model.datasetsInUse = 1;
    s.functions = {formula, model};
    s.globalParms = {VariedRecord(1.5), PARMFITDATA()};
    s.modelParms = {{VariedRecord(7.0), 0, 1}, {PARMFITDATA(), 1, 0}};
    s.globalRows = 2;
    s.options.relStep = 0.002;
    s.options.minRelSseChangeSimplex = 1e-12;
    s.options.errorsAreSd = 1;
    s.options.applyTo = {1, 0, 1, 0};
    FitResults& r = s.results;
    r.iterations = 12;
    r.sse = 0.5;
    r.ssePerDf = 0.02;
    r.df = 25.0;
    r.chi2P = 0.9;
    r.pointCount = 28;
    r.parmCount = 3;
    r.timeLimit = 6.0;
    r.result = FitMinimumReached;
    r.stageTicks = 1234;
    r.totalSeconds = 1.5;
    r.ticksPerSecond = 1000000;
    FitWork& w = s.work;
    const size_t m = 3;
    w.exists = true;
    w.phase = FitWork::Completed;
    w.m = 3;
    w.lambda = 1e-5;
    w.acceptedSse = 0.5;
    w.acceptedSsePerN = 0.5 / 28;
    w.relSseChange = 1e-8;
    w.absSseChange = 1e-9;
    w.maxRelParmChange = 1e-6;
    w.lmIterations = 8;
    w.lmNoChange = 1;
    w.rejections = 2;
    w.best = 0, w.worst = 3, w.secondWorst = 2;
    w.reflectedSse = 0.6, w.expandedSse = 0.7, w.contractedSse = 0.55, w.previousBest = 0.51;
    w.stepPending = true;
    w.simplexIterations = 4, w.simplexNoChange = 1;
    double seed = 1.0;
    for (auto* v : {&w.rawSteps, &w.normSteps, &w.tried, &w.saved, &w.accepted, &w.gradient, &w.centroid, &w.reflected,
                    &w.expanded, &w.contracted})
        *v = Values(m, seed++);
    w.curvature = Values(m * m, 20.0);
    w.rawCurvature = Values(m * m, 30.0);
    w.vertexSse = Values(m + 1, 40.0);
    for (size_t k = 0; k <= m; ++k)
        w.vertices.push_back(Values(m, 50.0 + static_cast<double>(k)));
    return s;
}

FitState Restored(const FitState& state, const FitProjectShape& shape)
{
    const FittingSections sections = CaptureFitState(state, shape.globalParameters, PARMFITDATA());
    return RestoreFitState(sections, shape, PARMFITDATA());
}

void ExpectFreshFit(const FitState& s)
{
    EXPECT_EQ(s.results.iterations, 0);
    EXPECT_EQ(s.results.sse, -1.0);
    EXPECT_FALSE(s.work.exists);
}

TEST(FitStateSections, AFinishedFitWithItsWorkComesBackWhole)
{
    const FitState fit = FinishedFit();
    EXPECT_EQ(Restored(fit, Project()), fit);
    // The node tables are the fitting's own: a file's words for them are not taken.
    FittingSections sections = CaptureFitState(fit, 2, PARMFITDATA());
    sections.functions[0].datasets[1].firstNodeIndexWord = 0x1234;
    sections.functions[0].secondDatasetCount = 0; // the counts are the datasets'
    EXPECT_EQ(RestoreFitState(sections, Project(), PARMFITDATA()), fit);
    // A Levenberg-Marquardt stage leaves the simplex's vectors empty.
    FitState noSimplex = fit;
    noSimplex.work.phase = FitWork::InIteration;
    noSimplex.work.vertices.clear();
    noSimplex.work.vertexSse.clear();
    noSimplex.work.expanded.clear();
    EXPECT_EQ(Restored(noSimplex, Project()), noSimplex);
}

// A file may hold a work the engine could not go on from: the work is
// dropped, the results and the set-up stay.
TEST(FitStateSections, AWorkTheEngineCannotContinueFromIsDropped)
{
    struct Case {
        std::string name;
        std::function<void(FitWork&)> spoil;
    };
    const std::vector<Case> cases = {
        {"a phase the engine does not know", [](FitWork& w) { w.phase = 99; }},
        {"a worst vertex beyond the simplex", [](FitWork& w) { w.worst = 50; }},
        {"a simplex without its vertices", [](FitWork& w) { w.vertices.clear(); }},
        {"a pending reflection without its point",
         [](FitWork& w) {
             w.phase = FitWork::Reflection;
             w.reflected.clear();
         }},
        {"an iteration without its curvature",
         [](FitWork& w) {
             w.phase = FitWork::InIteration;
             w.curvature.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitState spoiled = FinishedFit();
        c.spoil(spoiled.work);
        FitState expected = FinishedFit();
        expected.work = FitWork();
        EXPECT_EQ(Restored(spoiled, Project()), expected);
    }
}

TEST(FitStateSections, AFitNeverRunWritesNoResultAndComesBackFresh)
{
    FitState fit = FinishedFit();
    fit.results = FitResults();
    fit.work = FitWork();
    const FittingSections sections = CaptureFitState(fit, 2, PARMFITDATA());
    EXPECT_EQ(sections.options.resultFlag, 0);
    EXPECT_EQ(RestoreFitState(sections, Project(), PARMFITDATA()), fit);
    // A reset fit keeps its iterations and results, but no work.
    fit = FinishedFit();
    fit.work = FitWork();
    EXPECT_EQ(Restored(fit, Project()), fit);
}

TEST(FitStateSections, WhatTheOpenedProjectLacksIsDroppedAndTheFitStartsAnew)
{
    const PARMFITDATA fresh;
    struct Case {
        std::string name;
        std::function<void(FitProjectShape&)> change;
        std::function<void(const FitState&)> expect;
    };
    const std::vector<Case> cases = {
        {"the coordinate graph is gone", [](FitProjectShape& p) { p.graphs.resize(1); },
         [](const FitState& s) {
             ASSERT_EQ(s.functions.size(), 1u);
             EXPECT_EQ(s.functions[0].graph, 0);
             EXPECT_EQ(s.functions[0].datasets.size(), 2u);
         }},
        {"the formula is gone: the link to its dataset goes with it",
         [](FitProjectShape& p) { p.graphs[0].formulaLocals.clear(); },
         [](const FitState& s) {
             ASSERT_EQ(s.functions.size(), 1u);
             EXPECT_EQ(s.functions[0].curve, -2);
             EXPECT_EQ(s.functions[0].datasets[0].rangeFunction, -1);
             EXPECT_EQ(s.functions[0].datasets[0].rangeDataset, -1);
         }},
        {"the model has one f(x,t) function", [](FitProjectShape& p) { p.coordinateFunctions = 1; },
         [](const FitState& s) { EXPECT_EQ(s.functions.size(), 1u); }},
        {"the time graph has no free curve", [](FitProjectShape& p) { p.graphs[0].freeCurves = 0; },
         [](const FitState& s) {
             ASSERT_EQ(s.functions.size(), 2u);
             ASSERT_EQ(s.functions[0].datasets.size(), 1u);
             EXPECT_EQ(s.functions[0].datasets[0].dataset, 2);
             EXPECT_EQ(s.functions[0].datasetsInUse, 1);
             EXPECT_EQ(s.functions[1].datasets[0].rangeDataset, 0); // renumbered
         }},
        {"the model has two f(t) functions", [](FitProjectShape& p) { p.timeFunctions = 2; },
         [](const FitState& s) {
             ASSERT_EQ(s.functions[0].datasets.size(), 1u);
             EXPECT_EQ(s.functions[0].modelDatasetCount, 0);
         }},
        {"the formula has three locals", [](FitProjectShape& p) { p.graphs[0].formulaLocals = {3}; },
         [&](const FitState& s) { EXPECT_EQ(s.functions[0].localParms, std::vector<PARMFITDATA>(3, fresh)); }},
        {"there are three global parameters", [](FitProjectShape& p) { p.globalParameters = 3; },
         [&](const FitState& s) { EXPECT_EQ(s.globalParms, std::vector<PARMFITDATA>(3, fresh)); }},
        {"the model offers other parameters",
         [](FitProjectShape& p) {
             p.modelParameters = {{0, 1}};
         },
         [](const FitState& s) {
             EXPECT_TRUE(s.modelParms.empty());
             EXPECT_EQ(s.functions.size(), 2u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitProjectShape shape = Project();
        c.change(shape);
        // Saved with the project as it was, opened into the changed one.
        const FittingSections sections = CaptureFitState(FinishedFit(), 2, PARMFITDATA());
        const FitState s = RestoreFitState(sections, shape, fresh);
        c.expect(s);
        ExpectFreshFit(s);
        EXPECT_EQ(s.options, FinishedFit().options);
    }
}

} // namespace
