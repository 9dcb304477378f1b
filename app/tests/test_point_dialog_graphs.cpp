// The point dialog on the graph windows of the running program: the cross
// marker on the point it shows, and the vertices of free-form lines shown and
// moved through it.
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "app/testing/TestModelGraph.h"
#include "blocks/ChangeBlock.h"
#include "core/ClipboardFormats.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "frame/CommandIds.h"
#include "frame/OptionsApply.h"
#include "frame/ui/ScaleBar.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/testing/CurveFormatAnswer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphOptionsWindows.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PointDialog.h"
#include "graph/ui/SetLimitsDialog.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

class PointDialogGraphsTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        dialog = frame->findChild<CPointDialog*>();
        ASSERT_NE(dialog, nullptr);
    }

    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }

    // A free curve of five points across the graph, its stroke number.
    static int32_t AddFreeCurve(CGraphView& view)
    {
        FreeCurveRequest request;
        request.columns.x = {0.1, 0.3, 0.5, 0.7, 0.9};
        request.columns.curves = {{0.2, 0.4, 0.6, 0.4, 0.2}};
        request.columns.points = 5;
        request.format = GraphState(view).m_defaultFormulaFormat;
        view.curveSet().AddFreeCurves(std::move(request));
        view.grab();
        return view.curves().StrokeOf({CurveKind::FreeCurve, view.curves().freeCurveCount() - 1});
    }

    void send(CGraphView& view, QEvent::Type type, PixelPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const QPointF point(at.x, at.y);
        QMouseEvent event(type, point, view.mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }

    // A free line of three vertices in the first graph whose shape is edited,
    // with the point dialog open on its middle vertex.
    const std::vector<PixelPoint> kThreeVertexLine = {{150, 300}, {250, 150}, {350, 250}};

    void EditLineAtItsMiddleVertex(CGraphView& view)
    {
        view.parentWidget()->resize(640, 480);
        view.grab();
        GraphState(view).m_selectedStroke = GraphViewState::kNothingSelected;
        lines::AddFreeLine(GraphState(view), kThreeVertexLine, lines::kNewFreeLinePen, 1,
                           AnchorGeometry::Of(GraphState(view), view.width(), view.height()));
        GraphState(view).m_selectedStroke = lines::FreeLineStroke(GraphState(view), 0);
        ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
        send(view, QEvent::MouseButtonPress, {251, 151});
        send(view, QEvent::MouseButtonRelease, {251, 151});
        ASSERT_TRUE(dialog->isVisible());
    }

    // The dialog shows a point of a new free curve of the first graph; then
    // the graph's close box is pressed and the question answered.
    void CloseWithAPointShown(int answer)
    {
        CGraphView& view = graph(0);
        view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
        ASSERT_TRUE(dialog->isVisible());
        ScriptedMessageBoxes question(answer);
        view.parentWidget()->close();
        ASSERT_EQ(question.shown.size(), 1u);
    }

    CPointDialog* dialog = nullptr;
    ScriptedMessageBoxes boxes{platform::answer::Ok};
};

TEST_F(PointDialogGraphsTest, TheShownPointCarriesTheProgramsOneCross)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView* graphs[] = {&graph(0), &graph(1)};
    for (int shown = 0; shown < 2; ++shown) {
        CGraphView& view = *graphs[shown];
        view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
        ASSERT_TRUE(dialog->isVisible()) << shown;
        const std::optional<PixelPoint> point = dialog->logic().MarkerPoint();
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(view.annotations().cross().centre(), point) << "graph " << shown;
        EXPECT_EQ(graphs[1 - shown]->annotations().cross().centre(), std::nullopt) << "graph " << shown;
    }

    // The cross follows the stepping keys and goes with the dialog.
    const PixelPoint before = *graphs[1]->annotations().cross().centre();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &right);
    EXPECT_EQ(graphs[1]->annotations().cross().centre(), dialog->logic().MarkerPoint());
    EXPECT_NE(graphs[1]->annotations().cross().centre(), before);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(graphs[0]->annotations().cross().centre(), std::nullopt);
    EXPECT_EQ(graphs[1]->annotations().cross().centre(), std::nullopt);
}

// Whatever moves a graph's axes takes the point dialog and its cross away:
// the cross stays nowhere over a point other than the one the dialog names,
// and choosing the point again marks it where it is drawn now.
TEST_F(PointDialogGraphsTest, ChangedAxesTakeTheCrossAndTheDialogOffTheMovedPoint)
{
    CGraphView& view = graph(0);
    view.parentWidget()->resize(640, 480);
    QGuiApplication::clipboard()->setText("Curvidor plot data\r\nt\ty\r\n0 1\r\n1 3\r\n2 2\r\n3 4\r\n");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteFreeCurve));
    ASSERT_EQ(view.curves().freeCurveCount(), 1);
    const GraphViewState& s = GraphState(view);
    // Where (1, 3) is drawn on the present axes.
    const auto pixelOfPoint = [&] {
        view.grab();
        return PixelPoint{static_cast<int>(std::lround(s.m_plotFrame.left + (1 - s.m_xMin) * s.m_pixelsPerUnit[0])),
                          static_cast<int>(std::lround(s.m_plotFrame.bottom - (3 - s.m_yMin) * s.m_pixelsPerUnit[1]))};
    };
    const auto choosePoint = [&] {
        const PixelPoint at = pixelOfPoint();
        send(view, QEvent::MouseButtonPress, at);
        send(view, QEvent::MouseButtonRelease, at);
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialog->findChild<QLineEdit*>("1128")->text(), "2");
        ASSERT_TRUE(view.annotations().cross().centre().has_value());
        EXPECT_NEAR(view.annotations().cross().centre()->x, at.x, 1);
        EXPECT_NEAR(view.annotations().cross().centre()->y, at.y, 1);
    };
    const auto typeTime = [&](QLineEdit& edit, const char* text) {
        edit.setText(text);
        edit.setModified(true);
        emit edit.editingFinished();
    };
    frame::CScaleBar& bar = frame->scaleBar();
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"typed tMax", [&] { typeTime(bar.maximumEdit(), "10"); }},
        {"typed tMin", [&] { typeTime(bar.firstEdit(), "-2"); }},
        {"zoom",
         [&] {
             const PixelPoint from = pixelOfPoint();
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(from.x - 40, from.y - 40), QPointF(), Qt::MiddleButton,
                               Qt::MiddleButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&view, &press);
             QMouseEvent release(QEvent::MouseButtonRelease, QPointF(from.x + 80, from.y + 60), QPointF(),
                                 Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&view, &release);
         }},
        {"Rescale both axes", [&] { ASSERT_TRUE(frame->ExecuteCommand(graphCmd::RescaleBoth)); }},
        {"Rescale Y axis",
         [&] {
             typeTime(bar.maximumEdit(), "1.5");
             choosePoint();
             ASSERT_TRUE(frame->ExecuteCommand(graphCmd::RescaleY));
         }},
        {"model data taken over", [&] { frame->UpdateGraphsFromModelData(-1, 1, 1, 1); }},
    };
    for (const auto& c : changes) {
        ASSERT_NO_FATAL_FAILURE(choosePoint()) << c.change;
        c.apply();
        EXPECT_FALSE(dialog->isVisible()) << c.change;
        EXPECT_EQ(view.annotations().cross().centre(), std::nullopt) << c.change;
    }
    ASSERT_NO_FATAL_FAILURE(choosePoint());

    // A current time moved inside the window moves no point; a value typed
    // or nudged in the dialog is shown on the axes it leaves.
    bar.SetCurrentTime(0, true, (s.m_xMin + s.m_xMax) / 2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(view.annotations().cross().centre(), dialog->logic().MarkerPoint());
    QLineEdit& y = *dialog->findChild<QLineEdit*>("1021");
    y.setText("30");
    y.setModified(true);
    emit y.editingFinished();
    QKeyEvent nudge(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
    QCoreApplication::sendEvent(dialog, &nudge);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GT(view.curves().freeCurve(0).values[1], 30.0);
    ASSERT_TRUE(view.annotations().cross().centre().has_value());
    EXPECT_EQ(view.annotations().cross().centre(), dialog->logic().MarkerPoint());
}

// A coordinate typed into the dialog and left as the main window takes the
// activation (the dialog hides then) is taken once that hand-over has been
// delivered, before a press on the graph acts: its refusal is told once,
// outside the focus change, and the old value stays.
TEST_F(PointDialogGraphsTest, ACoordinateLeftForTheGraphIsTakenAfterTheActivationMoved)
{
    CGraphView& view = graph(0);
    frame->show();
    view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
    ASSERT_TRUE(dialog->isVisible());
    QApplication::setActiveWindow(dialog);
    QLineEdit& y = *dialog->findChild<QLineEdit*>("1021");
    y.setFocus();
    y.selectAll();
    QTest::keyClicks(&y, "abc");
    QApplication::setActiveWindow(frame);
    EXPECT_TRUE(boxes.shown.empty()) << "a message box inside the activation change";
    send(view, QEvent::MouseButtonPress, {5, 5});
    send(view, QEvent::MouseButtonRelease, {5, 5});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Incorrect number format."), std::string::npos) << boxes.shown[0].text;
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(view.curves().freeCurve(0).values, (std::vector<double>{0.2, 0.4, 0.6, 0.4, 0.2}));
}

// A new multiplier shows every value of the graph in other units: the point
// dialog lets go of the point whose values it showed in the old ones.
TEST_F(PointDialogGraphsTest, ANewMultiplierTakesTheDialogOffItsPoint)
{
    CGraphView& view = graph(0);
    view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
    ASSERT_TRUE(dialog->isVisible());
    QTimer::singleShot(0, [] {
        auto* limits = dynamic_cast<CSetLimitsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(limits, nullptr);
        QLineEdit& edit = limits->edit(graph::LimitsEdit::YMultiplier);
        edit.setText("1000");
        emit edit.textEdited(edit.text());
        emit edit.editingFinished();
        limits->okButton().click();
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AxisAndSliderLimits));
    ASSERT_EQ(GraphState(view).m_yAxis.multiplier, 1000);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(view.annotations().cross().centre(), std::nullopt);
}

// The shown point of a model function is shown again with the name the
// parameter editor gives the function, and with the digits of new number
// formats.
TEST_F(PointDialogGraphsTest, TheShownPointTakesANewNameAndNewNumberFormats)
{
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
    frame->TakeOverModelData(true);
    CGraphView& view = graph(0);
    view.curveSet().ChooseModelFunctions({1});
    view.grab();
    view.annotations().legend().PickLegendCurve(0);
    ASSERT_TRUE(dialog->isVisible());
    auto* x = dialog->findChild<QLineEdit*>("1020");
    ASSERT_NE(x, nullptr);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &end);
    const HOSTSERVICES& stored = app->host().model().services;
    ASSERT_GT(stored.nTimes, 1);
    const double last = stored.times.data[stored.nTimes - 1];
    ASSERT_EQ(x->text().toStdString(), platform::formatDouble(last, "%-.14g"));

    const LAYERRECORD& system = app->host().model().records[0];
    editor::KeyedEntry entry;
    entry.key = static_cast<int16_t>(system.nParams + 2 + 1);
    entry.value.type = 3;
    entry.value.text = "current";
    editor::ChangeBlock block;
    block.keyed.push_back({0, {entry}});
    app->parameterEditor().onMessage({platform::FrameKind::DataCopy, 0, editor::WriteChangeBlock(block)});
    EXPECT_EQ(dialog->windowTitle().toStdString(), "current");

    GraphOptionsWindows windows(*frame, app->workspace().userArrays());
    frame::OptionTargets targets(true);
    frame::AddOptionsPages(targets, windows);
    frame::OptionsValues values = frame::LoadOptionsValues(app->settings(), SettingCopy::Project);
    values.numberFormats[0] = {4, true};
    targets.ValueChanged(frame::kNumberFormatPage);
    frame::ApplyOptions(nullptr, values, targets, app->settings(), windows);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(x->text().toStdString(), platform::formatDouble(last, "%-.3e"));
}

TEST_F(PointDialogGraphsTest, AVertexFollowsItsHandleInTheDialogAndMovesAloneWhenTyped)
{
    CGraphView& view = graph(0);
    view.parentWidget()->resize(640, 480);
    view.grab();
    const std::vector<PixelPoint> drawn = {{150, 300}, {250, 150}, {350, 250}, {450, 120}};
    GraphState(view).m_selectedStroke = GraphViewState::kNothingSelected;
    lines::AddFreeLine(GraphState(view), drawn, lines::kNewFreeLinePen, 1,
                       AnchorGeometry::Of(GraphState(view), view.width(), view.height()));
    GraphState(view).m_selectedStroke = lines::FreeLineStroke(GraphState(view), 0);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
    auto edit = [this](const char* id) { return dialog->findChild<QLineEdit*>(id); };
    const auto vertices = [&view] { return lines::FreeLineVertices(GraphState(view).m_freeLineRecords[0]); };
    // The editing starts with the dialog on the highlighted vertex.
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->logic().MarkerPoint(), drawn[0]);

    // The handle pressed and dragged: the dialog shows the vertex where the
    // mouse holds it, and the cross with it.
    send(view, QEvent::MouseButtonPress, {251, 151});
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(edit("1128")->text(), "2");
    EXPECT_EQ(dialog->logic().MarkerPoint(), (PixelPoint{250, 150}));
    const QString pressedX = edit("1020")->text();
    send(view, QEvent::MouseMove, {281, 201});
    EXPECT_EQ(dialog->logic().MarkerPoint(), (PixelPoint{280, 200}));
    EXPECT_EQ(view.annotations().cross().centre(), (PixelPoint{280, 200}));
    EXPECT_NE(edit("1020")->text(), pressedX);
    send(view, QEvent::MouseButtonRelease, {281, 201});
    std::vector<PixelPoint> expected = drawn;
    expected[1] = {280, 200};
    ASSERT_EQ(vertices(), expected);

    // A Y typed into the dialog moves that vertex only; its X stays.
    const GraphViewState& s = GraphState(view);
    const double middleY = (s.m_yMin + s.m_yMax) / 2 * (s.m_yAxis.multiplier > 0 ? s.m_yAxis.multiplier : 1);
    QLineEdit& y = *edit("1021");
    y.setText(QString::number(middleY));
    y.setModified(true);
    emit y.editingFinished();
    const std::vector<PixelPoint> moved = vertices();
    EXPECT_EQ(moved[1].x, 280);
    ASSERT_EQ(s.m_logAbsY, 0);
    EXPECT_NEAR(moved[1].y, s.m_plotFrame.bottom - (s.m_yMax - s.m_yMin) / 2 * s.m_pixelsPerUnit[1], 1.0);
    for (size_t v : {0u, 2u, 3u})
        EXPECT_EQ(moved[v], drawn[v]) << v;
    EXPECT_EQ(view.annotations().cross().centre(), moved[1]);

    // The editing ends: the dialog and its cross go.
    view.tools().EndShapeEditing();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(view.annotations().cross().centre(), std::nullopt);
}

// Ctrl held in the dialog drags the vertex whose handle is highlighted: the
// arrows move it as the mouse would, the line keeps its shape (and the graph
// its editing) until Ctrl is released, which drops the vertex there.
TEST_F(PointDialogGraphsTest, WithCtrlHeldTheArrowsDragAVertexThatDropsOnRelease)
{
    CGraphView& view = graph(0);
    ASSERT_NO_FATAL_FAILURE(EditLineAtItsMiddleVertex(view));
    const std::vector<PixelPoint>& drawn = kThreeVertexLine;
    ASSERT_EQ(dialog->findChild<QLineEdit*>("1128")->text(), "2");
    view.annotations().cross().Hide();
    const auto vertices = [&view] { return lines::FreeLineVertices(GraphState(view).m_freeLineRecords[0]); };
    const auto key = [this](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(dialog, &event);
    };

    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(view.annotations().cross().centre(), (PixelPoint{250, 150})) << "the cross marks the vertex at once";
    key(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    const std::optional<PixelPoint> dragged = dialog->logic().MarkerPoint();
    ASSERT_TRUE(dragged.has_value());
    EXPECT_GT(dragged->x, 250);
    EXPECT_EQ(dragged->y, 150);
    EXPECT_EQ(view.annotations().cross().centre(), dragged);
    EXPECT_EQ(vertices(), drawn) << "the line takes the vertex only at the release";
    view.tools().EndShapeEditing();
    EXPECT_EQ(view.tools().editedLine(), 0) << "the drag holds the editing";

    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    std::vector<PixelPoint> expected = drawn;
    expected[1] = *dragged;
    EXPECT_EQ(vertices(), expected);
    EXPECT_EQ(view.annotations().cross().centre(), std::nullopt);
    EXPECT_EQ(view.tools().editedLine(), 0);
    EXPECT_FALSE(view.tools().shapeEditing()->vertexDragged());

    // An edit that takes the focus drops the vertex as well.
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(vertices(), expected);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(dialog->findChild<QLineEdit*>("1020"), &focus);
    EXPECT_NE(vertices(), expected);
    EXPECT_FALSE(view.tools().shapeEditing()->vertexDragged());
}

TEST_F(PointDialogGraphsTest, CtrlCAndCtrlXOnAVertexCopyAndCutItsLine)
{
    CGraphView& view = graph(0);
    ASSERT_NO_FATAL_FAILURE(EditLineAtItsMiddleVertex(view));
    ASSERT_TRUE(dialog->logic().vertexMode());
    const std::vector<uint8_t> line = LineBlockImage(GraphState(view).m_freeLineRecords[0]);
    const auto clipboardLine = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const QByteArray bytes =
            data ? data->data(QString::fromStdString(ClipboardMimeType("CF_CURVIDORLINE"))) : QByteArray();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const auto ctrlKey = [this](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QCoreApplication::sendEvent(dialog, &press);
    };

    QGuiApplication::clipboard()->clear();
    ctrlKey(Qt::Key_C);
    EXPECT_EQ(clipboardLine(), line);
    EXPECT_EQ(GraphState(view).m_freeLineRecords.size(), 1u);

    QGuiApplication::clipboard()->clear();
    ctrlKey(Qt::Key_X);
    EXPECT_EQ(clipboardLine(), line);
    EXPECT_TRUE(GraphState(view).m_freeLineRecords.empty());
    EXPECT_FALSE(dialog->isVisible());
}

// A free-form line clicked shows its first vertex; Shift-clicked it joins the
// selected objects, and Delete or Ctrl+X then takes it away with the dialog
// and the cross that showed its vertex.
TEST_F(PointDialogGraphsTest, TheSelectedLineDeletedOrCutByKeyTakesTheDialogAway)
{
    const struct {
        const char* keys;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> presses;
    } cases[] = {
        {"Delete", {{Qt::Key_Delete, Qt::NoModifier}}},
        {"Ctrl+X", {{Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}}},
    };
    CGraphView& view = graph(0);
    view.parentWidget()->resize(640, 480);
    view.grab();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        lines::AddFreeLine(GraphState(view), kThreeVertexLine, lines::kNewFreeLinePen, 1,
                           AnchorGeometry::Of(GraphState(view), view.width(), view.height()));
        send(view, QEvent::MouseButtonPress, {200, 225});
        send(view, QEvent::MouseButtonRelease, {200, 225});
        ASSERT_TRUE(dialog->isVisible());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent shiftClick(type, QPointF(300, 200), view.mapToGlobal(QPointF(300, 200)), Qt::LeftButton, held,
                                   Qt::ShiftModifier);
            QCoreApplication::sendEvent(&view, &shiftClick);
        }
        ASSERT_EQ(view.annotations().selection().group().lines(), std::vector<int32_t>{0});
        for (const auto& [key, modifiers] : c.presses) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(&view, &press);
        }
        for (const auto& [key, modifiers] : c.presses) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &release);
        }
        EXPECT_TRUE(GraphState(view).m_freeLineRecords.empty());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(view.annotations().cross().centre(), std::nullopt);
    }
}

// Another graph window becoming the active one puts the dialog and its cross
// away; the same window activated again, as when the focus comes back from
// the dialog, keeps them.
TEST_F(PointDialogGraphsTest, AnotherGraphBecomingActivePutsTheDialogAway)
{
    CGraphView& first = graph(0);
    first.annotations().legend().PickLegendCurve(AddFreeCurve(first));
    ASSERT_TRUE(dialog->isVisible());
    first.OnActivateView(true);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(first.annotations().cross().centre(), std::nullopt);

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(first.annotations().cross().centre(), std::nullopt);
}

// A curve renamed in "Curve format and name" while the dialog shows one of
// its points: the dialog's title names it as it is now.
TEST_F(PointDialogGraphsTest, TheDialogFollowsItsCurveRenamed)
{
    CGraphView& view = graph(0);
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
    frame->TakeOverModelData(true);
    view.curveSet().ChooseModelFunctions({0});
    const int32_t free = AddFreeCurve(view);
    const int32_t model = view.curves().StrokeOf({CurveKind::ModelFunction, 0});
    for (const auto& [stroke, name] : {std::pair{free, "measured"}, std::pair{model, "charge"}}) {
        view.annotations().legend().PickLegendCurve(stroke);
        ASSERT_TRUE(dialog->isVisible()) << name;
        const std::shared_ptr<bool> answered = RenameInNextCurveFormatDialog(QString::fromLatin1(name));
        ASSERT_TRUE(view.formats().Format(stroke).has_value()) << name;
        ASSERT_TRUE(*answered);
        EXPECT_EQ(dialog->windowTitle().toStdString(), name);
    }
}

// A graph minimised drops the points of its strokes: the dialog showing one
// of them goes with its cross, as a dialog asked for a point now finds none.
TEST_F(PointDialogGraphsTest, AGraphMinimisedPutsTheDialogAway)
{
    CGraphView& view = graph(0);
    view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
    ASSERT_TRUE(dialog->isVisible());
    view.parentWidget()->showMinimized();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(view.annotations().cross().centre(), std::nullopt);
}

// A new formula renumbers the free curves after it: the dialog showing a
// free curve's point goes, as after any change of the graph's curves.
TEST_F(PointDialogGraphsTest, ANewFormulaPutsTheDialogOffAFreeCurvesPoint)
{
    CGraphView& view = graph(0);
    view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(frame->ExecuteCommand(32810)); // "Create a formula..."
    ASSERT_EQ(view.curves().formulaCount(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PointDialogGraphsTest, TheLastGraphClosingHidesTheDialogUntilAPointIsChosenAgain)
{
    ASSERT_NO_FATAL_FAILURE(CloseWithAPointShown(platform::answer::Yes));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->graphs().views().empty());
    EXPECT_FALSE(dialog->isVisible());

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    EXPECT_FALSE(dialog->isVisible()) << "a new graph shows no point";
    graph(0).annotations().legend().PickLegendCurve(AddFreeCurve(graph(0)));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PointDialogGraphsTest, TheCloseBoxPutsTheDialogAwayEvenWhenTheGraphStays)
{
    CGraphView& view = graph(0);
    ASSERT_NO_FATAL_FAILURE(CloseWithAPointShown(platform::answer::No));
    ASSERT_EQ(frame->graphs().views().size(), 1u) << "the graph stays";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(view.annotations().cross().centre(), std::nullopt);
}

TEST_F(PointDialogGraphsTest, APressAfterARefusedTypedValueOnlyEndsTheTyping)
{
    CGraphView& view = graph(0);
    view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
    QLineEdit& number = *dialog->findChild<QLineEdit*>("1128");
    const QString first = number.text();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &right);
    const PixelPoint next = *dialog->logic().MarkerPoint();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &left);
    ASSERT_EQ(number.text(), first);

    // An X beyond the next point's, still in its edit when the graph is pressed.
    QLineEdit& x = *dialog->findChild<QLineEdit*>("1020");
    x.setText("5");
    x.setModified(true);
    send(view, QEvent::MouseButtonPress, next);
    send(view, QEvent::MouseButtonRelease, next);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(number.text(), first) << "the press was spent";
    EXPECT_EQ(*app->windows().breakShown(), 0);

    send(view, QEvent::MouseButtonPress, next);
    send(view, QEvent::MouseButtonRelease, next);
    EXPECT_NE(number.text(), first);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// While a free-form line is drawn the dialog shows its moving end, the next
// vertex, with the cross on it; the finished line takes the dialog away.
TEST_F(PointDialogGraphsTest, TheDialogFollowsTheEndOfALineBeingDrawn)
{
    CGraphView& view = graph(0);
    view.parentWidget()->resize(640, 480);
    view.grab();
    auto edit = [this](const char* id) { return dialog->findChild<QLineEdit*>(id); };
    ASSERT_TRUE(frame->ExecuteCommand(cmd::DrawFreeLine));
    send(view, QEvent::MouseButtonPress, {150, 300});
    send(view, QEvent::MouseButtonRelease, {150, 300});
    ASSERT_TRUE(view.tools().drawing());
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 150), view.mapToGlobal(QPointF(250, 150)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->logic().vertexMode());
    EXPECT_EQ(edit("1128")->text(), "2");
    EXPECT_EQ(dialog->logic().MarkerPoint(), (PixelPoint{250, 150}));
    EXPECT_EQ(view.annotations().cross().centre(), (PixelPoint{250, 150}));

    send(view, QEvent::MouseButtonPress, {250, 150});
    send(view, QEvent::MouseButtonRelease, {250, 150});
    EXPECT_EQ(edit("1128")->text(), "3") << "the next vertex after the one placed";

    QMouseEvent finish(QEvent::MouseButtonPress, QPointF(350, 250), view.mapToGlobal(QPointF(350, 250)),
                       Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &finish);
    ASSERT_EQ(GraphState(view).m_freeLineRecords.size(), 1u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(view.annotations().cross().centre(), std::nullopt);
}

TEST_F(PointDialogGraphsTest, LeavingTheDialogEndsALineBeingDrawnInItsGraph)
{
    CGraphView& view = graph(0);
    view.annotations().legend().PickLegendCurve(AddFreeCurve(view));
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::DrawLine));
    send(view, QEvent::MouseButtonPress, {150, 150});
    send(view, QEvent::MouseButtonRelease, {150, 150});
    ASSERT_TRUE(GraphState(view).m_freeLineRecords.empty()) << "still being drawn";
    dialog->logic().Deactivated(false);
    EXPECT_EQ(GraphState(view).m_freeLineRecords.size(), 1u);
}

} // namespace

namespace {

// A stored time typed into the point dialog reaches the graphs of
// coordinate functions: their formulas read T and the f(t) functions with
// it, as the graph would show them opened afresh.
TEST_F(PointDialogGraphsTest, ATypedStoredTimeReachesTheFormulasOfCoordinateGraphs)
{
    ModelHost& host = app->host();
    ASSERT_NO_FATAL_FAILURE(RunTestModel(host, 5)); // the times 0, 0.1, ..., 0.4
    frame->TakeOverModelData(true);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    CGraphView& profiles = graph(1);
    // The current time stays at 0.4: the graph follows neither the newest
    // time nor the time graph.
    profiles.axes().SetAutoFollow(false);
    frame->scaleBar().timeSyncBox().click();
    ASSERT_EQ(GraphState(profiles).m_tSync, 0);
    const int32_t time = profiles.formulas().AppendFormula(TestModelFormula(profiles, "time", "T", 3), true);
    const int32_t f = profiles.formulas().AppendFormula(TestModelFormula(profiles, "f", "FT1", 3), true);
    profiles.formulas().RecompileFormulas();
    profiles.grab();
    const CurveSet& curves = profiles.curves();
    ASSERT_EQ(curves.formula(time).y, std::vector<double>(3, 0.4));

    // The last stored time becomes 0.45 in the time graph's point dialog.
    CGraphView& times = graph(0);
    times.curveSet().ChooseModelFunctions({0});
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(times.parentWidget()));
    times.annotations().legend().PickLegendCurve(0);
    ASSERT_TRUE(dialog->isVisible());
    for (auto [edit, text] : {std::pair{"1128", "5"}, std::pair{"1020", "0.45"}}) {
        QLineEdit& typed = *dialog->findChild<QLineEdit*>(edit);
        typed.setText(QString::fromLatin1(text));
        typed.setModified(true);
        emit typed.editingFinished();
    }
    ASSERT_EQ(host.model().services.times.data[4], 0.45);
    ASSERT_EQ(GraphState(profiles).m_currentTime, 0.4);
    EXPECT_EQ(curves.formula(time).y, std::vector<double>(3, 0.45)) << "the stored time the graph stands on";
    // FT1 is ten times the time: at the current time 0.4, between 3 at 0.3 and 4 at 0.45.
    ASSERT_EQ(curves.formula(f).y.size(), 3u);
    for (double y : curves.formula(f).y)
        EXPECT_NEAR(y, 3 + 1.0 / 1.5, 1e-12);
}

} // namespace
