// The Subroutines dialog in the running program, opened by its menu command:
// moving, duplicating and deleting through the subroutine store with the
// formulas that call them, the windows it opens, and the call it inserts
// into the program window it was opened from.
#include "app/testing/ProgramWindowTest.h"
#include "core/CurveUpdates.h"
#include "core/FormulaProject.h"
#include "formula/Compiler.h"
#include "frame/CommandIds.h"
#include "frame/ui/NameConflictDialog.h"
#include "frame/ui/TextBuffer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/OverwritePromptDlg.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"
#include "program/ui/SubroutineDialog.h"
#include "program/ui/SubroutineNameDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace program;

namespace {

class SubroutinesDialogTest : public ProgramWindowTest {
protected:
    Subroutines& subroutines() { return app->workspace().subroutines(); }
    ProgramWindows& windows() { return program->programWindows(); }

    void AddSubroutines(std::initializer_list<std::pair<const char*, const char*>> namesAndTexts)
    {
        for (const auto& [name, text] : namesAndTexts)
            subroutines().Add(name, text, {});
        windows().curveUpdates()->RecompileAllPrograms();
    }
    // A formula of the graph with `text`, applied; its window stays open.
    CProgramDoc* AddFormula(const QString& text)
    {
        ActivateGraph();
        if (!frame->ExecuteCommand(32810))
            return nullptr;
        CProgramDoc* document = active();
        if (!document || !document->isFormula())
            return nullptr;
        viewOf(*document).edit().InsertAtCaret(text);
        frame->ExecuteCommand(cmd::ApplyCodeChanges);
        return document;
    }
    void ActivateGraph() { frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget())); }
    // Runs "Subroutines..." from the menu; `drive` works the open dialog,
    // which is cancelled afterwards when it is still open.
    void RunDialog(const std::function<void(CSubroutineDialog&)>& drive)
    {
        RunModalCommand(*frame, cmd::Subroutines, drive);
    }
    static void Click(CSubroutineDialog& dialog, int row)
    {
        const QRect rect = dialog.list()->visualItemRect(dialog.list()->item(row));
        QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Answers the list of coinciding names that opens next: its rows ("kind
    // name") go to `listed`, then OK (`accept`) or Cancel.
    static void AnswerConflicts(std::vector<std::string>& listed, bool accept)
    {
        QTimer::singleShot(0, [&listed, accept] {
            auto* conflicts = dynamic_cast<frame::CNameConflictDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(conflicts, nullptr);
            for (int i = 0; i < conflicts->list()->topLevelItemCount(); ++i)
                listed.push_back(conflicts->list()->topLevelItem(i)->text(0).toStdString() + " " +
                                 conflicts->list()->topLevelItem(i)->text(1).toStdString());
            accept ? conflicts->accept() : conflicts->reject();
        });
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> result;
        for (const formula::EQDATA& eq : subroutines().equations)
            result.push_back(eq.name);
        return result;
    }

    ScriptedMessageBoxes quiet{platform::answer::Yes};
};

TEST_F(SubroutinesDialogTest, MovingAndDuplicatingKeepTheFormulasCallingTheSameSubroutines)
{
    AddSubroutines({{"one", "1"}, {"two", "2"}, {"both", "one()*10+two()"}});
    CProgramDoc* formula = AddFormula("both()*100+one()");
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 0)
        << GraphState(*graph).m_curves.formula(0).eqData.message;
    ASSERT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[0], 1201);

    RunDialog([&](CSubroutineDialog& dialog) {
        EXPECT_EQ(dialog.list()->item(2)->text(), "3\tboth()");
        Click(dialog, 0);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(dialog.list()->item(1)->text(), "2\tone()");
        EXPECT_EQ(dialog.list()->currentRow(), 1);
        dialog.button(SubDuplicate)->click();
        EXPECT_EQ(dialog.list()->item(2)->text(), "3\tone1()");
        EXPECT_EQ(dialog.list()->item(3)->text(), "4\tboth()");
        EXPECT_EQ(dialog.list()->currentRow(), 2);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"two", "one", "one1", "both"}));
    EXPECT_EQ(subroutines().texts[2], "1");
    EXPECT_EQ(subroutines().equations[2].errorFlag, 0);
    // Without compiling anew, the formula and the subroutine it calls still
    // reach the subroutines they named.
    graph->formulas().EvaluateFormulaCurve(0);
    EXPECT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[0], 1201);
    EXPECT_TRUE(formula->HoldsChanges()) << "the changed flag marks the window to compile on apply";
}

TEST_F(SubroutinesDialogTest, DeletingASubroutineClosesItsWindowAndTheFormulasCallingItFail)
{
    AddSubroutines({{"one", "1"}, {"two", "2"}});
    ASSERT_NE(AddFormula("two()"), nullptr);
    CProgramDoc* window = windows().OpenProgramWindow(1, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(active(), window);

    RunDialog([&](CSubroutineDialog& dialog) {
        ASSERT_TRUE(dialog.button(SubInsertReference)->isVisibleTo(&dialog));
        const int height = dialog.height();
        Click(dialog, 1);
        dialog.button(SubDelete)->click();
        EXPECT_EQ(dialog.list()->count(), 1);
        EXPECT_EQ(dialog.list()->currentRow(), -1) << "the last row went";
        EXPECT_FALSE(dialog.button(SubInsertReference)->isVisibleTo(&dialog)) << "the target window went";
        EXPECT_FALSE(dialog.button(SubCancel)->isVisibleTo(&dialog));
        EXPECT_LT(dialog.height(), height);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Names(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(windows().subroutineDocument(1), nullptr);
    EXPECT_EQ(windows().subroutineDocument(0), nullptr);
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 1);
}

// Cut from the dialog opened in its window, a subroutine takes its window
// along while the dialog stays open; pasting it back checks the names
// without the window that went.
TEST_F(SubroutinesDialogTest, ASubroutineCutFromItsOwnWindowsDialogPastesBackAfterTheWindowWent)
{
    AddSubroutines({{"one", "1"}, {"two", "2"}});
    ASSERT_NE(windows().OpenProgramWindow(1, nullptr), nullptr);

    RunDialog([&](CSubroutineDialog& dialog) {
        Click(dialog, 1);
        dialog.button(SubCut)->click();
        // The window closed for its subroutine goes as the dialog's loop goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(windows().subroutineDocument(1), nullptr);
        EXPECT_FALSE(dialog.button(SubInsertReference)->isVisibleTo(&dialog));
        dialog.button(SubPaste)->click();
        EXPECT_EQ(dialog.list()->count(), 2);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(windows().documents().empty());
}

TEST_F(SubroutinesDialogTest, ADuplicateContinuesTheUndoHistoryOfItsOriginal)
{
    AddSubroutines({{"one", "1"}});
    CProgramDoc* window = windows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(window, nullptr);
    CProgramEdit& edit = viewOf(*window).edit();
    edit.moveCursor(QTextCursor::End);
    edit.InsertAtCaret("+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    edit.InsertAtCaret("+2"); // not applied: the duplicate takes the stored text

    RunDialog([&](CSubroutineDialog& dialog) {
        Click(dialog, 0);
        dialog.button(SubDuplicate)->click();
    });
    EXPECT_EQ(window->buffer().GetText(), "1+1+2"); // the original's window is as it was
    EXPECT_EQ(window->GetTitle(), "one() *");
    CProgramDoc* copy = windows().OpenProgramWindow(1, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->buffer().GetText(), "1+1");
    QTextDocument& text = copy->buffer().document();
    ASSERT_TRUE(text.isUndoAvailable());
    text.undo();
    EXPECT_EQ(copy->buffer().GetText(), "1");
}

TEST_F(SubroutinesDialogTest, DeleteAllAsksFirst)
{
    AddSubroutines({{"one", "1"}, {"two", "2"}});
    ActivateGraph();
    ScriptedMessageBoxes boxes;
    boxes.answers = {platform::answer::No, platform::answer::Yes};
    RunDialog([&](CSubroutineDialog& dialog) {
        dialog.button(SubDeleteAll)->click();
        EXPECT_EQ(dialog.list()->count(), 2);
        dialog.button(SubDeleteAll)->click();
        EXPECT_EQ(dialog.list()->count(), 0);
        EXPECT_FALSE(dialog.button(SubDeleteAll)->isEnabled());
    });
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Do you want to delete all subroutines?");
    EXPECT_EQ(subroutines().Count(), 0);
}

// Deleting the last row leaves no selection: the keyboard rests on "New",
// not on whichever button followed the one that was pressed.
TEST_F(SubroutinesDialogTest, WithoutASelectionTheKeyboardRestsOnNew)
{
    AddSubroutines({{"one", "1"}, {"two", "2"}});
    ActivateGraph();
    RunDialog([&](CSubroutineDialog& dialog) {
        Click(dialog, 1);
        dialog.button(SubDelete)->setFocus();
        dialog.button(SubDelete)->click();
        ASSERT_EQ(dialog.list()->count(), 1);
        EXPECT_EQ(dialog.focusWidget(), dialog.button(SubNew));
        Click(dialog, 0);
        Click(dialog, 0);
        EXPECT_EQ(dialog.focusWidget(), dialog.button(SubNew));
    });
}

// A window of a later subroutine follows it down when one before it goes:
// what it applies reaches its own subroutine.
TEST_F(SubroutinesDialogTest, TheWindowsOfLaterSubroutinesFollowThemWhenOneBeforeGoes)
{
    AddSubroutines({{"one", "1"}, {"two", "2"}, {"three", "3"}});
    CProgramDoc* one = windows().OpenProgramWindow(0, nullptr);
    CProgramDoc* three = windows().OpenProgramWindow(2, nullptr);
    ASSERT_TRUE(one && three);
    one->SetEditorFont(3); // a window state of its own, which must not become the next one's
    PRGVIEWDATA secondsView = subroutines().views.at(1);
    secondsView.subroutine = 0; // its place after the first went

    RunDialog([&](CSubroutineDialog& dialog) {
        Click(dialog, 0);
        dialog.button(SubDelete)->click();
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(Names(), (std::vector<std::string>{"two", "three"}));
    EXPECT_EQ(subroutines().views.at(0), secondsView);
    EXPECT_EQ(windows().subroutineDocument(0), nullptr);
    EXPECT_EQ(windows().subroutineDocument(1), three);
    EXPECT_EQ(windows().subroutineDocument(2), nullptr);
    viewOf(*three).edit().moveCursor(QTextCursor::End);
    viewOf(*three).edit().InsertAtCaret("+30");
    frame->mdiArea().setActiveSubWindow(frameOf(*three));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(subroutines().texts, (std::vector<std::string>{"2", "3+30"}));
}

// The open windows of the subroutines go with them, and the windows that
// stay (a formula's) show their state again without reading the closing
// ones, whose subroutines are gone.
TEST_F(SubroutinesDialogTest, DeleteAllClosesTheOpenSubroutineWindows)
{
    AddSubroutines({{"one", "1"}, {"two", "2"}, {"three", "3"}});
    CProgramDoc* formula = AddFormula("one()+three()");
    ASSERT_NE(formula, nullptr);
    ASSERT_NE(windows().OpenProgramWindow(0, nullptr), nullptr);
    ASSERT_NE(windows().OpenProgramWindow(2, nullptr), nullptr);
    ASSERT_EQ(windows().documents().size(), 3u);

    RunDialog([&](CSubroutineDialog& dialog) { dialog.button(SubDeleteAll)->click(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(subroutines().Count(), 0);
    EXPECT_EQ(windows().documents(), (std::vector<CProgramDoc*>{formula}));
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 1) << "its subroutines are gone";
}

TEST_F(SubroutinesDialogTest, InsertReferenceInsertsACallAtTheCaretOfTheProgramWindow)
{
    formula::FUNCARGINFO formals;
    formals.count = 2;
    formals.formalList = "a, b";
    subroutines().Add("pair", "a+b", formals);
    CProgramDoc* formula = AddFormula("1+");
    ASSERT_NE(formula, nullptr);
    viewOf(*formula).edit().moveCursor(QTextCursor::End);

    RunDialog([&](CSubroutineDialog& dialog) {
        EXPECT_EQ(dialog.list()->item(0)->text(), "1\tpair(a, b)");
        EXPECT_FALSE(dialog.button(SubInsertReference)->isEnabled());
        Click(dialog, 0);
        dialog.button(SubInsertReference)->click();
    });
    EXPECT_EQ(formula->buffer().GetText(), "1+pair( , )");
    EXPECT_EQ(formula->caretColumn(), 8);
    EXPECT_EQ(active(), formula);
}

TEST_F(SubroutinesDialogTest, WithoutAProgramWindowThereIsNoInsertReference)
{
    AddSubroutines({{"one", "1"}});
    ActivateGraph();
    QStringList entries;
    RunDialog([&](CSubroutineDialog& dialog) {
        EXPECT_FALSE(dialog.button(SubInsertReference)->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.button(SubCancel)->isVisibleTo(&dialog));
        dialog.list()->setMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    entries.push_back(action->text());
            return nullptr;
        });
        const QRect rect = dialog.list()->visualItemRect(dialog.list()->item(0));
        QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), dialog.list()->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(dialog.list()->viewport(), &event);
        EXPECT_EQ(dialog.list()->currentRow(), 0) << "a right click selects its row";
        Click(dialog, 0);
        EXPECT_EQ(dialog.list()->currentRow(), -1) << "a click on the selected row deselects it";
        EXPECT_FALSE(dialog.button(SubEdit)->isEnabled());
    });
    EXPECT_FALSE(entries.empty());
    EXPECT_FALSE(entries.contains("Insert reference"));
    EXPECT_TRUE(entries.contains("Edit subroutine..."));
}

TEST_F(SubroutinesDialogTest, NewAndEditOpenTheirWindowsOnceTheDialogHasClosed)
{
    AddSubroutines({{"one", "1"}});
    ActivateGraph();
    bool named = false;
    RunDialog([&](CSubroutineDialog& dialog) {
        // The new subroutine's name dialog follows at once.
        QTimer::singleShot(0, [&] {
            auto* name = dynamic_cast<CSubroutineNameDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(name, nullptr);
            named = true;
            EXPECT_EQ(name->nameEdit()->text(), "FUNC1");
            name->nameEdit()->setText("fresh");
            name->nameEdit()->setModified(true);
            name->accept();
        });
        dialog.button(SubNew)->click();
    });
    EXPECT_TRUE(named);
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->m_subroutineIndex, 1);
    EXPECT_EQ(active()->GetTitle(), "fresh() *");
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "FUNC1"})) << "named on apply";

    RunDialog([&](CSubroutineDialog& dialog) {
        QTest::mouseDClick(dialog.list()->viewport(), Qt::LeftButton, {},
                           dialog.list()->visualItemRect(dialog.list()->item(0)).center());
    });
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->m_subroutineIndex, 0);
}

} // namespace

namespace {

// The name dialog of a subroutine's window, answered by `drive`.
void RunNameDialog(frame::CMainFrame& frame, const std::function<void(CSubroutineNameDlg&)>& drive)
{
    RunModalCommand(frame, cmd::NameAndFormalParameters, drive);
}

TEST_F(SubroutinesDialogTest, TheNameDialogRenamesTheSubroutineAndSetsItsFormalParametersOnApply)
{
    AddSubroutines({{"one", "1"}});
    CProgramDoc* window = windows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(window, nullptr);
    viewOf(*window).edit().selectAll();
    viewOf(*window).edit().InsertAtCaret("f(p)*2");

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    RunNameDialog(*frame, [](CSubroutineNameDlg& dialog) {
        EXPECT_EQ(dialog.nameEdit()->text(), "one");
        dialog.nameEdit()->setText("twice");
        dialog.nameEdit()->setModified(true);
        dialog.formalsEdit()->insertPlainText("p,\nloc(f(x)) // what is doubled"); // as typed
        dialog.accept();
    });
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    EXPECT_EQ(window->GetTitle(), "twice(p, loc(f(x))) *");
    EXPECT_EQ(Names(), (std::vector<std::string>{"one"})) << "stored on apply";

    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(Names(), (std::vector<std::string>{"twice"}));
    EXPECT_EQ(subroutines().arguments[0].formalList, "p, loc(f(x))");
    EXPECT_EQ(subroutines().arguments[0].description, "p,\r\nloc(f(x)) // what is doubled");
    EXPECT_EQ(subroutines().equations[0].errorFlag, 0) << subroutines().equations[0].message;
    CProgramDoc* formula = AddFormula("twice(3, loc(sqrt))");
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 0)
        << GraphState(*graph).m_curves.formula(0).eqData.message;
    ASSERT_FALSE(GraphState(*graph).m_curves.formula(0).y.empty());
    EXPECT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[0], 2 * std::sqrt(3.0));
}

TEST_F(SubroutinesDialogTest, AFormulaLeftWithoutItsRenamedSubroutineShowsWhatAFreshUpdateShows)
{
    AddSubroutines({{"g", "7"}});
    CProgramDoc* formula = AddFormula("g()");
    ASSERT_NE(formula, nullptr);
    const auto drawnPoints = [this] { return DrawnPoints(*graph); };
    ASSERT_GT(drawnPoints(), 0);

    // The formula's window stays open and unedited; the subroutine's window
    // is the active one when its new name is applied.
    ASSERT_NE(windows().OpenProgramWindow(0, nullptr), nullptr);
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    RunNameDialog(*frame, [](CSubroutineNameDlg& dialog) {
        dialog.nameEdit()->setText("h");
        dialog.nameEdit()->setModified(true);
        dialog.accept();
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_NE(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 0) << "g() calls a name that is gone";
    const int shown = drawnPoints();

    ASSERT_TRUE(frame->ExecuteCommand(cmd::UpdateAllGraphs));
    EXPECT_EQ(shown, drawnPoints()) << "the graph kept drawing the curve of the subroutine's old name";
}

TEST_F(SubroutinesDialogTest, TheNameDialogStaysOpenOnAFaultyLine)
{
    AddSubroutines({{"one", "1"}});
    ASSERT_NE(windows().OpenProgramWindow(0, nullptr), nullptr);
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    RunNameDialog(*frame, [](CSubroutineNameDlg& dialog) {
        dialog.formalsEdit()->insertPlainText("p\nq,,r");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.formalsEdit()->textCursor().blockNumber(), 1);
    });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Parameter name  can not be empty.");
    EXPECT_EQ(subroutines().arguments[0].count, 0);
}

// The subroutine's own local parameters are names of another kind: a name or
// formal parameter that equals one is accepted after the user has seen it
// listed, and Cancel there keeps the dialog open.
TEST_F(SubroutinesDialogTest, TheNameDialogListsTheSubroutinesLocalParameterOfTheSameName)
{
    AddSubroutines({{"one", "1"}});
    subroutines().equations[0].localCount = 1;
    subroutines().equations[0].locals[0].name = "k";
    ASSERT_NE(windows().OpenProgramWindow(0, nullptr), nullptr);
    std::vector<std::string> listed;
    RunNameDialog(*frame, [&](CSubroutineNameDlg& dialog) {
        dialog.formalsEdit()->insertPlainText("K");
        AnswerConflicts(listed, false);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << "Cancel in the list returns to the dialog";
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"Local parameter k"}));
    EXPECT_EQ(subroutines().arguments[0].count, 0);
}

} // namespace

namespace {

TEST_F(SubroutinesDialogTest, CopiedSubroutinesPasteBackWithTheirFormalParametersAndReplaceOnYes)
{
    formula::FUNCARGINFO formals;
    formals.count = 1;
    formals.formalList = "p";
    formals.description = "p // halved";
    subroutines().Add("half", "p/2", formals);
    AddSubroutines({{"one", "1"}});
    ActivateGraph();

    RunDialog([&](CSubroutineDialog& dialog) {
        Click(dialog, 0);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_X, Qt::ControlModifier); // cut
        EXPECT_EQ(dialog.list()->count(), 1);
        EXPECT_EQ(dialog.list()->currentRow(), 0);
        dialog.button(SubPaste)->click(); // at the end
        EXPECT_EQ(dialog.list()->item(1)->text(), "2\thalf(p)");
        EXPECT_EQ(dialog.list()->currentRow(), 1);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "half"}));
    EXPECT_EQ(subroutines().arguments[1].description, "p // halved");
    EXPECT_EQ(subroutines().equations[1].errorFlag, 0) << subroutines().equations[1].message;
    ASSERT_NE(AddFormula("half(8)"), nullptr);
    ASSERT_FALSE(GraphState(*graph).m_curves.formula(0).y.empty());
    EXPECT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[0], 4);

    // The same subroutine pasted again replaces it when the user says Yes.
    // Changed as its window's Apply changes it: stored and compiled.
    subroutines().texts[1] = "p";
    formula::CompileProgram(app->formulas(), subroutines().texts[1], &subroutines().equations[1],
                            &subroutines().codes[1], nullptr, 1, 0);
    windows().curveUpdates()->RecompileAllPrograms();
    ASSERT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[0], 8);
    ASSERT_NE(windows().OpenProgramWindow(1, nullptr), nullptr); // the target; it goes unsaved
    SetOverwritePromptAnswer(COverwritePromptDlg::kYes);
    RunDialog([&](CSubroutineDialog& dialog) {
        dialog.button(SubPaste)->click();
        EXPECT_FALSE(dialog.button(SubInsertReference)->isVisibleTo(&dialog));
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows().subroutineDocument(1), nullptr);
    SetOverwritePromptAnswer(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "half"}));
    EXPECT_EQ(subroutines().texts[1], "p/2");
    EXPECT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[0], 4)
        << "the calling formula runs the pasted subroutine";
}

// Pasted from the dialog of a formula's window, a subroutine whose name a
// local parameter of that formula holds is pasted, and the coinciding name is
// listed, as for any other object's name.
TEST_F(SubroutinesDialogTest, APasteListsTheTargetFormulasLocalParameterOfTheSameName)
{
    AddSubroutines({{"abc", "1"}});
    ActivateGraph();
    RunDialog([&](CSubroutineDialog& dialog) {
        Click(dialog, 0);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_X, Qt::ControlModifier); // cut
    });
    ASSERT_TRUE(Names().empty());
    CProgramDoc* target = AddFormula("2");
    ASSERT_NE(target, nullptr);
    formula::EQDATA& record = GraphState(*graph).m_curves.formula(0).eqData;
    record.localCount = 1;
    record.locals[0].name = "abc";

    std::vector<std::string> listed;
    RunDialog([&](CSubroutineDialog& dialog) {
        AnswerConflicts(listed, true);
        dialog.button(SubPaste)->click();
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(listed, (std::vector<std::string>{"Local parameter abc"}));
}

} // namespace

namespace {

TEST_F(SubroutinesDialogTest, DeletingAWindowsOwnSubroutineFromItsContextMenuClosesTheWindow)
{
    AddSubroutines({{"one", "1"}});
    CProgramDoc* window = windows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(window, nullptr);
    CProgramView* view = &viewOf(*window);
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* subroutinesEntry = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "Subroutines...")
                subroutinesEntry = action;
        ASSERT_NE(subroutinesEntry, nullptr);
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CSubroutineDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            driven = true;
            Click(*dialog, 0);
            dialog->button(SubDelete)->click();
            // The window goes while its menu still runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialog->reject();
        });
        subroutinesEntry->trigger();
        menu->close();
    });
    emit view->edit().customContextMenuRequested(QPoint(5, 5)); // a right click
    EXPECT_TRUE(driven);
    EXPECT_EQ(subroutines().Count(), 0);
    EXPECT_TRUE(windows().documents().empty());
}

} // namespace
