/*
 * Checks the state a new graph starts with and where its limits come from. InitNewGraph fills a
 * GraphViewState from the settings, taking the X window from the time limits or the x limits
 * according to the kind of graph. FillNewGraphLimits prepares the slider state from the model,
 * filling in limits that are still empty.
 */
#include "graph/NewGraph.h"

#include "core/AppSettings.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The time, x and slider limits all differ, so a test can tell which pair ended up in the graph.
// Project options come from a default AppSettings, with only the time multiplier replaced.
NewGraphSettings builtInSettings(bool timeGraph, int32_t family)
{
    AppSettings app;
    NewGraphSettings settings;
    settings.timeGraph = timeGraph;
    settings.familyCount = family;
    settings.project = app.Settings(SettingCopy::Project);
    settings.project.timeMultiplier = 1e3;
    settings.slider.timeLimits[0] = 0;
    settings.slider.timeLimits[1] = 5;
    settings.slider.xLimits[0] = -2;
    settings.slider.xLimits[1] = 3;
    settings.slider.currentTime = 1.5;
    settings.slider.sliderLimits[0] = 0;
    settings.slider.sliderLimits[1] = 10;
    return settings;
}

TEST(NewGraph, ACoordinateGraphTakesItsKindsSlotsAndXWindow)
{
    const NewGraphSettings settings = builtInSettings(false, 3);
    GraphViewState graph;
    InitNewGraph(graph, settings);
    EXPECT_EQ(graph.m_isTimeGraph, 0);
    EXPECT_EQ(graph.m_curves.modelFamilyCount(), 3);
    for (int32_t f = 0; f < 3; ++f)
        EXPECT_EQ(graph.m_curves.ModelFunctionPosition(f), -1);
    EXPECT_EQ(graph.m_curves.modelFunctionCount(), 0);
    // The loop runs over the whole slot array, past the 3 functions of the family: unused slots
    // need the analysis template as well.
    for (int f = 0; f < GraphViewState::kMaxCurves; ++f)
        ASSERT_EQ(graph.m_curves.modelFunction(f).analysis, AnalysisOptionsTemplate());
    EXPECT_EQ(graph.m_xMin, -2);
    EXPECT_EQ(graph.m_xMax, 3);
    // Y starts at 0 to 1, which none of the limits in the settings supply.
    EXPECT_EQ(graph.m_yMin, 0);
    EXPECT_EQ(graph.m_yMax, 1);
    EXPECT_EQ(graph.m_currentTime, 1.5);
    EXPECT_EQ(graph.m_sliderMax, 10);
    EXPECT_EQ(graph.m_xAxis.multiplier, 1.0); // only time graphs show the time multiplier
    EXPECT_EQ(graph.m_xSync, 1);
    EXPECT_EQ(graph.m_xAxis.margin1, 0.2);
    EXPECT_EQ(graph.m_yAxis.margin2, 0.15);
}

TEST(NewGraph, ATimeGraphShowsTheTimeMultiplierAndTheProjectsOptions)
{
    NewGraphSettings settings = builtInSettings(true, 2);
    settings.sync.tSyncAll = 2; // some graphs follow: a new one does not
    settings.sync.autoState = 1;
    GraphViewState graph;
    InitNewGraph(graph, settings);
    EXPECT_EQ(graph.m_xMax, 5);
    EXPECT_EQ(graph.m_timeMultiplier, 1e3);
    EXPECT_EQ(graph.m_xAxis.multiplier, 1e3);
    EXPECT_EQ(graph.m_tSync, 0);
    EXPECT_EQ(graph.m_xSync, 0);
    EXPECT_EQ(graph.m_autoTimeWindow, 1);
    EXPECT_EQ(graph.m_legendFontName, "Times New Roman");
    EXPECT_EQ(graph.m_legendBorder, 1);
    EXPECT_EQ(graph.m_hideNewCurvesLimit, 20);
    // Only the order of the logarithmic limits is checked, not their values.
    EXPECT_LT(graph.m_logYLimits[0], graph.m_logYLimits[1]);
}

TEST(NewGraph, EmptyLimitsOfTheFrameComeFromTheModel)
{
    UserArrays arrays;
    // The arrays are declared before the host built on them, so they are destroyed after it.
    auto host = std::make_unique<ModelHost>(arrays);
    HOSTSERVICES& services = host->model().services;
    services.tMin = 2;
    services.tFinal = 7;
    services.tNext = 2;
    services.tNextInc = 0.5;
    // The coordinates are given in descending order on purpose: the x limits must come out
    // ascending, as 1 and 4.
    services.coord1 = 4;
    services.coord2 = 1;
    frame::SliderState slider;
    FillNewGraphLimits(*host, true, slider);
    EXPECT_EQ(slider.timeLimits[0], 2);
    EXPECT_EQ(slider.timeLimits[1], 7);
    EXPECT_EQ(slider.sliderLimits[1], 7);
    // The current time lies one increment of 0.5 after the start at 2.
    EXPECT_EQ(slider.currentTime, 2.5);
    EXPECT_EQ(slider.xLimits[0], 1);
    EXPECT_EQ(slider.xLimits[1], 4);

    // Limits the frame already has stay; the slider spans the model's times
    // whatever the active graph's spans, and the current time lies on it.
    slider.timeLimits[0] = -1;
    slider.xLimits[1] = 9;
    slider.sliderLimits[0] = 0;
    slider.sliderLimits[1] = 100;
    slider.currentTime = 40;
    // On this second call -1 and 9 are kept as limits already set. The slider range 0 to 100 is
    // replaced by the model's 2 to 7, not stretched to the kept -1, and the current time 40 is
    // pulled back to the end at 7.
    FillNewGraphLimits(*host, true, slider);
    EXPECT_EQ(slider.timeLimits[0], -1);
    EXPECT_EQ(slider.xLimits[1], 9);
    EXPECT_EQ(slider.sliderLimits[0], 2);
    EXPECT_EQ(slider.sliderLimits[1], 7);
    EXPECT_EQ(slider.currentTime, 7);
}

} // namespace
