#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/testing/StartedProgram.h"
#include "core/GraphApp.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "graph/CrossMarker.h"
#include "graph/FreeCurvesDialogLogic.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/RightPressMenu.h"
#include "graph/testing/TestCurves.h"
#include "graph/testing/TextLabelTesting.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/Legend.h"
#include "graph/ui/PointDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program after start-up; its graph of time functions shows model
// function 0 with a line, listed in the legend.
class GraphInteractionTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        view = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NO_FATAL_FAILURE(DeleteAxisTitle(*view));
        view->parentWidget()->resize(640, 480);
        testcurves::ShowModelFunctions(GraphState(*view).m_curves, {0});
        GraphState(*view).m_curves.modelFunction(0).format.legend = 1;
        GraphState(*view).m_curves.modelFunction(0).format.line = 1;
    }

    void paint() { view->grab(); }

    // A free curve through (x, y), drawn with the graph's formula look.
    void addFreeCurve(std::vector<double> x, std::vector<double> y)
    {
        FreeCurveRequest request;
        request.columns.points = static_cast<int64_t>(x.size());
        request.columns.x = std::move(x);
        request.columns.curves = {std::move(y)};
        request.format = GraphState(*view).m_defaultFormulaFormat;
        view->curveSet().AddFreeCurves(std::move(request));
    }

    // A new graph of time functions (null when none opens); both graphs
    // follow the time slider together.
    CGraphView* TimeSyncedNewGraph()
    {
        auto* other =
            frame->ExecuteCommand(cmd::NewTimeGraph) ? dynamic_cast<CGraphView*>(frame->GraphView(1)) : nullptr;
        if (!other)
            return nullptr;
        for (CGraphView* graph : {view, other}) {
            graph->axes().SetTimeSyncFlag(true);
            frame->graphs().SetTimeSync(graph->windowNumber(), true);
        }
        return other;
    }

    void mouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
    }

    // The entries of the menu that a right click at `at` opens: text, and
    // whether it is enabled; empty when none opens.
    std::vector<std::pair<std::string, bool>> menuAt(QWidget& target, QPoint at)
    {
        std::vector<std::pair<std::string, bool>> entries;
        const FirstPopup read([&](QMenu& menu) {
            for (const QAction* action : menu.actions())
                if (!action->isSeparator())
                    entries.emplace_back(action->text().toStdString(), action->isEnabled());
            menu.close();
        });
        mouse(target, QEvent::MouseButtonPress, at, Qt::RightButton);
        QCoreApplication::processEvents();
        return entries;
    }

    ScriptedMessageBoxes quiet{platform::answer::Yes};
    CGraphView* view = nullptr;
};

bool Has(const std::vector<std::pair<std::string, bool>>& entries, const std::string& text, bool enabled)
{
    for (const auto& [entryText, entryEnabled] : entries)
        if (entryText == text)
            return entryEnabled == enabled;
    return false;
}

TEST_F(GraphInteractionTest, LegendAppearsTopRightAndKeepsItsPlaceWhenDraggedAndSaved)
{
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    CLegend& legend = *view->annotations().legend().window();
    EXPECT_EQ(legend.entryCount(), 1);
    EXPECT_TRUE(legend.isVisible());
    EXPECT_EQ(legend.geometry().right() + 1, view->width());
    EXPECT_EQ(legend.y(), 1);

    // Dragged by (-200, +150): the anchor at the window's right edge follows.
    mouse(legend, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    EXPECT_EQ(GraphState(*view).m_selectedStroke, 0) << "a click on the row picks its curve";
    mouse(legend, QEvent::MouseButtonRelease, {-190, 155}, Qt::LeftButton);
    const LegendPosition& p = legend.position();
    EXPECT_EQ(p.x, view->width() - p.width - 200);
    EXPECT_EQ(p.y, 151);
    EXPECT_EQ(p.xAnchor.offset, -200);
    EXPECT_EQ(legend.pos(), QPoint(p.x, p.y));

    // Dropped above the window: it snaps to the top.
    mouse(legend, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    mouse(legend, QEvent::MouseButtonRelease, {10, -300}, Qt::LeftButton);
    EXPECT_EQ(legend.y(), 1);

    // The window grows: anchored at the right edge, the legend moves along.
    view->parentWidget()->resize(740, 480);
    view->plot().RecalcPlotRect();
    paint();
    EXPECT_EQ(legend.x(), view->width() - p.width - 200);

    // The record keeps the legend; a copy of the graph shows it at its place.
    GRAPHRECORD record;
    view->SaveToGraphRecord(record);
    EXPECT_EQ(record.legendPresent, 1);
    EXPECT_EQ(record.legend.xReferenceType, 1);
    EXPECT_EQ(record.legend.xOffset, -200);
    EXPECT_EQ(record.annotations.front(), (GraphAnnotationRef{GraphAnnotationRef::Legend, 0}));
    // Made again from that block, the legend comes back where it was.
    const QRect shown = legend.geometry();
    view->annotations().legend().Restore(record.legend);
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_EQ(view->annotations().legend().window()->geometry(), shown);
    EXPECT_EQ(view->annotations().legend().window()->position().xAnchor, (AnchorAxis{anchor::kWindowEnd, -200, 0}));
}

TEST_F(GraphInteractionTest, AWaitingDrawingToolPlacesOverTheLegendAndItsMenuPutsTheToolAway)
{
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    CLegend& legend = *view->annotations().legend().window();
    const QPoint legendPosition = legend.pos();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::CreateTextLabel));
    mouse(legend, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    mouse(legend, QEvent::MouseButtonRelease, {10, 5}, Qt::LeftButton);
    ASSERT_EQ(view->annotations().labels().textBoxes().size(), 1u);
    EXPECT_EQ(view->annotations().labels().textBoxes()[0]->pos(), legendPosition + QPoint(10, 5));
    EXPECT_EQ(legend.pos(), legendPosition);

    ASSERT_TRUE(frame->ExecuteCommand(cmd::DrawFreeLine));
    menuAt(legend, {10, 5});
    EXPECT_EQ(view->tools().waitingTool(), DrawingTool::None);
}

TEST_F(GraphInteractionTest, ALegendDraggedDownStaysInsideWhenTheWindowIsTiledSmaller)
{
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    CLegend& legend = *view->annotations().legend().window();
    mouse(legend, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    mouse(legend, QEvent::MouseButtonRelease, {10, 355}, Qt::LeftButton);
    ASSERT_EQ(legend.y(), 351);

    // Tiled smaller: a resize alone, and the repaint may build the legend anew.
    view->parentWidget()->resize(640, 200);
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_TRUE(view->annotations().legend().window()->isVisible());
    EXPECT_TRUE(view->rect().contains(view->annotations().legend().window()->geometry()))
        << view->annotations().legend().window()->geometry().y();

    view->parentWidget()->resize(640, 480);
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_EQ(view->annotations().legend().window()->y(), 351) << "back at its place";
}

// A legend rebuilt while its own menu is open (a run adds listed curves
// meanwhile) goes; the menu outlives it and, once closed, acts on nothing.
// The press comes as the window system delivers it, which follows the press
// with a context menu event to the same widget.
TEST_F(GraphInteractionTest, ALegendRebuiltWhileItsMenuIsOpenLeavesTheMenuWhole)
{
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    QPointer<CLegend> legend = view->annotations().legend().window();
    FirstPopup rebuildUnderTheMenu([&](QMenu& shown) {
        QPointer<QMenu> menu = &shown;
        testcurves::ShowModelFunctions(GraphState(*view).m_curves, {0, 1});
        GraphState(*view).m_curves.modelFunction(1).format = GraphState(*view).m_curves.modelFunction(0).format;
        GraphState(*view).m_legendOutdated = 1;
        paint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(legend.isNull()) << "the old legend went";
        ASSERT_FALSE(menu.isNull()) << "the menu outlives the legend it opened over";
        menu->close();
    });
    PressThroughWindow(*legend, {10, 5}, Qt::RightButton);
    QCoreApplication::processEvents();
    // The hand comes up: the tests after this one start with no button held.
    QTest::mouseRelease(view->window()->windowHandle(), Qt::RightButton);
    EXPECT_TRUE(rebuildUnderTheMenu.seen());
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_EQ(view->annotations().legend().window()->entryCount(), 2);
}

// A click on the legend gives it the keyboard focus; when the legend is then
// rebuilt (its curve formatted from its menu, say) the focus stays with the
// graph, so that Ctrl+V still pastes into the graph and not into the time
// bar's edit. The same holds when the rebuild happens under a dialog and the
// graph's window is activated again afterwards.
TEST_F(GraphInteractionTest, TheFocusOfARebuiltLegendStaysWithTheGraph)
{
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    const auto rebuild = [&] {
        GraphState(*view).m_legendOutdated = 1;
        paint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    view->annotations().legend().window()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), view->annotations().legend().window());
    rebuild();
    EXPECT_EQ(QApplication::focusWidget(), view);

    view->annotations().legend().window()->setFocus(Qt::MouseFocusReason);
    QDialog dialog(frame);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    rebuild();
    dialog.close();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(GraphInteractionTest, RebuildKeepsPlaceAndFontAndDeletedLegendStaysAway)
{
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    const QPoint place = view->annotations().legend().window()->pos();
    const LegendFont font = view->annotations().legend().window()->font();
    // A second listed curve: the legend grows by a row at the same place.
    testcurves::ShowModelFunctions(GraphState(*view).m_curves, {0, 1});
    GraphState(*view).m_curves.modelFunction(1).format = GraphState(*view).m_curves.modelFunction(0).format;
    GraphState(*view).m_legendOutdated = 1;
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_EQ(view->annotations().legend().window()->entryCount(), 2);
    EXPECT_EQ(view->annotations().legend().window()->font(), font);
    EXPECT_EQ(view->annotations().legend().window()->y(), place.y());
    EXPECT_EQ(view->annotations().legend().window()->geometry().right(), view->width() - 1);

    view->OnCmdMsg(graphCmd::DeleteLegend);
    EXPECT_EQ(view->annotations().legend().window(), nullptr);
    GraphState(*view).m_legendOutdated = 1;
    paint();
    EXPECT_EQ(view->annotations().legend().window(), nullptr);
    EXPECT_EQ(GraphState(*view).m_legendDeleted, 1);
}

// A legend without rows (no listed curve, or its last curve removed) is kept
// hidden at its place; the next rebuild that finds rows shows it there.
TEST_F(GraphInteractionTest, ALegendWithoutRowsIsHiddenUntilARebuildFindsRows)
{
    GraphState(*view).m_curves.modelFunction(0).format.legend = 0;
    paint();
    ASSERT_EQ(view->annotations().legend().window(), nullptr);
    view->OnCmdMsg(graphCmd::AddLegend);
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_EQ(view->annotations().legend().window()->entryCount(), 0);
    EXPECT_FALSE(view->annotations().legend().window()->isVisible());

    GraphState(*view).m_curves.modelFunction(0).format.legend = 1;
    GraphState(*view).m_legendOutdated = 1;
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_EQ(view->annotations().legend().window()->entryCount(), 1);
    EXPECT_TRUE(view->annotations().legend().window()->isVisible());
    EXPECT_EQ(view->annotations().legend().window()->geometry().right() + 1, view->width());
    const QRect shown = view->annotations().legend().window()->geometry();

    GraphState(*view).m_curves.modelFunction(0).format.legend = 0;
    GraphState(*view).m_legendOutdated = 1;
    paint();
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    EXPECT_FALSE(view->annotations().legend().window()->isVisible());
    view->parentWidget()->resize(view->parentWidget()->width() + 20, view->parentWidget()->height());
    paint();
    EXPECT_FALSE(view->annotations().legend().window()->isVisible());

    GraphState(*view).m_curves.modelFunction(0).format.legend = 1;
    GraphState(*view).m_legendOutdated = 1;
    paint();
    EXPECT_TRUE(view->annotations().legend().window()->isVisible());
    EXPECT_EQ(view->annotations().legend().window()->geometry().size(), shown.size());
    EXPECT_EQ(view->annotations().legend().window()->geometry().right() + 1, view->width());
}

TEST_F(GraphInteractionTest, MiddleButtonZoomsIntoTheBand)
{
    paint();
    GraphState(*view).m_xMin = 0;
    GraphState(*view).m_xMax = 10;
    GraphState(*view).m_yMin = 0;
    GraphState(*view).m_yMax = 10;
    view->plot().RecalcPlotRect();
    paint();
    const PixelRect plot = GraphState(*view).m_plotRect;
    const double sx = GraphState(*view).m_pixelsPerUnit[0];
    // From inside the plot to beyond its right and bottom edges.
    const QPoint from(plot.left + 100, plot.top + 50);
    mouse(*view, QEvent::MouseButtonPress, from, Qt::MiddleButton);
    mouse(*view, QEvent::MouseMove, {plot.right + 20, plot.bottom + 20}, Qt::MiddleButton);
    mouse(*view, QEvent::MouseButtonRelease, {plot.right + 20, plot.bottom + 20}, Qt::MiddleButton);
    EXPECT_NEAR(GraphState(*view).m_xMin, 100 / sx, 1e-9);
    EXPECT_EQ(GraphState(*view).m_xMax, 10);
    EXPECT_EQ(GraphState(*view).m_yMin, 0);
    EXPECT_LT(GraphState(*view).m_yMax, 10);

    // A band only in the left margin changes nothing.
    const double xMin = GraphState(*view).m_xMin;
    mouse(*view, QEvent::MouseButtonPress, {2, 10}, Qt::MiddleButton);
    mouse(*view, QEvent::MouseButtonRelease, {plot.left - 2, 100}, Qt::MiddleButton);
    EXPECT_EQ(GraphState(*view).m_xMin, xMin);
}

// The zoom's refresh holds the formulas back while the table and the time
// bar follow; a formula whose calculation was broken off is computed again
// at the next refresh, a failed one stays out.
TEST_F(GraphInteractionTest, AZoomForgetsTheBrokenOffCalculationsOfTheFormulas)
{
    testcurves::AddFormulas(GraphState(*view).m_curves, 3);
    const int32_t before[] = {-1, 3, 2};
    for (int32_t j = 0; j < 3; ++j)
        view->formulas().formulaCode(j).abortState = before[j];
    paint();
    const PixelRect plot = GraphState(*view).m_plotRect;
    mouse(*view, QEvent::MouseButtonPress, {plot.left + 10, plot.top + 10}, Qt::MiddleButton);
    mouse(*view, QEvent::MouseButtonRelease, {plot.right - 10, plot.bottom - 10}, Qt::MiddleButton);
    const int32_t after[] = {-1, 0, 0};
    for (int32_t j = 0; j < 3; ++j)
        EXPECT_EQ(view->formulas().formulaCode(j).abortState, after[j]) << j;
}

// A curve added to a graph whose X axis rescales for new curves takes the
// graphs that follow its time slider to the new X window.
TEST_F(GraphInteractionTest, TheTimeSyncedGraphsFollowTheRescaleAfterANewCurve)
{
    CGraphView* other = TimeSyncedNewGraph();
    ASSERT_NE(other, nullptr);
    view->UpdateFrameTitle();
    GraphState(*view).m_xAxis.rescaleOnCurveChange = 1;
    addFreeCurve({0, 25, 50}, {1, 2, 3});
    ASSERT_EQ(view->xLimits().max, 50);
    EXPECT_EQ(other->xLimits().min, view->xLimits().min);
    EXPECT_EQ(other->xLimits().max, 50);
}

// The X axis rescaled to the data takes the graphs that follow the time
// slider to the new X window too, whether the graph is the active one ("Rescale
// X axis") or not (new model data).
TEST_F(GraphInteractionTest, TheTimeSyncedGraphsFollowTheRescaledXAxis)
{
    CGraphView* other = TimeSyncedNewGraph();
    ASSERT_NE(other, nullptr);
    GraphState(*view).m_xAxis.rescaleOnCurveChange = 0;
    for (const bool active : {true, false}) {
        const double last = active ? 50 : 70;
        (active ? view : other)->UpdateFrameTitle();
        addFreeCurve({0, 25, last}, {1, 2, 3});
        ASSERT_NE(view->xLimits().max, last);
        view->axes().RescaleX();
        ASSERT_EQ(view->xLimits().max, last);
        EXPECT_EQ(other->xLimits().min, view->xLimits().min) << active;
        EXPECT_EQ(other->xLimits().max, last) << active;
    }
}

// A Y axis that asks to be rescaled after a change of the X window fits the
// data of the window typed into the time bar.
TEST_F(GraphInteractionTest, TheYAxisFitsTheWindowTypedIntoTheTimeBarWhenItAsks)
{
    GraphViewState& s = GraphState(*view);
    s.m_xAxis.rescaleOnCurveChange = 0;
    s.m_yAxis.rescaleOnCurveChange = 0;
    addFreeCurve({0, 10, 20}, {1, 2, 50});
    QLineEdit& tMax = frame->scaleBar().maximumEdit();
    for (const bool asks : {false, true}) {
        s.m_yAxis.rescaleOnTimeOrXChange = asks ? 1 : 0;
        s.m_xMin = 0;
        s.m_xMax = 10;
        s.m_yMin = 0;
        s.m_yMax = 5;
        view->UpdateFrameTitle();
        tMax.setText(QStringLiteral("20"));
        tMax.setModified(true);
        emit tMax.editingFinished();
        ASSERT_EQ(s.m_xMax, 20);
        EXPECT_EQ(s.m_yMax >= 50, asks) << asks;
    }
}

// A right click on the graph puts the point dialog away before its menu, and
// so does a drawing tool chosen.
TEST_F(GraphInteractionTest, TheGraphsMenuAndItsToolsPutThePointDialogAway)
{
    addFreeCurve({0.1, 0.5, 0.9}, {0.2, 0.6, 0.2});
    paint();
    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    view->annotations().legend().PickLegendCurve(view->curves().StrokeOf({CurveKind::FreeCurve, 0}));
    ASSERT_TRUE(dialog->isVisible());
    const PixelRect plot = GraphState(*view).m_plotRect;
    menuAt(*view, {plot.left + 5, plot.top + 5});
    EXPECT_FALSE(dialog->isVisible());
    view->annotations().legend().PickLegendCurve(view->curves().StrokeOf({CurveKind::FreeCurve, 0}));
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::CreateTextLabel));
    EXPECT_FALSE(dialog->isVisible());
}

// A curve chosen while an earlier one is hidden lends its own look to the
// point dialog's cross and to the free-form line made of it: a selection
// numbers every curve, the drawing only the shown ones.
TEST_F(GraphInteractionTest, ACurveChosenPastAHiddenOneLendsItsOwnLook)
{
    constexpr int32_t red = 2;
    for (const double y : {0.2, 0.4, 0.6})
        addFreeCurve({0.1, 0.5, 0.9}, {y, y + 0.1, y});
    GraphViewState& s = GraphState(*view);
    CurveSet& curves = s.m_curves;
    for (const int32_t e : {0, 1, 2})
        curves.freeCurve(e).format.color = e == 2 ? red : red + 1;
    ASSERT_TRUE(freecurves::HideFreeCurves(s, {0}));
    s.m_rebuildStrokes = 1;
    paint();

    view->annotations().legend().PickLegendCurve(curves.StrokeOf({CurveKind::FreeCurve, 2}));
    ASSERT_TRUE(view->annotations().cross().centre());
    EXPECT_EQ(view->annotations().cross().colorIndex(), CrossColorIndex(red));

    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ConvertToFreeLine));
    ASSERT_EQ(s.m_freeLineRecords.size(), 1u);
    EXPECT_EQ(s.m_freeLineRecords[0].record.color, red);
}

TEST_F(GraphInteractionTest, FirstPressAfterTheBreakDialogOnlyClearsTheMark)
{
    paint();
    *app->windows().breakShown() = 1;
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    mouse(*view->annotations().legend().window(), QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    EXPECT_EQ(*app->windows().breakShown(), 0);
    EXPECT_EQ(GraphState(*view).m_selectedStroke, GraphViewState::kNothingSelected);
    EXPECT_FALSE(view->annotations().legend().window()->dragging());
}

TEST_F(GraphInteractionTest, RightClickOpensTheMenuOfWhatLiesUnderTheCursor)
{
    paint();
    const PixelRect plot = GraphState(*view).m_plotRect;
    const auto empty = menuAt(*view, {(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2});
    EXPECT_TRUE(Has(empty, "Select f(t) functions...", true));
    EXPECT_TRUE(Has(empty, "Create a formula...", true)) << "a command of the program";
    EXPECT_TRUE(Has(empty, "Create a text label", true)) << "a command of the graph";
    EXPECT_TRUE(Has(empty, "Draw a line", true)) << "a line tool of the graph";
    EXPECT_FALSE(Has(empty, "Add legend", true)) << "the graph has a legend";

    const auto xEdge = menuAt(*view, {(plot.left + plot.right) / 2, plot.bottom});
    EXPECT_TRUE(Has(xEdge, "X axis options...", true));
    EXPECT_EQ(xEdge.size(), 1u) << "no curve needs rescaling";

    const auto legendRow = menuAt(*view->annotations().legend().window(), {10, 5});
    EXPECT_TRUE(Has(legendRow, "Delete legend", true));
    EXPECT_TRUE(Has(legendRow, "Curve format and name...", true)) << "the row's curve can be formatted";
}

// Every press on the legend ends the shape editing of a free-form line and
// lets the selected labels and lines go; the right press, which opens the
// menu, also puts the point dialog away.
TEST_F(GraphInteractionTest, PressesOnTheLegendEndLineEditingAndLetTheSelectionGo)
{
    addFreeCurve({0.1, 0.5, 0.9}, {0.2, 0.6, 0.2});
    paint();
    GraphViewState& s = GraphState(*view);
    lines::AddFreeLine(s, std::vector<PixelPoint>{{200, 300}, {300, 200}}, lines::kNewFreeLinePen, 1,
                       AnchorGeometry::Of(s, view->width(), view->height()));
    ASSERT_NE(view->annotations().legend().window(), nullptr);
    // A rebuild replaces the legend.
    const auto legend = [&]() -> CLegend& { return *view->annotations().legend().window(); };
    const auto editShape = [&] {
        s.m_selectedStroke = lines::FreeLineStroke(s, 0);
        ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
        ASSERT_EQ(view->tools().editedLine(), 0);
    };
    const auto selectLine = [&] {
        QMouseEvent shiftClick(QEvent::MouseButtonPress, QPointF(250, 250), view->mapToGlobal(QPointF(250, 250)),
                               Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(view, &shiftClick);
        mouse(*view, QEvent::MouseButtonRelease, {250, 250}, Qt::LeftButton);
        ASSERT_TRUE(view->annotations().selection().group().exists());
    };
    const struct {
        const char* gesture;
        std::function<void()> run;
    } gestures[] = {
        {"left press",
         [&] {
             mouse(legend(), QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
             mouse(legend(), QEvent::MouseButtonRelease, {10, 5}, Qt::LeftButton);
         }},
        {"double click",
         [&] {
             // The row's curve format dialog opens; it is closed unused.
             QTimer::singleShot(0, [] {
                 if (QWidget* dialog = QApplication::activeModalWidget())
                     dialog->close();
             });
             mouse(legend(), QEvent::MouseButtonDblClick, {10, 5}, Qt::LeftButton);
         }},
        {"right press",
         [&] {
             menuAt(legend(), {10, 5});
         }},
    };
    for (const auto& g : gestures) {
        editShape();
        g.run();
        EXPECT_EQ(view->tools().editedLine(), -1) << g.gesture;
        selectLine();
        g.run();
        EXPECT_FALSE(view->annotations().selection().group().exists()) << g.gesture;
    }

    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    view->annotations().legend().PickLegendCurve(view->curves().StrokeOf({CurveKind::FreeCurve, 0}));
    ASSERT_TRUE(dialog->isVisible());
    menuAt(legend(), {10, 5});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(s.m_selectedStroke, 0) << "the menu acts on the row's curve";
}

// Deleting a curve takes only its own current point away: the curves after
// it keep theirs under their new numbers.
TEST_F(GraphInteractionTest, DeletingACurveKeepsTheCurrentPointsOfTheOthers)
{
    CurveSet& curves = GraphState(*view).m_curves;
    testcurves::AddFormulas(curves, 3);
    testcurves::AddFreeCurves(curves, {1, 2, 3, 4}, 3);
    const auto stroke = [&](CurveKind kind, int32_t index) { return curves.StrokeOf({kind, index}); };
    const auto pointOf = [&](CurveKind kind, int32_t index) {
        return view->pointLink().currentCurve().PointOf(GraphState(*view), stroke(kind, index));
    };
    for (CurveKind kind : {CurveKind::Formula, CurveKind::FreeCurve})
        for (int32_t i = 0; i < 3; ++i)
            view->pointLink().currentCurve().SetPointOf(GraphState(*view), stroke(kind, i), 10 + i);
    view->pointLink().currentCurve().SetPointOf(GraphState(*view), 0, 5);

    // A break dialog of the recalculation leaves no mark that would spend
    // the next press.
    *app->windows().breakShown() = 1;
    view->curveSet().DeleteCurve(stroke(CurveKind::Formula, 1));
    EXPECT_EQ(*app->windows().breakShown(), 0);
    view->curveSet().DeleteCurve(stroke(CurveKind::FreeCurve, 0));
    EXPECT_EQ(pointOf(CurveKind::Formula, 0), 10);
    EXPECT_EQ(pointOf(CurveKind::Formula, 1), 12);
    EXPECT_EQ(pointOf(CurveKind::FreeCurve, 0), 11);
    EXPECT_EQ(pointOf(CurveKind::FreeCurve, 1), 12);
    EXPECT_EQ(view->pointLink().currentCurve().PointOf(GraphState(*view), 0), 5)
        << "the model function keeps its point";
}

TEST_F(GraphInteractionTest, HeldCtrlVPastesOnce)
{
    // Each paste of plot data with one column of values makes one free curve.
    QGuiApplication::clipboard()->setText(QStringLiteral("Curvidor plot data\nx\ty\n0\t1\n1\t2\n"));
    auto key = [&](QEvent::Type type, int code, bool repeat) {
        QKeyEvent event(type, code, Qt::ControlModifier, QString(), repeat);
        QCoreApplication::sendEvent(view, &event);
    };
    key(QEvent::KeyPress, Qt::Key_Control, false);
    key(QEvent::KeyPress, Qt::Key_V, false);
    key(QEvent::KeyPress, Qt::Key_V, true);
    key(QEvent::KeyPress, Qt::Key_V, true);
    EXPECT_EQ(GraphState(*view).m_curves.freeCurveCount(), 1);
    key(QEvent::KeyRelease, Qt::Key_V, false);
    key(QEvent::KeyPress, Qt::Key_V, false);
    EXPECT_EQ(GraphState(*view).m_curves.freeCurveCount(), 2);
}

// The refusal of a paste is a modal box, which takes the releases of Ctrl
// and V: the graph forgets the keys it saw go down, so the next Ctrl+V
// pastes at once.
TEST_F(GraphInteractionTest, CtrlVPastesAgainAfterTheBoxOfARefusedPaste)
{
    std::vector<std::string> shown;
    const platform::MessageBoxHandler scripted =
        platform::setMessageBoxHandler([this, &shown](const platform::MessageBoxRequest& request) {
            shown.push_back(request.text);
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Curvidor"), QString::fromStdString(request.text),
                            QMessageBox::Ok, frame);
            box.setWindowModality(Qt::ApplicationModal);
            QTimer::singleShot(0, &box, &QMessageBox::accept);
            box.exec();
            return platform::answer::Ok;
        });
    auto press = [&](int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("Curvidor plot data\nx\ty\n0\tabc\n"));
    press(Qt::Key_Control);
    press(Qt::Key_V);
    platform::setMessageBoxHandler(scripted);
    ASSERT_EQ(shown.size(), 1u) << "the paste is refused";
    EXPECT_EQ(GraphState(*view).m_curves.freeCurveCount(), 0);

    QGuiApplication::clipboard()->setText(QStringLiteral("Curvidor plot data\nx\ty\n0\t1\n1\t2\n"));
    press(Qt::Key_Control);
    press(Qt::Key_V);
    EXPECT_EQ(GraphState(*view).m_curves.freeCurveCount(), 1);
}

TEST_F(GraphInteractionTest, KeysTypedInAnotherGraphActOnTheActiveGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    auto* active = dynamic_cast<CGraphView*>(frame->GraphView(1));
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(frame->graphs().activeGraph(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("Curvidor plot data\nx\ty\n0\t1\n1\t2\n"));
    for (int code : {int(Qt::Key_Control), int(Qt::Key_V)}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &press);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(GraphState(*view).m_curves.freeCurveCount(), 0);
    EXPECT_EQ(GraphState(*active).m_curves.freeCurveCount(), 1);
}

// A line being drawn holds the mouse, but not over a modal window: a box
// that opens meanwhile (the question when the program is closed) takes its
// clicks, and once it is gone the drawing holds the mouse again.
TEST_F(GraphInteractionTest, AModalBoxOverALineBeingDrawnTakesItsClicks)
{
    paint();
    const PixelRect plot = GraphState(*view).m_plotRect;
    const QPoint start((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::DrawFreeLine));
    mouse(*view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(*view, QEvent::MouseButtonRelease, start, Qt::LeftButton);
    ASSERT_NE(view->tools().drawing(), nullptr);
    ASSERT_EQ(QWidget::mouseGrabber(), view);

    QMessageBox box(QMessageBox::Question, QStringLiteral("Curvidor"), QStringLiteral("Close?"),
                    QMessageBox::Yes | QMessageBox::No, frame);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QCoreApplication::processEvents();
    QAbstractButton* no = box.button(QMessageBox::No);
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {}, no->mapTo(&box, no->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(box.clickedButton(), box.button(QMessageBox::No));
    EXPECT_FALSE(box.isVisible());
    box.close();
    QCoreApplication::processEvents();

    ASSERT_NE(view->tools().drawing(), nullptr) << "the drawing goes on";
    EXPECT_EQ(QWidget::mouseGrabber(), view);
    mouse(*view, QEvent::MouseButtonPress, start + QPoint(40, 20), Qt::RightButton);
    EXPECT_EQ(view->tools().drawing(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
