// The model and run commands driven through the frame as the user drives
// them: the model file command with a scripted file choice, start, progress,
// stop, restart, deleting the data, and the run's questions.
#include "app/CurvidorProgram.h"
#include "app/ParameterEditorCommands.h"
#include "app/ProjectCommands.h"
#include "app/testing/TestModelFormulas.h"
#include "core/GraphApp.h"
#include "core/ParameterEditor.h"
#include "frame/CommandIds.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/PrecisionDialog.h"
#include "frame/ui/QtMessageBox.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/TimingDialog.h"
#include "frame/ui/WindowThreadBoxes.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"
#include "platform/testing/ThreadCount.h"
#include "program/GraphFormulas.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

namespace answer = platform::answer;

std::string PluginPath(const std::string& name)
{
    return testLibraryFile(name);
}

// Keeps the event loop going until `done` holds; false after 10 s.
template <typename Predicate> bool PumpUntil(Predicate done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Answers boxes from a script and records each, with whether it was shown on
// the window thread. Installed behind the window-thread relay as the Qt box is.
class WindowThreadScript {
public:
    WindowThreadScript()
    {
        m_previous = platform::setMessageBoxHandler(frame::OnWindowThread([this](const platform::MessageBoxRequest& r) {
            std::lock_guard<std::mutex> guard(m_mutex);
            shown.push_back(r.text);
            onWindowThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            if (answers.empty())
                return platform::defaultAnswer(r.type);
            const int next = answers.front();
            answers.pop_front();
            return next;
        }));
    }
    ~WindowThreadScript() { platform::setMessageBoxHandler(std::move(m_previous)); }
    size_t count()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return shown.size();
    }

    std::deque<int> answers;
    std::vector<std::string> shown;
    std::vector<bool> onWindowThread;

private:
    std::mutex m_mutex;
    platform::MessageBoxHandler m_previous;
};

class ModelCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        threadsBefore = threadCount();
        app = std::make_unique<CGraphApp>();
        program = std::make_unique<CCurvidorProgram>(*app);
        ASSERT_TRUE(program->InitInstance("/opt/curvidor/Curvidor", CCommandLineInfo{}));
        frame = program->mainFrame();
        program->modelCommands().m_chooseModelFile = [this](const FileChoice& choice, QWidget*) {
            choices.push_back(choice);
            return chosenFile;
        };
    }
    void TearDown() override
    {
        if (frame) {
            ScriptedMessageBoxes closing(platform::answer::No); // leaves the project unsaved
            EXPECT_TRUE(frame->close());
        }
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        EXPECT_TRUE(threadCountFallsTo(threadsBefore)) << "a thread outlived the program";
    }

    void LoadTestModel()
    {
        chosenFile = PluginPath("TestModel");
        frame->ExecuteCommand(cmd::ModelFunctionFile);
        ASSERT_NE(app->host().simulationFunction(), nullptr);
    }
    void LoadBundledModel()
    {
        chosenFile = platform::programFolder() + "/libDriftKernel.so";
        frame->ExecuteCommand(cmd::ModelFunctionFile);
        ASSERT_TRUE(app->host().modelBound());
    }
    // The file the stand-in editor records its frames in, emptied.
    static std::string NoticeLog(const std::string& name)
    {
        const std::string log = testing::TempDir() + name;
        std::remove(log.c_str());
        setenv("CURVIDOR_NOTICE_LOG", log.c_str(), 1);
        return log;
    }
    // The stand-in editor chosen and started for editing.
    void StartNoticeRecordingEditor()
    {
        ParameterEditor& editor = app->parameterEditor();
        ASSERT_EQ(editor.SetParameterEditor(testLibraryFolder() + "/NoticeRecordingEditor"), 0);
        ASSERT_TRUE(editor.StartEditor());
    }
    void SetPoints(int32_t points) { *static_cast<int32_t*>(app->host().model().records[0].params[0].value) = points; }
    int32_t Stored()
    {
        std::lock_guard<platform::RecursiveLock> guard(app->host().dataLock());
        return app->host().model().services.nTimes;
    }
    std::string SimulationText() { return frame->action(cmd::StartSimulation)->text().toStdString(); }
    bool Enabled(int id)
    {
        frame->UpdateCommandUI({frame->action(id)});
        return frame->action(id)->isEnabled();
    }

    int threadsBefore = 0;
    std::unique_ptr<CGraphApp> app;
    std::unique_ptr<CCurvidorProgram> program;
    frame::CMainFrame* frame = nullptr;
    std::optional<std::string> chosenFile;
    std::vector<FileChoice> choices;
};

} // namespace

// "Parameter editor file..." and "Model parameters..." are offered while the
// model has a name: greyed in a fresh program, after a project closed, after
// a new project and after a project without a model library, offered once a
// model is loaded.
TEST_F(ModelCommandsTest, TheEditorCommandsAreOfferedWhileTheModelHasAName)
{
    const auto offered = [this] { return Enabled(cmd::ModelParameters) && Enabled(cmd::ParameterEditorFile); };
    const auto neither = [this] { return !Enabled(cmd::ModelParameters) && !Enabled(cmd::ParameterEditorFile); };
    EXPECT_TRUE(neither()) << "from the start";
    QTemporaryDir folder;
    const std::string project = folder.filePath(QStringLiteral("no model.kpf")).toStdString();
    CProjectCommands& commands = program->projectCommands();
    commands.m_chooseSaveFile = [&](const FileChoice&, QWidget*) { return project; };
    commands.OnSaveProjectAs();
    ASSERT_TRUE(std::filesystem::exists(project));

    ScriptedMessageBoxes boxes(platform::answer::No);
    for (int command : {cmd::CloseProject, cmd::NewProject, 0}) {
        LoadTestModel();
        EXPECT_TRUE(offered());
        if (command != 0)
            frame->ExecuteCommand(command);
        else
            ASSERT_TRUE(commands.OpenDocumentFile(project));
        ASSERT_EQ(app->host().simulationFunction(), nullptr);
        EXPECT_TRUE(neither()) << "after command " << command;
    }
}

TEST_F(ModelCommandsTest, ModelFileCommandLoadsTheChosenLibraryByItsCanonicalPath)
{
    WindowThreadScript boxes;
    // Cancelled: nothing is loaded and nothing is said.
    frame->ExecuteCommand(cmd::ModelFunctionFile);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "Browse for a model function file");
    EXPECT_EQ(choices[0].initialPath, "");
    EXPECT_EQ(choices[0].initialFolder, platform::programFolder()); // where the bundled model lies
    EXPECT_EQ(app->host().simulationFunction(), nullptr);

    // A file that is not there: the loader's message, no model.
    chosenFile = platform::programFolder() + "/libNoSuchModel.so";
    frame->ExecuteCommand(cmd::ModelFunctionFile);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("could not be loaded"), std::string::npos) << boxes.shown[0];
    EXPECT_EQ(app->host().simulationFunction(), nullptr);

    // A roundabout path is loaded by its canonical form, which the next
    // dialog starts at.
    const std::string folder = testLibraryFolder();
    chosenFile =
        folder + "/../" + QFileInfo(QString::fromStdString(folder)).fileName().toStdString() + "/./libTestModel.so";
    frame->ExecuteCommand(cmd::ModelFunctionFile);
    EXPECT_NE(app->host().simulationFunction(), nullptr);
    EXPECT_EQ(app->host().modelLibraryPath(), PluginPath("TestModel"));
    chosenFile.reset();
    frame->ExecuteCommand(cmd::ModelFunctionFile);
    EXPECT_EQ(choices.back().title, "Browse for a model function file");
    EXPECT_EQ(choices.back().initialPath, PluginPath("TestModel"));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// A model library sought and not bound, named by the project opened or
// chosen in the dialog, is where the next dialog starts, titled for a
// different file; a library bound or a project closed ends that.
TEST_F(ModelCommandsTest, TheDialogStartsAtTheModelLibraryLastSoughtAndNotBound)
{
    QTemporaryDir folder;
    const std::string copy = folder.filePath(QStringLiteral("libTestModel.so")).toStdString();
    std::filesystem::copy_file(PluginPath("TestModel"), copy);
    LoadTestModel();
    chosenFile = copy;
    frame->ExecuteCommand(cmd::ModelFunctionFile);
    ASSERT_EQ(app->host().modelLibraryPath(), copy);
    const std::string project = folder.filePath(QStringLiteral("moved model.kpf")).toStdString();
    CProjectCommands& commands = program->projectCommands();
    commands.m_chooseSaveFile = [&](const FileChoice&, QWidget*) { return project; };
    commands.OnSaveProjectAs();
    ScriptedMessageBoxes boxes(platform::answer::No);
    frame->ExecuteCommand(cmd::CloseProject);
    std::filesystem::remove(copy);
    ASSERT_TRUE(commands.OpenDocumentFile(project));
    ASSERT_FALSE(app->host().modelBound());

    const std::string text = folder.filePath(QStringLiteral("notes.txt")).toStdString();
    std::ofstream(text) << "not a library\n";
    struct Step {
        std::optional<std::string> chosen; // the choice made in the dialog before
        int command;                       // run before the dialog opens; 0: none
        std::string title;
        std::string initialPath;
    };
    const std::string different = "Browse for a different model function file";
    const std::string plain = "Browse for a model function file";
    const std::vector<Step> steps = {
        {std::nullopt, 0, different, copy},
        {text, 0, different, text},
        {PluginPath("TestModel"), 0, plain, PluginPath("TestModel")},
        {text, 0, plain, PluginPath("TestModel")}, // the bound model stays, and the dialog starts at it
        {text, cmd::CloseProject, plain, ""},
    };
    for (const Step& step : steps) {
        chosenFile = step.chosen;
        frame->ExecuteCommand(cmd::ModelFunctionFile);
        if (step.command != 0)
            frame->ExecuteCommand(step.command);
        chosenFile.reset();
        frame->ExecuteCommand(cmd::ModelFunctionFile);
        EXPECT_EQ(choices.back().title, step.title) << step.initialPath;
        EXPECT_EQ(choices.back().initialPath, step.initialPath) << step.title;
    }
}

TEST_F(ModelCommandsTest, ModelParametersWithoutAModelNameTheLibraryKindToLoad)
{
    WindowThreadScript boxes;
    frame->ExecuteCommand(cmd::ModelParameters);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("load a model function file (*.so)"), std::string::npos) << boxes.shown[0];
}

TEST(EditorFileChoice, StartsAtTheChosenEditorElseAtTheBundledOne)
{
    QTemporaryDir withEditor, without;
    std::ofstream(withEditor.filePath("DriftOptions").toStdString()) << "editor";
    const std::string bundled = withEditor.filePath("DriftOptions").toStdString();
    const std::string folder = without.path().toStdString();
    const struct {
        std::string chosen;
        bool rejected;
        std::string programFolder;
        const char* title;
        std::string initialPath, initialFolder;
    } cases[] = {
        {"", false, withEditor.path().toStdString(), "Browse for a parameter editor file", bundled, ""},
        {"", false, folder, "Browse for a parameter editor file", "", folder},
        {"/opt/x/Editor", false, folder, "Browse for a parameter editor file", "/opt/x/Editor", ""},
        {"/opt/x/Editor", true, folder, "Browse for a different parameter editor file", "/opt/x/Editor", ""},
    };
    for (const auto& c : cases) {
        const FileChoice choice = EditorFileChoice(c.chosen, c.rejected, c.programFolder);
        EXPECT_EQ(choice.title, c.title) << c.chosen;
        EXPECT_EQ(choice.initialPath, c.initialPath) << c.chosen;
        EXPECT_EQ(choice.initialFolder, c.initialFolder) << c.chosen;
    }
}

TEST_F(ModelCommandsTest, StartWithoutAModelAsksForTheModelFileAndStopsWhenCancelled)
{
    WindowThreadScript boxes;
    frame->ExecuteCommand(cmd::StartSimulation);
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(SimulationText(), "&Start simulation");
}

TEST_F(ModelCommandsTest, RunShowsProgressStopsRestartsAndItsDataCanBeDeleted)
{
    WindowThreadScript boxes;
    LoadTestModel();
    SetPoints(-1);
    // On a busy machine the first run may store many points before the
    // pump sees three: the restart must not find the final time passed.
    app->host().model().services.tFinal = 1e9;
    EXPECT_EQ(SimulationText(), "&Start simulation");
    EXPECT_FALSE(Enabled(cmd::DeleteModelData));

    // The editor was never opened: the default parameters are offered.
    boxes.answers = {answer::Yes};
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("default parameter values"), std::string::npos);
    EXPECT_TRUE(app->host().simulationRunning());
    EXPECT_EQ(SimulationText(), "&Stop simulation");
    EXPECT_TRUE(frame->toolBar()->actions().contains(frame->action(cmd::StartSimulation)));
    EXPECT_EQ(frame->progress().simTimerId, frame::kSimulationTimerId);
    EXPECT_FALSE(Enabled(cmd::DeleteModelData));

    ASSERT_TRUE(PumpUntil(
        [&] { return frame->statusText().rfind("Point ", 0) == 0 && frame->progress().shownTimeCount >= 3; }));

    frame->ExecuteCommand(cmd::StartSimulation);
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_FALSE(app->host().simulationThreadExists());
    EXPECT_EQ(SimulationText(), "&Start simulation");
    EXPECT_EQ(frame->progress().simTimerId, 0);
    EXPECT_EQ(frame->statusText(), " ");
    const int32_t firstRun = Stored();
    EXPECT_EQ(frame->progress().shownTimeCount, firstRun);
    EXPECT_TRUE(Enabled(cmd::DeleteModelData));

    // The restart asks nothing: the question was answered and data exist.
    frame->ExecuteCommand(cmd::StartSimulation);
    EXPECT_TRUE(app->host().simulationRunning());
    EXPECT_EQ(boxes.count(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return frame->progress().shownTimeCount > firstRun + 2; }));
    frame->ExecuteCommand(cmd::StartSimulation);
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_GT(Stored(), firstRun + 2);

    boxes.answers = {answer::No, answer::Yes};
    frame->ExecuteCommand(cmd::DeleteModelData);
    EXPECT_GT(Stored(), 0);
    frame->ExecuteCommand(cmd::DeleteModelData);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2], "Do you want to delete all model data?");
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(Enabled(cmd::DeleteModelData));
    EXPECT_TRUE(std::all_of(boxes.onWindowThread.begin(), boxes.onWindowThread.end(), [](bool on) { return on; }));
}

// While a message waits for its answer, the points a run stores stay out of
// the graphs; the first progress tick after the answer takes them over.
TEST_F(ModelCommandsTest, ARunsNewPointsWaitBehindAMessage)
{
    WindowThreadScript boxes;
    LoadTestModel();
    SetPoints(-1);
    app->host().model().services.tFinal = 1e9;
    boxes.answers = {answer::Yes};
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_TRUE(PumpUntil([&] { return frame->progress().shownTimeCount >= 3; }));
    QMessageBox message(QMessageBox::Question, QStringLiteral("Curvidor"), QStringLiteral("A question"));
    int32_t shown = -1, answered = -1, stored = -1;
    QTimer::singleShot(0, &message, [&] { shown = frame->progress().shownTimeCount; });
    QTimer::singleShot(500, &message, [&] {
        answered = frame->progress().shownTimeCount;
        stored = Stored();
        message.accept();
    });
    message.exec();
    EXPECT_EQ(answered, shown) << "ten ticks were due while the message waited";
    EXPECT_GT(stored, answered) << "the run went on";
    EXPECT_TRUE(PumpUntil([&] { return frame->progress().shownTimeCount >= stored; }));
    frame->ExecuteCommand(cmd::StartSimulation);
    EXPECT_FALSE(app->host().simulationRunning());
}

TEST_F(ModelCommandsTest, TimeLimitsCommandOpensOneDialogThatTheFrameKnowsIsOpen)
{
    // The command the memory check posts comes while the dialog is open too.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<frame::CTimingDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->parentWidget(), frame);
        EXPECT_TRUE(frame->progress().timeLimitsDialogOpen);
        frame->ExecuteCommand(cmd::TimeLimits);
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        dialog->reject();
    });
    frame->ExecuteCommand(cmd::TimeLimits);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(frame->progress().timeLimitsDialogOpen);
}

// A running editor hears once that a dialog opened and once that it closed,
// also when the precision dialog opens over the time-limits dialog.
TEST_F(ModelCommandsTest, RunningEditorIsToldOfTheTimeLimitsDialogAsOneModalDialog)
{
    WindowThreadScript boxes;
    ASSERT_NO_FATAL_FAILURE(LoadBundledModel());
    const std::string log = NoticeLog("editor_notices.txt");
    ParameterEditor& editor = app->parameterEditor();
    ASSERT_NO_FATAL_FAILURE(StartNoticeRecordingEditor());
    using Lines = std::vector<std::string>;
    ASSERT_TRUE(PumpUntil([&] { return FileLines(log) == Lines{"block"}; }));

    bool precisionSeen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<frame::CTimingDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(FileLines(log), (Lines{"block", "open"}));
        QTimer::singleShot(0, [&] {
            auto* precision = dynamic_cast<frame::CPrecisionDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(precision, nullptr);
            precisionSeen = true;
            precision->reject();
        });
        dialog->button(cmd::FxPrecision).click();
        EXPECT_EQ(FileLines(log), (Lines{"block", "open"}));
        dialog->reject();
    });
    frame->ExecuteCommand(cmd::TimeLimits);
    EXPECT_TRUE(precisionSeen);
    EXPECT_EQ(FileLines(log), (Lines{"block", "open", "closed"}));
    editor.CloseParameterEditor();
    EXPECT_TRUE(boxes.shown.empty());
}

// Choosing the bound model's library again keeps the data and parameters,
// but the running editor edits the parameters of the library that went: it
// is closed.
TEST_F(ModelCommandsTest, ChoosingTheSameModelAgainClosesTheRunningEditor)
{
    WindowThreadScript boxes;
    ASSERT_NO_FATAL_FAILURE(LoadBundledModel());
    NoticeLog("editor_rebinding.txt");
    ParameterEditor& editor = app->parameterEditor();
    ASSERT_NO_FATAL_FAILURE(StartNoticeRecordingEditor());
    ASSERT_TRUE(PumpUntil([&] { return editor.accepted(); }));

    frame->ExecuteCommand(cmd::ModelFunctionFile);
    EXPECT_TRUE(app->host().modelBound());
    EXPECT_FALSE(editor.accepted());
    EXPECT_EQ(editor.processId(), 0);
    EXPECT_FALSE(editor.path().empty()); // the chosen editor program stays
    EXPECT_TRUE(boxes.shown.empty());
}

// An editor killed from outside closes its end of the link: Curvidor forgets
// it, and the next "Model parameters..." starts a new editor instead of
// raising the one that is gone.
TEST_F(ModelCommandsTest, AnEditorKilledFromOutsideIsForgottenAndModelParametersStartsANewOne)
{
    WindowThreadScript boxes;
    ASSERT_NO_FATAL_FAILURE(LoadBundledModel());
    NoticeLog("editor_killed.txt");
    ParameterEditor& editor = app->parameterEditor();
    ASSERT_NO_FATAL_FAILURE(StartNoticeRecordingEditor());
    ASSERT_TRUE(PumpUntil([&] { return editor.accepted(); }));
    const int64_t killed = editor.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(killed), SIGKILL), 0);
    ASSERT_TRUE(PumpUntil([&] { return !editor.accepted(); }));
    EXPECT_EQ(editor.processId(), 0);

    frame->ExecuteCommand(cmd::ModelParameters);
    ASSERT_TRUE(PumpUntil([&] { return editor.accepted(); }));
    EXPECT_NE(editor.processId(), killed);
    editor.CloseParameterEditor();
    EXPECT_TRUE(boxes.shown.empty());
}

// Formulas name model functions by their global numbers: after another
// model is chosen they compile against its functions.
TEST_F(ModelCommandsTest, AnotherModelRecompilesTheFormulasThatNameModelFunctions)
{
    WindowThreadScript boxes;
    ASSERT_NO_FATAL_FAILURE(LoadBundledModel());
    ASSERT_GT(app->host().store().ftTotal(), 10);
    auto* view = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_NE(view, nullptr);
    for (const char* text : {"y = FT10", "y = FT2"}) {
        FormulaCurve formula = TestFormula(*view, text, text, {true, 1}); // the test model's functions
        formula.eqData.ownPointCount = 3;
        view->formulas().AppendFormula(std::move(formula), true);
    }
    view->formulas().RecompileFormulas();
    ASSERT_EQ(view->curves().formula(0).eqData.errorFlag, 0) << view->curves().formula(0).eqData.message;

    boxes.answers = {answer::Yes}; // "... corresponds to a different model"
    LoadTestModel();
    ASSERT_EQ(app->host().store().ftTotal(), 3);
    EXPECT_NE(view->curves().formula(0).eqData.errorFlag, 0); // the test model has three f(t) functions
    EXPECT_NE(view->curves().formula(0).eqData.message.find("FT10"), std::string::npos);
    EXPECT_EQ(view->curves().formula(1).eqData.errorFlag, 0) << view->curves().formula(1).eqData.message;
}

// Another model's functions are other functions: the graphs show none of
// them and drop their curves at fixed coordinates.
TEST_F(ModelCommandsTest, AnotherModelTakesTheModelCurvesOffTheGraphs)
{
    WindowThreadScript boxes;
    ASSERT_NO_FATAL_FAILURE(LoadBundledModel());
    auto* view = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_NE(view, nullptr);
    view->curveSet().ChooseModelFunctions({0, 5, 20});
    view->Pipeline().AddFixedXCurve(0, 0.0, 0, "");
    ASSERT_EQ(view->curves().modelCurveCount(), 1);

    boxes.answers = {answer::Yes}; // "... corresponds to a different model"
    LoadTestModel();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->curves().shownModelFunctions().empty());
    EXPECT_EQ(view->curves().modelFunctionCount(), 0);
    EXPECT_EQ(view->curves().modelCurveCount(), 0);
}

// The same model in a version whose data it does not take: its data go,
// but the graphs keep showing its functions.
TEST_F(ModelCommandsTest, TheSameModelInAnotherVersionKeepsTheGraphsModelFunctions)
{
    WindowThreadScript boxes;
    chosenFile = PluginPath("TestModelNewer");
    frame->ExecuteCommand(cmd::ModelFunctionFile);
    ASSERT_TRUE(app->host().modelBound());
    auto* view = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_NE(view, nullptr);
    view->curveSet().ChooseModelFunctions({0, 2});

    boxes.answers = {answer::Yes}; // "... corresponds to a different version of this model"
    LoadTestModel();
    QCoreApplication::processEvents();
    ASSERT_EQ(app->host().modelVersion()[1], 1);
    EXPECT_EQ(view->curves().shownModelFunctions(), (std::vector<int32_t>{0, 2}));
}

// The replay of the time slider runs over the model's stored times: a
// model that takes the place of another, with none of them, stops it.
TEST_F(ModelCommandsTest, AnotherModelStopsTheTimeSliderReplay)
{
    WindowThreadScript boxes;
    ASSERT_NO_FATAL_FAILURE(LoadBundledModel());
    auto* view = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_NE(view, nullptr);
    GraphState(*view).m_sliderMax = 100;
    view->UpdateFrameTitle();
    frame::CScaleBar& bar = frame->scaleBar();
    bar.StartStopAnimation();
    ASSERT_TRUE(bar.animating());

    boxes.answers = {answer::Yes}; // "... corresponds to a different model"
    LoadTestModel();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.animating());
}

// The additional times a project brings, or that follow a graph's X
// dataset, reach the model whenever the user starts a run.
TEST_F(ModelCommandsTest, StartingARunHandsTheModelTheProjectsAdditionalTimes)
{
    WindowThreadScript boxes;
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(1);
    AdditionalTimes& times = app->workspace().additionalTimes();
    times.singleTimes = {0.05, 0.25};
    times.timeSets.push_back({});
    times.timeSets.back().firstTime = 0.5;
    times.timeSets.back().lastTime = 0.7;
    times.timeSets.back().count = 3;
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_TRUE(PumpUntil([&] { return !app->host().simulationRunning(); }));
    const HOSTSERVICES& s = app->host().model().services;
    ASSERT_EQ(s.nExtraTimes, 5);
    EXPECT_EQ(std::vector<double>(s.extraTimes, s.extraTimes + s.nExtraTimes),
              (std::vector<double>{0.05, 0.25, 0.5, 0.6, 0.7}));
}

// A Break during a run leaves the formula it interrupted refused (abort
// state 3) for the rest of the run; stopping the run lets it compute again.
TEST_F(ModelCommandsTest, StoppingTheRunComputesAFormulaABreakInterruptedDuringIt)
{
    WindowThreadScript boxes;
    LoadTestModel();
    app->host().setEditorCalled(true);
    auto* view = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_NE(view, nullptr);
    view->formulas().AppendFormula(TestModelFormula(*view, "twice", "y = 2*t", 0), true);
    view->formulas().RecompileFormulas();
    view->formulas().formulaCode(0).abortState = 3; // as the calculation worker leaves it after the Break

    SetPoints(-1);
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_TRUE(PumpUntil([&] { return frame->progress().shownTimeCount >= 2; }));
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_FALSE(app->host().simulationRunning());
    QCoreApplication::processEvents();

    EXPECT_EQ(view->formulas().formulaCode(0).abortState, 0);
    const HOSTSERVICES& s = app->host().model().services;
    std::vector<double> twice(s.times.data, s.times.data + s.nTimes);
    for (double& t : twice)
        t *= 2;
    EXPECT_EQ(view->curves().formula(0).y, twice);
}

// "Parameter editor file..." runs the chosen program only to learn its build
// date: the user has seen no parameters, so a run still asks before it
// uses the default ones.
TEST_F(ModelCommandsTest, ChoosingTheEditorFileIsNotOpeningTheEditor)
{
    WindowThreadScript boxes;
    ASSERT_NO_FATAL_FAILURE(LoadBundledModel());
    NoticeLog("editor_file.txt");
    program->parameterEditorCommands().m_chooseEditorFile = [](const FileChoice&, QWidget*) {
        return std::optional<std::string>(testLibraryFolder() + "/NoticeRecordingEditor");
    };
    frame->ExecuteCommand(cmd::ParameterEditorFile);
    ParameterEditor& editor = app->parameterEditor();
    ASSERT_FALSE(editor.path().empty());
    ASSERT_TRUE(PumpUntil([&] { return !editor.buildDate().empty(); }));
    EXPECT_FALSE(editor.accepted());
    EXPECT_FALSE(app->host().editorCalled());
    EXPECT_TRUE(app->host().askDefaults());
    EXPECT_TRUE(boxes.shown.empty());
}

// The menu's "Set precision of f(x,t) function values..." opens the
// time-limits dialog with its precision list; OK there converts the values.
TEST_F(ModelCommandsTest, ThePrecisionMenuItemOpensThePrecisionListOfTheTimeLimitsDialog)
{
    WindowThreadScript boxes;
    LoadTestModel();
    frame::CCmdUI item(cmd::FxPrecision);
    frame->commandRoute().Update(item);
    ASSERT_TRUE(item.enabled());
    bool precisionSeen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<frame::CTimingDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTimer::singleShot(0, [&, dialog] {
            auto* precision = dynamic_cast<frame::CPrecisionDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(precision, nullptr);
            precisionSeen = true;
            precision->reject();
            dialog->reject();
        });
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::FxPrecision));
    EXPECT_TRUE(precisionSeen);
    EXPECT_FALSE(frame->progress().timeLimitsDialogOpen);
}

TEST_F(ModelCommandsTest, RunThatEndsByItselfIsTakenOverByTheProgressTimer)
{
    WindowThreadScript boxes;
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(5);
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_TRUE(PumpUntil([&] { return !app->host().simulationRunning(); }));
    EXPECT_FALSE(app->host().simulationThreadExists());
    EXPECT_EQ(Stored(), 5);
    EXPECT_EQ(frame->progress().shownTimeCount, 5);
    EXPECT_EQ(frame->progress().simTimerId, 0);
    EXPECT_EQ(frame->statusText(), " ");
    EXPECT_EQ(SimulationText(), "&Start simulation");
    EXPECT_TRUE(boxes.shown.empty());
}

// A run that rewrites its last point in place, as a stationary-state
// sequence does, has the graphs take each new value at the next tick: an
// f(x=const,t) curve holds its own copy of the values.
TEST_F(ModelCommandsTest, APointTheRunRewritesInPlaceReachesTheGraphsAtTheNextTick)
{
    WindowThreadScript boxes;
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(-3);
    auto* graph = dynamic_cast<CGraphView*>(frame->GraphView(0));
    ASSERT_NE(graph, nullptr);
    graph->Pipeline().AddFixedXCurve(0, 0.5, 0, "");
    frame->ExecuteCommand(cmd::StartSimulation);
    const std::pair<std::string, double> passes[] = {{"Rewritten 1", 100.0}, {"Rewritten 3", 300.0}};
    for (const auto& [status, value] : passes) {
        ASSERT_TRUE(PumpUntil([&] { return frame->statusText() == status; })) << status;
        ASSERT_TRUE(app->host().simulationRunning());
        const std::vector<double>& values = graph->curves().modelCurve(0).values;
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0], value) << status;
    }
    frame->ExecuteCommand(cmd::StartSimulation);
    EXPECT_FALSE(app->host().simulationRunning());
}

TEST_F(ModelCommandsTest, QuestionOfTheRunIsAskedOnTheWindowThreadWhileTheRunGoesOn)
{
    WindowThreadScript boxes;
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(-2);
    boxes.answers = {answer::Yes};
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_TRUE(PumpUntil([&] { return boxes.count() == 1 && frame->progress().shownTimeCount >= 3; }));
    EXPECT_EQ(boxes.shown[0], "Go on?");
    EXPECT_TRUE(boxes.onWindowThread[0]);
    frame->ExecuteCommand(cmd::StartSimulation);
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_EQ(app->host().simulationExitCode(), 0);
}

// The user stops the run while its question waits, before the window thread
// has shown it: the stop shows the question while it waits for the run, the
// answer lets the run see the stop, and nobody waits for the other.
TEST_F(ModelCommandsTest, StoppingARunThatWaitsForAnAnswerDoesNotDeadlock)
{
    struct Case {
        int answer;
        int32_t exitCode; // the test model ends with 2 on No
    } cases[] = {{answer::Yes, 0}, {answer::No, 2}};
    LoadTestModel();
    app->host().setEditorCalled(true);
    for (const Case& c : cases) {
        WindowThreadScript boxes;
        boxes.answers = {c.answer};
        SetPoints(-2);
        frame->ExecuteCommand(cmd::StartSimulation);
        // No events are handled here, so the question stays queued.
        for (int i = 0; i < 10000 && frame::WaitingMessageBoxCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(frame::WaitingMessageBoxCount(), 1u);
        frame->ExecuteCommand(cmd::StartSimulation);
        EXPECT_FALSE(app->host().simulationRunning());
        EXPECT_FALSE(app->host().simulationThreadExists());
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_TRUE(boxes.onWindowThread[0]);
        EXPECT_EQ(app->host().simulationExitCode(), c.exitCode);
        EXPECT_EQ(frame::WaitingMessageBoxCount(), 0u);
        EXPECT_EQ(SimulationText(), "&Start simulation");
    }
}

TEST_F(ModelCommandsTest, StoppingWhileTheQtBoxWaitsShowsTheBoxAndEnds)
{
    frame::InstallQtMessageBox();
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(-2);
    frame->ExecuteCommand(cmd::StartSimulation);
    for (int i = 0; i < 10000 && frame::WaitingMessageBoxCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(frame::WaitingMessageBoxCount(), 1u);
    // The box shows inside the stop's wait; its own event loop runs this.
    QString shownText;
    std::function<void()> clickYes = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, clickYes);
            return;
        }
        shownText = box->text();
        box->button(QMessageBox::Yes)->click();
    };
    QTimer::singleShot(10, clickYes);
    frame->ExecuteCommand(cmd::StartSimulation);
    platform::setMessageBoxHandler({});
    EXPECT_EQ(shownText, "Go on?");
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_EQ(app->host().simulationExitCode(), 0);
}

TEST_F(ModelCommandsTest, ClosingTheProgramDuringARunEndsTheRun)
{
    WindowThreadScript boxes;
    LoadTestModel();
    app->host().setEditorCalled(true);
    SetPoints(-1);
    frame->ExecuteCommand(cmd::StartSimulation);
    ASSERT_TRUE(PumpUntil([&] { return frame->progress().shownTimeCount >= 2; }));
    boxes.answers.push_back(platform::answer::No); // close without saving
    EXPECT_TRUE(frame->close());
    frame = nullptr;
    EXPECT_FALSE(app->host().simulationRunning());
    EXPECT_FALSE(app->host().simulationThreadExists());
    EXPECT_EQ(app->host().simulationFunction(), nullptr); // the model is released with the project
}
