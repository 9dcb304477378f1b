/*
 * Shows a buffer's document and sends typed, pasted and replacing text through the buffer, so that
 * its line limit applies. Typing and pasting meet in InsertAtCaret, while the replace methods call
 * the buffer with their own cursors. The menu commands and the find dialog work on the same view,
 * and m_find carries the last search between them. The buffer is held by reference and has to
 * outlive the view.
 */
#include "frame/ui/TextEditView.h"

#include "frame/CommandIds.h"
#include "frame/ui/TextBuffer.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace frame {

namespace {

// ReplaceAll passes false for allowUp, because it walks from the start of the document to its end
// whatever direction the user chose.
QTextDocument::FindFlags flagsOf(const FindOptions& options, bool allowUp = true)
{
    QTextDocument::FindFlags flags;
    if (options.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (options.up && allowUp)
        flags |= QTextDocument::FindBackward;
    return flags;
}

// Typed text that goes into the line: printable characters and tabs, without
// a command key held.
bool isTyping(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Enter and Backspace produce control characters, which fail this test and are left to the
    // base class.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == QLatin1Char('\t'); });
}

} // namespace

CTextEditView::CTextEditView(CTextBuffer& buffer, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_buffer(buffer)
{
    setDocument(&buffer.document());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    RegisterEditCommands();
}

CTextEditView::~CTextEditView()
{
    // The dialog is a child of the top-level window, not of this view, yet it holds a reference to
    // the view, so it must not outlive it. If the window has already deleted it, the QPointer is
    // null and the delete does nothing.
    delete m_findDialog;
}

void CTextEditView::RegisterEditCommands()
{
    auto whenSelection = [this](CCmdUI& ui) { ui.Enable(textCursor().hasSelection()); };
    auto whenEditableSelection = [this](CCmdUI& ui) { ui.Enable(!isReadOnly() && textCursor().hasSelection()); };
    OnCommand(
        cmd::EditUndo, [this] { undo(); }, [this](CCmdUI& ui) { ui.Enable(document()->isUndoAvailable()); });
    OnCommand(
        cmd::EditRedo, [this] { redo(); }, [this](CCmdUI& ui) { ui.Enable(document()->isRedoAvailable()); });
    OnCommand(
        cmd::EditCut, [this] { cut(); }, whenEditableSelection);
    OnCommand(
        cmd::EditCopy, [this] { copy(); }, whenSelection);
    OnCommand(
        cmd::EditPaste, [this] { paste(); }, [this](CCmdUI& ui) { ui.Enable(!isReadOnly() && canPaste()); });
    OnCommand(
        cmd::EditClear, [this] { textCursor().removeSelectedText(); }, whenEditableSelection);
    OnCommand(cmd::EditSelectAll, [this] { selectAll(); });
    OnCommand(cmd::EditFind, [this] { OnEditFind(false); });
    OnCommand(
        cmd::EditFindNext, [this] { OnEditFindNext(); }, [this](CCmdUI& ui) { ui.Enable(!m_find.text.isEmpty()); });
    OnCommand(
        cmd::EditReplace, [this] { OnEditFind(true); }, [this](CCmdUI& ui) { ui.Enable(!isReadOnly()); });
}

void CTextEditView::InsertAtCaret(const QString& text)
{
    // textCursor() returns a copy, so the moved cursor has to be set back for the caret to follow
    // the inserted text.
    QTextCursor cursor = textCursor();
    m_buffer.InsertText(cursor, text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CTextEditView::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly() || !isTyping(*event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    InsertAtCaret(event->text());
    event->accept();
}

// Pasted and dropped content arrives here. Only its plain text is used, and content without text
// is ignored.
void CTextEditView::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        InsertAtCaret(source->text());
}

bool CTextEditView::FindNext(const FindOptions& options)
{
    // Stored even when the search fails or the text is empty, since Find Next repeats this search
    // and is enabled by its text.
    m_find = options;
    if (options.text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = flagsOf(options);
    QTextCursor found = document()->find(options.text, textCursor(), flags);
    if (found.isNull()) {
        // The second search starts at the far end of the document and is not stopped at the old
        // position. A sole occurrence that is already selected is therefore found again and counts
        // as a success.
        QTextCursor from(document());
        if (options.up)
            from.movePosition(QTextCursor::End);
        found = document()->find(options.text, from, flags);
    }
    if (found.isNull())
        return false;
    setTextCursor(found);
    return true;
}

bool CTextEditView::Replace(const FindOptions& options, const QString& with)
{
    QTextCursor cursor = textCursor();
    const Qt::CaseSensitivity sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The selection may come from the user and not from a search, so it is compared with the
    // search text before being overwritten. If it differs, nothing is replaced and the call only
    // moves on to the next occurrence.
    if (!options.text.isEmpty() && cursor.hasSelection() &&
        cursor.selectedText().compare(options.text, sensitivity) == 0) {
        m_buffer.InsertText(cursor, with);
        setTextCursor(cursor);
    }
    return FindNext(options);
}

int CTextEditView::ReplaceAll(const FindOptions& options, const QString& with)
{
    m_find = options;
    if (options.text.isEmpty())
        return 0;
    int count = 0;
    QTextCursor edit(document());
    // An edit block belongs to the document and not to the cursor, so the insertions made through
    // the found cursors join this one undo step.
    edit.beginEditBlock();
    QTextCursor at(document());
    for (;;) {
        QTextCursor found = document()->find(options.text, at, flagsOf(options, false));
        if (found.isNull())
            break;
        m_buffer.InsertText(found, with);
        // Replacing "a" by "aa" in "aaa" therefore ends after three rounds with six letters.
        at = found; // after the replacement: a replacement is never searched again
        ++count;
    }
    edit.endEditBlock();
    if (count > 0)
        setTextCursor(at);
    return count;
}

void CTextEditView::OnEditFind(bool replace)
{
    if (!m_findDialog)
        m_findDialog = new CFindReplaceDialog(window(), *this, replace);
    else
        m_findDialog->SetReplaceMode(replace);
    QTextCursor cursor = textCursor();
    // Qt marks line breaks in selectedText() with the paragraph separator. A selection over
    // several lines is not taken as search text; the last search is offered in its place.
    if (cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator))
        m_findDialog->SetFindText(cursor.selectedText());
    else if (!m_find.text.isEmpty())
        m_findDialog->SetFindText(m_find.text);
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void CTextEditView::OnEditFindNext()
{
    if (!FindNext(m_find))
        ShowTextNotFound(this, m_find.text);
}

} // namespace frame
