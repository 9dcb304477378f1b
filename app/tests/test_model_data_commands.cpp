// Ctrl+E and Ctrl+I in the running program: the bundled model's data
// exported through the export dialog, and read back as a new model through
// the import dialog; the graphs follow.
#include "app/ModelCommands.h"
#include "app/ProjectCommands.h"
#include "app/testing/StartedProgram.h"

#include "core/FixedText.h"
#include "core/ModelHost.h"
#include "core/testing/ScopedHome.h"
#include "core/testing/TemporaryFolder.h"
#include "frame/CommandIds.h"
#include "graph/GraphCommands.h"
#include "graph/Stroke.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/Legend.h"
#include "graph/ui/PointDialog.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ModelDataExport.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/ExportDialog.h"
#include "tables/ui/GridCtrl3.h"
#include "tables/ui/ImportDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class ModelDataCommandsTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
        frame->TakeOverModelData(true);
        graph = GraphViewsOf(frame->graphs()).front();
        graph->curveSet().ChooseModelFunctions({0, 1});
        CModelDataCommands& commands = program->modelDataCommands();
        commands.m_chooseSaveFile = [this](const FileChoice& choice, QWidget*) {
            asked.push_back(choice.title);
            startFolders.push_back(choice.initialFolder);
            return std::optional(folder.path() + "ft.txt");
        };
        commands.m_chooseFile = commands.m_chooseSaveFile;
        commands.m_chooseFolder = [this](const FileChoice& choice, QWidget*) {
            asked.push_back(choice.title);
            startFolders.push_back(choice.initialFolder);
            std::filesystem::create_directories(folder.path() + "fx");
            return std::optional(folder.path() + "fx");
        };
    }

    TemporaryFolder folder;
    std::vector<std::string> asked;
    std::vector<std::string> startFolders;
    CGraphView* graph = nullptr;
};

} // namespace

TEST_F(ModelDataCommandsTest, ExportedDataBecomeANewModelWhoseGraphsShowThem)
{
    const int32_t times = app->host().model().services.nTimes;
    ASSERT_GT(times, 1);
    RunModalCommand<modeldata::CExportDialog>(*frame, cmd::ExportModelData, [](modeldata::CExportDialog& dialog) {
        // The active time graph's functions are offered first; every f(t)
        // and every f(x,t) function at every time is chosen instead.
        EXPECT_TRUE(dialog.button(modeldata::ExportChoices::Shown)->isChecked());
        dialog.button(modeldata::ExportChoices::AllFt)->click();
        dialog.button(modeldata::ExportChoices::AllFx)->click();
        dialog.button(modeldata::ExportChoices::FxAllTimes)->click();
        EXPECT_EQ(dialog.choices().Mode(), modeldata::kExportAllFtFxAllTimes);
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "ft.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "fx/x_t0= 0.0000000000000e+000.txt"));

    ScriptedMessageBoxes boxes(platform::answer::No); // no saving before the new project
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        EXPECT_EQ(dialog.headerDelimiters()->text(), "\\t");
        EXPECT_EQ(dialog.valueDelimiters()->text(), " \\t");
        dialog.button(modeldata::ImportChoices::NewModel)->click();
        EXPECT_TRUE(dialog.button(modeldata::ImportChoices::BothKinds)->isChecked());
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    ModelHost& host = app->host();
    EXPECT_FALSE(host.modelBound());
    EXPECT_EQ(host.model().services.nTimes, times);
    EXPECT_GT(host.store().ftTotal(), 0);
    EXPECT_GT(host.store().fxTotal(), 0);
    EXPECT_TRUE(app->project().projectModified());
    // The graph shows none of the new functions until chosen, and its legend
    // is built anew without the old names; then it draws them.
    EXPECT_EQ(graph->curves().modelFunctionCount(), 0);
    graph->repaint();
    EXPECT_TRUE(!graph->annotations().legend().window() || graph->annotations().legend().window()->entryCount() == 0);
    graph->curveSet().ChooseModelFunctions({0});
    EXPECT_EQ(graph->curves().modelFunctionCount(), 1);
}

// The file dialogs of export and import start in the home folder while the
// project has no file and nothing was chosen, and then where the user last
// chose model data files; never in the program's folder.
TEST_F(ModelDataCommandsTest, ExportAndImportStartInTheHomeFolderThenWhereTheUserWasLast)
{
    TemporaryFolder home;
    ScopedHome scopedHome(home.path());
    RunModalCommand<modeldata::CExportDialog>(*frame, cmd::ExportModelData, [](modeldata::CExportDialog& dialog) {
        dialog.button(modeldata::ExportChoices::AllFt)->click();
        dialog.accept();
    });
    ScriptedMessageBoxes boxes(platform::answer::No);
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        dialog.button(modeldata::ImportChoices::NewModel)->click();
        dialog.accept();
    });
    ASSERT_EQ(startFolders.size(), 3u);
    EXPECT_EQ(startFolders[0], home.path());         // the export's f(t) file
    EXPECT_EQ(startFolders[1], folder.path());       // the import's f(t) file: where the export wrote
    EXPECT_EQ(startFolders[2] + "/", folder.path()); // its folder of profiles: beside the f(t) file
}

// A file that cannot be read leaves a new model empty and gives the current
// model its data back: either way the point dialog no longer shows a point
// of the curves the import changed.
TEST_F(ModelDataCommandsTest, AFailedImportTakesTheEmptiedCurvesPointOutOfThePointDialog)
{
    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    std::ofstream(folder.path() + "ft.txt") << "t\tA\n0\tnot a number\n";
    for (const auto kind : {modeldata::ImportChoices::NewModel, modeldata::ImportChoices::CurrentModel}) {
        if (!app->host().modelBound()) {
            ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
            frame->TakeOverModelData(true);
            graph->curveSet().ChooseModelFunctions({0, 1});
        }
        graph->grab();
        graph->annotations().legend().PickLegendCurve(0);
        ASSERT_TRUE(dialog->isVisible()) << kind;
        ASSERT_TRUE(graph->annotations().cross().centre().has_value()) << kind;

        ScriptedMessageBoxes boxes(platform::answer::No);
        RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData,
                                                  [kind](modeldata::CImportDialog& dialog) {
                                                      dialog.button(kind)->click();
                                                      dialog.button(modeldata::ImportChoices::OnlyFt)->click();
                                                      dialog.accept();
                                                  });
        ASSERT_FALSE(boxes.shown.empty()) << kind << ": the file's fault is told";
        if (kind == modeldata::ImportChoices::NewModel)
            EXPECT_EQ(app->host().model().services.nTimes, 0) << kind;
        else
            EXPECT_GT(app->host().model().services.nTimes, 0) << kind;
        EXPECT_FALSE(dialog->isVisible()) << kind;
        EXPECT_EQ(graph->annotations().cross().centre(), std::nullopt) << kind;
    }
}

// A graph that paints while a file is read (behind the message about a
// fault in it) draws none of the file's first lines: they go with the fault.
// Once a file was read whole, the graph draws its data.
TEST_F(ModelDataCommandsTest, AGraphDrawsNothingOfAFileWhileItIsRead)
{
    const int32_t functions = app->host().store().ftTotal();
    ASSERT_GT(functions, 1);
    const auto writeFile = [&](const std::string& thirdTime) {
        std::ofstream file(folder.path() + "ft.txt");
        file << "t";
        for (int32_t f = 0; f < functions; ++f)
            file << "\tF" << f;
        file << "\n";
        for (const std::string& time : {std::string("0"), std::string("1e-7"), thirdTime}) {
            file << time;
            for (int32_t f = 0; f < functions; ++f)
                file << "\t" << f + 1;
            file << "\n";
        }
    };
    const auto drawnPoints = [this] { return DrawnPoints(*graph); };
    const auto importFile = [this](modeldata::ImportChoices::Button kind) {
        RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData,
                                                  [kind](modeldata::CImportDialog& dialog) {
                                                      dialog.button(kind)->click();
                                                      dialog.button(modeldata::ImportChoices::OnlyFt)->click();
                                                      dialog.accept();
                                                  });
    };

    writeFile("a third time");
    std::vector<int> drawnBehindMessages;
    platform::MessageBoxHandler previous =
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            if ((request.type & platform::mb::IconMask) != platform::mb::IconStop)
                return platform::answer::No; // no saving before the import
            drawnBehindMessages.push_back(drawnPoints());
            return platform::answer::Ok;
        });
    importFile(modeldata::ImportChoices::CurrentModel);
    ASSERT_EQ(drawnBehindMessages.size(), 1u) << "the fault is told";
    EXPECT_EQ(drawnBehindMessages[0], 0);

    writeFile("2e-7");
    importFile(modeldata::ImportChoices::NewModel);
    platform::setMessageBoxHandler(std::move(previous));
    EXPECT_EQ(drawnBehindMessages.size(), 1u);
    ASSERT_EQ(app->host().model().services.nTimes, 3);
    graph->curveSet().ChooseModelFunctions({0, 1});
    EXPECT_GT(drawnPoints(), 0);
}

// A table of all data shows what an import into the current model brought:
// its times and values, after a run that stored more times.
TEST_F(ModelDataCommandsTest, AnAllDataTableShowsTheDataOfAnImportIntoTheCurrentModel)
{
    ASSERT_GT(app->host().model().services.nTimes, 2);
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
    graph->OnCmdMsg(cmd::OpenTableWindow);
    auto* table = dynamic_cast<tables::CWksView*>(graph->tableLink().table());
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    RunModalCommand<modeldata::CExportDialog>(*frame, cmd::ExportModelData, [](modeldata::CExportDialog& dialog) {
        dialog.button(modeldata::ExportChoices::AllFt)->click();
        dialog.button(modeldata::ExportChoices::AllFx)->click();
        dialog.button(modeldata::ExportChoices::FxAllTimes)->click();
        dialog.accept();
    });
    // The first two times, every f(t) value of the i-th being i.
    std::ifstream exported(folder.path() + "ft.txt");
    std::string line;
    std::getline(exported, line);
    std::string text = line + "\n";
    for (int i = 1; i <= 2 && std::getline(exported, line); ++i) {
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, '\t');
        text += cell;
        while (std::getline(cells, cell, '\t'))
            text += cell.empty() ? std::string() : "\t" + std::to_string(i);
        text += "\n";
    }
    exported.close();
    std::ofstream(folder.path() + "ft.txt") << text;

    ScriptedMessageBoxes boxes(platform::answer::No); // no saving before the import
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        dialog.button(modeldata::ImportChoices::CurrentModel)->click();
        dialog.accept();
    });
    ASSERT_EQ(app->host().model().services.nTimes, 2);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_NE(table->grid(), nullptr);
    table->grid()->grab();
    EXPECT_EQ(table->grid()->GetRowCount(), 3 + 2);
    EXPECT_EQ(table->grid()->GetCopyText(3, 2), "1");
    EXPECT_EQ(table->grid()->GetCopyText(4, 2), "2");
}

// An import into the current model renames the functions its files head
// differently, and a curve at a fixed x of a renamed f(x,t) function follows
// the new name as it does when the parameter editor renames the function.
TEST_F(ModelDataCommandsTest, AnImportThatRenamesACoordinateFunctionRenamesItsCurvesAtFixedX)
{
    graph->Pipeline().AddFixedXCurve(0, 0.5, 0, "");
    graph->Pipeline().AddFixedXCurve(1, 0.5, 1, "");
    const std::string unchanged = std::string(FixedTextView(graph->curves().modelCurve(1).curve.name));
    RunModalCommand<modeldata::CExportDialog>(*frame, cmd::ExportModelData, [](modeldata::CExportDialog& dialog) {
        dialog.button(modeldata::ExportChoices::AllFt)->click();
        dialog.button(modeldata::ExportChoices::AllFx)->click();
        dialog.button(modeldata::ExportChoices::FxAllTimes)->click();
        dialog.accept();
    });
    // Every profile file heads the first f(x,t) function "Renamed".
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "fx")) {
        std::stringstream read;
        read << std::ifstream(entry.path()).rdbuf();
        std::string text = read.str();
        const size_t first = text.find('\t') + 1;
        text.replace(first, text.find_first_of("\t\r\n", first) - first, "Renamed");
        std::ofstream(entry.path()) << text;
    }

    ScriptedMessageBoxes boxes(platform::answer::No); // no saving before the import
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        dialog.button(modeldata::ImportChoices::CurrentModel)->click();
        dialog.accept();
    });
    ASSERT_EQ(graph->modelData().FxName(0), "Renamed");
    EXPECT_EQ(std::string(FixedTextView(graph->curves().modelCurve(0).curve.name)), "Renamed (x = 0.5)");
    EXPECT_EQ(std::string(FixedTextView(graph->curves().modelCurve(1).curve.name)), unchanged);
}

// A model built by an import gives way to a library: the graphs show none
// of the imported functions (nor their names) once the library is bound.
TEST_F(ModelDataCommandsTest, BindingALibraryAfterAnImportedModelLeavesTheGraphsNoneOfItsFunctions)
{
    std::ofstream(folder.path() + "ft.txt") << "t\tA\n0\t1\n1\t2\n";
    ScriptedMessageBoxes boxes(platform::answer::No); // no saving before the import
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        dialog.button(modeldata::ImportChoices::NewModel)->click();
        dialog.button(modeldata::ImportChoices::OnlyFt)->click();
        dialog.accept();
    });
    ASSERT_FALSE(app->host().modelBound());
    graph->curveSet().ChooseModelFunctions({0});
    graph->OnCmdMsg(graphCmd::AddLegend);
    graph->repaint();
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    ASSERT_EQ(graph->annotations().legend().window()->entryCount(), 1);

    boxes.answers = {platform::answer::Yes}; // the imported data go
    program->modelCommands().m_chooseModelFile = [](const FileChoice&, QWidget*) {
        return std::optional(platform::programFolder() + "/libDriftKernel.so");
    };
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ModelFunctionFile));
    ASSERT_TRUE(app->host().modelBound());
    EXPECT_EQ(graph->curves().modelFunctionCount(), 0);
    graph->repaint();
    EXPECT_EQ(graph->annotations().legend().window()->entryCount(), 0);
}

// A new formula takes the first number after "F" that no name of the
// project uses, the model's function names and names that begin with such a
// number counting too.
TEST_F(ModelDataCommandsTest, ANewFormulaIsNumberedPastTheImportedFunctionNames)
{
    std::ofstream(folder.path() + "ft.txt") << "t\tF1\tF2 fitted\n0\t1\t2\n1\t2\t3\n";
    ScriptedMessageBoxes boxes(platform::answer::No); // no saving before the import
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        dialog.button(modeldata::ImportChoices::NewModel)->click();
        dialog.button(modeldata::ImportChoices::OnlyFt)->click();
        dialog.accept();
    });
    ASSERT_EQ(app->host().store().ftTotal(), 2);
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
    ASSERT_TRUE(frame->ExecuteCommand(32810)); // the graph's "Create a formula..."
    ASSERT_EQ(graph->curves().formulaCount(), 1);
    EXPECT_EQ(graph->curves().formula(0).eqData.name, "F3");
}

// Imported model data travel with the project: saved and opened again, every
// graph finds the same stored times and stands at the same one, whether the
// data became a new model or replaced the current model's.
TEST_F(ModelDataCommandsTest, ImportedModelDataAreTheSameAfterTheProjectWasSavedAndOpened)
{
    RunModalCommand<modeldata::CExportDialog>(*frame, cmd::ExportModelData, [](modeldata::CExportDialog& dialog) {
        dialog.button(modeldata::ExportChoices::AllFt)->click();
        dialog.button(modeldata::ExportChoices::AllFx)->click();
        dialog.button(modeldata::ExportChoices::FxAllTimes)->click();
        dialog.accept();
    });
    const int32_t times = app->host().model().services.nTimes;
    ASSERT_GT(times, 1);
    CProjectCommands& commands = program->projectCommands();
    const std::string path = folder.path() + "imported.kpf";
    commands.m_chooseSaveFile = [&path](const FileChoice&, QWidget*) { return std::optional(path); };
    using Choice = modeldata::ImportChoices;
    const std::pair<Choice::Button, Choice::Button> imports[] = {{Choice::CurrentModel, Choice::BothKinds},
                                                                 {Choice::NewModel, Choice::BothKinds},
                                                                 {Choice::CurrentModel, Choice::OnlyFx},
                                                                 {Choice::NewModel, Choice::OnlyFx}};
    for (const auto& [model, kind] : imports) {
        SCOPED_TRACE(std::to_string(model) + " " + std::to_string(kind));
        ScriptedMessageBoxes boxes(platform::answer::No); // no saving before the import
        RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [&](modeldata::CImportDialog& dialog) {
            dialog.button(model)->click();
            dialog.button(kind)->click();
            dialog.accept();
        });
        ASSERT_EQ(app->host().model().services.nTimes, times);
        auto storedTimes = [this] {
            std::vector<std::pair<int32_t, int32_t>> seen;
            for (CGraphView* view : GraphViewsOf(frame->graphs()))
                seen.emplace_back(view->modelData().TimeCount(), view->state().m_currentTimeIndex);
            return seen;
        };
        const auto before = storedTimes();
        commands.OnSaveProjectAs();
        commands.CloseProject(true);
        ASSERT_TRUE(commands.ReadProjectFile(path));
        std::filesystem::remove(path);
        EXPECT_EQ(app->host().model().services.nTimes, times);
        EXPECT_EQ(storedTimes(), before);
    }
}

// A new model of the root folder's profiles and one layer's keeps the two
// grids apart, as its files gave them: saved, it opens again with both.
TEST_F(ModelDataCommandsTest, ANewModelOfOneLayerWithAGridOfItsOwnOpensAgainFromItsProject)
{
    const std::string root = folder.path() + "fx/";
    std::filesystem::create_directories(root + "L1");
    std::ofstream(root + "x_t0= 0.txt") << "x\tP\n0 1\n0.5 2\n1 3\n";
    std::ofstream(root + "L1/x_L1_t0= 0.txt") << "x\tQ\n1 5\n2 6\n";
    CProjectCommands& commands = program->projectCommands();
    const std::string path = folder.path() + "layer.kpf";
    commands.m_chooseSaveFile = [&path](const FileChoice&, QWidget*) { return std::optional(path); };
    ScriptedMessageBoxes boxes(platform::answer::No); // no saving before the import
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        dialog.button(modeldata::ImportChoices::NewModel)->click();
        dialog.button(modeldata::ImportChoices::OnlyFx)->click();
        dialog.accept();
    });
    ModelHost& host = app->host();
    ASSERT_EQ(host.model().nRecords, 2);
    ASSERT_FALSE(host.store().gridSharing());
    commands.OnSaveProjectAs();
    commands.CloseProject(true);
    boxes.shown.clear();

    ASSERT_TRUE(commands.ReadProjectFile(path));
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(host.model().nRecords, 2);
    EXPECT_EQ(host.model().services.nTimes, 1);
    EXPECT_FALSE(host.store().gridSharing());
    EXPECT_EQ(host.model().records[0].nodeCounts.data[0], 3);
    EXPECT_EQ(host.model().records[1].nodeCounts.data[0], 2);
}
