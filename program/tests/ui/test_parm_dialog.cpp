// The "Parameter values" dialog over a real project's global parameters and
// over fake ports, its editing dialog and the value format dialog.
#include "program/ui/GlobalParametersCommand.h"
#include "program/ui/OverwritePromptDlg.h"
#include "program/ui/ParameterScope.h"
#include "program/ui/ParmDialog.h"
#include "program/ui/ProgramWindows.h"

#include "core/GraphApp.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"
#include "frame/testing/TestApplication.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using formula::PARMDATA;

class ParmDialogTest : public ::testing::Test {
protected:
    // Widgets can't be created before the application object exists.
    void SetUp() override { testApplication(); }

    // A dialog whose editing dialog answers with `edits` in turn.
    std::unique_ptr<CParmDialog> MakeDialog(program::ParameterList list)
    {
        // The ports record what the dialog asks for in the fixture's members. `apply` counts its
        // calls and `storeExpressions` does not, so a test can tell which of the two delivered
        // appliedRows.
        CParmDialog::Ports ports;
        ports.apply = [this](program::ParameterList& applied) {
            // New rows take over their values before the rows are copied, so appliedRows holds the
            // state after applying.
            applied.TakeNewRowValues();
            appliedRows = applied.rows();
            ++applies;
        };
        ports.storeExpressions = [this](const program::ParameterList& kept) { appliedRows = kept.rows(); };
        ports.resetFitting = [this] { ++fitResets; };
        ports.valueFormat = [this] { return valueFormat; };
        ports.setValueFormat = [this](const std::string& format) { valueFormat = format; };
        auto dialog = std::make_unique<CParmDialog>(std::move(list), "Global parameters", ports, nullptr);
        dialog->setEditRow([this](int, PARMDATA& record) {
            // With no scripted answer left, the editing dialog behaves as if cancelled and the
            // record stays untouched.
            if (edits.empty())
                return static_cast<int>(CNewParmDialog::NothingChanged);
            // The binding holds a copy of the front element, so erasing that element on the next
            // line does not invalidate `result` or `edited`.
            auto [result, edited] = edits.front();
            edits.erase(edits.begin());
            record = edited;
            return result;
        });
        return dialog;
    }

    std::vector<std::pair<int, PARMDATA>> edits;
    std::vector<PARMDATA> appliedRows;
    std::string valueFormat = "%-.14g";
    int applies = 0;
    int fitResets = 0;
};

std::vector<PARMDATA> Rows(std::initializer_list<const char*> names)
{
    std::vector<PARMDATA> rows;
    for (const char* name : names)
        rows.push_back({name, 1.0, ""});
    return rows;
}

// The global parameters command of a project without windows, with the
// calculation of its expressions in no graph.
struct GlobalCommand {
    // The members are initialized in the order of their declaration: `command` and `calculation`
    // both use `windows`, which has to stay first.
    GlobalCommand(CGraphApp& app, std::function<void()> resetFitting = {})
        : windows({app.workspace(), app.formulas(), app.settings(), app.windows(), app.host(), nullptr, {}})
        , command(windows, app.fitting(), std::move(resetFitting))
        , calculation(app.formulas(), app.workspace(), program::CalculationHooks(windows, {}), false, {})
    {
    }
    // The ports keep a pointer to `calculation`, so this object must outlive the dialogs that use
    // them.
    CParmDialog::Ports ports() { return command.MakePorts(&calculation); }

    ProgramWindows windows;
    GlobalParametersCommand command;
    program::ParameterCalculation calculation;
};

// Compiles `text` as a formula of the project once; each Evaluate runs it.
struct ProjectFormula {
    ProjectFormula(CGraphApp& app, const std::string& text)
        : app(app)
    {
        // Compiled once, so a later Evaluate sees a changed parameter only if the new value was
        // written where this code already reads it. Names must exist in the project by now, which
        // is why the test applies "a" before it makes the formula.
        formula::CompileProgram(app.formulas(), text, &eq, &code, &graph, -1, 0);
        EXPECT_EQ(eq.errorFlag, 0) << eq.message;
    }
    double Evaluate()
    {
        formula::Evaluator evaluator(app.formulas());
        formula::EvalRequest request;
        request.code = &code;
        request.equation = &eq;
        request.graph = &graph;
        evaluator.Evaluate(request);
        return request.result;
    }

    CGraphApp& app;
    formula::EQDATA eq;
    formula::OPDATA code;
    const formula::FormulaGraph graph{false, 0};
};

} // namespace

TEST_F(ParmDialogTest, AppliedGlobalParametersReachTheCodeThatReadsThem)
{
    CGraphApp app;
    int resets = 0;
    GlobalCommand global(app, [&] { ++resets; });
    // The dialog edits a working list, not the project's parameters. The project changes when the
    // apply port runs.
    CParmDialog dialog(global.command.WorkingList(), "Global parameters", global.ports(), nullptr);
    dialog.setEditRow([](int, PARMDATA& record) {
        record = {"a", 2.0, "1+1"};
        return static_cast<int>(CNewParmDialog::AllChanged);
    });
    // OnNew asks the edit function for the new row, and AllChanged makes the dialog keep what was
    // written into the record.
    dialog.OnNew();
    EXPECT_EQ(app.workspace().globalParameters().Count(), 0); // nothing before Apply
    dialog.OnApply();

    const GlobalParameters& store = app.workspace().globalParameters();
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.parameters[0].name, "a");
    EXPECT_EQ(store.parameters[0].expression, "1+1");
    EXPECT_EQ(store.values[0], 2.0);
    ASSERT_EQ(app.fitting().state().globalParms.size(), 1u);
    // A new row's value, here 2, also becomes the start value for fitting. The later change to 3
    // leaves that start value alone.
    EXPECT_EQ(app.fitting().state().globalParms[0].initialValue, 2.0);
    EXPECT_EQ(resets, 1); // Apply of fitted parameters resets the fit
    EXPECT_EQ(dialog.listWidget()->item(0)->text(), QStringLiteral("1\ta = 2"));

    ProjectFormula formula(app, "a*3");
    EXPECT_EQ(formula.Evaluate(), 6.0);

    // A changed value with the same count reaches the compiled code in place.
    dialog.Select(0);
    dialog.setEditRow([](int, PARMDATA& record) {
        record.value = 3.0;
        return static_cast<int>(CNewParmDialog::NameOrValueChanged);
    });
    dialog.OnEdit();
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(resets, 2); // OK applies as Apply does, the fit reset with it
    // The formula was not compiled again: 3*3 = 9 comes from the code made when "a" was 2.
    EXPECT_EQ(formula.Evaluate(), 9.0);
    EXPECT_EQ(app.fitting().state().globalParms[0].initialValue, 2.0); // no longer a new row
}

TEST_F(ParmDialogTest, RowOperationsMarkTheDialogModified)
{
    ScriptedMessageBoxes boxes;
    auto dialog = MakeDialog(program::ParameterList(Rows({"a", "b", "c"}), false, true));
    EXPECT_FALSE(dialog->modified());

    // Insert before, then Cancel in the editing dialog: the list is as it was
    // but counts as changed.
    dialog->Select(1);
    // `edits` is empty, so the editing dialog reports no change and the inserted row is taken out
    // again, leaving "b" at index 1.
    dialog->OnInsertBefore();
    EXPECT_EQ(dialog->list().count(), 3);
    EXPECT_EQ(dialog->list().row(1).name, "b");
    EXPECT_TRUE(dialog->modified());

    dialog->Select(0);
    dialog->OnDuplicate();
    // The copy goes right behind its source under a free name and is selected. The rows after it
    // are numbered anew: "c" becomes the fourth.
    EXPECT_EQ(dialog->list().row(1).name, "a1");
    EXPECT_EQ(dialog->selection(), 1);
    EXPECT_EQ(dialog->listWidget()->item(3)->text(), QStringLiteral("4\tc = 1"));

    // The answer No keeps all four rows, the three original ones and the copy. Yes empties the
    // list and leaves no selection.
    boxes.answers = {platform::answer::No};
    dialog->OnDeleteAll();
    EXPECT_EQ(dialog->list().count(), 4);
    EXPECT_EQ(boxes.shown.back().text, "Do you want to delete all global parameters?");
    boxes.answers = {platform::answer::Yes};
    dialog->OnDeleteAll();
    EXPECT_EQ(dialog->list().count(), 0);
    EXPECT_EQ(dialog->selection(), -1);
}

TEST_F(ParmDialogTest, DeletingAVariedParameterResetsTheFit)
{
    std::vector<PARMFITDATA> fits(2);
    // Fit records run parallel to the rows, so this one belongs to "b". Once "a" is deleted, "b"
    // stands at row 0 and its record must have moved along, or the second deletion would not reset
    // the fit.
    fits[1].varied = 1;
    auto dialog = MakeDialog(program::ParameterList(Rows({"a", "b"}), false, true, fits));
    dialog->Select(0);
    dialog->OnDelete();
    EXPECT_EQ(fitResets, 0);
    EXPECT_EQ(dialog->selection(), 0); // the next row moved up into place
    dialog->OnDelete();
    EXPECT_EQ(fitResets, 1);
    EXPECT_EQ(dialog->selection(), -1);
}

TEST_F(ParmDialogTest, TheTwentyFirstLocalParameterIsRefused)
{
    ScriptedMessageBoxes boxes;
    std::vector<PARMDATA> rows;
    // Twenty rows are the limit itself, so each of the three ways to add a row must be refused
    // with a box of its own.
    for (int i = 0; i < 20; ++i)
        rows.push_back({"p" + std::to_string(i), 0.0, ""});
    auto dialog = MakeDialog(program::ParameterList(rows, true, false));
    // An answer is ready in case New should get as far as the editing dialog. A row added that way
    // would show in the count.
    edits = {{CNewParmDialog::NameOrValueChanged, {"q", 1.0, ""}}};
    dialog->OnNew();
    dialog->Select(3);
    dialog->OnDuplicate();
    dialog->OnInsertBefore();
    EXPECT_EQ(dialog->list().count(), 20);
    EXPECT_FALSE(dialog->modified());
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, "The number of local parameters can not exceed 20.");
}

TEST_F(ParmDialogTest, AnExpressionChangedOnlyInCaseIsStoredByOkWithoutApplying)
{
    std::vector<PARMDATA> rows = {{"a", 1.0, "b*2"}};
    auto dialog = MakeDialog(program::ParameterList(rows, false, false));
    // The expressions differ in the case of a letter, which does not count as a modification of
    // the list. The new spelling is still kept.
    edits = {{CNewParmDialog::ExpressionChanged, {"a", 1.0, "B*2"}}};
    dialog->Select(0);
    dialog->OnEdit();
    EXPECT_FALSE(dialog->modified());
    // With nothing modified, OK hands the rows to storeExpressions and closes as Rejected. The
    // unchanged apply count shows that no recalculation of the project was requested.
    dialog->OnOk();
    EXPECT_EQ(applies, 0);
    ASSERT_EQ(appliedRows.size(), 1u);
    EXPECT_EQ(appliedRows[0].expression, "B*2");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ParmDialogTest, ClosingWithChangesAsks)
{
    ScriptedMessageBoxes boxes;
    auto dialog = MakeDialog(program::ParameterList(Rows({"a"}), false, false));
    dialog->Select(0);
    // The copy is what makes the dialog modified, and so makes closing ask.
    dialog->OnDuplicate();
    // The dialog has to be visible first, since visibility is how the test tells whether reject()
    // closed it.
    dialog->show();
    // Cancel returns to the dialog with its changes. Yes applies them, once, and closes it.
    boxes.answers = {platform::answer::Cancel};
    dialog->reject(); // Escape
    EXPECT_TRUE(dialog->isVisible());
    boxes.answers = {platform::answer::Yes};
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(boxes.shown.back().text, "Do you want to save parameter changes?");
}

TEST_F(ParmDialogTest, TheEditingDialogChecksNameAndValue)
{
    ScriptedMessageBoxes boxes;
    program::NameSpaces names;
    // The empty name at index 2 is the row being edited. The proposed name skips PAR1, used in the
    // list, and PAR2, used by a subroutine, and arrives at PAR3.
    names.workingList = {"a", "PAR1", ""};
    names.subroutines = {"PAR2"};
    CNewParmDialog fresh(2, {}, false, names, "%-.14g", nullptr);
    EXPECT_EQ(fresh.nameEdit()->text(), QStringLiteral("PAR3"));
    EXPECT_EQ(fresh.valueEdit()->text(), QStringLiteral("0"));

    fresh.nameEdit()->setText("A"); // the name of another row, in other letters
    // QLineEdit clears its modified flag in setText, so the tests set it afterwards to make the
    // text count as typed.
    fresh.nameEdit()->setModified(true);
    fresh.accept();
    EXPECT_NE(fresh.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.shown.size(), 1u);

    fresh.nameEdit()->setText("  gain ");
    fresh.nameEdit()->setModified(true);
    // The name is now acceptable, but the value is out of range. The record stays empty because it
    // is not filled until all fields pass.
    fresh.valueEdit()->setText("1e200");
    fresh.valueEdit()->setModified(true);
    fresh.accept();
    EXPECT_EQ(boxes.shown.size(), 2u); // out of range
    EXPECT_EQ(fresh.record().name, "");

    fresh.valueEdit()->setText("2,5"); // a comma is a decimal point
    fresh.valueEdit()->setModified(true);
    fresh.expressionEdit()->setText(" a*2 ");
    fresh.expressionEdit()->setModified(true);
    fresh.accept();
    // Name, value and expression all differ from the empty record, hence AllChanged. The spaces
    // around the name and the expression are dropped.
    EXPECT_EQ(fresh.result(), CNewParmDialog::AllChanged);
    EXPECT_EQ(fresh.record().name, "gain");
    EXPECT_EQ(fresh.record().value, 2.5);
    EXPECT_EQ(fresh.record().expression, "a*2");
}

TEST_F(ParmDialogTest, TheValueFormatDialogWritesTheChosenFormat)
{
    CParmValueFormatDlg dialog("%-.8e", nullptr);
    // "%.8e" prints one digit before the point and eight after it, so the box shows 9 significant
    // digits.
    EXPECT_EQ(dialog.digitsBox()->currentText(), QStringLiteral("9"));
    EXPECT_EQ(dialog.exponentBox()->currentIndex(), 0);
    EXPECT_EQ(dialog.format(), "%-.8e");
    // The digits box begins at 4, so index 10 means 14 digits. In a g format the precision is the
    // number of significant digits, hence "%-.14g".
    dialog.digitsBox()->setCurrentIndex(10);
    dialog.exponentBox()->setCurrentIndex(1);
    // The upper limit follows the chosen digits: a g format changes to an exponent from 1e14 on
    // when the precision is 14.
    EXPECT_EQ(dialog.exponentBox()->itemText(1), QStringLiteral("When < 1e-4  or  >= 1e14"));
    EXPECT_EQ(dialog.format(), "%-.14g");
}

TEST_F(ParmDialogTest, CopiedRowsPasteIntoEitherList)
{
    ScriptedMessageBoxes boxes;
    auto globals = MakeDialog(program::ParameterList(Rows({"a", "b", "c"}), false, true));
    // Without a selection the whole list is copied. The rows stay on the clipboard for both pastes
    // below.
    ASSERT_TRUE(globals->OnCopy(true));

    // Into a local list with room for one more: the second stops the paste.
    std::vector<PARMDATA> locals;
    // Nineteen rows leave room for "a". "b" meets the limit of 20 and ends the paste, so there is
    // one message although two rows are left out. The row already pasted stays and marks the list
    // as modified.
    for (int i = 0; i < 19; ++i)
        locals.push_back({"k" + std::to_string(i), 0.0, ""});
    auto local = MakeDialog(program::ParameterList(locals, true, false));
    local->OnPaste(false);
    ASSERT_EQ(local->list().count(), 20);
    EXPECT_EQ(local->list().row(19).name, "a");
    EXPECT_TRUE(local->modified());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The number of local parameters can not exceed 20.");

    // Before the third row of three: the third row is the first pasted one.
    auto other = MakeDialog(program::ParameterList(Rows({"x", "y", "z"}), false, false));
    other->Select(2);
    // The rows go in before the selected index 2, so "a", "b" and "c" take 2 to 4 and "z" moves to
    // 5. The selection stays at 2, now the first pasted row.
    other->OnPaste(true);
    ASSERT_EQ(other->list().count(), 6);
    EXPECT_EQ(other->list().row(2).name, "a");
    EXPECT_EQ(other->list().row(4).name, "c");
    EXPECT_EQ(other->list().row(5).name, "z");
    EXPECT_EQ(other->selection(), 2);
}

TEST_F(ParmDialogTest, APastedNameOfTheListAsksBeforeReplacing)
{
    ScriptedMessageBoxes boxes;
    // "b" and "C" match "B" and "c" of the target, because names are compared without regard to
    // case. Both pasted rows therefore raise the overwrite question.
    auto source = MakeDialog(program::ParameterList({{"b", 7.0, "x"}, {"C", 8.0, ""}}, false, false));
    ASSERT_TRUE(source->OnCopy(true));

    std::vector<PARMFITDATA> fits(3);
    // A fit result for the row that will be replaced. It must not survive the replacement, since
    // it belongs to the old parameter.
    fits[1].standardError = 0.5;
    auto dialog = MakeDialog(program::ParameterList(Rows({"a", "B", "c"}), false, true, fits));
    // The answer is set for the whole program and stays until changed, so it is put back to 0
    // after the last paste.
    SetOverwritePromptAnswer(COverwritePromptDlg::kNoToAll);
    dialog->OnPaste(false);
    EXPECT_EQ(dialog->list().count(), 3);
    EXPECT_FALSE(dialog->modified());

    SetOverwritePromptAnswer(COverwritePromptDlg::kYes);
    dialog->OnPaste(false);
    SetOverwritePromptAnswer(0);
    ASSERT_EQ(dialog->list().count(), 3);
    EXPECT_EQ(dialog->list().row(1).name, "b"); // in the replaced row's place
    EXPECT_EQ(dialog->list().row(1).value, 7.0);
    EXPECT_EQ(dialog->list().row(1).expression, "x");
    EXPECT_EQ(dialog->list().fitRecords()[1].standardError, -1.0);
    EXPECT_EQ(dialog->list().row(2).value, 8.0);
    EXPECT_TRUE(dialog->modified());
    EXPECT_EQ(dialog->selection(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ParmDialogTest, CalculateAllTakesTheRowsInListOrder)
{
    CGraphApp app;
    GlobalCommand global(app);
    // Each call opens a new dialog on its own list, so the two orders don't influence each other.
    auto run = [&](std::vector<PARMDATA> rows) {
        CParmDialog dialog(program::ParameterList(rows, false, true), "Global parameters", global.ports(), nullptr);
        dialog.OnCalculateAll();
        EXPECT_TRUE(dialog.modified());
        return dialog.list().rows();
    };
    // "A" becomes 2 first, and "B" then gives 2*3 = 6. In the reversed list "B" is calculated
    // while "A" is still 5, which gives 15.
    const std::vector<PARMDATA> inOrder = run({{"A", 5.0, "2"}, {"B", 0.0, "A*3"}});
    EXPECT_EQ(inOrder[0].value, 2.0);
    EXPECT_EQ(inOrder[1].value, 6.0);
    const std::vector<PARMDATA> reversed = run({{"B", 0.0, "A*3"}, {"A", 5.0, "2"}});
    EXPECT_EQ(reversed[0].value, 15.0); // A's value before this run
    EXPECT_EQ(reversed[1].value, 2.0);
    EXPECT_EQ(app.workspace().globalParameters().Count(), 0); // nothing stored before Apply

    // An expression that assigns to a parameter gives no number. The result is stored as NaN and
    // counts as a change, while a blank expression leaves its row alone.
    CParmDialog dialog(program::ParameterList({{"A", 1.0, "A=2"}, {"B", 1.0, " "}}, false, true), "Global parameters",
                       global.ports(), nullptr);
    dialog.Select(1);
    dialog.OnCalculate(); // blank: nothing
    EXPECT_FALSE(dialog.modified());
    dialog.Select(0);
    dialog.OnCalculate();
    EXPECT_TRUE(std::isnan(dialog.list().row(0).value));
    EXPECT_TRUE(dialog.modified());
}

TEST_F(ParmDialogTest, TheEditingDialogCompilesAndCalculatesItsExpression)
{
    CGraphApp app;
    GlobalCommand global(app);
    program::ParameterList rows({{"A", 4.0, ""}}, false, false);
    // The dialog edits a row that is not yet in `rows`, and the calculation looks names up in
    // `rows`: "A" is 4 there though the project has no such parameter. "A*" is incomplete, so the
    // status shows an error and the value stays 1.
    CNewParmDialog dialog(1, {"B", 1.0, "A*"}, false, {}, "%-.14g", nullptr, &global.calculation, &rows);
    EXPECT_FALSE(dialog.status()->text().isEmpty()); // the opening compiles it
    EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("1"));

    dialog.expressionEdit()->setText("A*2.5");
    dialog.expressionEdit()->setModified(true);
    // Setting the text from code does not count as leaving the field, so the check is called
    // directly.
    dialog.OnExpressionEdited();
    EXPECT_TRUE(dialog.status()->text().isEmpty());
    EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("1")); // compiled only

    dialog.OnCalculate();
    // 4*2.5 = 10, with the 4 taken from the working rows.
    EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("10"));
    dialog.accept();
    EXPECT_EQ(dialog.record().value, 10.0);
    EXPECT_EQ(dialog.record().expression, "A*2.5");
    EXPECT_EQ(app.workspace().globalParameters().Count(), 0);
}

// A calculation that gives no number prints the not-a-number text in the
// value field; OK takes that value, as the list's own Calculate does, and
// does not refuse the dialog's own text as a wrong number.
TEST_F(ParmDialogTest, TheEditingDialogTakesANotANumberItCalculated)
{
    CGraphApp app;
    GlobalCommand global(app);
    program::ParameterList rows({{"A", 4.0, ""}}, false, false);
    // "A" is 4, so this is the square root of -4, which is not a number.
    CNewParmDialog dialog(1, {"B", 1.0, "sqrt(-A)"}, false, {}, "%-.14g", nullptr, &global.calculation, &rows);
    dialog.OnCalculate();
    ASSERT_TRUE(dialog.valueEdit()->text().contains(QStringLiteral("#")));
    ScriptedMessageBoxes boxes;
    dialog.accept();
    EXPECT_TRUE(boxes.shown.empty());
    // The expression is the one the dialog opened with, so the value alone accounts for the
    // change.
    EXPECT_EQ(dialog.result(), CNewParmDialog::NameOrValueChanged);
    EXPECT_TRUE(std::isnan(dialog.record().value));

    // A value typed over it is read as typed.
    CNewParmDialog typed(1, {"B", 1.0, "sqrt(-A)"}, false, {}, "%-.14g", nullptr, &global.calculation, &rows);
    typed.OnCalculate();
    typed.valueEdit()->setText("2.5");
    typed.valueEdit()->setModified(true);
    typed.accept();
    EXPECT_EQ(typed.record().value, 2.5);
}

// A click on "Calculate" whose press and release come together reaches the
// button before the check of the expression field it left: the check
// compiles first, and the calculation's run-time error stays in the status.
TEST_F(ParmDialogTest, CalculateRightAfterTypingShowsTheRunTimeError)
{
    CGraphApp app;
    // Ten rows of five elements, stored row by row: the strides 5 and 1 put A[i,j] at (i-1)*5 +
    // (j-1). The array points into this vector, which must not be resized.
    std::vector<double> elements(50, 1.0);
    formula::ARRAYDATA array = app.workspace().arrayTemplate();
    std::snprintf(array.name, sizeof array.name, "A");
    array.dimensionCount = 2;
    array.extents[0] = 10;
    array.extents[1] = 5;
    array.strides[0] = 5;
    array.strides[1] = 1;
    array.data = elements.data();
    UserArrays& arrays = app.workspace().userArrays();
    arrays.arrays.insert(arrays.arrays.begin(), array);
    arrays.views.emplace_back();
    arrays.count = 1;
    GlobalCommand global(app);
    program::ParameterList rows({{"P", 4.0, ""}}, false, false);
    CNewParmDialog dialog(1, {"B", 1.0, ""}, false, {}, "%-.14g", nullptr, &global.calculation, &rows);
    // Focus and mouse events need a shown dialog, and the pending events are processed before the
    // typing starts.
    dialog.show();
    QApplication::processEvents();
    dialog.expressionEdit()->setFocus();
    // The first index, 20, exceeds the extent of 10. The expression still compiles, since the
    // error arises when the element is read. The typing leaves the focus in the field, so its
    // check is still due when the click comes.
    QTest::keyClicks(dialog.expressionEdit(), "A[20,1]");
    QTest::mouseClick(dialog.findChild<QPushButton*>("1216"), Qt::LeftButton);
    QApplication::processEvents();
    // A compilation that ran after the calculation would replace this message with its own result,
    // so the text also proves the order of the two.
    EXPECT_EQ(dialog.status()->text().toStdString(),
              "Runtime error when referencing array \"A\" (index is out of bounds).");
    EXPECT_TRUE(dialog.valueEdit()->text().contains(QStringLiteral("#")));
}

// A compile error shown under the fields makes the dialog taller: the
// fields keep their height and the message shows whole.
TEST_F(ParmDialogTest, AnExpressionErrorGrowsTheEditingDialog)
{
    CGraphApp app;
    GlobalCommand global(app);
    program::ParameterList rows({{"A", 4.0, ""}}, false, false);
    CNewParmDialog dialog(1, {"B", 1.0, ""}, false, {}, "%-.14g", nullptr, &global.calculation, &rows);
    dialog.show();
    QApplication::processEvents();

    dialog.expressionEdit()->setText("1.33e-6 */ 2");
    dialog.expressionEdit()->setModified(true);
    dialog.OnExpressionEdited();
    QApplication::processEvents();

    ASSERT_FALSE(dialog.status()->text().isEmpty());
    // The extra line must come from a taller dialog, not from fields squeezed below their
    // preferred height.
    for (QLineEdit* field : {dialog.nameEdit(), dialog.expressionEdit(), dialog.valueEdit()})
        EXPECT_GE(field->height(), field->sizeHint().height());
    // The label wraps, so the height it needs depends on the width it has now.
    EXPECT_GE(dialog.status()->height(), dialog.status()->heightForWidth(dialog.status()->width()));
}

// "1+1+...+1+100": 101 characters, 149. Neither the field nor the stored
// record cuts it silently, and nothing is calculated from the cut text.
TEST_F(ParmDialogTest, AnExpressionLongerThanTheRecordTakesIsCutWithAWarningAndNeverCalculated)
{
    // Forty-nine times "1+" makes 98 characters, so "100" brings the sum to 101 and "10" to
    // exactly 100. Cut plainly at 100 characters, the overlong text would be the valid `longest`
    // and give 59 instead of 149.
    std::string sum;
    for (int k = 0; k < 49; ++k)
        sum += "1+";
    const std::string overlong = sum + "100", longest = sum + "10";
    ASSERT_EQ(overlong.size(), 101u);
    // 97 characters and three dots fill the 100 allowed. The dots mark the loss and keep the
    // shortened text from compiling as another sum.
    const std::string cut = overlong.substr(0, 97) + "...";
    CGraphApp app;
    GlobalCommand global(app);
    program::ParameterList rows({{"A", 4.0, ""}}, false, false);
    const struct {
        const char* action;
        std::function<void(CNewParmDialog&)> act;
    } actions[] = {
        {"Calculate", [](CNewParmDialog& dialog) { dialog.OnCalculate(); }},
        {"leaving the field", [](CNewParmDialog& dialog) { dialog.OnExpressionEdited(); }},
        {"OK", [](CNewParmDialog& dialog) { dialog.accept(); }},
    };
    for (const auto& a : actions) {
        // Made anew for each action, so the count of one box applies to that action alone.
        ScriptedMessageBoxes boxes;
        CNewParmDialog dialog(1, {"B", 1.0, ""}, false, {}, "%-.14g", nullptr, &global.calculation, &rows);
        dialog.expressionEdit()->setText(QString::fromStdString(overlong));
        dialog.expressionEdit()->setModified(true);
        a.act(dialog);
        ASSERT_EQ(boxes.shown.size(), 1u) << a.action;
        EXPECT_EQ(boxes.shown[0].text, "Expression is longer than 100 characters and will be truncated.") << a.action;
        EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("1")) << a.action << ": nothing calculated";
        // A dialog that has closed is judged by its record, one still open by its fields. In both
        // cases the value must remain 1.
        if (dialog.result() == QDialog::Accepted) {
            EXPECT_EQ(dialog.record().expression, cut) << a.action;
            EXPECT_EQ(dialog.record().value, 1.0) << a.action;
            continue;
        }
        EXPECT_EQ(dialog.expressionEdit()->text().toStdString(), cut) << a.action << ": the mark shows";
        // Calculate after the cut (a click on it leaves the field first).
        dialog.OnCalculate();
        // The text in the field now fits, so no second box appears. The status repeats the warning
        // instead, and the calculation is still refused.
        EXPECT_EQ(boxes.shown.size(), 1u) << a.action;
        EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("1")) << a.action << ": nothing calculated";
        EXPECT_EQ(dialog.status()->text(), QString::fromStdString(boxes.shown[0].text)) << a.action;
    }
    // One hundred characters are whole.
    ScriptedMessageBoxes boxes;
    CNewParmDialog dialog(1, {"B", 1.0, ""}, false, {}, "%-.14g", nullptr, &global.calculation, &rows);
    dialog.expressionEdit()->setText(QString::fromStdString(longest));
    dialog.expressionEdit()->setModified(true);
    dialog.OnCalculate();
    EXPECT_TRUE(boxes.shown.empty());
    // Forty-nine ones and 10 make 59, so a text of exactly 100 characters is used whole and
    // without a warning.
    EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("59"));
}

TEST_F(ParmDialogTest, AClickOnTheSelectedRowTakesTheSelectionAway)
{
    auto dialog = MakeDialog(program::ParameterList(Rows({"a", "b"}), false, false));
    // Shown so that the list has its layout and the row positions are those the clicks need.
    dialog->show();
    CParmList* list = dialog->listWidget();
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog->selection(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog->selection(), -1);
    // Selects the row once more, so that the click below the rows has a selection it could wrongly
    // remove.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    // Below the rows nothing changes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(second.x(), list->viewport()->height() - 2));
    EXPECT_EQ(dialog->selection(), 1);

    // A double click on a row edits it, whatever was selected.
    edits = {{CNewParmDialog::NameOrValueChanged, {"a", 5.0, ""}}};
    // A double click also contains single clicks, which toggle the selection. It must still end on
    // row 0 and edit that row, although row 1 was selected before.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(dialog->selection(), 0);
    EXPECT_EQ(dialog->list().row(0).value, 5.0);
}

TEST_F(ParmDialogTest, CutMovesARowThroughTheClipboard)
{
    auto dialog = MakeDialog(program::ParameterList(Rows({"a", "b"}), false, false));
    dialog->Select(0);
    dialog->OnCut();
    ASSERT_EQ(dialog->list().count(), 1);
    // Removes any selection left by the cut, since OnPaste(true) inserts before a selected row.
    // The order becomes "b", "a".
    dialog->Select(-1);
    dialog->OnPaste(true); // without a selection: at the end
    ASSERT_EQ(dialog->list().count(), 2);
    EXPECT_EQ(dialog->list().row(1).name, "a");
    EXPECT_EQ(dialog->selection(), 1);
}

// Up and Down move the selection a row, wherever the focus is, and do
// nothing at the ends or without a selection; without a selection the focus
// is on "New".
TEST_F(ParmDialogTest, ArrowKeysMoveTheSelectionWithinTheRows)
{
    auto dialog = MakeDialog(program::ParameterList(Rows({"a", "b", "c"}), false, false));
    dialog->show();
    auto press = [&](QWidget* target, Qt::Key key) {
        QTest::keyClick(target, key);
        return dialog->selection();
    };
    // Buttons are found by object name, and "3" is "New".
    QWidget* newButton = dialog->findChild<QWidget*>("3");
    ASSERT_NE(newButton, nullptr);
    EXPECT_EQ(press(dialog->listWidget(), Qt::Key_Down), -1);
    EXPECT_EQ(press(newButton, Qt::Key_Down), -1);
    dialog->Select(1);
    EXPECT_EQ(press(newButton, Qt::Key_Down), 2);
    EXPECT_EQ(press(dialog->listWidget(), Qt::Key_Down), 2);
    EXPECT_EQ(press(dialog->listWidget(), Qt::Key_Up), 1);
    EXPECT_EQ(press(newButton, Qt::Key_Up), 0);
    EXPECT_EQ(press(newButton, Qt::Key_Up), 0);

    // The focus is put on the list first, so that its move to "New" can be seen to come from
    // Select(-1).
    dialog->listWidget()->setFocus();
    dialog->Select(-1);
    EXPECT_EQ(dialog->focusWidget(), newButton);
}

// A new value format prints every row again, keeping the rows in view and
// the selection.
TEST_F(ParmDialogTest, ANewValueFormatKeepsTheRowsInViewAndTheSelection)
{
    std::vector<PARMDATA> rows;
    // Enough rows to make the list scroll. The check on the maximum makes sure that position 20
    // can be reached and is not clamped.
    for (int i = 0; i < 60; ++i)
        rows.push_back({"p" + std::to_string(i), 1.0 / 3.0, ""});
    auto dialog = MakeDialog(program::ParameterList(rows, false, false));
    dialog->show();
    dialog->Select(40);
    QScrollBar* scroll = dialog->listWidget()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 20);
    // Set after the selection, since selecting a row may itself scroll the list.
    scroll->setValue(20);
    // OnValueFormat waits in a modal dialog, so the answer is queued beforehand. The timer fires
    // in that dialog's event loop, where it is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* format = dynamic_cast<CParmValueFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(format, nullptr);
        // The first entry means 4 digits and the second exponent choice the g format, so 1/3 is
        // printed as 0.3333.
        format->digitsBox()->setCurrentIndex(0);
        format->exponentBox()->setCurrentIndex(1);
        format->accept();
    });
    dialog->OnValueFormat();
    EXPECT_EQ(valueFormat, "%-.4g");
    EXPECT_EQ(dialog->listWidget()->item(40)->text(), QStringLiteral("41\tp40 = 0.3333"));
    EXPECT_EQ(scroll->value(), 20);
    EXPECT_EQ(dialog->selection(), 40);
}
