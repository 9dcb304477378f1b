// The point dialog on the graph windows of the running program: the cross
// marker on the point it shows, and the vertices of free-form lines shown and
// moved through it.
#include "app/testing/StartedProgram.h"
#include "frame/CommandIds.h"
#include "graph/GraphCommands.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PointDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QKeyEvent>
#include <QLineEdit>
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

} // namespace
