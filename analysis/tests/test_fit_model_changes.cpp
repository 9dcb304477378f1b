// What a change of the model leaves of a fit: a compatible version of the
// model keeps the fitting functions but varies no model parameter and starts
// anew; a different model takes the fitting functions and datasets of model
// functions with it.
#include <gtest/gtest.h>

#include "analysis/FitState.h"
#include "core/testing/ModelHostFixture.h"

using namespace analysis;

namespace {

DATASETFITDATA Dataset(int reference)
{
    DATASETFITDATA d;
    d.dataset = reference;
    d.inUse = 1;
    return d;
}

TEST_F(ModelHostTest, AModelChangeLeavesNoFitOfTheModelItReplaced)
{
    ConnectFittingToModel(app->host(), app->fitting());
    LoadTestModel();
    FitState& state = app->fitting().state();
    FitFunction formula, modelFunction;
    formula.curve = 0; // a formula fitted to free curve 1 and model function 2
    formula.datasets = {Dataset(-1), Dataset(1)};
    formula.datasetsInUse = 2;
    formula.modelDatasetCount = 1;
    modelFunction.curve = -1; // model function 1 fitted to free curve 1
    modelFunction.datasets = {Dataset(-1)};
    modelFunction.datasetsInUse = 1;
    state.functions = {formula, modelFunction};
    FitModelParameter parameter;
    parameter.record.varied = 1;
    state.modelParms = {parameter};
    state.results.iterations = 7;
    state.work.exists = true;
    EXPECT_TRUE(VariesModelParameters(state));

    answers = {platform::answer::Yes}; // the newer version's parameters are taken
    ASSERT_EQ(app->host().LoadModelLibrary(PluginPath("TestModelNewer")), 1);
    EXPECT_TRUE(state.modelParms.empty());
    EXPECT_EQ(state.results.iterations, 0);
    EXPECT_FALSE(state.work.exists);
    EXPECT_EQ(state.functions.size(), 2u);

    answers = {platform::answer::Yes}; // a different model
    ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
    ASSERT_EQ(state.functions.size(), 1u);
    ASSERT_EQ(state.functions[0].datasets.size(), 1u);
    EXPECT_EQ(state.functions[0].datasets[0].dataset, -1);
    EXPECT_EQ(state.functions[0].datasetsInUse, 1);
    EXPECT_EQ(state.functions[0].modelDatasetCount, 0);
}

} // namespace
