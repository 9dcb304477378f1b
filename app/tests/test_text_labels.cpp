// Text labels in the real program: placed by the tool command and a click,
// edited, copied into another graph, deleted when emptied, and carried by the
// graph's record into a duplicated graph.
#include "app/testing/StartedProgram.h"
#include "core/ClipboardFormats.h"
#include "core/FixedText.h"
#include "frame/CommandIds.h"
#include "frame/testing/TestFont.h"
#include "frame/ui/MainFrame.h"
#include "graph/AnnotationAnchor.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/CurveHitTest.h"
#include "graph/FreeCurveCreation.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/TextLabels.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/RightPressMenu.h"
#include "graph/testing/TextLabelTesting.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/OptionsDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QtMath>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TextLabelTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        QGuiApplication::clipboard()->clear();
        // The labels typed are the graphs' only ones: no axis titles.
        ASSERT_NO_FATAL_FAILURE(DeleteAxisTitle(graph(0)));
        DefaultSettings project = app->settings().Settings(SettingCopy::Project);
        SetFixedText(project.axisTitles[0], "");
        SetFixedText(project.axisTitles[1], "");
        app->settings().SetSettings(SettingCopy::Project, project);
    }

    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }

    // Graph 1 at 800 x 500 with labels "one" and "two" side by side and
    // `third` apart from them.
    CGraphView& threeLabels(const QString& third) const
    {
        CGraphView& view = graph(0);
        view.resize(800, 500);
        TypeLabel(view, {300, 200}, "one");
        TypeLabel(view, {360, 240}, "two");
        TypeLabel(view, {600, 400}, third);
        return view;
    }

    // A label block at (x, y) anchored by the given reference types.
    static TextLabelBlock LabelBlock(int32_t x, int32_t y, int32_t xType, int32_t yType, std::string text)
    {
        TextLabelBlock label;
        label.record = NewLabelRecord({});
        label.record.x = x;
        label.record.y = y;
        label.record.xReferenceType = xType;
        label.record.yReferenceType = yType;
        label.text = std::move(text);
        return label;
    }

    // A group of a free-form line at (`lineX`, 120) and `label` (60 x 18),
    // referred to the point (100, 100).
    static ObjectGroupBlock GroupOfALineAnd(TextLabelBlock label, int32_t lineX)
    {
        ObjectGroupBlock group;
        group.referenceX = 100;
        group.referenceY = 100;
        label.width = 60;
        label.height = 18;
        GraphFreeLineRecord line;
        line.record.x = lineX;
        line.record.y = 120;
        line.record.width = 21;
        line.record.height = 11;
        line.vertices = {0, 0, 20, 10};
        line.outline = std::vector<int32_t>(10, 0);
        group.items = {line, label};
        return group;
    }
    static void PutGroupOnClipboard(const std::vector<uint8_t>& block)
    {
        auto* data = new QMimeData;
        data->setData(QString::fromStdString(ClipboardMimeType("CF_CURVIDOROBJECTGROUP")),
                      QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
        QGuiApplication::clipboard()->setMimeData(data);
    }

    static QByteArray clipboardData(ClipboardFormat format)
    {
        const std::string name = ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(format)]);
        return QGuiApplication::clipboard()->mimeData()->data(QString::fromStdString(name));
    }
};

} // namespace

TEST_F(TextLabelTest, ATypedLabelIsMeasuredAnchoredAndEmptiedAway)
{
    CGraphView& view = graph(0);
    CTextBox& box = TypeLabel(view, {120, 80}, "a\nbc\nd");
    ASSERT_EQ(view.state().m_labelTexts.size(), 1u);
    EXPECT_EQ(view.state().m_labelTexts[0], "a\r\nbc\r\nd");
    const LABELRECORD& record = view.annotations().labels().labelRecord(0);
    EXPECT_EQ(record.textLength, 8);
    EXPECT_EQ(record.x, 120);
    EXPECT_EQ(record.xOffset, 120); // anchored to the window's left edge
    EXPECT_EQ(QSize(record.width, record.height), MeasureLabel(record, view.annotations().labels().labelText(0)));
    EXPECT_EQ(box.geometry(), QRect(120, 80, record.width, record.height));

    // A turned label exchanges width and height.
    LABELRECORD turned = record;
    turned.direction = label::kBottomToTop;
    EXPECT_EQ(MeasureLabel(turned, view.annotations().labels().labelText(0)),
              MeasureLabel(record, view.annotations().labels().labelText(0)).transposed());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first edit goes
    box.StartEditing();
    box.findChild<QPlainTextEdit*>()->setPlainText(" \n\t ");
    box.FinishEditing();
    EXPECT_TRUE(view.state().m_labelTexts.empty());
    EXPECT_TRUE(view.annotations().labels().textBoxes().empty());
}

TEST_F(TextLabelTest, ACopiedLabelPastesIntoAnotherGraphAtThePastePoint)
{
    CGraphView& first = graph(0);
    TypeLabel(first, {50, 60}, "first");
    TypeLabel(first, {200, 60}, "second");
    first.annotations().labels().CopyLabel(1);
    const std::optional<TextLabelBlock> block = ReadTextLabelBlock(
        std::span(reinterpret_cast<const uint8_t*>(clipboardData(ClipboardFormat::TextLabel).constData()),
                  static_cast<size_t>(clipboardData(ClipboardFormat::TextLabel).size())));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->text, "second");

    // Deleting the first label leaves the second one as label 0.
    first.annotations().labels().DeleteLabel(0);
    ASSERT_EQ(first.annotations().labels().textBoxes().size(), 1u);
    EXPECT_EQ(first.annotations().labels().textBoxes()[0]->index(), 0);
    EXPECT_EQ(first.annotations().labels().labelText(0), "second");

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView& second = graph(1);
    second.annotations().pastes().MenuOpensAt({300, 150}, true);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteTextLabel));
    ASSERT_EQ(second.state().m_labelTexts.size(), 1u);
    EXPECT_EQ(second.annotations().labels().labelText(0), "second");
    const LABELRECORD& pasted = second.annotations().labels().labelRecord(0);
    EXPECT_EQ(pasted.x, 300 - block->width / 2);
    EXPECT_EQ(pasted.y, 150 - block->height / 2);
    EXPECT_FALSE(second.annotations().pastes().pastePoint()); // the paste point serves one paste

    // Cut from the second graph: gone there, on the clipboard.
    QGuiApplication::clipboard()->clear();
    second.annotations().labels().CutLabel(0);
    EXPECT_TRUE(second.state().m_labelTexts.empty());
    EXPECT_FALSE(clipboardData(ClipboardFormat::TextLabel).isEmpty());
}

TEST_F(TextLabelTest, AGroupPastesLabelsAndLinesKeepingTheirDistances)
{
    TextLabelBlock label;
    label.record = NewLabelRecord({});
    label.record.x = 110;
    label.record.y = 90;
    label.text = "in a group";
    const ObjectGroupBlock group = GroupOfALineAnd(label, 80);
    PutGroupOnClipboard(ObjectGroupBlockImage(group));

    CGraphView& view = graph(0);
    view.annotations().pastes().MenuOpensAt({400, 300}, true);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteObjectGroup));
    ASSERT_EQ(view.state().m_labelRecords.size(), 1u);
    ASSERT_EQ(view.state().m_freeLineRecords.size(), 1u);
    EXPECT_EQ(view.state().m_freeLineCount, 1);
    EXPECT_EQ(view.annotations().labels().labelRecord(0).x, 410);
    EXPECT_EQ(view.annotations().labels().labelRecord(0).y, 290);
    EXPECT_EQ(view.state().m_freeLineRecords[0].record.x, 380);
    EXPECT_EQ(view.state().m_freeLineRecords[0].record.y, 320);

    // A broken block pastes nothing.
    std::vector<uint8_t> broken = ObjectGroupBlockImage(group);
    broken[0] = 0xFF;
    PutGroupOnClipboard(broken);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteObjectGroup));
    EXPECT_EQ(view.state().m_labelRecords.size(), 1u);
}

TEST_F(TextLabelTest, AnEditedLabelGrowsBeforeALineBreakOrAPasteGoesInAndNeverShrinks)
{
    // New labels take a font whose line gap is negative: its lines are laid
    // out taller than its line spacing says.
    static const QString tight = AddTestFont(QStringLiteral("Curvidor Tight Lines"), {800, 200, -300, 600});
    ASSERT_FALSE(tight.isEmpty());
    DefaultSettings settings = app->settings().Settings(SettingCopy::Project);
    SetFixedText(settings.fonts[static_cast<size_t>(GraphFontKind::First)].faceName, tight.toStdString());
    app->settings().SetSettings(SettingCopy::Project, settings);

    CGraphView& view = graph(0);
    view.resize(800, 500);
    CTextBox& box = TypeLabel(view, {100, 100}, "one line");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    box.StartEditing();
    auto* editor = box.findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QFontInfo(editor->font()).family(), tight);
    const QSize start = box.size();
    const QFontMetrics metrics(editor->font());
    EXPECT_GE(start.width(), metrics.horizontalAdvance("AAAAAAAA")) << "at least eight letters wide";

    QTest::keyClick(editor, Qt::Key_Return);
    // The edit's own line height: that of a line with one after it.
    const auto lineHeight = static_cast<int>(
        editor->document()->documentLayout()->blockBoundingRect(editor->document()->firstBlock()).height());
    ASSERT_GT(lineHeight, qCeil(QFontMetricsF(editor->font()).lineSpacing())) << "the font the test is about";
    EXPECT_EQ(box.size(), QSize(start.width(), start.height() + lineHeight));

    const QString widest = QStringLiteral("a much wider line than the label had");
    QGuiApplication::clipboard()->setText("x\n" + widest + "\ny");
    editor->paste();
    EXPECT_EQ(box.height(), start.height() + 3 * lineHeight) << "two lines more";
    EXPECT_GT(box.width(), metrics.horizontalAdvance(widest));
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0) << "every line in sight";
    EXPECT_EQ(editor->horizontalScrollBar()->maximum(), 0);

    // Letters the font lacks come from another font, whose lines may be taller.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\n\u00b5m \u2192 \u03a9"));
    editor->paste();
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0) << "a line of other fonts in sight";

    const QSize grown = box.size();
    editor->selectAll();
    QTest::keyClicks(editor, "a");
    EXPECT_EQ(box.size(), grown);
}

// The edit of a label goes later than its editing ends; a key or a paste
// that still reaches it (it may keep the focus of a window that was not
// active) changes nothing of the label.
TEST_F(TextLabelTest, AKeyOrAPasteThatReachesAFinishedEditChangesNothing)
{
    CGraphView& view = graph(0);
    CTextBox& box = TypeLabel(view, {100, 100}, "one line");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    box.StartEditing();
    QPointer<QPlainTextEdit> editor = box.findChild<QPlainTextEdit*>();
    ASSERT_FALSE(editor.isNull());
    box.FinishEditing();
    ASSERT_FALSE(editor.isNull()) << "the edit goes later";
    const QSize size = box.size();

    QTest::keyClick(editor, Qt::Key_Return);
    QGuiApplication::clipboard()->setText("x\ny");
    editor->paste();
    EXPECT_EQ(box.size(), size);
    EXPECT_EQ(view.annotations().labels().labelText(0), "one line");
}

TEST_F(TextLabelTest, LabelsTravelWithTheGraphRecord)
{
    CGraphView& source = graph(0);
    TypeLabel(source, {70, 90}, "kept");
    GRAPHRECORD record;
    source.SaveToGraphRecord(record);
    ASSERT_EQ(record.labels.size(), 1u);
    EXPECT_EQ(record.labelTexts[0], "kept");
    ASSERT_EQ(record.annotations.size(), 1u);
    EXPECT_EQ(record.annotations[0], (GraphAnnotationRef{GraphAnnotationRef::TextLabel, 0}));

    ASSERT_TRUE(frame->ExecuteCommand(cmd::DuplicateGraph));
    CGraphView& copy = graph(1);
    ASSERT_EQ(copy.annotations().labels().textBoxes().size(), 1u);
    EXPECT_EQ(copy.annotations().labels().labelText(0), "kept");
    EXPECT_EQ(copy.annotations().labels().textBoxes()[0]->pos(), QPoint(70, 90));
}

// A record written where the label's face measured narrower (another
// machine, a face this display lacks): the restored label is sized to its
// text in the font it is drawn with, not cut at the stored width.
TEST_F(TextLabelTest, ARestoredLabelIsSizedToItsTextInTheFontItIsDrawnWith)
{
    CGraphView& source = graph(0);
    TypeLabel(source, {70, 90}, "measured");
    const LABELRECORD typed = source.annotations().labels().labelRecord(0);
    ASSERT_GT(typed.width, 20);
    GraphState(source).m_labelRecords[0].width = 12;
    GraphState(source).m_labelRecords[0].height = 5;

    ASSERT_TRUE(frame->ExecuteCommand(cmd::DuplicateGraph));
    CGraphView& copy = graph(1);
    copy.grab();
    ASSERT_EQ(copy.annotations().labels().textBoxes().size(), 1u);
    const LABELRECORD& restored = copy.annotations().labels().labelRecord(0);
    EXPECT_EQ(QSize(restored.width, restored.height), QSize(typed.width, typed.height));
    EXPECT_EQ(copy.annotations().labels().textBoxes()[0]->geometry(), QRect(70, 90, typed.width, typed.height));
}

TEST_F(TextLabelTest, LabelOptionsTurnTheLabelAndAnchorItToItsCentre)
{
    CGraphView& view = graph(0);
    view.resize(600, 400);
    TypeLabel(view, {100, 100}, "turned");
    const LABELRECORD before = view.annotations().labels().labelRecord(0);
    view.annotations().options().setDialogRunner([](COptionsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Text label options");
        dialog.directionBox()->setCurrentIndex(label::kBottomToTop);
        // "X = label center X coordinate": the centre's value, not editable.
        ClickRow(*dialog.xValues(), 1);
        EXPECT_TRUE(dialog.xReferences()->selectedItems().isEmpty());
        EXPECT_FALSE(dialog.xEdit()->isEnabled());
        EXPECT_FALSE(dialog.xEdit()->text().isEmpty());
        // "Bottom X axis".
        ClickRow(*dialog.yReferences(), 3);
        EXPECT_TRUE(dialog.yEdit()->text().isEmpty());
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    view.annotations().options().OnLabelOptions(0);
    const LABELRECORD& after = view.annotations().labels().labelRecord(0);
    EXPECT_EQ(after.direction, label::kBottomToTop);
    EXPECT_EQ(FixedTextView(after.faceName), FixedTextView(before.faceName));
    EXPECT_EQ(QSize(after.width, after.height), QSize(before.width, before.height).transposed());
    EXPECT_EQ(after.xReferenceType, anchor::kCentreAt);
    EXPECT_EQ(after.yReferenceType, anchor::kPlotLow);
    EXPECT_EQ(after.yReferencePixel, GraphState(view).m_plotRect.bottom) << "the new anchor's reference line";
    EXPECT_EQ(view.annotations().labels().textBoxes()[0]->size(), QSize(after.width, after.height));
}

TEST_F(TextLabelTest, ARefusedValueKeepsTheDialogOpenAndTheLabelAsItWas)
{
    CGraphView& view = graph(0);
    TypeLabel(view, {100, 100}, "kept");
    const LABELRECORD before = view.annotations().labels().labelRecord(0);
    ScriptedMessageBoxes boxes;
    bool stayedOpen = false;
    view.annotations().options().setDialogRunner([&stayedOpen](COptionsDialog& dialog) {
        ClickRow(*dialog.xValues(), 3); // "X = ..."
        EXPECT_TRUE(dialog.xEdit()->isEnabled());
        dialog.xEdit()->setText("abc");
        dialog.accept();
        stayedOpen = dialog.result() != QDialog::Accepted;
        return !stayedOpen;
    });
    view.annotations().options().OnLabelOptions(0);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "X: Incorrect number format.");
    EXPECT_EQ(view.annotations().labels().labelRecord(0), before);
}

TEST_F(TextLabelTest, TheDialogOffersTheSizesAndNotesOfItsForms)
{
    LABELRECORD record = NewLabelRecord({});
    record.fontSize = 13;
    COptionsDialog label(graph::OptionsKind::TextLabel, graph::OptionsOfLabel(record), {}, {}, 1, 1, "%g",
                         frame->formatTables());
    EXPECT_EQ(label.sizeBox()->count(), 16);
    EXPECT_EQ(label.sizeBox()->currentIndex(), -1) << "13 points is not in the list";

    // A two-pixel line: the note shows for a dashed style, not for a solid one.
    StraightLineRecord line;
    line.kind = 1;
    line.width = 1;
    line.style = 1;
    COptionsDialog dashed(graph::OptionsKind::StraightLine, graph::OptionsOfStraightLine(line), {}, {}, 1, 1, "%g",
                          frame->formatTables());
    EXPECT_FALSE(dashed.lineWidthNote()->isHidden());
    line.style = 0;
    COptionsDialog solid(graph::OptionsKind::StraightLine, graph::OptionsOfStraightLine(line), {}, {}, 1, 1, "%g",
                         frame->formatTables());
    EXPECT_TRUE(solid.lineWidthNote()->isHidden());
    EXPECT_EQ(solid.xReferences(), nullptr);
}

TEST_F(TextLabelTest, TheFontBoxShowsAStoredFaceTheDisplayLacksAndKeepsItUntilAnotherIsChosen)
{
    const QString installed = AddTestFont(QStringLiteral("Curvidor Label Face"), {});
    ASSERT_FALSE(installed.isEmpty());
    graph::AnnotationOptions values = graph::OptionsOfLabel(NewLabelRecord({}));
    values.face = "Curvidor Missing Face";
    COptionsDialog kept(graph::OptionsKind::TextLabel, values, {}, {}, 1, 1, "%g", frame->formatTables());
    EXPECT_EQ(kept.faceBox()->currentText(), "Curvidor Missing Face");
    kept.accept();
    EXPECT_EQ(kept.values().face, "Curvidor Missing Face");

    COptionsDialog changed(graph::OptionsKind::TextLabel, values, {}, {}, 1, 1, "%g", frame->formatTables());
    changed.faceBox()->setCurrentIndex(changed.faceBox()->findText(installed));
    changed.accept();
    EXPECT_EQ(QString::fromStdString(changed.values().face), installed);

    // A stored name that an installed face begins with selects that face.
    values.face = "curvidor label";
    COptionsDialog prefix(graph::OptionsKind::Legend, values, {}, {}, 1, 1, "%g", frame->formatTables());
    EXPECT_EQ(prefix.faceBox()->currentText(), installed);
}

// The anchor lists show every row and all of its text: the longest rows
// ("X = bounding rectangle right edge X coordinate") do not push the last
// one ("X = ...") behind a scroll bar.
TEST_F(TextLabelTest, TheAnchorListsShowEveryRowWhole)
{
    for (const graph::OptionsKind kind : {graph::OptionsKind::TextLabel, graph::OptionsKind::FreeLine}) {
        COptionsDialog dialog(kind, graph::AnnotationOptions{}, {}, {}, 1, 1, "%g", frame->formatTables());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (const CListBoxEx* list :
             {dialog.xReferences(), dialog.xValues(), dialog.yReferences(), dialog.yValues()}) {
            ASSERT_NE(list, nullptr);
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << static_cast<int>(kind);
            for (int row = 0; row < list->count(); ++row)
                EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row))))
                    << static_cast<int>(kind) << " " << list->item(row)->text().toStdString();
        }
    }
}

namespace {

// Ctrl + `code` (or the key alone without Ctrl) pressed and released on `view`.
void chord(CGraphView& view, int code, bool ctrl = true)
{
    auto send = [&view, ctrl](QEvent::Type type, int key) {
        QKeyEvent event(type, key, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    if (ctrl)
        send(QEvent::KeyPress, Qt::Key_Control);
    send(QEvent::KeyPress, code);
    send(QEvent::KeyRelease, code);
    if (ctrl)
        send(QEvent::KeyRelease, Qt::Key_Control);
}

void drag(QWidget& widget, QPoint from, QPoint to)
{
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, to);
}

} // namespace

TEST_F(TextLabelTest, ARectangleSelectsLabelsThatTheGroupDragMovesAndTheKeysCopyCutAndDelete)
{
    CGraphView& view = threeLabels("outside");

    // Without a selection Ctrl+X and Delete change nothing, Ctrl+C copies the image.
    chord(view, Qt::Key_X);
    chord(view, Qt::Key_Delete, false);
    EXPECT_EQ(view.state().m_labelRecords.size(), 3u);
    chord(view, Qt::Key_C);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());

    drag(view, {290, 190}, {500, 300});
    EXPECT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));

    // Dragging inside the group moves both labels and anchors them there.
    drag(view, {302, 201}, {322, 231});
    EXPECT_EQ(view.annotations().labels().labelRecord(0).x, 320);
    EXPECT_EQ(view.annotations().labels().labelRecord(0).y, 230);
    EXPECT_EQ(view.annotations().labels().labelRecord(1).xOffset, 380);
    EXPECT_EQ(view.annotations().labels().textBoxes()[1]->pos(), QPoint(380, 270));
    EXPECT_EQ(view.annotations().labels().labelRecord(2).x, 600);

    chord(view, Qt::Key_C);
    const QByteArray group = clipboardData(ClipboardFormat::ObjectGroup);
    EXPECT_FALSE(group.isEmpty());
    chord(view, Qt::Key_X);
    ASSERT_EQ(view.state().m_labelTexts, std::vector<std::string>{"outside"});
    EXPECT_EQ(clipboardData(ClipboardFormat::ObjectGroup), group);

    // One selected label alone travels as a label; Delete removes it.
    drag(view, {590, 390}, {790, 490});
    chord(view, Qt::Key_C);
    EXPECT_FALSE(clipboardData(ClipboardFormat::TextLabel).isEmpty());
    chord(view, Qt::Key_Delete, false);
    EXPECT_TRUE(view.state().m_labelTexts.empty());
}

// Each selected label is framed just outside its window (the group's dotted
// frame lies around the whole group); a label left out keeps no frame.
TEST_F(TextLabelTest, EachSelectedLabelIsFramedJustOutsideItsWindow)
{
    CGraphView& view = threeLabels("outside");
    const QImage before = view.grab().toImage();
    drag(view, {290, 190}, {500, 300});
    ASSERT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));
    const QImage after = view.grab().toImage();

    // The right side of label "one" lies inside the group, off the dotted frame.
    auto changedAtRightSide = [&](int32_t index) {
        const LABELRECORD& label = view.annotations().labels().labelRecord(index);
        int changed = 0;
        for (int y = label.y; y < label.y + label.height; ++y)
            changed += before.pixel(label.x + label.width, y) != after.pixel(label.x + label.width, y);
        return changed == label.height;
    };
    EXPECT_TRUE(changedAtRightSide(0));
    EXPECT_FALSE(changedAtRightSide(2));
}

// The graph repaints while objects are dragged (a label's window uncovers
// the graph behind it): the objects stay under the mouse, also those
// anchored to the axes, and are anchored where they are dropped.
TEST_F(TextLabelTest, ObjectsAnchoredToTheAxesStayUnderTheMouseThroughRepaintsWhileDragged)
{
    ObjectGroupBlock group = GroupOfALineAnd(LabelBlock(110, 90, anchor::kPlotLow, anchor::kPlotHigh, "anchored"), 80);
    LINERECORD& line = std::get<GraphFreeLineRecord>(group.items[0]).record;
    line.xReferenceType = anchor::kPlotHigh;
    line.yReferenceType = anchor::kPlotLow;
    PutGroupOnClipboard(ObjectGroupBlockImage(group));
    CGraphView& view = graph(0);
    view.resize(800, 500);
    view.annotations().pastes().MenuOpensAt({400, 300}, true);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteObjectGroup));
    ASSERT_EQ(view.annotations().selection().group().labels().size(), 1u);
    const LABELRECORD& r = view.annotations().labels().labelRecord(0);
    const LINERECORD& l = view.state().m_freeLineRecords[0].record;
    ASSERT_EQ(QPoint(r.x, r.y), QPoint(410, 290));
    ASSERT_EQ(QPoint(l.x, l.y), QPoint(380, 320));

    // The group, pressed on the label and moved by (20, 30).
    QTest::mousePress(&view, Qt::LeftButton, {}, {415, 295});
    QMouseEvent move(QEvent::MouseMove, QPoint(435, 325), view.mapToGlobal(QPoint(435, 325)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    (void)view.grab();
    EXPECT_EQ(QPoint(r.x, r.y), QPoint(430, 320));
    EXPECT_EQ(QPoint(l.x, l.y), QPoint(400, 350));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {435, 325});
    (void)view.grab();
    EXPECT_EQ(QPoint(r.x, r.y), QPoint(430, 320));
    EXPECT_EQ(r.xOffset, 430 - view.state().m_plotRect.left);
    EXPECT_EQ(QPoint(l.x, l.y), QPoint(400, 350));

    // The label alone, dragged by its window.
    view.annotations().selection().Clear();
    CTextBox* box = view.annotations().labels().textBoxes()[0];
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent alone(QEvent::MouseMove, QPoint(25, 15), box->mapToGlobal(QPoint(25, 15)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box, &alone);
    (void)view.grab();
    EXPECT_EQ(box->pos(), QPoint(450, 330));
    // The mouse is where it was: on the moved window's point pressed.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
    (void)view.grab();
    EXPECT_EQ(box->pos(), QPoint(450, 330));
    EXPECT_EQ(r.yOffset, 330 - view.state().m_plotRect.top);
}

TEST_F(TextLabelTest, APressOnACurvePicksItAndStartsARectangleThatSelectsTheLabelsItFrames)
{
    CGraphView& view = threeLabels("outside");
    FreeCurveRequest request;
    request.columns.points = 2;
    request.columns.x = {0.07, 0.9};
    request.columns.curves = {{0.87, 0.1}};
    request.format = view.state().m_defaultFormulaFormat;
    view.curveSet().AddFreeCurves(std::move(request));
    GraphViewState& s = GraphState(view);
    s.m_xMin = s.m_yMin = 0;
    s.m_xMax = s.m_yMax = 1;
    view.plot().RecalcPlotRect();
    view.grab();
    const int32_t curve = s.m_curves.StrokeOf({CurveKind::FreeCurve, 0});
    const int drawn = StrokeOfSelection(s, curve);
    ASSERT_GE(drawn, 0);
    const PixelPoint first = view.plot().DeviceStrokes()[static_cast<size_t>(drawn)].m_points[0];
    ASSERT_TRUE(first.x < 300 && first.y < 200) << "the rectangle from the point frames labels one and two";

    drag(view, {first.x, first.y}, {500, 300});
    EXPECT_EQ(s.m_selectedStroke, curve);
    EXPECT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));
}

TEST_F(TextLabelTest, AShiftClickTakesASelectedObjectOutOfTheSelectionAndAddsAnyOtherWithoutMovingIt)
{
    CGraphView& view = threeLabels("three");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::DrawFreeLine));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(200, 350));
    ASSERT_EQ(view.state().m_freeLineRecords.size(), 1u);
    drag(view, {290, 190}, {500, 300});
    ASSERT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));

    QTest::mouseClick(view.annotations().labels().textBoxes()[0], Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(view.annotations().selection().group().labels(), std::vector<int32_t>{1});
    EXPECT_EQ(view.annotations().labels().textBoxes()[0]->pos(), QPoint(300, 200));
    EXPECT_EQ(view.annotations().labels().labelRecord(0).x, 300);
    QTest::mouseClick(view.annotations().labels().textBoxes()[2], Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{1, 2}));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 325));
    EXPECT_EQ(view.annotations().selection().group().lines(), std::vector<int32_t>{0});
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 325));
    EXPECT_TRUE(view.annotations().selection().group().lines().empty());
    EXPECT_EQ(lines::FreeLineVertices(view.state().m_freeLineRecords[0]).front(), (PixelPoint{100, 300}));
}

TEST_F(TextLabelTest, OpeningTheGraphPopupEndsTheSelectionOfObjects)
{
    CGraphView& view = threeLabels("three");
    drag(view, {290, 190}, {500, 300});
    ASSERT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));
    QMenu* graphPopup = nullptr;
    for (QAction* entry : frame->menuBar()->actions())
        if (entry->menu() && entry->text() == "&Graph")
            graphPopup = entry->menu();
    ASSERT_NE(graphPopup, nullptr);
    emit graphPopup->aboutToShow();
    EXPECT_TRUE(view.annotations().selection().group().labels().empty());
}

TEST_F(TextLabelTest, CtrlVPastesALabelOrAGroupCentredOnTheMouseCursorInsideTheWindow)
{
    CGraphView& view = graph(0);
    view.resize(800, 500);
    TypeLabel(view, {100, 100}, "one");
    TypeLabel(view, {160, 140}, "two");
    view.annotations().labels().CopyLabel(0);
    const LABELRECORD copied = view.annotations().labels().labelRecord(0);

    QCursor::setPos(view.mapToGlobal(QPoint(900, 300)));
    chord(view, Qt::Key_V);
    EXPECT_EQ(view.state().m_labelRecords.size(), 2u) << "the cursor is outside the window";

    QCursor::setPos(view.mapToGlobal(QPoint(400, 300)));
    chord(view, Qt::Key_V);
    ASSERT_EQ(view.state().m_labelRecords.size(), 3u);
    EXPECT_EQ(view.annotations().labels().labelText(2), "one");
    EXPECT_EQ(view.annotations().labels().labelRecord(2).x, 400 - copied.width / 2);
    EXPECT_EQ(view.annotations().labels().labelRecord(2).y, 300 - copied.height / 2);
    EXPECT_EQ(view.annotations().selection().group().labels(), std::vector<int32_t>{2})
        << "the pasted label is selected";
    EXPECT_FALSE(view.annotations().pastes().pastePoint());

    // A group keeps its members' distances around the cursor.
    drag(view, {90, 90}, {300, 200});
    ASSERT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));
    const PixelRect group = view.annotations().selection().group().rect();
    chord(view, Qt::Key_C);
    QCursor::setPos(view.mapToGlobal(QPoint(500, 350)));
    chord(view, Qt::Key_V);
    ASSERT_EQ(view.state().m_labelRecords.size(), 5u);
    const PixelPoint reference{(group.left + group.right) / 2, (group.top + group.bottom) / 2};
    EXPECT_EQ(view.annotations().labels().labelRecord(3).x, 500 + 100 - reference.x);
    EXPECT_EQ(view.annotations().labels().labelRecord(4).y, 350 + 140 - reference.y);
    EXPECT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{3, 4}));
}

// A pasted label anchored at an axis value that lands in the margin is
// hidden there, and a hidden object is no longer part of the selection: the
// keys copy, cut and delete only what the group shows.
TEST_F(TextLabelTest, AnObjectHiddenByItsPlacementLeavesTheSelection)
{
    const TextLabelBlock label = LabelBlock(0, 90, anchor::kStartAt, anchor::kWindowStart, "in the margin");
    PutGroupOnClipboard(ObjectGroupBlockImage(GroupOfALineAnd(label, 300)));

    CGraphView& view = graph(0);
    view.resize(800, 500);
    view.annotations().pastes().MenuOpensAt({105, 300}, true);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteObjectGroup));
    ASSERT_EQ(view.state().m_labelRecords.size(), 1u);
    ASSERT_LT(view.state().m_labelRecords[0].x, view.state().m_plotRect.left);
    view.grab();
    ASSERT_EQ(view.state().m_labelRecords[0].visible, 0);
    EXPECT_TRUE(view.annotations().selection().group().labels().empty());
    EXPECT_EQ(view.annotations().selection().group().lines(), std::vector<int32_t>{0});

    chord(view, Qt::Key_Delete, false);
    EXPECT_EQ(view.state().m_labelTexts, std::vector<std::string>{"in the margin"});
    EXPECT_TRUE(view.state().m_freeLineRecords.empty());
}

TEST_F(TextLabelTest, TheImageCopyShowsTheAnnotationsInTheirStackingOrder)
{
    CGraphView& view = graph(0);
    view.resize(640, 480);
    TypeLabel(view, {100, 100}, "lowerlabel");
    TypeLabel(view, {110, 105}, "upperlabel");
    const auto svgOrder = [&view]() {
        QGuiApplication::clipboard()->clear();
        view.annotations().selection().CopyImage();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), view.size());
        const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
        const qsizetype lower = svg.indexOf("lowerlabel"), upper = svg.indexOf("upperlabel");
        EXPECT_GE(lower, 0);
        EXPECT_GE(upper, 0);
        return lower < upper ? std::string("lower first") : std::string("upper first");
    };
    EXPECT_EQ(svgOrder(), "lower first");
    // Dragging the lower label brings it to the top.
    drag(*view.annotations().labels().textBoxes()[0], {5, 5}, {6, 6});
    EXPECT_EQ(svgOrder(), "upper first");
}

TEST_F(TextLabelTest, TheMenuCommandsReachTheSelectionAndTheImage)
{
    CGraphView& view = graph(0);
    view.resize(800, 500);
    TypeLabel(view, {300, 200}, "one");
    TypeLabel(view, {360, 240}, "two");
    EXPECT_FALSE(frame->ExecuteCommand(graphCmd::ObjectGroupPosition) &&
                 view.annotations().selection().group().exists());

    drag(view, {290, 190}, {500, 300});
    // "Object group position...": the group's centre as "X = ...", each label
    // keeping a constant distance to it.
    view.annotations().options().setDialogRunner([](COptionsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Object group position");
        ClickRow(*dialog.xValues(), 1);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ObjectGroupPosition));
    for (int32_t index : {0, 1})
        EXPECT_EQ(view.annotations().labels().labelRecord(index).xReferenceType, anchor::kValueLine) << index;
    EXPECT_FALSE(view.annotations().selection().group().exists());

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(frame->ExecuteCommand(32785));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
}

// A minimised graph keeps no curve points to draw: its image copy only
// empties the clipboard.
TEST_F(TextLabelTest, AMinimisedGraphCopiesNoImage)
{
    CGraphView& view = graph(0);
    TypeLabel(view, {100, 100}, "label");
    QGuiApplication::clipboard()->setText("before");
    view.parentWidget()->showMinimized();
    ASSERT_TRUE(view.parentWidget()->isMinimized());
    view.annotations().selection().CopyImage();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(data && data->hasImage());
    EXPECT_FALSE(data && data->hasText());
}

namespace {

// The texts of the menu that a right press at `at` on `label` opens (closed
// unused); empty when the label opens none.
std::vector<std::string> labelMenuAt(CTextBox& label, QPoint at)
{
    std::vector<std::string> texts;
    const FirstPopup read([&texts](QMenu& menu) {
        for (const QAction* action : menu.actions())
            if (!action->isSeparator())
                texts.push_back(action->text().toStdString());
        menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, label.mapToGlobal(at));
    QCoreApplication::sendEvent(&label, &event);
    QCoreApplication::processEvents();
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// A label of a selected group opens the group's menu; any other label lets
// the group go and opens its own.
TEST_F(TextLabelTest, ARightClickOnALabelOfTheSelectedGroupOpensTheGroupsMenu)
{
    CGraphView& view = threeLabels("three");
    drag(view, {290, 190}, {500, 300});
    ASSERT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));

    const std::vector<std::string> group = labelMenuAt(*view.annotations().labels().textBoxes()[0], {5, 5});
    EXPECT_TRUE(Contains(group, "Object group position...")) << group.size();
    EXPECT_FALSE(Contains(group, "Edit text"));
    EXPECT_EQ(view.annotations().selection().group().labels(), (std::vector<int32_t>{0, 1}));

    const std::vector<std::string> own = labelMenuAt(*view.annotations().labels().textBoxes()[2], {5, 5});
    EXPECT_TRUE(Contains(own, "Edit text"));
    EXPECT_FALSE(view.annotations().selection().group().exists());
}

// A press on a label after the break dialog of a long calculation only
// clears the mark; any press on a label, and its editing, end the shape
// editing of a free-form line; the middle button zooms the graph.
TEST_F(TextLabelTest, APressOnALabelEndsLineEditingAndSpendsTheBreakMark)
{
    CGraphView& view = threeLabels("three");
    CTextBox& label = *view.annotations().labels().textBoxes()[2];
    *app->windows().breakShown() = 1;
    drag(label, {5, 5}, {25, 25});
    EXPECT_EQ(*app->windows().breakShown(), 0);
    EXPECT_EQ(label.pos(), QPoint(600, 400)) << "the press did not start a drag";

    ASSERT_TRUE(frame->ExecuteCommand(cmd::DrawFreeLine));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(200, 350));
    const auto editShape = [&] {
        GraphState(view).m_selectedStroke = lines::FreeLineStroke(view.state(), 0);
        ASSERT_TRUE(frame->ExecuteCommand(graphCmd::ChangeLineShape));
        ASSERT_EQ(view.tools().editedLine(), 0);
    };
    editShape();
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(view.tools().editedLine(), -1) << "left press";
    editShape();
    labelMenuAt(label, {5, 5});
    EXPECT_EQ(view.tools().editedLine(), -1) << "right press";
    editShape();
    label.StartEditing();
    EXPECT_EQ(view.tools().editedLine(), -1) << "editing";
    label.FinishEditing();

    // A middle press on a label starts the graph's zoom band.
    const double xMin = view.state().m_xMin;
    QTest::mousePress(&label, Qt::MiddleButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, QPoint(200, 150));
    EXPECT_NE(view.state().m_xMin, xMin);
}
