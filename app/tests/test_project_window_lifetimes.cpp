// A project's windows go as a whole when the project is closed or replaced:
// opening a project over a rich one through File > Open (the save question
// answered No), and File > Close project answered Yes, end with the old
// windows gone and nothing that followed them (the programming tools, the
// frame's active windows, queued calls) reaching them afterwards.
#include "app/testing/RichProject.h"
#include "app/testing/StartedProgram.h"
#include "core/FormulaWorkspace.h"
#include "core/ProjectState.h"
#include "core/WindowState.h"
#include "core/testing/TemporaryFolder.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TextBuffer.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class ProjectWindowLifetimesTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        m_folder = testing::TempDir() + "window_lifetimes_" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_folder + "settings"));
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        CProjectCommands& commands = program->projectCommands();
        commands.m_chooseSaveFile = [this](const FileChoice&, QWidget*) { return saveAs; };
        commands.m_chooseOpenFile = [this](const FileChoice&, QWidget*) { return openPath; };
        commands.m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return true; };
        // Amidst a read or write, the windows paint and queued calls run:
        // the frame names none of the windows that went.
        commands.m_onStoredTime = [this] { ExpectTheFrameNamesOnlyOpenWindows(); };
    }
    void TearDown() override
    {
        if (program) {
            ScriptedMessageBoxes closing(platform::answer::No);
            frame->close();
        }
        StartedProgramTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    std::string path(const char* name) const { return m_folder + name; }
    // The user clicks into the first graph window (when one is open), which
    // takes the keyboard in the active main frame: a window that closes then hands the
    // activation straight to the next one, as on a desktop.
    void WorkInTheFirstGraph()
    {
        QApplication::setActiveWindow(frame);
        if (frame->mdiArea().subWindowList().isEmpty())
            return;
        frame->mdiArea().setActiveSubWindow(frame->mdiArea().subWindowList().front());
        ASSERT_NE(frame->activeView(), nullptr);
        frame->activeView()->setFocus();
    }
    void ExpectTheFrameNamesOnlyOpenWindows() const
    {
        const std::vector<CProgramDoc*>& documents = program->programWindows().documents();
        if (frame::CDocument* document = frame->activeProgramDocument()) {
            EXPECT_NE(std::find(documents.begin(), documents.end(), document), documents.end());
        }
        const QList<QMdiSubWindow*> windows = frame->mdiArea().subWindowList();
        if (frame::CView* view = frame->activeArrayView()) {
            EXPECT_TRUE(windows.contains(qobject_cast<QMdiSubWindow*>(view->parentWidget())));
        }
        if (CFormulaToolsDlg* tools = program->programmingTools().dialog(); tools && tools->target()) {
            EXPECT_NE(std::find(documents.begin(), documents.end(), static_cast<CProgramDoc*>(tools->target())),
                      documents.end());
        }
    }
    void SaveAs(const char* name)
    {
        saveAs = path(name);
        ScriptedMessageBoxes boxes;
        ASSERT_TRUE(frame->ExecuteCommand(cmd::SaveProjectAs));
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        ASSERT_EQ(app->project().projectPath(), path(name));
    }
    // File > Open of `name` (or `command`, an entry of the recent-file
    // list naming it), No to the question whether to save the project open
    // before; then what the open left queued runs.
    void OpenOverTheProject(const char* name, int command = cmd::OpenProject)
    {
        WorkInTheFirstGraph();
        openPath = path(name);
        ScriptedMessageBoxes boxes(platform::answer::No);
        ASSERT_TRUE(frame->ExecuteCommand(command));
        QCoreApplication::processEvents();
        ASSERT_EQ(app->project().projectPath(), path(name));
    }
    // The windows of the project `RichProject` builds, open again.
    void ExpectRichWindows(const std::string& formulaText)
    {
        int graphs = 0, programs = 0;
        for (QMdiSubWindow* window : frame->mdiArea().subWindowList()) {
            if (auto* child = dynamic_cast<frame::CMDIChildWnd*>(window)) {
                graphs += child->kind() == frame::ChildKind::Graph;
                programs += child->kind() == frame::ChildKind::ProgramEditor;
            }
        }
        EXPECT_EQ(graphs, 2);
        EXPECT_EQ(programs, 2);
        const std::vector<CProgramDoc*>& documents = program->programWindows().documents();
        EXPECT_TRUE(std::any_of(documents.begin(), documents.end(),
                                [&](CProgramDoc* document) { return document->buffer().GetText() == formulaText; }));
        EXPECT_TRUE(app->windows().programmingToolsWanted());
    }

    std::optional<std::string> saveAs;
    std::optional<std::string> openPath;
    std::string m_folder;
};

TEST_F(ProjectWindowLifetimesTest, OpeningOverARichProjectLeavesNothingOfItsWindowsBehind)
{
    ASSERT_NO_FATAL_FAILURE(BuildRichProject(*app, *program, "a*T"));
    ASSERT_NO_FATAL_FAILURE(SaveAs("first.kpf"));
    {
        ScriptedMessageBoxes boxes(platform::answer::No);
        ASSERT_TRUE(frame->ExecuteCommand(cmd::NewProject));
    }
    ASSERT_NO_FATAL_FAILURE(BuildRichProject(*app, *program, "2*a*T"));
    ASSERT_NO_FATAL_FAILURE(SaveAs("second.kpf"));

    // Each open replaces a project whose program windows, the tools window
    // serving one of them, are open: by File > Open, and by the second entry
    // of the recent-file list, the project open before.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(OpenOverTheProject("first.kpf"));
        ExpectRichWindows("a*T");
        ASSERT_NO_FATAL_FAILURE(OpenOverTheProject("second.kpf", cmd::RecentFileFirst + 1));
        ExpectRichWindows("2*a*T");
    }
    ExpectTheFrameNamesOnlyOpenWindows();
}

// No to the project's save question discards what its program windows hold
// unapplied: they go without asking again, none stays behind with the text
// of a subroutine of the project that went.
TEST_F(ProjectWindowLifetimesTest, AProgramWindowHoldingEditsGoesWithItsProjectWithoutAskingAgain)
{
    ASSERT_NO_FATAL_FAILURE(BuildRichProject(*app, *program, "a*T"));
    ASSERT_NO_FATAL_FAILURE(SaveAs("first.kpf"));
    for (CProgramDoc* document : program->programWindows().documents()) {
        CProgramEdit& edit = static_cast<CProgramView*>(document->GetViews().front())->edit();
        edit.moveCursor(QTextCursor::End);
        edit.InsertAtCaret("+1");
        ASSERT_TRUE(document->HoldsChanges());
    }
    WorkInTheFirstGraph();
    openPath = path("first.kpf");
    {
        // No to the project's question, Cancel to any other.
        ScriptedMessageBoxes boxes(platform::answer::Cancel);
        boxes.answers = {platform::answer::No};
        ASSERT_TRUE(frame->ExecuteCommand(cmd::OpenProject));
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text;
    }
    ExpectRichWindows("a*T");
    ASSERT_EQ(app->workspace().subroutines().Count(), 1);
    EXPECT_EQ(app->workspace().subroutines().texts[0], "2*gain");
    for (CProgramDoc* document : program->programWindows().documents())
        EXPECT_FALSE(document->HoldsChanges()) << document->GetTitle();
}

TEST_F(ProjectWindowLifetimesTest, ClosingARichProjectAnsweredYesSavesItAndClosesItsWindows)
{
    ASSERT_NO_FATAL_FAILURE(BuildRichProject(*app, *program, "a*T"));
    ASSERT_NO_FATAL_FAILURE(SaveAs("closed.kpf"));
    // A change, so that the question is asked and Yes saves.
    app->project().setProjectModified(true);
    {
        ScriptedMessageBoxes boxes(platform::answer::Yes);
        WorkInTheFirstGraph();
        ASSERT_TRUE(frame->ExecuteCommand(cmd::CloseProject));
        EXPECT_FALSE(boxes.shown.empty());
    }
    // The windows are gone before the command returns, and the frame names
    // none of them to what was queued meanwhile.
    EXPECT_TRUE(frame->mdiArea().subWindowList().isEmpty());
    EXPECT_TRUE(program->programWindows().documents().empty());
    EXPECT_EQ(frame->activeKind(), frame::ChildKind::None);
    EXPECT_EQ(frame->activeProgramDocument(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->activeProgramDocument(), nullptr);
    EXPECT_FALSE(program->programmingTools().dialog()->isVisible());

    // What was saved opens again whole.
    ASSERT_NO_FATAL_FAILURE(OpenOverTheProject("closed.kpf"));
    ExpectRichWindows("a*T");
}

} // namespace
