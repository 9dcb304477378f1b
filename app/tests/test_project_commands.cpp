#include "analysis/FitParameterTable.h"
#include "app/CurvidorProgram.h"
#include "app/ProgrammingTools.h"
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "core/FittingState.h"
#include "core/GraphApp.h"
#include "core/ProjectState.h"
#include "core/ReservedNames.h"
#include "core/project/ProjectCapture.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectPaths.h"
#include "core/testing/ForeignProjects.h"
#include "core/testing/ProjectFixtures.h"
#include "core/testing/ScopedHome.h"
#include "core/testing/TemporaryFolder.h"
#include "formula/ArrayRuntime.h"
#include "formula/BreakDialogHook.h"
#include "formula/Compiler.h"
#include "formula/Opcodes.h"
#include "frame/CommandIds.h"
#include "frame/TimeBarSections.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/AboutDlg.h"
#include "frame/ui/BreakCalcDlg.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/TextBuffer.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/TextLabelTesting.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/OptionsDialog.h"
#include "graph/ui/PointDialog.h"
#include "platform/AtomicFile.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"
#include "program/WorkspaceNames.h"
#include "program/ui/DllFunctionsDialog.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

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

// The value of the number parameter `name` of a model record, null when it has none.
double* DoubleParameter(LAYERRECORD& record, std::string_view name)
{
    for (int i = 0; i < record.nParams; ++i) {
        const PARMDESCRIPTOR& parameter = record.params[i];
        if (parameter.type == 1 && parameter.name && parameter.name == name)
            return static_cast<double*>(parameter.value);
    }
    return nullptr;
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
        ProjectImage image;
        MemoryModelData data;
        ASSERT_NO_FATAL_FAILURE(ReadProject(std::string(CURVIDOR_PROJECT_FIXTURES) + "/" + fixture, image, data));
        if (image.header.modelLibrary == foreign_projects::FixtureModelLibrary()) {
            image.header.modelLibrary = {platform::programFolder() + "/libDriftKernel.so", "", ""};
            StoreProject(image, data, name);
        } else {
            std::ofstream(path(name), std::ios::binary)
                << Contents(std::string(CURVIDOR_PROJECT_FIXTURES) + "/" + fixture);
        }
    }
    // `image` with `data` written as `name` in the test's folder.
    void StoreProject(const ProjectImage& image, const MemoryModelData& data, const char* name) const
    {
        VectorSink sink;
        ASSERT_EQ(WriteProjectFile(sink, image, data), ProjectWriteProblem::None);
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(sink.bytes().data()),
                   static_cast<std::streamsize>(sink.bytes().size()));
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
    // The project file `name` holds the model part of `image` with `data`,
    // the stored forms of the model's library aside.
    // A project whose kept model part (of the layer fixture, its library
    // gone) does not fit the bundled model, opened without a model bound.
    void OpenProjectWithAMisfitModelPart(ProjectImage& image, MemoryModelData& data)
    {
        ASSERT_NO_FATAL_FAILURE(
            ReadProject(std::string(CURVIDOR_PROJECT_FIXTURES) + "/foreign-layer-parameters.kpf", image, data));
        image.header.modelLibrary = {path("gone/libGoneKernel.so"), "", ""};
        ASSERT_NO_FATAL_FAILURE(StoreProject(image, data, "misfit.kpf"));
        ScriptedMessageBoxes boxes(platform::answer::No); // the empty graph is not saved
        ASSERT_TRUE(commands().OpenDocumentFile(path("misfit.kpf"))) << boxes.shown.back().text;
        ASSERT_FALSE(app->host().modelBound());
    }
    // Chooses the bundled model by "Model function file...".
    std::string ChooseTheBundledModel()
    {
        const std::string model = platform::programFolder() + "/libDriftKernel.so";
        program->modelCommands().m_chooseModelFile = [model](const FileChoice&, QWidget*) { return model; };
        EXPECT_TRUE(frame().ExecuteCommand(cmd::ModelFunctionFile));
        return model;
    }
    void ExpectModelPartOf(const char* name, const ProjectImage& image, const MemoryModelData& data) const
    {
        ProjectImage saved;
        MemoryModelData savedData;
        ASSERT_NO_FATAL_FAILURE(ReadProject(path(name), saved, savedData));
        EXPECT_TRUE(savedData == data);
        EXPECT_EQ(saved.header.modelName, image.header.modelName);
        EXPECT_EQ(saved.header.modelVersion, image.header.modelVersion);
        EXPECT_EQ(saved.modelState, image.modelState);
        EXPECT_EQ(saved.parameterBlock, image.parameterBlock);
        EXPECT_EQ(saved.timeLimits, image.timeLimits);
        EXPECT_EQ(saved.precision, image.precision);
        EXPECT_EQ(saved.pluginState, image.pluginState);
        ASSERT_EQ(saved.graphs.size(), image.graphs.size());
        for (size_t g = 0; g < image.graphs.size(); ++g) {
            const GRAPHRECORD &a = image.graphs[g], &b = saved.graphs[g];
            EXPECT_EQ(a.modelFuncs, b.modelFuncs);
            EXPECT_TRUE(a.modelFormats == b.modelFormats && a.modelAnalysis == b.modelAnalysis &&
                        a.modelSmoothing == b.modelSmoothing && a.xtCurves == b.xtCurves);
        }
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

    // A project of the model's run with several stored times, saved as `name`.
    void SaveModelRun(const char* name)
    {
        {
            ScriptedMessageBoxes boxes(platform::answer::Yes);
            ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
        }
        ASSERT_GE(app->host().model().services.nTimes, 3) << "a pass of several steps";
        frame().TakeOverModelData(true);
        SaveAs(name);
    }
    // A project whose graph has a formula that computes until it is stopped,
    // saved as `name`.
    void StoreEndlessFormula(const char* name)
    {
        auto* view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
        AppendOwnFormula(*view, "y = 1");
        SaveAs("short.kpf");
        ProjectImage image;
        MemoryModelData data;
        ASSERT_NO_FATAL_FAILURE(ReadProject(path("short.kpf"), image, data));
        image.graphs.at(0).formulas.at(0).text = "i = 0\r\nwhile (1) i = i + 1\r\ni";
        ASSERT_NO_FATAL_FAILURE(StoreProject(image, data, name));
    }
    // Runs the event loop until the program quits; its exit code, or -1 when
    // it did not quit within seconds.
    static int RunUntilQuit()
    {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        limit.start(10000);
        return QCoreApplication::exec();
    }

    // Appends a formula computing `text` on three points of its own to
    // `view`; its index in the graph.
    static int32_t AppendOwnFormula(CGraphView& view, const char* text)
    {
        FormulaCurve formula;
        formula.text = text;
        formula.eqData.ownPointCount = 3;
        formula.format = GraphState(view).m_defaultFormulaFormat;
        return view.formulas().AppendFormula(std::move(formula), true);
    }
    // The test model at `library` loaded and run: it stores the five times
    // 0, 0.1, ..., 0.4, and its f(x,t) function 1 at x = 0 is the time itself.
    void LoadAndRunTestModel(const std::string& library)
    {
        ModelHost& host = app->host();
        ASSERT_EQ(host.LoadModelLibrary(library), 1);
        host.setEditorCalled(true);
        *static_cast<int32_t*>(host.model().records[0].params[0].value) = 5;
        host.StartStopSimulation(false, true);
        host.WaitForSimulation();
        host.FinishEndedSimulation();
        frame().TakeOverModelData(true);
    }
    // The saved project `name` opened after File > New: the formula jobs
    // the open runs (-1 when it was not read). The first look of a job at
    // whether it is to stop comes before the worker runs it; later looks
    // come while it runs.
    int FormulaJobsOfReopening(const char* name)
    {
        ScriptedMessageBoxes boxes(platform::answer::No);
        commands().OnNewProject();
        int jobs = 0;
        app->formulas().setLongStepWait([this] { return frame().PumpLongStep(); },
                                        [this, &jobs] {
                                            if (!app->formulas().worker().calculationRunning())
                                                ++jobs;
                                            return frame().longStepRunning() && frame().closeWanted();
                                        });
        const bool read = commands().OpenDocumentFile(path(name));
        QCoreApplication::processEvents();
        app->formulas().setLongStepWait({}, {});
        return read ? jobs : -1;
    }
    // A formula reading f(x,t) function 1 at x = 0 on the model's stored
    // times, as the programming tools put it there.
    static FormulaCurve ProfileOnTheModelTimes(CGraphView& graph, const char* name)
    {
        FormulaCurve profile = TestFormula(graph, name, "X = 0\r\nFX1", {true, 2});
        profile.eqData.ownPointCount = -kNewFormulaPoints;
        profile.eqData.xDatasetLink = -kNewFormulaPoints;
        profile.eqData.modelLink = 0;
        profile.xLink = 0;
        return profile;
    }
    // The time graph's formula "profile", on the model's stored times as the
    // programming tools put it there, reads f(x,t) function 1 at x = 0, which
    // the test model makes the time itself; the fit varies the model's
    // "Width" and fits its layer's first f(t) function. Saved as `name` with
    // the test model at `library`.
    void SaveModelFormulaAndFit(const std::string& library, const char* name)
    {
        ModelHost& host = app->host();
        ASSERT_NO_FATAL_FAILURE(LoadAndRunTestModel(library));
        auto* graph = dynamic_cast<CGraphView*>(frame().graphs().views().front());
        ASSERT_TRUE(graph && graph->isTimeGraph());
        graph->formulas().AppendFormula(ProfileOnTheModelTimes(*graph, "profile"), true);
        graph->formulas().RecompileFormulas();
        ASSERT_NO_FATAL_FAILURE(ExpectProfileOnTheModelTimes());
        FitState& fit = app->fitting().state();
        // The list as the fitting dialog fills it from the model.
        fit.modelParms = analysis::FittableModelParameters(host.model(), app->fitting().parameterTemplate());
        ASSERT_FALSE(fit.modelParms.empty());
        FitModelParameter& width = fit.modelParms.front();
        ASSERT_EQ(width.layer, 1);
        ASSERT_EQ(width.index, 0);
        width.record.varied = 1;
        width.record.listed = 1;
        width.record.initialValue = 1.5;
        FitFunction timeFunction;
        timeFunction.graph = graph->windowNumber();
        timeFunction.curve = -(1 + 1); // FT2, the layer's first
        fit.functions = {timeFunction};
        SaveAs(name);
    }
    // The formula "profile" of the first graph is on the model's stored
    // times and computed there: its values are the times.
    void ExpectProfileOnTheModelTimes() const
    {
        auto* graph = dynamic_cast<CGraphView*>(frame().graphs().views().front());
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(graph->curves().formulaCount(), 1);
        const FormulaCurve& profile = graph->curves().formula(0);
        EXPECT_EQ(profile.eqData.ownPointCount, -kNewFormulaPoints);
        EXPECT_EQ(profile.eqData.xDatasetLink, -kNewFormulaPoints);
        EXPECT_EQ(profile.eqData.modelLink, 0);
        EXPECT_EQ(profile.xLink, 0);
        EXPECT_EQ(profile.eqData.errorFlag, 0) << profile.eqData.message;
        const HOSTSERVICES& s = app->host().model().services;
        ASSERT_EQ(profile.y.size(), static_cast<size_t>(s.nTimes));
        for (int32_t i = 0; i < s.nTimes; ++i)
            EXPECT_FLOAT_EQ(profile.y[static_cast<size_t>(i)], s.times.data[i]);
    }
    // The fit of SaveModelFormulaAndFit.
    void ExpectModelFit() const
    {
        const FitState& fit = app->fitting().state();
        ASSERT_EQ(fit.modelParms.size(),
                  analysis::FittableModelParameters(app->host().model(), app->fitting().parameterTemplate()).size());
        EXPECT_EQ(fit.modelParms[0].layer, 1);
        EXPECT_EQ(fit.modelParms[0].index, 0);
        EXPECT_EQ(fit.modelParms[0].record.varied, 1);
        EXPECT_EQ(fit.modelParms[0].record.initialValue, 1.5);
        ASSERT_EQ(fit.functions.size(), 1u);
        EXPECT_EQ(fit.functions[0].curve, -2);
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

    // With only a subroutine, Close and New both ask: the subroutine would
    // be lost either way.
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
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, "Do you want to save this project before opening another project?");
        EXPECT_EQ(app->workspace().subroutines().Count(), 1);
        EXPECT_EQ(graphCount(), 0);
    }
}

// Save As never starts in the program's folder: a new project starts in the
// home folder, a saved one in its own folder, and after Close where the
// last project was saved.
// Saving, opening another project and the About box first end what is being
// edited in the current graph: a free-form line's shape, and the point dialog
// that shows its vertex.
TEST_F(ProjectCommandsTest, SaveOpenAndAboutEndTheEditingOfTheCurrentGraph)
{
    auto* view = dynamic_cast<CGraphView*>(frame().GraphView(0));
    auto* dialog = frame().findChild<CPointDialog*>();
    ASSERT_TRUE(view && dialog);
    view->parentWidget()->resize(640, 480);
    view->grab();
    GraphViewState& state = GraphState(*view);
    const std::vector<PixelPoint> drawn = {{150, 300}, {250, 150}, {350, 250}};
    lines::AddFreeLine(state, drawn, lines::kNewFreeLinePen, 1,
                       AnchorGeometry::Of(state, view->width(), view->height()));
    auto editTheLine = [&] {
        state.m_selectedStroke = lines::FreeLineStroke(state, 0);
        ASSERT_TRUE(frame().ExecuteCommand(graphCmd::ChangeLineShape));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF handle(251, 151);
            QMouseEvent event(type, handle, view->mapToGlobal(handle), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &event);
        }
        ASSERT_EQ(view->tools().editedLine(), 0);
        ASSERT_TRUE(dialog->isVisible());
    };
    saveAs = path("edited.kpf");
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"Save",
         [&] {
             ScriptedMessageBoxes boxes;
             commands().OnSaveProject();
         }},
        {"Open, cancelled at the save question",
         [&] {
             ScriptedMessageBoxes boxes(platform::answer::Cancel);
             commands().OnOpenProject();
         }},
        {"About", [&] { RunModalCommand<frame::CAboutDlg>(frame(), cmd::AppAbout, [](frame::CAboutDlg&) {}); }},
    };
    for (const auto& [command, run] : cases) {
        ASSERT_NO_FATAL_FAILURE(editTheLine()) << command;
        run();
        EXPECT_EQ(view->tools().editedLine(), -1) << command;
        EXPECT_FALSE(dialog->isVisible()) << command;
    }
    EXPECT_EQ(graphCount(), 1);
}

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

// A listed project that can no longer be opened leaves the list; one whose
// opening the user cancelled at the save question stays.
TEST_F(ProjectCommandsTest, ARecentFileThatFailsToOpenLeavesTheList)
{
    SaveAs("gone.kpf");
    SaveAs("kept.kpf");
    std::filesystem::remove(path("gone.kpf"));
    auto listed = [&](int i) {
        QAction* entry = frame().action(cmd::RecentFileFirst + i);
        return entry->isVisible() ? entry->text().toStdString() : std::string();
    };
    ASSERT_EQ(listed(1), "&2 " + path("gone.kpf"));
    ScriptedMessageBoxes boxes;
    boxes.answers = {platform::answer::Cancel};
    frame().ExecuteCommand(cmd::RecentFileFirst + 1);
    EXPECT_EQ(listed(1), "&2 " + path("gone.kpf")) << "cancelled at the save question";

    boxes.answers = {platform::answer::No, platform::answer::Ok};
    frame().ExecuteCommand(cmd::RecentFileFirst + 1);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_NE(boxes.shown[2].text.find("could not be opened"), std::string::npos) << boxes.shown[2].text;
    EXPECT_EQ(listed(0), "&1 " + path("kept.kpf"));
    EXPECT_EQ(listed(1), "");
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

// The three ways a user closes the program, as they arrive while a long step
// runs: from the event loop that keeps the windows painting.
struct CloseRoute {
    const char* name;
    void (*close)(frame::CMainFrame& frame);
};
const CloseRoute kCloseRoutes[] = {
    {"the main window closed", [](frame::CMainFrame& frame) { frame.close(); }},
    {"File > Quit", [](frame::CMainFrame& frame) { frame.ExecuteCommand(cmd::AppExit); }},
    {"the window system's close", [](frame::CMainFrame& frame) { frame.windowHandle()->close(); }},
};

TEST_F(ProjectCommandsTest, ClosingWhileAProjectOpensEndsTheReadThenTheProgram)
{
    SaveModelRun("long.kpf");
    const int storedTimes = app->host().model().services.nTimes;
    Stop(program, app); // its window would keep the program running
    for (const CloseRoute& route : kCloseRoutes) {
        SCOPED_TRACE(route.name);
        freshApp = std::make_unique<CGraphApp>();
        freshProgram = std::make_unique<CCurvidorProgram>(*freshApp);
        // The user closes at the second stored time that the load pass (after
        // the check pass) takes into the store.
        const int closing = storedTimes + 2;
        int heard = 0;
        freshProgram->projectCommands().m_onStoredTime = [&] {
            if (++heard == closing)
                QTimer::singleShot(0, [&] { route.close(*freshProgram->mainFrame()); });
        };
        CCommandLineInfo commandLine;
        commandLine.fileName = path("long.kpf");
        ScriptedMessageBoxes boxes(platform::answer::No);
        ASSERT_TRUE(freshProgram->InitInstance("/opt/curvidor/Curvidor", commandLine));
        EXPECT_EQ(RunUntilQuit(), 0);
        EXPECT_EQ(heard, closing) << "the read ends at the close";
        // Nothing stood before the read, so nothing is asked and nothing of
        // the half-read project stays.
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        EXPECT_FALSE(freshProgram->mainFrame()->isVisible());
        EXPECT_TRUE(freshApp->project().projectPath().empty());
        EXPECT_TRUE(freshApp->host().modelLibraryPath().empty());
        EXPECT_EQ(freshApp->host().model().services.nTimes, 0);
        Stop(freshProgram, freshApp);
    }
}

// A project without a model whose formula runs over an X dataset of 3 MiB of
// values: its graph entry alone takes long enough to be heard, and Quit while
// it is read ends the open and then the program.
TEST_F(ProjectCommandsTest, QuitWhileALargeGraphEntryIsReadEndsTheReadThenTheProgram)
{
    ProjectImage image = NewProjectImage();
    image.header.writer = project_fixtures::CurrentWriter();
    GRAPHRECORD graph = project_fixtures::Graph(0, true, 0);
    graph.xDatasets[0].values.assign(3 * (size_t{1} << 20) / sizeof(double), 0.5);
    image.graphs = {graph};
    ASSERT_NO_FATAL_FAILURE(StoreProject(image, MemoryModelData(), "large.kpf"));
    Stop(program, app);
    freshApp = std::make_unique<CGraphApp>();
    freshProgram = std::make_unique<CCurvidorProgram>(*freshApp);
    int heard = 0;
    freshProgram->projectCommands().m_onStoredTime = [&] {
        if (++heard == 2)
            QTimer::singleShot(0, [&] { freshProgram->mainFrame()->ExecuteCommand(cmd::AppExit); });
    };
    CCommandLineInfo commandLine;
    commandLine.fileName = path("large.kpf");
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(freshProgram->InitInstance("/opt/curvidor/Curvidor", commandLine));
    ASSERT_EQ(heard, 2) << "the read ends at the close, within the graph entry";
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    EXPECT_FALSE(freshProgram->mainFrame()->isVisible());
    EXPECT_TRUE(freshApp->project().projectPath().empty());
    EXPECT_TRUE(freshProgram->mainFrame()->graphs().views().empty());
}

TEST_F(ProjectCommandsTest, ClosingWhileAnotherProjectOpensAsksAboutTheProjectOpenBefore)
{
    SaveModelRun("long.kpf");
    ASSERT_NO_FATAL_FAILURE(Stop(program, app));
    Start(app, program);
    frame().ExecuteCommand(cmd::NewCoordinateGraph);
    int heard = 0;
    commands().m_onStoredTime = [&] {
        if (++heard == 2)
            QTimer::singleShot(0, [&] { frame().close(); });
    };
    // Opening asks first about the open project, whose graphs stay during the
    // file's check; the close asks again about them.
    ScriptedMessageBoxes boxes(platform::answer::No);
    commands().OpenDocumentFile(path("long.kpf"));
    EXPECT_EQ(RunUntilQuit(), 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Do you want to save this project before closing?");
    EXPECT_EQ(heard, 2) << "the check ends at the close";
}

TEST_F(ProjectCommandsTest, ClosingWhileAProjectSavesKeepsTheOldFileThenCloses)
{
    SaveModelRun("project.kpf");
    const std::string before = Contents(path("project.kpf"));
    frame().ExecuteCommand(cmd::NewTimeGraph);
    int heard = 0;
    commands().m_onStoredTime = [&] {
        if (++heard == 2)
            QTimer::singleShot(0, [&] { frame().windowHandle()->close(); });
    };
    ScriptedMessageBoxes boxes(platform::answer::No);
    frame().ExecuteCommand(cmd::SaveProject);
    EXPECT_EQ(heard, 2) << "the save ends at the close";
    EXPECT_TRUE(boxes.shown.empty()) << "a stopped save is no failure";
    EXPECT_EQ(Contents(path("project.kpf")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 2) << "file and settings only";
    // The close follows: the save question is asked again and No ends the program.
    EXPECT_EQ(RunUntilQuit(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Do you want to save this project before closing?");
    EXPECT_FALSE(frame().isVisible());
    EXPECT_EQ(Contents(path("project.kpf")), before);
}

// A broken or missing file is refused with its message (a file that cannot
// be opened under the caption "File open error") and the open project stays.
TEST_F(ProjectCommandsTest, ABrokenOrMissingFileIsRefusedAndTheOpenProjectStays)
{
    SaveAs("project.kpf");
    std::string bytes = Contents(path("project.kpf"));
    std::ofstream(path("broken.kpf"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    frame().ExecuteCommand(cmd::NewTimeGraph);
    app->workspace().subroutines().Add("kept", "1", {});

    struct Case {
        const char* file;
        std::string message;
        std::string caption;
    };
    const Case cases[] = {
        {"broken.kpf", "File \"" + path("broken.kpf") + "\" has incorrect format. This file can not be opened.", ""},
        {"missing.kpf", "File \"" + path("missing.kpf") + "\" could not be opened for reading.", "File open error"},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes(platform::answer::No);
        EXPECT_FALSE(commands().OpenDocumentFile(path(c.file)));
        ASSERT_EQ(boxes.shown.size(), 2u) << c.file;
        EXPECT_EQ(boxes.shown[1].text, c.message);
        EXPECT_EQ(boxes.shown[1].caption, c.caption) << c.file;
        EXPECT_EQ(graphCount(), 2);
        EXPECT_EQ(app->workspace().subroutines().Count(), 1);
        EXPECT_EQ(app->project().projectPath(), path("project.kpf"));
    }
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
        dynamic_cast<CGraphView*>(view)->curveSet().ChooseModelFunctions({0, 1});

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
    program->programWindows().frameOf(*subroutineWindow)->setGeometry(40, 30, 420, 260);
    // A subroutine whose window was closed keeps its own font.
    CProgramDoc* closedWindow = program->programWindows().OpenProgramWindow(1, nullptr);
    ASSERT_NE(closedWindow, nullptr);
    closedWindow->SetEditorFont(-1);
    const int closedFont = closedWindow->fontSize();
    program->programWindows().frameOf(*closedWindow)->close();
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
    EXPECT_EQ(program->programWindows().frameOf(*subroutineAgain)->geometry(), QRect(40, 30, 420, 260));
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
    // A copy of the model outside the program's folder, which loads only
    // when approved; none of its name lies beside the program.
    std::filesystem::copy_file(platform::programFolder() + "/libDriftKernel.so", path("libDriftCopy.so"));
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6, path("libDriftCopy.so")));
    // The model's editor beside the program, which needs the model to be taken.
    ASSERT_EQ(app->parameterEditor().SetParameterEditor(platform::programFolder() + "/DriftOptions"), 0);
    frame().ExecuteCommand(cmd::NewCoordinateGraph);
    frame().TakeOverModelData(true);
    for (frame::CView* view : frame().graphs().views())
        dynamic_cast<CGraphView*>(view)->curveSet().ChooseModelFunctions({0, 1});
    SaveAs("first.kpf");
    const int32_t times = app->host().model().services.nTimes;

    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return false; };
    boxes.answers.push_back(platform::answer::No); // the fresh program's empty graph is not saved
    boxes.shown.clear();
    ASSERT_TRUE(commands().OpenDocumentFile(path("first.kpf")));
    ASSERT_FALSE(app->host().modelBound());
    // The save question and why the model was not loaded; the editor waits for the model unasked.
    ASSERT_EQ(boxes.shown.size(), 2u) << boxes.shown.back().text;
    EXPECT_NE(boxes.shown[1].text.find("without its model"), std::string::npos) << boxes.shown[1].text;
    ASSERT_EQ(graphCount(), 2);
    EXPECT_TRUE(
        GraphState(*dynamic_cast<CGraphView*>(frame().graphs().views()[0])).m_curves.shownModelFunctions().empty());
    SaveAs("second.kpf");
    // The model part is the file's; the graphs' times follow the empty store.
    ProjectImage first, second;
    MemoryModelData firstData, secondData;
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("first.kpf"), first, firstData));
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("second.kpf"), second, secondData));
    ExpectModelPartOf("second.kpf", first, firstData);
    EXPECT_EQ(first.header, second.header);
    EXPECT_EQ(first.closing, second.closing);

    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return true; };
    boxes.answers.push_back(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("second.kpf")));
    ASSERT_TRUE(app->host().modelBound());
    EXPECT_EQ(app->host().model().services.nTimes, times);
    for (frame::CView* view : frame().graphs().views())
        EXPECT_EQ(GraphState(*dynamic_cast<CGraphView*>(view)).m_curves.shownModelFunctions(),
                  (std::vector<int32_t>{0, 1}));
}

// Graphs made while the project keeps the part of a model that is not
// loaded save that model's functions, none shown, so the project is saved
// and opens with the model as any other.
TEST_F(ProjectCommandsTest, GraphsMadeWhileTheModelPartIsKeptAreSavedAndOpenWithTheModel)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    std::filesystem::copy_file(platform::programFolder() + "/libDriftKernel.so", path("libDriftCopy.so"));
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6, path("libDriftCopy.so")));
    SaveAs("first.kpf");

    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return false; };
    boxes.answers.push_back(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("first.kpf")));
    ASSERT_FALSE(app->host().modelBound());
    frame().ExecuteCommand(cmd::NewCoordinateGraph);
    frame().ExecuteCommand(cmd::NewTimeGraph);
    ASSERT_EQ(graphCount(), 3);
    ASSERT_NO_FATAL_FAILURE(SaveAs("second.kpf"));

    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return true; };
    boxes.answers.push_back(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("second.kpf")));
    ASSERT_TRUE(app->host().modelBound());
    ASSERT_EQ(graphCount(), 3);
    for (frame::CView* view : frame().graphs().views())
        EXPECT_TRUE(GraphState(*dynamic_cast<CGraphView*>(view)).m_curves.shownModelFunctions().empty());
}

// A project saved by a program in another folder with that program's model,
// then moved. Where the other program's model may not load, the model of
// the same name beside this program takes its place, says so, and takes the
// project's parameters, data and curves in place of its defaults. Where the
// other program is gone, the stored relative form finds the model beside
// this program.
TEST_F(ProjectCommandsTest, AMovedProjectOfAnotherProgramFolderKeepsItsModelPartForItsModel)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    const std::string otherProgram = path("other/");
    const std::string otherModel = otherProgram + "libDriftKernel.so";
    const std::string ownModel = platform::programFolder() + "/libDriftKernel.so";
    std::filesystem::create_directories(otherProgram);
    std::filesystem::create_directories(path("moved"));
    std::filesystem::copy_file(ownModel, otherModel);
    ModelHost& host = app->host();
    ASSERT_EQ(host.LoadModelLibrary(otherModel), 1);
    double* voltage = DoubleParameter(host.model().records[0], "U1");
    ASSERT_NE(voltage, nullptr);
    *voltage = 0.25;
    host.model().services.tFinal = 1e-6;
    host.setEditorCalled(true);
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    host.FinishEndedSimulation();
    const int32_t times = host.model().services.nTimes;
    ASSERT_GT(times, 1);
    frame().ExecuteCommand(cmd::NewCoordinateGraph);
    frame().TakeOverModelData(true);
    for (frame::CView* view : frame().graphs().views())
        dynamic_cast<CGraphView*>(view)->curveSet().ChooseModelFunctions({0, 1});
    SaveAs("saved.kpf");
    // The file as the other program writes it in the folder it goes to.
    ProjectImage saved;
    MemoryModelData savedData;
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("saved.kpf"), saved, savedData));
    saved.header.modelLibrary = StorePath(otherModel, otherProgram + "Curvidor", path("moved/first.kpf"));
    ASSERT_EQ(saved.header.modelLibrary.fromProgram, "libDriftKernel.so");
    ASSERT_NO_FATAL_FAILURE(StoreProject(saved, savedData, "moved/first.kpf"));

    auto expectModelWhole = [&] {
        ASSERT_TRUE(app->host().modelBound());
        EXPECT_EQ(app->host().modelLibraryPath(), ownModel);
        EXPECT_EQ(app->host().model().services.nTimes, times);
        const double* value = DoubleParameter(app->host().model().records[0], "U1");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, 0.25);
        ASSERT_EQ(graphCount(), 2);
        for (frame::CView* view : frame().graphs().views())
            EXPECT_EQ(GraphState(*dynamic_cast<CGraphView*>(view)).m_curves.shownModelFunctions(),
                      (std::vector<int32_t>{0, 1}));
    };

    // The other program's model is refused: the model beside this program
    // takes its place and the project's model part, and the message says so.
    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return false; };
    boxes.shown.clear();
    boxes.answers.push_back(platform::answer::No); // the fresh program's empty graph is not saved
    ASSERT_TRUE(commands().OpenDocumentFile(path("moved/first.kpf")));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[1].text.find(std::filesystem::canonical(otherModel).string()), std::string::npos);
    EXPECT_NE(boxes.shown[1].text.find("\"" + ownModel + "\" of the same model, beside the program, is loaded"),
              std::string::npos)
        << boxes.shown[1].text;
    expectModelWhole();
    SaveAs("second.kpf");
    ExpectModelPartOf("second.kpf", saved, savedData);

    // Without the other program the model beside this one loads unasked.
    std::filesystem::remove_all(otherProgram);
    Stop(freshProgram, freshApp);
    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return false; };
    boxes.shown.clear();
    boxes.answers.push_back(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("moved/first.kpf")));
    EXPECT_EQ(boxes.shown.size(), 1u);
    expectModelWhole();
    SaveAs("third.kpf");
    ExpectModelPartOf("third.kpf", saved, savedData);
}

// A kept model part that does not fit the model of its name is not taken
// when that model is chosen: the user is told, no model is bound, and the
// project saves the part as the file had it.
TEST_F(ProjectCommandsTest, AKeptModelPartThatDoesNotFitItsModelStaysKept)
{
    ProjectImage image;
    MemoryModelData data;
    ASSERT_NO_FATAL_FAILURE(OpenProjectWithAMisfitModelPart(image, data));
    ScriptedMessageBoxes boxes(platform::answer::No);
    const std::string model = ChooseTheBundledModel();
    EXPECT_FALSE(app->host().modelBound());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("The model parameters and data of this project do not fit the model of "
                                        "function file \"" +
                                            model + "\".",
                                        0),
              0u)
        << boxes.shown[0].text;
    SaveAs("again.kpf");
    ExpectModelPartOf("again.kpf", image, data);
}

// The programming tools of a coordinate graph's formula window while the
// model chosen is bound and released again, its kept part not fitting: they
// offer what they offer bound afresh, none of the model's sets.
TEST_F(ProjectCommandsTest, TheProgrammingToolsFollowAModelReleasedAsItsKeptPartDoesNotFit)
{
    ProjectImage image;
    MemoryModelData data;
    ASSERT_NO_FATAL_FAILURE(OpenProjectWithAMisfitModelPart(image, data));
    ASSERT_TRUE(frame().ExecuteCommand(cmd::NewCoordinateGraph));
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame().ExecuteCommand(32810));
    auto* formula = dynamic_cast<CProgramDoc*>(frame().activeProgramDocument());
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame().ExecuteCommand(cmd::ShowProgrammingTools));
    QCoreApplication::processEvents();
    CFormulaToolsDlg* tools = program->programmingTools().dialog();
    ASSERT_NE(tools, nullptr);
    const auto offeredSets = [tools] {
        std::string texts = tools->control(CFormulaToolsDlg::DatasetRadio)->isEnabled() ? "enabled: " : "";
        const auto* sets = dynamic_cast<QComboBox*>(tools->control(CFormulaToolsDlg::DatasetCombo));
        for (int i = 0; sets && i < sets->count(); ++i)
            texts += sets->itemText(i).toStdString() + "|";
        return texts;
    };

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    ChooseTheBundledModel();
    ASSERT_FALSE(app->host().modelBound());
    ASSERT_EQ(boxes.shown.size(), 1u);
    QCoreApplication::processEvents();
    const std::string offered = offeredSets();
    tools->BindToDocument(formula);
    EXPECT_EQ(offered, offeredSets());
}

// A project opened without its model keeps what its formulas and its fit say
// about the model: saved meanwhile, the file holds them as before; once the
// model is chosen by hand, the formula on the model's times is computed there
// again and the fit varies the model's parameter again.
TEST_F(ProjectCommandsTest, AProjectOpenedWithoutItsModelGetsItsFormulaArgumentsAndFitBackWithTheModel)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    std::filesystem::create_directories(path("models"));
    const std::string library = path("models/libTestModel.so");
    std::filesystem::copy_file(testLibraryFile("TestModel"), library);
    ASSERT_NO_FATAL_FAILURE(SaveModelFormulaAndFit(library, "first.kpf"));
    ProjectImage first;
    MemoryModelData firstData;
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("first.kpf"), first, firstData));

    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return false; };
    boxes.answers.push_back(platform::answer::No); // the fresh program's empty graph is not saved
    ASSERT_TRUE(commands().OpenDocumentFile(path("first.kpf")));
    ASSERT_FALSE(app->host().modelBound());
    SaveAs("kept.kpf");
    ProjectImage kept;
    MemoryModelData keptData;
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("kept.kpf"), kept, keptData));
    ASSERT_EQ(kept.graphs.size(), 1u);
    ASSERT_EQ(kept.graphs[0].formulas.size(), 1u);
    const EqDataRecord &keptFormula = kept.graphs[0].formulas[0].eqData,
                       &firstFormula = first.graphs[0].formulas[0].eqData;
    EXPECT_EQ(keptFormula.ownPointCount, firstFormula.ownPointCount);
    EXPECT_EQ(keptFormula.xDatasetLink, firstFormula.xDatasetLink);
    EXPECT_EQ(keptFormula.modelLink, firstFormula.modelLink);
    EXPECT_EQ(kept.graphs[0].formulas[0].xLink, first.graphs[0].formulas[0].xLink);
    EXPECT_EQ(kept.fitting, first.fitting);

    program->modelCommands().m_chooseModelFile = [&](const FileChoice&, QWidget*) { return library; };
    boxes.shown.clear();
    ASSERT_TRUE(frame().ExecuteCommand(cmd::ModelFunctionFile));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    ASSERT_TRUE(app->host().modelBound());
    QCoreApplication::processEvents();
    ExpectProfileOnTheModelTimes();
    ExpectModelFit();
}

// A project saved with a model and a parameter editor outside the program's
// folder (a build's, opened by an installed program): where they are
// refused or gone, the model and the editor of the same names beside the
// program, which are of the project's model, take their place, and a
// message names the one taken for each.
TEST_F(ProjectCommandsTest, TheModelAndEditorBesideTheProgramStandInForTheProjectsRefusedOrMissingOnes)
{
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    const std::string ownModel = std::filesystem::canonical(platform::programFolder() + "/libDriftKernel.so");
    const std::string ownEditor = std::filesystem::canonical(platform::programFolder() + "/DriftOptions");
    std::filesystem::create_directories(path("build"));
    std::filesystem::copy_file(ownModel, path("build/libDriftKernel.so"));
    std::filesystem::copy_file(ownEditor, path("build/DriftOptions"));
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6, path("build/libDriftKernel.so")));
    ASSERT_EQ(app->parameterEditor().SetParameterEditor(path("build/DriftOptions")), 0);
    SaveAs("built.kpf");
    const int32_t times = app->host().model().services.nTimes;
    ASSERT_GT(times, 1);

    struct Case {
        const char* name;
        bool buildGone;
        const char* modelMessage;
        const char* editorMessage;
    } cases[] = {
        {"refused", false,
         "Function file \"%s\" was not loaded: libraries from outside the program's folder were not approved. "
         "Function file \"%s\" of the same model, beside the program, is loaded in its place.",
         "Parameter editor \"%s\" is not used: programs from outside the program's folder were not approved. "
         "Parameter editor \"%s\" of the same model, beside the program, is used in its place."},
        {"gone", true,
         "Function file \"%s\" not found. Function file \"%s\" of the same model, beside the program, is loaded in "
         "its place.",
         "Parameter editor \"%s\" not found. Parameter editor \"%s\" of the same model, beside the program, is "
         "used in its place."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string builtModel = std::filesystem::weakly_canonical(path("build/libDriftKernel.so"));
        const std::string builtEditor = std::filesystem::weakly_canonical(path("build/DriftOptions"));
        if (c.buildGone)
            std::filesystem::remove_all(path("build"));
        Stop(freshProgram, freshApp);
        Start(freshApp, freshProgram);
        std::swap(app, freshApp);
        std::swap(program, freshProgram);
        commands().m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return false; };
        boxes.shown.clear();
        boxes.answers.push_back(platform::answer::No); // the fresh program's empty graph is not saved
        ASSERT_TRUE(commands().OpenDocumentFile(path("built.kpf")));
        ASSERT_TRUE(app->host().modelBound());
        EXPECT_EQ(app->host().modelLibraryPath(), ownModel);
        EXPECT_EQ(app->host().model().services.nTimes, times);
        EXPECT_EQ(app->parameterEditor().path(), ownEditor);
        EXPECT_FALSE(app->parameterEditor().rejected());
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown)
            texts.push_back(box.text);
        EXPECT_EQ(texts,
                  (std::vector<std::string>{"Do you want to save this project before opening another project?",
                                            platform::formatText(c.modelMessage, {builtModel, ownModel}),
                                            platform::formatText(c.editorMessage, {builtEditor, ownEditor})}));
    }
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
        TypeLabel(*view(), c.at, QString("label %1").arg(view()->annotations().labels().textBoxes().size()));
        view()->annotations().options().setDialogRunner([&](COptionsDialog& dialog) {
            ClickRow(*(dialog.*c.x.list)(), c.x.row);
            ClickRow(*(dialog.*c.y.list)(), c.y.row);
            dialog.xEdit()->setText(xMiddle);
            dialog.yEdit()->setText(yMiddle);
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        });
        view()->annotations().options().OnLabelOptions(
            static_cast<int32_t>(view()->annotations().labels().textBoxes().size()) - 1);
    }
    QCoreApplication::processEvents();
    const auto places = [&view] {
        std::vector<std::pair<QPoint, bool>> at;
        for (CTextBox* box : view()->annotations().labels().textBoxes())
            at.emplace_back(box->pos(), box->isVisible());
        return at;
    };
    const auto placed = places();
    ASSERT_EQ(placed.size(), std::size(cases) + 1); // and the graph's axis title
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

// The information window's section of the file carries the window's font
// size and placement option as the project has them.
TEST_F(ProjectCommandsTest, TheInformationWindowsSectionCarriesItsFontSizeAndPlacementOption)
{
    DefaultSettings project = app->settings().Settings(SettingCopy::Project);
    project.infoFontSize = 14;
    project.infoPlacement = 1;
    app->settings().SetSettings(SettingCopy::Project, project);
    SaveAs("info.kpf");
    ProjectImage image;
    MemoryModelData data;
    ASSERT_NO_FATAL_FAILURE(ReadProject(path("info.kpf"), image, data));
    EXPECT_EQ(image.infoWindow.fontSize, 14);
    EXPECT_EQ(image.infoWindow.placementOption, 1);
}

// The time bar is saved as it stands and read back; New starts it afresh.
TEST_F(ProjectCommandsTest, TheTimeBarIsSavedLiveAndStartsAfreshAfterNew)
{
    frame::CScaleBar& bar = frame().scaleBar();
    const frame::AnimationSettings animation{20000, 500, 40000, 40, 0.5, false, true};
    bar.SetAnimation(animation);
    const frame::SliderState& slider = frame().graphs().sliderState();
    frame().ExecuteCommand(cmd::NewTimeGraph);
    for (frame::CView* view : frame().graphs().views()) // "Auto" would follow the newest stored time
        dynamic_cast<CGraphView*>(view)->axes().SetAutoFollow(false);
    // The new graph's slider range, which the time bar publishes.
    auto* fresh = dynamic_cast<CGraphView*>(frame().graphs().views().back());
    GraphState(*fresh).m_sliderMin = 0;
    GraphState(*fresh).m_sliderMax = 100;
    fresh->UpdateFrameTitle();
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
        view->axes().SetAutoFollow(follow);
        view->axes().SetSliderRange(newest / 4, newest * 2, 1, false);
        view->axes().SetTimeWindow(newest / 2, newest * 1.5);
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
    for (const char* text : {"y = 1", "y = 2"})
        AppendOwnFormula(*view, text);
    view->formulas().RecompileFormulas();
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
    AppendOwnFormula(*view, "y = 1");
    view->formulas().RecompileFormulas();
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

// Saving takes what the program windows hold unapplied, as "Compile" would:
// the file holds the texts the windows show. A text that does not compile is
// saved as typed, with its error.
TEST_F(ProjectCommandsTest, SavingTakesTheEditsTheProgramWindowsHoldUnapplied)
{
    struct Case {
        const char* typed;
        const char* formula;
        const char* subroutine;
        int16_t errorFlag;
    };
    for (const Case& c : {Case{"+5", "2*T+5", "7+5", 0}, Case{"+", "2*T+", "7+", 1}}) {
        SCOPED_TRACE(c.typed);
        ScriptedMessageBoxes boxes(platform::answer::No); // the project before is not saved
        commands().OnNewProject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app->workspace().subroutines().Add("seven", "7", {});
        auto* graph = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
        CProgramDoc* formula = program->programWindows().OpenProgramWindow(-1, graph);
        ASSERT_NE(formula, nullptr);
        formula->buffer().SetText("2*T");
        ASSERT_TRUE(frame().ExecuteCommand(cmd::ApplyCodeChanges));
        CProgramDoc* subroutine = program->programWindows().OpenProgramWindow(0, nullptr);
        ASSERT_NE(subroutine, nullptr);
        for (CProgramDoc* document : {formula, subroutine}) {
            CProgramEdit& edit = static_cast<CProgramView*>(document->GetViews().front())->edit();
            edit.moveCursor(QTextCursor::End);
            edit.InsertAtCaret(c.typed);
        }
        ASSERT_EQ(formula->GetTitle(), "F1 *");
        SaveAs("edited.kpf");

        ProjectImage image;
        MemoryModelData data;
        ASSERT_NO_FATAL_FAILURE(ReadProject(path("edited.kpf"), image, data));
        ASSERT_EQ(image.graphs.size(), 1u);
        ASSERT_EQ(image.graphs[0].formulas.size(), 1u);
        EXPECT_EQ(image.graphs[0].formulas[0].text, c.formula);
        EXPECT_EQ(image.graphs[0].formulas[0].eqData.errorFlag, c.errorFlag);
        ASSERT_EQ(image.subroutines.size(), 1u);
        EXPECT_EQ(image.subroutines[0].code, c.subroutine);
        EXPECT_EQ(image.subroutines[0].eqData.errorFlag, c.errorFlag);
        // The windows hold nothing unapplied any more, and keep the typed text.
        EXPECT_EQ(formula->GetTitle(), "F1");
        EXPECT_FALSE(formula->HoldsChanges());
        EXPECT_FALSE(subroutine->HoldsChanges());
        EXPECT_EQ(formula->buffer().GetText(), c.formula);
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

// A file may number its graphs with gaps (here 0 and 3): the numbers stay,
// the curve updates pass over the numbers without a graph, and the per-graph
// arrays have an entry for every number, empty for those without a graph.
TEST_F(ProjectCommandsTest, AProjectWhoseGraphsAreNumberedWithGapsUpdatesItsCurves)
{
    StoreFixture("rich-1.21.kpf", "gaps.kpf");
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("gaps.kpf")));
    const std::vector<frame::CView*>& views = frame().graphs().views();
    ASSERT_EQ(views.size(), 4u);
    auto* view = dynamic_cast<CGraphView*>(views[3]);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(GraphState(*view).m_curves.formulaCount(), 1);

    const int32_t j = AppendOwnFormula(*view, "y = NF[curGraph] + 10*NF[2]");
    view->formulas().RecompileFormulas();
    EXPECT_TRUE(frame().ExecuteCommand(cmd::UpdateAllGraphs));
    EXPECT_TRUE(frame().ExecuteCommand(cmd::UpdateFormulaCurves));

    const UserArrays& arrays = app->workspace().userArrays();
    EXPECT_EQ(arrays.arrays[static_cast<size_t>(arrays.count + formula::ArrNF)].extents[0], 4u);
    EXPECT_EQ(GraphState(*view).m_curves.formula(j).y, std::vector<double>(3, 2.0));

    commands().OnCloseProject();
    EXPECT_TRUE(frame().graphs().views().empty());
    EXPECT_EQ(arrays.arrays[static_cast<size_t>(arrays.count + formula::ArrNF)].extents[0], 0u);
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

// A formula window behind its own graph, with another graph in front of
// both, stays behind its graph when the project is opened again.
TEST_F(ProjectCommandsTest, AFormulaWindowBehindItsGraphStaysBehindIt)
{
    auto* firstGraph = qobject_cast<QMdiSubWindow*>(frame().graphs().views()[0]->parentWidget());
    ASSERT_TRUE(frame().ExecuteCommand(32810)); // "Create a formula..."
    ASSERT_NE(frame().activeProgramDocument(), nullptr);
    frame().mdiArea().setActiveSubWindow(firstGraph);
    frame().ExecuteCommand(cmd::NewTimeGraph);
    const auto titles = [](const frame::CMainFrame& mainFrame) {
        std::vector<std::string> list;
        // Titles without the mark of unapplied changes.
        for (QMdiSubWindow* window : mainFrame.mdiArea().subWindowList(QMdiArea::StackingOrder))
            list.push_back(window->windowTitle().remove(" *").toStdString());
        return list;
    };
    const std::vector<std::string> saved = titles(frame());
    ASSERT_EQ(saved.size(), 3u);
    ASSERT_EQ(saved.front(), "F1") << "the formula window at the back";
    SaveAs("order.kpf");

    Start(freshApp, freshProgram);
    std::swap(app, freshApp);
    std::swap(program, freshProgram);
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("order.kpf")));
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(frame()), saved);
    EXPECT_EQ(frame().mdiArea().activeSubWindow()->windowTitle(), "2: Graph2");
}

// A window of the project being opened that goes while the open still runs
// (the step answers events between the windows it makes) is left out of the
// rest of the open: the others are finished and stacked as they were saved.
TEST_F(ProjectCommandsTest, AWindowThatGoesWhileTheProjectOpensIsLeftOutOfTheRest)
{
    ASSERT_TRUE(frame().ExecuteCommand(32810)); // "Create a formula..."
    ASSERT_NE(frame().activeProgramDocument(), nullptr);
    frame().ExecuteCommand(cmd::NewTimeGraph);
    SaveAs("three.kpf");

    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (closed || !frame().longStepRunning())
            return;
        for (QMdiSubWindow* window : frame().mdiArea().subWindowList())
            if (window->isVisible() && window->windowTitle().startsWith("F1"))
                closed = window->close();
    });
    closer.start(0);
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(commands().OpenDocumentFile(path("three.kpf")));
    closer.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closed) << "the formula window went within the open";
    std::vector<std::string> titles;
    for (QMdiSubWindow* window : frame().mdiArea().subWindowList(QMdiArea::StackingOrder))
        titles.push_back(window->windowTitle().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"1: Graph1", "2: Graph2"}));
    ASSERT_NE(frame().mdiArea().activeSubWindow(), nullptr);
    EXPECT_EQ(frame().mdiArea().activeSubWindow()->windowTitle(), "2: Graph2");
    EXPECT_EQ(app->project().projectPath(), path("three.kpf"));
}

// The formulas of a project being opened are computed within the open's long
// step: the windows answer meanwhile (only the menus and Quit get through),
// and a close stops the open, as it stops the read, and ends the program.
TEST_F(ProjectCommandsTest, ClosingWhileAnOpenedProjectsFormulaComputesEndsTheOpenThenTheProgram)
{
    StoreEndlessFormula("endless.kpf");
    for (const CloseRoute& route : kCloseRoutes) {
        SCOPED_TRACE(route.name);
        ASSERT_NO_FATAL_FAILURE(Stop(program, app));
        ASSERT_NO_FATAL_FAILURE(Start(app, program));
        int breakDialogs = 0;
        const formula::BreakDialogHandler before = formula::setBreakDialogHandler([&](formula::BreakCalcProgress&) {
            ++breakDialogs;
            return true; // "Stop calculation"
        });
        bool computing = false;
        // Closes as soon as the opened project's formula computes, long
        // before its Break dialog would open; a slow build only starts it
        // later.
        QTimer watch;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&watch, &QTimer::timeout, [&] {
            computing = app->formulas().calculationRunning() && frame().longStepRunning();
            if (!computing && waited.elapsed() < 10000)
                return;
            watch.stop();
            route.close(frame());
        });
        watch.start(20);
        ScriptedMessageBoxes boxes(platform::answer::No);
        commands().OpenDocumentFile(path("endless.kpf"));
        EXPECT_EQ(RunUntilQuit(), 0);
        formula::setBreakDialogHandler(before);
        EXPECT_TRUE(computing) << "the close came while the formula was computed";
        EXPECT_EQ(breakDialogs, 0);
        ASSERT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text;
        EXPECT_EQ(boxes.shown[0].text, "Do you want to save this project before opening another project?");
        EXPECT_FALSE(frame().isVisible());
        EXPECT_TRUE(app->project().projectPath().empty());
        EXPECT_EQ(graphCount(), 0);
    }
}

// Runs `act` on the Break dialog once it shows; a second look 1 s later
// presses "Stop calculation" if it is still there, so that nothing waits
// for ever.
class BreakDialogWatch {
public:
    explicit BreakDialogWatch(std::function<void(CBreakCalcDlg&)> act)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, act = std::move(act)] {
            CBreakCalcDlg* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = dynamic_cast<CBreakCalcDlg*>(window); shown && shown->isVisible())
                    dialog = shown;
            if (!dialog)
                return;
            if (m_seen++ == 0) {
                act(*dialog);
                m_timer.setInterval(1000);
            } else {
                dialog->stopButton()->click();
            }
        });
        m_timer.start(20);
    }
    int seen() const { return m_seen; }

private:
    QTimer m_timer;
    int m_seen = 0;
};

// The Break dialog of a formula computed within the open leaves the frame's
// menus, Quit and the window's close within reach, and closes with the open.
TEST_F(ProjectCommandsTest, ClosingWhileTheBreakDialogOfAnOpeningShowsEndsTheProgram)
{
    StoreEndlessFormula("endless.kpf");
    for (const CloseRoute& route : kCloseRoutes) {
        SCOPED_TRACE(route.name);
        ASSERT_NO_FATAL_FAILURE(Stop(program, app));
        ASSERT_NO_FATAL_FAILURE(Start(app, program));
        bool longStep = false, menuOpened = false, frameBlocked = true;
        BreakDialogWatch watch([&](CBreakCalcDlg&) {
            longStep = frame().longStepRunning();
            frameBlocked = QApplication::activeModalWidget() != nullptr;
            QMenuBar* bar = frame().menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().front()).center());
            if (auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuOpened = file->isVisible();
                file->close();
            }
            route.close(frame());
        });
        ScriptedMessageBoxes boxes(platform::answer::No);
        commands().OpenDocumentFile(path("endless.kpf"));
        EXPECT_EQ(RunUntilQuit(), 0);
        EXPECT_EQ(watch.seen(), 1) << "the dialog closed itself with the close";
        EXPECT_TRUE(longStep);
        EXPECT_FALSE(frameBlocked) << "nothing keeps the frame's menus and its close from the user";
        EXPECT_TRUE(menuOpened);
        EXPECT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text; // about the project before only
        EXPECT_FALSE(frame().isVisible());
        EXPECT_TRUE(app->project().projectPath().empty());
    }
}

TEST_F(ProjectCommandsTest, StopInTheBreakDialogOfAnOpeningKeepsTheProjectOpenWithTheFormulaStopped)
{
    StoreEndlessFormula("endless.kpf");
    bool longStep = false;
    BreakDialogWatch watch([&](CBreakCalcDlg& dialog) {
        longStep = frame().longStepRunning();
        // The step lets the dialog it opened have the user's click.
        QTest::mouseClick(dialog.stopButton(), Qt::LeftButton);
    });
    ScriptedMessageBoxes boxes(platform::answer::No);
    EXPECT_TRUE(commands().OpenDocumentFile(path("endless.kpf")));
    EXPECT_EQ(watch.seen(), 1);
    EXPECT_TRUE(longStep);
    EXPECT_EQ(app->project().projectPath(), path("endless.kpf"));
    ASSERT_EQ(graphCount(), 1);
    auto* view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
    const FormulaCurve& formula = GraphState(*view).m_curves.formula(0);
    EXPECT_EQ(formula.code.abortState, 2) << "stopped, as after any Break";
    EXPECT_EQ(formula.y.size(), 3u);
    for (double y : formula.y)
        EXPECT_TRUE(std::isnan(y));
    EXPECT_FALSE(frame().longStepRunning());
    EXPECT_LT(frame().shownProgress(), 0);
    EXPECT_TRUE(frame().isVisible());
}

// A graph whose formula is being computed stays until the job ends: the job
// writes into its curves, and its wait answers events (here the open's Break
// dialog), in which a close of the graph is refused.
TEST_F(ProjectCommandsTest, AGraphRefusesItsCloseWhileItsFormulaIsComputed)
{
    StoreEndlessFormula("endless.kpf");
    bool closeAccepted = true;
    BreakDialogWatch watch([&](CBreakCalcDlg&) {
        ASSERT_EQ(graphCount(), 1);
        closeAccepted = frame().graphs().views().at(0)->parentWidget()->close();
    });
    ScriptedMessageBoxes boxes(platform::answer::No);
    boxes.answers = {platform::answer::No, platform::answer::Yes}; // Yes to "delete the graph?"
    EXPECT_TRUE(commands().OpenDocumentFile(path("endless.kpf")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(watch.seen(), 2) << "stopped by the second look";
    EXPECT_FALSE(closeAccepted);
    ASSERT_EQ(graphCount(), 1);
    EXPECT_EQ(app->project().projectPath(), path("endless.kpf"));
    auto* view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
    EXPECT_EQ(GraphState(*view).m_curves.formula(0).code.abortState, 2);
}

// Opening a project computes each of its formulas once, with the model's
// stored data and the values of the formulas it reads already in place: one
// on the graph's own grid, one on the stored times, one reading the model's
// f(x,t) function, and one in another graph reading the first through FA.
TEST_F(ProjectCommandsTest, OpeningAProjectComputesEachFormulaOnceWithTheRightValues)
{
    ModelHost& host = app->host();
    ASSERT_NO_FATAL_FAILURE(LoadAndRunTestModel(testLibraryFile("TestModel")));
    {
        auto* first = dynamic_cast<CGraphView*>(frame().graphs().views().front());
        ASSERT_TRUE(first && first->isTimeGraph());
        CurvePipeline pipeline = first->Pipeline();
        pipeline.AddFixedXCurve(0, 0.0, 0, "");
        pipeline.LoadModelCurve(0);
        first->formulas().AppendFormula(TestModelFormula(*first, "own", "y = t", 3), true);
        first->formulas().AppendFormula(TestModelFormula(*first, "times", "y = 2*t", 0), true);
        first->formulas().AppendFormula(ProfileOnTheModelTimes(*first, "model"), true);
        first->formulas().RecompileFormulas();
        ASSERT_TRUE(frame().ExecuteCommand(cmd::NewTimeGraph));
        auto* second = dynamic_cast<CGraphView*>(frame().graphs().views().back());
        second->formulas().AppendFormula(TestModelFormula(*second, "reader", "y = 10*FA[1,1,2]", 3), true);
        second->formulas().RecompileFormulas();
    }
    SaveAs("formulas.kpf");
    EXPECT_EQ(FormulaJobsOfReopening("formulas.kpf"), 4);

    ASSERT_EQ(graphCount(), 2);
    const HOSTSERVICES& s = host.model().services;
    ASSERT_EQ(s.nTimes, 5);
    const std::vector<double> times(s.times.data, s.times.data + s.nTimes);
    const CurveSet& first = dynamic_cast<CGraphView*>(frame().graphs().views().at(0))->curves();
    const CurveSet& second = dynamic_cast<CGraphView*>(frame().graphs().views().at(1))->curves();
    ASSERT_EQ(first.modelCurveCount(), 1);
    EXPECT_EQ(first.modelCurve(0).values.size(), times.size());
    ASSERT_EQ(first.formulaCount(), 3);
    const FormulaCurve& own = first.formula(0);
    ASSERT_EQ(own.y.size(), 3u);
    EXPECT_EQ(own.y, own.x);
    ASSERT_EQ(first.formula(1).y.size(), times.size());
    ASSERT_EQ(first.formula(2).y.size(), times.size()) << first.formula(2).eqData.message;
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_DOUBLE_EQ(first.formula(1).y[i], 2 * times[i]) << i;
        EXPECT_FLOAT_EQ(first.formula(2).y[i], times[i]) << i;
    }
    ASSERT_EQ(second.formulaCount(), 1);
    EXPECT_EQ(second.formula(0).y, std::vector<double>(3, 10 * own.y[1])) << second.formula(0).eqData.message;
}

// A coordinate graph's formulas that read the profiles and the time at the
// graph's current time come back computed, once each, when its project opens.
TEST_F(ProjectCommandsTest, OpeningAProjectComputesTheFormulasOfACoordinateGraphAtItsCurrentTime)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndRunTestModel(testLibraryFile("TestModel")));
    ASSERT_TRUE(frame().ExecuteCommand(cmd::NewCoordinateGraph));
    {
        auto* coordinates = dynamic_cast<CGraphView*>(frame().graphs().views().back());
        ASSERT_TRUE(coordinates && !coordinates->isTimeGraph());
        coordinates->formulas().AppendFormula(TestModelFormula(*coordinates, "ratio", "FX1 - FT1", 3), true);
        coordinates->formulas().AppendFormula(TestModelFormula(*coordinates, "time", "T", 3), true);
        coordinates->formulas().RecompileFormulas();
    }
    SaveAs("profiles.kpf");
    EXPECT_EQ(FormulaJobsOfReopening("profiles.kpf"), 2);

    ASSERT_EQ(graphCount(), 2);
    const CurveSet& curves = dynamic_cast<CGraphView*>(frame().graphs().views().at(1))->curves();
    ASSERT_EQ(curves.formulaCount(), 2);
    // At the last stored time 0.4 the profile FX1 is 0.4 + x / 2 (its
    // layer's nodes lie 2 apart) and FT1 is 4.
    const std::vector<double>& x = curves.formula(0).x;
    ASSERT_EQ(x.size(), 3u);
    ASSERT_EQ(curves.formula(0).y.size(), 3u);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(curves.formula(0).y[i], 0.4 + x[i] / 2 - 4, 1e-6) << i;
    EXPECT_EQ(curves.formula(1).y, std::vector<double>(3, app->host().model().services.times.data[4]));
}

// A project's windows go before its model is reset: closing it, or opening
// or making another, computes none of its formulas again on the way out. A
// long formula would otherwise be computed once more, outside any step, with
// a Break dialog that holds the user before the next project.
TEST_F(ProjectCommandsTest, LeavingAProjectComputesNoneOfItsFormulasAgain)
{
    auto* view = dynamic_cast<CGraphView*>(frame().graphs().views().at(0));
    AppendOwnFormula(*view, "y = t");
    SaveAs("formula.kpf");
    ScriptedMessageBoxes boxes(platform::answer::No);
    commands().OnNewProject();
    SaveAs("empty.kpf");
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"File > New project", [this] { commands().OnNewProject(); }},
        {"File > Close project", [this] { commands().OnCloseProject(); }},
        {"File > Open project", [this] { commands().OpenDocumentFile(path("empty.kpf")); }},
    };
    for (const auto& [name, leave] : routes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(commands().OpenDocumentFile(path("formula.kpf")));
        ASSERT_EQ(GraphState(*dynamic_cast<CGraphView*>(frame().graphs().views().at(0))).m_curves.formulaCount(), 1);
        // Every job the formulas ask for asks first whether it is to stop.
        int jobs = 0;
        app->formulas().setLongStepWait([] { return false; },
                                        [&jobs] {
                                            ++jobs;
                                            return false;
                                        });
        leave();
        app->formulas().setLongStepWait({}, {});
        EXPECT_EQ(jobs, 0);
    }
}
