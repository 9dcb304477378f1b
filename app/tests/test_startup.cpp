/*
 * These tests follow start-up from the command line to shut-down. Parsing is checked alone; the
 * program object is then driven inside the test process, where its frame, menus, worker and
 * message boxes can be inspected, and finally the built executable is run as a child process and
 * judged by its exit code and standard error. In process, the application object is created first
 * and destroyed last, because the program object works on a reference to it. A last test looks up
 * texts registered by several parts.
 */
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/ProgramTexts.h"
#include "core/FormulaProject.h"
#include "core/GraphApp.h"
#include "core/project/ProjectFileStrings.h"
#include "formula/BreakDialogHook.h"
#include "formula/CalcContext.h"
#include "formula/Compiler.h"
#include "frame/CommandIds.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/DocView.h"
#include "frame/ui/MainFrame.h"
#include "graph/XDatasetDialogLogic.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ThreadCount.h"
#include "tables/ModelDataStrings.h"
#include "tables/XDatasetLinkChoice.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>

TEST(CommandLine, NamesFileAndOptions)
{
    CCommandLineInfo none = ParseCommandLine({});
    EXPECT_FALSE(none.namesFile());
    EXPECT_FALSE(none.exitAfterStartup);

    // The first plain argument becomes the file, so "second.kpf" does not replace "project.kpf".
    // Options are recognised on either side of the file names, and the unknown "-x" is collected
    // without stopping the parse.
    CCommandLineInfo info =
        ParseCommandLine({"--exit-after-startup", "project.kpf", "second.kpf", "-x", "--new-instance"});
    EXPECT_EQ(info.fileName, "project.kpf");
    EXPECT_TRUE(info.exitAfterStartup);
    EXPECT_TRUE(info.newInstance);
    EXPECT_EQ(info.unknownOptions, std::vector<std::string>({"-x"}));

    // After a bare "--" even a known option's spelling is taken as a file name.
    EXPECT_EQ(ParseCommandLine({"--", "--exit-after-startup"}).fileName, "--exit-after-startup");
}

// Compiles `text` as an expression of the project and runs it on the worker.
static double RunExpression(CGraphApp& app, const std::string& text)
{
    formula::EQDATA eq;
    formula::OPDATA code;
    formula::CompileProgram(app.formulas(), text, &eq, &code, nullptr, -1, 0);
    // The request is shared by reference and reset to defaults first, so nothing from an earlier
    // calculation leaks into this one. It then points at this function's locals, which is why the
    // call has to wait for the result and both pointers are cleared before returning.
    formula::CALCCONTEXT& context = app.formulas().calcRequest();
    context = formula::CALCCONTEXT{};
    context.pCode = &code;
    context.pEqData = &eq;
    const double result = app.formulas().RunCalculationAndWait();
    context.pCode = nullptr;
    context.pEqData = nullptr;
    return result;
}

TEST(Startup, OpensMaximizedFrameWithOneEmptyGraphAndClosesCleanly)
{
    testApplication();
    // Counted after the test application exists but before the application object does, so that
    // only threads started from here on can make the final comparison fail.
    int threadsBefore = threadCount();
    auto app = std::make_unique<CGraphApp>();
    {
        CCurvidorProgram program(*app);
        ASSERT_TRUE(program.InitInstance("/opt/curvidor/Curvidor", CCommandLineInfo{}));
        frame::CMainFrame* frame = program.mainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_TRUE(app->windows().startupComplete());
        EXPECT_EQ(app->host().model().services.hMainWnd, static_cast<void*>(frame));
        EXPECT_EQ(app->language().nextLanguage, "EN");

        // The templates stand in their fixed order.
        const auto& templates = program.documents().GetTemplates();
        // Fatal on a mismatch, since the loop below indexes five entries.
        ASSERT_EQ(templates.size(), 5u);
        const int order[] = {129, 170, 230, 172, 174};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(templates[i]->GetResourceId(), order[i]);

        // One empty graph window of time functions is open and active.
        EXPECT_EQ(frame->mdiArea().subWindowList().size(), 1);
        EXPECT_EQ(frame->activeKind(), frame::ChildKind::Graph);
        EXPECT_EQ(frame->windowTitle(), "Curvidor - 1: Graph1");
        EXPECT_TRUE(frame->action(cmd::AppAbout)->isEnabled());
        // A workspace command is greyed while its dialog is not registered.
        QAction* arrays = frame->action(cmd::Arrays);
        // The action's state is recomputed by this call, so it is repeated after each change to
        // the registration.
        frame->UpdateCommandUI({arrays});
        EXPECT_TRUE(arrays->isEnabled());
        // The registered dialog is set aside rather than dropped, and is put back below for the
        // rest of the program's life.
        auto registered = std::exchange(program.workspaceDialogs().arrays, nullptr);
        frame->UpdateCommandUI({arrays});
        EXPECT_FALSE(arrays->isEnabled());
        program.workspaceDialogs().arrays = std::move(registered);
        // The subroutine list is the program windows' and is always there.
        QAction* subroutines = frame->action(cmd::Subroutines);
        frame->UpdateCommandUI({subroutines});
        EXPECT_TRUE(subroutines->isEnabled());

        // Long calculations show the Break dialog; a job runs on the
        // application's worker, which shut-down ends below.
        EXPECT_TRUE(formula::breakDialogHandler());
        EXPECT_DOUBLE_EQ(RunExpression(*app, "1+2"), 3.0);

        {
            ScriptedMessageBoxes closing(platform::answer::No); // the save question: leave unsaved
            EXPECT_TRUE(frame->close());
        }
        // Objects released with deleteLater wait for an event loop, and none runs here. Their
        // deletions are delivered by hand before the documents are counted and the program is
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(program.documents().DocumentCount(), 0u);
    }
    app.reset();
    EXPECT_TRUE(threadCountFallsTo(threadsBefore));
}

TEST(Startup, ACommandLineProjectThatCannotBeOpenedEndsStartUpAfterItsMessage)
{
    testApplication();
    auto app = std::make_unique<CGraphApp>();
    auto program = std::make_unique<CCurvidorProgram>(*app);
    CCommandLineInfo commandLine;
    commandLine.fileName = "/nonexistent/folder/gone.kpf";
    // In place before start-up, so that the failure message is recorded instead of waiting for a
    // user.
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(program->InitInstance("/opt/curvidor/Curvidor", commandLine));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("/nonexistent/folder/gone.kpf"), std::string::npos) << boxes.shown[0].text;
    EXPECT_TRUE(program->mainFrame()->mdiArea().subWindowList().isEmpty());
    // The program goes before the application it refers to. The order of declaration gives the
    // same sequence if a fatal check returns early.
    program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs Curvidor offscreen with `arguments` through start-up and the normal
// close; returns its standard error. A failure is reported to the test.
static std::string RunProgramThroughStartup(const QStringList& arguments)
{
    testApplication();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CURVIDOR_PROGRAM), QStringList{QStringLiteral("--exit-after-startup")} + arguments);
    // Checks here are non-fatal because gtest's ASSERT macros need a function returning void, and
    // this one returns the error text.
    EXPECT_TRUE(process.waitForStarted(10000));
    // An orderly shut-down ends within seconds: no thread is left to wait for.
    EXPECT_TRUE(process.waitForFinished(30000)) << "Curvidor did not end after start-up";
    const std::string errors = process.readAllStandardError().toStdString();
    // Checked before the exit code, which Qt defines only for a process that ended normally.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << errors;
    return errors;
}

TEST(Startup, ProgramStartsAndQuitsUnderOffscreenPlatform)
{
    RunProgramThroughStartup({});
}

TEST(Startup, AnUnknownOptionIsNamedAndIgnored)
{
    // The option is a shortened form of the real "--exit-after-startup", so the test also shows
    // that a prefix is not accepted. The child still ends, as the helper passes the full option
    // itself.
    const std::string errors = RunProgramThroughStartup({QStringLiteral("--exit-after-start")});
    EXPECT_NE(errors.find("Curvidor: unknown option \"--exit-after-start\" ignored"), std::string::npos) << errors;
}

// Texts are found by number, whichever part registered its table first: two
// parts that name one number give it one text.
TEST(Startup, EveryTextOfOneNumberReadsTheSameWhicheverPartRegisteredIt)
{
    // Must precede the table of cases, whose initialisers already look the texts up.
    RegisterProgramTexts();
    const struct {
        const char* what;
        std::string shown;
        std::string expected;
    } cases[] = {
        {"save dialog title", platform::loadString(projectString::SaveTitle), "Save the project"},
        {"import of too many functions", modeldata::Message(modelDataString::TooManyFunctions, {"f.txt", 64, 128}),
         "Data can not be imported, because the file \"f.txt\" names more functions than a model can hold (64 "
         "functions of one kind in a layer, 128 in the model)."},
        {"X dataset column in the link dialog", linkdialog::Text(linkdialog::text::MinColumn),
         xdatasets::Text(xdatasets::text::MinColumn)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.what;
}
