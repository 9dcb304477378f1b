/*
 * Measures, paints and edits a text label lying as a child widget on a graph view. The host owns
 * the record and the text, which the widget looks up by its index whenever it needs them, and
 * pointer events go to the host in view coordinates. Editing puts a plain text edit over the
 * label: StartEditing creates and sizes it, its callbacks and textChanged make the label grow, and
 * a loss of focus queues FinishEditing, which returns the text to the host. A non-null m_editor
 * marks this state, so the methods that use the edit test it first.
 */
#include "graph/ui/TextBox.h"

#include "frame/FormatTables.h"
#include "graph/GraphCommands.h"
#include "graph/GraphContextMenu.h"
#include "graph/TextLabels.h"
#include "graph/ui/ContextMenuBuilder.h"
#include "graph/ui/StrokePainter.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace {

QString lineText(const std::string& line)
{
    return QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
}

// The widest line and the lines' height of a text in `font`, unturned.
QSize textExtent(const QFont& font, const std::vector<std::string>& lines)
{
    // The height is the line count times the font height, so a text of three lines at 15 pixels
    // gives 45, and no lines give 0.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(lineText(line)));
    return {widest, metrics.height() * static_cast<int>(lines.size())};
}

// The height the edit lays a new, empty line of `font` out in. It is not the
// font's line spacing: the layout rounds a line's height up to whole pixels
// and leaves out a negative leading.
int NewLineHeight(const QFont& font)
{
    QTextDocument document;
    // The layout is a child of the document, which deletes it. It is the layout class a
    // QPlainTextEdit uses, so the height matches what the edit will show.
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    return qCeil(document.documentLayout()->blockBoundingRect(document.firstBlock()).height());
}

// The edit's pixels beside its text: the frame and document margins lie
// around the text, the caret needs room right of the last letter.
label::EditFrame EditFrameOf(const QPlainTextEdit& editor)
{
    // Both sides count: a frame of 1 and a document margin of 3 give 2 + 6 = 8 pixels, and the
    // caret room makes that 10 across.
    const int chrome = 2 * editor.frameWidth() + 2 * qRound(editor.document()->documentMargin());
    constexpr int kCaretRoom = 2;
    return {NewLineHeight(editor.font()), chrome + kCaretRoom, chrome + label::kMargin};
}

// The label's edit: tells its label before a line break or a paste goes
// in, so that the label makes room first.
class LabelEditor : public QPlainTextEdit {
public:
    LabelEditor(QWidget* parent, std::function<void()> beforeLineBreak, std::function<void(const QString&)> beforePaste)
        : QPlainTextEdit(parent)
        , m_beforeLineBreak(std::move(beforeLineBreak))
        , m_beforePaste(std::move(beforePaste))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The callback comes before the base class inserts the break, so the label still counts
        // the old text and adds one line to it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_beforeLineBreak();
        QPlainTextEdit::keyPressEvent(event);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        // Qt sends dropped text through here as well as pasted text, so both get their room first.
        if (source && source->hasText())
            m_beforePaste(source->text());
        QPlainTextEdit::insertFromMimeData(source);
    }

private:
    std::function<void()> m_beforeLineBreak;
    std::function<void(const QString&)> m_beforePaste;
};

std::string localText(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace

QFont LabelFont(const LABELRECORD& record)
{
    QFont font(QString::fromLocal8Bit(FixedTextView(record.faceName).data(),
                                      static_cast<qsizetype>(FixedTextView(record.faceName).size())));
    // Qt refuses point sizes of zero or less; a stored 0 becomes 1.
    font.setPointSize(std::clamp(record.fontSize, 1, 1000));
    font.setBold(record.bold != 0);
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    return font;
}

QSize MeasureLabel(const LABELRECORD& record, const std::string& text)
{
    const QSize extent = textExtent(LabelFont(record), LabelLines(text));
    // The font height is the least height, so a text without lines still gets a box that can be
    // seen and clicked.
    const int height = std::max(extent.height() + label::kMargin, QFontMetrics(LabelFont(record)).height());
    const QSize size(extent.width() + 2 * label::kMargin, height);
    // The text is measured unturned, and a turned label swaps the sides: 100 by 20 becomes 20 by
    // 100.
    return record.direction == label::kHorizontal ? size : size.transposed();
}

void PaintLabel(QPainter& painter, QPoint origin, const LABELRECORD& record, const std::string& text,
                const frame::FormatTables& tables)
{
    const QRect box(origin, QSize(record.width, record.height));
    painter.save();
    painter.setClipRect(box);
    painter.fillRect(box, Qt::white);
    const QFont font = LabelFont(record);
    painter.setFont(font);
    // An index outside the palette falls back to colour 0, which is black.
    const int index = record.textColor;
    painter.setPen(ColorFromColorRef(
        index >= 0 && index < tables.palette.count ? tables.palette.values[static_cast<size_t>(index)] : 0));
    // A turned label is drawn as a horizontal one in a turned frame: bottom to
    // top puts the first line leftmost, top to bottom the last one.
    painter.translate(origin);
    if (record.direction == label::kBottomToTop) {
        // In a box 20 wide and 100 high the origin moves to the lower left corner, and text x then
        // runs up and text y to the right: the text point (5, 12) lands on (12, 95).
        painter.translate(0, record.height);
        painter.rotate(-90);
    } else if (record.direction == label::kTopToBottom) {
        // Here the origin is the upper right corner, with text x running down and text y to the
        // left: in the same box (5, 12) lands on (8, 5).
        painter.translate(record.width, 0);
        painter.rotate(90);
    }
    const QFontMetrics metrics(font);
    // drawText takes the baseline, not the top, so the first line starts one ascent down.
    int baseline = metrics.ascent();
    for (const std::string& line : LabelLines(text)) {
        painter.drawText(label::kMargin, baseline, lineText(line));
        baseline += metrics.height();
    }
    // Ends the turn and the clip before the border, which is drawn in the unturned box.
    painter.restore();
    if (record.border != 0) {
        painter.setPen(Qt::black);
        // A stroked rectangle covers one pixel more than its size, so it is made one smaller to
        // keep the right and bottom edges inside the box.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

CTextBox::CTextBox(QWidget& view, TextLabelHost& host, const frame::FormatTables& tables, int32_t index)
    : QWidget(&view)
    , m_host(host)
    , m_tables(tables)
    , m_index(index)
{
    // No cursor of its own: the view's shows the drawing tool that waits,
    // and a press on the label places its object there.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // These handlers are reached through the route that contextMenuEvent builds. Each reads
    // m_index when it runs.
    OnCommand(graphCmd::EditLabelText, [this] { StartEditing(); });
    OnCommand(graphCmd::LabelOptions, [this] { m_host.LabelOptions(m_index); });
    OnCommand(graphCmd::CopyLabel, [this] { m_host.CopyLabel(m_index); });
    OnCommand(graphCmd::CutLabel, [this] { m_host.CutLabel(m_index); });
    OnCommand(graphCmd::DeleteLabel, [this] { m_host.DeleteLabel(m_index); });
}

void CTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    m_host.PutToolAway();
    const QPoint viewPoint = mapToParent(event->pos());
    // True means the host has dealt with the press, and the label's own menu stays away.
    if (m_host.LabelRightPressed(m_index, {viewPoint.x(), viewPoint.y()}, event->globalPos()))
        return;
    QMenu menu;
    frame::CCommandRoute route;
    route.Add(this);
    AppendContextMenuEntries(menu, TextLabelMenuEntries(), route);
    // Closing the menu without a choice runs nothing. The command is the last step because cutting
    // or deleting hands this label to the host.
    if (const std::optional<int> command = RunContextMenu(*this, menu, event->globalPos()); command && *command != 0)
        route.Execute(*command);
}

void CTextBox::ApplyRecord()
{
    const LABELRECORD& record = m_host.labelRecord(m_index);
    // During editing the size follows the typed text, and the record's size would undo that
    // growth.
    if (!m_editor)
        setGeometry(record.x, record.y, std::max(record.width, 1), std::max(record.height, 1));
    setVisible(record.visible != 0);
    update();
}

void CTextBox::paintEvent(QPaintEvent*)
{
    if (m_editor)
        return;
    QPainter painter(this);
    PaintLabel(painter, QPoint(0, 0), m_host.labelRecord(m_index), m_host.labelText(m_index), m_tables);
    // The painter's origin is the label's corner, so the host needs the label's place in the view
    // to line up what it draws.
    m_host.PaintLinesAbove(painter, m_index, pos());
}

void CTextBox::StartEditing()
{
    if (m_editor)
        return;
    // The host is told before the record and text are read, so the edit starts from their state
    // after this call.
    m_host.LabelEditingStarted(m_index);
    const LABELRECORD& record = m_host.labelRecord(m_index);
    m_editor = new LabelEditor(
        this, [this] { GrowForNewLines(1); }, [this](const QString& text) { MakeRoomForPaste(text); });
    m_editor->setFont(LabelFont(record));
    m_editor->setFrameShape(record.border != 0 ? QFrame::Box : QFrame::NoFrame);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->document()->setDocumentMargin(label::kMargin);
    // The edit gets bare line feeds, so a stored CR LF pair counts as one break.
    m_editor->setPlainText(QString::fromLocal8Bit(m_host.labelText(m_index).c_str()).replace("\r\n", "\n"));
    m_editor->installEventFilter(this);
    // Taken after the font, frame shape and document margin are set, since all three enter the
    // result.
    m_editFrame = EditFrameOf(*m_editor);
    // A turned label is edited unturned, at least eight letters wide.
    const QFontMetrics metrics(m_editor->font());
    const int eightLetters = metrics.horizontalAdvance(QStringLiteral("AAAAAAAA"));
    ResizeEditor(label::StartEditSize(
        LabelLines(localText(m_editor->toPlainText())), EditTextHeight(),
        [this](std::string_view text) { return MeasureEditText(text); }, eightLetters, m_editFrame));
    // Connected only now, so that filling the edit above does not call GrowToText before the first
    // size is set.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { GrowToText(); });
    m_editor->show();
    raise();
    m_editor->setFocus();
    m_editor->moveCursor(QTextCursor::End);
}

int CTextBox::EditTextHeight() const
{
    // The last line's box holds the bottom document margin.
    const QTextDocument& document = *m_editor->document();
    // With a margin of 4, three lines of 16 add up to 16 + 16 + 20 = 52, and taking the margin off
    // leaves 48.
    qreal height = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        height += document.documentLayout()->blockBoundingRect(block).height();
    return qCeil(height - document.documentMargin());
}

int CTextBox::MeasureEditText(std::string_view text) const
{
    const QString line = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    // Tabs are expanded at the edit's own tab distance, so the measured width agrees with what it
    // shows.
    return QFontMetrics(m_editor->font()).size(Qt::TextExpandTabs, line, qRound(m_editor->tabStopDistance())).width();
}

void CTextBox::ResizeEditor(label::EditSize size)
{
    if (size.width == width() && size.height == height())
        return;
    resize(size.width, size.height);
    m_editor->setGeometry(0, 0, size.width, size.height);
}

void CTextBox::GrowForNewLines(int newLines)
{
    // A key may still reach an edit whose editing ended: it goes later.
    if (!m_editor)
        return;
    // Zero new lines fits the height to the text as it stands; the width is left alone.
    ResizeEditor({width(), label::HeightForNewLines(height(), EditTextHeight(), newLines, m_editFrame)});
}

void CTextBox::GrowToText()
{
    if (!m_editor)
        return;
    // The height goes first, because the call below passes height() on as already settled. Only
    // the caret's line is measured for the width.
    GrowForNewLines(0);
    const std::string caretLine = localText(m_editor->textCursor().block().text());
    ResizeEditor({label::WidthForLine(
                      width(), caretLine, [this](std::string_view text) { return MeasureEditText(text); }, m_editFrame),
                  height()});
}

void CTextBox::MakeRoomForPaste(const QString& pasted)
{
    if (!m_editor)
        return;
    const QTextCursor cursor = m_editor->textCursor();
    const QTextBlock first = m_editor->document()->findBlock(cursor.selectionStart());
    const QTextBlock last = m_editor->document()->findBlock(cursor.selectionEnd());
    label::PasteSite site;
    // With the lines "abc" and "defg" and a selection from "b" through "d", `before` is "a",
    // `after` is "efg" and one selected break goes away.
    site.before = localText(first.text().left(cursor.selectionStart() - first.position()));
    site.after = localText(last.text().mid(cursor.selectionEnd() - last.position()));
    site.selectedBreaks = last.blockNumber() - first.blockNumber();
    site.textHeight = EditTextHeight();
    ResizeEditor(label::SizeForPaste(
        {width(), height()}, site, localText(pasted), [this](std::string_view text) { return MeasureEditText(text); },
        m_editFrame));
}

void CTextBox::FinishEditing()
{
    if (!m_editor)
        return;
    QPlainTextEdit* editor = m_editor;
    // Cleared before the edit is hidden, so a focus loss caused by hiding it, or a second queued
    // call, finds no editing to end.
    m_editor = nullptr;
    const std::vector<std::string> lines = LabelLines(editor->toPlainText().toLocal8Bit().toStdString());
    editor->removeEventFilter(this);
    editor->hide();
    // Deletion waits for the event loop, so an event handler of the edit that is still running can
    // return.
    editor->deleteLater();
    // The host may delete this label (an empty text): nothing of it after.
    m_host.LabelEditingEnded(m_index, JoinLabelLines(lines));
}

bool CTextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        // The call is queued because the edit is still handling this event and the host may delete
        // the label. With `this` as context, Qt drops the call if the label is gone by then.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup (the edit's own menu) keeps the editing.
        if (reason != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { FinishEditing(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void CTextBox::mousePressEvent(QMouseEvent* event)
{
    // View coordinates stay steady while the label itself is moved under the pointer.
    const QPoint viewPoint = mapToParent(event->position().toPoint());
    const PixelPoint at{viewPoint.x(), viewPoint.y()};
    if (event->button() == Qt::MiddleButton) {
        // The view zooms; it gets the press at its own point.
        event->ignore();
        return;
    }
    // Other buttons end here: the event stays accepted and does not go on to the view.
    if (event->button() == Qt::LeftButton)
        m_host.LabelPressed(m_index, at, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void CTextBox::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no button of its own, so the held buttons are tested. Qt keeps sending
    // moves outside the label until the button is released.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = mapToParent(event->position().toPoint());
    m_host.LabelPointerMoved({at.x(), at.y()});
}

void CTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The released button is no longer among the held ones, so button() is asked here.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = mapToParent(event->position().toPoint());
    m_host.LabelPointerReleased({at.x(), at.y()});
}

void CTextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so the host gets LabelPressed only for the
    // first click.
    if (event->button() == Qt::LeftButton)
        StartEditing();
}
