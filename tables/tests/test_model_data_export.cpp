/*
 * Runs a small model for three time points, exports its functions as text and compares the files,
 * message boxes and return values. Functions of time go to one file with a row for each time,
 * while profiles over x go to files that hold one time each. Whether the records share a grid
 * decides if their profiles fit into one file or need several. The ExportChoices tests need no
 * model: they click the dialog's buttons and check the resulting mode, which TargetOf turns into
 * the kind of file or folder to ask for.
 */
#include "tables/ExportChoices.h"
#include "tables/ModelDataExport.h"

#include "core/ModelHost.h"
#include "core/testing/ModelHostFixture.h"
#include "core/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace modeldata;

namespace {

// The test model (record 0: Sum, Field; layer 1: Charge, Current, Density,
// Potential on five nodes) run for three points, t = 0, 0.1, 0.2.
class ModelDataExportTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ModelHostTest::SetUp();
        LoadTestModel();
    }
    void Run(bool ownGrids = false)
    {
        // Without grid sharing, record 0 and layer 1 have grids of their own and so need separate
        // profile files. The switch and the new numbering have to be in place before the run.
        if (ownGrids) {
            Services().gridSharingSupported = 0;
            app->host().store().NumberModelFunctions();
        }
        RunToEnd(3);
    }
    ModelDataExport Export() { return ModelDataExport(Model(), app->host().store(), "t", "x", nullptr); }
    std::vector<std::string> FilesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(entry.path().string().substr(folder.size()));
        // A directory iterator promises no order, so the names are sorted to be comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder folder;
};

} // namespace

TEST_F(ModelDataExportTest, TimeFunctionFileHoldsEveryFunctionInGlobalOrder)
{
    Run();
    const std::string path = folder.path() + "ft.txt";
    ASSERT_TRUE(Export().WriteModelDataFiles(path, kExportAllFt, false, nullptr));
    EXPECT_EQ(ReadFileText(path),
              "t\tSum\tCharge\tCurrent\r\n"
              "0.00000000000000e+000\t0.00000000000000e+000\t1.00000000000000e+002\t1.01000000000000e+002\r\n"
              "1.00000000000000e-001\t1.00000000000000e+000\t1.01000000000000e+002\t1.02000000000000e+002\r\n"
              "2.00000000000000e-001\t2.00000000000000e+000\t1.02000000000000e+002\t1.03000000000000e+002\r\n");

    // The shown functions of a time graph, in the graph's order.
    ExportGraph graph;
    // Indices into the global order: 2 is Current and 0 is Sum. The 16 characters compared below
    // are the whole header line and the first digit of the first row.
    graph.shownFunctions = {2, 0};
    ASSERT_TRUE(Export().WriteModelDataFiles(path, kExportShown, false, &graph));
    EXPECT_EQ(ReadFileText(path).substr(0, 16), "t\tCurrent\tSum\r\n0");
}

TEST_F(ModelDataExportTest, ASharedGridPutsRecordZeroFirstInOneFile)
{
    Run();
    ExportGraph graph;
    graph.timeGraph = false;
    graph.currentTimeIndex = 1;
    const std::string path = folder.path() + "x.txt";
    ASSERT_TRUE(Export().WriteModelDataFiles(path, kExportAllFxCurrent, false, &graph));
    const std::string text = ReadFileText(path);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "x\tField\tDensity\tPotential");
    // Nodes and values kept as floats: seven digits.
    EXPECT_NE(text.find("\r\n2.000000e+000\t1.100000e+000\t1.100000e+000\t2.100000e+000\r\n"), std::string::npos);
    // One header line and one line for each of the five nodes, the last of them ended as well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);

    // Without a current time nothing is written.
    graph.currentTimeIndex = -1;
    EXPECT_FALSE(Export().WriteModelDataFiles(folder.path() + "none.txt", kExportAllFxCurrent, false, &graph));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "none.txt"));
}

TEST_F(ModelDataExportTest, EveryTimeOfSeveralRecordsGoesToLayerSubfolders)
{
    Run(true);
    ASSERT_TRUE(Export().WriteModelDataFiles(folder.path(), kExportAllFxAllTimes, false, nullptr));
    // Two records at three times make six files. Record 0 writes to the chosen folder itself and
    // layer 1 to the subfolder 01, with the layer number repeated in the file name.
    EXPECT_EQ(FilesIn(folder.path()),
              (std::vector<std::string>{
                  "01/x_01_t0= 0.0000000000000e+000.txt",
                  "01/x_01_t1= 1.0000000000000e-001.txt",
                  "01/x_01_t2= 2.0000000000000e-001.txt",
                  "x_t0= 0.0000000000000e+000.txt",
                  "x_t1= 1.0000000000000e-001.txt",
                  "x_t2= 2.0000000000000e-001.txt",
              }));
    EXPECT_TRUE(boxes.empty());

    // Again: every file and the layer's folder exist. No skips one file,
    // or the whole layer.
    answers = {platform::answer::No, platform::answer::No, platform::answer::No, platform::answer::No};
    // The three files of record 0 are asked about one by one, then the folder 01 once for all it
    // holds, so four answers settle six files. A skipped file is no failure, and the result stays
    // true.
    ASSERT_TRUE(Export().WriteModelDataFiles(folder.path(), kExportAllFxAllTimes, false, nullptr));
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text,
              "File \"" + folder.path() +
                  "x_t0= 0.0000000000000e+000.txt\" already exists. Do you want "
                  "to replace it and other files?");
    EXPECT_EQ(boxes[3].text,
              "Folder \"" + folder.path() +
                  "01\" already exists. Do you want to replace it and other "
                  "folders?");
    // Yes replaces the rest without asking.
    boxes.clear();
    answers = {platform::answer::Yes};
    // The question speaks of other files too, so a single Yes covers the remaining files and also
    // the layer's folder.
    ASSERT_TRUE(Export().WriteModelDataFiles(folder.path(), kExportAllFxAllTimes, false, nullptr));
    EXPECT_EQ(boxes.size(), 1u);
    // Cancel stops at once.
    boxes.clear();
    answers = {platform::answer::Cancel};
    // Unlike No, a Cancel makes the whole export return false, so the caller can tell it from
    // skipped files.
    EXPECT_FALSE(Export().WriteModelDataFiles(folder.path(), kExportAllFxAllTimes, false, nullptr));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ModelDataExportTest, ShownFunctionsOfTwoLayersMakeOneFileEach)
{
    Run(true);
    ExportGraph graph;
    graph.timeGraph = false;
    graph.currentTimeIndex = 0;
    graph.shownFunctions = {2, 0, 1}; // Potential (layer 1), Field (record 0), Density (layer 1)
    const std::vector<ProfileGroup> groups = ExportGroups(app->host().store(), kExportShown, true, &graph);
    // Potential and Density both belong to layer 1 but are not joined into one group, because
    // Field stands between them and the graph's order is kept.
    EXPECT_EQ(groups, (std::vector<ProfileGroup>{{1, 1, {2}}, {0, 0, {0}}, {1, 1, {1}}}));

    graph.shownFunctions = {0, 2};
    ASSERT_TRUE(Export().WriteModelDataFiles(folder.path(), kExportShown, true, &graph));
    // For a single time both files lie side by side in the chosen folder, without a layer
    // subfolder or a time index; the 01 in the name keeps them apart.
    EXPECT_EQ(FilesIn(folder.path()),
              (std::vector<std::string>{"x_01_t= 0.0000000000000e+000.txt", "x_t= 0.0000000000000e+000.txt"}));
}

TEST_F(ModelDataExportTest, AFileThatCannotBeWrittenIsReported)
{
    Run();
    // The folder in this path does not exist and the export does not create it, so opening the
    // file fails.
    EXPECT_FALSE(Export().WriteModelDataFiles(folder.path() + "missing/ft.txt", kExportAllFt, false, nullptr));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File \"" + folder.path() + "missing/ft.txt\" could not be opened for writing.");
    // The type can hold button flags beside the icon, so the mask picks out the icon before the
    // comparison.
    EXPECT_EQ(boxes[0].type & platform::mb::IconMask, platform::mb::IconStop);
}

TEST(ExportChoices, TheDialogOffersWhatTheDataAllow)
{
    ExportSituation nothing;
    nothing.graphOpen = true;
    nothing.shownFunctions = 2;
    nothing.ftCount = 3;
    // There are functions to show, but this situation sets no time count, so there is nothing to
    // write and no button starts checked.
    const ExportChoices empty(nothing);
    for (ExportChoices::Button b : ExportChoices::kButtons)
        EXPECT_FALSE(empty.state(b).checked) << b;
    EXPECT_EQ(empty.Mode(), kExportNothing);

    ExportSituation coordinate = nothing;
    coordinate.coordinateGraph = true;
    coordinate.hasCurrentTime = true;
    coordinate.timeCount = 4;
    coordinate.fxCount = 3;
    // The clicks below build on one another: each starts from the state the previous one left, so
    // their order matters.
    ExportChoices choices(coordinate);
    EXPECT_TRUE(choices.state(ExportChoices::ShownCurrent).checked);
    EXPECT_EQ(choices.Mode(), kExportShown);
    choices.Click(ExportChoices::ShownAllTimes);
    EXPECT_EQ(choices.Mode(), kExportShownAllTimes);

    choices.Click(ExportChoices::AllFx);
    // Shown and the two All buttons exclude each other, and the time buttons that belong to the
    // side switched off are disabled with it.
    EXPECT_FALSE(choices.state(ExportChoices::Shown).checked);
    EXPECT_FALSE(choices.state(ExportChoices::ShownCurrent).enabled);
    EXPECT_EQ(choices.Mode(), kExportAllFxCurrent);
    choices.Click(ExportChoices::AllFx); // the last whole choice stays on
    EXPECT_EQ(choices.Mode(), kExportAllFxCurrent);
    // AllFt can be on together with AllFx. The time buttons concern only the f(x,t) part, so
    // switching AllFx off again leaves plain kExportAllFt and disables them.
    choices.Click(ExportChoices::AllFt);
    choices.Click(ExportChoices::FxAllTimes);
    EXPECT_EQ(choices.Mode(), kExportAllFtFxAllTimes);
    choices.Click(ExportChoices::AllFx);
    EXPECT_EQ(choices.Mode(), kExportAllFt);
    EXPECT_FALSE(choices.state(ExportChoices::FxCurrent).enabled);
    choices.Click(ExportChoices::AllFt);
    EXPECT_EQ(choices.Mode(), kExportAllFt);
    choices.Click(ExportChoices::Shown);
    EXPECT_FALSE(choices.state(ExportChoices::AllFt).checked);
    // The every-time choice made earlier for the shown functions does not come back: Shown starts
    // again with the current time.
    EXPECT_EQ(choices.Mode(), kExportShown);
}

TEST(ExportChoices, NoCurrentTimeOffersOnlyEveryTime)
{
    ExportSituation s;
    s.coordinateGraph = true;
    s.graphOpen = true;
    s.shownFunctions = 1;
    s.timeCount = 2;
    s.fxCount = 1;
    ExportChoices choices(s);
    EXPECT_FALSE(choices.state(ExportChoices::ShownCurrent).enabled);
    // hasCurrentTime is not set here, so the current-time button can't be the default and the
    // choice falls to every time.
    EXPECT_EQ(choices.Mode(), kExportShownAllTimes);
    choices.Click(ExportChoices::AllFx);
    EXPECT_FALSE(choices.state(ExportChoices::FxCurrent).enabled);
    EXPECT_EQ(choices.Mode(), kExportAllFxAllTimes);
    choices.Click(ExportChoices::FxCurrent); // disabled: nothing happens
    EXPECT_EQ(choices.Mode(), kExportAllFxAllTimes);
}

TEST(ExportChoices, TargetsFollowTheModeAndTheGroups)
{
    // For the shown functions the second argument decides between a time function file and
    // profiles; the third tells whether the profiles fit into one file or need a folder.
    EXPECT_EQ(TargetOf(kExportShown, false, true), ExportTarget::FtFile);
    EXPECT_EQ(TargetOf(kExportShown, true, true), ExportTarget::ProfileFile);
    EXPECT_EQ(TargetOf(kExportShown, true, false), ExportTarget::Folder);
    // With both kinds chosen, the time function file comes first; the place for the profiles is
    // asked for separately.
    EXPECT_EQ(TargetOf(kExportAllFtFxCurrent, false, true), ExportTarget::FtFile);
    EXPECT_EQ(TargetOf(kExportAllFxCurrent, false, false), ExportTarget::Folder);
    // Even a single group needs a folder here, because every time makes a file of its own.
    EXPECT_EQ(TargetOf(kExportAllFxAllTimes, false, true), ExportTarget::Folder);
    EXPECT_EQ(TargetOf(kExportNothing, false, true), ExportTarget::None);
}

TEST_F(ModelDataExportTest, BothKindsAskForTheTimeFunctionFileThenForAFolderBesideIt)
{
    Run(true);
    std::vector<std::string> asked;
    int writing = 0;
    ExportDialogs dialogs;
    dialogs.saveFile = [&](const std::string& title, const std::string& name, const std::string& start) {
        asked.push_back(title + "|" + name + "|" + start);
        return std::optional(folder.path() + "ft.txt");
    };
    dialogs.chooseFolder = [&](const std::string& title, const std::string& start) {
        asked.push_back(title + "|" + start);
        return std::optional(folder.path() + "ft.txt"); // a file stands for its folder
    };
    dialogs.writing = [&](bool on) {
        // On is expected only at 0 and off only at 1, so the calls have to alternate, beginning
        // with on. A final 0 shows that no writing state was left open.
        EXPECT_EQ(on, writing == 0);
        writing += on ? 1 : -1;
    };
    ModelDataExport exporter = Export();
    ASSERT_TRUE(exporter.Run(kExportAllFtFxAllTimes, false, nullptr, "x.txt", dialogs, app->host().dataLock()));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Enter the name of file for f(t) function data||");
    // The second dialog starts in the folder of the file just chosen. That start has no slash at
    // its end while folder.path() does, so one is added before comparing.
    EXPECT_EQ(asked[1] + "/", "Browse for a folder to store the files with f(x,t) function data|" + folder.path());
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "01/x_01_t2= 2.0000000000000e-001.txt"));

    // A Cancel keeps the dialog.
    dialogs.chooseFolder = [](const std::string&, const std::string&) { return std::optional<std::string>(); };
    // This mode has no time function file, so the folder is the only question, and cancelling it
    // makes Run return false.
    EXPECT_FALSE(exporter.Run(kExportAllFxAllTimes, false, nullptr, "x.txt", dialogs, app->host().dataLock()));
    EXPECT_EQ(writing, 0);
}
