// Lines on a graph through the program's own commands and mouse: the drawing
// tools, a free-form line drawn and reshaped, the refusals, and a line turned
// into a free curve.
#include "app/testing/StartedProgram.h"
#include "core/ClipboardFormats.h"
#include "frame/CommandIds.h"
#include "frame/OptionsApply.h"
#include "frame/ui/MainFrame.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/TimeMarker.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/RightPressMenu.h"
#include "graph/testing/TextLabelTesting.h"
#include "graph/ui/FormatPickers.h"
#include "graph/ui/GraphOptionsWindows.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/NewFuncNameDlg.h"
#include "graph/ui/OptionsDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ui/DataTableWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the graph view of a started program with menu commands and synthetic mouse and key
// events, then checks the line records, the selected stroke, the state of the tools and the
// message boxes. A drawing command only arms a tool, so a click has to follow before anything is
// placed. Reshaping, formatting, copying and converting act on state().m_selectedStroke; tests
// either set it first or rely on a freshly drawn line having become the selected one. The pixel
// positions written as plain numbers belong to the window size that SetUp gives.
class GraphLinesTest : public StartedProgramTest {
protected:
    // The base SetUp has to come first because it provides `frame`; the wrapper stops here if it
    // failed, before `frame` is used.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        view = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NE(view, nullptr);
        ASSERT_NO_FATAL_FAILURE(DeleteAxisTitle(*view));
        view->parentWidget()->resize(640, 480);
        // The picture is thrown away. Rendering it makes the view paint at its new size before a
        // test reads m_plotRect through plot().
        view->grab();
    }

    GraphViewState& state() { return GraphState(*view); }
    // Returned by value, so a test that keeps the result holds the rectangle as it was at the time
    // of the call.
    PixelRect plot() { return state().m_plotRect; }

    // The selected line's options dialog, OK with the width of list row `row`.
    void FormatSelectedLineWidth(int row)
    {
        // The runner takes the place of the user: it picks the row, accepts and reports the
        // outcome, so the test does not wait on a modal dialog. `row` is captured by value.
        view->annotations().options().setDialogRunner([row](COptionsDialog& dialog) {
            dialog.lineWidthBox()->setCurrentIndex(row);
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        });
        ASSERT_TRUE(frame->ExecuteCommand(graphCmd::FormatSelectedObject));
        // An empty runner goes back in, so the lambda above serves no later dialog.
        view->annotations().options().setDialogRunner({});
    }

    void send(QEvent::Type type, PixelPoint at, Qt::MouseButton button)
    {
        // A release reports no buttons held, while a press or move reports `button` as held.
        // Passing Qt::NoButton with a move therefore gives plain hovering, and passing
        // Qt::LeftButton gives a drag.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        const QPointF point(at.x, at.y);
        QMouseEvent event(type, point, view->mapToGlobal(point), button, held, Qt::NoModifier);
        // sendEvent delivers at once, so the view has handled the event when send() returns and
        // the caller can check the state on its next line.
        QCoreApplication::sendEvent(view, &event);
    }
    void click(PixelPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, at, button);
        send(QEvent::MouseButtonRelease, at, button);
    }
    void drag(PixelPoint from, PixelPoint to)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // A move through the midpoint comes before the move to the end, so the view sees a drag
        // under way. From {251, 151} to {271, 191} the midpoint is {261, 171}.
        send(QEvent::MouseMove, {(from.x + to.x) / 2, (from.y + to.y) / 2}, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }
    // Draws a free-form line through `vertices` with the drawing tool.
    void drawLine(const std::vector<PixelPoint>& vertices)
    {
        frame->ExecuteCommand(cmd::DrawFreeLine);
        // The loop stops before the last vertex, which the right click below places while it also
        // ends the line. Four vertices thus give three left clicks and one right click. `vertices`
        // must not be empty, because back() is called on it.
        for (size_t i = 0; i + 1 < vertices.size(); ++i) {
            // The pointer hovers over the spot before the click, as a real mouse would on its way
            // from the previous vertex.
            send(QEvent::MouseMove, vertices[i], Qt::NoButton);
            click(vertices[i]);
        }
        click(vertices.back(), Qt::RightButton);
    }

    // A right click at `at`, the menu it opens closed unused.
    void rightClick(PixelPoint at)
    {
        // Stays in scope to the end of the function, so it is still there when the menu appears,
        // during the click or while the events are processed.
        const FirstPopup closeUnused([](QMenu& menu) { menu.close(); });
        click(at, Qt::RightButton);
        QCoreApplication::processEvents();
    }
    void key(int code)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    // The drawing tools that the toolbar shows checked.
    std::vector<int> checkedTools()
    {
        // The check marks are refreshed first; without this isChecked() could report the state
        // from before the last command or click. The result follows the order of the list below,
        // whatever order the tools were chosen in.
        frame->UpdateBarCommands();
        std::vector<int> checked;
        for (int tool : {cmd::CreateTextLabel, cmd::AddVerticalLine, cmd::AddHorizontalLine, cmd::DrawFreeLine})
            if (frame->action(tool)->isChecked())
                checked.push_back(tool);
        return checked;
    }
    // Counts labels, straight lines and free-form lines together, so a test can tell that a click
    // placed nothing, whichever tool had been waiting.
    size_t annotationCount()
    {
        return state().m_labelRecords.size() + state().m_straightLineRecords.size() + state().m_freeLineRecords.size();
    }

    // Message boxes are answered No and their texts gathered in `shown`. For the question asked
    // after a conversion, No keeps the drawn line.
    ScriptedMessageBoxes boxes{platform::answer::No};
    CGraphView* view = nullptr;
};

// The tools exclude each other, and the waiting one is given up by its own click, by a right click
// or by Escape. Comparing whole vectors from checkedTools() proves both that the expected tool is
// checked and that the others are not.
TEST_F(GraphLinesTest, OneDrawingToolWaitsCheckedUntilItsClickARightClickOrEscape)
{
    const PixelRect p = plot();
    const PixelPoint inside{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
    // Near the plot's corner, well away from the vertical line placed at its middle, so clicks
    // here do not land on that line.
    const PixelPoint elsewhere{p.left + 20, p.top + 20};

    // The line tool replaces the label tool; its click places a line.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::CreateTextLabel));
    EXPECT_EQ(checkedTools(), std::vector<int>{cmd::CreateTextLabel});
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AddVerticalLine));
    EXPECT_EQ(checkedTools(), std::vector<int>{cmd::AddVerticalLine});
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    click(inside);
    EXPECT_EQ(state().m_straightLineRecords.size(), 1u);
    EXPECT_TRUE(state().m_labelRecords.empty());
    EXPECT_TRUE(checkedTools().empty());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    const struct {
        int tool;
        bool escape; // else a right click
    } cases[] = {{cmd::CreateTextLabel, false},
                 {cmd::CreateTextLabel, true},
                 {cmd::AddHorizontalLine, false},
                 {cmd::DrawFreeLine, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(frame->ExecuteCommand(c.tool));
        if (c.escape)
            key(Qt::Key_Escape);
        else
            rightClick(elsewhere);
        EXPECT_TRUE(checkedTools().empty()) << c.tool;
        EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << c.tool;
        // With the tool given up this click must do nothing, so the count stays at 1, the vertical
        // line placed above.
        click(elsewhere);
        EXPECT_EQ(annotationCount(), 1u) << c.tool << ": the click placed nothing";
        EXPECT_FALSE(view->tools().drawing());
    }

    // A press on a label places the waiting tool's object there.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::CreateTextLabel));
    click(elsewhere);
    ASSERT_EQ(view->annotations().labels().textBoxes().size(), 1u);
    CTextBox& label = *view->annotations().labels().textBoxes()[0];
    label.findChild<QPlainTextEdit*>()->setPlainText("label");
    label.FinishEditing();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AddHorizontalLine));
    // The click goes to the label widget and not to the view, so {3, 4} is measured from the
    // label's own corner. With the label at p.top + 20, the horizontal line must land at p.top +
    // 24.
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(3, 4));
    ASSERT_EQ(state().m_straightLineRecords.size(), 2u);
    EXPECT_EQ(lines::StraightLineSegment(state(), 1)->front().y, label.y() + 4);
    EXPECT_EQ(label.pos(), QPoint(elsewhere.x, elsewhere.y)) << "the label was not dragged";
}

// A vertical line needs a column inside the plot and a horizontal one a row inside it. The refused
// cases miss by 5 pixels in that one coordinate and keep the other in the middle, so nothing else
// can be the cause of the refusal.
TEST_F(GraphLinesTest, TheToolsPlaceStraightLinesOnlyAcrossThePlot)
{
    const PixelRect p = plot();
    const PixelPoint inside{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
    const struct {
        int tool;
        PixelPoint at;
        uint32_t message; // 0: a line is made
    } cases[] = {
        {cmd::AddVerticalLine, {p.left - 5, inside.y}, 2316},
        {cmd::AddVerticalLine, {p.right + 5, inside.y}, 2316},
        {cmd::AddHorizontalLine, {inside.x, p.top - 5}, 2317},
        {cmd::AddHorizontalLine, {inside.x, p.bottom + 5}, 2317},
        {cmd::AddVerticalLine, inside, 0},
        {cmd::AddHorizontalLine, inside, 0},
    };
    // The number of lines expected so far. It carries over between the cases because the lines
    // already made stay in the graph.
    size_t lines = 0;
    for (const auto& c : cases) {
        boxes.shown.clear();
        ASSERT_TRUE(frame->ExecuteCommand(c.tool));
        click(c.at);
        if (c.message != 0) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.tool;
            // The number in the table only chooses which wording to look for; it is not compared
            // with anything that the box reports.
            EXPECT_NE(boxes.shown[0].text.find(c.message == 2316 ? "A vertical line" : "A horizontal line"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(boxes.shown.empty());
            ++lines;
        }
        EXPECT_EQ(state().m_straightLineRecords.size(), lines) << c.tool;
        // The tool is used up by its click, refused or not.
        click(inside);
        EXPECT_EQ(state().m_straightLineRecords.size(), lines);
    }
    EXPECT_EQ(state().m_straightLineRecords[0].kind, lines::kVertical);
    // The record holds a value on the graph's axis and not a pixel. The middle of the plot reads
    // as 0.5, with room for rounding to a whole pixel column.
    EXPECT_NEAR(state().m_straightLineRecords[0].x, 0.5, 0.01);
}

TEST_F(GraphLinesTest, DraggedStraightLinesStopAtThePlotAndTheMarkerMovesTheTime)
{
    ASSERT_TRUE(state().m_isTimeGraph);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ShowTimeMarker));
    const PixelRect p = plot();
    const int midY = (p.top + p.bottom) / 2;
    const int quarter = p.left + p.Width() / 4;
    frame->ExecuteCommand(cmd::AddVerticalLine);
    click({quarter, midY});
    view->grab();
    ASSERT_EQ(state().m_straightLineRecords.size(), 2u);
    // The marker is a straight line record too, so there are two. The kind tells which is which
    // without relying on their order, and `1 - vertical` is then the index of the marker.
    const int32_t vertical = state().m_straightLineRecords[0].kind == lines::kVertical ? 0 : 1;

    drag({quarter, midY}, {p.right + 40, midY});
    // The drag ends 40 pixels beyond the plot's right edge, yet x stops at m_xMax. The comparison
    // is exact because the value is held at the limit and not worked out from a pixel.
    EXPECT_EQ(state().m_straightLineRecords[static_cast<size_t>(vertical)].x, state().m_xMax);
    const int markerColumn = lines::StraightLineSegment(state(), 1 - vertical)->front().x;
    drag({markerColumn, midY}, {markerColumn + p.Width() / 2, midY});
    // The marker stands at the left end of the axis, so a drag of half the plot's width brings the
    // time to the middle of the range. The tolerance covers pixel rounding.
    EXPECT_NEAR(state().m_currentTime, state().m_xMin + (state().m_xMax - state().m_xMin) / 2, 0.01);
    // Exact again: the marker's place and the graph's current time must be the same value, not two
    // values rounded separately.
    EXPECT_EQ(state().m_straightLineRecords[static_cast<size_t>(1 - vertical)].x, state().m_currentTime);
}

TEST_F(GraphLinesTest, AFreeFormLineIsDrawnSelectedAndReshapedOneVertexAtATime)
{
    const std::vector<PixelPoint> vertices = {{150, 300}, {250, 150}, {350, 250}, {450, 120}};
    drawLine(vertices);
    ASSERT_EQ(state().m_freeLineRecords.size(), 1u);
    EXPECT_EQ(lines::FreeLineVertices(state().m_freeLineRecords[0]), vertices);
    // Drawing leaves the new line selected. The command below needs this, as the test sets no
    // stroke itself.
    EXPECT_EQ(state().m_selectedStroke, lines::FreeLineStroke(state(), 0));

    // The line's context menu reshapes it; a handle dragged moves its vertex.
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
    EXPECT_EQ(view->tools().editedLine(), 0);
    // The press is one pixel off the vertex at {250, 150}, and the vertex moves by the length of
    // the drag, {20, 40}. It ends at {270, 190} and not under the pointer at {271, 191}, so the
    // offset of the grab is kept.
    drag({251, 151}, {271, 191});
    std::vector<PixelPoint> expected = vertices;
    expected[1] = {270, 190};
    EXPECT_EQ(lines::FreeLineVertices(state().m_freeLineRecords[0]), expected);
    EXPECT_EQ(view->tools().shapeEditing()->currentVertex(), 1);

    // A click away from the handles ends the editing; the line itself is
    // dragged as a whole.
    click({600, 40});
    EXPECT_EQ(view->tools().editedLine(), -1);
    // {400, 185} is the midpoint between the vertices {350, 250} and {450, 120}, so the press
    // lands on the line but on none of its vertices. All four vertices then shift by {10, 10}.
    drag({400, 185}, {410, 195});
    for (PixelPoint& v : expected)
        v = {v.x + 10, v.y + 10};
    EXPECT_EQ(lines::FreeLineVertices(state().m_freeLineRecords[0]), expected);

    // It comes back with a copy of the graph.
    GRAPHRECORD record;
    view->SaveToGraphRecord(record);
    ASSERT_EQ(record.freeLines.size(), 1u);
    EXPECT_EQ(lines::FreeLineVertices(record.freeLines[0]), expected);
}

// Whatever the graph's window does (closing, its caption's menus, being
// sized, minimised, maximised or restored) ends the editing of a free-form
// line's shape.
TEST_F(GraphLinesTest, TheGraphsWindowEndsTheShapeEditingOfAFreeFormLine)
{
    drawLine({{150, 300}, {250, 150}, {350, 250}});
    auto* child = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(child, nullptr);
    const auto closePopup = [] {
        // The timer is set before the menu opens and fires once events are processed, which
        // includes the menu's own loop if it blocks. With no popup open it does nothing.
        QTimer::singleShot(0, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
    };
    const struct {
        const char* action;
        std::function<void()> act;
        bool maximisedFirst = false;
    } actions[] = {
        {"close answered No",
         [&] {
             // A box script of its own for this one question. Answering No refuses the closing, so
             // the window survives for the actions that follow.
             ScriptedMessageBoxes no(platform::answer::No);
             child->close();
             ASSERT_TRUE(child->isVisible());
         }},
        {"caption menu",
         [&] {
             closePopup();
             // Halfway between the window's top edge and the top of the view, which puts the point
             // on the caption bar. A view that starts at y = 30 gives y = 15.
             const QPoint caption(20, view->geometry().top() / 2);
             QContextMenuEvent event(QContextMenuEvent::Mouse, caption, child->mapToGlobal(caption));
             QCoreApplication::sendEvent(child, &event);
         }},
        {"system menu",
         [&] {
             closePopup();
             child->showSystemMenu();
             // The call above can return with the menu still open; processing events gives the
             // timer its turn to close it.
             QCoreApplication::processEvents();
         }},
        {"sized by its frame",
         [&] {
             // Two pixels inside the bottom right corner, on the frame that the user drags. The
             // press before the resize and the release after it are what set this case apart from
             // the program's own resize at the end of the test.
             const QPoint corner(child->width() - 2, child->height() - 2);
             QMouseEvent press(QEvent::MouseButtonPress, corner, child->mapToGlobal(corner), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(child, &press);
             child->resize(child->width() + 30, child->height() + 20);
             QMouseEvent release(QEvent::MouseButtonRelease, corner, child->mapToGlobal(corner), Qt::LeftButton,
                                 Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(child, &release);
         }},
        {"maximised", [&] { child->showMaximized(); }},
        {"restored", [&] { child->showNormal(); }, true},
        {"minimised", [&] { child->showMinimized(); }},
    };
    for (const auto& a : actions) {
        // Each action starts from a known window state, since the one before may have left the
        // window maximised or minimised. Restoring needs a maximised window first, or showNormal()
        // would change nothing.
        if (a.maximisedFirst)
            child->showMaximized();
        else
            child->showNormal();
        // The stroke is set again in each round, because the shape command acts on it and the
        // previous action may have let it go.
        state().m_selectedStroke = lines::FreeLineStroke(state(), 0);
        ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape)) << a.action;
        ASSERT_EQ(view->tools().editedLine(), 0) << a.action;
        a.act();
        EXPECT_EQ(view->tools().editedLine(), -1) << a.action;
    }
    // A program's own resize of the window leaves the editing alone.
    child->showNormal();
    state().m_selectedStroke = lines::FreeLineStroke(state(), 0);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
    child->resize(child->width() - 10, child->height() - 10);
    EXPECT_EQ(view->tools().editedLine(), 0);
}

// The graph the user leaves for another window keeps no editing of a
// free-form line's shape and no selection of objects.
TEST_F(GraphLinesTest, LeavingTheGraphForAnotherEndsItsShapeEditingAndItsObjectSelection)
{
    drawLine({{150, 300}, {250, 150}, {350, 250}});
    auto* own = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    auto* other = frame->mdiArea().activeSubWindow();
    ASSERT_NE(other, own);

    // The new graph became the active window when it was made. Commands go to the active graph, so
    // the first one has to be brought back before its line can be edited.
    frame->mdiArea().setActiveSubWindow(own);
    state().m_selectedStroke = lines::FreeLineStroke(state(), 0);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
    ASSERT_EQ(view->tools().editedLine(), 0);
    frame->mdiArea().setActiveSubWindow(other);
    EXPECT_EQ(view->tools().editedLine(), -1);

    frame->mdiArea().setActiveSubWindow(own);
    // {200, 225} is the midpoint between {150, 300} and {250, 150}, so the Shift+click hits the
    // line and puts it into the group of selected objects.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 225));
    ASSERT_EQ(view->annotations().selection().group().lines(), std::vector<int32_t>{0});
    frame->mdiArea().setActiveSubWindow(other);
    EXPECT_TRUE(view->annotations().selection().group().lines().empty());
}

// Applying the options sheet ends a free-form line's shape editing and lets
// the selected objects go in every graph, before any value is applied.
TEST_F(GraphLinesTest, ApplyingTheOptionsEndsShapeEditingAndTheObjectSelection)
{
    drawLine({{150, 300}, {250, 150}, {350, 250}});
    // Goes through the steps of the options sheet without showing it: collect the pages, load the
    // values, change one, report its page as changed and apply.
    const auto applyOptions = [&] {
        GraphOptionsWindows windows(*frame, app->workspace().userArrays());
        frame::OptionTargets targets(windows.activeGraph() >= 0);
        frame::AddOptionsPages(targets, windows);
        frame::OptionsValues values = frame::LoadOptionsValues(app->settings(), SettingCopy::Project);
        // The value is loaded afresh and flipped on each call, so the second call also has a real
        // difference to apply.
        values.curveIdsInLegend = !values.curveIdsInLegend;
        targets.ValueChanged(frame::kCurveIdPage);
        frame::ApplyOptions(nullptr, values, targets, app->settings(), windows);
    };
    state().m_selectedStroke = lines::FreeLineStroke(state(), 0);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
    ASSERT_EQ(view->tools().editedLine(), 0);
    applyOptions();
    EXPECT_EQ(view->tools().editedLine(), -1);

    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 225));
    ASSERT_EQ(view->annotations().selection().group().lines(), std::vector<int32_t>{0});
    applyOptions();
    EXPECT_FALSE(view->annotations().selection().group().exists());
}

TEST_F(GraphLinesTest, AFreeFormLineIsCopiedAndCutFromItsOwnMenuAndPastedAtThePastePoint)
{
    drawLine({{150, 300}, {250, 150}, {350, 250}});
    drawLine({{400, 100}, {450, 150}});
    // The expected bytes are taken from the record before the command runs, to compare with what
    // reaches the clipboard.
    const std::vector<uint8_t> second = LineBlockImage(state().m_freeLineRecords[1]);
    const auto clipboardLine = [] {
        const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(
            QString::fromStdString(ClipboardMimeType("CF_CURVIDORLINE")));
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };

    // The line's menu picks the line it opened on.
    QGuiApplication::clipboard()->clear();
    // The press lands on the first line, at the midpoint of its first segment, and the right click
    // alone must select that line.
    rightClick({200, 225});
    ASSERT_EQ(state().m_selectedStroke, lines::FreeLineStroke(state(), 0));
    // Pointing the stroke at the other line shows that the copy follows m_selectedStroke and not
    // the place of the last click.
    state().m_selectedStroke = lines::FreeLineStroke(state(), 1);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::CopyLine));
    EXPECT_EQ(clipboardLine(), second);
    EXPECT_EQ(state().m_freeLineRecords.size(), 2u);

    state().m_selectedStroke = lines::FreeLineStroke(state(), 0);
    // Taken before the cut, which removes the record. Afterwards the second line moves down to
    // index 0.
    const std::vector<uint8_t> first = LineBlockImage(state().m_freeLineRecords[0]);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::CutLine));
    EXPECT_EQ(clipboardLine(), first);
    ASSERT_EQ(state().m_freeLineRecords.size(), 1u);
    EXPECT_EQ(LineBlockImage(state().m_freeLineRecords[0]), second);

    // Without a free-form line picked neither is offered.
    state().m_selectedStroke = GraphViewState::kNothingSelected;
    for (int command : {graphCmd::CopyLine, graphCmd::CutLine}) {
        frame::CCmdUI ui(command);
        // True means that the view answers for the command; the command is then reported as
        // disabled because no stroke is selected.
        ASSERT_TRUE(view->OnUpdateCmdUI(ui));
        EXPECT_FALSE(ui.enabled()) << command;
    }

    // Sets the paste point directly, without opening a menu. The pasted line is centred on it with
    // integer division: a width of 51 would give x = 300 - 25 = 275.
    view->annotations().pastes().MenuOpensAt({300, 300}, true);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteLine));
    ASSERT_EQ(state().m_freeLineRecords.size(), 2u);
    const LINERECORD& pasted = state().m_freeLineRecords[1].record;
    EXPECT_EQ(pasted.x, 300 - pasted.width / 2);
    EXPECT_EQ(pasted.y, 300 - pasted.height / 2);
}

TEST_F(GraphLinesTest, AWiderPenFromTheFormatDialogWidensTheLineWhereItStands)
{
    const std::vector<PixelPoint> vertices = {{150, 300}, {250, 150}, {350, 250}};
    drawLine(vertices);
    // A copy and not a reference, because formatting changes the record that it is compared with.
    const LINERECORD before = state().m_freeLineRecords[0].record;
    std::vector<std::string> asked;
    view->annotations().options().setDialogRunner([&asked](COptionsDialog& dialog) {
        asked.push_back(dialog.windowTitle().toStdString());
        dialog.lineWidthBox()->setCurrentIndex(4); // 5 pixels
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::FormatSelectedObject));
    view->annotations().options().setDialogRunner({});
    // A single title proves that the command ran one dialog and that it was the one for free-form
    // lines.
    EXPECT_EQ(asked, std::vector<std::string>{"Free-form line format and position"});
    const GraphFreeLineRecord& after = state().m_freeLineRecords[0];
    // The vertices stay on their pixels while the box around them grows. A wider pen needs more
    // room on the left too, so the record's x gets smaller although the line has not moved.
    EXPECT_EQ(lines::FreeLineVertices(after), vertices);
    EXPECT_GT(after.record.width, before.width);
    EXPECT_GT(after.record.height, before.height);
    EXPECT_LT(after.record.x, before.x);
}

// A straight line given a new pen is built anew on top of the graph's
// annotations: a label typed across it no longer hides it.
TEST_F(GraphLinesTest, AStraightLineFormattedAnewLiesAboveTheLabelsAcrossIt)
{
    const PixelRect p = plot();
    const PixelPoint inside{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AddVerticalLine));
    click(inside);
    ASSERT_EQ(state().m_straightLineRecords.size(), 1u);
    const int lineX = lines::StraightLineSegment(state(), 0)->at(0).x;
    // The label starts 30 pixels left of the line, and the two assertions below make sure that its
    // box reaches past it. Otherwise the count of red pixels would say nothing about stacking.
    TypeLabel(*view, {lineX - 30, inside.y - 10}, "across the line");
    const LABELRECORD& label = view->annotations().labels().labelRecord(0);
    ASSERT_LT(label.x, lineX);
    ASSERT_GT(label.x + label.width, lineX);
    // The line's pixels inside the label's box that show the line's red.
    const auto redInLabel = [&] {
        const QImage image = view->grab().toImage();
        int red = 0;
        for (int y = label.y + 1; y < label.y + label.height - 1; ++y)
            for (int x = lineX - 1; x <= lineX + 1; ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++red;
        return red;
    };
    ASSERT_EQ(redInLabel(), 0) << "the label typed later lies above the line";

    state().m_selectedStroke = lines::StraightLineStroke(state(), 0);
    ASSERT_NO_FATAL_FAILURE(FormatSelectedLineWidth(2));
    // One column can give at most label.height - 2 red pixels, so a larger count than the height
    // needs more than one column. With a height of 20, one column gives up to 18 and two give up
    // to 36. This proves the new width along with the new stacking.
    EXPECT_GT(redInLabel(), label.height);
}

// Graphs 0 and 1 are time graphs and graph 2 is a coordinate graph. The marker is formatted in the
// first, and the second must take the same pen without being touched.
TEST_F(GraphLinesTest, TheTimeMarkersNewPenReachesTheMarkersOfEveryTimeGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    std::vector<CGraphView*> graphs;
    for (int n = 0; n < 3; ++n)
        graphs.push_back(dynamic_cast<CGraphView*>(frame->GraphView(n)));
    for (CGraphView* graph : {graphs[0], graphs[1]}) {
        // The marker command works on the active graph, so each window is activated before it.
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
        ASSERT_TRUE(frame->ExecuteCommand(cmd::ShowTimeMarker));
    }
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    const int32_t marker = FindTimeMarker(state());
    ASSERT_GE(marker, 0);
    state().m_selectedStroke = lines::StraightLineStroke(state(), marker);
    ASSERT_NO_FATAL_FAILURE(FormatSelectedLineWidth(2));
    const StraightLineRecord& edited = state().m_straightLineRecords[static_cast<size_t>(marker)];
    // The record holds the row of the width list, counted from zero, so choosing row 2 reads back
    // as 2.
    EXPECT_EQ(edited.width, 2);
    const GraphViewState& other = GraphState(*graphs[1]);
    const StraightLineRecord& theirs = other.m_straightLineRecords[static_cast<size_t>(FindTimeMarker(other))];
    EXPECT_EQ(theirs.width, 2);
    EXPECT_EQ(theirs.color, edited.color);
    EXPECT_EQ(theirs.style, edited.style);
    EXPECT_EQ(FindTimeMarker(GraphState(*graphs[2])), -1) << "a coordinate graph has none";
}

// The x values must not turn back: 150, 250, 200 is refused before any name is asked for. The
// other lines run from left to right and go on to the name dialog.
TEST_F(GraphLinesTest, ALineBecomesAFreeCurveOnlyWithSortedXAndAName)
{
    const struct {
        const char* what;
        std::vector<PixelPoint> vertices;
        std::vector<std::string> typed; // names typed until the dialog is left
        std::vector<std::string> messages;
        int curves;
        bool hideNew = false;           // the graph hides new curves
        bool tableShowsAllData = false; // the graph's data table is open and shows all data
    } cases[] = {
        {"zig-zag", {{150, 300}, {250, 150}, {200, 250}}, {}, {"This line can not be converted"}, 0},
        {"empty name, then a name",
         {{150, 300}, {250, 150}, {350, 250}},
         {"  ", "Drawn"},
         {"Function name  can not be empty.", "A curve whose shape"},
         1},
        {"hidden", {{150, 200}, {350, 250}}, {"Hidden"}, {"A curve whose shape", "The new curve is hidden."}, 1, true},
        // The table lists the hidden curve, but the graph, whose menu converts
        // the line, is the active window: the notice comes as after a paste.
        {"hidden, listed in a table that is not active",
         {{150, 200}, {350, 250}},
         {"Listed"},
         {"A curve whose shape", "The new curve is hidden."},
         1,
         true,
         true},
    };
    // The limit in force at the start, put back for the cases that do not hide new curves.
    const int32_t shownLimit = view->curveSet().hideNewCurvesLimit();
    // Both totals grow from case to case, as neither the curves nor the drawn lines are removed in
    // between.
    int curves = 0;
    size_t drawn = 0;
    for (const auto& c : cases) {
        view->curveSet().SetHideNewCurvesLimit(c.hideNew ? 0 : shownLimit);
        if (c.tableShowsAllData) {
            ASSERT_TRUE(view->OnCmdMsg(graphCmd::OpenTableWindow));
            auto* table = dynamic_cast<tables::CWksView*>(view->tableLink().table());
            ASSERT_NE(table, nullptr);
            table->ShowAllData();
            // Opening the table can take the activation away from the graph, so the graph is made
            // active again before the line is drawn and converted.
            frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
        }
        drawLine(c.vertices);
        ++drawn;
        boxes.shown.clear();
        size_t next = 0;
        // Runs inside the dialog's own event loop while the command below is still waiting. It is
        // a std::function so that it can name itself and schedule another round. The locals it
        // refers to outlive it, because the command returns after the dialog is left.
        std::function<void()> typeName = [&] {
            auto* dialog = dynamic_cast<CNewFuncNameDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (next == 0) {
                EXPECT_EQ(dialog->name(), "A1") << "the first free name is proposed";
            }
            dialog->edit().setText(QString::fromStdString(c.typed[next++]));
            dialog->accept();
            // A dialog still visible after accept() has refused the name. For "  " then "Drawn",
            // the first round shows the message about the empty name, `next` is 1, and a second
            // round types "Drawn".
            if (dialog->isVisible() && next < c.typed.size())
                QTimer::singleShot(0, typeName);
        };
        // The refused line opens no name dialog, so no timer is set for it.
        if (!c.typed.empty())
            QTimer::singleShot(0, typeName);
        ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ConvertToFunctionGraph)) << c.what;
        ASSERT_EQ(boxes.shown.size(), c.messages.size()) << c.what;
        // rfind with start position 0 can match only at the beginning, so this checks that the
        // text starts with the expected words. The assertion on the size above keeps the index in
        // range.
        for (size_t m = 0; m < c.messages.size(); ++m)
            EXPECT_EQ(boxes.shown[m].text.rfind(c.messages[m], 0), 0u) << boxes.shown[m].text;
        curves += c.curves;
        EXPECT_EQ(state().m_curves.freeCurveCount(), curves) << c.what;
        EXPECT_EQ(state().m_freeLineRecords.size(), drawn) << "the line stays when the user keeps it";
        if (c.curves > 0) {
            EXPECT_EQ(state().m_curves.Names().back(), c.typed.back());
        }
    }
}

} // namespace

// The picture of the graph, any press and a double click on it end the
// editing of a line's shape first: no vertex handle is in the picture.
TEST_F(GraphLinesTest, TheImageCopyAndADoubleClickEndShapeEditing)
{
    drawLine({{150, 300}, {250, 150}, {350, 250}});
    const auto editShape = [&] {
        state().m_selectedStroke = lines::FreeLineStroke(state(), 0);
        ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
        ASSERT_EQ(view->tools().editedLine(), 0);
    };
    editShape();
    ASSERT_TRUE(frame->ExecuteCommand(32785));
    EXPECT_EQ(view->tools().editedLine(), -1);

    // A press that only spends the break dialog's mark ends it too.
    editShape();
    *app->windows().breakShown() = 1;
    click({600, 40});
    EXPECT_EQ(view->tools().editedLine(), -1);
    EXPECT_EQ(*app->windows().breakShown(), 0);

    // A double click away from the line also lets a selected line go.
    editShape();
    send(QEvent::MouseButtonDblClick, {600, 40}, Qt::LeftButton);
    EXPECT_EQ(view->tools().editedLine(), -1);
    // Built by hand because send() passes no modifiers, and without Shift the line would not join
    // the group whose release is checked below.
    QMouseEvent shiftClick(QEvent::MouseButtonPress, QPointF(200, 225), view->mapToGlobal(QPointF(200, 225)),
                           Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(view, &shiftClick);
    send(QEvent::MouseButtonRelease, {200, 225}, Qt::LeftButton);
    ASSERT_TRUE(view->annotations().selection().group().exists());
    send(QEvent::MouseButtonDblClick, {600, 40}, Qt::LeftButton);
    EXPECT_FALSE(view->annotations().selection().group().exists());
}

// Ctrl+C with one free-form line selected copies the line and makes it the
// selected stroke, which the line commands then act on.
TEST_F(GraphLinesTest, CtrlCOnOneSelectedLineCopiesItAndSelectsItsStroke)
{
    drawLine({{150, 300}, {250, 150}, {350, 250}});
    // Drawing has already selected this stroke. Without clearing it the last check would pass even
    // if Ctrl+C selected nothing.
    state().m_selectedStroke = GraphViewState::kNothingSelected;
    view->annotations().selection().Toggle({GraphAnnotationRef::FreeLine, 0});
    QGuiApplication::clipboard()->clear();
    // Control goes down before C and comes up after it, as on a keyboard, and both presses carry
    // the Control modifier.
    for (int code : {int(Qt::Key_Control), int(Qt::Key_C)}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &press);
    }
    for (int code : {int(Qt::Key_C), int(Qt::Key_Control)}) {
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    const QByteArray copied =
        QGuiApplication::clipboard()->mimeData()->data(QString::fromStdString(ClipboardMimeType("CF_CURVIDORLINE")));
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_EQ(state().m_selectedStroke, lines::FreeLineStroke(state(), 0));
}

// The current-time marker's dialog sets the pen that markers shown later
// take, in any graph.
TEST_F(GraphLinesTest, AMarkerShownAgainTakesThePenItsDialogLastGave)
{
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ShowTimeMarker));
    ASSERT_EQ(state().m_straightLineRecords.size(), 1u);
    const StraightLineRecord first = state().m_straightLineRecords[0];
    // The pen a marker has before its dialog was used: colour 4, width row 0, style 1. Width 0
    // here makes the 3 found later a sign of the dialog's choice.
    EXPECT_EQ((std::vector<int32_t>{first.color, first.width, first.style}), (std::vector<int32_t>{4, 0, 1}));

    state().m_selectedStroke = lines::StraightLineStroke(state(), 0);
    ASSERT_NO_FATAL_FAILURE(FormatSelectedLineWidth(3));
    ASSERT_EQ(state().m_straightLineRecords[0].width, 3);

    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::HideTimeMarker));
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ShowTimeMarker));
    ASSERT_EQ(state().m_straightLineRecords.size(), 1u);
    EXPECT_EQ(state().m_straightLineRecords[0].width, 3);
    // The new graph becomes the active one, so the marker command below goes to it. It must take
    // width 3 although its own marker was never formatted.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    auto* other = dynamic_cast<CGraphView*>(frame->GraphView(1));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ShowTimeMarker));
    ASSERT_EQ(GraphState(*other).m_straightLineRecords.size(), 1u);
    EXPECT_EQ(GraphState(*other).m_straightLineRecords[0].width, 3);
}

// A line stacked above a text label crosses its box on screen and in the
// copied picture (both are the view's image with its labels); a line below
// the label stays hidden under its box.
TEST_F(GraphLinesTest, ALineStackedAboveATextLabelCrossesItsBox)
{
    const PixelRect p = plot();
    const int x = (p.left + p.right) / 2;
    // A failed assertion inside a lambda leaves only the lambda, so the calls are wrapped to stop
    // the whole test.
    const auto horizontalLineAt = [&](int y) {
        ASSERT_TRUE(frame->ExecuteCommand(cmd::AddHorizontalLine));
        click({x, y});
    };
    // Samples one pixel in the row of the line, two pixels inside the label's left edge. White
    // there means that the box covers the line.
    const auto shownAt = [&](const CTextBox& label, int y) {
        return view->grab().toImage().pixelColor(label.geometry().left() + 2, y);
    };
    // Named by their y values, so lowerY is higher on the screen. A plot from 30 to 330 gives 130
    // and 230.
    const int lowerY = p.top + (p.bottom - p.top) / 3, upperY = p.top + 2 * (p.bottom - p.top) / 3;
    // Stacking follows the order of creation: the first line, then both labels, then the second
    // line. Each label starts 5 pixels above its line's row, so its box spans that row.
    ASSERT_NO_FATAL_FAILURE(horizontalLineAt(lowerY));
    const CTextBox& overLine = TypeLabel(*view, {x - 150, lowerY - 5}, QStringLiteral("over the line"));
    const CTextBox& underLine = TypeLabel(*view, {x - 150, upperY - 5}, QStringLiteral("under the line"));
    ASSERT_NO_FATAL_FAILURE(horizontalLineAt(upperY));
    ASSERT_TRUE(overLine.geometry().contains(overLine.geometry().left() + 2, lowerY));
    ASSERT_TRUE(underLine.geometry().contains(underLine.geometry().left() + 2, upperY));

    EXPECT_EQ(shownAt(overLine, lowerY), QColor(Qt::white));
    EXPECT_NE(shownAt(underLine, upperY), QColor(Qt::white));
}
