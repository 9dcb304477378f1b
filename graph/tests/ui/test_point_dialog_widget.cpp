// The point dialog's widgets: a typed coordinate reaches the data when its
// edit is left, a refused one gets its last text back, and the keys step
// while no edit has the focus.
#include "graph/ui/PointDialog.h"

#include "frame/ui/EditDisable.h"
#include "graph/testing/FakePointGraph.h"
#include "graph/testing/TestCurves.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A free curve on X dataset 0 (0, 1, 2, 3) in a graph 0 .. 10.
class PointDialogWidgetTest : public ::testing::Test {
protected:
    PointDialogWidgetTest()
    {
        GraphViewState& s = graph.s;
        s.m_xMax = 10;
        s.m_yMax = 300;
        s.m_plotFrame = {100, 50, 500, 350};
        // Agrees with the frame and limits above: (500 - 100) / 10 = 40 pixels across and (350 -
        // 50) / 300 = 1 down.
        s.m_pixelsPerUnit = {40, 1};
        testcurves::AddFreeCurves(s.m_curves, {0, 1, 2, 3}, 1, {5, 6, 7, 8});
        s.m_strokeMap = {0};
        graph.AddStroke({0, 1, 2, 3}, {5, 6, 7, 8});
        s.m_selectedStroke = 0;
        // Point index 1 is the second point, X 1 and Y 6, which the dialog shows as number 2.
        graph.current.SetPointOf(s, 0, 1);
        dialog.ShowCurrentCurve(graph);
    }

    frame::CEditDisable& Edit(const char* id) { return *dialog.findChild<frame::CEditDisable*>(id); }
    // Types `text` over the edit's text and leaves the edit.
    void Type(const char* id, const QString& text)
    {
        frame::CEditDisable& edit = Edit(id);
        edit.setFocus();
        // With the old text selected the keys replace it; otherwise they would be added to it.
        edit.selectAll();
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Return);
    }

    FakePointGraph graph;
    RecordedRefresh refresh;
    // Declared after the refresh object it is given, so it is built later and destroyed earlier.
    CPointDialog dialog{refresh, [] { return graph::PointNumberFormats{"%g", "%g"}; }, nullptr};
    ScriptedMessageBoxes boxes;
};

TEST_F(PointDialogWidgetTest, TypedValuesChangeTheCurveAndRefusedOnesAreTakenBack)
{
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QLabel*>("1129")->text(), "/ 4");
    EXPECT_EQ(Edit("1020").text(), "1");
    EXPECT_EQ(Edit("1021").text(), "6");

    Type("1021", "9.5");
    EXPECT_EQ(graph.s.m_curves.freeCurve(0).values[1], 9.5);
    Type("1020", "1.5");
    EXPECT_EQ(graph.s.m_curves.xDataset(0).values[1], 1.5);
    EXPECT_EQ(refresh.changes.size(), 2u);

    // The second point's X is now 1.5 and the next one's is 2, so 2.5 would break the rising
    // order. The message counts points from 1, hence X[2] for values[1], and the edit returns to
    // 1.5, the last value accepted.
    Type("1020", "2.5"); // beyond the next point's X
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "X[2] can not be greater than X[3] = 2.");
    EXPECT_EQ(Edit("1020").text(), "1.5");
    EXPECT_EQ(graph.s.m_curves.xDataset(0).values[1], 1.5);
}

TEST_F(PointDialogWidgetTest, APressOnAGraphTakesTheTypedValueFirst)
{
    // Stays 0 while a typed value is accepted and becomes 1 when one is refused.
    int32_t mark = 0;
    dialog.logic().SetBreakMark(&mark);
    frame::CEditDisable& y = Edit("1021");
    y.setFocus();
    y.selectAll();
    QTest::keyClicks(&y, "9.5");
    // No Return was typed, so the 9.5 is still pending in the edit and this call is what stores
    // it.
    dialog.TakeTypedValue();
    EXPECT_EQ(graph.s.m_curves.freeCurve(0).values[1], 9.5);
    EXPECT_EQ(mark, 0);

    frame::CEditDisable& x = Edit("1020");
    x.setFocus();
    x.selectAll();
    QTest::keyClicks(&x, "2.5"); // beyond the next point's X
    dialog.TakeTypedValue();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(mark, 1) << "the press is spent";
    EXPECT_EQ(x.text(), "1");
    mark = 0;
    // The refused text was already replaced, so a second call shows no further box and changes no
    // data; the single change counted is the 9.5.
    dialog.TakeTypedValue();
    EXPECT_EQ(boxes.shown.size(), 1u) << "nothing left to take";
    EXPECT_EQ(refresh.changes.size(), 1u);
}

TEST_F(PointDialogWidgetTest, KeysStepThroughThePointsWhileNoEditHasTheFocus)
{
    QLabel& count = *dialog.findChild<QLabel*>("1129");
    // A label takes the focus so that the keys reach the dialog and not an edit.
    count.setFocus();
    struct Case {
        Qt::Key key;
        const char* number;
    };
    // Each step starts from the point the previous one reached, beginning at 2, so the order
    // matters. Right from 4 wraps to 1, and Left from 1 wraps to 4.
    const Case cases[] = {
        {Qt::Key_Right, "3"}, {Qt::Key_End, "4"}, {Qt::Key_Right, "1"}, {Qt::Key_Left, "4"}, {Qt::Key_Home, "1"}};
    for (const Case& c : cases) {
        QTest::keyClick(&dialog, c.key);
        EXPECT_EQ(Edit("1128").text(), c.number) << c.key;
    }
    Type("1128", "3");
    EXPECT_EQ(Edit("1020").text(), "2");

    // Typing moved the focus to an edit, which would use Ctrl+C and Ctrl+X for its own text. The
    // graph notes false for the copy and true for the cut.
    count.setFocus();
    QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&dialog, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(graph.copies, (std::vector<bool>{false, true}));
}

} // namespace
