/*
 * Exercises the main frame with placeholder documents: its menus, title, status bar, child
 * windows, long steps and closing. The frame gets its commands from a command target and its
 * knowledge of the project from hooks, which read a FrameState that tests change between calls.
 * Menus are brought up to date when they are about to show, so tests send that signal instead of
 * opening them. Deleted windows often go through a deferred delete, which tests send by hand where
 * later checks depend on it.
 */
#include "frame/ui/MainFrame.h"

#include "frame/CommandIds.h"
#include "frame/testing/TestApplication.h"
#include "frame/testing/TestFont.h"
#include "frame/ui/AboutDlg.h"
#include "frame/ui/BusyProgress.h"
#include "frame/ui/DocView.h"
#include "frame/ui/LongStepInput.h"
#include "frame/ui/PlaceholderView.h"
#include "frame/ui/ScaleBar.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace frame;

namespace {

// Answers for the frame's hooks. They are read again at each call, so a test sets a field and then
// triggers the update it wants to check.
struct FrameState {
    bool modelLoaded = false;
    std::string modelManual = "Model manual";
    bool canDelete = false;
    bool running = false;
    // False makes the closeProject hook refuse, as a cancelled question about saving would.
    bool allowClose = true;
    // Counts the writes, so that a test can tell one from none or from a repeated one.
    int settingsWritten = 0;
    std::string project;
};

// A frame with the five templates, the application's window commands and
// hooks that read `state`.
class MainFrameTest : public ::testing::Test {
protected:
    // Templates and commands come first, then the hooks, then the frame built with them. The
    // lambdas read the frame member when they run, so they can be registered before the frame
    // exists.
    void SetUp() override
    {
        testApplication();
        const struct {
            int id;
            ChildKind kind;
            const char* name;
        } templates[] = {{129, ChildKind::Graph, "Graph"},
                         {170, ChildKind::Information, "Information"},
                         {230, ChildKind::DataTable, "Table"},
                         {172, ChildKind::ProgramEditor, "Program"},
                         {174, ChildKind::Array, "Array"}};
        for (const auto& t : templates) {
            // Copied out of the loop variable, as the factory below is called long after the loop
            // has ended.
            ChildKind kind = t.kind;
            documents.AddDocTemplate(std::make_unique<CDocTemplate>(
                t.id, kind, t.name, [] { return std::make_unique<CPlaceholderDoc>(); },
                [this, kind](CDocument& document) -> CView* {
                    auto* view = new CPlaceholderView(document, kind);
                    // Graph views alone are registered; the graph count before the registration is
                    // passed as the number of the new one.
                    if (kind == ChildKind::Graph)
                        frame->RegisterGraphView(view, frame->graphs().graphCount(), true, false, false);
                    return view;
                }));
        }
        application.OnCommand(cmd::NewTimeGraph,
                              [this] { documents.FindTemplate(129)->OpenNewDocument(frame->mdiArea()); });
        // The empty handler is enough to have the command shown enabled.
        application.OnCommand(cmd::AppAbout, [] {});

        MainFrameHooks hooks;
        hooks.projectTitle = [this] { return state.project; };
        hooks.isModelLoaded = [this] { return state.modelLoaded; };
        hooks.modelManualText = [this] { return state.modelLoaded ? state.modelManual : std::string(); };
        hooks.canDeleteModelData = [this] { return state.canDelete; };
        hooks.isSimulationRunning = [this] { return state.running; };
        // The documents are closed only when closing is allowed, so a refusal leaves each child
        // window in place.
        hooks.closeProject = [this] {
            if (state.allowClose)
                documents.CloseAllDocuments();
            return state.allowClose;
        };
        hooks.writeSettingsFiles = [this] { ++state.settingsWritten; };
        frame = std::make_unique<CMainFrame>(documents, &application, hooks);
        ASSERT_TRUE(frame->Create());
        frame->show();
    }
    void TearDown() override { frame.reset(); }

    // Titles are compared with their ampersand, as in "&File". Null when the menu bar has no such
    // popup at the moment, as its entries change with the active child.
    QMenu* popup(const QString& title)
    {
        for (QAction* entry : frame->menuBar()->actions()) {
            if (entry->menu() && entry->text() == title)
                return entry->menu();
        }
        return nullptr;
    }
    // Sends the signal a menu gives before it opens, so its entries are updated without a popup
    // that would take the input.
    QMenu* shown(const QString& title)
    {
        QMenu* menu = popup(title);
        if (menu)
            emit menu->aboutToShow();
        return menu;
    }
    QStringList barTitles()
    {
        QStringList titles;
        for (QAction* entry : frame->menuBar()->actions())
            titles << entry->text();
        return titles;
    }
    bool enabled(int id) { return frame->action(id)->isEnabled(); }
    // `count` new graph windows, in the order made.
    QList<QMdiSubWindow*> NewGraphWindows(int count)
    {
        // Each new window also becomes the active one. The list returned holds every child window,
        // including those made before this call.
        for (int i = 0; i < count; ++i)
            frame->ExecuteCommand(cmd::NewTimeGraph);
        return frame->mdiArea().subWindowList(QMdiArea::CreationOrder);
    }

    FrameState state;
    CDocManager documents;
    CCmdTarget application;
    std::unique_ptr<CMainFrame> frame;
};

// The frame in a font with a wide line gap, where an empty label is taller
// than one with text.
class MainFrameInWideLinesTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        testApplication();
        // Static, so the font is added once for the process and shared by later tests of this
        // fixture.
        static const QString wide = AddTestFont(QStringLiteral("Curvidor Wide Lines"), {800, 200, 400, 600});
        ASSERT_FALSE(wide.isEmpty());
        m_font = QApplication::font();
        // Set before the base class builds the frame, so that its labels and status bar are
        // measured in this font from the start.
        QApplication::setFont(QFont(wide, 12));
        MainFrameTest::SetUp();
    }
    void TearDown() override
    {
        // The frame goes before the font is restored, so it is not laid out again in the old one.
        MainFrameTest::TearDown();
        QApplication::setFont(m_font);
    }

private:
    QFont m_font;
};

} // namespace

TEST_F(MainFrameTest, BuildsMenusToolbarStatusAndTimeBar)
{
    EXPECT_EQ(barTitles(),
              QStringList({"&File", "&View", "&Window", "&Programming", "&Tools", "Si&mulation options",
                           "&Start simulation", "&Help"}));
    EXPECT_FALSE(frame->toolBar()->actions().isEmpty());
    EXPECT_NE(frame->timeBarArea(), nullptr);
    // The idle status text is a space rather than an empty string.
    EXPECT_EQ(frame->statusText(), " ");
    EXPECT_EQ(frame->windowTitle(), "Curvidor");
    EXPECT_EQ(frame->formatTables().palette.count, 13);
    EXPECT_EQ(frame->action(cmd::OpenProject)->shortcut(), QKeySequence("Ctrl+O"));
}

TEST_F(MainFrameTest, ToolbarButtonsAndTimeBarControlsHaveTipsAndStatusBarPromptsThatStatusTextsReplace)
{
    for (QAction* button : frame->toolBar()->actions()) {
        if (button->isSeparator())
            continue;
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->text().toStdString();
        EXPECT_FALSE(button->statusTip().isEmpty()) << button->text().toStdString();
    }
    for (QWidget* control : frame->scaleBar().findChildren<QWidget*>()) {
        // Looks at direct children of the time bar alone: the inner widgets of a composite control
        // have no tips of their own to check, and labels need none.
        if (qobject_cast<QLabel*>(control) || !control->parentWidget() || control->parentWidget() != &frame->scaleBar())
            continue;
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
        EXPECT_FALSE(control->statusTip().isEmpty()) << control->metaObject()->className();
    }
    // Resting on a command shows its prompt in the status bar.
    QAction* open = frame->action(cmd::OpenProject);
    // Sends the status tip as a resting mouse pointer would, without moving one.
    ASSERT_TRUE(open->showStatusText(frame.get()));
    EXPECT_EQ(frame->statusBar()->currentMessage(), open->statusTip());
    // A status text that follows (a run started from the resting command)
    // takes the prompt's place at once.
    frame->SetStatusText("Point No. 1");
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainFrameTest, TheTitleFollowsTheActiveGraphsWindowState)
{
    frame->ExecuteCommand(cmd::NewTimeGraph);
    QMdiSubWindow* graph = frame->mdiArea().activeSubWindow();
    ASSERT_NE(graph, nullptr);
    const struct {
        const char* project;
        Qt::WindowState state;
        const char* title;
    } cases[] = {
        {"", Qt::WindowNoState, "Curvidor - 1: Graph1"},
        {"", Qt::WindowMaximized, "Curvidor"},
        {"a.kpf", Qt::WindowMaximized, "Curvidor - a.kpf"},
        {"a.kpf", Qt::WindowNoState, "Curvidor - a.kpf - 1: Graph1"},
        {"a.kpf", Qt::WindowMinimized, "Curvidor - a.kpf - 1: Graph1"},
    };
    // Qt may add the title of a maximised child, as in "Curvidor - [1: Graph1]". Cutting at the
    // first " - [" leaves the frame's own part, here "Curvidor".
    for (const auto& c : cases) {
        state.project = c.project;
        graph->setWindowState(c.state);
        // The maximised child's own title may follow in brackets.
        EXPECT_EQ(frame->windowTitle().section(QStringLiteral(" - ["), 0, 0).toStdString(), c.title) << c.state;
    }
}

TEST_F(MainFrameInWideLinesTest, ALongStepShowsItsProgressAndAWaitCursorUntilItEnds)
{
    // Taken before the step starts, as the reference for the height during the step and after it.
    const int statusHeight = frame->statusBar()->height();
    {
        // The passes weigh 1 and 3, so the first one covers a quarter of the whole. Half of it, 2
        // of 4, is 12.5 percent, shown as 12; the end of the second pass gives 100.
        CBusyProgress busy(frame.get(), {1, 3});
        EXPECT_EQ(frame->shownProgress(), -1) << "nothing before the first report";
        busy.Pass(0)(2, 4);
        EXPECT_EQ(frame->shownProgress(), 12);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        busy.Pass(1)(4, 4);
        EXPECT_EQ(frame->shownProgress(), 100);
        EXPECT_EQ(frame->statusBar()->height(), statusHeight) << "the windows above keep their place";
    }
    // Leaving the block destroyed the progress object, which took back both the percent and the
    // wait cursor.
    EXPECT_EQ(frame->shownProgress(), -1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    frame->SetStatusText("");
    QApplication::processEvents();
    EXPECT_EQ(frame->statusBar()->height(), statusHeight) << "nor does an empty status text";
}

// A pass that reports often but moves the percent seldom (the read of a very
// large file) still lets the window answer between its percents.
TEST_F(MainFrameTest, ALongStepAnswersWhileItsPercentStands)
{
    CBusyProgress busy(frame.get(), {1});
    // One percent of 2 to the power 40 is about 11 thousand million units, so the loop below
    // cannot reach it and the shown percent stays at 0.
    const int64_t total = int64_t{1} << 40;
    busy.Pass(0)(0, total);
    bool answered = false;
    // A queued call runs only when events are handled, so it shows whether a report gives the
    // window a chance to answer.
    QMetaObject::invokeMethod(
        frame.get(), [&answered] { answered = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    // Ends with the first answer. The limit of five seconds makes a frame that does not answer
    // fail the test instead of hanging it.
    for (int64_t done = 1; !answered && clock.elapsed() < 5000; ++done)
        busy.Pass(0)(done, total);
    EXPECT_TRUE(answered);
    EXPECT_EQ(frame->shownProgress(), 0);
}

TEST_F(MainFrameTest, ALongStepLetsOnlyTheMenuBarAndQuitThroughAndACloseStopsIt)
{
    auto* edit = new QLineEdit; // a window of the project, such as a program editor
    frame->mdiArea().addSubWindow(edit)->show();
    // From here until End() the step is under way and input is filtered.
    CBusyProgress busy(frame.get(), {1});
    // Quit is the only command meanwhile.
    shown("&File");
    EXPECT_TRUE(enabled(cmd::AppExit));
    EXPECT_FALSE(enabled(cmd::NewTimeGraph));
    // The command is refused when run directly too, not just greyed in the menu; the count below
    // still shows the edit window alone.
    EXPECT_FALSE(frame->ExecuteCommand(cmd::NewTimeGraph));
    EXPECT_EQ(frame->mdiArea().subWindowList().size(), 1);
    // Typing into the windows goes nowhere; the menu bar opens its menus.
    QTest::keyClicks(edit, "123");
    EXPECT_TRUE(edit->text().isEmpty());
    QMenuBar* bar = frame->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().front()).center());
    EXPECT_TRUE(popup("&File")->isVisible());
    popup("&File")->close();
    // Also where the menu bar has a window of its own, as it has once a
    // sibling took one, and the window system's click reaches that window.
    bar->winId();
    // Sent to the native window instead of the widget; asking for winId() above made sure that
    // there is one.
    QTest::mouseClick(bar->windowHandle(), Qt::LeftButton, {}, bar->actionGeometry(bar->actions().front()).center());
    EXPECT_TRUE(popup("&File")->isVisible());
    popup("&File")->close();
    // A window the step lets through (its own Break dialog) takes input, as
    // a modal one would; another window does not.
    QLineEdit stepWindow, otherWindow;
    // Both windows get the same key below, so the one difference between them is this call.
    LongStepInput::LetThrough(stepWindow);
    for (QLineEdit* window : {&stepWindow, &otherWindow}) {
        window->show();
        QTest::keyClicks(window, "7");
    }
    EXPECT_EQ(stepWindow.text(), "7");
    EXPECT_TRUE(otherWindow.text().isEmpty());

    // A close waits for the step, which stops at its next report, and goes
    // on once the step has ended and its command has returned.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->closeWanted());
    EXPECT_FALSE(busy.Pass(0)(1, 2));
    // Ending the step does not close the frame at once. The close follows when events are handled,
    // after the command that ran the step has had time to return.
    busy.End();
    EXPECT_TRUE(frame->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(state.settingsWritten, 1);
}

TEST_F(MainFrameTest, CommandsOfLaterWorkAreShownDisabled)
{
    shown("&File");
    shown("Si&mulation options");
    shown("&Tools");
    shown("&Programming");
    shown("&Help");
    // Nothing in this fixture handles these commands, so the menus, updated above, show them
    // disabled.
    for (int id : {cmd::OpenProject, cmd::SaveProject, cmd::ModelParameters, cmd::ModelFunctionFile, cmd::Options,
                   cmd::NonlinearFitting, cmd::Formulas, cmd::UserManual, cmd::ExportModelData})
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : {cmd::NewTimeGraph, cmd::AppAbout, cmd::AppExit})
        EXPECT_TRUE(enabled(id)) << id;
    // The toolbar and the menu bar's own entries have no popup to update them, so this is called
    // for them directly.
    frame->UpdateBarCommands();
    EXPECT_FALSE(enabled(cmd::StartSimulation));
    EXPECT_FALSE(enabled(cmd::CreateTextLabel));
}

TEST_F(MainFrameTest, MenuBarFollowsTheActiveChildKind)
{
    frame->ExecuteCommand(cmd::NewTimeGraph);
    EXPECT_EQ(frame->activeKind(), ChildKind::Graph);
    EXPECT_TRUE(barTitles().contains("&Graph"));
    EXPECT_EQ(frame->graphs().views().size(), 1u);
    EXPECT_EQ(frame->windowTitle(), "Curvidor - 1: Graph1");
    state.project = "a.kpf";
    // The frame is not told of a new project name by itself; the title changes with this call.
    frame->UpdateTitle();
    EXPECT_EQ(frame->windowTitle(), "Curvidor - a.kpf - 1: Graph1");

    documents.FindTemplate(174)->OpenNewDocument(frame->mdiArea());
    EXPECT_EQ(frame->activeKind(), ChildKind::Array);
    EXPECT_NE(frame->activeArrayView(), nullptr);
    QMenu* programming = shown("&Programming");
    ASSERT_NE(programming, nullptr);
    EXPECT_TRUE(programming->actions().contains(frame->action(cmd::InitializeArray)));
    EXPECT_FALSE(enabled(cmd::InitializeArray));

    // The programming menu is adapted to the active child: the array entry goes and the compile
    // command comes when a program window takes over.
    documents.FindTemplate(172)->OpenNewDocument(frame->mdiArea());
    programming = shown("&Programming");
    EXPECT_FALSE(programming->actions().contains(frame->action(cmd::InitializeArray)));
    EXPECT_TRUE(programming->actions().contains(frame->action(cmd::Compile)));
    EXPECT_NE(frame->activeProgramDocument(), nullptr);

    documents.CloseAllDocuments();
    // Closed windows are deleted later, so the deletions are sent now; the counts below look at
    // what is left afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(documents.DocumentCount(), 0u);
    EXPECT_TRUE(frame->graphs().views().empty());
    EXPECT_EQ(frame->activeKind(), ChildKind::None);
    EXPECT_FALSE(barTitles().contains("&Graph"));
}

// The active program or array window goes, closed or deleted, while no other
// window becomes active: from then on the frame names none, before any event
// has run (a queued call or a long step's pump may ask at once).
TEST_F(MainFrameTest, AnActiveWindowThatGoesIsNamedNoMore)
{
    // Titles with no child window, compared at the end of each round to see the menu bar return to
    // them.
    const QStringList noChildMenus = barTitles();
    for (int templateId : {172, 174}) {
        for (bool closed : {true, false}) {
            // Tells the four rounds apart: 1721 is a closed program window, 1720 a deleted one,
            // and 1741 and 1740 the same for the array.
            SCOPED_TRACE(templateId * 10 + closed);
            CDocument* document = documents.FindTemplate(templateId)->OpenNewDocument(frame->mdiArea());
            ASSERT_NE(document, nullptr);
            CView* view = document->GetViews().front();
            // One half or the other holds, depending on the template. It makes sure that the frame
            // did name the window before it goes.
            ASSERT_TRUE(frame->activeProgramDocument() == document || frame->activeArrayView() == view);
            QWidget* window = view->parentWidget();
            if (closed) {
                window->close();
                // Sends the deletions alone and no other events, so the checks below see the frame
                // before its queued work has run.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            } else {
                delete window;
            }
            ASSERT_EQ(documents.DocumentCount(), 0u);
            EXPECT_EQ(frame->activeKind(), ChildKind::None);
            EXPECT_EQ(frame->activeProgramDocument(), nullptr);
            EXPECT_EQ(frame->activeArrayView(), nullptr);
            // The menu bar, unlike the answers above, is allowed to follow with the events.
            QCoreApplication::processEvents();
            EXPECT_EQ(barTitles(), noChildMenus);
        }
    }
}

TEST_F(MainFrameTest, HelpAndSimulationPopupsFollowTheModel)
{
    QMenu* help = shown("&Help");
    EXPECT_EQ(help->actions().size(), 3);
    state.modelLoaded = true;
    // Shown twice on purpose: each showing updates the menu, and the entry must not be added
    // again.
    shown("&Help");
    shown("&Help");
    EXPECT_EQ(help->actions().size(), 4); // inserted once only
    EXPECT_EQ(help->actions().at(1), frame->action(cmd::ModelManual));
    // Another model's manual: the item names it, as a fresh menu would.
    state.modelManual = "Other model manual";
    shown("&Help");
    EXPECT_EQ(help->actions().size(), 4);
    EXPECT_EQ(frame->action(cmd::ModelManual)->text().toStdString(), "Other model manual");
    // Without a model the entry is taken out again, not just disabled.
    state.modelLoaded = false;
    shown("&Help");
    EXPECT_EQ(help->actions().size(), 3);

    QMenu* simulation = shown("Si&mulation options");
    EXPECT_EQ(simulation->actions().size(), 6);
    // Two entries come and go together, so the menu grows from 6 to 8 and returns to 6.
    state.canDelete = true;
    shown("Si&mulation options");
    EXPECT_EQ(simulation->actions().size(), 8);
    EXPECT_EQ(frame->action(cmd::DeleteModelData)->text(), "Delete model data");
    state.canDelete = false;
    shown("Si&mulation options");
    EXPECT_EQ(simulation->actions().size(), 6);

    state.running = true;
    // This command stands in the menu bar itself, where no opening popup would refresh its text.
    frame->UpdateSimulationMenuItem();
    EXPECT_EQ(frame->action(cmd::StartSimulation)->text(), "&Stop simulation");
    state.running = false;
    frame->UpdateSimulationMenuItem();
    EXPECT_EQ(frame->action(cmd::StartSimulation)->text(), "&Start simulation");
}

TEST_F(MainFrameTest, CancelledCloseKeepsTheFrameAndWritesNothing)
{
    frame->ExecuteCommand(cmd::NewTimeGraph);
    // The hook refuses, so close() returns false before any settings are written, and the document
    // stays open.
    state.allowClose = false;
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(state.settingsWritten, 0);
    EXPECT_EQ(documents.DocumentCount(), 1u);

    state.allowClose = true;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(state.settingsWritten, 1);
    // The document goes with its window, whose deletion is still pending after the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documents.DocumentCount(), 0u);
}

TEST(AboutDlg, ShowsVersionsAndBuildDate)
{
    testApplication();
    AboutInfo info;
    // The four parts are joined with dots, and the date is padded to two digits: month 9 becomes
    // "09". With no model loaded the name after "Model:" stays empty.
    info.programVersion = {1, 21, 4, 4};
    info.buildYear = 2015;
    info.buildMonth = 9;
    info.buildDay = 14;
    CAboutDlg box(info);
    EXPECT_EQ(box.windowTitle(), "About Curvidor");
    EXPECT_EQ(box.headline().toStdString(), "Curvidor v1.21.4.4            Build date:  2015-09-14\n\nModel: ");
    EXPECT_EQ(box.modelVersionText(), "");

    // A year of 0 means that there is no build date in numbers. The compile date text is then
    // shown as given: "Xyz" is not a month, so it cannot have been parsed.
    info.buildYear = 0;
    info.compileDateText = "Xyz 14 2015";
    info.modelLoaded = true;
    info.modelName = "DriftKernel";
    info.modelVersion = {0, 75, 19, 4};
    info.modelDate = "2015-09-01";
    CAboutDlg withModel(info);
    EXPECT_EQ(withModel.headline().toStdString(),
              "Curvidor v1.21.4.4            Build date:  Xyz 14 2015\n\nModel: DriftKernel");
    EXPECT_EQ(withModel.modelVersionText(), "0.75.19.4  (2015-09-01)");
}

TEST_F(MainFrameTest, CascadeKeepsEveryTitleBarInsideTheAreaAndTheActiveWindowOnTop)
{
    frame->resize(1200, 800);
    // Enough windows that a plain diagonal of steps would run out of the area and the cascade has
    // to start over.
    for (int i = 0; i < 17; ++i)
        frame->ExecuteCommand(cmd::NewTimeGraph);
    QMdiSubWindow* active = frame->mdiArea().activeSubWindow();
    ASSERT_NE(active, nullptr);
    frame->ExecuteCommand(cmd::WindowCascade);
    const QRect area = frame->mdiArea().viewport()->rect();
    const QList<QMdiSubWindow*> windows = frame->mdiArea().subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(windows.size(), 17);
    // Each window has to fit whole, not just its title bar, and must stay wider than half the
    // area: shrinking windows to make them fit would not pass.
    for (QMdiSubWindow* window : windows) {
        EXPECT_TRUE(area.contains(window->geometry())) << window->windowTitle().toStdString();
        EXPECT_GT(window->width(), area.width() / 2);
    }
    // The stacking order runs from bottom to top, so the last one is in front.
    EXPECT_EQ(windows.back(), active);
    EXPECT_EQ(frame->mdiArea().activeSubWindow(), active);
}

// Cascade and both tilings leave the row of minimised windows at the bottom
// in view: the arranged windows end above it.
TEST_F(MainFrameTest, ArrangingLeavesTheMinimisedWindowsInView)
{
    frame->resize(1200, 800);
    for (int command : {cmd::WindowCascade, cmd::WindowTileHorizontally, cmd::WindowTileVertically}) {
        SCOPED_TRACE(command);
        // Each command starts with new windows, so that the minimised ones of the round before do
        // not affect it.
        documents.CloseAllDocuments();
        const QList<QMdiSubWindow*> windows = NewGraphWindows(5);
        ASSERT_EQ(windows.size(), 5);
        // The first and the fourth are minimised, so the arranged windows are not simply a run at
        // the start or the end of the list.
        windows[0]->showMinimized();
        windows[3]->showMinimized();
        QApplication::processEvents();
        frame->ExecuteCommand(command);
        QApplication::processEvents();
        const QRect area = frame->mdiArea().viewport()->rect();
        for (QMdiSubWindow* minimized : {windows[0], windows[3]}) {
            ASSERT_TRUE(minimized->isMinimized());
            EXPECT_TRUE(area.contains(minimized->geometry()));
            for (QMdiSubWindow* arranged : {windows[1], windows[2], windows[4]})
                EXPECT_FALSE(arranged->geometry().intersects(minimized->geometry()))
                    << arranged->windowTitle().toStdString() << " covers " << minimized->windowTitle().toStdString();
        }
    }
}

// A minimised window chosen from the Window menu's list comes back to its
// size, as the active window.
TEST_F(MainFrameTest, AMinimisedWindowChosenFromTheListIsRestored)
{
    frame->resize(1200, 800);
    const QList<QMdiSubWindow*> windows = NewGraphWindows(3);
    ASSERT_EQ(windows.size(), 3);
    windows[0]->showMinimized();
    QApplication::processEvents();

    QMenu* menu = shown(QStringLiteral("&Window"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_GE(entries.size(), 3);
    // The list of windows ends the menu, in the order they were made: with three windows, the
    // third entry from the end is the first one.
    QAction* first = entries[entries.size() - 3];
    ASSERT_TRUE(first->text().endsWith(windows[0]->windowTitle()));
    first->trigger();
    QApplication::processEvents();
    EXPECT_EQ(frame->mdiArea().activeSubWindow(), windows[0]);
    EXPECT_FALSE(windows[0]->isMinimized());

    // An entry whose window went while the menu was open chooses nothing.
    menu = shown(QStringLiteral("&Window"));
    QAction* last = menu->actions().back();
    // The menu keeps its entry although the window is gone. Triggering it must not reach the
    // deleted window, and the two others have to remain.
    delete windows[2];
    last->trigger();
    EXPECT_EQ(frame->mdiArea().subWindowList().size(), 2);
}

// While a modal dialog is open no shortcut of the windows it blocks fires,
// even where the window system left the main window active (Ctrl+F4 would
// close the active child window under the dialog); the dialog's own do.
TEST_F(MainFrameTest, NoShortcutReachesPastAModalDialog)
{
    frame->ExecuteCommand(cmd::NewTimeGraph);
    QMdiSubWindow* child = frame->mdiArea().subWindowList().front();
    QDialog dialog(frame.get());
    QLineEdit field(&dialog);
    int ownShortcut = 0;
    auto* own = new QAction(&dialog);
    own->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    dialog.addAction(own);
    QObject::connect(own, &QAction::triggered, [&ownShortcut] { ++ownShortcut; });
    // Runs inside dialog.exec(), where the dialog blocks the frame. The keys go to the window
    // handles, so they pass through Qt's shortcut handling as real ones do.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(dialog.windowHandle(), Qt::Key_G, Qt::ControlModifier);
        // Makes the blocked frame active with the focus in its child, the state in which Ctrl+F4
        // would otherwise close that child.
        QApplication::setActiveWindow(frame.get());
        child->widget()->setFocus();
        QTest::keyClick(frame->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        // A child that had been closed would be deleted here and be missing from the count at the
        // end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(ownShortcut, 1);
    EXPECT_EQ(frame->mdiArea().subWindowList().size(), 1);
}

// Closing the active window brings back the one that was active before it,
// as a formula's window closed goes back to its own graph, not to the
// first window made.
TEST_F(MainFrameTest, ClosingTheActiveWindowActivatesTheOneActiveBeforeIt)
{
    frame->resize(1200, 800);
    const QList<QMdiSubWindow*> made = NewGraphWindows(3);
    ASSERT_EQ(made.size(), 3);
    // Activated in turn, so the second window is the one active before the third. Returning to the
    // first window made would give made[0] and fail.
    frame->mdiArea().setActiveSubWindow(made[1]);
    frame->mdiArea().setActiveSubWindow(made[2]);
    made[2]->close();
    QApplication::processEvents();
    EXPECT_EQ(frame->mdiArea().activeSubWindow(), made[1]);
}
