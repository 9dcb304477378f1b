/*
 * Drives the graph windows of the started program through commands, window calls and time bar
 * controls, and checks the graph list, the captions, the painting and the formula results. Many
 * tests write the view state directly, then call the step under test and read the state back;
 * after such a write the time bar has to be brought up to date before it is used. Graph numbers
 * count from 0 here, while captions and the formula language count from 1. Modal dialogs are
 * served from timers, because the command that opens one does not return until it closes. Closed
 * windows are destroyed by a deferred event that the tests deliver themselves before they look at
 * the remaining graphs.
 */
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/testing/StartedProgram.h"
#include "core/FittingState.h"
#include "core/FormulaProject.h"
#include "core/GraphApp.h"
#include "core/project/ProjectStreams.h"
#include "formula/BreakDialogHook.h"
#include "formula/Compiler.h"
#include "formula/Opcodes.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/SliderDialogs.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/ChildFrame.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SetLimitsDialog.h"
#include "graph/ui/TextBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// The program after start-up, with its one graph of time functions.
class GraphWindowsTest : public StartedProgramTest {
protected:
    // The cast gives null when there is no such view, so a test that dereferences the result must
    // pass the number of an open graph. Numbers move down when an earlier graph closes; a pointer
    // kept from before may then belong to another number.
    CGraphView* graph(int number) const { return dynamic_cast<CGraphView*>(frame->GraphView(number)); }
    // The frame is found as the parent widget of the view, so the graph must exist.
    CChildFrame* childFrame(int number) const { return dynamic_cast<CChildFrame*>(graph(number)->parentWidget()); }
    std::string caption(int number) const { return childFrame(number)->windowTitle().toStdString(); }
    // A value typed into an edit of the time bar, and the edit left.
    static void typeInto(QLineEdit& edit, const char* text)
    {
        edit.setText(QString::fromLatin1(text));
        // setText clears the modified flag, so the flag has to be set after the text for the edit
        // to look typed into.
        edit.setModified(true);
        // Setting the text from code does not emit this signal; without it the program would not
        // learn that the edit was left.
        emit edit.editingFinished();
    }
    // Closes a graph window as its close box does, answering the question.
    void closeGraph(int number, int answer)
    {
        // These boxes take the place of the fixture's for the time of the close, so the answer can
        // be No as well as Yes.
        ScriptedMessageBoxes boxes(answer);
        childFrame(number)->close();
        // Qt destroys a window released with deleteLater in a DeferredDelete event. Delivering it
        // here makes sure the graph is really gone before the test counts or numbers the rest.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Copied out because `boxes` ends with this function.
        lastBoxes = boxes.shown;
    }

    // Appends a formula of three own points to `view` and compiles it.
    void addFormula(CGraphView& view, const std::string& text)
    {
        FormulaCurve formula;
        formula.text = text;
        formula.eqData.ownPointCount = 3;
        formula.format = GraphState(view).m_defaultFormulaFormat;
        // The formula moves into the graph, and the returned index is the way to reach it from
        // here on.
        const int32_t j = view.formulas().AppendFormula(std::move(formula), true);
        view.formulas().CompileFormula(j);
        const formula::EQDATA& eq = GraphState(view).m_curves.formula(j).eqData;
        // Not a fatal check, so a wrong formula text is reported with its compiler message and the
        // test carries on.
        EXPECT_EQ(eq.errorFlag, 0) << text << eq.message;
    }

    // Free curve "measured" on a new X dataset X1 of three values.
    void addMeasuredCurve(CGraphView& view)
    {
        GraphState(view).m_curves.AddXDataset({{0, 1, 2}, {}, 0, 2, "X1", -1});
        GraphState(view).m_curves.AppendFreeCurve({"measured",
                                                   {5, 6, 7},
                                                   0,
                                                   GraphState(view).m_defaultFormulaFormat,
                                                   AnalysisOptionsTemplate(),
                                                   SmoothingOptionsTemplate(),
                                                   -1,
                                                   0},
                                                  true);
        // The curve went straight into the curve list, so the strokes have to be counted again by
        // hand.
        GraphState(view).CountStrokes();
    }

    // Answers Yes to boxes a test does not expect, so none can halt the run.
    ScriptedMessageBoxes quiet{platform::answer::Yes};
    // The boxes of the latest closeGraph call, for checking the question that was asked.
    std::vector<platform::MessageBoxRequest> lastBoxes;
};

TEST_F(GraphWindowsTest, BothNewGraphCommandsOpenGraphsOfTheirKind)
{
    ASSERT_EQ(frame->graphs().graphCount(), 1);
    EXPECT_EQ(GraphState(*graph(0)).m_isTimeGraph, 1);
    EXPECT_EQ(caption(0), "1: Graph1");

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_EQ(frame->graphs().graphCount(), 2);
    EXPECT_EQ(GraphState(*graph(1)).m_isTimeGraph, 0);
    EXPECT_EQ(frame->graphs().timeGraphCount(), 1);
    EXPECT_EQ(caption(1), "2: Graph2");
    EXPECT_EQ(graph(1)->GetDocument()->GetTitle(), "2: Graph2");
    EXPECT_EQ(frame->graphs().activeGraph(), 1);
    // The graph that was active before the command is remembered as the previous one.
    EXPECT_EQ(frame->graphs().previousGraph(), 0);
    EXPECT_EQ(frame->windowTitle(), "Curvidor - 2: Graph2");

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    EXPECT_EQ(GraphState(*graph(2)).m_isTimeGraph, 1);
    EXPECT_EQ(caption(2), "3: Graph3");
    // A new graph joins the t-sync list while all graphs follow the time.
    EXPECT_EQ(frame->graphs().timeSyncMembers(), (std::vector<int32_t>{0, 1, 2}));
    // Time graphs stay out of the x-sync list: of the three graphs just the coordinate graph,
    // number 1, is in it.
    EXPECT_EQ(frame->graphs().xSyncMembers(), (std::vector<int32_t>{1}));
}

TEST_F(GraphWindowsTest, ANewGraphBesideAMaximisedGraphOpensRestored)
{
    childFrame(0)->showMaximized();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_EQ(frame->graphs().graphCount(), 2);
    // By default a QMdiArea hands the maximised state on to the next window it activates, so both
    // frames are checked.
    EXPECT_FALSE(childFrame(0)->isMaximized());
    EXPECT_FALSE(childFrame(1)->isMaximized());
}

// While the graphs are maximised, the main title names the graph shown,
// whichever way it was brought forward.
TEST_F(GraphWindowsTest, TheMaximisedTitleNamesTheGraphShown)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    childFrame(2)->showMaximized();
    ASSERT_EQ(frame->windowTitle(), "Curvidor - [3: Graph3]");
    // The last 0 goes back to a graph that was already shown, where a title kept from the first
    // visit could mislead.
    for (const int shown : {0, 1, 2, 0}) {
        frame->mdiArea().setActiveSubWindow(childFrame(shown));
        ASSERT_TRUE(childFrame(shown)->isMaximized()) << shown;
        // For `shown` = 0 this gives "Curvidor - [1: Graph1]": the brackets mark the maximised
        // state, and the number is the index plus one.
        const std::string expected =
            "Curvidor - [" + std::to_string(shown + 1) + ": Graph" + std::to_string(shown + 1) + "]";
        EXPECT_EQ(frame->windowTitle().toStdString(), expected);
        // Each window keeps its own caption, which the Window menu lists.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(caption(n), std::to_string(n + 1) + ": Graph" + std::to_string(n + 1)) << shown;
    }
}

TEST_F(GraphWindowsTest, ClosingAsksFirstAndRenumbersTheLaterGraphs)
{
    for (int i = 0; i < 3; ++i)
        frame->ExecuteCommand(cmd::NewTimeGraph);
    ASSERT_EQ(frame->graphs().graphCount(), 4);

    // No must leave the count at 4; the same window is then closed with Yes, which shows that the
    // refusal did no lasting harm.
    closeGraph(1, platform::answer::No);
    ASSERT_EQ(lastBoxes.size(), 1u);
    EXPECT_EQ(lastBoxes[0].text, "Do you want to delete \"2: Graph2\"?");
    EXPECT_EQ(lastBoxes[0].caption, "Delete a graph window");
    EXPECT_EQ(frame->graphs().graphCount(), 4);

    closeGraph(1, platform::answer::Yes);
    ASSERT_EQ(frame->graphs().graphCount(), 3);
    // The former graph 2 moves down to index 1. It keeps its name "Graph3" while its number
    // changes, hence the caption "2: Graph3".
    EXPECT_EQ(GraphState(*graph(1)).m_title, "Graph3");
    EXPECT_EQ(GraphState(*graph(1)).m_windowNumber, 1);
    EXPECT_EQ(caption(1), "2: Graph3");
    EXPECT_EQ(graph(2)->GetDocument()->GetTitle(), "3: Graph4");
    // The frame holds its own copy of the window number, which has to move together with the
    // view's.
    EXPECT_EQ(childFrame(2)->m_windowNumber, 2);
    // Four members 0 to 3 become 0 to 2: the closed graph leaves the list and the later numbers
    // close up without a gap.
    EXPECT_EQ(frame->graphs().timeSyncMembers(), (std::vector<int32_t>{0, 1, 2}));

    // The first free name goes to the next new graph.
    frame->ExecuteCommand(cmd::NewTimeGraph);
    EXPECT_EQ(GraphState(*graph(3)).m_title, "Graph2");
    EXPECT_EQ(caption(3), "4: Graph2");
}

// The replay of the time slider belongs to the graph it started on: closing
// a graph window stops it, whichever graph is left.
// The fit follows a closed graph: its functions go, a later graph's
// function keeps its curve under the graph's new number.
TEST_F(GraphWindowsTest, ClosingAGraphTakesItsFitAlongAndTheLaterGraphsFitFollows)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    FitFunction onFirst, onSecond;
    onFirst.graph = 0;
    onSecond.graph = 1;
    onSecond.curve = 3;
    // Written straight into the fitting state; the functions need no real curves, since the test
    // looks at their graph and curve numbers.
    app->fitting().state().functions = {onFirst, onSecond};

    closeGraph(0, platform::answer::Yes);

    const std::vector<FitFunction>& functions = app->fitting().state().functions;
    ASSERT_EQ(functions.size(), 1u);
    // Graph 1 became graph 0 when the first one closed, and the function's graph number must go
    // down with it, or the fit would point at a graph that no longer exists.
    EXPECT_EQ(functions[0].graph, 0);
    EXPECT_EQ(functions[0].curve, 3);
}

TEST_F(GraphWindowsTest, ClosingAGraphStopsTheAnimation)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    GraphState(*graph(1)).m_sliderMax = 100;
    // The slider limit was written into the state directly; this brings the time bar up to date
    // before the replay starts.
    graph(1)->UpdateFrameTitle();
    frame::CScaleBar& bar = frame->scaleBar();
    bar.StartStopAnimation();
    ASSERT_TRUE(bar.animating());
    // Graph 1 is the active graph the replay started on.
    closeGraph(1, platform::answer::Yes);
    ASSERT_EQ(frame->graphs().graphCount(), 1);
    EXPECT_FALSE(bar.animating());
}

TEST_F(GraphWindowsTest, ClosingTheLastGraphClearsTheActiveGraph)
{
    closeGraph(0, platform::answer::Yes);
    EXPECT_EQ(frame->graphs().graphCount(), 0);
    // -1 stands for no active graph; code that uses the number as an index has to test for it
    // first.
    EXPECT_EQ(frame->graphs().activeGraph(), -1);
    EXPECT_TRUE(frame->graphs().activeGraphTitle().empty());
    EXPECT_EQ(frame->windowTitle(), "Curvidor");
}

TEST_F(GraphWindowsTest, ClosingTheProjectClosesGraphsWithoutAsking)
{
    frame->ExecuteCommand(cmd::NewCoordinateGraph);
    // With No as the answer a question would also keep the windows open, so both checks below
    // would notice it.
    ScriptedMessageBoxes boxes(platform::answer::No);
    // Must be set before the documents are closed: it is what makes the windows go without the
    // question a single close asks.
    app->project().setProjectClosing(true);
    program->documents().CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(frame->graphs().graphCount(), 0);
}

// The entry a graph would write, with what a copy may differ in made alike:
// its number, name and window, and the scale that follows the window's size.
std::vector<uint8_t> entryOf(const CGraphView& graph)
{
    // The graph is saved to a record, the differences that are allowed are blanked, and the rest
    // is written as bytes. Comparing bytes covers the written fields without listing them in the
    // test.
    GRAPHRECORD record;
    graph.SaveToGraphRecord(record);
    record.windowNumber = 0;
    record.name.clear();
    record.placement = {};
    record.clientWidth = record.clientHeight = 0;
    record.limits.pixelsPerUnit[0] = record.limits.pixelsPerUnit[1] = 0;
    record.tableState = {};
    VectorSink sink;
    ProjectOutput output(sink);
    const auto family = static_cast<int32_t>(record.modelFormats.size());
    EXPECT_TRUE(WriteGraphEntry(output, record, family, family));
    // The output has to be flushed before the sink's bytes are read, or the end of the entry could
    // be missing.
    EXPECT_TRUE(output.Flush());
    return sink.bytes();
}

TEST_F(GraphWindowsTest, DuplicateMakesAnExactCopyWithTheNextFreeName)
{
    CGraphView& source = *graph(0);
    // The name ends in a number so that the copy has something to count from: "Currents 3" leads
    // to "Currents 1", the first free number, not to 4.
    GraphState(source).SetTitle("Currents 3");
    childFrame(0)->SetOwnTitle("Currents 3");
    // These settings are changed from those of a new graph, so a copy that merely opened a fresh
    // graph would differ in its entry.
    GraphState(source).m_yAxis.gridColor = 4;
    GraphState(source).m_yMax = 250;
    GraphState(source).m_logAbsY = 1;
    GraphState(source).m_showTimeEdit = 1;
    addMeasuredCurve(source);
    GraphState(source).CountStrokes();

    ASSERT_TRUE(frame->ExecuteCommand(cmd::DuplicateGraph));
    ASSERT_EQ(frame->graphs().graphCount(), 2);
    CGraphView& copy = *graph(1);
    EXPECT_EQ(GraphState(copy).m_title, "Currents 1");
    EXPECT_EQ(caption(1), "2: Currents 1");
    EXPECT_EQ(copy.GetDocument()->GetTitle(), "2: Currents 1");
    EXPECT_EQ(GraphState(copy).m_suspendDrawing, 0);
    // The copy is made by way of a record, and a faithful record gives the reader nothing to
    // repair.
    EXPECT_FALSE(copy.recordRepairs().Any());
    EXPECT_EQ(entryOf(copy), entryOf(source));
    // The copy lies a step right of and below its source.
    EXPECT_EQ(copy.parentWidget()->pos(), source.parentWidget()->pos() + QPoint(24, 24));

    // A copy of the copy takes the next number.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::DuplicateGraph));
    // 1 belongs to the first copy and 3 to the source, so 2 is the next free number.
    EXPECT_EQ(GraphState(*graph(2)).m_title, "Currents 2");
}

TEST_F(GraphWindowsTest, AGraphPaintsItsAxesAndItsStrokes)
{
    CGraphView& view = *graph(0);
    childFrame(0)->resize(640, 480);
    // One model function whose stroke runs from the lower left to the upper
    // right corner of the plot, with square symbols.
    testcurves::ShowModelFunctions(GraphState(view).m_curves, {0});
    GraphState(view).m_curves.modelFunction(0).format.symbols = 1;
    // The plot rectangle must fit the new window size before the stroke's points are taken from
    // its corners.
    GraphState(view).UpdatePlotLayout(view.width(), view.height(), true);
    const PixelRect plot = GraphState(view).m_plotRect;
    CStroke stroke;
    stroke.m_lineShown = 1;
    stroke.m_symbolsShown = 1;
    // The red part is the lowest byte of the colour value, so 0x0000FF is pure red, not blue.
    stroke.m_color = 0x0000FF; // red
    stroke.m_penWidth = 2;
    stroke.m_symbolSize = 3;
    stroke.m_symbolEdge = 1;
    stroke.m_clientRect = {0, 0, view.width(), view.height()};
    // Sizes the per-point arrays first; the lists assigned afterwards have the same two entries,
    // which keeps the arrays equally long.
    stroke.Resize(2);
    // Pixel rows count downwards, so the bottom of the plot has the larger y and the line rises
    // from left to right.
    stroke.m_exactPoints = {{static_cast<double>(plot.left), static_cast<double>(plot.bottom)},
                            {static_cast<double>(plot.right), static_cast<double>(plot.top)}};
    stroke.m_dataPoints = {{GraphState(view).m_xMin, GraphState(view).m_yMin},
                           {GraphState(view).m_xMax, GraphState(view).m_yMax}};
    stroke.m_visible = {1, 1};
    view.GetGraphDoc().AddStroke(stroke);
    // The stroke is placed by hand: the paint must not build it from the data.
    GraphState(view).m_rebuildStrokes = 0;
    // The layout may be worked out anew while the stroke placed by hand stays; otherwise the paint
    // would have nothing of it to show.
    GraphState(view).m_layoutChanged = GraphViewState::kLayoutChangedKeepStrokes;

    const QImage image = view.grab().toImage();
    auto isRed = [&](int x, int y) { return image.pixelColor(x, y) == QColor(255, 0, 0); };
    const QPoint middle((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
    int redNearMiddle = 0;
    // A square of 7 by 7 pixels is searched, since rounding can put the line a little beside the
    // exact middle.
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            redNearMiddle += isRed(middle.x() + dx, middle.y() + dy) ? 1 : 0;
    EXPECT_GT(redNearMiddle, 0) << "the stroke crosses the middle of the plot";
    EXPECT_TRUE(isRed(plot.left, plot.bottom)) << "a symbol sits on the first point";
    EXPECT_FALSE(isRed(plot.left - 10, plot.bottom + 10)) << "nothing of the stroke outside the plot";
    // The axis lines are black along the plot's sides, the grid light grey inside.
    EXPECT_EQ(image.pixelColor(middle.x(), plot.bottom), QColor(0, 0, 0));
    // The middle of the side is tested because the stroke's red symbols cover the corners.
    EXPECT_EQ(image.pixelColor(plot.left, middle.y()), QColor(0, 0, 0));
    int grey = 0;
    // The row five pixels below the top crosses the vertical grid lines; both sides of the plot
    // are left out, being axis lines.
    for (int x = plot.left + 1; x < plot.right; ++x)
        grey += image.pixelColor(x, plot.top + 5) == QColor(0x99, 0x99, 0x99) ? 1 : 0;
    EXPECT_GE(grey, 3) << "vertical grid lines cross the top of the plot";
    // Tick labels stand below the X axis.
    int ink = 0;
    // A strip from 6 to 24 pixels below the plot, around its left edge, where the first tick's
    // label stands. A pixel that is not white counts as ink.
    for (int y = plot.bottom + 6; y < plot.bottom + 25; ++y)
        for (int x = plot.left - 5; x < plot.left + 5; ++x)
            ink += image.pixelColor(x, y) != QColor(255, 255, 255) ? 1 : 0;
    EXPECT_GT(ink, 0) << "the label of the first X tick";
}

// A Y rescale fits Y to the data in the X window; without data there (no
// curve, or none reaching the window) the Y limits stay as they were.
TEST_F(GraphWindowsTest, RescalingYWithoutDataInTheXWindowKeepsTheYLimits)
{
    CGraphView& view = *graph(0);
    childFrame(0)->resize(640, 480);
    // Paints once before the limits are written, so what a first paint does cannot disturb them.
    view.grab();
    GraphViewState& s = GraphState(view);
    // Switches off the rescaling that follows a change of X, so the Y limits can move just through
    // the direct calls to RescaleY.
    s.m_yAxis.rescaleOnTimeOrXChange = 0;
    s.m_yMin = 3;
    s.m_yMax = 4;
    view.axes().RescaleY();
    EXPECT_EQ(std::pair(s.m_yMin, s.m_yMax), std::pair(3.0, 4.0)) << "no curve";

    addMeasuredCurve(view); // X 0 to 2, Y 5 to 7
    // The curve's X values run from 0 to 2, so no point falls between 10 and 20.
    view.axes().SetTimeWindow(10, 20);
    view.axes().RescaleY();
    EXPECT_EQ(std::pair(s.m_yMin, s.m_yMax), std::pair(3.0, 4.0)) << "no point in the X window";

    // Now the three points lie in the window, its ends included, and Y takes their range from 5 to
    // 7.
    view.axes().SetTimeWindow(0, 2);
    view.axes().RescaleY();
    EXPECT_EQ(std::pair(s.m_yMin, s.m_yMax), std::pair(5.0, 7.0)) << "the curve's points";
}

TEST_F(GraphWindowsTest, ALeftClickOnACurveMakesItAndItsPointCurrent)
{
    // No model is loaded: a free curve, and a formula on its own grid, each
    // drawn as stroke 0 across the middle of the plot.
    for (const bool formula : {false, true}) {
        SCOPED_TRACE(formula ? "formula on its own grid" : "free curve");
        if (formula) {
            // The formula gets a graph of its own, so that it is stroke 0 there just as the free
            // curve is in the first graph.
            ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
        }
        const int number = formula ? 1 : 0;
        CGraphView& view = *graph(number);
        childFrame(number)->resize(640, 480);
        if (formula)
            addFormula(view, "y = 1");
        else
            addMeasuredCurve(view);
        GraphState(view).m_strokeMap = {0};
        GraphState(view).UpdatePlotLayout(view.width(), view.height(), true);
        const PixelRect plot = GraphState(view).m_plotRect;
        const int middleY = (plot.top + plot.bottom) / 2;
        CStroke stroke;
        stroke.m_lineShown = 1;
        stroke.m_clientRect = {0, 0, view.width(), view.height()};
        // The middle point lies 100 pixels from the left edge and has index 1; the clicks below
        // aim at it.
        stroke.Resize(3);
        stroke.m_exactPoints = {{static_cast<double>(plot.left), static_cast<double>(middleY)},
                                {static_cast<double>(plot.left + 100), static_cast<double>(middleY)},
                                {static_cast<double>(plot.right), static_cast<double>(middleY)}};
        stroke.m_visible = {1, 1, 1};
        view.GetGraphDoc().AddStroke(stroke);
        auto click = [&](int x, int y) {
            // The press goes straight to the view with the same local and global position; no
            // release follows, so the press alone has to select.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &press);
        };

        // Four pixels off the line is too far to hit it, and the selection stays empty.
        click(plot.left + 90, middleY + 4); // beside the curve
        EXPECT_EQ(GraphState(view).m_selectedStroke, GraphViewState::kNothingSelected);
        // Two pixels to the left of the middle point and two below it is near enough: stroke 0 is
        // selected and point 1 becomes current.
        click(plot.left + 98, middleY + 2);
        EXPECT_EQ(GraphState(view).m_selectedStroke, 0);
        EXPECT_EQ(view.pointLink().currentCurve().PointOf(view.state(), 0), 1);
        EXPECT_EQ(view.plot().HitTest(plot.left + 200, plot.bottom + 1).selection, -1) << "the X axis";
    }
}

TEST_F(GraphWindowsTest, MinimisingDropsTheStrokesAndRestoringLaysTheGraphOutAgain)
{
    CGraphView& view = *graph(0);
    view.GetGraphDoc().AddStroke(CStroke());
    childFrame(0)->showMinimized();
    EXPECT_TRUE(view.GetGraphDoc().m_strokes.empty());
    EXPECT_EQ(GraphState(view).m_drawnOnce, 0);
    // Cleared by hand, so the 1 found after restoring must have been set by the restore.
    GraphState(view).m_legendOutdated = 0;
    childFrame(0)->showNormal();
    EXPECT_EQ(GraphState(view).m_legendOutdated, 1);
    EXPECT_EQ(GraphState(view).m_layoutChanged, 1);
    EXPECT_EQ(GraphState(view).m_drawnOnce, 1);
}

TEST_F(GraphWindowsTest, MinimisingKeepsTheEmptiedStrokesOfAGraphWhoseTableIsInSight)
{
    CGraphView& view = *graph(0);
    view.OnCmdMsg(cmd::OpenTableWindow);
    // Gives the table window several rounds of events to appear, because the case depends on the
    // table being visible.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_NE(view.tableLink().table(), nullptr);
    ASSERT_TRUE(view.tableLink().table()->Visible());
    CStroke built;
    built.m_color = 0x0000FF;
    // Three points, so that their removal on minimising can be seen.
    built.Resize(3);
    view.GetGraphDoc().AddStroke(built);
    childFrame(0)->showMinimized();
    // The table refers to the stroke by its number: it stays, without points.
    const StrokeList& strokes = view.GetGraphDoc().m_strokes;
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].PointCount(), 0);
    // A capacity of 0 shows that the memory was given back; clearing a vector alone would leave
    // its capacity as it was.
    EXPECT_EQ(strokes[0].m_dataIndices.capacity(), 0u);
    EXPECT_EQ(strokes[0].m_color, 0x0000FF);
    EXPECT_EQ(GraphState(view).m_drawnOnce, 0);
}

TEST_F(GraphWindowsTest, ActivatingAGraphLaysOutNoOtherGraphAgain)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    // Opening a graph marks layouts as changed, so both flags are reset first; what is found later
    // comes from the activation.
    GraphState(*graph(0)).m_layoutChanged = 0;
    GraphState(*graph(1)).m_layoutChanged = 0;
    // Graph 1 is active at this point, so these two calls make a real change in both directions.
    frame->mdiArea().setActiveSubWindow(childFrame(0));
    frame->mdiArea().setActiveSubWindow(childFrame(1));
    EXPECT_EQ(GraphState(*graph(0)).m_layoutChanged, 0);
    EXPECT_EQ(GraphState(*graph(1)).m_layoutChanged, 0);
}

TEST_F(GraphWindowsTest, TimeSynchronisedGraphsFollowTheTimeBar)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    for (int n = 0; n < 3; ++n) {
        // A wide slider range, so that time 42 is not cut off at its end.
        GraphState(*graph(n)).m_sliderMin = 0;
        GraphState(*graph(n)).m_sliderMax = 100;
    }
    ASSERT_EQ(frame->graphs().timeSyncMembers(), (std::vector<int32_t>{0, 1, 2}));
    // Graph 2 leaves the group; the active graph's new time reaches the others.
    frame->scaleBar().timeSyncBox().click();
    EXPECT_EQ(GraphState(*graph(2)).m_tSync, 0);
    // 2 stands for a mixed group: some graphs follow the time and at least one does not.
    EXPECT_EQ(frame->graphs().syncDefaults().tSyncAll, 2);
    // A time unlike the 42 sent later, so it shows whether graph 2 was reached.
    GraphState(*graph(2)).m_currentTime = 7;
    graph(1)->setFocus();
    frame->mdiArea().setActiveSubWindow(childFrame(1));
    ASSERT_EQ(frame->graphs().activeGraph(), 1);
    frame->scaleBar().SetCurrentTime(0, true, 42);
    EXPECT_EQ(GraphState(*graph(1)).m_currentTime, 42);
    EXPECT_EQ(GraphState(*graph(0)).m_currentTime, 42) << "a member follows";
    EXPECT_EQ(GraphState(*graph(2)).m_currentTime, 7) << "a graph of its own stays";

    // Graph 2 joins again and takes the group's time.
    frame->mdiArea().setActiveSubWindow(childFrame(2));
    // A second click on the same box joins the group again. The newcomer gives up its own 7 and
    // takes the members' 42.
    frame->scaleBar().timeSyncBox().click();
    EXPECT_EQ(GraphState(*graph(2)).m_tSync, 1);
    EXPECT_EQ(GraphState(*graph(2)).m_currentTime, 42);
}

TEST_F(GraphWindowsTest, AutoAndShiftWindowReachEveryTimeSynchronisedGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    // Graph 2 leaves the group; graph 1 is the active member.
    frame->scaleBar().timeSyncBox().click();
    frame->mdiArea().setActiveSubWindow(childFrame(1));
    ASSERT_EQ(frame->graphs().activeGraph(), 1);
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(GraphState(*graph(n)).m_autoTimeWindow, 1) << n;

    // A click toggles: Auto goes from 1 to 0 and shift window from 0 to 1, so in both cases a
    // member that did not follow would show the old value.
    frame->scaleBar().autoBox().click();
    frame->scaleBar().shiftBox().click();
    EXPECT_EQ(GraphState(*graph(0)).m_autoTimeWindow, 0) << "a member follows";
    EXPECT_EQ(GraphState(*graph(0)).m_shiftTimeWindow, 1);
    EXPECT_EQ(GraphState(*graph(2)).m_autoTimeWindow, 1) << "a graph of its own stays";
    EXPECT_EQ(GraphState(*graph(2)).m_shiftTimeWindow, 0);
}

// tMin and tMax typed into the time bar take the other time-synchronised
// graphs of time functions to the new window.
TEST_F(GraphWindowsTest, TimeSynchronisedGraphsTakeTheWindowTypedIntoTheTimeBar)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    ASSERT_EQ(frame->graphs().timeSyncMembers(), (std::vector<int32_t>{0, 1}));
    for (int n = 0; n < 2; ++n) {
        GraphState(*graph(n)).m_xMin = 0;
        GraphState(*graph(n)).m_xMax = 10;
        GraphState(*graph(n)).m_timeMultiplier = 1;
    }
    // The time bar has to show the limits just written before text is typed into its edits.
    graph(1)->UpdateFrameTitle();
    frame::CScaleBar& bar = frame->scaleBar();
    // The cases run in order and build on each other: 20 for tMax turns 0 to 10 into 0 to 20, then
    // 5 for tMin turns that into 5 to 20.
    const struct {
        QLineEdit* edit;
        const char* text;
        double min, max;
    } cases[] = {{&bar.maximumEdit(), "20", 0, 20}, {&bar.firstEdit(), "5", 5, 20}};
    for (const auto& c : cases) {
        typeInto(*c.edit, c.text);
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(GraphState(*graph(n)).m_xMin, c.min) << c.text << " graph " << n;
            EXPECT_EQ(GraphState(*graph(n)).m_xMax, c.max) << c.text << " graph " << n;
        }
    }
}

// While a formula calculation runs (its Break dialog serves the windows),
// every control of the time bar leaves the graphs as they are.
TEST_F(GraphWindowsTest, TheTimeBarDoesNothingWhileACalculationRuns)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView& view = *graph(1);
    GraphViewState& s = GraphState(view);
    // A known state that the controls below would change if they acted: the typed limits, time and
    // slider position all differ from these values.
    s.m_xMin = 0;
    s.m_xMax = 10;
    s.m_sliderMin = 0;
    s.m_sliderMax = 100;
    s.m_currentTime = 5;
    s.m_timeMultiplier = 1;
    view.UpdateFrameTitle();
    frame::CScaleBar& bar = frame->scaleBar();
    // Each entry pairs a name for the failure message with the action, so one loop can try the
    // controls in turn.
    const struct {
        const char* control;
        std::function<void()> use;
    } controls[] = {
        {"tMin", [&] { typeInto(bar.firstEdit(), "2"); }},
        {"tMax", [&] { typeInto(bar.maximumEdit(), "20"); }},
        {"tCur", [&] { typeInto(bar.currentEdit(), "7"); }},
        {"time slider", [&] { bar.timeSlider().setValue(65535); }},
        {"Auto", [&] { bar.autoBox().click(); }},
        {"shift window", [&] { bar.shiftBox().click(); }},
        {"t-sync", [&] { bar.timeSyncBox().click(); }},
        {"t-sync all", [&] { bar.timeSyncAllBox().click(); }},
        {"slider limits", [&] { bar.sliderLimitsButton().click(); }},
        {"animation tick",
         [&] {
             // About 100 ms of event handling gives the replay's timer time to fire while the
             // calculation is still running.
             for (int i = 0; i < 10; ++i) {
                 QCoreApplication::processEvents();
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
         }},
        {"run button", [&] { bar.runButton().click(); }},
    };
    // A modal dialog a control opens is counted and closed.
    int dialogs = 0;
    // A modal dialog would block the test in its own event loop. The timer still fires inside that
    // loop, counts the dialog and closes it, so a failure is reported instead of hanging.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ++dialogs;
            dialog->close();
        }
    });
    closer.start(5);
    bar.m_animation.animationTime = 1000;
    bar.StartStopAnimation();
    ASSERT_TRUE(bar.animating());

    formula::EQDATA eq;
    formula::OPDATA code;
    // The loop has no end of its own, so the calculation is certain to be running until the
    // handler breaks it off.
    formula::CompileProgram(app->formulas(), "i=0\r\nwhile (1) i=i+1\r\ni", &eq, &code, nullptr, -1, 0);
    ASSERT_EQ(eq.errorFlag, 0) << eq.message;
    // With a limit of 1 ms the calculation soon asks for its Break dialog, and the handler below
    // takes that dialog's place.
    code.timeoutMs = 1;
    int runningMeanwhile = 0;
    formula::BreakDialogHandler previous = formula::setBreakDialogHandler([&](formula::BreakCalcProgress&) {
        // Counts the call just when a calculation is really running; otherwise the controls would
        // have been tried under the wrong condition.
        runningMeanwhile += app->formulas().calculationRunning() ? 1 : 0;
        for (const auto& c : controls) {
            c.use();
            // Checked after each control, so a change is reported under the name of the control
            // that caused it.
            EXPECT_EQ(s.m_xMin, 0) << c.control;
            EXPECT_EQ(s.m_xMax, 10) << c.control;
            EXPECT_EQ(s.m_currentTime, 5) << c.control;
            EXPECT_EQ(s.m_autoTimeWindow, 1) << c.control;
            EXPECT_EQ(s.m_shiftTimeWindow, 0) << c.control;
            EXPECT_EQ(s.m_tSync, 1) << c.control;
        }
        EXPECT_TRUE(bar.animating()) << "the replay waits";
        // The longer limit keeps the handler from being called a second time; returning true then
        // ends the endless loop.
        code.timeoutMs = 60000;
        return true;
    });
    // The calculation is described by the shared request. It belongs to no graph, and `code` and
    // `eq` must live until the wait is over.
    formula::CALCCONTEXT& request = app->formulas().calcRequest();
    request.pCode = &code;
    request.pEqData = &eq;
    request.pGraph = nullptr;
    app->formulas().RunCalculationAndWait();
    // The handler refers to local variables of this test, so the previous one has to be back
    // before they go.
    formula::setBreakDialogHandler(previous);
    bar.StopAnimation();
    // Exactly one call: 0 would mean that none of the controls was tried.
    EXPECT_EQ(runningMeanwhile, 1);
    EXPECT_EQ(dialogs, 0);
}

TEST_F(GraphWindowsTest, TheTimeMarkerStandsAtTheCurrentTimeOfATimeGraph)
{
    CGraphView& view = *graph(0);
    childFrame(0)->resize(640, 480);
    GraphState(view).m_xMin = 0;
    GraphState(view).m_xMax = 10;
    GraphState(view).m_currentTime = 2.5;
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowTimeMarker));
    // The marker is the straight line with index 0, the first record in the list.
    ASSERT_EQ(GraphState(view).m_timeMarkerLine, 0);
    // The record holds an index into the palette; the palette's value is turned into a QColor so
    // it can be compared with pixels.
    const QColor markerColor = ColorFromColorRef(
        frame->formatTables().palette.values[static_cast<size_t>(GraphState(view).m_straightLineRecords[0].color)]);
    // Paints the view and gives the columns where the marker's colour fills more than a third of
    // the height. That leaves room for gaps in the line, yet a label or a stray pixel does not
    // count. The sides of the plot are left out.
    const auto markerColumns = [&] {
        const QImage image = view.grab().toImage();
        const PixelRect plot = GraphState(view).m_plotRect;
        std::vector<int> columns;
        for (int x = plot.left + 1; x < plot.right - 1; ++x) {
            int inked = 0;
            for (int y = plot.top; y < plot.bottom; ++y)
                inked += image.pixelColor(x, y) == markerColor ? 1 : 0;
            if (inked > (plot.bottom - plot.top) / 3)
                columns.push_back(x);
        }
        return columns;
    };
    std::vector<int> columns = markerColumns();
    ASSERT_EQ(columns.size(), 1u);
    // 2.5 is a quarter of the window from 0 to 10, so the line stands at a quarter of the plot's
    // width, give or take one pixel for rounding.
    EXPECT_NEAR(columns[0],
                GraphState(view).m_plotRect.left +
                    (GraphState(view).m_plotRect.right - GraphState(view).m_plotRect.left) / 4,
                1);
    EXPECT_EQ(GraphState(view).m_timeMarkerVisible, 1);

    // 12 is past the X maximum of 10. The record stays while the marker hides, which is why the
    // command that follows removes it rather than adding one.
    GraphState(view).m_currentTime = 12;
    EXPECT_TRUE(markerColumns().empty()) << "outside the X window the marker hides";
    EXPECT_EQ(GraphState(view).m_timeMarkerVisible, 0);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowTimeMarker)) << "the same item now hides it";
    // -1 means that the graph has no marker line; its record is gone as well.
    EXPECT_EQ(GraphState(view).m_timeMarkerLine, -1);
    EXPECT_TRUE(GraphState(view).m_straightLineRecords.empty());

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    // Keeps the refusal apart from the fixture's boxes, so its text is the first one here.
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowTimeMarker));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The current time marker can only be shown in time graphs.");
    EXPECT_TRUE(GraphState(*graph(1)).m_straightLineRecords.empty());
}

TEST_F(GraphWindowsTest, TheLimitsCommandSetsTheGraphAndHandsOnItsTimeMultiplier)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    for (int n = 0; n < 2; ++n) {
        GraphState(*graph(n)).m_sliderMin = 0;
        GraphState(*graph(n)).m_sliderMax = 100;
    }
    ASSERT_EQ(frame->graphs().activeGraph(), 1);
    ASSERT_EQ(frame->graphs().timeSyncMembers().size(), 2u);
    bool shown = false;
    // The command below blocks in the dialog's event loop. The timer is set beforehand and fires
    // inside that loop, where the dialog can be filled in and closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CSetLimitsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A fatal check in this lambda leaves just the lambda, so the flag tells the test whether
        // the dialog was really found.
        shown = true;
        const auto enter = [dialog](graph::LimitsEdit which, const char* text) {
            QLineEdit& edit = dialog->edit(which);
            edit.setText(QString::fromLatin1(text));
            // setText does not emit textEdited, so the signals of real typing are sent by hand.
            emit edit.textEdited(edit.text());
            emit edit.editingFinished();
        };
        // The multiplier goes first because the other entries are read in its units: 2000, 6000
        // and 3000 become 2, 6 and 3 once divided by 1000.
        enter(graph::LimitsEdit::XMultiplier, "1000");
        enter(graph::LimitsEdit::XMin, "2000");
        enter(graph::LimitsEdit::XMax, "6000");
        enter(graph::LimitsEdit::CurrentTime, "3000");
        // This box hands the multiplier to the other time graph; the current time reaches that
        // graph through the t-sync group instead.
        dialog->applyBox(graph::ApplyBox::ExistingTimeGraphs).setChecked(true);
        dialog->okButton().click();
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AxisAndSliderLimits));
    ASSERT_TRUE(shown);
    CGraphView& limited = *graph(1);
    EXPECT_EQ(GraphState(limited).m_timeMultiplier, 1000);
    EXPECT_EQ(GraphState(limited).m_xAxis.multiplier, 1000);
    EXPECT_DOUBLE_EQ(GraphState(limited).m_xMin, 2);
    EXPECT_DOUBLE_EQ(GraphState(limited).m_xMax, 6);
    EXPECT_DOUBLE_EQ(GraphState(limited).m_currentTime, 3);
    // The other time graph takes the multiplier and, as a t-sync member, the time.
    EXPECT_EQ(GraphState(*graph(0)).m_timeMultiplier, 1000);
    EXPECT_DOUBLE_EQ(GraphState(*graph(0)).m_currentTime, 3);
    // The time bar shows the stored time 3 times the multiplier 1000, with four decimals.
    EXPECT_EQ(frame->scaleBar().currentEdit().text().toStdString(), "3000.0000");

    // "Synchronize" cleared: the graph leaves the group.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CSetLimitsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->syncBox().setChecked(false);
        dialog->okButton().click();
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AxisAndSliderLimits));
    // Leaving changes the group too: graph 0 is its one remaining member, and the time bar's box
    // follows the active graph.
    EXPECT_EQ(GraphState(limited).m_tSync, 0);
    EXPECT_EQ(frame->graphs().timeSyncMembers(), (std::vector<int32_t>{0}));
    EXPECT_FALSE(frame->scaleBar().timeSyncBox().isChecked());
}

} // namespace

namespace {

// The per-graph built-in arrays of the formula language follow the graph
// windows: one entry per window, the storage gone with the last window.
TEST_F(GraphWindowsTest, XSynchronisedCoordinateGraphsShareTheirXLimits)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    ASSERT_EQ(frame->graphs().xSyncMembers(), (std::vector<int32_t>{1, 2}));
    // Changes graph 1 alone; the limits reach graph 2 through the SyncGraphsX call that names
    // graph 1 as their source.
    graph(1)->axes().SetTimeWindow(2.0, 4.0);
    frame->SyncGraphsX(false, 1);
    EXPECT_EQ(GraphState(*graph(2)).m_xMin, 2.0);
    EXPECT_EQ(GraphState(*graph(2)).m_xMax, 4.0);
    EXPECT_NE(GraphState(*graph(0)).m_xMax, 4.0) << "the time graph stays out";

    // "x-sync all" cleared and the active graph joining alone again.
    frame->SetXSyncAll(false);
    EXPECT_TRUE(frame->graphs().xSyncMembers().empty());
    EXPECT_EQ(GraphState(*graph(1)).m_xSync, 0);
    // Limits of its own for graph 2, so that taking over the group's can be seen.
    graph(2)->axes().SetTimeWindow(5.0, 6.0);
    frame->graphs().Activate(1, GraphState(*graph(1)).m_title);
    // The order matters: graph 1 joins the empty group first and keeps 2 to 4; graph 2 joins
    // second and gives up its 5 to 6.
    frame->SetActiveXSync(true);
    frame->graphs().Activate(2, GraphState(*graph(2)).m_title);
    frame->SetActiveXSync(true);
    EXPECT_EQ(GraphState(*graph(2)).m_xMin, 2.0) << "a newcomer takes the first member's limits";
    // 1 means that the coordinate graphs are in the group again without exception; the time graph
    // does not count.
    EXPECT_EQ(frame->graphs().syncDefaults().xSyncAll, 1);
}

TEST_F(GraphWindowsTest, PerGraphArraysFollowTheGraphWindows)
{
    UserArrays& arrays = app->workspace().userArrays();
    // The built-in arrays lie behind the user's own in one list, so their index is added to
    // `count`. The first extent is the number of graphs.
    auto extent = [&](int which) { return arrays.arrays[static_cast<size_t>(arrays.count + which)].extents[0]; };
    EXPECT_EQ(extent(formula::ArrXF), 1u);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    EXPECT_EQ(extent(formula::ArrXF), 2u);
    EXPECT_EQ(extent(formula::ArrNF), 2u);

    closeGraph(1, platform::answer::Yes);
    closeGraph(0, platform::answer::Yes);
    ASSERT_EQ(frame->graphs().graphCount(), 0);
    EXPECT_EQ(extent(formula::ArrXC), 0u);
    // With no graph left the storage itself is released, not merely counted as empty.
    EXPECT_EQ(arrays.arrays[static_cast<size_t>(arrays.count + formula::ArrXC)].data, nullptr);
    // Opening a graph after that shows that the arrays can be built up again from nothing.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    EXPECT_EQ(extent(formula::ArrXC), 1u);

    // Both update commands run over the open graphs.
    EXPECT_TRUE(frame->ExecuteCommand(cmd::UpdateAllGraphs));
    EXPECT_TRUE(frame->ExecuteCommand(cmd::UpdateFormulaCurves));
    EXPECT_TRUE(app->windows().sliderSyncEnabled());
}

// A formula of the first graph reads its own X values through XF; a second
// formula reads nothing per graph. Opening a second graph changes the
// per-graph arrays: the first is computed anew on the calculation worker,
// the second is left alone.
TEST_F(GraphWindowsTest, FormulasReadingXFAreComputedAnewWhenASecondGraphOpens)
{
    CGraphView& first = *graph(0);
    addFormula(first, "y = XF[1,1,2] + 1");
    addFormula(first, "y = t");
    // A value neither formula can give: where it is still found, the curve was not computed again.
    const std::vector<double> sentinel(3, -7.0);
    GraphState(first).m_curves.formula(0).y = sentinel;
    GraphState(first).m_curves.formula(1).y = sentinel;

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));

    ASSERT_EQ(GraphState(first).m_curves.formula(0).x.size(), 3u);
    // The indices of XF count from 1, so XF[1,1,2] is the second X value of the first formula in
    // the first graph, x[1] in C++.
    const double expected = GraphState(first).m_curves.formula(0).x[1] + 1;
    EXPECT_EQ(GraphState(first).m_curves.formula(0).y, std::vector<double>(3, expected));
    EXPECT_EQ(GraphState(first).m_curves.formula(1).y, sentinel);
}

// While curve updates are deferred, a formula already waiting keeps waiting
// with its update word set; once they run again it is computed and the word
// cleared.
TEST_F(GraphWindowsTest, AFormulaWaitingForAnUpdateIsCompiledFromItsTextAgain)
{
    CGraphView& first = *graph(0);
    addFormula(first, "y = 2");
    // The text changed while the formula waited; its code is still the old one.
    GraphState(first).m_curves.formula(0).text = "y = 3";
    // Marks the formula as waiting without compiling it, so its code still yields 2 while its text
    // says 3.
    GraphState(first).m_curves.formula(0).eqData.updateWord = 1;
    frame->UpdateGraphsFromModelData(-1, 0, 0, 0);
    EXPECT_EQ(GraphState(first).m_curves.formula(0).eqData.updateWord, 0);
    ASSERT_EQ(GraphState(first).m_curves.formula(0).y.size(), 3u);
    // 3 can come just from the new text; running the old code would have given 2.
    EXPECT_EQ(GraphState(first).m_curves.formula(0).y[0], 3);
}

TEST_F(GraphWindowsTest, AFormulaPutRightAfterACompileErrorIsComputedAgain)
{
    CGraphView& first = *graph(0);
    addFormula(first, "y = 2");
    GraphState(first).m_curves.formula(0).text = "y = sin(";
    first.formulas().CompileFormula(0);
    // Evaluating a formula that failed to compile must leave no values behind, or the curve of the
    // old text would still be drawn.
    first.formulas().EvaluateFormulaCurve(0);
    ASSERT_EQ(GraphState(first).m_curves.formula(0).eqData.errorFlag, 1);
    EXPECT_TRUE(GraphState(first).m_curves.formula(0).y.empty());

    GraphState(first).m_curves.formula(0).text = "y = 4";
    // The same formula is compiled again in place, and the error flag has to go with the mistake,
    // or the evaluation would be held back for good.
    first.formulas().CompileFormula(0);
    first.formulas().EvaluateFormulaCurve(0);
    EXPECT_EQ(GraphState(first).m_curves.formula(0).eqData.errorFlag, 0);
    ASSERT_EQ(GraphState(first).m_curves.formula(0).y.size(), 3u);
    EXPECT_EQ(GraphState(first).m_curves.formula(0).y[0], 4);
}

TEST_F(GraphWindowsTest, AWaitingFormulaWaitsWhileCurveUpdatesAreDeferred)
{
    CGraphView& first = *graph(0);
    addFormula(first, "y = t + 1");
    GraphState(first).m_curves.formula(0).eqData.status = 1;
    app->windows().setDeferCurveUpdates(true);
    // With updates deferred the call just sets the update word and computes nothing, so the
    // formula is known to need another evaluation.
    first.formulas().EvaluateFormulaCurve(0);
    EXPECT_EQ(GraphState(first).m_curves.formula(0).eqData.updateWord, 1);
    EXPECT_TRUE(GraphState(first).m_curves.formula(0).y.empty());

    app->windows().setDeferCurveUpdates(false);
    // Both the deferral and the status set by hand are lifted before the second evaluation.
    GraphState(first).m_curves.formula(0).eqData.status = 0;
    first.formulas().EvaluateFormulaCurve(0);
    EXPECT_EQ(GraphState(first).m_curves.formula(0).eqData.updateWord, 0);
    ASSERT_EQ(GraphState(first).m_curves.formula(0).y.size(), 3u);
    // The formula is t + 1 on its own grid, so its first value is the first X value plus 1.
    EXPECT_EQ(GraphState(first).m_curves.formula(0).y[0], GraphState(first).m_curves.formula(0).x[0] + 1);
}

// The first graph's formulas read the second graph's counts and its free
// curve's points; once the second graph has a formula and a free curve and
// compiles its formulas anew, the first graph's are computed again.
TEST_F(GraphWindowsTest, PerGraphArraysFollowTheFormulasAndFreeCurvesOfAGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView& first = *graph(0);
    CGraphView& second = *graph(1);
    // The factor 10 puts two counts into one number: one formula and one free curve in graph 2
    // give 1 + 10 = 11.
    addFormula(first, "y = NF[2] + 10*NFC[2]");
    addFormula(first, "y = XC[2,1,2] + FC[2,1,3]");
    first.formulas().RecompileFormulas();
    // Graph 2 has neither a formula nor a free curve yet, so both counts are 0.
    EXPECT_EQ(GraphState(first).m_curves.formula(0).y, std::vector<double>(3, 0.0));

    addMeasuredCurve(second);
    addFormula(second, "y = 1");
    second.formulas().RecompileFormulas();

    EXPECT_EQ(GraphState(first).m_curves.formula(0).y, std::vector<double>(3, 11.0));
    // XC[2,1,2] is the second value of X1, which is 1, and FC[2,1,3] the third value of the curve,
    // which is 7.
    EXPECT_EQ(GraphState(first).m_curves.formula(1).y, std::vector<double>(3, 1.0 + 7.0));
    UserArrays& arrays = app->workspace().userArrays();
    EXPECT_EQ(arrays.arrays[static_cast<size_t>(arrays.count + formula::ArrXC)].extents[1], 1u);
    // The second extent has room for the graph with the larger number: the first graph has two
    // formulas, the second has one.
    EXPECT_EQ(arrays.arrays[static_cast<size_t>(arrays.count + formula::ArrXF)].extents[1], 2u);
}

} // namespace

TEST_F(GraphWindowsTest, ANewGraphShowsTheAxisTitleOfItsKindBelowTheXAxis)
{
    CGraphView& time = *graph(0);
    ASSERT_EQ(time.state().m_labelTexts, std::vector<std::string>{"t"});
    time.resize(800, 500);
    time.grab(); // a paint places the labels by their anchors
    const LABELRECORD& title = time.annotations().labels().labelRecord(0);
    // Taken after the paint, because the paint works out the plot rectangle the label's place is
    // derived from.
    const PixelRect plot = time.state().m_plotRect;
    EXPECT_EQ(title.xReferenceType, anchor::kPlotCentre);
    EXPECT_EQ(title.yReferenceType, anchor::kPlotLow);
    EXPECT_EQ(QSize(title.width, title.height), MeasureLabel(title, "t"));
    // The box is centred on the plot and begins 24 pixels below its lower edge.
    EXPECT_EQ(time.annotations().labels().textBoxes()[0]->geometry(),
              QRect((plot.left + plot.right) / 2 - title.width / 2, plot.bottom + 24, title.width, title.height));

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    EXPECT_EQ(graph(1)->state().m_labelTexts, std::vector<std::string>{"x"});

    // A title of blanks and tabs makes no label.
    DefaultSettings project = app->settings().Settings(SettingCopy::Project);
    // The first axis title belongs to time graphs. The settings are changed in a copy and written
    // back, so the next new graph reads them.
    SetFixedText(project.axisTitles[0], " \t ");
    app->settings().SetSettings(SettingCopy::Project, project);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    EXPECT_TRUE(graph(2)->state().m_labelTexts.empty());
    EXPECT_TRUE(graph(2)->annotations().labels().textBoxes().empty());
}

// A graph made after a run has a time slider over the model's times, as the
// first graph of a project has (the stored times and, for a t-synchronised
// graph, the model's time limits), not the range another graph's slider
// kept from before the run. "Optimal limits" brings a slider that went past
// the data back, and the current time with it.
TEST_F(GraphWindowsTest, ANewGraphsSliderSpansTheModelsTimes)
{
    RunBundledModel(app->host(), 1e-5);
    frame->TakeOverModelData(true);
    ASSERT_EQ(GraphState(*graph(0)).m_sliderMax, 1) << "the first graph's slider from before the model";
    double low = 0, high = 0;
    app->host().GetModelTimeRange(low, high, true);
    // The model has to end before 1, or the new graph's limit could not be told from the old
    // default of 1.
    ASSERT_LT(high, 1);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    GraphViewState& s = GraphState(*graph(1));
    ASSERT_EQ(s.m_tSync, 1);
    EXPECT_EQ(s.m_sliderMin, low);
    EXPECT_EQ(s.m_sliderMax, high);
    frame::CScaleBar& bar = frame->scaleBar();
    // 65535 is the last position of the slider, so it must give exactly the upper limit.
    bar.timeSlider().setValue(65535);
    EXPECT_EQ(s.m_currentTime, high);

    // The slider taken past the data, then given the optimal limits.
    s.m_sliderMax = 1;
    graph(1)->UpdateFrameTitle();
    // With an upper limit of 1, position 30000 of 65535 lies at about 0.46, which the next check
    // needs to be above 0.4.
    bar.timeSlider().setValue(30000);
    ASSERT_GT(s.m_currentTime, 0.4);
    RunModalCommand<frame::CSliderRangeDialog>(*frame, cmd::SliderLimits, [](frame::CSliderRangeDialog& dialog) {
        dialog.optimalButton().click();
        dialog.okButton().click();
    });
    EXPECT_EQ(s.m_sliderMax, high);
    // The old time lies beyond the new upper limit and is pulled back to it, so the slider ends at
    // its last position again.
    EXPECT_EQ(s.m_currentTime, high);
    EXPECT_EQ(bar.timeSlider().value(), 65535);
    // For this coordinate graph the first edit shows the current time, not tMin as it does for a
    // time graph.
    EXPECT_EQ(bar.firstEdit().text().toStdString(), frame::TimeText(high, s.m_timeMultiplier));
}

// A curve deleted from one graph leaves the per-graph arrays of every other
// graph's formulas as a fresh compile would see them: the counts drop and a
// later free curve takes the deleted one's place.
TEST_F(GraphWindowsTest, FormulasOfOtherGraphsFollowACurveDeletedFromAGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView& first = *graph(0);
    CGraphView& second = *graph(1);
    addFormula(first, "y = NF[2] + 10*NFC[2]");
    addFormula(first, "y = FC[2,1,3]");
    addMeasuredCurve(second);
    addMeasuredCurve(second);
    // The second curve gets a different third value, 9 instead of 7, so the results tell which of
    // the two a formula reads.
    GraphState(second).m_curves.freeCurve(1).values = {1, 2, 9};
    addFormula(second, "y = 1");
    second.formulas().RecompileFormulas();
    // One formula and two free curves: 1 + 10 * 2 = 21.
    ASSERT_EQ(GraphState(first).m_curves.formula(0).y, std::vector<double>(3, 21.0));
    ASSERT_EQ(GraphState(first).m_curves.formula(1).y, std::vector<double>(3, 7.0));

    // DeleteCurve takes a stroke number, so the curve is first looked up by kind and index. The
    // deletion alone must bring the other graph up to date; no recompile is called here.
    second.curveSet().DeleteCurve(second.curves().StrokeOf({CurveKind::FreeCurve, 0}));
    EXPECT_EQ(GraphState(first).m_curves.formula(0).y, std::vector<double>(3, 11.0));
    // The second free curve has moved up to the first place, so FC[2,1,3] now reads its 9.
    EXPECT_EQ(GraphState(first).m_curves.formula(1).y, std::vector<double>(3, 9.0));

    second.curveSet().DeleteCurve(second.curves().StrokeOf({CurveKind::Formula, 0}));
    // No formula and one free curve are left in graph 2: 0 + 10 * 1 = 10.
    EXPECT_EQ(GraphState(first).m_curves.formula(0).y, std::vector<double>(3, 10.0));
}
