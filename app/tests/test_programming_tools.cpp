// The programming tools window in the running program: shown by its command
// beside the active program window, which it serves; compact for a
// subroutine; hidden while a graph is active; inserting built-in calls and
// choosing a formula's argument values.
#include "app/ModelDataCommands.h"
#include "app/ProgrammingTools.h"
#include "app/ProjectCommands.h"
#include "app/testing/ProgramWindowTest.h"
#include "blocks/ChangeBlock.h"
#include "blocks/ParameterBlock.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "core/WindowState.h"
#include "core/testing/TemporaryFolder.h"
#include "editor/SheetRecords.h"
#include "frame/CommandIds.h"
#include "frame/ui/QtMessageBox.h"
#include "frame/ui/TextBuffer.h"
#include "platform/MessageBox.h"
#include "graph/AxisSheetLogic.h"
#include "graph/testing/CurveFormatAnswer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphCurveFormats.h"
#include "graph/ui/GraphView.h"
#include "platform/SystemInfo.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"
#include "tables/ui/ImportDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

#include <fstream>

#include <gtest/gtest.h>

namespace {

class ProgrammingToolsTest : public ProgramWindowTest {
protected:
    CFormulaToolsDlg* tools() const { return program->programmingTools().dialog(); }
    template <class Widget> Widget* control(int id) const { return dynamic_cast<Widget*>(tools()->control(id)); }
    // The activations reach the tools window through the event loop.
    void Settle() { QCoreApplication::processEvents(); }
    void ActivateGraph()
    {
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
        Settle();
    }
    CProgramDoc* NewFormula(const QString& text)
    {
        ActivateGraph();
        if (!frame->ExecuteCommand(32810) || !active())
            return nullptr;
        viewOf(*active()).edit().InsertAtCaret(text);
        Settle();
        return active();
    }
    void ChooseBuiltIn(const char* name)
    {
        QComboBox* combo = control<QComboBox>(CFormulaToolsDlg::BuiltInCombo);
        const int item = combo->findText(name);
        ASSERT_GE(item, 0) << name;
        combo->setCurrentIndex(item);
        tools()->OnBuiltInChosen(item);
    }
    // A new formula `text` of the graph after a run of the bundled model
    // (null on a failure).
    CProgramDoc* FormulaAfterARun(const QString& text)
    {
        RunBundledModel(app->host(), 1e-6);
        if (HasFatalFailure())
            return nullptr;
        frame->TakeOverModelData(true);
        return NewFormula(text);
    }
    // A formula "2*T" after a run, whose tools chose the model's times as its
    // argument values (null on a failure).
    CProgramDoc* FormulaOnTheModelTimes()
    {
        CProgramDoc* formula = FormulaAfterARun("2*T");
        if (!formula || !frame->ExecuteCommand(cmd::ShowProgrammingTools))
            return nullptr;
        control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->click();
        return formula;
    }
    // A formula after a run that reads an f(x,t) function over its own
    // values: applied, it is refused (null on a failure).
    CProgramDoc* FormulaReadingFxRefused()
    {
        CProgramDoc* formula = FormulaAfterARun("X = 0.5\nFX3");
        if (!formula || !frame->ExecuteCommand(cmd::ApplyCodeChanges) ||
            graph->curves().formula(0).eqData.errorFlag != 1)
            return nullptr;
        return formula;
    }
    // A formula "2*X" applied in a new coordinate graph, its window served by
    // the tools shown (null on a failure).
    CProgramDoc* CoordinateFormulaWithTools()
    {
        if (!frame->ExecuteCommand(cmd::NewCoordinateGraph))
            return nullptr;
        graph = dynamic_cast<CGraphView*>(frame->graphs().views().back());
        CProgramDoc* formula = graph ? NewFormula("2*X") : nullptr;
        if (!formula || !frame->ExecuteCommand(cmd::ApplyCodeChanges) ||
            !frame->ExecuteCommand(cmd::ShowProgrammingTools))
            return nullptr;
        return formula;
    }
    // The texts of the minimum, maximum and count fields.
    std::vector<std::string> RangeFields() const
    {
        std::vector<std::string> texts;
        for (int id : {CFormulaToolsDlg::MinimumEdit, CFormulaToolsDlg::MaximumEdit, CFormulaToolsDlg::SetCountEdit})
            texts.push_back(control<QLineEdit>(id)->text().toStdString());
        return texts;
    }
    void Type(int field, const char* text)
    {
        QLineEdit* edit = control<QLineEdit>(field);
        edit->setText(text);
        edit->setModified(true);
        tools()->OnFieldEdited(field);
    }

    ScriptedMessageBoxes quiet{platform::answer::No};
};

TEST_F(ProgrammingToolsTest, TheToolsServeTheActiveProgramWindow)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(tools(), nullptr); // made the first time it is wanted
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    ASSERT_NE(tools(), nullptr);
    EXPECT_TRUE(tools()->isVisible());
    EXPECT_TRUE(app->windows().programmingToolsWanted());
    EXPECT_EQ(tools()->target(), formula);
    EXPECT_EQ(tools()->windowTitle(), "Program editor tools: F1 *");
    EXPECT_FALSE(tools()->compact());
    EXPECT_EQ(control<QLabel>(CFormulaToolsDlg::MinimumLabel)->text(), "tMin =");
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::AxisRadio)->isChecked());
    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::AxisPointsEdit)->text(), "101");

    // A built-in call at the caret, the caret between its blank and ")".
    ChooseBuiltIn("sin");
    EXPECT_EQ(formula->buffer().GetText(), "2*Tsin( )");
    EXPECT_EQ(formula->caretColumn(), 8);
    ChooseBuiltIn("Size2");
    EXPECT_EQ(formula->buffer().GetText(), "2*Tsin( Size2(loc( ), ))");
    EXPECT_EQ(formula->caretColumn(), 19);

    // A graph's activation hides the window, the program's shows it again.
    ActivateGraph();
    EXPECT_FALSE(tools()->isVisible());
    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    Settle();
    EXPECT_TRUE(tools()->isVisible());

    // A subroutine's window: the compact layout without the argument group.
    app->workspace().subroutines().Add("twice", "2", {});
    program->programWindows().OpenProgramWindow(0, nullptr);
    Settle();
    ASSERT_NE(active(), formula);
    EXPECT_EQ(tools()->target(), active());
    EXPECT_TRUE(tools()->compact());
    EXPECT_FALSE(control<QWidget>(CFormulaToolsDlg::ArgumentGroup)->isVisibleTo(tools()));
    EXPECT_FALSE(control<QPushButton>(CFormulaToolsDlg::InsertFc)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(CFormulaToolsDlg::NameButton)->isVisibleTo(tools()));
    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    Settle();
    EXPECT_FALSE(tools()->compact());
    EXPECT_TRUE(control<QPushButton>(CFormulaToolsDlg::InsertFc)->isEnabled());

    // The command hides it again; it is no longer wanted.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    EXPECT_FALSE(tools()->isVisible());
    EXPECT_FALSE(app->windows().programmingToolsWanted());
}

// Escape hides the window as its close box does: it is no longer wanted,
// and a program window activated later does not bring it back.
TEST_F(ProgrammingToolsTest, EscapeHidesTheToolsUntilTheyAreWantedAgain)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    ASSERT_TRUE(tools()->isVisible());
    QTest::keyClick(tools(), Qt::Key_Escape);
    EXPECT_FALSE(tools()->isVisible());
    EXPECT_FALSE(app->windows().programmingToolsWanted());
    ActivateGraph();
    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    Settle();
    EXPECT_FALSE(tools()->isVisible());
}

// A program window that becomes active while a modal dialog is up (the
// Arrays dialog closed the array window in front of it, say) gets the tools
// once that dialog is gone: shown at once they covered the dialog's buttons
// and could take no input before it closed.
TEST_F(ProgrammingToolsTest, TheToolsWaitForAModalDialogToClose)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    ActivateGraph();
    ASSERT_FALSE(tools()->isVisible());

    QDialog modal(frame);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    Settle();
    EXPECT_FALSE(tools()->isVisible());

    modal.hide();
    Settle();
    EXPECT_TRUE(tools()->isVisible());
    EXPECT_EQ(tools()->target(), formula);
}

// An entry the tools refused is not taken: it stays the user's, and leaving
// its field again reads it again, until the user typed one the tools take.
TEST_F(ProgrammingToolsTest, ARefusedEntryIsReadAgainWhenItsFieldIsLeftAgain)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    QLineEdit* points = control<QLineEdit>(CFormulaToolsDlg::AxisPointsEdit);
    for (const char* refused : {"sin(", "1 2"}) {
        SCOPED_TRACE(refused);
        Type(CFormulaToolsDlg::AxisPointsEdit, refused);
        EXPECT_TRUE(points->isModified());
        EXPECT_FALSE(tools()->OnFieldEdited(CFormulaToolsDlg::AxisPointsEdit)) << "left again";
        EXPECT_TRUE(points->isModified());
        EXPECT_EQ(formula->argumentRecord().ownPointCount, 101);
    }
    Type(CFormulaToolsDlg::AxisPointsEdit, "7");
    EXPECT_EQ(formula->argumentRecord().ownPointCount, 7);
    EXPECT_FALSE(points->isModified());
    EXPECT_EQ(points->text(), "7");
}

TEST_F(ProgrammingToolsTest, AnIndependentSetOfElevenValues)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));

    // The number of points of the axis range: 1 is refused, 2.7 is 2.
    {
        ScriptedMessageBoxes boxes;
        tools()->activateWindow();
        Type(CFormulaToolsDlg::AxisPointsEdit, "1");
        EXPECT_EQ(formula->argumentRecord().ownPointCount, 101);
        Type(CFormulaToolsDlg::AxisPointsEdit, "2.7");
        EXPECT_EQ(formula->argumentRecord().ownPointCount, 2);
        EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::AxisPointsEdit)->text(), "2");
    }

    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    EXPECT_TRUE(control<QLineEdit>(CFormulaToolsDlg::SetCountEdit)->isEnabled());
    Type(CFormulaToolsDlg::SetCountEdit, "11");
    EXPECT_TRUE(control<QLabel>(CFormulaToolsDlg::RangeEditedMark)->isVisibleTo(tools()));
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();

    ASSERT_EQ(graph->curves().formula(0).eqData.errorFlag, 0);
    ASSERT_EQ(graph->curves().xDatasetCount(), 1);
    EXPECT_EQ(graph->curves().formula(0).xLink, ~0);
    EXPECT_EQ(graph->curves().xDataset(0).members, std::vector<int32_t>{0});
    const std::vector<double>& x = graph->curves().xDataset(0).values;
    ASSERT_EQ(x.size(), 11u);
    EXPECT_EQ(x.front(), graph->xLimits().min);
    EXPECT_EQ(x.back(), graph->xLimits().max);
    ASSERT_EQ(graph->curves().formula(0).y.size(), 11u);
    EXPECT_DOUBLE_EQ(graph->curves().formula(0).y[5], 2 * x[5]);
    EXPECT_EQ(formula->GetTitle(), "F1");
    EXPECT_FALSE(control<QLabel>(CFormulaToolsDlg::RangeEditedMark)->isVisibleTo(tools()));

    // Back to the axis range: the own set goes.
    control<QRadioButton>(CFormulaToolsDlg::AxisRadio)->click();
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
    EXPECT_EQ(graph->curves().xDatasetCount(), 0);
    EXPECT_EQ(graph->curves().formula(0).y.size(), 2u);
}

// F1 turned to an independent set of values and applied while F2's window is
// active: F2's tools offer F1's new X dataset at once, as they do when they
// are opened afresh.
TEST_F(ProgrammingToolsTest, TheToolsFollowAnotherFormulasNewSetOfValues)
{
    CProgramDoc* first = NewFormula("2*T");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    CProgramDoc* second = NewFormula("3*T");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    frame->mdiArea().setActiveSubWindow(frameOf(*first));
    Settle();
    ASSERT_EQ(tools()->target(), first);
    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    ASSERT_TRUE(first->HoldsChanges());

    frame->mdiArea().setActiveSubWindow(frameOf(*second));
    Settle();
    ASSERT_EQ(tools()->target(), second);
    ASSERT_FALSE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled()) << "no set to offer yet";
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
    ASSERT_EQ(graph->curves().xDatasetCount(), 1);

    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled());
    const QComboBox* sets = control<QComboBox>(CFormulaToolsDlg::DatasetCombo);
    ASSERT_EQ(sets->count(), 1);
    EXPECT_EQ(sets->itemText(0).toStdString(), "X1: F1");
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::AxisRadio)->isChecked()) << "F2 keeps its own source";

    // F2's new range refused in the same pass as F1's new count: F2's tools
    // keep what was typed, to be put right.
    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    Type(CFormulaToolsDlg::SetCountEdit, "11");
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
    ASSERT_EQ(graph->curves().xDatasetCount(), 2);
    frame->mdiArea().setActiveSubWindow(frameOf(*first));
    Settle();
    Type(CFormulaToolsDlg::SetCountEdit, "21");
    frame->mdiArea().setActiveSubWindow(frameOf(*second));
    Settle();
    Type(CFormulaToolsDlg::MinimumEdit, "5");
    Type(CFormulaToolsDlg::MaximumEdit, "1");
    {
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "F2");
    }
    ASSERT_EQ(graph->curves().xDataset(0).values.size(), 21u) << "F1's set applied";
    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::MinimumEdit)->text(), "5");
    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::MaximumEdit)->text(), "1");
}

// F2 on F1's set of values, its window active with the tools, while F1 is
// renamed from the formulas manager: the set is offered under F1's new name,
// as the tools offer it when opened afresh.
TEST_F(ProgrammingToolsTest, TheToolsNameASetByItsMembersNewName)
{
    CProgramDoc* first = NewFormula("2*T");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    CProgramDoc* second = NewFormula("3*T");
    ASSERT_NE(second, nullptr);
    Settle();
    ASSERT_EQ(tools()->target(), second);
    control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->click();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    const QComboBox* sets = control<QComboBox>(CFormulaToolsDlg::DatasetCombo);
    ASSERT_EQ(sets->count(), 1);
    ASSERT_EQ(sets->itemText(0).toStdString(), "X1: F1");

    const auto shown = RenameInNextCurveFormatDialog("Slope");
    graph->formats().Format(graph->curves().StrokeOf({CurveKind::Formula, 0}));
    ASSERT_TRUE(*shown);
    ASSERT_EQ(graph->curves().formula(0).eqData.name, "Slope");
    Settle();

    ASSERT_EQ(tools()->target(), second);
    ASSERT_EQ(sets->count(), 1);
    EXPECT_EQ(sets->itemText(0).toStdString(), "X1: Slope");
    EXPECT_EQ(sets->currentIndex(), 0);
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isChecked());
}

// A formula window with its tools while a model is loaded and run: the tools
// offer the model's times as they do when opened afresh.
TEST_F(ProgrammingToolsTest, TheToolsOfferTheModelsTimesOnceAModelIsLoaded)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    ASSERT_FALSE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled());
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
    frame->TakeOverModelData(true);
    Settle();
    ASSERT_EQ(tools()->target(), formula);
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled());
    const QComboBox* sets = control<QComboBox>(CFormulaToolsDlg::DatasetCombo);
    ASSERT_EQ(sets->count(), 1);
    EXPECT_EQ(sets->itemText(0).toStdString(), "Model time values");
}

// A formula window with its tools while free curves come and go in its
// graph: the tools offer the X datasets the graph holds now.
TEST_F(ProgrammingToolsTest, TheToolsOfferTheSetsOfFreeCurvesMadeAndDeleted)
{
    CProgramDoc* formula = NewFormula("2*X");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    const QComboBox* sets = control<QComboBox>(CFormulaToolsDlg::DatasetCombo);
    ASSERT_EQ(sets->count(), 0);
    QGuiApplication::clipboard()->setText("Curvidor plot data\r\nx\tmeasured\r\n0\t1\r\n1\t3\r\n");
    graph->curveClipboard().PasteFromClipboard(false, false);
    ASSERT_EQ(graph->curves().freeCurveCount(), 1);
    Settle();
    ASSERT_EQ(tools()->target(), formula);
    ASSERT_EQ(sets->count(), 1);
    EXPECT_EQ(sets->itemText(0).toStdString(), "X1: measured");
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled());

    graph->curveSet().DeleteCurve(graph->curves().StrokeOf({CurveKind::FreeCurve, 0}));
    Settle();
    EXPECT_EQ(sets->count(), 0);
    EXPECT_FALSE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled());
}

// A new formula of a graph that shows a model and free curves keeps its own
// grid at first; the first choice of "Use this set of argument values" links
// it to the model's times, not to the free curves' X dataset.
TEST_F(ProgrammingToolsTest, ANewFormulasRecordOffersTheModelTimesFirst)
{
    ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    QGuiApplication::clipboard()->setText("Curvidor plot data\r\nt\tA\tB\r\n0\t1\t2\r\n1\t3\t4\r\n");
    graph->curveClipboard().PasteFromClipboard(false, false);
    ASSERT_EQ(graph->curves().xDatasetCount(), 1);
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->argumentRecord().ownPointCount, 101);
    EXPECT_EQ(formula->argumentRecord().xDatasetLink, 101);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::AxisRadio)->isChecked());

    control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->click();
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isChecked());
    EXPECT_EQ(control<QComboBox>(CFormulaToolsDlg::DatasetCombo)->currentText().toStdString(), "Model time values");
    EXPECT_EQ(formula->argumentRecord().modelLink, 0);

    // The independent set takes the count it kept, the axis range its own.
    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->isChecked());
    control<QRadioButton>(CFormulaToolsDlg::AxisRadio)->click();
    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::AxisPointsEdit)->text(), "101");
}

// A formula on the model's times whose window is open when a new model is
// imported: the window turns to an independent set over the times that go,
// and its next Apply makes that set rather than link the formula to the new
// model's times.
// A formula window on the model's times, of a project that is closed: the
// windows go with the model, and the user is asked about the project only,
// not about a formula whose window was changed by the closing itself.
TEST_F(ProgrammingToolsTest, ClosingAProjectAsksNothingAboutAFormulaWindowOnTheModelsTimes)
{
    CProgramDoc* formula = FormulaOnTheModelTimes();
    ASSERT_NE(formula, nullptr);
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
    ASSERT_FALSE(formula->HoldsChanges());

    ScriptedMessageBoxes boxes(platform::answer::No);
    program->projectCommands().CloseProject(true);
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown)
        texts.push_back(box.text);
    EXPECT_EQ(texts, std::vector<std::string>{"Do you want to save this project before closing?"});
    EXPECT_TRUE(program->programWindows().documents().empty());
}

TEST_F(ProgrammingToolsTest, AFormulaWindowOnTheModelsTimesKeepsThemAsItsOwnSetAfterANewModelIsImported)
{
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
    frame->TakeOverModelData(true);
    const HOSTSERVICES& services = app->host().model().services;
    const int32_t times = services.nTimes;
    ASSERT_GT(times, 2);
    const double first = services.times.data[0];
    const double last = services.times.data[times - 1];
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->click();
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
    ASSERT_EQ(graph->curves().formula(0).xLink, 0);
    ASSERT_LT(graph->curves().formula(0).eqData.ownPointCount, 0);

    TemporaryFolder folder;
    std::ofstream(folder.path() + "ft.txt") << "t\tA\n0\t1\n5\t2\n";
    program->modelDataCommands().m_chooseFile = [&](const FileChoice&, QWidget*) {
        return std::optional(folder.path() + "ft.txt");
    };
    RunModalCommand<modeldata::CImportDialog>(*frame, cmd::ImportModelData, [](modeldata::CImportDialog& dialog) {
        dialog.button(modeldata::ImportChoices::NewModel)->click();
        dialog.button(modeldata::ImportChoices::OnlyFt)->click();
        dialog.accept();
    });
    ASSERT_EQ(app->host().model().services.nTimes, 2);
    EXPECT_EQ(formula->argumentRecord().xDatasetLink, times);
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->isChecked());

    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    Settle();
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
    const FormulaCurve& curve = graph->curves().formula(0);
    ASSERT_LT(curve.xLink, 0) << "the formula's own X dataset";
    const std::vector<double>& x = graph->curves().xDataset(~curve.xLink).values;
    ASSERT_EQ(x.size(), static_cast<size_t>(times));
    EXPECT_EQ(x.front(), first);
    EXPECT_EQ(x.back(), last);
}

// The tools follow a deletion of the model data, not only their window's
// next activation: a formula on the model's times shows the range that the
// tools bound afresh to it show.
TEST_F(ProgrammingToolsTest, TheToolsFollowADeletionOfTheModelData)
{
    CProgramDoc* formula = FormulaOnTheModelTimes();
    ASSERT_NE(formula, nullptr);
    Settle();
    const std::vector<std::string> before = RangeFields();
    {
        ScriptedMessageBoxes boxes(platform::answer::Yes);
        ASSERT_TRUE(frame->ExecuteCommand(cmd::DeleteModelData));
        ASSERT_EQ(boxes.shown.size(), 1u);
    }
    Settle();
    ASSERT_EQ(app->host().model().services.nTimes, 0);
    const std::vector<std::string> shown = RangeFields();
    tools()->BindToDocument(formula);
    EXPECT_EQ(shown, RangeFields());
    EXPECT_NE(shown, before);
}

// A formula linked to data that hold no points is refused as one of no
// points: the model's times before a run.
TEST_F(ProgrammingToolsTest, ASetLinkedToNoDataIsRefused)
{
    ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    ASSERT_EQ(app->host().model().services.nTimes, 0);
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->click();
    ASSERT_EQ(formula->argumentRecord().modelLink, 0);
    {
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Number of points can not be zero.");
        EXPECT_EQ(boxes.shown[0].caption, "F1");
    }
    EXPECT_TRUE(formula->HoldsChanges());
}

// A formula of a time graph that reads an f(x,t) function is refused over
// the axis range; linked to the model's times by the tools' Apply, it is
// computed, and the window's status line drops the old error at once.
TEST_F(ProgrammingToolsTest, TheStatusLineFollowsTheCompileOfANewArgumentSource)
{
    CProgramDoc* formula = FormulaReadingFxRefused();
    ASSERT_NE(formula, nullptr);
    EXPECT_NE(formula->statusText().find("\"t\" values are not the model time values"), std::string::npos)
        << formula->statusText();

    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->click();
    ASSERT_EQ(formula->argumentRecord().modelLink, 0);
    control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
    EXPECT_EQ(graph->curves().formula(0).eqData.errorFlag, 0) << graph->curves().formula(0).eqData.message;
    EXPECT_EQ(graph->curves().formula(0).y.size(), static_cast<size_t>(app->host().model().services.nTimes));
    EXPECT_EQ(formula->statusText(), "");
    EXPECT_EQ(control<QLabel>(CFormulaToolsDlg::Status)->text(), "");
}

// A time graph's formula that reads f(x,t) functions over its own values
// fails to compile; its window, opened again, turns it to the model's times,
// which its next Apply gives it.
TEST_F(ProgrammingToolsTest, AWindowOpenedOnATimeFormulaReadingFxTurnsItToTheModelsTimes)
{
    CProgramDoc* formula = FormulaReadingFxRefused();
    ASSERT_NE(formula, nullptr);
    ScriptedMessageBoxes boxes(platform::answer::No);
    frameOf(*formula)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(boxes.shown.empty());

    graph->SelectStroke(graph->curves().StrokeOf({CurveKind::Formula, 0}));
    formula = program->programWindows().OpenProgramWindow(-1, graph);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->argumentRecord().ownPointCount, -101);
    EXPECT_EQ(formula->argumentRecord().xDatasetLink, -101);
    EXPECT_EQ(formula->argumentRecord().modelLink, 0);
    EXPECT_EQ(formula->GetTitle(), "F1 *");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isChecked());
    EXPECT_EQ(control<QComboBox>(CFormulaToolsDlg::DatasetCombo)->currentText().toStdString(), "Model time values");

    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    EXPECT_EQ(graph->curves().formula(0).eqData.errorFlag, 0) << graph->curves().formula(0).eqData.message;
    EXPECT_EQ(graph->curves().formula(0).y.size(), static_cast<size_t>(app->host().model().services.nTimes));
    EXPECT_EQ(formula->GetTitle(), "F1");
}

// A model loaded while a formula's typed range waits to be applied: the tools
// offer the model's sets at once and keep the range typed.
TEST_F(ProgrammingToolsTest, TheToolsOfferANewModelsSetsBesideARangeStillToBeApplied)
{
    CProgramDoc* formula = CoordinateFormulaWithTools();
    ASSERT_NE(formula, nullptr);
    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    Type(CFormulaToolsDlg::MinimumEdit, "-0.25");
    ASSERT_TRUE(formula->argumentFields().rangeEdited);
    ASSERT_FALSE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled());

    ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    Settle();
    ASSERT_EQ(tools()->target(), formula);
    EXPECT_TRUE(control<QRadioButton>(CFormulaToolsDlg::DatasetRadio)->isEnabled());
    EXPECT_EQ(control<QComboBox>(CFormulaToolsDlg::DatasetCombo)->itemText(0).toStdString(),
              "Layer No. 0 node coordinates");
    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::MinimumEdit)->text().toStdString(), "-0.25");
}

// The message line of the tools is empty while their program is edited,
// also when the stored programs are refreshed meanwhile (as a new model does)
// and when the tools are bound to it afresh.
TEST_F(ProgrammingToolsTest, TheMessageLineStaysEmptyWhileTheProgramIsEdited)
{
    CProgramDoc* formula = NewFormula("if (T > 1) a = 1\n2*a");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    Settle();
    QLabel* status = control<QLabel>(CFormulaToolsDlg::Status);
    ASSERT_EQ(status->text().indexOf("Warning:"), 0) << status->text().toStdString();

    viewOf(*formula).edit().InsertAtCaret(" ");
    Settle();
    EXPECT_EQ(status->text(), "");
    program->programWindows().RefreshProgramDocuments();
    EXPECT_EQ(status->text(), "");
    ActivateGraph();
    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    Settle();
    ASSERT_EQ(tools()->target(), formula);
    EXPECT_EQ(status->text(), "");
}

} // namespace

namespace {

// A refused calculation names the formula in its caption, brings the tools
// window back when it was hidden and puts the caret into the field at fault.
TEST_F(ProgrammingToolsTest, ARefusedRangeShowsTheToolsWithTheFieldAtFault)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    Type(CFormulaToolsDlg::SetCountEdit, "11");
    Type(CFormulaToolsDlg::MinimumEdit, "5");
    Type(CFormulaToolsDlg::MaximumEdit, "1");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools)); // hidden
    ASSERT_FALSE(tools()->isVisible());
    {
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "When N > 1, tMax can not be less than tMin.");
        EXPECT_EQ(boxes.shown[0].caption, "F1");
    }
    EXPECT_TRUE(tools()->isVisible());
    EXPECT_EQ(tools()->target(), formula);
    EXPECT_EQ(tools()->focusWidget(), control<QLineEdit>(CFormulaToolsDlg::MaximumEdit));
    // What the user types next goes into that field, not into the program.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), tools());
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(CFormulaToolsDlg::MaximumEdit));
    EXPECT_TRUE(formula->HoldsChanges());

    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::SetCountEdit)->text(), "11") << "the typed values stay";
    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::MinimumEdit)->text(), "5");
}

// The tools already shown beside the active program window: the refusal
// hands the keyboard to the field at fault, so that what the user types next
// goes there and not into the program.
TEST_F(ProgrammingToolsTest, ARefusedRangeHandsTheKeyboardToTheFieldAtFault)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    control<QRadioButton>(CFormulaToolsDlg::IndependentRadio)->click();
    Type(CFormulaToolsDlg::SetCountEdit, "11");
    Type(CFormulaToolsDlg::MinimumEdit, "5");
    Type(CFormulaToolsDlg::MaximumEdit, "1");
    frame->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), frame);
    // The message box itself, answered as the user does: its closing hands
    // the activation back on the event loop's next pass.
    frame::InstallQtMessageBox();
    QString refusal;
    QTimer::singleShot(0, [&refusal] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refusal = box->text();
            box->accept();
        }
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    platform::setMessageBoxHandler({});
    EXPECT_EQ(refusal, "When N > 1, tMax can not be less than tMin.");
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), tools());
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(CFormulaToolsDlg::MaximumEdit));
}

// A formula whose independent set is still to be entered: a range field left
// empty is refused as empty.
TEST_F(ProgrammingToolsTest, AnEmptyRangeFieldOfASetStillToBeEnteredIsRefused)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    frameOf(*formula)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    formula::EQDATA& record = GraphState(*graph).m_curves.formula(0).eqData;
    record.ownPointCount = 0;
    record.xDatasetLink = 0;
    GraphState(*graph).m_selectedStroke = graph->curves().StrokeOf({CurveKind::Formula, 0});
    formula = program->programWindows().OpenProgramWindow(-1, graph);
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    EXPECT_EQ(control<QLineEdit>(CFormulaToolsDlg::MinimumEdit)->text(), "");
    Type(CFormulaToolsDlg::SetCountEdit, "5");
    Type(CFormulaToolsDlg::MaximumEdit, "1");
    {
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "The minimum value input field is empty.");
    }
    EXPECT_EQ(tools()->focusWidget(), control<QLineEdit>(CFormulaToolsDlg::MinimumEdit));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(CFormulaToolsDlg::MinimumEdit));
}

} // namespace

// A project opened with a formula window and the tools: the window and the
// tools come back within the open's long step, while every command but Quit
// is greyed; once the step has ended the tools' buttons follow their
// commands again.
TEST_F(ProgrammingToolsTest, AfterAnOpenTheToolsButtonsFollowTheirCommandsAgain)
{
    ASSERT_NE(NewFormula("2*T"), nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    const int buttons[] = {CFormulaToolsDlg::GlobalButton, CFormulaToolsDlg::ArraysButton,
                           CFormulaToolsDlg::CompileButton};
    for (int button : buttons)
        ASSERT_TRUE(control<QPushButton>(button)->isEnabled()) << button;
    TemporaryFolder folder;
    const std::string file = folder.path() + "tools.kpf";
    CProjectCommands& commands = program->projectCommands();
    commands.m_chooseSaveFile = [&file](const FileChoice&, QWidget*) { return file; };
    commands.OnSaveProjectAs();
    ASSERT_TRUE(commands.OpenDocumentFile(file));
    Settle();
    ASSERT_NE(active(), nullptr);
    ASSERT_TRUE(tools()->isVisible());
    EXPECT_EQ(tools()->target(), active());
    for (int button : buttons)
        EXPECT_TRUE(control<QPushButton>(button)->isEnabled()) << button;
}

// A formula whose values follow the graph's X axis, computed over it or
// with an independent set chosen and not yet applied: the tools show the
// axis range the graph has after its limits changed (here by the axis
// sheet), as tools opened afresh do.
TEST_F(ProgrammingToolsTest, TheToolsFollowTheAxisRangeOfTheirFormulasGraph)
{
    for (const int choice : {CFormulaToolsDlg::AxisRadio, CFormulaToolsDlg::IndependentRadio}) {
        SCOPED_TRACE(choice);
        CProgramDoc* formula = NewFormula("2*X");
        ASSERT_NE(formula, nullptr);
        ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
        if (!tools() || !tools()->isVisible()) {
            ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
        }
        Settle();
        ASSERT_TRUE(tools()->isVisible());
        ASSERT_EQ(tools()->target(), formula);
        control<QRadioButton>(choice)->click();
        ASSERT_TRUE(control<QRadioButton>(choice)->isChecked());

        graph::AxisSheetValues axes = graph->axes().AxisValues();
        axes.xMin += 0.25;
        axes.xMax += 0.5;
        const std::vector<std::string> expected = {platform::formatText("%-.6g", {axes.xMin}),
                                                   platform::formatText("%-.6g", {axes.xMax})};
        graph->axes().ApplyAxisSheet(axes);
        graph->repaint();
        Settle();
        const std::vector<std::string> shown = RangeFields();
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2), expected);
        tools()->BindToDocument(formula);
        EXPECT_EQ(shown, RangeFields());
    }

    // A range being typed is the user's until the field is left.
    QLineEdit* maximum = control<QLineEdit>(CFormulaToolsDlg::MaximumEdit);
    maximum->setText("7");
    maximum->setModified(true);
    graph::AxisSheetValues axes = graph->axes().AxisValues();
    axes.xMax += 1;
    graph->axes().ApplyAxisSheet(axes);
    graph->repaint();
    Settle();
    EXPECT_EQ(maximum->text(), "7");
    EXPECT_TRUE(maximum->isModified());
}

// "Update all graphs" rescales a graph that rescales on a change of its
// curves: the tools of a new formula over its X axis, not applied yet, show
// the new range when the pass ends, also while the graph is minimised and
// draws nothing and no synchronised graph follows it.
TEST_F(ProgrammingToolsTest, TheToolsFollowTheAxisRangeUpdateAllGraphsGaveTheirGraph)
{
    RunBundledModel(app->host(), 1e-6);
    ASSERT_FALSE(HasFatalFailure());
    frame->TakeOverModelData(true);
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    Settle();
    ASSERT_EQ(tools()->target(), formula);
    graph::AxisSheetValues axes = graph->axes().AxisValues();
    axes.xMax += 0.5;
    graph->axes().ApplyAxisSheet(axes);
    graph->repaint();
    Settle();
    const std::vector<std::string> before = RangeFields();

    // A graph on its own: no synchronisation pass follows its rescale.
    GraphViewState& state = GraphState(*graph);
    state.m_tSync = 0;
    state.m_xSync = 0;
    state.m_xAxis.rescaleOnCurveChange = 1;
    state.m_yAxis.rescaleOnCurveChange = 0;
    graph->parentWidget()->showMinimized();
    frame->mdiArea().setActiveSubWindow(frameOf(*formula));
    Settle();
    ASSERT_TRUE(tools()->isVisible());
    ASSERT_EQ(tools()->target(), formula);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::UpdateAllGraphs));
    Settle();
    const std::vector<std::string> shown = RangeFields();
    EXPECT_EQ(shown[1], platform::formatText("%-.6g", {graph->axes().xLimits().max}));
    EXPECT_NE(shown, before);
    tools()->BindToDocument(formula);
    EXPECT_EQ(shown, RangeFields());
}

// A formula on the model's times: the tools show the times a further run
// stored, as tools bound afresh do.
TEST_F(ProgrammingToolsTest, TheToolsFollowTheTimesAFurtherRunStored)
{
    CProgramDoc* formula = FormulaOnTheModelTimes();
    ASSERT_NE(formula, nullptr);
    Settle();
    const std::vector<std::string> before = RangeFields();
    ModelHost& host = app->host();
    host.model().services.tFinal = 2e-6;
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    host.FinishEndedSimulation();
    frame->TakeOverModelData(true);
    Settle();
    const std::vector<std::string> shown = RangeFields();
    tools()->BindToDocument(formula);
    EXPECT_EQ(shown, RangeFields());
    EXPECT_NE(shown, before);
}

// A coordinate graph's formula window with its tools while the parameter
// editor renames the layer (Apply sends the name alone) and adds one (the
// whole set): the tools offer the layers' nodes as they do when opened
// afresh.
TEST_F(ProgrammingToolsTest, TheToolsFollowTheLayersTheParameterEditorChanged)
{
    ModelHost& host = app->host();
    ASSERT_EQ(host.LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    CProgramDoc* formula = CoordinateFormulaWithTools();
    ASSERT_NE(formula, nullptr);
    const QComboBox* sets = control<QComboBox>(CFormulaToolsDlg::DatasetCombo);
    const auto items = [sets] {
        std::vector<std::string> texts;
        for (int i = 0; i < sets->count(); ++i)
            texts.push_back(sets->itemText(i).toStdString());
        return texts;
    };
    const auto send = [this](const editor::ChangeBlock& block) {
        app->parameterEditor().onMessage({platform::FrameKind::DataCopy, 4242, editor::WriteChangeBlock(block)});
        Settle();
    };
    const auto sheet = [&host] {
        return editor::SheetRecords(
            *editor::ReadParameterBlock(host.BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full));
    };
    const std::vector<std::string> before = items();

    editor::SheetRecords renamed = sheet();
    renamed.OnLayerNameChanged("EF");
    send(renamed.BuildKeyedChangeBlock());
    ASSERT_EQ(tools()->target(), formula);
    const std::vector<std::string> shownAfterRename = items();
    tools()->BindToDocument(formula);
    EXPECT_EQ(shownAfterRename, items());
    EXPECT_NE(shownAfterRename, before);

    editor::SheetRecords layered = sheet();
    ASSERT_TRUE(layered.AddOrDeleteLayer(editor::LayerAction::Append));
    send(layered.BuildFullChangeBlock());
    ASSERT_EQ(tools()->target(), formula);
    const std::vector<std::string> shownAfterNewLayer = items();
    tools()->BindToDocument(formula);
    EXPECT_EQ(shownAfterNewLayer, items());
    EXPECT_EQ(shownAfterNewLayer.size(), before.size() + 1);
}

// A number typed into an argument field is read once the focus change that
// left the field has been delivered, whatever took the focus: Tab to the next
// field tells a refusal once and keeps the old value; a click into the main
// window (which takes the activation, the tools then serving no field) reads
// it quietly; and the program goes on.
TEST_F(ProgrammingToolsTest, AnArgumentFieldIsReadAfterTheFocusChangeThatLeftIt)
{
    CProgramDoc* formula = NewFormula("2*T");
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    frame->show();
    QApplication::setActiveWindow(tools());
    QLineEdit* points = control<QLineEdit>(CFormulaToolsDlg::AxisPointsEdit);
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    for (const char* typed : {"abc", "7"}) {
        SCOPED_TRACE(typed);
        points->setFocus();
        points->selectAll();
        QTest::keyClicks(points, typed);
        const size_t told = boxes.shown.size();
        QTest::keyClick(points, Qt::Key_Tab);
        EXPECT_EQ(boxes.shown.size(), told) << "a message box inside the focus change that left the field";
        Settle();
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Incorrect number format."), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(formula->argumentRecord().ownPointCount, 7);

    points->setFocus();
    points->selectAll();
    QTest::keyClicks(points, "1e9");
    QApplication::setActiveWindow(frame);
    Settle();
    EXPECT_EQ(boxes.shown.size(), 1u) << "the tools no longer active, a refusal is not told";
    EXPECT_EQ(formula->argumentRecord().ownPointCount, 7);
}
