/*
 * Runs the line edit laid over a grid cell, from its first key to the hand-over of its text. The
 * constructor places and focuses the editor and types the character that opened it; event() and
 * keyPressEvent() then part the keys that end the edit from those the line edit handles. Keys and
 * a loss of focus both lead to EndEdit(), which tells the owner once and schedules the editor's
 * deletion. The owner is a plain pointer, so a grid that goes first has to call Abandon().
 */
#include "tables/ui/InPlaceEdit2.h"

#include "frame/ui/FieldLeaving.h"

#include <QKeyEvent>

namespace tables {

namespace {

// One end at a time for all editors: an end that starts while another runs is skipped.
bool g_ending = false;

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

} // namespace

CInPlaceEdit2::CInPlaceEdit2(InPlaceEditOwner* owner, QWidget* viewport, const QFont& font, const QRect& rect, int row,
                             int col, const QString& text, int firstChar)
    : QLineEdit(viewport)
    , m_owner(owner)
    , m_row(row)
    , m_col(col)
    , m_initialText(text)
    , m_arrowsEndEdit(firstChar != kEditByMouse)
{
    setObjectName(QStringLiteral("InPlaceEdit2"));
    // Whatever takes the focus away ends the edit, once that focus change has
    // been delivered: the grid's owner may refuse the text with a message.
    new frame::LeavingCheck(
        *this,
        [this] {
            EndEdit();
            return true;
        },
        frame::LeavingCheck::FocusLoss::Any);
    setFont(font);
    setGeometry(rect);
    setText(text);
    show();
    setFocus(Qt::OtherFocusReason);
    Type(firstChar);
}

void CInPlaceEdit2::Type(int firstChar)
{
    if (firstChar == kEditByMouse || firstChar == kEnterChar) {
        // This is QLineEdit's cursor move to the end of the text, without selecting; it does not
        // end the edit.
        end(false);
    } else if (firstChar == kBackspaceChar) {
        end(false);
        backspace();
    } else if (IsNavigationKey(firstChar) || firstChar == ' ') {
        // Nothing is typed, but the next character replaces the whole old text.
        selectAll();
    } else if (firstChar > 0) {
        selectAll();
        // The code is read as one UCS-4 character, and inserting replaces the selection: 7 typed
        // over 123 leaves 7.
        insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(&firstChar), 1));
        WidenToText();
    }
}

bool CInPlaceEdit2::event(QEvent* event)
{
    // Tab ends the edit instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // The base event() would spend Tab on moving the focus before keyPressEvent() saw it.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    // An accepted override reaches the editor as a normal key press instead of triggering a
    // shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key belongs to the editor while it is open.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CInPlaceEdit2::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Set before EndEdit(), which passes it to the owner.
        m_lastKey = key;
        if (m_owner && (key == Qt::Key_Return || key == Qt::Key_Enter))
            m_owner->NoteKeyEndingEdit(key);
        EndEdit();
        return;
    case Qt::Key_Escape:
        // The owner is called after Escape too, and so receives the initial text.
        setText(m_initialText);
        m_lastKey = key;
        EndEdit();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In an edit started by the mouse these keys move the cursor, unless Ctrl is held.
        if (m_arrowsEndEdit || ctrl) {
            m_lastKey = key;
            if (m_owner && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
                m_owner->NoteKeyEndingEdit(key);
            EndEdit();
            return;
        }
        break;
    default: break;
    }
    if (event->modifiers() & Qt::AltModifier)
        return; // system characters are swallowed
    QLineEdit::keyPressEvent(event);
    WidenToText();
}

void CInPlaceEdit2::WidenToText()
{
    if (!m_owner)
        return;
    const int needed = fontMetrics().horizontalAdvance(text() + QStringLiteral("  ")) + 8;
    const int room = parentWidget()->width() - x();
    // The editor only grows, and not past the viewport's edge: at width 80 with 150 needed, room
    // for 120 gives 120, and room for 60 leaves 80.
    if (needed > width())
        resize(std::min(needed, std::max(room, width())), height());
}

void CInPlaceEdit2::EndEdit()
{
    // Hiding the editor can take its focus and lead back here; m_ended stops that second run.
    if (m_ended || g_ending)
        return;
    m_ended = true;
    g_ending = true;
    const std::string finalText = text().toStdString();
    hide();
    if (m_owner)
        m_owner->OnEditorEnded(this, m_row, m_col, finalText, m_lastKey);
    g_ending = false;
    // Deletion waits for the event loop, as the editor's own key handler may still be running.
    deleteLater();
}

} // namespace tables
