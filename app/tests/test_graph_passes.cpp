// The passes over all graphs (a time synchronisation, new model data) end
// as one: a formula window follows what happened to its formula when the
// time moved in another t-synchronised graph, and formulas that read other
// formulas' curves follow the model data those take.
#include "app/CurvidorProgram.h"
#include "app/testing/TestModelGraph.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

constexpr const char* kOutOfBounds = "Runtime error when referencing array \"NF\" (index is out of bounds).";

class GraphPasses : public TestModelGraphTest {
protected:
    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }
    void activate(int number)
    {
        frame->mdiArea().setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(graph(number).parentWidget()));
        ASSERT_EQ(frame->graphs().activeGraph(), number);
    }
    // Opens the window of formula 0 of graph `number`, then makes graph 0
    // the active window again.
    CProgramDoc* openEditor(int number)
    {
        CGraphView& view = graph(number);
        view.SelectStroke(view.curves().StrokeOf({CurveKind::Formula, 0}));
        program->programWindows().OpenFormulaWindow(view);
        auto* document = dynamic_cast<CProgramDoc*>(frame->activeProgramDocument());
        activate(0);
        return document;
    }
    // The graph paints and the program windows take what the paint computed.
    void paint(int number)
    {
        graph(number).grab();
        QCoreApplication::processEvents();
    }
    static std::string status(CProgramDoc& document) { return document.statusText(); }

    ScriptedMessageBoxes quiet{platform::answer::Yes};
};

// The other graph computes its formula of its own grid anew in its new
// window; the error shows in the formula's window at once.
TEST_F(GraphPasses, AWindowTakenFromAnotherGraphShowsItsRunTimeErrorInTheFormulaWindow)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    ASSERT_EQ(frame->graphs().timeSyncMembers(), (std::vector<int32_t>{0, 1}));
    for (int n = 0; n < 2; ++n) {
        GraphState(graph(n)).m_xMin = 0;
        GraphState(graph(n)).m_xMax = 1;
        GraphState(graph(n)).m_timeMultiplier = 1;
    }
    FormulaCurve formula = TestFormula(graph(1), "probe", "y = NF[t + 1]");
    formula.eqData.ownPointCount = 3;
    graph(1).formulas().AppendFormula(std::move(formula), true);
    graph(1).formulas().RecompileFormulas();
    CProgramDoc* document = openEditor(1);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(status(*document), "");
    graph(0).UpdateFrameTitle();

    QLineEdit& maximum = frame->scaleBar().maximumEdit();
    maximum.setText(QStringLiteral("10"));
    maximum.setModified(true);
    emit maximum.editingFinished();

    ASSERT_EQ(GraphState(graph(1)).m_xMax, 10);
    EXPECT_EQ(status(*document), kOutOfBounds);
}

// A coordinate graph computes its profile formula for the new time when it
// paints; the formula's window then shows the state of that time.
TEST_F(GraphPasses, AProfileTimeTakenFromAnotherGraphShowsInTheFormulaWindowOnceDrawn)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndRun(11));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_EQ(frame->graphs().timeSyncMembers(), (std::vector<int32_t>{0, 1}));
    // iTime beyond the two graphs is out of bounds.
    graph(1).formulas().AppendFormula(TestModelFormula(graph(1), "profile", "y = NF[iTime]", 0), true);
    graph(1).formulas().RecompileFormulas();
    CProgramDoc* document = openEditor(1);
    ASSERT_NE(document, nullptr);

    frame->scaleBar().SetCurrentTime(0, true, 0.0);
    paint(1);
    ASSERT_EQ(GraphState(graph(1)).m_currentTimeIndex, 0);
    EXPECT_EQ(status(*document), "");

    frame->scaleBar().SetCurrentTime(0, true, 1.0);
    paint(1);
    ASSERT_EQ(GraphState(graph(1)).m_currentTimeIndex, 10);
    EXPECT_EQ(status(*document), kOutOfBounds);

    frame->scaleBar().SetCurrentTime(0, true, 0.1);
    paint(1);
    EXPECT_EQ(status(*document), "") << "the error of the time before goes";
}

// A formula of its own grid reads point 8 of a formula on the stored times
// through FA: the run's data give it those points, and it computes with them.
TEST_F(GraphPasses, NewModelDataComputeTheFormulasThatReadFormulaCurves)
{
    ModelHost& host = app->host();
    ASSERT_EQ(host.LoadModelLibrary(testLibraryFile("TestModel")), 1);
    CGraphView& view = graph(0);
    view.formulas().AppendFormula(TestModelFormula(view, "twice", "y = 2*t", 0), true);
    view.formulas().AppendFormula(TestModelFormula(view, "reader", "y = FA[1,1,8]", 3), true);
    view.formulas().RecompileFormulas();
    ASSERT_TRUE(GraphState(view).m_curves.formula(0).y.empty());

    host.setEditorCalled(true);
    *static_cast<int32_t*>(host.model().records[0].params[0].value) = 11;
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    host.FinishEndedSimulation();
    frame->TakeOverModelData(true);

    ASSERT_EQ(GraphState(view).m_curves.formula(0).y.size(), 11u);
    ASSERT_EQ(GraphState(view).m_curves.formula(1).y.size(), 3u);
    EXPECT_DOUBLE_EQ(GraphState(view).m_curves.formula(1).y[0], 1.4);
}

} // namespace
