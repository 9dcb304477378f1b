// "Elementary analysis" and "Smoothing" in the running program: the
// dialogs opened from the Tools menu on a pasted free curve, the reports in
// the information window, the fit line drawn in the graph, and the smoothed
// curve with the formula that reads it computed anew.
#include "analysis/ui/AnalysisDialog.h"
#include "analysis/ui/SmoothingDialog.h"
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "core/ProjectState.h"
#include "core/WindowState.h"
#include "frame/CommandIds.h"
#include "frame/ui/DocView.h"
#include "graph/GraphCommands.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PointDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GridCtrl3.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Ten points zigzagging between 4 and 6.
const char* const kNoisyCurve = "Curvidor plot data\r\nt\tnoisy\r\n0\t4\r\n1\t6\r\n2\t4\r\n3\t6\r\n4\t4\r\n5\t6\r\n"
                                "6\t4\r\n7\t6\r\n8\t4\r\n9\t6\r\n";

// Every test starts with the pasted curve "noisy" as free curve 0 and as the selected stroke. Its
// X values are 0 to 9 and its Y is 4 at even X and 6 at odd X, which the expected numbers below
// rely on.
class AnalysisCommandsTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns only from that function; this wrapper also
        // stops here, before the frame pointer is used.
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        view = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NE(view, nullptr);
        // Large enough for the curves these tests add to stay plotted; the test of the hidden fit
        // line lowers it to 1.
        GraphState(*view).m_hideNewCurvesLimit = 10;
        QGuiApplication::clipboard()->setText(QString::fromUtf8(kNoisyCurve));
        view->curveClipboard().PasteFromClipboard(false, false);
        ASSERT_EQ(GraphState(*view).m_curves.freeCurveCount(), 1);
        // The dialogs are expected to open with this curve already chosen in their curve list.
        GraphState(*view).m_selectedStroke = GraphState(*view).m_curves.StrokeOf({CurveKind::FreeCurve, 0});
    }

    // A formula on its own grid of three points over the X axis, computed.
    void AddFormula(const std::string& text)
    {
        FormulaCurve formula = TestFormula(*view, "reads the curve", text);
        formula.eqData.ownPointCount = 3;
        view->formulas().AppendFormula(std::move(formula), true);
        // Appending alone is not relied on for values; this call computes them, so the tests can
        // read the formula's y straight afterwards.
        view->formulas().RecompileFormulas();
    }

    std::string InfoText() const { return app->windows().infoText(); }

    CGraphView* view = nullptr;
    // As a fixture member it exists before SetUp and until after TearDown, so it spans the start
    // and the closing of the program too. Its `shown` list gathers the boxes, and tests clear it
    // before counting anew.
    ScriptedMessageBoxes boxes{platform::answer::Ok};
};

} // namespace

TEST_F(AnalysisCommandsTest, ToolsMenuOffersBothCommands)
{
    QAction* analysis = frame->action(cmd::ElementaryAnalysis);
    QAction* smoothing = frame->action(cmd::Smoothing);
    // Brings the two actions' enabled state up to date before it is read.
    frame->UpdateCommandUI({analysis, smoothing});
    EXPECT_TRUE(analysis->isEnabled());
    EXPECT_TRUE(smoothing->isEnabled());
}

TEST_F(AnalysisCommandsTest, StatisticsOfAFreeCurveGoToTheInformationWindow)
{
    // The lambda runs from a zero timer while ExecuteCommand is held in the dialog's modal loop.
    // The checks after this call therefore see the state left once the dialog has closed.
    RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
        EXPECT_EQ(dialog.range().curves->currentText().toStdString(), "noisy");
        // A combo box emits activated only for a user's choice, so the signal is sent by hand.
        // Type 2 is the statistical analysis, as the report below confirms.
        emit dialog.typeList()->activated(2);
        dialog.stepButton()->click();
        // "Close this dialog window when finished" is on for a new graph.
        EXPECT_FALSE(dialog.isVisible());
    });
    const std::string text = InfoText();
    // Points are counted from 1 in the report, so X[1] = 0 and X[10] = 9 are the elements 0 and 9
    // of the curve.
    EXPECT_NE(text.find("Curve:                  noisy\r\nRange:                  from X[1] = 0  to  X[10] = 9\r\n"
                        "Number of points:       10\r\n\r\nType of analysis:       Statistical analysis\r\n"),
              std::string::npos)
        << text;
    // Five values of 4 and five of 6 add up to 50, and 50 / 10 = 5.
    EXPECT_NE(text.find("Y average:              5\r\n"), std::string::npos);
    EXPECT_EQ(GraphState(*view).m_analysisType, 2);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AnalysisCommandsTest, LinearFitDrawsItsLineAsANewFreeCurve)
{
    RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
        // The option starts switched on, so one click switches it off and the dialog stays open
        // after the calculation. RunModalCall then cancels it, which is the Cancel that the last
        // check speaks of.
        dialog.range().closeWhenDone->click();
        emit dialog.typeList()->activated(0);
        dialog.stepButton()->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(GraphState(*view).m_curves.freeCurveCount(), 2);
    EXPECT_EQ(GraphState(*view).m_curves.freeCurve(1).name, "Linear fit: noisy");
    EXPECT_TRUE(GraphState(*view).m_curves.freeCurve(1).format.IsPlotted());
    // The line gets as many X values as the ten points it was fitted to.
    EXPECT_EQ(GraphState(*view).m_curves.xDataset(GraphState(*view).m_curves.freeCurve(1).xLink).values.size(), 10u);
    EXPECT_NE(InfoText().find("Type of analysis:       Linear fit Y = A + B * X\r\n"), std::string::npos);
    // Cancel kept what "Calculate" stored.
    EXPECT_EQ(GraphState(*view).m_analysisCloseWhenDone, 0);
}

// A table of all data scrolled to its first column shows the fit line's
// columns once the line is drawn, as after a paste or an import.
TEST_F(AnalysisCommandsTest, ATableOfAllDataScrollsToTheFitLine)
{
    // Eight more curves, wider than the table.
    QGuiApplication::clipboard()->setText(
        "Curvidor plot data\r\nt\ta\tb\tc\td\te\tf\tg\th\r\n0\t1.00000001\t2.00000001\t3.00000001\t"
        "4.00000001\t5.00000001\t6.00000001\t7.00000001\t8.00000001\r\n");
    view->curveClipboard().PasteFromClipboard(false, false);
    // The first pasted curve plus these eight. They take the indices 1 to 8, which leaves index 9
    // for the fit line.
    ASSERT_EQ(GraphState(*view).m_curves.freeCurveCount(), 9);
    // Selected again after the second paste, so that the fit is made of "noisy" whatever the paste
    // selected.
    GraphState(*view).m_selectedStroke = GraphState(*view).m_curves.StrokeOf({CurveKind::FreeCurve, 0});
    ASSERT_TRUE(view->OnCmdMsg(graphCmd::OpenTableWindow));
    auto* table = dynamic_cast<tables::CWksView*>(view->tableLink().table());
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    QCoreApplication::processEvents();
    // Scrolls back to column 1 first; otherwise the fit line's column could be in view already and
    // the last check would prove nothing.
    table->grid()->EnsureVisible(3, 1);
    QCoreApplication::processEvents();
    RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
        emit dialog.typeList()->activated(0);
        dialog.stepButton()->click();
    });
    // Handling one posted event may post another, so several rounds are run before the scroll
    // position is checked.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const int32_t column = table->columns().valueColumn(tables::kFreeCurve, 9);
    // Guards the check below: a column of 1 would be visible without any scrolling.
    ASSERT_GT(column, 1);
    EXPECT_TRUE(table->grid()->IsCellVisible(3, column));
}

// A fit line the graph must hide is announced, unless the graph's data
// table, the window last active, lists all data and so shows it.
TEST_F(AnalysisCommandsTest, AHiddenFitLineIsAnnouncedUnlessTheTableShowsAllData)
{
    // Both passes share one program and graph, so the second starts with the fit line of the first
    // still there. The pass without the table has to come first, since the table opened in the
    // other one stays open.
    for (const bool tableShowsAll : {false, true}) {
        // One curve is already there, so with a limit of 1 the added line has to be hidden in both
        // passes.
        GraphState(*view).m_hideNewCurvesLimit = 1;
        if (tableShowsAll) {
            ASSERT_TRUE(view->OnCmdMsg(graphCmd::OpenTableWindow));
            auto* table = dynamic_cast<tables::CWksView*>(view->tableLink().table());
            ASSERT_NE(table, nullptr);
            table->ShowAllData();
            // The graph learns of the active table through the window activation, so events are
            // processed and m_tableActive is checked before the fit relies on it.
            frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(table->parentWidget()));
            QCoreApplication::processEvents();
            ASSERT_EQ(GraphState(*view).m_tableActive, 1);
        }
        // Leaves only this pass's boxes to be counted.
        boxes.shown.clear();
        RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
            emit dialog.typeList()->activated(0);
            dialog.stepButton()->click();
        });
        // The newest free curve is the last one, whichever pass this is.
        EXPECT_FALSE(GraphState(*view).m_curves.freeCurves().back().format.IsPlotted());
        EXPECT_EQ(boxes.shown.size(), tableShowsAll ? 0u : 1u) << tableShowsAll;
        if (!tableShowsAll && !boxes.shown.empty()) {
            EXPECT_EQ(boxes.shown[0].text, "The new curve is hidden.");
        }
    }
}

// A formula made in its own window is analysed over its whole curve, with
// the statistics of its Y values, until the user chooses otherwise.
TEST_F(AnalysisCommandsTest, ANewFormulaIsAnalysedWithTheDefaultSettings)
{
    // The formula command works on the current graph, so the graph's window is made the active one
    // first.
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::Formula));
    auto* document = dynamic_cast<CProgramDoc*>(frame->activeProgramDocument());
    ASSERT_NE(document, nullptr);
    static_cast<CProgramView*>(document->GetViews().front())->edit().InsertAtCaret("2*T");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    // The new formula has 101 points by default, which is where the last point "101" and the
    // reported number of points below come from.
    ASSERT_EQ(GraphState(*view).m_curves.formula(0).y.size(), 101u);
    // Makes the formula, not the pasted curve, the one the dialog opens on.
    GraphState(*view).m_selectedStroke = GraphState(*view).m_curves.StrokeOf({CurveKind::Formula, 0});

    RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
        EXPECT_EQ(dialog.range().curves->currentText().toStdString(), "F1");
        EXPECT_TRUE(dialog.range().entireCurve->isChecked());
        EXPECT_EQ(dialog.range().firstPoint->text().toStdString(), "1");
        EXPECT_EQ(dialog.range().lastPoint->text().toStdString(), "101");
        EXPECT_TRUE(dialog.option(analysis::AnalysisOption::StatisticsY)->isChecked());
        EXPECT_FALSE(dialog.option(analysis::AnalysisOption::StatisticsX)->isChecked());
        emit dialog.typeList()->activated(2);
        dialog.stepButton()->click();
    });
    const std::string text = InfoText();
    EXPECT_NE(text.find("Curve:                  F1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Number of points:       101\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Y average:"), std::string::npos) << text;
    EXPECT_TRUE(boxes.shown.empty());
}

// Follows a smoothed value from the curve into a dependent formula: the formula is computed once
// before the smoothing, and its middle point is compared with the changed curve afterwards.
TEST_F(AnalysisCommandsTest, SmoothingRecomputesTheFormulaThatReadsTheCurve)
{
    // Three points over 1 to 7 fall on X = 1, 4 and 7, where "noisy" is 6, 4 and 6. They hit
    // stored points exactly, so the formula's values need no allowance for interpolation.
    GraphState(*view).m_xMin = 1;
    GraphState(*view).m_xMax = 7;
    AddFormula("y = FC1");
    ASSERT_EQ(GraphState(*view).m_curves.formula(0).y, (std::vector<double>{6, 4, 6}));
    // Selected again so that the smoothing works on the curve and not on the formula just added.
    GraphState(*view).m_selectedStroke = GraphState(*view).m_curves.StrokeOf({CurveKind::FreeCurve, 0});
    RunModalCommand<CSmoothingDialog>(*frame, cmd::Smoothing, [](CSmoothingDialog& dialog) {
        EXPECT_EQ(dialog.range().curves->currentText().toStdString(), "noisy");
        // Setting the index does not emit activated, so the list is changed first and the signal
        // sent after it, as both happen when a user picks an entry.
        dialog.cyclesList()->setCurrentIndex(3);
        emit dialog.cyclesList()->activated(3);
        dialog.stepButton()->click();
        EXPECT_NE(dialog.changedPoints()->text().toStdString(), "0");
        // Smoothing has to lower the RMS figure; equal values would mean that the curve was left
        // as it was.
        EXPECT_LT(dialog.rmsAfter()->text().toDouble(), dialog.rmsBefore()->text().toDouble());
    });
    // Bound after the dialog has closed, so it reads the smoothed values.
    const std::vector<double>& smoothed = GraphState(*view).m_curves.freeCurve(0).values;
    EXPECT_NE(smoothed[4], 4.0);
    ASSERT_EQ(GraphState(*view).m_curves.formula(0).y.size(), 3u);
    // The formula's middle point lies at X = 4, which is element 4 of the curve. As that value is
    // no longer 4, equality can only come from a new computation.
    EXPECT_DOUBLE_EQ(GraphState(*view).m_curves.formula(0).y[1], smoothed[4]);
    EXPECT_TRUE(boxes.shown.empty());
}

// A limit longer than its field shows from its first digit, as a number
// is read, not cut at the front.
TEST_F(AnalysisCommandsTest, RangeLimitsShowFromTheirFirstDigit)
{
    RunModalCommand<CSmoothingDialog>(*frame, cmd::Smoothing, [](CSmoothingDialog& dialog) {
        dialog.range().entireCurve->click(); // the limits become editable
        // A line edit scrolls to keep its cursor in view, and setText leaves the cursor at the
        // end. Position 0 is thus what makes a long number show its first digits.
        for (QLineEdit* limit : {dialog.range().xMin, dialog.range().xMax}) {
            ASSERT_FALSE(limit->text().isEmpty());
            EXPECT_EQ(limit->cursorPosition(), 0) << limit->text().toStdString();
        }
    });
}

// Whole-number parameters take values up to 1e10 as their edits allow; what
// an int32 cannot hold is kept as its largest value.
TEST_F(AnalysisCommandsTest, SmoothingCountsAcceptValuesUpTo1e10)
{
    // One row is one entry typed into one edit. The member pointer names the option it should
    // reach, so a single loop can check different fields.
    struct Case {
        const char* edit;
        const char* text;
        int32_t SMOOTHINGOPTIONS::*field;
        int32_t stored;      // after the entry
        const char* refusal; // empty when accepted
    };
    // The order of the rows matters: each refused entry follows an accepted one for the same
    // field, so its expected value is what the earlier row stored. 3e9 is below 1e10 and accepted,
    // but above 2147483647 and so kept as that; 2e10 is refused and leaves it unchanged.
    const Case cases[] = {
        {"1157", "3e9", &SMOOTHINGOPTIONS::maxInflectionInterval, 2147483647, ""},
        {"1157", "2e10", &SMOOTHINGOPTIONS::maxInflectionInterval, 2147483647,
         "Maximum interval between inflection points can not be greater than 1e10."},
        {"1191", "5e9", &SMOOTHINGOPTIONS::margin, 2147483647, ""},
        {"1191", "1.5e10", &SMOOTHINGOPTIONS::margin, 2147483647, "Smoothing margin can not be greater than 1e10."},
    };
    RunModalCommand<CSmoothingDialog>(*frame, cmd::Smoothing, [&](CSmoothingDialog& dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // The margin edit goes with the other smoothing method and this radio button, so both
            // are chosen before the entry is made.
            if (std::string(c.edit) == "1191") {
                emit dialog.methodList()->activated(1);
                dialog.findChild<QRadioButton*>("1013")->click();
            }
            auto* field = dialog.findChild<QLineEdit*>(c.edit);
            field->setText(QString::fromUtf8(c.text));
            // setText clears the modified flag that typing would set, so it is set by hand before
            // the end of editing is signalled.
            field->setModified(true);
            emit field->editingFinished();
            EXPECT_EQ(dialog.model().currentRecord()->*c.field, c.stored);
            // An empty string stands for no box, which lets the same comparison check accepted and
            // refused entries.
            const std::string shown = boxes.shown.empty() ? std::string() : boxes.shown.back().text;
            EXPECT_EQ(shown, c.refusal);
            boxes.shown.clear();
            if (*c.refusal) {
                // The refused text waits in its edit until the user corrects it.
                EXPECT_EQ(field->text().toStdString(), c.text);
                // Replaces the refused text with an acceptable one, so that no refusal is pending
                // when the next row or the closing of the dialog comes.
                field->setText("3");
                field->setModified(true);
                emit field->editingFinished();
            }
        }
    });
}

// The point dialog shows no Y from before the smoothing: it goes with its
// cross, and the point chosen again shows the smoothed value.
TEST_F(AnalysisCommandsTest, SmoothingTakesTheOldValueOutOfThePointDialog)
{
    // The dialog is looked up once and used before and after the smoothing, so it has to be hidden
    // rather than destroyed in between.
    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Picks the curve afresh and walks to its fifth point: Home goes to point 1 and four steps
    // right to point 5, which is element 4 with X = 4. Returns the Y shown there. It is called
    // again after the smoothing because the choice is dropped by then.
    const auto chooseFifthPoint = [&] {
        view->annotations().legend().PickLegendCurve(GraphState(*view).m_curves.StrokeOf({CurveKind::FreeCurve, 0}));
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the fields can be read without
            // running the event loop.
            QCoreApplication::sendEvent(dialog, &press);
        }
        EXPECT_EQ(dialog->findChild<QLineEdit*>("1128")->text(), "5");
        return dialog->findChild<QLineEdit*>("1021")->text().toDouble();
    };
    // Paints the view at once instead of waiting for a paint event, so the legend is used on a
    // graph that has been drawn.
    view->grab();
    ASSERT_EQ(chooseFifthPoint(), 4.0);
    RunModalCommand<CSmoothingDialog>(*frame, cmd::Smoothing, [](CSmoothingDialog& dialog) {
        dialog.cyclesList()->setCurrentIndex(3);
        emit dialog.cyclesList()->activated(3);
        dialog.stepButton()->click();
    });
    const double smoothed = GraphState(*view).m_curves.freeCurve(0).values[4];
    // Without a changed value the last comparison could not tell a new Y from the old one.
    ASSERT_NE(smoothed, 4.0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(view->annotations().cross().centre(), std::nullopt);
    // The Y has gone through the text of an edit, so it is compared with a relative tolerance
    // instead of exactly.
    EXPECT_NEAR(chooseFifthPoint(), smoothed, 1e-9 * std::abs(smoothed));
}

// Both dialogs must still open when there is no graph to work on, as their commands are expected
// to run and not be refused.
TEST_F(AnalysisCommandsTest, WithoutGraphsTheDialogsOpenWithEverythingDisabled)
{
    // The closing flag covers the deferred deletions as well, so it is taken back only after they
    // have been carried out.
    app->project().setProjectClosing(true);
    program->documents().CloseAllDocuments();
    // Windows released with deleteLater are destroyed here; an ordinary processEvents call from
    // the test would not be sure to delete them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app->project().setProjectClosing(false);
    ASSERT_EQ(frame->graphs().graphCount(), 0);
    RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
        EXPECT_EQ(dialog.range().graphs->count(), 0);
        EXPECT_FALSE(dialog.stepButton()->isEnabled());
        EXPECT_FALSE(dialog.range().entireCurve->isEnabled());
    });
    RunModalCommand<CSmoothingDialog>(*frame, cmd::Smoothing,
                                      [](CSmoothingDialog& dialog) { EXPECT_FALSE(dialog.stepButton()->isEnabled()); });
}

namespace {

// Types a refused entry into the named edit and leaves it: told once, the
// text stays for the user to correct; Escape then closes the dialog unasked.
void ExpectRefusedEntryToldOnceAndEscapeClosing(QDialog& dialog, const char* name, const std::string& refusal,
                                                ScriptedMessageBoxes& boxes)
{
    // The edit is found by its object name. A failed assertion here leaves only this helper, and
    // RunModalCall then cancels the dialog, so the modal loop still ends.
    auto* edit = dialog.findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText("abc");
    // Stands for typing, since setText alone leaves the edit unmodified.
    edit->setModified(true);
    emit edit->editingFinished();
    // Counts from an empty list, so a caller must clear `boxes` when an earlier dialog has already
    // shown one.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.back().text, refusal);
    // The refused text stays, selected, for the user to correct.
    EXPECT_EQ(edit->text().toStdString(), "abc");
    // With the text selected, the next key typed replaces it.
    EXPECT_EQ(edit->selectedText().toStdString(), "abc");
    EXPECT_TRUE(dialog.isVisible());
    // reject() is what QDialog calls for the Escape key.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    // Still one box: closing must neither check the refused text again nor ask about it.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

} // namespace

// Runs the same steps in both dialogs, each with an edit that first has to be made available.
TEST_F(AnalysisCommandsTest, ARefusedEntryStaysInItsEditAndEscapeStillCloses)
{
    RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [&](CAnalysisDialog& dialog) {
        // Switches off the entire-curve choice, which makes the limit edits editable.
        dialog.range().entireCurve->click();
        ExpectRefusedEntryToldOnceAndEscapeClosing(dialog, "1146", "tMin: Incorrect number format.", boxes);
    });
    // Drops the first dialog's refusal, or the helper's count of one would fail for the second.
    boxes.shown.clear();
    RunModalCommand<CSmoothingDialog>(*frame, cmd::Smoothing, [&](CSmoothingDialog& dialog) {
        // Chooses the smoothing method that the factor's edit belongs to before anything is typed
        // there.
        emit dialog.methodList()->activated(1);
        ExpectRefusedEntryToldOnceAndEscapeClosing(dialog, "1158",
                                                   "Exponential smoothing factor: Incorrect number format.", boxes);
    });
}
