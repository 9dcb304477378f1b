/*
 * Drives the information window, a text editor inside the main frame, from opening to closing and
 * reopening. The fixture joins a main frame, a graph template and the information template, with
 * the window state and settings that outlast each window. Tests open the window, type or run
 * commands through the frame, then check the editor, the stored text and placement, and the
 * settings. Dialogs and message boxes block the code that shows them, so dialogs are answered by a
 * timer set beforehand and boxes by a script.
 */
#include "frame/ui/InformationWindow.h"

#include "core/AppSettings.h"
#include "core/WindowState.h"
#include "frame/CommandIds.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/DocView.h"
#include "frame/ui/InformationOptionsDlg.h"
#include "frame/ui/LogDoc.h"
#include "frame/ui/LogFrame.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/PlaceholderView.h"
#include "frame/ui/TextEditView.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

using namespace frame;

// A main frame with a graph template and the information window, over the
// application's window state and settings.
class InformationWindowTest : public ::testing::Test {
protected:
    // The templates are registered before the frame exists. Their factories read mainFrame when a
    // document is opened, which has to wait until the frame has been created here.
    void SetUp() override
    {
        testApplication();
        documents.AddDocTemplate(std::make_unique<CDocTemplate>(
            129, ChildKind::Graph, "Graph", [] { return std::make_unique<CPlaceholderDoc>(); },
            [this](CDocument& document) -> CView* {
                auto* view = new CPlaceholderView(document, ChildKind::Graph);
                mainFrame->RegisterGraphView(view, mainFrame->graphs().graphCount(), true, false, false);
                return view;
            }));
        documents.AddDocTemplate(information.MakeTemplate(170));
        mainFrame = std::make_unique<CMainFrame>(documents, nullptr, MainFrameHooks{});
        ASSERT_TRUE(mainFrame->Create());
        mainFrame->resize(1400, 1100);
        mainFrame->show();
        // The window opens inside this frame, so the link has to be set before a test calls
        // open().
        information.SetMainFrame(mainFrame.get());
    }
    void TearDown() override { mainFrame.reset(); }

    // Valid only between open() and close(): frame() is null while the window is closed. The cast
    // relies on the active view being the log view.
    CTextEditView& edit() { return static_cast<CLogView*>(information.frame()->GetActiveView())->edit(); }
    void open()
    {
        information.OnOpenInformationWindow();
        ASSERT_NE(information.frame(), nullptr);
    }
    void close()
    {
        information.frame()->close();
        // The events are run first, so that frame() has become null by the check and a later
        // open() makes a new window.
        QCoreApplication::processEvents();
        ASSERT_EQ(information.frame(), nullptr);
    }
    QSize client() const { return mainFrame->mdiArea().viewport()->size(); }

    // Declaration order matters: the information window is built from the window state and
    // settings, and the main frame, declared last, is destroyed before the objects it was built
    // with.
    WindowState windows;
    AppSettings settings;
    CInformationWindow information{windows, settings};
    CDocManager documents;
    std::unique_ptr<CMainFrame> mainFrame;
};

TEST_F(InformationWindowTest, OpensOnceAtTheTopRightCorner)
{
    open();
    CLogFrame* frame = information.frame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Info"));
    const QSize area = client();
    // Half the area, held to 300 to 600 by 200 to 400, and then to the area itself. An area of
    // 1300 by 900 gives 650 and 450, cut to 600 by 400, so the window starts at x = 700.
    const int width = std::min(std::clamp(area.width() / 2, 300, 600), area.width());
    const int height = std::min(std::clamp(area.height() / 2, 200, 400), area.height());
    EXPECT_EQ(frame->geometry(), QRect(area.width() - width, 0, width, height));
    EXPECT_EQ(mainFrame->activeKind(), ChildKind::Information);
    EXPECT_TRUE(edit().font().fixedPitch());

    // A second opening command keeps the window and makes no second document.
    information.OnOpenInformationWindow();
    EXPECT_EQ(information.frame(), frame);
    EXPECT_EQ(documents.DocumentCount(), 1u);
}

TEST_F(InformationWindowTest, TextPlacementAndUndoSurviveClosing)
{
    windows.setInfoText("Integral of FT1: 2.5");
    open();
    EXPECT_EQ(information.buffer().GetText(), "Integral of FT1: 2.5");
    edit().moveCursor(QTextCursor::End);
    QTest::keyClick(&edit(), Qt::Key_Return);
    QTest::keyClicks(&edit(), "typed note");
    // The application's text follows the open window.
    EXPECT_EQ(windows.infoText(), "Integral of FT1: 2.5\r\ntyped note");
    // The stored placement holds edges, not sizes: top 30 and height 260 give the bottom 290
    // expected below.
    information.frame()->setGeometry(40, 30, 500, 260);
    close();

    EXPECT_EQ(windows.infoText(), "Integral of FT1: 2.5\r\ntyped note");
    EXPECT_EQ(windows.infoPlacement().normalLeft, 40);
    EXPECT_EQ(windows.infoPlacement().normalBottom, 290);

    open();
    EXPECT_EQ(information.frame()->geometry(), QRect(40, 30, 500, 260));
    EXPECT_EQ(information.buffer().GetText(), "Integral of FT1: 2.5\r\ntyped note");
    // Undo after reopening takes back the edits made before closing.
    mainFrame->ExecuteCommand(cmd::EditUndo);
    // Two undo commands take back the line break and the ten typed characters, so the keystrokes
    // are not undone one by one.
    mainFrame->ExecuteCommand(cmd::EditUndo);
    EXPECT_EQ(information.buffer().GetText(), "Integral of FT1: 2.5");
}

TEST_F(InformationWindowTest, ATextStoredMeanwhileReplacesTheKeptHistory)
{
    open();
    QTest::keyClicks(&edit(), "old");
    close();
    // The text changes while the window is closed. The history kept from "old" no longer fits it,
    // and undoing into it would bring back text of another project.
    windows.setInfoText("read from a project");
    open();
    EXPECT_EQ(information.buffer().GetText(), "read from a project");
    EXPECT_FALSE(information.buffer().document().isUndoAvailable());
}

TEST_F(InformationWindowTest, WithoutRememberingEveryOpeningTakesTheCorner)
{
    DefaultSettings project = settings.Settings(SettingCopy::Project);
    // 0 turns off remembering in the project's copy of the settings, which is read, changed in
    // this one field and stored back.
    project.infoPlacement = 0;
    settings.SetSettings(SettingCopy::Project, project);
    open();
    const QRect corner = information.frame()->geometry();
    // Moving the window off the corner first makes sure that a remembered placement would show up
    // as a difference.
    information.frame()->setGeometry(10, 10, 350, 250);
    close();
    open();
    EXPECT_EQ(information.frame()->geometry(), corner);
}

TEST_F(InformationWindowTest, ALongLineIsCutWithOneWarning)
{
    open();
    ScriptedMessageBoxes boxes;
    // Both lines are over the limit, 300 and 280 characters, yet a single insertion gives a single
    // warning.
    edit().InsertAtCaret(QString(300, QLatin1Char('r')) + QStringLiteral("\n") + QString(280, QLatin1Char('s')));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "A line can not be longer than 255 characters.");
    EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconExclamation);
    // The length of a text block counts its separator too, so one is taken off to get the
    // characters of the line.
    EXPECT_EQ(information.buffer().document().firstBlock().length() - 1, 255);
    EXPECT_EQ(information.buffer().document().lastBlock().length() - 1, 255);

    // Typing at the end of a full line adds nothing.
    edit().moveCursor(QTextCursor::End);
    // The line is already at 255, so the key is refused with a second warning, counted on top of
    // the first.
    QTest::keyClick(&edit(), Qt::Key_T);
    EXPECT_EQ(information.buffer().document().lastBlock().length() - 1, 255);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(InformationWindowTest, FindAndReplaceAllAsOneUndoStep)
{
    windows.setInfoText("mean 1\r\nMean 2\r\nmeans 3");
    open();
    FindOptions options;
    options.text = QStringLiteral("mean");
    // As a whole word, "mean" matches in the first two lines and not within "means". Case is
    // ignored unless asked for, as the match in "Mean 2" shows.
    options.wholeWord = true;
    EXPECT_TRUE(edit().FindNext(options));
    EXPECT_EQ(edit().textCursor().selectionStart(), 0);
    EXPECT_TRUE(edit().FindNext(options));
    EXPECT_EQ(edit().textCursor().block().blockNumber(), 1);
    // Going round the text once.
    EXPECT_TRUE(edit().FindNext(options));
    EXPECT_EQ(edit().textCursor().selectionStart(), 0);

    // The replacement contains the search word itself. The count of 2 shows that replaced text is
    // not searched again, which would otherwise go on without end.
    EXPECT_EQ(edit().ReplaceAll(options, QStringLiteral("average mean")), 2);
    EXPECT_EQ(information.buffer().GetText(), "average mean 1\r\naverage mean 2\r\nmeans 3");
    mainFrame->ExecuteCommand(cmd::EditUndo);
    EXPECT_EQ(information.buffer().GetText(), "mean 1\r\nMean 2\r\nmeans 3");

    options.text = QStringLiteral("median");
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(edit().FindNext(options));
    // The command is given no text: it repeats the search for "median" set by the call above. The
    // two failed searches together show one box.
    mainFrame->ExecuteCommand(cmd::EditFindNext);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The text \"median\" was not found.");
}

TEST_F(InformationWindowTest, DrawingToolsGoToTheActiveGraphOrNowhere)
{
    open();
    QAction* label = mainFrame->action(cmd::CreateTextLabel);
    mainFrame->UpdateCommandUI({label});
    EXPECT_FALSE(label->isEnabled());
    // With no graph open the command has no target, so running it leaves the information window
    // active.
    mainFrame->ExecuteCommand(cmd::CreateTextLabel);
    EXPECT_EQ(mainFrame->activeKind(), ChildKind::Information);

    documents.FindTemplate(129)->OpenNewDocument(mainFrame->mdiArea());
    int labelsMade = 0;
    // The handler sits on the graph's view, not on the frame, so the counter proves that the
    // command was passed on to that view.
    mainFrame->GraphView(0)->OnCommand(cmd::CreateTextLabel, [&labelsMade] { ++labelsMade; });
    // Opening the graph made it active. The information window is activated again, so that the
    // tool has to find a graph that is not the active child.
    information.OnOpenInformationWindow();
    ASSERT_EQ(mainFrame->activeKind(), ChildKind::Information);
    mainFrame->UpdateCommandUI({label});
    EXPECT_TRUE(label->isEnabled());
    mainFrame->ExecuteCommand(cmd::CreateTextLabel);
    QCoreApplication::processEvents();
    EXPECT_EQ(mainFrame->activeKind(), ChildKind::Graph);
    EXPECT_EQ(labelsMade, 1);

    // Command 22 of the information window activates the graph window too.
    information.OnOpenInformationWindow();
    mainFrame->ExecuteCommand(cmd::ActivateGraphWindow);
    EXPECT_EQ(mainFrame->activeKind(), ChildKind::Graph);
}

TEST_F(InformationWindowTest, TextEditorOptionsSetTheFontAndWithNewProjectsTheDefaults)
{
    // The project starts from the program defaults, among them the font size 13 that the checks
    // after Cancel compare with.
    settings.ApplyProgramDefaultsToProject();
    open();
    CLogDoc& document = *information.document();
    frame::CCmdUI command(cmd::EditorOptions);
    mainFrame->commandRoute().Update(command);
    ASSERT_TRUE(command.enabled());
    const int builtInPixels = document.font().pixelSize();

    // Cancel keeps everything; OK takes the size and the remember setting
    // into the project only.
    auto drive = [&](int size, bool remember, bool newProjects, bool ok) {
        // Set before the command, because the command does not return until its dialog closes. The
        // timer runs within the dialog's own event loop and finds it as the active modal widget.
        QTimer::singleShot(0, [=] {
            auto* dialog = dynamic_cast<CInformationOptionsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Text editor options");
            // The entry is found by the size stored as its data, not by its shown text.
            dialog->fontSizes()->setCurrentIndex(dialog->fontSizes()->findData(size));
            dialog->remember()->setChecked(remember);
            dialog->newProjects()->setChecked(newProjects);
            ok ? dialog->accept() : dialog->reject();
        });
        ASSERT_TRUE(mainFrame->ExecuteCommand(cmd::EditorOptions));
    };
    drive(30, false, true, false);
    EXPECT_EQ(information.fontSize(), 13);
    // Without the box for new projects, size 30 goes to the project alone: the program default
    // stays 13 and nothing is marked for writing on exit.
    drive(30, false, false, true);
    EXPECT_EQ(information.fontSize(), 30);
    EXPECT_FALSE(information.remembersPlacement());
    EXPECT_GT(document.font().pixelSize(), builtInPixels);
    EXPECT_EQ(settings.Settings(SettingCopy::ProgramDefault).infoFontSize, 13);
    EXPECT_FALSE(settings.writeDefaultsOnExit());
    EXPECT_EQ(mainFrame->action(cmd::EditorOptions)->text(), "Text editor options (font size 30 pt)...");

    // With the box for new projects checked, the same OK also changes the program defaults and
    // marks them to be written on exit.
    drive(22, true, true, true);
    EXPECT_EQ(settings.Settings(SettingCopy::ProgramDefault).infoFontSize, 22);
    EXPECT_EQ(settings.Settings(SettingCopy::ProgramDefault).infoPlacement, 1);
    EXPECT_TRUE(settings.writeDefaultsOnExit());

    // Reset shows the built-in values.
    CInformationOptionsDlg dialog(settings, nullptr);
    EXPECT_EQ(dialog.fontSizes()->currentData().toInt(), 22);
    dialog.remember()->setChecked(false);
    // Back from the size 22 and the unchecked box to 13 and checked. Reset works on the controls,
    // so it can be tested without showing the dialog.
    dialog.OnReset();
    EXPECT_EQ(dialog.fontSizes()->currentData().toInt(), 13);
    EXPECT_TRUE(dialog.remember()->isChecked());
}

// A window stays while a dialog of its own is open over it: a close that
// reaches it then (Ctrl+F4 past the dialog) is refused, as the dialog lives
// within the window's command. Once the dialog is closed, the window closes.
TEST_F(InformationWindowTest, AWindowStaysWhileItsOwnDialogIsOpen)
{
    open();
    // Starts as true so that the test fails if the timer never reaches the dialog.
    bool closed = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        closed = information.frame()->close();
        // A window that had accepted the close would be deleted here, while its dialog is still
        // open, and the check for a null frame below would catch it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog->reject();
    });
    mainFrame->ExecuteCommand(cmd::EditorOptions);
    EXPECT_FALSE(closed);
    ASSERT_NE(information.frame(), nullptr);
    close();
}
