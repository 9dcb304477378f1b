// A formula on a graph's own evenly spaced grid follows every new X window
// of its graph in the running program: a zoom, a rescale, the time bar and
// an x-synchronised graph; a change that leaves X alone computes nothing.
#include "app/testing/StartedProgram.h"

#include "app/testing/TestModelFormulas.h"
#include "formula/BreakDialogHook.h"
#include "frame/CommandIds.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class OwnGridFormulasTest : public StartedProgramTest {
protected:
    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }

    // Formula "y = 2*t" (a time graph's argument) or "y = 2*x" on three
    // points of `view`'s own grid (with `extra` added to it), computed.
    static void AddFormulaOnOwnGrid(CGraphView& view, const std::string& extra = "")
    {
        GraphViewState& s = GraphState(view);
        FormulaCurve formula = TestFormula(view, "own", (s.m_isTimeGraph != 0 ? "y = 2*t" : "y = 2*x") + extra);
        formula.eqData.ownPointCount = 3;
        view.formulas().AppendFormula(std::move(formula), true);
        view.formulas().RecompileFormulas();
        ASSERT_EQ(view.curves().formula(0).eqData.errorFlag, 0) << view.curves().formula(0).eqData.message;
    }

    // The formula spans the graph's X limits now, with its values.
    static void ExpectOnTheXLimits(CGraphView& view)
    {
        const GraphViewState& s = GraphState(view);
        const std::vector<double> x{s.m_xMin, (s.m_xMax - s.m_xMin) / 2 + s.m_xMin, s.m_xMax};
        EXPECT_EQ(view.curves().formula(0).x, x);
        EXPECT_EQ(view.curves().formula(0).y, (std::vector<double>{2 * x[0], 2 * x[1], 2 * x[2]}));
    }

    // Values no computation gives: they stay while nothing computes the formula.
    static void MarkValues(CGraphView& view) { GraphState(view).m_curves.formula(0).y.assign(3, -7.0); }
    static bool ValuesMarked(CGraphView& view) { return view.curves().formula(0).y == std::vector<double>(3, -7.0); }

    // A middle-button band from the middle of the plot to beyond its right
    // and bottom edges: X from the middle to the old maximum.
    static void ZoomIntoTheRightHalf(CGraphView& view)
    {
        view.parentWidget()->resize(640, 480);
        view.grab();
        const PixelRect plot = GraphState(view).m_plotRect;
        const auto send = [&view](QEvent::Type type, QPoint at) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MiddleButton;
            QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::MiddleButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &event);
        };
        send(QEvent::MouseButtonPress, {(plot.left + plot.right) / 2, plot.top + 10});
        send(QEvent::MouseButtonRelease, {plot.right + 20, plot.bottom + 20});
    }

    ScriptedMessageBoxes quiet{platform::answer::Yes};
};

} // namespace

TEST_F(OwnGridFormulasTest, ZoomRescaleAndTheTimeBarComputeTheFormulaOverTheNewRange)
{
    CGraphView& view = graph(0);
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnOwnGrid(view));

    view.axes().SetTimeWindow(0, 10); // the time bar's edits
    ExpectOnTheXLimits(view);
    EXPECT_EQ(view.curves().formula(0).x.back(), 10);

    ZoomIntoTheRightHalf(view);
    ASSERT_GT(GraphState(view).m_xMin, 4);
    ASSERT_LT(GraphState(view).m_xMin, 6);
    ExpectOnTheXLimits(view);

    // A free curve on an X dataset out to 40: the rescale reaches it.
    GraphState(view).m_curves.AddXDataset({{0, 20, 40}, {}, -1, -1, "X1", -1});
    GraphState(view).m_curves.AppendFreeCurve(
        {"measured", {1, 2, 3}, 0, GraphState(view).m_defaultFormulaFormat, {}, {}, -1, 0}, true);
    GraphState(view).CountStrokes();
    view.axes().RescaleX();
    ASSERT_GE(GraphState(view).m_xMax, 40);
    ExpectOnTheXLimits(view);

    // Y alone, the same window again, a new current time: X stays.
    MarkValues(view);
    view.axes().RescaleY();
    view.axes().SetTimeWindow(GraphState(view).m_xMin, GraphState(view).m_xMax);
    frame::GraphTimeState time = view.axes().timeState();
    time.currentTime = GraphState(view).m_xMin;
    view.axes().ApplyTimeState(time, false);
    EXPECT_TRUE(ValuesMarked(view));
}

TEST_F(OwnGridFormulasTest, AnXSynchronisedGraphComputesItsFormulaOverTheWindowItTakes)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_EQ(frame->graphs().xSyncMembers(), (std::vector<int32_t>{1, 2}));
    CGraphView& follower = graph(2);
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnOwnGrid(follower));

    graph(1).axes().SetTimeWindow(2, 4);
    frame->SyncGraphsX(false, 1);
    EXPECT_EQ(follower.curves().formula(0).x, (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(follower.curves().formula(0).y, (std::vector<double>{4, 6, 8}));

    // A zoom in the other graph hands its window on.
    ZoomIntoTheRightHalf(graph(1));
    ASSERT_GT(GraphState(graph(1)).m_xMin, 2.5);
    EXPECT_NEAR(GraphState(follower).m_xMin, GraphState(graph(1)).m_xMin, 1e-12) << "to 14 digits";
    ExpectOnTheXLimits(follower);

    // The same window once more, or a new current time, computes nothing.
    MarkValues(follower);
    frame->SyncGraphsX(false, 1);
    frame::GraphTimeState time = follower.axes().timeState();
    time.currentTime = 1.5;
    follower.axes().ApplyTimeState(time, false);
    EXPECT_TRUE(ValuesMarked(follower));
}

// The Break dialog of a formula that runs long serves the windows meanwhile:
// a graph asked to compute then (its time window moved by the time bar)
// leaves its curve as it is instead of waiting inside the job it waits for,
// and has the formula computed over its new window once the job ended.
TEST_F(OwnGridFormulasTest, AGraphMovedWhileItsFormulaRunsComputesItOverTheNewWindowOnceTheJobEnds)
{
    CGraphView& view = graph(0);
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnOwnGrid(view, " + 0*Sum(k, k, 1, 300000)"));
    GraphState(view).m_curves.formula(0).code.timeoutMs = 1;
    int opened = 0;
    formula::BreakDialogHandler previous = formula::setBreakDialogHandler([&](formula::BreakCalcProgress&) {
        if (++opened == 1)
            view.axes().SetTimeWindow(0, 20);
        return false;
    });
    view.axes().SetTimeWindow(0, 10);
    ASSERT_GE(opened, 1);
    EXPECT_EQ(view.curves().formula(0).x, (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(view.curves().formula(0).y, (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(view.curves().formula(0).eqData.updateWord, 1);

    QCoreApplication::processEvents();
    formula::setBreakDialogHandler(previous);
    ExpectOnTheXLimits(view);
    EXPECT_EQ(view.curves().formula(0).x.back(), 20);
    EXPECT_EQ(view.curves().formula(0).eqData.updateWord, 0);
}

// A pass that computes the formulas waiting for an update ("Update formula
// curves", or the one that follows a new graph window) refreshes each graph
// afterwards, and a graph whose X axis fits its data after a change of the
// curves rescales there: the formula that pass computed is computed again
// over the new range, in the graph and in its copy.
TEST_F(OwnGridFormulasTest, AFormulaComputedByAnUpdatePassFollowsTheRescaleAfterIt)
{
    CGraphView& view = graph(0);
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnOwnGrid(view));
    GraphViewState& s = GraphState(view);
    s.m_curves.AddXDataset({{0, 20, 40}, {}, -1, -1, "X1", -1});
    s.m_curves.AppendFreeCurve({"measured", {1, 2, 3}, 0, s.m_defaultFormulaFormat, {}, {}, -1, 0}, true);
    s.CountStrokes();
    s.m_xAxis.rescaleOnCurveChange = 1;
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view.parentWidget()));
    for (const int command : {cmd::UpdateFormulaCurves, cmd::DuplicateGraph}) {
        SCOPED_TRACE(command == cmd::UpdateFormulaCurves ? "Update formula curves" : "Duplicate graph window");
        view.axes().SetTimeWindow(0, 10);
        s.m_curves.formula(0).eqData.updateWord = 1; // as "Compile" leaves it
        ASSERT_TRUE(frame->ExecuteCommand(command));
        ASSERT_GE(s.m_xMax, 40);
        ExpectOnTheXLimits(view);
    }
    CGraphView& copy = *dynamic_cast<CGraphView*>(frame->graphs().views().back());
    ASSERT_NE(&copy, &view);
    ASSERT_GE(GraphState(copy).m_xMax, 40);
    ExpectOnTheXLimits(copy);
}
