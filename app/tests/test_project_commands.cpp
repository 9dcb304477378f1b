#include "app/CurvidorProgram.h"
#include "app/testing/StartedProgram.h"
#include "core/GraphApp.h"
#include "core/ProjectState.h"
#include "core/ReservedNames.h"
#include "core/project/ProjectFile.h"
#include "core/testing/ForeignProjects.h"
#include "core/testing/ProjectFixtures.h"
#include "core/testing/ScopedHome.h"
#include "core/testing/TemporaryFolder.h"
#include "formula/ArrayRuntime.h"
#include "formula/Compiler.h"
#include "frame/CommandIds.h"
#include "frame/TimeBarSections.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/TextBuffer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/TextLabelTesting.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/OptionsDialog.h"
#include "platform/AtomicFile.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"
#include "program/WorkspaceNames.h"
#include "program/ui/DllFunctionsDialog.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program after start-up, with its one empty graph of time functions, whose
// file dialogs answer from the test and whose settings lie in a folder of
// the test.
class ProjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        m_folder = testing::TempDir() + "project_commands_" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_folder + "settings"));
        Start(app, program);
    }
    void TearDown() override
    {
        platform::setAtomicWriteFault(std::nullopt);
        Stop(program, app);
        Stop(freshProgram, freshApp);
        std::filesystem::remove_all(m_folder);
    }

    void Start(std::unique_ptr<CGraphApp>& application, std::unique_ptr<CCurvidorProgram>& curvidor)
    {
        application = std::make_unique<CGraphApp>();
        curvidor = std::make_unique<CCurvidorProgram>(*application);
        ASSERT_TRUE(curvidor->InitInstance("/opt/curvidor/Curvidor", CCommandLineInfo{}));
        CProjectCommands& commands = curvidor->projectCommands();
        commands.m_chooseSaveFile = [this](const FileChoice& choice, QWidget*) {
            saveChoices.push_back(choice);
            return saveAs;
        };
        commands.m_chooseOpenFile = [this](const FileChoice&, QWidget*) { return openPath; };
        commands.m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return true; };
    }
    static void Stop(std::unique_ptr<CCurvidorProgram>& curvidor, std::unique_ptr<CGraphApp>& application)
    {
        if (curvidor) {
            ScriptedMessageBoxes closing(platform::answer::No);
            curvidor->mainFrame()->close();
        }
        curvidor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application.reset();
    }

    frame::CMainFrame& frame() const { return *program->mainFrame(); }
    CProjectCommands& commands() const { return program->projectCommands(); }
    int graphCount() const { return static_cast<int>(frame().graphs().views().size()); }
    std::string path(const char* name) const { return m_folder + name; }
    // The project fixture `fixture` as `name` in the test's folder; one of the
    // bundled model names the model library of this build.
    void StoreFixture(const std::string& fixture, const char* name) const
    {
        std::string bytes;
        ProjectImage image;
        MemoryModelData data;
        ASSERT_NO_FATAL_FAILURE(ReadProject(std::string(CURVIDOR_PROJECT_FIXTURES) + "/" + fixture, image, data));
        bytes = Contents(std::string(CURVIDOR_PROJECT_FIXTURES) + "/" + fixture);
        if (image.header.modelLibrary == foreign_projects::FixtureModelLibrary()) {
            image.header.modelLibrary = {platform::programFolder() + "/libDriftKernel.so", "", ""};
            VectorSink sink;
            ASSERT_EQ(WriteProjectFile(sink, image, data), ProjectWriteProblem::None);
            bytes.assign(sink.bytes().begin(), sink.bytes().end());
        }
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // The image and model data of the project file at `file`.
    static void ReadProject(const std::string& file, ProjectImage& image, MemoryModelData& data)
    {
        const std::string bytes = Contents(file);
        MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_EQ(
            ReadProjectFile(source, BuiltInReadContext(), image, data, [](const ProjectOpening&) { return true; }),
            ProjectFileProblem::None);
    }
    // Saves the project as `name` through Save As.
    void SaveAs(const char* name)
    {
        QCoreApplication::processEvents(); // the windows take their sizes as on a screen
        saveAs = path(name);
        ScriptedMessageBoxes boxes;
        commands().OnSaveProjectAs();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        ASSERT_EQ(app->project().projectPath(), path(name));
    }

    std::unique_ptr<CGraphApp> app;
    std::unique_ptr<CCurvidorProgram> program;
    std::unique_ptr<CGraphApp> freshApp;
    std::unique_ptr<CCurvidorProgram> freshProgram;
    std::optional<std::string> saveAs;
    std::optional<std::string> openPath;
    std::vector<FileChoice> saveChoices;
    std::string m_folder;
};

TEST_F(ProjectCommandsTest, TheSaveQuestionGuardsNewOpenAndClose)
{
    // A fresh program asks: a graph window exists. No goes on without saving.
    {
        ScriptedMessageBoxes boxes(platform::answer::No);
        commands().OnNewProject();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Do you want to save this project before opening another project?");
        EXPECT_EQ(boxes.shown[0].caption, "Opening another project");
        EXPECT_FALSE(boxes.shown[0].relabelButtons);
    }
    // With a language loaded the question's buttons carry its labels.
    {
        ScriptedMessageBoxes boxes(platform::answer::Cancel);
        platform::setLanguageStrings(std::make_shared<platform::StringTable>());
        commands().OnNewProject();
        platform::setLanguageStrings(nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].relabelButtons);
        EXPECT_EQ(graphCount(), 1);
        EXPECT_TRUE(app->project().projectModified());
    }
    // Cancel stops; Yes on an unsaved project opens Save As, and cancelling
    // it cancels the command.
    for (int answer : {platform::answer::Cancel, platform::answer::Yes}) {
        ScriptedMessageBoxes boxes(answer);
        saveAs.reset();
        openPath = path("never.kpf");
        commands().OnOpenProject();
        EXPECT_EQ(graphCount(), 1) << answer;
        EXPECT_EQ(app->project().lastAnswer(), platform::answer::Cancel) << answer;
    }
    EXPECT_EQ(saveChoices.size(), 1u);
    EXPECT_EQ(saveChoices[0].title, "Save the project");
    EXPECT_EQ(saveChoices[0].filter, "Curvidor projects (*.kpf);;All files (*.*)");

    // With only a subroutine, New goes ahead unasked and Close asks.
    {
        ScriptedMessageBoxes boxes(platform::answer::No);
        commands().OnCloseProject();
        EXPECT_EQ(graphCount(), 0);
    }
    app->project().setProjectModified(false);
    app->workspace().subroutines().Add("sub", "1", {});
    {
        ScriptedMessageBoxes boxes(platform::answer::Cancel);
        commands().CloseProject(true);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Do you want to save this project before closing?");
        EXPECT_EQ(app->project().lastAnswer(), platform::answer::Cancel);
        EXPECT_EQ(app->workspace().subroutines().Count(), 1);
        commands().OnNewProject();
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(graphCount(), 1);
    }
}

// Save As never starts in the program's folder: a new project starts in the
// home folder, a saved one in its own folder, and after Close where the
// last project was saved.
TEST_F(ProjectCommandsTest, SaveAsStartsInTheHomeFolderThenWhereProjectsWereSaved)
{
    TemporaryFolder home;
    ScopedHome scopedHome(home.path());
    SaveAs("first.kpf");
    SaveAs("second.kpf");
    {
        ScriptedMessageBoxes boxes(platform::answer::No);
        commands().OnCloseProject();
    }
    SaveAs("third.kpf");
    ASSERT_EQ(saveChoices.size(), 3u);
    EXPECT_EQ(saveChoices[0].initialFolder, home.path());
    EXPECT_EQ(saveChoices[1].initialFolder, m_folder);
    EXPECT_EQ(saveChoices[2].initialFolder, m_folder);
}

TEST_F(ProjectCommandsTest, TheRecentFileEntryIsGreyedUntilAProjectWasSaved)
{
    QAction* first = frame().action(cmd::RecentFileFirst);
    auto enabled = [&] {
        frame().UpdateCommandUI({first});
        return first->isEnabled();
    };
    EXPECT_FALSE(enabled());
    SaveAs("recent.kpf");
    EXPECT_TRUE(enabled());
    EXPECT_NE(first->text().toStdString().find(path("recent.kpf")), std::string::npos);
}

TEST_F(ProjectCommandsTest, AReadOnlyFileShowsTheMessageThenTheSecondQuestion)
{
    SaveAs("project.kpf");
    std::filesystem::permissions(path("project.kpf"), std::filesystem::perms::owner_read);
    const std::string before = Contents(path("project.kpf"));
    ScriptedMessageBoxes boxes;
    boxes.answers = {platform::answer::Yes, platform::answer::Ok, platform::answer::No};
    commands().OnNewProject();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1].text, "File \"" + path("project.kpf") + "\" could not be opened for writing.");
    EXPECT_EQ(boxes.shown[2].text, "Do you want to open a new project without saving the changes?");
    EXPECT_EQ(boxes.shown[2].caption, "Open a new project");
    EXPECT_EQ(app->project().projectPath(), path("project.kpf")) << "No keeps the project";
    EXPECT_EQ(Contents(path("project.kpf")), before);

    // Close: No at its second question records Cancel.
    boxes.answers = {platform::answer::Yes, platform::answer::Ok, platform::answer::No};
    commands().OnCloseProject();
    EXPECT_EQ(boxes.shown.back().text, "Do you want to close the project without saving the changes?");
    EXPECT_EQ(app->project().lastAnswer(), platform::answer::Cancel);
    EXPECT_EQ(graphCount(), 1);
}

TEST_F(ProjectCommandsTest, AWriteFailureMidSaveLeavesTheOldFileByteForByte)
{
    SaveAs("project.kpf");
    const std::string before = Contents(path("project.kpf"));
    frame().ExecuteCommand(cmd::NewTimeGraph);
    platform::setAtomicWriteFault(platform::AtomicWriteFault{platform::AtomicWriteFault::Step::Write, 3000});
    ScriptedMessageBoxes boxes;
    frame().ExecuteCommand(cmd::SaveProject);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Project data could not be written to file \"" + path("project.kpf") +
                  "\": No space left on device. The file on the disk is unchanged.");
    EXPECT_EQ(app->project().lastAnswer(), platform::answer::Cancel);
    EXPECT_EQ(Contents(path("project.kpf")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 2) << "file and settings only";
}

TEST_F(ProjectCommandsTest, ABrokenFileIsRefusedAndTheOpenProjectStays)
{
    SaveAs("project.kpf");
    std::string bytes = Contents(path("project.kpf"));
    std::ofstream(path("broken.kpf"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    frame().ExecuteCommand(cmd::NewTimeGraph);
    app->workspace().subroutines().Add("kept", "1", {});

    ScriptedMessageBoxes boxes(platform::answer::No);
    EXPECT_FALSE(commands().OpenDocumentFile(path("broken.kpf")));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text,
              "File \"" + path("broken.kpf") + "\" has incorrect format. This file can not be opened.");
    EXPECT_EQ(graphCount(), 2);
    EXPECT_EQ(app->workspace().subroutines().Count(), 1);
    EXPECT_EQ(app->project().projectPath(), path("project.kpf"));
}

// A project of the real program: a model run, two graphs, a subroutine, a
// global parameter, an array, information text and the program windows of a
// formula and of the subroutine, saved, opened in a fresh program and saved
// again.
TEST_F(ProjectCommandsTest, ARealProjectOpenedInAFreshProgramSavesToTheSameBytes)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    ModelHost& host = app->host();
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(host, 1e-6));
    ASSERT_GT(host.model().services.nTimes, 1);
    frame().ExecuteCommand(cmd::NewCoordinateGraph);
    ASSERT_EQ(graphCount(), 2);
    frame().TakeOverModelData(true);                    // as the progress timer does when a run ends
    for (frame::CView* view : frame().graphs().views()) // each shows two of the model's functions
        dynamic_cast<CGraphView*>(view)->ChooseModelFunctions({0, 1});

    FormulaWorkspace& workspace = app->workspace();
    workspace.globalParameters().parameters.push_back({"gain", 2.5, ""});
    workspace.globalParameters().values.push_back(2.5);
    workspace.globalParameters().count = 1;
    Subroutines& subroutines = workspace.subroutines();
    subroutines.Add("twice", "gain*2", {});
    subroutines.Add("half", "gain/2", {});
    for (int k : {0, 1})
        formula::CompileProgram(app->formulas(), subroutines.texts[k], &subroutines.equations[k], &subroutines.codes[k],
                                nullptr, k, 0);
    UserArrays& arrays = workspace.userArrays();
    formula::ARRAYDATA array = ArrayTemplate();
    std::snprintf(array.name, sizeof array.name, "table");
    array.dimensionCount = 1;
    array.extents[0] = 3;
    formula::ComputeArraySize(array);
    ASSERT_NE(formula::AllocateArrayData(array), nullptr);
    arrays.arrays.insert(arrays.arrays.begin(), array);
    arrays.views.push_back(app->settings().arrayViewTemplate());
    arrays.count = 1;
    host.store().RefreshModelArrayRows();
    app->windows().setInfoText("Sample A, 300 K");
    frame().ExecuteCommand(cmd::OpenInformationWindow);
    // A formula of the first graph typed and applied in its window.
    auto* firstGraph = qobject_cast<QMdiSubWindow*>(frame().graphs().views()[0]->parentWidget());
    frame().mdiArea().setActiveSubWindow(firstGraph);
    ASSERT_TRUE(frame().ExecuteCommand(32810)); // "Create a formula..."
    auto* formulaWindow = dynamic_cast<CProgramDoc*>(frame().activeProgramDocument());
    ASSERT_NE(formulaWindow, nullptr);
    static_cast<CProgramView*>(formulaWindow->GetViews().front())->edit().InsertAtCaret("2*T+gain");
    ASSERT_TRUE(frame().ExecuteCommand(cmd::ApplyCodeChanges));
    // The subroutine's window with a font and a place of its own.
    CProgramDoc* subroutineWindow = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(subroutineWindow, nullptr);
    subroutineWindow->SetEditorFont(2);
    subroutineWindow->m_pFrame->setGeometry(40, 30, 420, 260);
    // A subroutine whose window was closed keeps its own font.
    CProgramDoc* closedWindow = program->programWindows().OpenProgramWindow(1, nullptr);
    ASSERT_NE(closedWindow, nullptr);
    closedWindow->SetEditorFont(-1);
    const int closedFont = closedWindow->fontSize();
    closedWindow->m_pFrame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // From the top: the first graph, the subroutine, the formula window, the
    // information window and the second graph.
    frame().mdiArea().setActiveSubWindow(firstGraph);
    boxes.shown.clear();
    SaveAs("first.kpf");

    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    boxes.answers.push_back(platform::answer::No); // the fresh program's empty graph is not saved
    EXPECT_TRUE(commands().OpenDocumentFile(path("first.kpf"))) << (boxes.shown.empty() ? "" : boxes.shown.back().text);
    ASSERT_EQ(graphCount(), 2);
    for (frame::CView* view : frame().graphs().views())
        EXPECT_EQ(GraphState(*dynamic_cast<CGraphView*>(view)).m_suspendDrawing, 0) << "a reopened graph draws";
    EXPECT_EQ(app->host().model().services.nTimes, freshApp->host().model().services.nTimes);
    EXPECT_EQ(app->workspace().subroutines().Count(), 2);
    // The program windows again, each with its text, font and place.
    ASSERT_EQ(program->programWindows().documents().size(), 2u);
    CProgramDoc* subroutineAgain = program->programWindows().subroutineDocument(0);
    ASSERT_NE(subroutineAgain, nullptr);
    EXPECT_EQ(subroutineAgain->buffer().GetText(), "gain*2");
    EXPECT_EQ(subroutineAgain->fontSize(), subroutineWindow->fontSize());
    EXPECT_EQ(subroutineAgain->m_pFrame->geometry(), QRect(40, 30, 420, 260));
    CProgramDoc* formulaAgain =
        program->programWindows().formulaDocument(dynamic_cast<CGraphView*>(frame().graphs().views()[0]), 0);
    ASSERT_NE(formulaAgain, nullptr);
    EXPECT_EQ(formulaAgain->buffer().GetText(), "2*T+gain");
    EXPECT_FALSE(formulaAgain->HoldsChanges());
    EXPECT_EQ(frame().mdiArea().activeSubWindow(), frame().graphs().views()[0]->parentWidget());
    SaveAs("second.kpf");

    const std::string a = Contents(path("first.kpf")), b = Contents(path("second.kpf"));
    const auto difference = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    EXPECT_TRUE(a == b) << "sizes " << a.size() << " " << b.size() << ", first difference at byte "
                        << (difference.first - a.begin());
    // The same windows in the same stacking order.
    QList<QMdiSubWindow*> before = freshProgram->mainFrame()->mdiArea().subWindowList(QMdiArea::StackingOrder);
    QList<QMdiSubWindow*> after = frame().mdiArea().subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i]->windowTitle(), after[i]->windowTitle());
    // The subroutine without a window kept its font too.
    CProgramDoc* closedAgain = program->programWindows().OpenProgramWindow(1, nullptr);
    ASSERT_NE(closedAgain, nullptr);
    EXPECT_EQ(closedAgain->fontSize(), closedFont);
    EXPECT_NE(closedFont, subroutineWindow->fontSize());
}

// A project opened while its model library may not load saves its model's
// parameters, data and graph curves as the file had them; with the model it
// opens whole again.
TEST_F(ProjectCommandsTest, AProjectOpenedWithoutItsModelSavesItsModelPartUnchanged)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    // A copy of the model outside the program's folder, which loads only when approved.
    std::filesystem::copy_file(platform::programFolder() + "/libDriftKernel.so", path("libDriftKernel.so"));
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6, path("libDriftKernel.so")));
    frame().ExecuteCommand(cmd::NewCoordinateGraph);
    frame().TakeOverModelData(true);
    for (frame::CView* view : frame().graphs().views())
        dynamic_cast<CGraphView*>(view)->ChooseModelFunctions({0, 1});
    SaveAs("first.kpf");
    const int32_t times = app->host().model().services.nTimes;

    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return false; };
    boxes.answers.push_back(platform::answer::No); // the fresh program's empty graph is not saved
    ASSERT_TRUE(commands().OpenDocumentFile(path("first.kpf")));
    ASSERT_FALSE(app->host().modelBound());
    ASSERT_EQ(graphCount(), 2);
    EXPECT_TRUE(
        GraphState(*dynamic_cast<CGraphView*>(frame().graphs().views()[0])).m_curves.shownModelFunctions().empty());
    SaveAs("second.kpf");
    // The model part is the file's; the graphs' times follow the empty store.
    ProjectImage first, second;
    MemoryModelData firstData, secondData;
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("first.kpf"), first, firstData));
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("second.kpf"), second, secondData));
    EXPECT_TRUE(firstData == secondData);
    EXPECT_EQ(first.header, second.header);
    EXPECT_EQ(first.modelState, second.modelState);
    EXPECT_EQ(first.parameterBlock, second.parameterBlock);
    EXPECT_EQ(first.timeLimits, second.timeLimits);
    EXPECT_EQ(first.precision, second.precision);
    EXPECT_EQ(first.pluginState, second.pluginState);
    EXPECT_EQ(first.closing, second.closing);
    ASSERT_EQ(first.graphs.size(), second.graphs.size());
    for (size_t g = 0; g < first.graphs.size(); ++g) {
        const GRAPHRECORD &a = first.graphs[g], &b = second.graphs[g];
        EXPECT_EQ(a.modelFuncs, b.modelFuncs);
        EXPECT_TRUE(a.modelFormats == b.modelFormats && a.modelAnalysis == b.modelAnalysis &&
                    a.modelSmoothing == b.modelSmoothing && a.xtCurves == b.xtCurves);
    }

    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return true; };
    boxes.answers.push_back(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("second.kpf")));
    ASSERT_TRUE(app->host().modelBound());
    EXPECT_EQ(app->host().model().services.nTimes, times);
    for (frame::CView* view : frame().graphs().views())
        EXPECT_EQ(GraphState(*dynamic_cast<CGraphView*>(view)).m_curves.shownModelFunctions(),
                  (std::vector<int32_t>{0, 1}));
}

// Graph windows maximised and minimised (from maximised) come back so and
// save to the same bytes.
TEST_F(ProjectCommandsTest, MaximisedAndMinimisedGraphsSaveToTheSameBytesAfterOpening)
{
    frame().ExecuteCommand(cmd::NewTimeGraph);
    ASSERT_EQ(graphCount(), 2);
    auto window = [this](int graph) {
        return qobject_cast<QMdiSubWindow*>(frame().graphs().views()[static_cast<size_t>(graph)]->parentWidget());
    };
    window(0)->setGeometry(20, 30, 400, 300);
    QCoreApplication::processEvents(); // shown normal first, as on a screen
    window(0)->showMaximized();
    window(0)->showMinimized();
    window(1)->setGeometry(60, 70, 420, 320);
    QCoreApplication::processEvents();
    window(1)->showMaximized();
    SaveAs("first.kpf");

    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("first.kpf")));
    ASSERT_EQ(graphCount(), 2);
    EXPECT_TRUE(window(0)->isMinimized());
    EXPECT_TRUE(window(1)->isMaximized());
    SaveAs("second.kpf");
    const std::string a = Contents(path("first.kpf")), b = Contents(path("second.kpf"));
    const auto difference = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    EXPECT_TRUE(a == b) << "first difference at byte " << (difference.first - a.begin());
    window(1)->showNormal();
    EXPECT_EQ(window(1)->geometry(), QRect(60, 70, 420, 320));
}

// Labels anchored every way in "Text label options..." stay on their pixels
// through saves and openings, "Bottom X axis" and "X = ..." among them.
TEST_F(ProjectCommandsTest, LabelsWithEveryAnchorStayInPlaceThroughSavesAndOpenings)
{
    using List = CListBoxEx* (COptionsDialog::*)() const;
    struct Choice {
        List list;
        int row;
    };
    const Choice xRefs{&COptionsDialog::xReferences, 0}, xValues{&COptionsDialog::xValues, 0};
    const Choice yRefs{&COptionsDialog::yReferences, 0}, yValues{&COptionsDialog::yValues, 0};
    const auto row = [](Choice choice, int row) { return Choice{choice.list, row}; };
    // Every reference of each list, each axis once with every choice.
    const struct {
        PixelPoint at;
        Choice x, y;
    } cases[] = {
        {{40, 40}, row(xRefs, 0), row(yRefs, 4)},       // window left, window bottom
        {{150, 60}, row(xRefs, 1), row(yRefs, 3)},      // left Y axis, bottom X axis
        {{260, 90}, row(xRefs, 2), row(yRefs, 1)},      // vertical centre, top X axis
        {{370, 120}, row(xRefs, 3), row(yRefs, 2)},     // right Y axis, horizontal centre
        {{480, 150}, row(xRefs, 4), row(yValues, 2)},   // window right, label bottom at a value
        {{100, 250}, row(xValues, 0), row(yRefs, 0)},   // label left at a value, window top
        {{210, 280}, row(xValues, 1), row(yValues, 0)}, // label centre, label top
        {{320, 310}, row(xValues, 2), row(yValues, 1)}, // label right, label centre
        {{430, 340}, row(xValues, 3), row(yValues, 3)}, // "X = ...", "Y = ..."
    };
    auto window = [this] { return frame().graphs().views()[0]->parentWidget(); };
    auto view = [this] { return dynamic_cast<CGraphView*>(frame().graphs().views()[0]); };
    window()->setGeometry(20, 30, 700, 500);
    QCoreApplication::processEvents();
    const GraphViewState& state = GraphState(*view());
    const QString xMiddle = QString::number((state.m_xMin + state.m_xMax) / 2 * state.m_xAxis.multiplier);
    const QString yMiddle = QString::number((state.m_yMin + state.m_yMax) / 2 * state.m_yAxis.multiplier);
    for (const auto& c : cases) {
        TypeLabel(*view(), c.at, QString("label %1").arg(view()->textBoxes().size()));
        view()->setOptionsDialogRunner([&](COptionsDialog& dialog) {
            ClickRow(*(dialog.*c.x.list)(), c.x.row);
            ClickRow(*(dialog.*c.y.list)(), c.y.row);
            dialog.xEdit()->setText(xMiddle);
            dialog.yEdit()->setText(yMiddle);
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        });
        view()->OnLabelOptions(static_cast<int32_t>(view()->textBoxes().size()) - 1);
    }
    QCoreApplication::processEvents();
    const auto places = [&view] {
        std::vector<std::pair<QPoint, bool>> at;
        for (CTextBox* box : view()->textBoxes())
            at.emplace_back(box->pos(), box->isVisible());
        return at;
    };
    const auto placed = places();
    ASSERT_EQ(placed.size(), std::size(cases));
    for (const char* name : {"labels1.kpf", "labels2.kpf", "labels3.kpf"}) {
        SaveAs(name);
        ScriptedMessageBoxes boxes(platform::answer::No);
        ASSERT_TRUE(commands().OpenDocumentFile(path(name)));
        QCoreApplication::processEvents();
        const auto reopened = places();
        ASSERT_EQ(reopened.size(), placed.size());
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(reopened[i], placed[i]) << "label " << i << " after opening " << name;
    }
}

// The information window open at saving reopens where it was; one closed
// at saving keeps its place for the next opening.
TEST_F(ProjectCommandsTest, TheInformationWindowReopensWhereItWasSaved)
{
    auto information = [this]() -> frame::CMDIChildWnd* {
        for (QMdiSubWindow* window : frame().mdiArea().subWindowList())
            if (auto* child = dynamic_cast<frame::CMDIChildWnd*>(window);
                child && child->kind() == frame::ChildKind::Information)
                return child;
        return nullptr;
    };
    app->windows().setInfoText("Sample A");
    frame().ExecuteCommand(cmd::OpenInformationWindow);
    ASSERT_NE(information(), nullptr);
    information()->setGeometry(33, 44, 321, 222);
    SaveAs("open.kpf");
    information()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(information(), nullptr);
    SaveAs("closed.kpf");

    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("open.kpf")));
    ASSERT_NE(information(), nullptr);
    EXPECT_EQ(information()->geometry(), QRect(33, 44, 321, 222));

    ASSERT_TRUE(commands().OpenDocumentFile(path("closed.kpf")));
    EXPECT_EQ(information(), nullptr);
    frame().ExecuteCommand(cmd::OpenInformationWindow);
    ASSERT_NE(information(), nullptr);
    EXPECT_EQ(information()->geometry(), QRect(33, 44, 321, 222)) << "the project remembers the place";
    SaveAs("again.kpf");
    EXPECT_TRUE(Contents(path("again.kpf")) == Contents(path("open.kpf")));
}

// The time bar is saved as it stands and read back; New starts it afresh.
TEST_F(ProjectCommandsTest, TheTimeBarIsSavedLiveAndStartsAfreshAfterNew)
{
    frame::CScaleBar& bar = frame().scaleBar();
    const frame::AnimationSettings animation{20000, 500, 40000, 40, 0.5, false, true};
    bar.SetAnimation(animation);
    const frame::SliderState& slider = frame().graphs().sliderState();
    frame::SliderState range = slider;
    range.sliderLimits[0] = 0;
    range.sliderLimits[1] = 100;
    frame().graphs().SetSliderState(range);
    frame().ExecuteCommand(cmd::NewTimeGraph);          // takes the slider range
    for (frame::CView* view : frame().graphs().views()) // "Auto" would follow the newest stored time
        dynamic_cast<CGraphView*>(view)->SetAutoFollow(false);
    bar.SetCurrentTime(0, true, 40);
    ASSERT_EQ(slider.currentTime, 40);
    const int position = bar.timeSlider().value();
    ASSERT_GT(position, 0);
    frame::SyncDefaults shifting = frame().graphs().syncDefaults();
    shifting.shiftWindow = 1;
    frame().graphs().SetSyncDefaults(shifting);
    SaveAs("bar.kpf");

    ScriptedMessageBoxes boxes(platform::answer::No);
    commands().OnNewProject();
    EXPECT_EQ(slider.currentTime, 0);
    EXPECT_EQ(bar.timeSlider().value(), 0);
    EXPECT_EQ(frame::AnimationSection(bar.m_animation), TimeBarAnimation{});
    commands().OnCloseProject();
    EXPECT_EQ(bar.timeSlider().value(), 0);

    ASSERT_TRUE(commands().OpenDocumentFile(path("bar.kpf")));
    EXPECT_EQ(frame::AnimationSection(bar.m_animation), frame::AnimationSection(animation));
    EXPECT_EQ(bar.speedSlider().value(), frame::SpeedPosition(animation));
    EXPECT_EQ(slider.currentTime, 40);
    EXPECT_EQ(bar.timeSlider().value(), position);
    EXPECT_EQ(frame().graphs().syncDefaults().shiftWindow, 1);
}

// A time graph comes back as it was saved, "Auto" on or off: its current
// time, slider limits and X window, and the time bar that shows them, also
// when the slider's range leaves out the run's initial time.
TEST_F(ProjectCommandsTest, ATimeGraphReopensWithItsTimesWhetherItFollowsOrNot)
{
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
    frame().TakeOverModelData(true);
    const HOSTSERVICES& services = app->host().model().services;
    const double newest = services.times.data[services.nTimes - 1];
    frame::CScaleBar& bar = frame().scaleBar();
    {
        // A model curve at a fixed coordinate, whose values come from the store.
        CurvePipeline pipeline = dynamic_cast<CGraphView*>(frame().graphs().views().at(0))->Pipeline();
        pipeline.AddFixedXCurve(0, 0.25, 0, "");
        pipeline.LoadModelCurve(0);
    }
    for (const bool follow : {true, false}) {
        auto* view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
        view->SetAutoFollow(follow);
        view->SetSliderRange(newest / 4, newest * 2, 1, false);
        view->SetTimeWindow(newest / 2, newest * 1.5);
        bar.SetCurrentTime(0, true, newest * 0.75);
        const GraphViewState saved = GraphState(*view);
        ASSERT_EQ(saved.m_currentTime, newest * 0.75);
        const QString shownTime = bar.currentEdit().text();
        const int position = bar.timeSlider().value();
        SaveAs("times.kpf");

        // In this program and in one just started.
        for (const bool fresh : {false, true}) {
            ScriptedMessageBoxes boxes(platform::answer::No);
            if (fresh) {
                Stop(freshProgram, freshApp);
                Start(freshApp, freshProgram);
            }
            CCurvidorProgram& opener = fresh ? *freshProgram : *program;
            ASSERT_TRUE(opener.projectCommands().OpenDocumentFile(path("times.kpf")));
            QCoreApplication::processEvents();
            auto* reopened = dynamic_cast<CGraphView*>(opener.mainFrame()->graphs().views().at(0));
            const GraphViewState& opened = GraphState(*reopened);
            const std::string where = std::string(follow ? "Auto" : "no Auto") + (fresh ? ", started" : ", same");
            EXPECT_EQ(opened.m_autoTimeWindow, follow ? 1 : 0) << where;
            EXPECT_EQ(opened.m_currentTime, saved.m_currentTime) << where;
            EXPECT_EQ(opened.m_sliderMin, saved.m_sliderMin) << where;
            EXPECT_EQ(opened.m_sliderMax, saved.m_sliderMax) << where;
            EXPECT_EQ(opened.m_xMin, saved.m_xMin) << where;
            EXPECT_EQ(opened.m_xMax, saved.m_xMax) << where;
            EXPECT_EQ(opened.m_yMin, saved.m_yMin) << where;
            EXPECT_EQ(opened.m_yMax, saved.m_yMax) << where;
            ASSERT_EQ(opened.m_curves.modelCurveCount(), 1) << where;
            EXPECT_EQ(opened.m_curves.modelCurve(0).values.size(), static_cast<size_t>(services.nTimes)) << where;
            frame::CScaleBar& shown = opener.mainFrame()->scaleBar();
            EXPECT_EQ(shown.currentEdit().text(), shownTime) << where;
            EXPECT_EQ(shown.timeSlider().value(), position) << where;
        }
    }
}

// A formula that keeps its values in the file shows them when the project
// opens again; the others are computed anew.
TEST_F(ProjectCommandsTest, KeptFormulaValuesAreReadBackNotComputed)
{
    auto* view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
    for (const char* text : {"y = 1", "y = 2"}) {
        FormulaCurve formula;
        formula.text = text;
        formula.eqData.ownPointCount = 3;
        formula.format = GraphState(*view).m_defaultFormulaFormat;
        view->AppendFormula(std::move(formula), true);
    }
    view->RecompileFormulas();
    ASSERT_EQ(GraphState(*view).m_curves.formula(1).y, (std::vector<double>{2, 2, 2}));
    GraphState(*view).m_curves.formula(0).eqData.storedValues = 1;
    GraphState(*view).m_curves.formula(0).y = {7, 8, 9}; // values of an earlier state, kept
    GraphState(*view).m_curves.formula(1).y = {5, 5, 5};
    SaveAs("kept.kpf");

    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("kept.kpf")));
    view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
    ASSERT_EQ(GraphState(*view).m_curves.formulaCount(), 2);
    EXPECT_EQ(GraphState(*view).m_curves.formula(0).y, (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(GraphState(*view).m_curves.formula(0).x.size(), 3u) << "the grid is built for the kept values";
    EXPECT_EQ(GraphState(*view).m_curves.formula(1).y, (std::vector<double>{2, 2, 2}));
}

TEST_F(ProjectCommandsTest, AFileWhoseFormulaPointsCannotBeHadIsRefusedWhileTheProjectStays)
{
    auto* view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
    FormulaCurve formula;
    formula.text = "y = 1";
    formula.eqData.ownPointCount = 3;
    formula.format = GraphState(*view).m_defaultFormulaFormat;
    view->AppendFormula(std::move(formula), true);
    view->RecompileFormulas();
    SaveAs("small.kpf");
    ProjectImage image;
    MemoryModelData data;
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("small.kpf"), image, data));
    frame().ExecuteCommand(cmd::NewTimeGraph);

    // The formula's own grid, then its independent set, of 2^31 - 1 points.
    for (const auto& [own, set] : {std::pair{INT32_MAX, 101}, std::pair{0, INT32_MAX}}) {
        SCOPED_TRACE(own);
        image.graphs.at(0).formulas.at(0).eqData.ownPointCount = own;
        image.graphs.at(0).formulas.at(0).eqData.xDatasetLink = set;
        VectorSink sink;
        ASSERT_EQ(WriteProjectFile(sink, image, data), ProjectWriteProblem::None);
        std::ofstream(path("huge.kpf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(sink.bytes().data()),
                   static_cast<std::streamsize>(sink.bytes().size()));

        ScriptedMessageBoxes boxes(platform::answer::No);
        EXPECT_FALSE(commands().OpenDocumentFile(path("huge.kpf")));
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, "Out of memory");
        EXPECT_EQ(graphCount(), 2);
        EXPECT_EQ(app->project().projectPath(), path("small.kpf"));
    }
}

} // namespace

namespace {

TEST_F(ProjectCommandsTest, LibrariesOutsideTheProgramFolderAreAskedForOnceUntilTheFileChanges)
{
    const std::string library = path("libExtra.so");
    std::ofstream(library) << "code";
    ScriptedMessageBoxes boxes;
    boxes.answers = {platform::answer::No, platform::answer::Yes};
    EXPECT_FALSE(ApproveLibraries({library}, nullptr));
    EXPECT_TRUE(ApproveLibraries({library}, nullptr));
    EXPECT_TRUE(ApproveLibraries({library}, nullptr));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[0].text.find(library), std::string::npos);

    std::ofstream(library) << "other code";
    EXPECT_FALSE(ApproveLibraries({library}, nullptr)) << "a changed file asks again; the script answers No";
    EXPECT_EQ(boxes.shown.size(), 3u);
}

} // namespace

namespace {

TEST_F(ProjectCommandsTest, LibrariesOfTheProgramFolderMayLoadAndOthersOnceApproved)
{
    const std::string library = path("libOwn.so");
    std::ofstream(library) << "code";
    const std::string ownFolder = library.substr(0, library.rfind('/') + 1);
    const std::string elsewhere = "/opt/curvidor/";
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    EXPECT_TRUE(LibrariesMayLoad({library}, ownFolder, false, nullptr));
    EXPECT_FALSE(LibrariesMayLoad({library}, elsewhere, false, nullptr)) << "not approved, and not to be asked";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(LibrariesMayLoad({library}, elsewhere, true, nullptr));
    EXPECT_TRUE(LibrariesMayLoad({library}, elsewhere, false, nullptr)) << "approved now";
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ProjectCommandsTest, AGraphFormulaCallingAProjectsLibraryComputesOnlyWhenTheLibraryWasApproved)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    const std::string library = path("libUser.so");
    std::filesystem::copy_file(testLibraryFile("TestUserLibrary"), library);
    app->workspace().dllFunctions().Append(library, "constant42", "c42", 0, true);
    auto* graph = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
    CProgramDoc* document = program->programWindows().OpenProgramWindow(-1, graph);
    ASSERT_NE(document, nullptr);
    document->buffer().SetText("c42()");
    ASSERT_TRUE(frame().ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_EQ(GraphState(*graph).m_curves.formula(0).y.back(), 42.0);
    SaveAs("first.kpf");

    for (bool approve : {true, false}) {
        SCOPED_TRACE(approve ? "approved" : "refused");
        Stop(freshProgram, freshApp);
        Start(freshApp, freshProgram);
        std::vector<std::string> asked;
        freshProgram->projectCommands().m_approveLibraries = [&](const std::vector<std::string>& paths, QWidget*) {
            asked = paths;
            return approve;
        };
        boxes.answers.push_back(platform::answer::No); // the fresh program's empty graph is not saved
        ASSERT_TRUE(freshProgram->projectCommands().OpenDocumentFile(path("first.kpf")));
        EXPECT_EQ(asked, std::vector<std::string>{std::filesystem::canonical(library).string()});
        auto* opened = dynamic_cast<CGraphView*>(freshProgram->mainFrame()->graphs().views().at(0));
        ASSERT_EQ(GraphState(*opened).m_curves.formulaCount(), 1);
        EXPECT_EQ(GraphState(*opened).m_curves.formula(0).eqData.errorFlag, approve ? 0 : 1)
            << GraphState(*opened).m_curves.formula(0).eqData.message;
        if (approve) {
            EXPECT_EQ(GraphState(*opened).m_curves.formula(0).y.back(), 42.0);
        }

        CSelectDllFuncDialog list(freshApp->workspace().dllFunctions(), program::WorkspaceNames(freshApp->workspace()),
                                  nullptr, false, nullptr,
                                  [&](const std::vector<std::string>&, bool) { return approve; });
        EXPECT_EQ(list.list()->item(0)->text().toStdString(),
                  std::string(approve ? "1\tc42:  " : "1\tc42 (?\?\?):  ") + "constant42 (0), " + library);
    }
}

TEST_F(ProjectCommandsTest, AnOlderFilesNamesTakenByLaterBuiltInsAreListedAfterOpening)
{
    const ReservedName later = ReservedSince().names[1];
    const std::string builtIn(ReservedNameText(later));
    project_fixtures::HandMadeFile file(ProjectFileWriter{{1, 20, 4, 4}, 20131106, 1});
    const size_t name = file.marks.at(project_fixtures::Mark::Subroutines) + 4;
    std::memcpy(file.f.b.data() + name, builtIn.data(), builtIn.size());
    std::ofstream(path("old.kpf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.f.b.data()), static_cast<std::streamsize>(file.f.b.size()));

    std::vector<int> kinds;
    std::vector<std::string> names;
    commands().m_showRenamedNames = [&](const std::vector<int>& k, const std::vector<std::string>& n, QWidget*) {
        kinds = k;
        names = n;
    };
    ScriptedMessageBoxes boxes;
    boxes.answers = {platform::answer::No, platform::answer::Yes}; // no save; open the older version
    ASSERT_TRUE(commands().OpenDocumentFile(path("old.kpf")));
    EXPECT_EQ(kinds, std::vector<int>{static_cast<int>(later.kind)});
    EXPECT_EQ(names, std::vector<std::string>{builtIn});
    EXPECT_EQ(app->workspace().subroutines().equations.at(0).name, builtIn + "_1");
    EXPECT_EQ(graphCount(), 0);
}

// Every project fixture, those of other writers too, opens in the program
// with its windows and saves again (and the saved file saves to the same
// bytes), or is refused on opening with a message; the writer never refuses
// what was opened. The fixtures of the bundled model name this build's.
TEST_F(ProjectCommandsTest, EveryFixtureOpensAndSavesAgainOrIsRefusedOnOpening)
{
    const std::map<std::string, std::string> refused = {
        {"foreign-layer-parameters.kpf", "The parameters of layer 1 in file"},
        {"foreign-layer-groups.kpf", "The parameters of layer 1 in file"},
        {"foreign-system-grid-differs.kpf", "The model data in file"},
    };
    // Older files are opened; the project open before is not saved.
    std::vector<std::string> shown;
    struct Restore {
        platform::MessageBoxHandler previous;
        ~Restore() { platform::setMessageBoxHandler(std::move(previous)); }
    } restore{platform::setMessageBoxHandler([&shown](const platform::MessageBoxRequest& request) {
        shown.push_back(request.text);
        if (request.text.find("Open it anyway?") != std::string::npos)
            return platform::answer::Yes;
        const unsigned buttons = request.type & 0xf;
        const bool question = buttons == platform::mb::YesNo || buttons == platform::mb::YesNoCancel;
        return question ? platform::answer::No : platform::defaultAnswer(request.type);
    })};
    for (const auto& entry : std::filesystem::directory_iterator(CURVIDOR_PROJECT_FIXTURES)) {
        const std::string name = entry.path().filename();
        SCOPED_TRACE(name);
        StoreFixture(name, "fixture.kpf");
        shown.clear();
        const auto refusal = refused.find(name);
        ASSERT_EQ(commands().OpenDocumentFile(path("fixture.kpf")), refusal == refused.end());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the windows of the project before
        if (refusal != refused.end()) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back().rfind(refusal->second, 0), 0u) << shown.back();
            continue;
        }
        SaveAs("first.kpf");
        ASSERT_TRUE(commands().OpenDocumentFile(path("first.kpf")));
        SaveAs("second.kpf");
        EXPECT_TRUE(Contents(path("first.kpf")) == Contents(path("second.kpf")));
    }
}

// A file older than the fitting's options holds no fit: the program's
// defaults, whatever the fit of the project open before.
TEST_F(ProjectCommandsTest, AnOlderFileWithoutFittingOptionsOpensWithTheDefaults)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    FitState& state = app->fitting().state();
    state.options.relStep = 0.25;
    state.options.applyTo = {1, 1, 1, 0};
    state.results.iterations = 3;
    StoreFixture("old-0.90.kpf", "old.kpf");
    boxes.answers.push_back(platform::answer::No); // the project before is not saved
    ASSERT_TRUE(commands().OpenDocumentFile(path("old.kpf")));
    FitState expected;
    expected.globalParms = state.globalParms; // as the file has them, one per global parameter
    EXPECT_EQ(state.globalParms.size(), static_cast<size_t>(app->workspace().globalParameters().Count()));
    EXPECT_EQ(state, expected);
}

// A file whose parameters or grid the bound model cannot hold is refused
// before the project open now is closed: its windows, path and model stay.
TEST_F(ProjectCommandsTest, AFileThatDoesNotFitTheBoundModelIsRefusedWhileTheProjectStays)
{
    StoreFixture("foreign-parameter-lists.kpf", "open.kpf");
    {
        ScriptedMessageBoxes boxes(platform::answer::No);
        ASSERT_TRUE(commands().OpenDocumentFile(path("open.kpf")));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string model = app->host().modelLibraryPath();
    ASSERT_FALSE(model.empty());
    const int graphs = graphCount();
    for (const char* name :
         {"foreign-layer-parameters.kpf", "foreign-layer-groups.kpf", "foreign-system-grid-differs.kpf"}) {
        SCOPED_TRACE(name);
        StoreFixture(name, "misfit.kpf");
        ScriptedMessageBoxes boxes(platform::answer::No); // not saved before opening
        EXPECT_FALSE(commands().OpenDocumentFile(path("misfit.kpf")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_NE(boxes.shown.back().text.find("do not fit the model"), std::string::npos) << boxes.shown.back().text;
        EXPECT_EQ(app->project().projectPath(), path("open.kpf"));
        EXPECT_EQ(graphCount(), graphs);
        EXPECT_EQ(app->host().modelLibraryPath(), model);
        EXPECT_EQ(app->host().model().services.nTimes, 3);
    }
}

} // namespace
