// A formula that reads another formula's values (FA) follows that formula
// whenever the formula alone is computed anew, whichever path computed it:
// the point dialog, the formula's own window, a moved time or X window.
#include "app/ProgrammingTools.h"
#include "app/testing/TestModelGraph.h"
#include "core/AppSettings.h"
#include "core/WindowState.h"
#include "frame/CommandIds.h"
#include "frame/ui/ScaleBar.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PointDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class FormulaReaders : public TestModelGraphTest {
protected:
    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }
    const std::vector<double>& values(int number, int j) const { return graph(number).curves().formula(j).y; }
    const formula::EQDATA& record(int number, int j) const { return graph(number).curves().formula(j).eqData; }
    // What the event loop has queued is done.
    static void Settle() { QCoreApplication::processEvents(); }

    // Appends formula `text` to graph `number` on an X dataset of its own.
    void AddOnXDataset(int number, const std::string& name, const std::string& text, std::vector<double> x)
    {
        CGraphView& view = graph(number);
        FormulaCurve formula = TestFormula(view, name, text);
        formula.eqData.ownPointCount = 0;
        view.formulas().SetOwnXDataset(view.formulas().AppendFormula(std::move(formula), true), std::move(x),
                                       kNoRelinkSource);
        view.formulas().RecompileFormulas();
        Settle();
    }
    // Graph 0: the source "square" = t*t on its X dataset {1, 2, 3}.
    // Graph 1: the reader, 10 times point 2 of the source, on an X dataset
    // of its own (no time window moves it).
    void SourceAndReader()
    {
        ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
        AddOnXDataset(0, "square", "y = t*t", {1, 2, 3});
        AddOnXDataset(1, "reader", "y = 10*FA[1,1,2]", {1, 2, 3});
        ASSERT_EQ(values(0, 0), (std::vector<double>{1, 4, 9}));
        ASSERT_EQ(record(1, 0).errorFlag, 0) << record(1, 0).message;
        ASSERT_EQ(values(1, 0), std::vector<double>(3, 40));
    }
    // The point dialog on point 2 of the source, its X typed as `x`.
    void TypeSourcePointX(const char* x)
    {
        CGraphView& source = graph(0);
        source.grab();
        auto* dialog = frame->findChild<CPointDialog*>();
        ASSERT_NE(dialog, nullptr);
        source.annotations().legend().PickLegendCurve(source.curves().StrokeOf({CurveKind::Formula, 0}));
        ASSERT_TRUE(dialog->isVisible());
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &home);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &right);
        ASSERT_EQ(dialog->logic().dataIndex(), 1);
        auto* edit = dialog->findChild<QLineEdit*>("1020");
        ASSERT_NE(edit, nullptr);
        edit->setText(x);
        edit->setModified(true);
        emit edit->editingFinished();
        Settle();
    }
    // The window of the source (formula 0 of graph 0), opened, with `more`
    // typed at the end of its code and applied.
    CProgramDoc* ApplyInSourceWindow(const char* more)
    {
        CGraphView& view = graph(0);
        view.SelectStroke(view.curves().StrokeOf({CurveKind::Formula, 0}));
        program->programWindows().OpenFormulaWindow(view);
        auto* document = dynamic_cast<CProgramDoc*>(frame->activeProgramDocument());
        if (!document)
            return nullptr;
        CProgramEdit& edit = static_cast<CProgramView*>(document->GetViews().front())->edit();
        edit.moveCursor(QTextCursor::End);
        edit.InsertAtCaret(more);
        EXPECT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
        Settle();
        return document;
    }

    ScriptedMessageBoxes quiet{platform::answer::Yes};
};

TEST_F(FormulaReaders, FollowAPointOfTheSourcesXDatasetMovedInThePointDialog)
{
    ASSERT_NO_FATAL_FAILURE(SourceAndReader());
    ASSERT_NO_FATAL_FAILURE(TypeSourcePointX("2.5"));
    ASSERT_EQ(values(0, 0), (std::vector<double>{1, 6.25, 9}));
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 62.5));
    EXPECT_EQ(record(1, 0).updateWord, 0);
}

// New code applied in the source's window, then a new argument range chosen
// in the programming tools for it and applied.
TEST_F(FormulaReaders, FollowTheSourcesWindowApplyingCodeAndArgumentValues)
{
    ASSERT_NO_FATAL_FAILURE(SourceAndReader());
    CProgramDoc* document = ApplyInSourceWindow(" + 1");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(values(0, 0), (std::vector<double>{2, 5, 10}));
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 50));

    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowProgrammingTools));
    CFormulaToolsDlg* tools = program->programmingTools().dialog();
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->target(), document);
    auto* count = dynamic_cast<QLineEdit*>(tools->control(CFormulaToolsDlg::SetCountEdit));
    ASSERT_NE(count, nullptr);
    count->setText("5");
    count->setModified(true);
    tools->OnFieldEdited(CFormulaToolsDlg::SetCountEdit);
    dynamic_cast<QPushButton*>(tools->control(CFormulaToolsDlg::ApplyButton))->click();
    Settle();
    ASSERT_EQ(values(0, 0).size(), 5u);
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 10 * values(0, 0)[1]));
}

// The time of a coordinate graph moved on the time bar: its profile is
// computed for the new time when the graph is drawn, and the reader in the
// time graph follows.
TEST_F(FormulaReaders, FollowAProfileOfACoordinateGraphWhoseTimeMoved)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndRun(11));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    graph(1).formulas().AppendFormula(TestModelFormula(graph(1), "profile", "y = t", 0), true);
    graph(1).formulas().RecompileFormulas();
    frame->scaleBar().SetCurrentTime(0, true, 0.2);
    graph(1).grab();
    Settle();
    ASSERT_EQ(values(1, 0).front(), 0.2);
    AddOnXDataset(0, "reader", "y = 10*FA[2,1,1]", {1, 2, 3});
    ASSERT_EQ(values(0, 0), std::vector<double>(3, 2));

    for (double t : {0.5, 0.7}) {
        frame->scaleBar().SetCurrentTime(0, true, t);
        graph(1).grab();
        Settle();
        ASSERT_DOUBLE_EQ(values(1, 0).front(), t);
        EXPECT_EQ(values(0, 0), std::vector<double>(3, 10 * values(1, 0).front())) << t;
    }
}

// The source on its own grid over graph 0's X window, which the time bar
// widens: the source is computed over the new window, and the reader follows.
TEST_F(FormulaReaders, FollowASourceOnItsOwnGridOverAMovedXWindow)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    FormulaCurve source = TestFormula(graph(0), "line", "y = t");
    source.eqData.ownPointCount = 3;
    graph(0).formulas().AppendFormula(std::move(source), true);
    graph(0).formulas().RecompileFormulas();
    // The new graph's first rescale moves the source's window too.
    AddOnXDataset(1, "reader", "y = 10*FA[1,1,2]", {1, 2, 3});
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 10 * values(0, 0)[1]));
    frame->mdiArea().setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(graph(0).parentWidget()));
    ASSERT_EQ(frame->graphs().activeGraph(), 0);

    const double wider = graph(0).xLimits().max + 10;
    QLineEdit& maximum = frame->scaleBar().maximumEdit();
    maximum.setText(QString::number(wider));
    maximum.setModified(true);
    emit maximum.editingFinished();
    Settle();

    ASSERT_EQ(values(0, 0).back(), wider);
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 10 * values(0, 0)[1]));
}

// Readers that read each other are computed until they agree, and then the
// work ends: nothing is computed again while nothing changes.
TEST_F(FormulaReaders, ReadersOfReadersFollowAndTheWorkEnds)
{
    ASSERT_NO_FATAL_FAILURE(SourceAndReader());
    // Graph 0's second formula reads the reader, which comes after it.
    AddOnXDataset(0, "second", "y = FA[2,1,1] + 1", {1, 2, 3});
    ASSERT_EQ(values(0, 1), std::vector<double>(3, 41));

    ASSERT_NO_FATAL_FAILURE(TypeSourcePointX("2.5"));
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 62.5));
    EXPECT_EQ(values(0, 1), std::vector<double>(3, 63.5));

    // A value put in by hand stays: no pass is left over or comes again.
    GraphState(graph(0)).m_curves.formula(1).y[0] = -1;
    graph(0).grab();
    graph(1).grab();
    Settle();
    EXPECT_EQ(values(0, 1)[0], -1);
}

// Without "After a change of built-in arrays, recalculate formulas that
// depend on them" the reader waits for "Update formula curves", which the
// menus then offer.
TEST_F(FormulaReaders, WaitForUpdateFormulaCurvesWithoutRecalculation)
{
    ASSERT_NO_FATAL_FAILURE(SourceAndReader());
    DefaultSettings project = app->settings().Settings(SettingCopy::Project);
    project.calcOptions.recalcAfterBuiltInArrays = 0;
    app->settings().SetSettings(SettingCopy::Project, project);
    ASSERT_NE(ApplyInSourceWindow(" + 1"), nullptr);
    ASSERT_EQ(values(0, 0), (std::vector<double>{2, 5, 10}));
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 40));
    EXPECT_EQ(record(1, 0).updateWord, 1);
    EXPECT_TRUE(program->programWindows().anyCurveWaiting());

    ASSERT_TRUE(frame->ExecuteCommand(cmd::UpdateFormulaCurves));
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 50));
    EXPECT_EQ(record(1, 0).updateWord, 0);
}

} // namespace
