// The point dialog on the graph windows of the running program: the cross
// marker on the point it shows, and the vertices of free-form lines shown and
// moved through it.
#include "app/testing/StartedProgram.h"
#include "core/ClipboardFormats.h"
#include "frame/CommandIds.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PointDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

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
        view.AddFreeCurves(std::move(request));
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

    CPointDialog* dialog = nullptr;
    ScriptedMessageBoxes boxes{platform::answer::Ok};
};

TEST_F(PointDialogGraphsTest, TheShownPointCarriesTheProgramsOneCross)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView* graphs[] = {&graph(0), &graph(1)};
    for (int shown = 0; shown < 2; ++shown) {
        CGraphView& view = *graphs[shown];
        view.PickLegendCurve(AddFreeCurve(view));
        ASSERT_TRUE(dialog->isVisible()) << shown;
        const std::optional<PixelPoint> point = dialog->logic().MarkerPoint();
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(view.pointMarker(), point) << "graph " << shown;
        EXPECT_EQ(graphs[1 - shown]->pointMarker(), std::nullopt) << "graph " << shown;
    }

    // The cross follows the stepping keys and goes with the dialog.
    const PixelPoint before = *graphs[1]->pointMarker();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &right);
    EXPECT_EQ(graphs[1]->pointMarker(), dialog->logic().MarkerPoint());
    EXPECT_NE(graphs[1]->pointMarker(), before);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(graphs[0]->pointMarker(), std::nullopt);
    EXPECT_EQ(graphs[1]->pointMarker(), std::nullopt);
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

    // The handle pressed and dragged: the dialog shows the vertex where the
    // mouse holds it, and the cross with it.
    send(view, QEvent::MouseButtonPress, {251, 151});
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(edit("1128")->text(), "2");
    EXPECT_EQ(dialog->logic().MarkerPoint(), (PixelPoint{250, 150}));
    const QString pressedX = edit("1020")->text();
    send(view, QEvent::MouseMove, {281, 201});
    EXPECT_EQ(dialog->logic().MarkerPoint(), (PixelPoint{280, 200}));
    EXPECT_EQ(view.pointMarker(), (PixelPoint{280, 200}));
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
    EXPECT_EQ(view.pointMarker(), moved[1]);

    // The editing ends: the dialog and its cross go.
    view.EndShapeEditing();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(view.pointMarker(), std::nullopt);
}

TEST_F(PointDialogGraphsTest, CtrlCAndCtrlXOnAVertexCopyAndCutItsLine)
{
    CGraphView& view = graph(0);
    view.parentWidget()->resize(640, 480);
    view.grab();
    const std::vector<PixelPoint> drawn = {{150, 300}, {250, 150}, {350, 250}};
    GraphState(view).m_selectedStroke = GraphViewState::kNothingSelected;
    lines::AddFreeLine(GraphState(view), drawn, lines::kNewFreeLinePen, 1,
                       AnchorGeometry::Of(GraphState(view), view.width(), view.height()));
    GraphState(view).m_selectedStroke = lines::FreeLineStroke(GraphState(view), 0);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
    send(view, QEvent::MouseButtonPress, {251, 151});
    send(view, QEvent::MouseButtonRelease, {251, 151});
    ASSERT_TRUE(dialog->isVisible());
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

TEST_F(PointDialogGraphsTest, TheLastGraphClosingHidesTheDialogUntilAPointIsChosenAgain)
{
    CGraphView& view = graph(0);
    view.PickLegendCurve(AddFreeCurve(view));
    ASSERT_TRUE(dialog->isVisible());
    {
        ScriptedMessageBoxes yes(platform::answer::Yes);
        view.parentWidget()->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->graphs().views().empty());
    EXPECT_FALSE(dialog->isVisible());

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    EXPECT_FALSE(dialog->isVisible()) << "a new graph shows no point";
    graph(0).PickLegendCurve(AddFreeCurve(graph(0)));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PointDialogGraphsTest, APressAfterARefusedTypedValueOnlyEndsTheTyping)
{
    CGraphView& view = graph(0);
    view.PickLegendCurve(AddFreeCurve(view));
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

TEST_F(PointDialogGraphsTest, LeavingTheDialogEndsALineBeingDrawnInItsGraph)
{
    CGraphView& view = graph(0);
    view.PickLegendCurve(AddFreeCurve(view));
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::DrawLine));
    send(view, QEvent::MouseButtonPress, {150, 150});
    send(view, QEvent::MouseButtonRelease, {150, 150});
    ASSERT_TRUE(GraphState(view).m_freeLineRecords.empty()) << "still being drawn";
    dialog->logic().Deactivated(false);
    EXPECT_EQ(GraphState(view).m_freeLineRecords.size(), 1u);
}

} // namespace
