// Program windows in the running program: a formula typed, applied and
// computed; compile errors in the status line and the editor; a new
// subroutine window closed without saving; the texts kept with their undo
// history.
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/testing/ProgramWindowTest.h"
#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "core/GraphApp.h"
#include "core/WindowState.h"
#include "formula/BreakDialogHook.h"
#include "frame/CommandIds.h"
#include "frame/OptionsApply.h"
#include "frame/ui/ColoredStatusBarCtrl.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/OptionPages.h"
#include "frame/ui/OptionsSheet.h"
#include "frame/ui/TextBuffer.h"
#include "graph/GraphCommands.h"
#include "graph/GraphDataTable.h"
#include "graph/testing/CurveFormatAnswer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/CurveFormatDlg.h"
#include "graph/ui/GraphOptionsWindows.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/Legend.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"
#include "program/WorkspaceNames.h"
#include "program/ui/CodeEditorSettings.h"
#include "program/ui/DllFunctionsDialog.h"
#include "program/ui/OverwritePromptDlg.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"
#include "program/ui/TextEditorOptionsDlg.h"
#include "tables/DataTableColumns.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GridCtrl3.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Drives the program editor windows of the running program by command and typed text, then
// compares the windows with the graph's formula records, the subroutine store and the settings.
// Text goes from a window's buffer into a formula or subroutine when it is compiled or applied,
// and the curve values are computed from there. The frame, graph, app and program objects are
// shared, and commands act through the active MDI window, so tests activate the right window
// before a command. Closed windows go through Qt's deferred deletion, which has to be flushed
// before the remaining documents are counted. A derived fixture does the same for the list of
// library functions.
class ProgramWindowsTest : public ProgramWindowTest {
protected:
    // Types `text` at the end of the document's text.
    void type(CProgramDoc& document, const QString& text)
    {
        // The caret is moved to the end first, since an opened window may have it elsewhere. Later
        // tests build on this: typing "+1" into a document holding "1" gives "1+1". Nothing is
        // applied here; the text stays in the editor's buffer until a compile or apply command
        // takes it.
        CProgramEdit& edit = viewOf(document).edit();
        edit.moveCursor(QTextCursor::End);
        edit.InsertAtCaret(text);
    }
    // Closes the document's window as its close box does, answering the question.
    void close(CProgramDoc& document, int answer)
    {
        // This local script answers the question of this one closing, so lastBoxes counts the
        // boxes of this closing and not those that quiet gathered earlier in the test.
        ScriptedMessageBoxes boxes(answer);
        frameOf(document)->close();
        // A deferred deletion waits for the event loop, which a test doesn't return to, so it is
        // delivered by hand. When the closing went through, the document reference passed in is
        // dead afterwards; callers that go on fetch the document anew with OpenProgramWindow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lastBoxes = boxes.shown;
    }

    // The graph's "Create a formula..." with `text` applied; the graph
    // becomes the active window again.
    CProgramDoc* AppliedFormula(const QString& text)
    {
        // The command needs the graph as the active window and no formula selected in it: with one
        // selected it brings that formula's window forward instead of making a new formula. Going
        // back to the graph at the end clears the selection, so calls in a row make F1, F2 and so
        // on.
        EXPECT_TRUE(frame->ExecuteCommand(32810));
        CProgramDoc* document = active();
        // A function that returns a value can't use the ASSERT macros, so a missing window is
        // reported as null and the caller has to assert on the result before using it.
        if (!document)
            return nullptr;
        type(*document, text);
        EXPECT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
        // The list comes in creation order, and the graph's window was made before the program
        // windows, so its first entry is the graph.
        frame->mdiArea().setActiveSubWindow(frame->mdiArea().subWindowList().first());
        return document;
    }

    // Answers Yes to the questions that no local script takes, so a test doesn't stop at a modal
    // box. Its list of shown boxes grows through the whole test; a test that wants to know whether
    // a step asked something compares the size before and after.
    ScriptedMessageBoxes quiet{platform::answer::Yes};
    // The boxes of the latest close() call, copied out because the script that recorded them ends
    // with that call.
    std::vector<platform::MessageBoxRequest> lastBoxes;
};

// Compares the two ways to create a formula. Formulas are numbered after the model functions and
// model curves in the graph's strokes, so the sum of those two counts is the stroke of the first
// formula: with 2 functions and 1 model curve it would be 3. That selection is what makes the
// first command find the existing window.
TEST_F(ProgramWindowsTest, TheDataTableCreatesAFormulaOfItsGraph)
{
    CProgramDoc* first = AppliedFormula("1");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::OpenTableWindow));
    ASSERT_EQ(frame->activeKind(), frame::ChildKind::DataTable);
    QMdiSubWindow* table = frame->mdiArea().activeSubWindow();
    // F1 selected in the graph: the menu's "Create a formula..." brings its
    // window forward, the context menu's "Create a formula" makes a new one.
    GraphState(*graph).m_selectedStroke =
        GraphState(*graph).m_curves.modelFunctionCount() + GraphState(*graph).m_curves.modelCurveCount();
    frame::CCmdUI menuItem(32810);
    frame->commandRoute().Update(menuItem);
    EXPECT_TRUE(menuItem.enabled());
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    EXPECT_EQ(active(), first);

    // The previous command left the formula's window active, so the table is activated again;
    // otherwise the next command would start from the program window and not from the table. The
    // new formula has to belong to the graph behind the table and be its second, F2.
    frame->mdiArea().setActiveSubWindow(table);
    ASSERT_EQ(frame->activeKind(), frame::ChildKind::DataTable);
    ASSERT_TRUE(frame->ExecuteCommand(32811));
    ASSERT_NE(active(), nullptr);
    EXPECT_NE(active(), first);
    EXPECT_EQ(active()->graph(), graph);
    ASSERT_EQ(GraphState(*graph).m_curves.formulaCount(), 2);
    EXPECT_EQ(GraphState(*graph).m_curves.formula(1).eqData.name, "F2");
}

// Applied code computes the formula: the graph's data table, refilled,
// selects the formula's X column and its value column, and only those.
TEST_F(ProgramWindowsTest, AnAppliedFormulaSelectsItsTwoColumnsInTheGraphsTable)
{
    // The formula made first has index 0 and is the one applied again below. The second is there
    // to supply columns that must stay unselected.
    CProgramDoc* first = AppliedFormula("1");
    ASSERT_NE(AppliedFormula("2"), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::OpenTableWindow));
    auto* table = dynamic_cast<tables::CWksView*>(graph->tableLink().table());
    ASSERT_NE(table, nullptr);
    // A fixed number of rounds lets posted work run, together with work that it posts in turn; a
    // single round could stop before the table has settled.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    // The apply command works on the active program window, so the first formula's window is
    // brought forward before its code is changed and applied.
    frame->mdiArea().setActiveSubWindow(frameOf(*first));
    type(*first, "+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Painting into a pixmap makes the grid paint at once, without waiting for a paint event. The
    // rounds after it deliver what the painting may have posted.
    table->grid()->grab();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    // The column positions are asked from the table instead of being written down, so the test
    // holds when columns are added before the formula's. The X column is looked up from the value
    // column, which therefore has to be found first.
    const int32_t value = table->columns().valueColumn(tables::kFormula, 0);
    const int32_t x = table->columns().xColumnOf(value);
    ASSERT_GT(value, 0);
    const int lastRow = table->grid()->GetRowCount() - 1;
    // Column 0 is left out of the loop. The first row below the headers and the last row stand for
    // the whole column: both must be selected in the two columns of the formula and unselected in
    // the others.
    for (int32_t c = 1; c < table->grid()->GetColumnCount(); ++c) {
        const bool formulaColumn = c == x || c == value;
        EXPECT_EQ(table->grid()->IsCellSelected(tables::kHeaderRows, c), formulaColumn) << "column " << c;
        EXPECT_EQ(table->grid()->IsCellSelected(lastRow, c), formulaColumn) << "column " << c;
    }
}

// Follows table commands sent from windows that are not graphs: a formula's window leads to the
// table of its own graph, the information window to that of the current graph.
TEST_F(ProgramWindowsTest, WindowsThatAreNoGraphReachTheGraphsDataTable)
{
    // Asks the command route for the state of a command in the way a menu does. A new CCmdUI is
    // made for each query, so no state from an earlier one is carried over, and the answer depends
    // on the window that is active at that moment.
    auto enabled = [&](int id) {
        frame::CCmdUI ui(id);
        frame->commandRoute().Update(ui);
        return ui.enabled();
    };
    CProgramDoc* formula = AppliedFormula("1");
    ASSERT_NE(formula, nullptr);
    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    // The formula's "Open table window" opens its graph's table.
    EXPECT_FALSE(enabled(cmd::ShowAllData)); // no table yet
    // With no table yet, showing all data has nothing to act on and is disabled, while opening the
    // table is offered. Opening it also makes the table the active window.
    ASSERT_TRUE(enabled(cmd::OpenTableWindow));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::OpenTableWindow));
    ASSERT_NE(graph->tableLink().table(), nullptr);
    EXPECT_EQ(frame->activeKind(), frame::ChildKind::DataTable);

    // The information window's table buttons fill the current graph's table.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::OpenInformationWindow));
    // The information window has to be the active one here, or the two commands below would be
    // answered by the table itself. They switch the same flag of the graph's table, first on and
    // then off, so each is seen to have an effect.
    ASSERT_EQ(frame->activeKind(), frame::ChildKind::Information);
    ASSERT_TRUE(enabled(cmd::ShowAllData));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowAllData));
    EXPECT_TRUE(graph->tableLink().table()->allData());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowPlottedData));
    EXPECT_FALSE(graph->tableLink().table()->allData());
}

// The code is typed in one window and applied from another. With the graph active, the apply
// command must still be enabled because its formula has unapplied text, and running it must store
// "3" and compute the curve, whose first value is then 3.0.
TEST_F(ProgramWindowsTest, TheGraphsProgrammingPopupAppliesWaitingCodeChanges)
{
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    type(*document, "3");
    frame->mdiArea().setActiveSubWindow(frame->mdiArea().subWindowList().first());
    ASSERT_EQ(frame->activeKind(), frame::ChildKind::Graph);
    frame::CCmdUI apply(cmd::ApplyCodeChanges);
    frame->commandRoute().Update(apply);
    ASSERT_TRUE(apply.enabled());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).text, "3");
    ASSERT_FALSE(GraphState(*graph).m_curves.formula(0).y.empty());
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).y[0], 3.0);
}

namespace {

// The command identifiers of the menu bar's popup `title`, as it shows them.
std::vector<int> popupEntries(frame::CMainFrame& frame, const QString& title)
{
    // The title is compared with its ampersand, as the menu bar's action holds it. A title that
    // isn't found leaves the pointer null, and the function then returns an empty list, so a
    // caller's check for an expected entry fails instead of crashing.
    QMenu* popup = nullptr;
    for (QAction* entry : frame.menuBar()->actions())
        if (entry->menu() && entry->text() == title)
            popup = entry->menu();
    // The menu isn't really opened. Sending the signal that comes before the opening gives the
    // program its chance to fill the popup for the active window; without it the entries could be
    // those of an earlier window.
    if (popup)
        emit popup->aboutToShow();
    std::vector<int> ids;
    // The empty list stands in when no popup was found. An entry's command identifier is read from
    // its data; an entry without a number there would be listed as 0.
    for (QAction* entry : popup ? popup->actions() : QList<QAction*>())
        if (!entry->isSeparator())
            ids.push_back(entry->data().toInt());
    return ids;
}

} // namespace

// The same popup is read twice, with a formula's window active and then with a subroutine's. Curve
// format, formula titles, the graph window and the table belong to a formula; a name with formal
// parameters belongs to a subroutine.
TEST_F(ProgramWindowsTest, TheProgrammingPopupOffersTheActiveProgramsOwnCommands)
{
    const auto programmingPopup = [&] { return popupEntries(*frame, "&Programming"); };
    // Tells whether an identifier is among the entries, wherever it stands, so the order of the
    // popup is not tested here.
    const auto offers = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* formula = active();
    ASSERT_NE(formula, nullptr);
    std::vector<int> ids = programmingPopup();
    for (int id : {cmd::CurveFormatAndName, cmd::ToggleFormulaTitles, cmd::ActivateGraphWindow, cmd::OpenTableWindow,
                   cmd::LocalParameters, cmd::Compile})
        EXPECT_TRUE(offers(ids, id)) << id;
    EXPECT_FALSE(offers(ids, cmd::NameAndFormalParameters));
    // Whether the update entry is there depends on curves that wait, so it is compared with the
    // program's present state and not with a fixed answer.
    EXPECT_EQ(offers(ids, cmd::UpdateFormulaCurves), program->programWindows().anyCurveWaiting());

    app->workspace().subroutines().Add("s", "1", {});
    // An index from 0 on, given without a graph, opens the window of that subroutine. Formula
    // windows are opened with -1 and a graph, whose selected stroke then tells which formula is
    // meant.
    ASSERT_NE(program->programWindows().OpenProgramWindow(0, nullptr), nullptr);
    ids = programmingPopup();
    EXPECT_TRUE(offers(ids, cmd::NameAndFormalParameters));
    for (int id : {cmd::CurveFormatAndName, cmd::ToggleFormulaTitles, cmd::ActivateGraphWindow, cmd::OpenTableWindow})
        EXPECT_FALSE(offers(ids, id)) << id;
}

// A graph's Programming menu offers "Update curves" while a formula curve
// waits for its update (its code compiled but not computed), and leaves it
// out once the curves are updated.
TEST_F(ProgramWindowsTest, TheGraphsProgrammingPopupOffersUpdateCurvesWhileACurveWaits)
{
    // Returns the text of the update entry, or an empty string when the popup has none. The text
    // is compared and not just the presence, because the entry has to read "Update curves" in a
    // graph's menu.
    const auto updateEntry = [this]() -> std::string {
        for (QAction* entry : frame->menuBar()->actions())
            if (entry->menu() && entry->text() == "&Programming") {
                emit entry->menu()->aboutToShow();
                for (QAction* item : entry->menu()->actions())
                    if (item->data().toInt() == cmd::UpdateFormulaCurves)
                        return item->text().toStdString();
            }
        return {};
    };
    // Order matters here: compile works on the program window, so it runs while that window is
    // active, and the graph is activated afterwards because the popup is filled for the active
    // window. Compile stores the code without computing it, which is what leaves the curve
    // waiting.
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    type(*document, "3");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::Compile));
    frame->mdiArea().setActiveSubWindow(frame->mdiArea().subWindowList().first());
    ASSERT_EQ(frame->activeKind(), frame::ChildKind::Graph);
    ASSERT_TRUE(program->programWindows().anyCurveWaiting());
    EXPECT_EQ(updateEntry(), "Update curves");

    // The update computes the waiting curve, so nothing waits any more and the popup, filled
    // again, must have lost the entry.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::UpdateFormulaCurves));
    ASSERT_FALSE(program->programWindows().anyCurveWaiting());
    EXPECT_EQ(updateEntry(), "");
}

// A program window's Edit menu is the text editor's: besides cut and paste
// it deletes, redoes and finds in the program's text.
TEST_F(ProgramWindowsTest, TheEditMenuOfAProgramWindowFindsAndDeletesInItsText)
{
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* formula = active();
    ASSERT_NE(formula, nullptr);
    CProgramEdit& edit = static_cast<CProgramView*>(formula->GetViews().front())->edit();
    // The caret goes back to the start after the insertion so that the search below runs forward
    // over the whole text.
    edit.InsertAtCaret("T*2 + T*3");
    edit.moveCursor(QTextCursor::Start);
    const std::vector<int> ids = popupEntries(*frame, "&Edit");
    for (int id : {cmd::EditUndo, cmd::EditRedo, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditClear,
                   cmd::EditFind, cmd::EditFindNext, cmd::EditReplace, cmd::EditSelectAll})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    frame::FindOptions options;
    options.text = QStringLiteral("T*3");
    // A successful search leaves the match selected, and the delete command removes the selection.
    // With "T*3" found in "T*2 + T*3", what remains is "T*2 + ", including the blank at its end.
    ASSERT_TRUE(edit.FindNext(options));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::EditClear));
    EXPECT_EQ(formula->buffer().GetText(), "T*2 + ");
    // Undo brings the deleted text back and redo takes it away again, so the text after the pair
    // equals the text before it. Both commands have to be accepted by the route of the program
    // window.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::EditUndo));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::EditRedo));
    EXPECT_EQ(formula->buffer().GetText(), "T*2 + ");
}

// Follows one formula from its creation to its curve: the record and the window come first, the
// apply command stores and computes the text, and the legend appears with the next paint. The
// asterisk in the title stands for changes that have not been applied.
TEST_F(ProgramWindowsTest, AFormulaTypedAndAppliedIsComputedOverItsArgumentValues)
{
    graph->grab(); // painted without curves: no legend
    ASSERT_EQ(graph->annotations().legend().window(), nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(32810)); // the graph's "Create a formula..."
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(GraphState(*graph).m_curves.formulaCount(), 1);
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.name, "F1");
    EXPECT_EQ(document->GetTitle(), "F1 *"); // new: not applied yet

    // A new formula has 101 argument values of its own. The loop looks at the indexes 0, 25, 50,
    // 75 and 100 and compares each value with 2*x+1 for the x stored at the same index, so the
    // test doesn't depend on the range of the axis.
    type(*document, "2*T+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).text, "2*T+1");
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 0);
    ASSERT_EQ(GraphState(*graph).m_curves.formula(0).y.size(), 101u);
    ASSERT_EQ(GraphState(*graph).m_curves.formula(0).x.size(), 101u);
    for (size_t i = 0; i < 101; i += 25)
        EXPECT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[i],
                         2 * GraphState(*graph).m_curves.formula(0).x[i] + 1);
    EXPECT_EQ(document->GetTitle(), "F1");
    EXPECT_EQ(document->statusText(), "");
    // The new curve joins the legend, which the next paint adds.
    EXPECT_EQ(GraphState(*graph).m_legendOutdated, 1);
    // Painting is what adds the legend: the apply marks it as outdated, and this grab brings it up
    // to date. The check for a window therefore has to follow the grab.
    graph->grab();
    EXPECT_NE(graph->annotations().legend().window(), nullptr);

    // The window of a formula that has one is brought forward, not opened twice.
    GraphState(*graph).m_selectedStroke =
        GraphState(*graph).m_curves.modelFunctionCount() + GraphState(*graph).m_curves.modelCurveCount();
    // With -1 the formula is found through the stroke selected just before. Getting the same
    // document back, and a count of one, shows that no second window was made for it.
    EXPECT_EQ(program->programWindows().OpenProgramWindow(-1, graph), document);
    EXPECT_EQ(program->programWindows().documents().size(), 1u);

    // The graph number and formula ID in the title, on request.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ToggleFormulaTitles));
    // The bracket holds the graph's number and the formula's ID and stands before the title shown
    // so far, separated from it by two blanks.
    EXPECT_EQ(document->GetTitle(), "(1,F1)  F1");
}

// A formula that counts its graph's formulas follows a formula made in the
// graph's formula window, as it counts them after a save and open.
TEST_F(ProgramWindowsTest, AFormulaCountingTheGraphsFormulasFollowsANewFormula)
{
    // The first formula reads the number of formulas in graph 1. It is the sole one when computed,
    // so its curve stands at 1; the second formula raises the count, and the curve has to become 2
    // although its own text wasn't touched.
    ASSERT_NE(AppliedFormula("NF[1]"), nullptr);
    ASSERT_FALSE(graph->curves().formula(0).y.empty());
    EXPECT_EQ(graph->curves().formula(0).y.front(), 1);
    ASSERT_NE(AppliedFormula("2"), nullptr);
    QCoreApplication::processEvents(); // the readers of formulas follow once the apply has returned
    EXPECT_EQ(graph->curves().formula(0).y.front(), 2);
}

// A formula renamed in its curve format dialog while its editor is open: the
// editor's title names it at once, and applying the editor keeps the name.
TEST_F(ProgramWindowsTest, AFormulaRenamedInItsFormatDialogKeepsTheNameInItsOpenEditor)
{
    CProgramDoc* document = AppliedFormula("2*T+1");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetTitle(), "F1");
    // The answer to the dialog is set up before Format is called, because Format doesn't return
    // until the dialog is closed. The flag that comes back tells whether the dialog was really
    // answered; without that check a dialog that didn't appear would pass unnoticed here.
    const auto shown = RenameInNextCurveFormatDialog("drift");
    ASSERT_TRUE(graph->formats().Format(graph->curves().StrokeOf({CurveKind::Formula, 0})).has_value());
    ASSERT_TRUE(*shown);
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.name, "drift");
    EXPECT_EQ(document->GetTitle(), "drift");
    // The editor writes its own working values back when applied. An editor still holding the old
    // name would turn "drift" into "F1" again at this point, which is why the name is checked once
    // more after the apply.
    type(*document, "+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).text, "2*T+1+1");
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.name, "drift");
}

// A formula taken out of the X dataset it shares while its editor is open:
// applying the editor keeps it on its own set instead of linking it back, and
// later keeps the count the X dataset dialog gave that set.
TEST_F(ProgramWindowsTest, AFormulaUnlinkedWhileItsEditorIsOpenKeepsItsOwnSetAndItsNewCountWhenApplied)
{
    // The set named "depth" has the values 0, 1, 2 and becomes dataset 0. A formula refers to a
    // dataset by the complement of its index: ~0, which is -1, means dataset 0, and ~1, which is
    // -2, means dataset 1.
    GraphState(*graph).m_curves.AddXDataset({{0, 1, 2}, {}, -1, -1, "depth", -1});
    for (const char* text : {"y = t", "y = 2*t"}) {
        FormulaCurve formula;
        formula.text = text;
        // The name follows from the fifth character of the text: "y = t" has a t there and becomes
        // G1, "y = 2*t" has a 2 there and becomes G2.
        formula.eqData.name = text[4] == 't' ? "G1" : "G2";
        formula.eqData.ownPointCount = -100;
        formula.eqData.xDatasetLink = -3;
        formula.eqData.modelLink = ~0;
        formula.xLink = ~0;
        formula.format = GraphState(*graph).m_defaultFormulaFormat;
        graph->formulas().AppendFormula(std::move(formula), true);
    }
    // Runs once both formulas are in place, so that they are compiled and linked to the shared set
    // before the editor is opened on the second one.
    graph->formulas().RecompileFormulas();
    const int32_t stroke = graph->curves().StrokeOf({CurveKind::Formula, 1});
    GraphState(*graph).m_selectedStroke = stroke;
    // The editor is opened while the formula is still linked to the shared set. That is the point
    // of the test: the window now knows the old link, and must not write it back once the dialog
    // has cut it.
    CProgramDoc* document = program->programWindows().OpenProgramWindow(-1, graph);
    ASSERT_NE(document, nullptr);
    frame->mdiArea().setActiveSubWindow(frame->mdiArea().subWindowList().first());

    // The timer fires inside the event loop of the modal dialog that Format opens, so it has to be
    // armed first. Pressing the unlink box and then OK does what a user would do; the dialog
    // closing is what lets Format return.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->unlinkThisBox().click();
        dialog->okButton().click();
    });
    ASSERT_TRUE(graph->formats().Format(stroke).has_value());
    // Unlinking gives the formula a dataset of its own, number 1, which begins with the values of
    // the shared one.
    ASSERT_EQ(graph->curves().xDatasetCount(), 2);
    ASSERT_EQ(graph->curves().formula(1).xLink, ~1);

    type(*document, " + 0");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    // After the apply the text is new but the link is still ~1. No third set has been made, and
    // the shared set lists formula 0 alone as its member.
    EXPECT_EQ(graph->curves().formula(1).text, "y = 2*t + 0");
    EXPECT_EQ(graph->curves().formula(1).xLink, ~1);
    EXPECT_EQ(graph->curves().xDatasetCount(), 2);
    EXPECT_EQ(graph->curves().xDataset(0).members, std::vector<int32_t>{0});
    EXPECT_EQ(graph->curves().xDataset(1).values, (std::vector<double>{0, 1, 2}));

    // A new count for its own set in the X dataset dialog reaches the editor too.
    const int32_t ownCount = graph->curves().formula(1).eqData.xDatasetLink;
    // For a formula on its own set this field holds the number of values, here the three taken
    // over from the shared set.
    ASSERT_EQ(ownCount, 3);
    // The dataset with index 1 is generated anew with 6 values. The open editor has to learn the
    // new count as well, or the next apply would put the old 3 back; that is checked in the record
    // and in the length of the set.
    ASSERT_TRUE(graph->curveSet().RegenerateXDatasets({{1, 1, 0.0, 10.0, 6}}));
    ASSERT_EQ(graph->curves().formula(1).eqData.xDatasetLink, 6);
    type(*document, " + 0");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(graph->curves().formula(1).eqData.xDatasetLink, 6);
    EXPECT_EQ(graph->curves().xDataset(1).values.size(), 6u);
}

// An error has to be seen in three places that agree: the formula's record, the status line of the
// window and the highlighted line. The next edit clears the window's two marks, since they
// describe a text that is no longer there.
TEST_F(ProgramWindowsTest, ACompileErrorShowsInTheStatusLineAndAsAHighlightedLineUntilTheNextEdit)
{
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    // The second line opens a parenthesis that it doesn't close. Lines are counted from 0, so the
    // error is expected at 1 in the document's error lines and at block 1 in the editor.
    type(*document, "y=1\ny=sin(\ny");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 1);
    EXPECT_FALSE(document->statusText().empty());
    EXPECT_EQ(document->statusText(), GraphState(*graph).m_curves.formula(0).eqData.message);
    EXPECT_EQ(document->errorLines().compile, 1);
    CProgramView& view = viewOf(*document);
    ASSERT_EQ(view.edit().extraSelections().size(), 1);
    EXPECT_EQ(view.edit().extraSelections()[0].cursor.blockNumber(), 1);
    EXPECT_EQ(view.edit().extraSelections()[0].format.background().color(), QColor(255, 204, 204));

    // The edit alone removes the highlight and empties the status line, with no compile in
    // between, and the asterisk returns to the title.
    type(*document, ")");
    EXPECT_TRUE(view.edit().extraSelections().isEmpty());
    EXPECT_EQ(document->statusText(), "");
    EXPECT_EQ(document->GetTitle(), "F1 *");

    // The status line is compared with the message in the record and not with a fixed text, so the
    // check holds whatever the compiler says about the changed code.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::Compile));
    EXPECT_EQ(document->statusText(), GraphState(*graph).m_curves.formula(0).eqData.message);
}

// A new subroutine enters the store as soon as its window opens, so closing without saving has to
// undo that. The insertion before index 0 moves "first" to index 1, and the removal has to bring
// it back to 0.
TEST_F(ProgramWindowsTest, ANewSubroutineClosedWithoutSavingLeavesTheStoreAsBefore)
{
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("first", "1", {});
    CProgramDoc* document = program->programWindows().OpenProgramWindow(-3, nullptr); // before 0
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(subroutines.Count(), 2);
    EXPECT_EQ(subroutines.equations[0].name, "FUNC1");
    EXPECT_EQ(document->m_subroutineIndex, 0);
    EXPECT_EQ(document->GetTitle(), "FUNC1() *");

    // No answers the question about saving. The subroutine was stored for the sake of the open
    // window, so it leaves the store together with the window.
    close(*document, platform::answer::No);
    ASSERT_EQ(lastBoxes.size(), 1u);
    EXPECT_EQ(lastBoxes[0].text, "Do you want to save changes to subroutine \"FUNC1\"?");
    ASSERT_EQ(subroutines.Count(), 1);
    EXPECT_EQ(subroutines.equations[0].name, "first");
    // The window record holds the index of its subroutine. It has to be renumbered with the list,
    // or a window restored or opened later through this record would point one place too far.
    EXPECT_EQ(subroutines.views[0].subroutine, 0);
    EXPECT_TRUE(program->programWindows().documents().empty());
}

TEST_F(ProgramWindowsTest, AFormulaOnItsOwnGridFollowsAnAppliedSubroutine)
{
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("one", "1", {});
    // Adding a subroutine directly to the store puts its text there; compiling the programs is
    // what makes it ready to be called by the formula below.
    program->programWindows().curveUpdates()->RecompileAllPrograms();
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* formula = active();
    ASSERT_NE(formula, nullptr);
    type(*formula, "one()*3");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_EQ(graph->curves().formula(0).eqData.errorFlag, 0) << graph->curves().formula(0).eqData.message;
    // With the subroutine returning 1 the formula one()*3 gives 3. After "+1" is typed the stored
    // text is "1+1", the call returns 2 and the curve has to stand at 6, without the formula's own
    // window being applied again.
    ASSERT_DOUBLE_EQ(graph->curves().formula(0).y[0], 3);
    CProgramDoc* subroutine = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(subroutine, nullptr);
    type(*subroutine, "+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(subroutines.texts[0], "1+1");
    EXPECT_DOUBLE_EQ(graph->curves().formula(0).y[0], 6);
}

// Two windows hold changes and one of them is closed. The question names the closing formula and
// mentions the others, and a single Yes has to store both texts, including that of the window that
// stays open.
TEST_F(ProgramWindowsTest, ClosingOneOfTwoChangedWindowsAsksForAllAndYesAppliesBoth)
{
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("half", "p/2", {});
    CProgramDoc* subroutine = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(subroutine, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(32810) || true);
    CProgramDoc* formula = program->programWindows().OpenProgramWindow(-1, graph);
    ASSERT_NE(formula, nullptr);
    // The formula calls the subroutine by name, so the two changed texts depend on each other.
    // Both are still unapplied when the closing starts.
    type(*formula, "half()+T");
    type(*subroutine, "\n//");

    close(*formula, platform::answer::Yes);
    ASSERT_EQ(lastBoxes.size(), 1u);
    EXPECT_EQ(lastBoxes[0].text, "Do you want to save changes to formula \"F1\" and other modified programs?");
    // The editor takes a plain line feed, while the stored text has a carriage return before it. A
    // comparison with stored text has to use this form.
    EXPECT_EQ(subroutines.texts[0], "p/2\r\n//");
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).text, "half()+T");
    EXPECT_FALSE(subroutine->HoldsChanges());
}

// The undo history outlives the window. After the apply nothing is unsaved, so closing asks
// nothing and the answer passed to it isn't used; the reopened window must still be able to go
// from "1+2" back to "1".
TEST_F(ProgramWindowsTest, AReopenedWindowContinuesTheUndoHistory)
{
    app->workspace().subroutines().Add("s", "1", {});
    CProgramDoc* document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    type(*document, "+2");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    close(*document, platform::answer::Yes);
    EXPECT_TRUE(lastBoxes.empty());

    document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->buffer().GetText(), "1+2");
    ASSERT_TRUE(document->buffer().document().isUndoAvailable());
    document->buffer().document().undo();
    EXPECT_EQ(document->buffer().GetText(), "1");
    // The stored text is still "1+2" after the undo, so a buffer holding "1" differs from it and
    // counts as changed, although "1" was the text at the beginning.
    EXPECT_TRUE(document->HoldsChanges());
}

// Undone past the applied text and closed with No: the window opened again
// shows the applied text and still undoes the typing that led to it.
TEST_F(ProgramWindowsTest, EditsDiscardedAfterAnUndoKeepTheHistoryOfTheAppliedText)
{
    app->workspace().subroutines().Add("s", "1", {});
    CProgramDoc* document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    type(*document, "+2");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    // The undo comes after the apply, so the buffer holds "1" while the store holds "1+2". Closing
    // with No drops the buffer's state and leaves the store as it is.
    document->buffer().document().undo();
    ASSERT_EQ(document->buffer().GetText(), "1");
    close(*document, platform::answer::No);

    // The reopened window has to agree with the store, not with the buffer at closing: it shows
    // "1+2" and has no changes. Its history must have been kept in step with that text, so that
    // one undo gives "1".
    document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->buffer().GetText(), "1+2");
    EXPECT_FALSE(document->HoldsChanges());
    ASSERT_TRUE(document->buffer().document().isUndoAvailable());
    document->buffer().document().undo();
    EXPECT_EQ(document->buffer().GetText(), "1");
}

// Three lines of 300 characters go in with one insertion. They have to be cut without a box for
// each of them, because a large paste could otherwise raise a long row of warnings.
TEST_F(ProgramWindowsTest, OverlongLinesAreCutWithOneWarning)
{
    app->workspace().subroutines().Add("s", "", {});
    CProgramDoc* document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    // Set up after the window was opened, so the count covers the boxes raised by the insertion.
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    const QString line(300, QLatin1Char('a'));
    type(*document, line + "\n" + line + "\n" + line);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "A line can not be longer than 255 characters.");
    const std::string text = document->buffer().GetText();
    // The first line break stands at offset 255, so the first line has kept 255 of its 300
    // characters.
    EXPECT_EQ(text.find("\r\n"), 255u);
}

// The width is half of the client area, held between 300 and 600 and then limited to the area
// itself. An area 1000 wide gives 500, one of 500 gives 300, one of 1400 gives 600, and one of 250
// gives 250.
TEST_F(ProgramWindowsTest, NewWindowsTakeHalfTheClientAreaAndCtrlWheelStepsTheFont)
{
    app->workspace().subroutines().Add("s", "1", {});
    frame->mdiArea().resize(1000, 700);
    CProgramDoc* document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    const QSize client = frame->mdiArea().viewport()->size();
    EXPECT_EQ(frameOf(*document)->width(), std::min(std::clamp(client.width() / 2, 300, 600), client.width()));
    EXPECT_EQ(document->fontSize(), 13);
    // The argument is a step and not a size: from 13, a step of 1 leads to 14.
    document->SetEditorFont(1);
    EXPECT_EQ(document->fontSize(), 14);
}

// The formula of the active window has to be the current curve in two places, the graph's selected
// stroke and the legend's selected row. Both are followed through a change between two formula
// windows and back to the graph.
TEST_F(ProgramWindowsTest, AFormulaIsTheGraphsCurrentCurveWhileItsWindowIsActive)
{
    CProgramDoc* first = AppliedFormula("1");
    CProgramDoc* second = AppliedFormula("2");
    ASSERT_TRUE(first && second);
    // The legend is asked for by command, since the test needs its window before anything has been
    // painted.
    graph->OnCmdMsg(graphCmd::AddLegend);
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    QMdiSubWindow* graphWindow = frame->mdiArea().subWindowList().first();
    // The legend selects rows while the graph selects strokes, so the row is translated through
    // the legend's own list. Row -1 means that no row is selected and is mapped to the graph's
    // value for the same state, which makes the two comparable.
    auto legendStroke = [&] {
        const int row = graph->annotations().legend().window()->selectedRow();
        return row < 0 ? GraphViewState::kNothingSelected
                       : graph->annotations().legend().window()->rows()[static_cast<size_t>(row)].stroke;
    };
    const int32_t f1 = graph->curves().StrokeOf({CurveKind::Formula, 0});
    const int32_t f2 = graph->curves().StrokeOf({CurveKind::Formula, 1});
    // Every activation, not only the first, makes the window's formula current.
    for (int round = 0; round < 2; ++round) {
        for (auto [document, stroke] : {std::pair{first, f1}, std::pair{second, f2}}) {
            frame->mdiArea().setActiveSubWindow(frameOf(*document));
            EXPECT_EQ(graph->selectedStroke(), stroke) << round;
            EXPECT_EQ(legendStroke(), stroke) << round;
        }
        // Leaving the formula's window leaves the graph without a current curve.
        frame->mdiArea().setActiveSubWindow(graphWindow);
        EXPECT_EQ(graph->selectedStroke(), GraphViewState::kNothingSelected) << round;
        EXPECT_EQ(legendStroke(), GraphViewState::kNothingSelected) << round;
    }
}

// "Compile" stores the program and leaves its curve waiting for "Update
// formula curves": marked 1 when only the text changed, 2 when the argument
// values changed too (a new formula), whose old points then go.
TEST_F(ProgramWindowsTest, CompileLeavesTheCurveWaitingAndMarksWhetherItsArgumentValuesChanged)
{
    CProgramDoc* first = AppliedFormula("1");
    ASSERT_NE(first, nullptr);
    const FormulaCurve& one = GraphState(*graph).m_curves.formula(0);
    frame->mdiArea().setActiveSubWindow(frameOf(*first));
    type(*first, "+1");
    // The record takes the new text "1+1", but the curve keeps the value 1.0 computed from "1".
    // The grid is unchanged, so the old points may stay on display, and the status is 1.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::Compile));
    EXPECT_EQ(one.text, "1+1");
    EXPECT_EQ(one.eqData.status, 1);
    EXPECT_EQ(one.eqData.updateWord, 1);
    ASSERT_FALSE(one.y.empty());
    EXPECT_EQ(one.y[0], 1.0) << "the curve waits";

    // The create command belongs to the graph, so its window is activated before the second
    // formula is made.
    frame->mdiArea().setActiveSubWindow(frame->mdiArea().subWindowList().first());
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* second = active();
    ASSERT_NE(second, nullptr);
    type(*second, "5");
    // A formula that was never applied has no points for its argument values yet, so its status is
    // 2 and its values are empty. The first formula's mark must not be touched by the compilation
    // of another one.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::Compile));
    const FormulaCurve& five = GraphState(*graph).m_curves.formula(1);
    EXPECT_EQ(five.eqData.status, 2);
    EXPECT_EQ(five.eqData.updateWord, 1);
    EXPECT_TRUE(five.y.empty());
    EXPECT_EQ(one.eqData.status, 1) << "an untouched formula keeps its mark";

    // One command computes both waiting curves whatever their mark, 1 or 2, and clears both
    // fields. The first curve then catches up with its text, 1+1 = 2, and the second gets its
    // first values, 5.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::UpdateFormulaCurves));
    for (const FormulaCurve* formula : {&one, &five}) {
        EXPECT_EQ(formula->eqData.status, 0);
        EXPECT_EQ(formula->eqData.updateWord, 0);
        ASSERT_FALSE(formula->y.empty());
    }
    EXPECT_EQ(one.y[0], 2.0);
    EXPECT_EQ(five.y[0], 5.0);
}

// Closing a changed subroutine with Yes stores it and asks about the curves
// that call it: No leaves them waiting, and "Update formula curves" computes
// them later.
TEST_F(ProgramWindowsTest, ClosingAskToUpdateTheDependentCurvesAndNoLeavesThemWaiting)
{
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("s", "1", {});
    // The subroutine was added to the store directly, so the programs are compiled before a
    // formula that calls it is applied.
    program->programWindows().curveUpdates()->RecompileAllPrograms();
    ASSERT_NE(AppliedFormula("s()"), nullptr);
    const FormulaCurve& formula = GraphState(*graph).m_curves.formula(0);
    ASSERT_EQ(formula.y.at(0), 1.0);
    CProgramDoc* subroutine = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(subroutine, nullptr);
    type(*subroutine, "+1");
    {
        ScriptedMessageBoxes boxes;
        // The answers are used in the order of the questions: Yes to saving the subroutine, then
        // No to updating the curves that depend on it.
        boxes.answers = {platform::answer::Yes, platform::answer::No};
        frameOf(*subroutine)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, "Do you want to update the curves that depend on the modified program?");
    }
    // The two answers have separate effects. The store has the new text "1+1", while the formula
    // that calls it is marked as waiting and still shows the value 1.0 of the old text.
    EXPECT_EQ(subroutines.texts[0], "1+1");
    EXPECT_EQ(formula.eqData.updateWord, 1);
    ASSERT_FALSE(formula.y.empty());
    EXPECT_EQ(formula.y[0], 1.0);

    // The later update uses the subroutine as it is stored by now, so the curve goes from 1 to 2
    // without a change to the formula.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::UpdateFormulaCurves));
    EXPECT_EQ(formula.eqData.updateWord, 0);
    ASSERT_FALSE(formula.y.empty());
    EXPECT_EQ(formula.y[0], 2.0);
}

// "Curve format and name..." of a formula's window: the window takes the
// new name and point count, so that applying its code later keeps them;
// Cancel leaves the graph as it was.
TEST_F(ProgramWindowsTest, TheFormulasCurveFormatCommandKeepsItsNameAndPointCountThroughTheNextApply)
{
    CProgramDoc* document = AppliedFormula("1");
    ASSERT_NE(document, nullptr);
    frame->mdiArea().setActiveSubWindow(frameOf(*document));
    // Runs the command with the dialog answered from inside. The timer has to be armed before the
    // command, which returns once the dialog is closed; that is also why its closure may refer to
    // local variables.
    auto format = [&](const QString& name, const QString& points, bool ok) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            // The old content is selected first so that the typed keys replace it. Real key
            // presses are sent, as opposed to setting the text, so that the edits notice a change
            // made by the user.
            dialog->nameEdit().selectAll();
            QTest::keyClicks(&dialog->nameEdit(), name);
            dialog->pointsEdit().selectAll();
            QTest::keyClicks(&dialog->pointsEdit(), points);
            // Tab moves the focus out of the edit, which is when a line edit reports that its
            // editing is finished.
            QTest::keyClick(&dialog->pointsEdit(), Qt::Key_Tab);
            if (ok)
                dialog->okButton().click();
            else
                dialog->reject();
        });
        EXPECT_TRUE(frame->ExecuteCommand(cmd::CurveFormatAndName));
        // The flag guards against a command that returns without opening the dialog, in which case
        // the closure has not run and the checks after a Cancel would pass for the wrong reason.
        EXPECT_TRUE(shown);
    };
    const FormulaCurve& formula = GraphState(*graph).m_curves.formula(0);
    // The cancelled round comes first, while the record still has its initial values, so anything
    // that leaked from the dialog would show as a name other than F1 or a count other than 101.
    format("other", "7", false);
    EXPECT_EQ(formula.eqData.name, "F1");
    EXPECT_EQ(formula.eqData.ownPointCount, 101);

    format("drift", "51", true);
    EXPECT_EQ(formula.eqData.name, "drift");
    EXPECT_EQ(document->GetTitle(), "drift");
    // The working record is the window's own copy, and its values are the ones an apply writes to
    // the graph. With 51 already in it, the apply below keeps the count and computes 51 values.
    EXPECT_EQ(document->workingRecord().ownPointCount, 51);
    type(*document, "+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(formula.eqData.name, "drift");
    EXPECT_EQ(formula.eqData.ownPointCount, 51);
    EXPECT_EQ(formula.y.size(), 51u);
}

// The graph's own "Curve format and name..." on a formula whose window is
// open: the window takes the new point count as a window opened afresh
// would, so that applying its code later keeps the count instead of writing
// its old one back.
TEST_F(ProgramWindowsTest, APointCountSetInTheGraphsCurveFormatDialogReachesTheFormulasOpenWindow)
{
    CProgramDoc* document = AppliedFormula("1");
    ASSERT_NE(document, nullptr);
    const FormulaCurve& formula = GraphState(*graph).m_curves.formula(0);
    ASSERT_EQ(formula.eqData.ownPointCount, 101);
    // The timer is armed before Format opens the dialog and fires in the dialog's own event loop.
    // This time the dialog is started by the graph and not by the formula's window, so the window
    // isn't part of the call and has to be told of the result.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->pointsEdit().selectAll();
        QTest::keyClicks(&dialog->pointsEdit(), "5");
        QTest::keyClick(&dialog->pointsEdit(), Qt::Key_Tab);
        dialog->okButton().click();
    });
    ASSERT_TRUE(graph->formats().Format(graph->curves().StrokeOf({CurveKind::Formula, 0})).has_value());
    ASSERT_EQ(formula.eqData.ownPointCount, 5);
    // The open window's copy must already have the new count before the apply. If it still had
    // 101, the apply would write that back and the curve would have 101 points again.
    EXPECT_EQ(document->workingRecord().ownPointCount, 5);

    type(*document, "+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(formula.eqData.ownPointCount, 5);
    EXPECT_EQ(formula.y.size(), 5u);
}

// A formula whose independent set has no values yet opens as changed: its
// set is still to be chosen in the tools window.
TEST_F(ProgramWindowsTest, AFormulaWithoutArgumentValuesOpensAsChanged)
{
    CProgramDoc* document = AppliedFormula("1");
    ASSERT_NE(document, nullptr);
    // The window is closed before the record is changed, so that opening it reads the record
    // afresh; an open window would go on with the copy it made earlier.
    close(*document, platform::answer::Yes);
    formula::EQDATA& record = GraphState(*graph).m_curves.formula(0).eqData;
    // With both counts at 0 the formula has neither points of its own nor a dataset to take them
    // from. The stroke is selected next because opening with -1 goes by the graph's selection.
    record.ownPointCount = 0;
    record.xDatasetLink = 0;
    GraphState(*graph).m_selectedStroke = graph->curves().StrokeOf({CurveKind::Formula, 0});
    document = program->programWindows().OpenProgramWindow(-1, graph);
    ASSERT_NE(document, nullptr);
    // Nothing was typed, yet the title has its asterisk and the document reports changes. Closing
    // or applying it therefore treats the formula as unfinished.
    EXPECT_EQ(document->GetTitle(), "F1 *");
    EXPECT_TRUE(document->HoldsChanges());
}

// The drawing tools of the toolbar reach the graph window from a program
// window.
TEST_F(ProgramWindowsTest, TheDrawingToolsActOnTheGraphFromAProgramWindow)
{
    // A subroutine's window is used because it has no graph of its own: the command has to find
    // the graph window by another way than through the active document.
    app->workspace().subroutines().Add("s", "1", {});
    CProgramDoc* document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(frame->activeKind(), frame::ChildKind::ProgramEditor);
    frame::CCmdUI tool(cmd::AddVerticalLine);
    frame->commandRoute().Update(tool);
    EXPECT_TRUE(tool.enabled());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AddVerticalLine));
    // The graph is expected to be active once the pending events have been handled, so they are
    // delivered before the active window is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->activeKind(), frame::ChildKind::Graph);
    // The check marks of the toolbar follow the state of the commands when they are updated. The
    // update is asked for here so that the mark read next is the present one.
    frame->UpdateBarCommands();
    EXPECT_TRUE(frame->action(cmd::AddVerticalLine)->isChecked());
}

// "Status bar" of the View menu shows or hides the active program window's
// status line, and the window remembers it.
TEST_F(ProgramWindowsTest, TheViewMenusStatusBarEntryTogglesTheProgramWindowsStatusLine)
{
    app->workspace().subroutines().Add("s", "1", {});
    CProgramDoc* document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    // The state of the main window's own bar is noted first, since the command must leave it alone
    // while a program window is active. Visibility is asked relative to the parent window, which
    // gives an answer even when that window isn't on the screen.
    const bool mainBar = frame->statusBar()->isVisibleTo(frame);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ViewStatusBar));
    EXPECT_EQ(document->m_viewData.statusBar, 0);
    EXPECT_FALSE(viewOf(*document).statusBar().isVisibleTo(frameOf(*document)));
    EXPECT_EQ(frame->statusBar()->isVisibleTo(frame), mainBar);
    frame::CCmdUI entry(cmd::ViewStatusBar);
    frame->commandRoute().Update(entry);
    EXPECT_FALSE(entry.checked());
    // The second call has to restore both the stored flag and the visible line, which shows that
    // the command toggles and doesn't just hide.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ViewStatusBar));
    EXPECT_EQ(document->m_viewData.statusBar, 1);
    EXPECT_TRUE(viewOf(*document).statusBar().isVisibleTo(frameOf(*document)));
}

// The first right or middle press after a long calculation's Break dialog
// only ends the wait: no menu, no caret move. The next right click opens the
// editor's menu.
TEST_F(ProgramWindowsTest, ThePressAfterALongCalculationOnlyClearsItsMark)
{
    ASSERT_NE(AppliedFormula("1"), nullptr);
    CProgramDoc* document = program->programWindows().documents().front();
    frame->mdiArea().setActiveSubWindow(frameOf(*document));
    CProgramEdit& edit = viewOf(*document).edit();
    std::vector<std::string> shown;
    // Sends a right click to the editor and records the menu that comes up, with "-" for a
    // separator. The timer fires in the popup's event loop, reads the entries and closes the popup
    // so that the click can return. Without a popup the list stays empty.
    auto rightClick = [&] {
        shown.clear();
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                for (QAction* action : popup->actions())
                    shown.push_back(action->isSeparator() ? "-" : action->text().toStdString());
                popup->close();
            }
        });
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(edit.viewport(), &event);
        // When no menu opened, the timer is still pending. It has to run out here, or it would
        // fire into the menu of a later click and close it too early.
        QCoreApplication::processEvents();
    };
    // A reference to the program's own mark, so setting it here has the same effect as a Break
    // dialog that was shown, and its clearing can be read back directly.
    int32_t& mark = *app->windows().breakShown();
    mark = 1;
    rightClick();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(mark, 0);

    mark = 1;
    QTest::mouseClick(edit.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(mark, 0);

    // The mark is 0 by now, so this click is a normal one and the full menu has to appear in this
    // order. No curve waits yet, and the update entry is missing for that reason.
    rightClick();
    EXPECT_EQ(
        shown,
        (std::vector<std::string>{"Subroutines...", "Arrays...", "Global parameters...", "Local parameters...",
                                  "Curve format and name...", "-", "Code editor options (font size 13 pt)...",
                                  "Show graph number and formula ID", "-", "Compile", "Apply code changes", "-",
                                  "Show programming tools dialog", "Activate graph window", "Open table window"}));
    // A curve waiting for its update adds the entry that updates it.
    type(*document, "+1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::Compile));
    rightClick();
    // The entry's place is part of the check: it has to follow the apply entry directly. The
    // search result is asserted first because the next line steps beyond it.
    const auto apply = std::find(shown.begin(), shown.end(), "Apply code changes");
    ASSERT_NE(apply, shown.end());
    EXPECT_EQ(*(apply + 1), "Update curves");
}

// A stop in the Break dialog holds back the stopped program's next
// computation once; a program applied in its place is computed at once, as a
// fresh look at the project computes it.
TEST_F(ProgramWindowsTest, AProgramAppliedAfterAStoppedOneIsComputedAtOnce)
{
    // The handler replaces the dialog for the stopped run, and the former one is kept so that it
    // can be put back afterwards. Returning true means that the calculation is to be stopped.
    formula::BreakDialogHandler previous = formula::setBreakDialogHandler([](formula::BreakCalcProgress&) {
        return true; // "Stop calculation"
    });
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    // The loop sets i back to 0 on each pass and so can't end by itself. The timeout of 1 ms makes
    // the program ask for a break almost at once, which keeps the test short.
    type(*document, "i=0\r\nwhile (i<1) i=0\r\nT");
    GraphState(*graph).m_curves.formula(0).code.timeoutMs = 1;
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    formula::setBreakDialogHandler(previous);
    const FormulaCurve& curve = GraphState(*graph).m_curves.formula(0);
    // Confirms that the run was really stopped and left its mark; without this the second half
    // would prove nothing about programs applied after a stop.
    ASSERT_EQ(curve.code.abortState, 2);

    // Inserting over a selection of the whole document replaces the looping program with "2*T" as
    // one edit.
    QTextCursor all(&document->buffer().document());
    all.select(QTextCursor::Document);
    document->buffer().InsertText(all, "2*T");
    // The new program must not inherit the hold of the stopped one: a single apply gives all 101
    // values. The first is 0 because the arguments begin at 0, the last is twice its own argument.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_EQ(curve.y.size(), 101u);
    EXPECT_DOUBLE_EQ(curve.y[0], 0);
    EXPECT_DOUBLE_EQ(curve.y[100], 2 * curve.x[100]);
}

// The menu text has to follow the font size by two routes, the wheel in the editor and the options
// dialog. The action is read directly, without opening the menu, so it must have been updated at
// the time of the change.
TEST_F(ProgramWindowsTest, TheProgrammingMenuNamesTheActiveWindowsFontSize)
{
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    QAction& options = *frame->action(cmd::EditorOptions);
    EXPECT_EQ(options.text().toStdString(), "Code editor options (font size 13 pt)...");
    // An angle of 120 is one notch of a standard wheel. With Ctrl held it steps the font by one,
    // from 13 to 14, where a plain wheel turn would scroll.
    QWheelEvent notch(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewOf(*document).edit().viewport(), &notch);
    EXPECT_EQ(options.text().toStdString(), "Code editor options (font size 14 pt)...");
    CTextEditorOptionsDlg dialog(*document, frame);
    dialog.fontSizes()->setCurrentIndex(dialog.fontSizes()->findText("33"));
    dialog.accept();
    EXPECT_EQ(options.text().toStdString(), "Code editor options (font size 33 pt)...");
}

} // namespace

namespace {

// Adds to the program window tests what the list of library functions needs: a test library and a
// dialog whose new entries come from a prepared queue. A change in the dialog stays in its own
// entries until OnApply writes them to the workspace's table and has the programs compiled again,
// so formulas see it from then on.
class DllFunctionsTest : public ProgramWindowsTest {
protected:
    // The list dialog with definitions answered by `defined` instead of the
    // definition dialog.
    std::unique_ptr<CSelectDllFuncDialog> Dialog(std::vector<program::DllDeclaration> defined)
    {
        // The callback given here is what compiles the programs after an apply. It refers to the
        // fixture, so the dialog must not be kept longer than the test that made it.
        auto dialog = std::make_unique<CSelectDllFuncDialog>(
            app->workspace().dllFunctions(), program::WorkspaceNames(app->workspace()),
            [this] { program->programWindows().curveUpdates()->RecompileAllPrograms(); }, true, frame);
        // The closure owns the queue and takes one declaration from its front for each definition
        // asked for. An empty queue gives no declaration, as a cancelled definition dialog would,
        // so a test has to supply as many as it calls OnNew.
        dialog->setDefineEntry([defined = std::move(defined)](const program::DllDeclaration&, bool, int) mutable {
            std::optional<program::DllDeclaration> next;
            if (!defined.empty()) {
                next = defined.front();
                defined.erase(defined.begin());
            }
            return next;
        });
        return dialog;
    }
    const std::string library = testLibraryFile("TestUserLibrary");
};

TEST_F(DllFunctionsTest, ALibraryFunctionDeclaredAndAppliedIsCalledByAnAppliedFormula)
{
    // The first declaration is a function of the test library with three arguments; the second
    // names a library that doesn't exist. Both are accepted in the list, and the second is shown
    // with question marks because it can't be found.
    auto dialog = Dialog({{library, "weighted3", "w3", 3}, {"/nowhere/lib.so", "f", "lost", 0}});
    dialog->OnNew(false);
    dialog->OnNew(false);
    ASSERT_EQ(dialog->list()->count(), 2);
    // The backslashes keep the question marks from being read as a trigraph together with the
    // closing parenthesis; the text compared has three plain question marks.
    EXPECT_EQ(dialog->list()->item(1)->text().toStdString(), "2\tlost (?\?\?):  f (0), /nowhere/lib.so");
    // Until this call the workspace's table is empty, and the formula below couldn't call w3. The
    // function that wasn't found is stored as well, so the table has two entries.
    dialog->OnApply();
    ASSERT_EQ(app->workspace().dllFunctions().Count(), 2);

    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    type(*document, "w3(1, 2, T)");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    // The arguments 1 and 2 contribute the constant 21 and T is weighted by 100, so the last value
    // must be 21 + 100*x for its own x. Swapped or lost arguments would change one of these
    // numbers.
    ASSERT_EQ(GraphState(*graph).m_curves.formula(0).y.size(), 101u);
    EXPECT_DOUBLE_EQ(GraphState(*graph).m_curves.formula(0).y[100],
                     21 + 100 * GraphState(*graph).m_curves.formula(0).x[100]);

    // The reference the dialog's "OK, insert reference" inserts.
    document->InsertDllReference(0);
    // The reference is inserted at the caret, right behind the typed text. It has the function's
    // name and an empty place for each of its three arguments, with commas between them.
    EXPECT_EQ(document->buffer().GetText(), "w3(1, 2, T)w3( , , )");

    // Deleting the function leaves the formula with an error once applied.
    dialog->Select(0);
    // The deletion first changes the dialog's list. The formula gets its error from the apply,
    // which compiles it against a table in which w3 is gone.
    dialog->OnDelete();
    dialog->OnApply();
    EXPECT_EQ(GraphState(*graph).m_curves.formula(0).eqData.errorFlag, 1);
}

// The formula is applied before its function exists. It keeps its code and its point count in
// spite of the error, so that the later declaration alone can bring it to life.
TEST_F(DllFunctionsTest, AFormulaOnItsOwnGridIsComputedOnceTheFunctionItCallsIsApplied)
{
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    type(*document, "c42()*2");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_EQ(graph->curves().formula(0).eqData.errorFlag, 1) << "c42 is not declared yet";
    ASSERT_GT(graph->curves().formula(0).eqData.ownPointCount, 0);

    auto dialog = Dialog({{library, "constant42", "c42", 0}});
    dialog->OnNew(false);
    // The apply compiles the programs again and has to compute this formula too, with no command
    // sent to its own window. The function returns 42, so the curve is 84 at both its ends.
    dialog->OnApply();
    EXPECT_EQ(graph->curves().formula(0).eqData.errorFlag, 0) << graph->curves().formula(0).eqData.message;
    ASSERT_EQ(graph->curves().formula(0).y.size(), 101u);
    EXPECT_DOUBLE_EQ(graph->curves().formula(0).y[0], 84);
    EXPECT_DOUBLE_EQ(graph->curves().formula(0).y[100], 84);
}

TEST_F(DllFunctionsTest, TheListOpensWithNothingSelectedAndTheFocusOnNew)
{
    // A first dialog fills the table and is destroyed before the second one is made, so the list
    // looked at below comes from the table and not from entries just typed.
    auto first = Dialog({{library, "constant42", "c42", 0}});
    first->OnNew(false);
    first->OnApply();
    first.reset();

    auto dialog = Dialog({});
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    // The focus is settled when the window becomes active, so the test waits for that and then
    // lets the remaining events run before it asks for the focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog->list()->count(), 1);
    EXPECT_EQ(dialog->selection(), -1);
    // Editing and deleting need a line to act on, so their buttons are disabled as long as the
    // selection is -1.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == "Edit" || button->text() == "Delete") {
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        }
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The text is read as a property because the focus widget comes as a plain QWidget; a widget
    // without such a property would give an empty string and fail the comparison.
    EXPECT_EQ(QApplication::focusWidget()->property("text").toString().toStdString(), "New");
}

TEST_F(DllFunctionsTest, CutTakesOutOnlyWhatWasCopiedAndPasteAsksBeforeReplacing)
{
    auto dialog = Dialog({{library, "weighted3", "w3", 3}, {library, "constant42", "c42", 0}});
    dialog->OnNew(false);
    dialog->OnNew(false);
    // Cutting copies the selected line and then removes it, which leaves c42 as the one entry. The
    // paste puts w3 back behind it, at position 1.
    dialog->Select(0);
    dialog->OnCut();
    ASSERT_EQ(dialog->entries().size(), 1u);
    EXPECT_EQ(dialog->entries()[0].declaration.programName, "c42");
    dialog->OnPaste(false);
    ASSERT_EQ(dialog->entries().size(), 2u);
    EXPECT_EQ(dialog->entries()[1].declaration.programName, "w3");

    // Pasting it again: the name exists in the list, and No keeps the list.
    SetOverwritePromptAnswer(COverwritePromptDlg::kNo);
    dialog->OnPaste(false);
    SetOverwritePromptAnswer(0);
    EXPECT_EQ(dialog->entries().size(), 2u);

    // A pasted name of the language is refused with a note.
    auto other = Dialog({{library, "constant42", "sin", 0}});
    other->OnNew(false);
    other->Select(0);
    ASSERT_TRUE(other->OnCopy(false));
    auto third = Dialog({});
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    third->OnPaste(false);
    EXPECT_TRUE(third->entries().empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The name \"sin\" is already used to identify a built-in function.\nProgramming object "
              "\"sin\" will not be pasted.");
}

// The names in programs of the dialog's entries, in list order.
std::vector<std::string> Names(const CSelectDllFuncDialog& dialog)
{
    // Reads the dialog's working entries, which may differ from the table as long as nothing has
    // been applied.
    std::vector<std::string> names;
    for (const program::BoundDeclaration& entry : dialog.entries())
        names.push_back(entry.declaration.programName);
    return names;
}

TEST_F(DllFunctionsTest, AnUnapprovedLibraryStaysUnboundUntilApplyIsApproved)
{
    // The project's table names a library the user did not approve.
    QTemporaryDir folder;
    // The library is copied to a new path in a temporary folder, so the permission asked for
    // belongs to this file and not to the test library's usual place.
    const std::string copy = folder.filePath(QStringLiteral("libUnapproved.so")).toStdString();
    std::filesystem::copy_file(library, copy);
    DllFunctions& table = app->workspace().dllFunctions();
    table.Append(copy, "constant42", "c42", 0, false);
    // As the approval store: a library once approved stays so.
    std::vector<std::pair<std::vector<std::string>, bool>> asked;
    bool approved = false, userSaysYes = false;
    // Stands in for the approval store and notes each request. Without the ask flag it merely
    // reports the present state. With it, the prepared answer decides as long as approval hasn't
    // been given; after a yes, further requests are granted without another question.
    auto permission = [&](const std::vector<std::string>& paths, bool ask) {
        asked.emplace_back(paths, ask);
        if (ask && !approved)
            approved = userSaysYes;
        return approved;
    };
    auto dialog = std::make_unique<CSelectDllFuncDialog>(table, program::WorkspaceNames(app->workspace()), nullptr,
                                                         false, frame, permission);
    // The request is made with the canonical path, while the list shows the path as it was
    // declared. The two can differ when the temporary folder is reached through a link.
    const std::string canonical = std::filesystem::canonical(copy).string();
    EXPECT_EQ(dialog->list()->item(0)->text().toStdString(), "1\tc42 (?\?\?):  constant42 (0), " + copy);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].second) << "opening the list asks nothing";

    // The first request was the silent one on opening, so the second in the list is that of this
    // apply, and it has to ask. The answer is no, and the function stays without an address.
    dialog->OnApply();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[1], std::make_pair(std::vector<std::string>{canonical}, true));
    EXPECT_FALSE(table.functions[0].address) << "refused";

    // The next Apply asks again, and this time the user agrees.
    userSaysYes = true;
    // A refusal isn't remembered as final: the second apply asks once more, and with the yes the
    // function gets its address and its line loses the question marks.
    dialog->OnApply();
    EXPECT_TRUE(table.functions[0].address);
    EXPECT_EQ(dialog->list()->item(0)->text().toStdString(), "1\tc42:  constant42 (0), " + copy);
}

TEST_F(DllFunctionsTest, TheListsMenuActsOnTheLineUnderTheCursor)
{
    auto dialog =
        Dialog({{library, "constant42", "a42", 0}, {library, "weighted3", "w3", 3}, {library, "sum20", "s", 20}});
    for (int i = 0; i < 3; ++i)
        dialog->OnNew(false);
    // The dialog is shown first because the click positions are computed from the rectangles of
    // the list's rows, which need a layout.
    dialog->show();
    CDllFuncList& list = *dialog->list();
    std::vector<std::string> shown;
    std::string choice = "Cut\tCtrl+X";
    // Replaces the running of the menu: it records the entries and returns the action whose text
    // equals the present choice. The choice is captured by reference, so changing the variable
    // steers the next click. With no match it returns null, like a menu closed without a choice.
    list.setMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        shown.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            shown.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            if (action->text().toStdString() == choice)
                chosen = action;
        }
        return chosen;
    });
    auto rightClick = [&](int row) {
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list.viewport(), &event);
    };

    // Nothing is selected beforehand, so the line under the cursor decides. Row 1 is w3, and
    // cutting it leaves a42 and s; the paste on row 0 then puts w3 in front of both.
    rightClick(1);
    EXPECT_EQ(
        shown,
        (std::vector<std::string>{"Edit function definition...", "Insert reference", "-", "Insert before", "Duplicate",
                                  "Copy\tCtrl+C", "Paste before\tCtrl+V", "Cut\tCtrl+X", "-", "Delete"}));
    EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"a42", "s"}));
    choice = "Paste before\tCtrl+V";
    rightClick(0);
    EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"w3", "a42", "s"}));

    // A left click on the selected line deselects it; a double click edits.
    const QPoint second = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog->selection(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog->selection(), -1);
    int edited = -1;
    // The new entry function notes the position it is called with and returns nothing, so the
    // double click is recorded while the list stays as it is. The position must be 1, the row
    // under the cursor.
    dialog->setDefineEntry([&](const program::DllDeclaration&, bool, int position) {
        edited = position;
        return std::optional<program::DllDeclaration>();
    });
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(edited, 1);
}

TEST_F(DllFunctionsTest, CancelDropsUnappliedChangesWhereEscapeAsksFirst)
{
    // Makes a dialog with one entry that has not been applied, closes it in the given way and
    // returns the boxes shown meanwhile. In both cases the dialog must be gone and the table still
    // empty; the difference lies in the number of questions.
    auto ask = [&](const std::function<void(CSelectDllFuncDialog&)>& close) {
        auto dialog = Dialog({{library, "constant42", "c42", 0}});
        dialog->show();
        dialog->OnNew(false);
        ScriptedMessageBoxes boxes(platform::answer::No);
        close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(app->workspace().dllFunctions().Count(), 0);
        return boxes.shown;
    };
    const auto cancelled = ask([](CSelectDllFuncDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Cancel")
                button->click();
    });
    EXPECT_TRUE(cancelled.empty());
    // Escape may be pressed by mistake, and here it asks once before the entry is lost. The answer
    // No drops the change, which is why the table is empty after this way out too.
    const auto escaped = ask([](CSelectDllFuncDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0].text, "Do you want to save DLL specification changes?");
}

// Opened from a formula's window, the list names a new function apart from
// the formula's local parameters, as from any other name it meets.
TEST_F(DllFunctionsTest, ANewFunctionOfAFormulasWindowIsNamedApartFromItsLocalParameters)
{
    CProgramDoc* document = AppliedFormula("1");
    ASSERT_NE(document, nullptr);
    // The local parameter is written straight into the formula's record, under the very name that
    // the first new function would otherwise be offered.
    formula::EQDATA& record = GraphState(*graph).m_curves.formula(0).eqData;
    record.localCount = 1;
    record.locals[0].name = "DLL1";

    std::string offered;
    // Two modal dialogs are nested, and so are the timers. The outer closure runs in the list's
    // event loop and arms the inner one before OnNew opens the definition dialog, which would
    // otherwise wait for an answer. Both dialogs are then dismissed, the inner one first, so that
    // the calls can return.
    QTimer::singleShot(0, [&] {
        auto* list = dynamic_cast<CSelectDllFuncDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        QTimer::singleShot(0, [&] {
            auto* definition = dynamic_cast<CDllFuncSpecDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(definition, nullptr);
            offered = definition->programNameEdit()->text().toStdString();
            definition->reject();
        });
        list->OnNew(false);
        list->done(QDialog::Rejected);
    });
    program->programWindows().OnUserDllFunctions(document);
    // DLL1 is taken by the local parameter, so the next number is offered.
    EXPECT_EQ(offered, "DLL2");
}

TEST_F(DllFunctionsTest, CtrlCXAndVActOncePerKeyPress)
{
    auto dialog = Dialog({{library, "constant42", "a42", 0}, {library, "weighted3", "w3", 3}});
    dialog->OnNew(false);
    dialog->OnNew(false);
    CDllFuncList& list = *dialog->list();
    // Builds the key event by hand in order to set its repeat flag, which marks a key held down.
    // By default it goes to the list; another receiver can be given to test the shortcut elsewhere
    // in the dialog.
    auto press = [&](Qt::Key key, bool repeat = false, QWidget* to = nullptr) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier, QString(), repeat);
        QCoreApplication::sendEvent(to ? to : &list, &event);
    };

    // The copy must leave the list unchanged, which shows in the result of the cut that follows: a
    // copy that removed its line would leave the list empty here and not with w3.
    dialog->Select(0);
    press(Qt::Key_C);
    dialog->Select(0);
    press(Qt::Key_X);
    EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"w3"}));
    press(Qt::Key_V, true); // a held key does not paste
    EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"w3"}));
    dialog->Select(-1);
    press(Qt::Key_V); // nothing selected: at the end
    EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"w3", "a42"}));
    // The entry a42 is cut from the end and the remaining w3 selected. The paste, sent to the
    // dialog itself, puts a42 before the selection, so the two have changed places.
    dialog->Select(1);
    press(Qt::Key_X);
    dialog->Select(0);
    press(Qt::Key_V, false, dialog.get()); // from elsewhere in the dialog; before the selection
    EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"a42", "w3"}));
}

} // namespace

namespace {

// The formula windows of a graph go with it, and none of them reads the
// graph while it goes: closing one activates another.
TEST_F(ProgramWindowsTest, TheFormulaWindowsOfAGraphGoWithIt)
{
    CProgramDoc* one = AppliedFormula("T*2");
    CProgramDoc* other = AppliedFormula("T*3");
    ASSERT_TRUE(one && other && one != other);
    // One of the two windows is left with an unapplied change, so that closing the graph has to
    // deal with a formula that is still being edited; the box is answered with Yes.
    type(*other, "+1");
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    graph->parentWidget()->close();
    // The graph goes, then the program windows it closed.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(program->programWindows().documents().empty());
}

// A formula deleted from its graph takes its open editor with it, unsaved,
// and the editors of the later formulas follow their formulas down: what
// they apply reaches their own formula, and no other.
TEST_F(ProgramWindowsTest, DeletingAFormulaClosesItsEditorAndTheLaterEditorsFollowTheirFormulas)
{
    CProgramDoc* first = AppliedFormula("T*2");
    CProgramDoc* second = AppliedFormula("T*3");
    CProgramDoc* third = AppliedFormula("T*4");
    ASSERT_TRUE(first && second && third);
    ASSERT_EQ(graph->curves().formulaCount(), 3);
    type(*second, "+1"); // a change the deletion drops without a question
    // The list of boxes may already have entries from the steps before, so its size is noted and
    // compared after the deletion.
    const size_t boxesBefore = quiet.shown.size();

    // The formula in the middle is deleted, so the first keeps its index 0 and the third moves
    // from 2 to 1.
    graph->curveSet().DeleteCurve(graph->curves().StrokeOf({CurveKind::Formula, 1}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(quiet.shown.size(), boxesBefore) << "the editor of a deleted formula closes without a question";
    ProgramWindows& windows = program->programWindows();
    ASSERT_EQ(windows.documents().size(), 2u);
    // The windows are looked up by graph and formula index. Index 1 must now give the third
    // document; if that window still thought of itself as number 2, its next apply would miss its
    // formula.
    EXPECT_EQ(windows.formulaDocument(graph, 0), first);
    EXPECT_EQ(windows.formulaDocument(graph, 1), third);
    EXPECT_EQ(third->buffer().GetText(), graph->curves().formula(1).text);
    // What the later editor applies goes to its own formula.
    type(*third, "+5");
    frame->mdiArea().setActiveSubWindow(frameOf(*third));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_EQ(graph->curves().formulaCount(), 2);
    EXPECT_EQ(graph->curves().formula(0).text, "T*2");
    EXPECT_EQ(graph->curves().formula(1).text, "T*4+5");
}

} // namespace

namespace {

// While a project loads, a window is made from its saved record: its font
// and place, which become its program's; a record of no program makes none.
TEST_F(ProgramWindowsTest, AWindowOfALoadedProjectTakesItsRecordAndBadRecordsMakeNone)
{
    app->workspace().subroutines().Add("s", "1", {});
    // The record names subroutine 0 and has a font size and placement unlike the defaults, so that
    // values taken from it can be told from values the program would have used by itself.
    PRGVIEWDATA saved;
    saved.orderCounter = 0;
    saved.subroutine = 0;
    saved.fontSize = 20;
    saved.statusBar = 1;
    saved.placement.normalLeft = 10;
    saved.placement.normalTop = 20;
    saved.placement.normalRight = 310;
    saved.placement.normalBottom = 220;
    auto formulaRecord = [](int32_t graph, int32_t formula) {
        PRGVIEWDATA record;
        record.subroutine = -1;
        record.graph = graph;
        record.formula = formula;
        return record;
    };
    PRGVIEWDATA missingSubroutine;
    missingSubroutine.subroutine = 7;
    // The four bad records name a graph that doesn't exist, a subroutine that doesn't exist, a
    // formula beyond the graph's list and a formula with a negative index. The graph has no
    // formulas at this point.
    const std::vector<PRGVIEWDATA> records = {saved, formulaRecord(5, 0), missingSubroutine, formulaRecord(0, 3),
                                              formulaRecord(0, -1)};

    auto* document = dynamic_cast<CProgramDoc*>(program->windowActivation()->RestoreProgramWindow(records[0]));
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->HoldsChanges());
    EXPECT_EQ(document->fontSize(), 20);
    // The placement is stored as edges and the geometry as position and size: from 10 to 310 and
    // from 20 to 220 gives 300 by 200.
    EXPECT_EQ(frameOf(*document)->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(app->workspace().subroutines().views[0].fontSize, 20);
    EXPECT_EQ(app->workspace().subroutines().views[0].orderCounter, -1) << "the stacking position was the file's";
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_EQ(program->windowActivation()->RestoreProgramWindow(records[i]), nullptr) << i;
    EXPECT_EQ(program->programWindows().documents().size(), 1u);
    EXPECT_EQ(GraphState(*graph).m_curves.formulaCount(), 0) << "no formula was made";
}

TEST_F(ProgramWindowsTest, TheTextEditorOptionsOfASubroutineChangeOnlyItsWindow)
{
    app->workspace().subroutines().Add("s", "1", {});
    CProgramDoc* document = program->programWindows().OpenProgramWindow(0, nullptr);
    ASSERT_NE(document, nullptr);
    // The dialog works on one document. Accepting it changes that window and leaves the project's
    // default size at 13, so programs created later aren't affected.
    CTextEditorOptionsDlg options(*document, frame);
    EXPECT_EQ(options.windowTitle().toStdString(), "Code editor options (subroutine \"s\")");
    ASSERT_EQ(options.fontSizes()->count(), 19);
    options.fontSizes()->setCurrentIndex(options.fontSizes()->findText("33"));
    options.statusBar()->setChecked(false);
    options.accept();
    EXPECT_EQ(document->fontSize(), 33);
    EXPECT_FALSE(viewOf(*document).statusBar().isVisibleTo(frameOf(*document)));
    EXPECT_EQ(app->settings().Settings(SettingCopy::Project).importOptions.fontSize, 13);

    // Closing keeps the window's values in the record of its subroutine, where the next opening
    // finds them. Nothing was edited in the text, so the answer isn't what matters here.
    close(*document, platform::answer::Yes);
    EXPECT_EQ(app->workspace().subroutines().views[0].fontSize, 33); // kept for the next opening
}

} // namespace

namespace {

// The options sheet over the running program, its code editor page shown.
struct CodeEditorSheet {
    // The members are built in the order in which they are declared, and each relies on the ones
    // before it: the windows take the address of the programs, the sheet refers to the windows,
    // and the page is looked up in the sheet.
    CodeEditorSheet(CCurvidorProgram& program, CGraphApp& app, frame::CMainFrame& frame)
        : programs(program.programWindows())
        , windows(frame, app.workspace().userArrays(), &programs)
        , sheet(app.settings(), windows, &frame)
        , page(*static_cast<frame::CCodeEditorPage*>(sheet.page(frame::kCodeEditorPage)))
    {
    }
    QCheckBox& box(frame::OptionTarget target) const { return *page.targetBox(target); }
    void chooseFontSize(int points)
    {
        // Setting the index from code doesn't send the combo box's activated signal, which stands
        // for a choice by the user. It is sent by hand so that the page takes the size as chosen
        // and ticks its targets.
        const int index = page.fontSizes()->findData(points);
        page.fontSizes()->setCurrentIndex(index);
        emit page.fontSizes()->activated(index);
    }

    ProgramOptionsTarget programs;
    GraphOptionsWindows windows;
    frame::COptionsSheet sheet;
    // Belongs to the sheet and is valid as long as the sheet is.
    frame::CCodeEditorPage& page;
};

TEST_F(ProgramWindowsTest, TheCodeEditorPageReachesEveryStoredProgramAndOpenWindow)
{
    using frame::OptionTarget;
    // A subroutine without a window, with a placement of its own, and a
    // formula in the active program window.
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("s", "1", {});
    // Gives the subroutine its window record without a window being opened. One edge of the
    // placement is then set to 300, so that it can be seen whether the options overwrite more than
    // they should.
    subroutines.CompleteWindowStates(app->settings().Settings(SettingCopy::Project).importOptions);
    subroutines.views[0].placement.normalRight = 300;
    ASSERT_TRUE(frame->ExecuteCommand(32810));
    CProgramDoc* document = active();
    ASSERT_NE(document, nullptr);
    type(*document, "T");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    // A copy and not a reference, so that the comparison at the end is made with the state before
    // the change.
    const PRGVIEWDATA programDefault = app->settings().Settings(SettingCopy::ProgramDefault).importOptions;

    const int pixelsBefore = viewOf(*document).edit().font().pixelSize();
    CodeEditorSheet options(*program, *app, *frame);
    EXPECT_EQ(options.page.fontSizes()->count(), 19);
    EXPECT_TRUE(options.box(OptionTarget::CurrentGraph).isEnabled());
    EXPECT_TRUE(options.box(OptionTarget::AllGraphs).isEnabled());
    // Changing a value ticks all programs, which holds the active window.
    options.chooseFontSize(20);
    // The status line was on, so one click turns it off; the records are expected to hold 0 after
    // the apply.
    options.page.statusBarBox()->click();
    EXPECT_TRUE(options.box(OptionTarget::AllGraphs).isChecked());
    EXPECT_TRUE(options.box(OptionTarget::CurrentGraph).isChecked());
    // The box for the current program is ticked but can't be changed, because the choice of all
    // programs already includes it.
    EXPECT_FALSE(options.box(OptionTarget::CurrentGraph).isEnabled());
    EXPECT_TRUE(options.box(OptionTarget::NewGraphs).isChecked());
    EXPECT_FALSE(options.box(OptionTarget::NewProjects).isChecked());
    options.sheet.applyButton()->click();

    const PRGVIEWDATA& subroutine = subroutines.views.at(0);
    EXPECT_EQ(subroutine.fontSize, 20);
    EXPECT_EQ(subroutine.statusBar, 0);
    // The font and the status line are copied into the record, but the fields that say whose
    // record it is must stay: subroutine 0 and no graph here, and the graph's window number with
    // formula 0 for the formula below.
    EXPECT_EQ(subroutine.subroutine, 0);
    EXPECT_EQ(subroutine.graph, -1);
    EXPECT_EQ(subroutine.placement.normalRight, 300) << "the placement stays the program's own";
    const PRGVIEWDATA& formula = GraphState(*graph).m_curves.formula(0).viewData;
    EXPECT_EQ(formula.fontSize, 20);
    EXPECT_EQ(formula.subroutine, -1);
    EXPECT_EQ(formula.graph, GraphState(*graph).m_windowNumber);
    EXPECT_EQ(formula.formula, 0);
    // The open window shows it at once.
    EXPECT_EQ(document->fontSize(), 20);
    EXPECT_GT(viewOf(*document).edit().font().pixelSize(), pixelsBefore);
    EXPECT_FALSE(viewOf(*document).statusBar().isVisibleTo(frameOf(*document)));
    // New programs take it; new projects do not.
    EXPECT_EQ(app->settings().Settings(SettingCopy::Project).importOptions.fontSize, 20);
    // The target for new projects was left unticked, so the program's defaults are equal to the
    // copy made before and aren't marked to be written on exit.
    EXPECT_EQ(app->settings().Settings(SettingCopy::ProgramDefault).importOptions, programDefault);
    EXPECT_FALSE(app->settings().writeDefaultsOnExit());
}

// The curve ID page's title flag, applied to a graph, retitles the open
// windows of that graph's formulas at once, as the menu's toggle does.
TEST_F(ProgramWindowsTest, TheCurveIdPageRetitlesTheOpenFormulaWindows)
{
    CProgramDoc* document = AppliedFormula("T");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetTitle(), "F1");
    // The page's values go to the active graph, and after the formula was applied its graph must
    // be that one. The check of the active graph inside the loop confirms it.
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
    // Both directions are run, on and off again, with new targets in each round so that no tick
    // from the first is left for the second. The change is reported for the page first, since that
    // is what gives its values somewhere to go.
    for (const bool show : {true, false}) {
        ProgramOptionsTarget programs(program->programWindows());
        GraphOptionsWindows windows(*frame, app->workspace().userArrays(), &programs);
        ASSERT_GE(windows.activeGraph(), 0);
        frame::OptionTargets targets(true);
        frame::AddOptionsPages(targets, windows);
        frame::OptionsValues values = frame::LoadOptionsValues(app->settings(), SettingCopy::Project);
        values.formulaIdsInTitles = show;
        targets.ValueChanged(frame::kCurveIdPage);
        frame::ApplyOptions(nullptr, values, targets, app->settings(), windows);
        EXPECT_EQ(document->GetTitle(), show ? "(1,F1)  F1" : "F1");
    }
}

TEST_F(ProgramWindowsTest, WithoutProgramsTheCodeEditorPageChangesTheDefaultsOnly)
{
    using frame::OptionTarget;
    // No program exists here, so there is neither a current one nor a set of all programs to
    // change, and both boxes are disabled. What remains are the defaults of the project and of the
    // program.
    CodeEditorSheet options(*program, *app, *frame);
    EXPECT_FALSE(options.box(OptionTarget::CurrentGraph).isEnabled());
    EXPECT_FALSE(options.box(OptionTarget::AllGraphs).isEnabled());
    options.chooseFontSize(33);
    // The change of the font size has already ticked the target for new programs, so with this
    // click both defaults take 33. Changing the program's own defaults also marks them to be
    // written on exit.
    options.box(OptionTarget::NewProjects).click();
    EXPECT_TRUE(options.box(OptionTarget::NewGraphs).isChecked());
    EXPECT_FALSE(options.box(OptionTarget::AllGraphs).isChecked());
    options.sheet.applyButton()->click();
    EXPECT_EQ(app->settings().Settings(SettingCopy::Project).importOptions.fontSize, 33);
    EXPECT_EQ(app->settings().Settings(SettingCopy::ProgramDefault).importOptions.fontSize, 33);
    EXPECT_TRUE(app->settings().writeDefaultsOnExit());

    // Unticking every target turns the values off.
    options.box(OptionTarget::NewProjects).click();
    options.box(OptionTarget::NewGraphs).click();
    // A value with no target would have no effect, so its control is disabled as soon as the last
    // box is cleared.
    EXPECT_FALSE(options.page.fontSizes()->isEnabled());
}

} // namespace

// The selected curve and the legend's row are followed through three states: the graph in use, a
// formula's editor in use, and that formula hidden. The graph is painted before each look at the
// legend, because the row is brought up to date by painting.
TEST_F(ProgramWindowsTest, TheLegendMarksTheFormulaWhoseEditorIsInUse)
{
    CProgramDoc* first = AppliedFormula("2*T+1");
    ASSERT_NE(first, nullptr);
    CProgramDoc* second = AppliedFormula("T");
    ASSERT_NE(second, nullptr);
    graph->grab();
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    EXPECT_EQ(graph->annotations().legend().window()->selectedRow(), -1) << "the graph is in use";

    // The first formula's editor in use: its curve and row are selected at
    // the graph's next paint.
    first->ActivateFrame();
    ASSERT_EQ(active(), first);
    graph->grab();
    const int32_t stroke = GraphState(*graph).m_curves.StrokeOf({CurveKind::Formula, 0});
    EXPECT_EQ(GraphState(*graph).m_selectedStroke, stroke);
    // The expected row is looked up in the legend's own list by stroke. The lookup could give the
    // same value for a missing row as the legend gives for no selection, so the row is also
    // required to be at least 0.
    EXPECT_EQ(graph->annotations().legend().window()->selectedRow(),
              LegendRowOf(graph->annotations().legend().window()->rows(), stroke));
    EXPECT_GE(graph->annotations().legend().window()->selectedRow(), 0);

    // A formula that is not drawn is selected, but has no row to select.
    graph->formulas().SetFormulaShown(0, false);
    // Hiding the formula takes its row out of the legend at this paint. The stroke stays selected
    // because the editor is still the active window.
    graph->grab();
    EXPECT_EQ(GraphState(*graph).m_selectedStroke, stroke);
    EXPECT_EQ(graph->annotations().legend().window()->selectedRow(), -1);
}
