/*
 * Checks how the values of the options sheet reach the settings and the open graphs. A sheet loads
 * its values from the project copy, a test changes values and ticks targets, and ApplyOptions then
 * writes the ticked copies and calls the graph windows. The fake windows log their calls in order,
 * so tests can check both what was done and when. Values are written according to the ticked
 * targets, even on a page where no change was reported.
 */
#include "frame/OptionsApply.h"

#include "core/AppSettings.h"
#include "frame/testing/FakeOptionsWindows.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace frame;
using T = OptionTarget;

namespace {

// A sheet over `windows` with the project's values, as it opens.
struct Sheet {
    explicit Sheet(FakeOptionsWindows& windows)
        : windows(windows)
        , targets(windows.activeGraph() >= 0)
        , values(LoadOptionsValues(settings, SettingCopy::Project))
    {
        // The targets must know each page before a test ticks anything on it, so the pages are
        // added while the sheet is built.
        AddOptionsPages(targets, windows);
    }
    void Apply() { ApplyOptions(nullptr, values, targets, settings, windows); }
    // Index of the first such call, or the size of the log if it was never made. Tests compare
    // with that size to tell whether a call happened.
    size_t position(const std::string& call) const
    {
        return static_cast<size_t>(std::find(windows.log.begin(), windows.log.end(), call) - windows.log.begin());
    }

    // Members are initialised in this order, and the values are loaded from the settings, so the
    // settings must stay above them.
    FakeOptionsWindows& windows;
    AppSettings settings;
    OptionTargets targets;
    OptionsValues values;
};

} // namespace

TEST(OptionsApply, WithoutGraphsOnlyTheCopiesAreWritten)
{
    FakeOptionsWindows windows({});
    Sheet sheet(windows);
    EXPECT_FALSE(sheet.targets.enabled(kFontsPage, T::AllGraphs));
    sheet.values.timeMultiplier = 1000.0;
    sheet.values.xMultiplier = 1e-6;
    sheet.values.timeAxisTitle = "time";
    // This page keeps its initial new-graphs target, so only the project copy gets 1000 and the
    // program default stays at 1.0.
    sheet.targets.ValueChanged(kTimeMultiplierPage);
    // New projects take their values from the program defaults, so the title lands there and the
    // defaults are marked for writing on exit.
    sheet.targets.SetTarget(kAxisTitlePage, T::NewProjects, true);
    sheet.Apply();

    const DefaultSettings project = sheet.settings.Settings(SettingCopy::Project);
    const DefaultSettings program = sheet.settings.Settings(SettingCopy::ProgramDefault);
    EXPECT_EQ(project.timeMultiplier, 1000.0);
    EXPECT_EQ(project.axis[0].multiplier, 1e-6);
    EXPECT_EQ(program.timeMultiplier, 1.0);
    EXPECT_EQ(FixedTextView(program.axisTitles[0]), "time");
    EXPECT_TRUE(sheet.settings.writeDefaultsOnExit());
    EXPECT_TRUE(windows.log.empty());
    // Applying clears the modified state that the reported change had set.
    EXPECT_FALSE(sheet.targets.applyEnabled());
}

TEST(OptionsApply, StepsRunInPageOrderAndChangedGraphsAreShownLast)
{
    // The flags say which graphs are time graphs, and the second argument is the index of the
    // active one: Graph2, an x-graph.
    FakeOptionsWindows windows({true, false}, 1);
    Sheet sheet(windows);
    for (int page : {kFontsPage, kTimeMultiplierPage, kXMultiplierPage, kFormulasPage, kImportPage, kCurveIdPage})
        sheet.targets.ValueChanged(page); // ticks all graphs
    sheet.values.fonts[kXTickLabelFont].size = 14;
    sheet.values.timeMultiplier = 1e3;
    sheet.values.xMultiplier = 1e4;
    sheet.values.importHiding = ~5;
    sheet.values.curveIdsInLegend = true;
    sheet.Apply();

    // Open edits are ended in all graphs before anything changes. Each step then goes through its
    // graphs before the next step starts, and redrawing waits until the end, so a graph with
    // several changes is drawn once. The X multiplier goes to Graph2 alone, the only x-graph.
    const std::vector<std::string> expected = {
        "Graph1.EndEditing",
        "Graph2.EndEditing",
        "Graph1.SetFonts",
        "Graph2.SetFonts",
        "Graph1.SetTimeMultiplier",
        "Graph2.SetTimeMultiplier",
        "Graph2.SyncTimeBar", // the active x-graph
        "Graph2.SetXMultiplier",
        "Graph1.SetSavePlotPoints",
        "Graph2.SetSavePlotPoints",
        "SetArrayRecalculation",
        "Graph1.SetImportHiding",
        "Graph2.SetImportHiding",
        "Graph1.SetCurveIdsInLegend",
        "Graph2.SetCurveIdsInLegend",
        "Graph1.Redraw",
        "Graph1.RefillTable",
        "Graph2.Redraw",
        "Graph2.SyncTimeBar",
        "Graph2.RefillTable",
    };
    EXPECT_EQ(windows.log, expected);
    EXPECT_EQ(windows.graph(0).x, 1e3); // a time graph's X axis shows times
    EXPECT_EQ(windows.graph(1).x, 1e4);
    EXPECT_EQ(windows.graph(0).fonts[kXTickLabelFont].size, 14);
    EXPECT_EQ(windows.graph(1).hiding, ~5);
    EXPECT_EQ(sheet.settings.Settings(SettingCopy::Project).curveIdOptions[2], ~5);
}

TEST(OptionsApply, ARefusedTimeMultiplierReachesNoGraphButTheCopies)
{
    FakeOptionsWindows windows({true, true, false});
    // Only the second graph objects, since 1e3 is above its limit of 100.
    windows.graph(1).refuseTimeAbove = 100.0;
    Sheet sheet(windows);
    sheet.targets.ValueChanged(kTimeMultiplierPage);
    sheet.targets.SetTarget(kTimeMultiplierPage, T::NewProjects, true);
    sheet.values.timeMultiplier = 1e3;
    ScriptedMessageBoxes boxes;
    sheet.Apply();

    // The first box names the graph that refused, the second tells what follows for all of them.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "refused");
    EXPECT_EQ(boxes.shown[0].caption, "Graph No. 2 (\"Graph2\")");
    EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
    EXPECT_EQ(boxes.shown[1].text, "The time multiplier will not be applied to existing graphs.");
    EXPECT_EQ(boxes.shown[1].type & platform::mb::IconMask, platform::mb::IconExclamation);
    // One refusal holds for every graph: the first and third keep 1.0 too, although they set no
    // limit.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(windows.graph(i).time, 1.0);
    EXPECT_EQ(sheet.settings.Settings(SettingCopy::Project).timeMultiplier, 1e3);
    EXPECT_EQ(sheet.settings.Settings(SettingCopy::ProgramDefault).timeMultiplier, 1e3);
}

TEST(OptionsApply, OnlyTheFirstTwoNumberFormatsRefreshTablesAndArrays)
{
    FakeOptionsWindows windows({true, false});
    {
        Sheet third(windows);
        third.values.numberFormats[2] = {8, true};
        third.Apply();
        EXPECT_EQ(third.settings.numberFormat(2), "%-.7e");
        // The third format is stored, but no table or array is shown again.
        EXPECT_EQ(windows.log.size(), 2u); // the two EndEditing calls only
    }
    // Both sheets share these windows, so the log is emptied to keep the first sheet's calls out
    // of the checks below.
    windows.log.clear();
    Sheet first(windows);
    first.values.numberFormats[0] = {10, false};
    first.Apply();
    EXPECT_EQ(first.settings.numberFormat(0), "%-.10g");
    // Without the new-projects target the program default must still equal that of fresh settings.
    EXPECT_EQ(first.settings.Settings(SettingCopy::ProgramDefault).numberFormats[0],
              AppSettings().Settings(SettingCopy::ProgramDefault).numberFormats[0]);
    EXPECT_LT(first.position("Graph1.RefillTable"), first.position("ShowNumbersAgain"));
    EXPECT_LT(first.position("Graph2.RefillTable"), windows.log.size());
}

TEST(OptionsApply, AFormatTheListsCannotShowStaysUntilTheUserPicksDigits)
{
    FakeOptionsWindows windows({});
    Sheet sheet(windows);
    DefaultSettings project = sheet.settings.Settings(SettingCopy::Project);
    SetFixedText(project.numberFormats[0], "%g");
    sheet.settings.SetSettings(SettingCopy::Project, project);
    // The sheet loaded its values when it was built, before \"%g\" was stored, so they have to be
    // loaded again.
    sheet.values = LoadOptionsValues(sheet.settings, SettingCopy::Project);
    sheet.Apply();
    // \"%g\" reads as 0 digits, which no list entry stands for, so applying leaves the stored text
    // alone. Once digits is 6, a format is built from the choice.
    EXPECT_EQ(sheet.settings.numberFormat(0), "%g");
    sheet.values.numberFormats[0].digits = 6;
    sheet.Apply();
    EXPECT_EQ(sheet.settings.numberFormat(0), "%-.6g");
}

TEST(OptionsApply, GraphsTakeTheProjectsSaveFlagNotThePages)
{
    FakeOptionsWindows windows({true, false});
    Sheet sheet(windows);
    // With new graphs unticked the project copy keeps its old flag of 1, and that flag, not the
    // page's 0, is what the current graph receives.
    sheet.targets.SetTarget(kFormulasPage, T::NewGraphs, false);
    sheet.targets.SetTarget(kFormulasPage, T::CurrentGraph, true);
    sheet.values.calcOptions.savePlotPoints = 0;
    sheet.values.calcOptions.recalcAfterArrayEdit = 0;
    sheet.Apply();
    EXPECT_EQ(windows.graph(0).savePlotPoints, 1); // the project's old flag
    EXPECT_EQ(windows.graph(1).savePlotPoints, -1);
    // Array recalculation follows the project copy as well, so the page's 0 does not reach it.
    EXPECT_EQ(windows.arrayRecalculation, 1);
}

TEST(OptionsApply, CurveIdentifiersRebuildOnlyLegendsThatChange)
{
    FakeOptionsWindows windows({true, true, false});
    // Graph2 already shows the identifiers, so it must get no call even though all graphs are
    // ticked.
    windows.graph(1).legendIds = true;
    Sheet sheet(windows);
    sheet.values.curveIdsInLegend = true;
    sheet.targets.ValueChanged(kCurveIdPage);
    sheet.Apply();
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "Graph2.SetCurveIdsInLegend"), 0);
    EXPECT_TRUE(windows.graph(0).legendIds);
    EXPECT_TRUE(windows.graph(2).legendIds);
}

// A data table heads its X columns with the project's axis title of its
// graph's kind, so a new title reaches the open tables of that kind.
TEST(OptionsApply, ANewAxisTitleRefillsTheTablesOfItsGraphKind)
{
    FakeOptionsWindows windows({true, false});
    {
        Sheet same(windows);
        same.Apply();
        // Unchanged titles must not refill any table.
        EXPECT_EQ(windows.log.size(), 2u); // the two EndEditing calls only
    }
    windows.log.clear();
    Sheet sheet(windows);
    // No graph target is ticked here; the changed project title alone causes the refill, and only
    // for Graph2, since Graph1 is a time graph.
    sheet.values.coordinateAxisTitle = "depth";
    sheet.Apply();
    EXPECT_EQ(sheet.position("Graph1.RefillTable"), windows.log.size());
    EXPECT_LT(sheet.position("Graph2.RefillTable"), windows.log.size());
}
