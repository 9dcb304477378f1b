/*
 * Holds a program's text, colouring and undo history independently of a window, and can rebuild
 * that history in a second state. Questions from the store pass on to the open window when one is
 * set. Copying walks the source document back through its undo steps, then forward again to where
 * it stood, and replays the collected texts as edits in the new document.
 */
#include "program/ui/ProgramTextState.h"

#include "program/CodeColouring.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>

#include <QTextCharFormat>
#include <algorithm>
#include <vector>

namespace {

// `to` follows `from` in one undo step that replaces what differs between
// them.
void ReplaceDifference(QTextDocument& document, const QString& from, const QString& to)
{
    qsizetype head = 0;
    while (head < from.size() && head < to.size() && from[head] == to[head])
        ++head;
    qsizetype tail = 0;
    // The tail stops short of the matched head, so the two cannot overlap. From "abcd" to "abXd"
    // the head is 2 and the tail 1, and just "c" is replaced by "X".
    while (tail < from.size() - head && tail < to.size() - head &&
           from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(head));
    cursor.setPosition(static_cast<int>(from.size() - tail), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(to.mid(head, to.size() - head - tail));
    cursor.endEditBlock();
}

QColor ColourOf(program::CodeColour colour)
{
    switch (colour) {
    case program::CodeColour::Keyword: return QColor(0, 0, 255);
    case program::CodeColour::Comment: return QColor(0, 128, 0);
    case program::CodeColour::Number: return QColor(128, 0, 128);
    case program::CodeColour::Normal: break;
    }
    return QColor(0, 0, 0);
}

} // namespace

ProgramHighlighter::ProgramHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
}

void ProgramHighlighter::highlightBlock(const QString& text)
{
    const std::u16string line(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    const auto blocks = program::ColourLine(line);
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int end = b + 1 < blocks.size() ? blocks[b + 1].start : static_cast<int>(text.size());
        if (blocks[b].colour != program::CodeColour::Normal)
            setFormat(blocks[b].start, end - blocks[b].start, ColourOf(blocks[b].colour));
    }
}

// The highlighter is a child of the document it colours, which deletes it; the plain pointer owns
// nothing.
ProgramTextState::ProgramTextState()
    : m_highlighter(new ProgramHighlighter(&m_buffer.document()))
{
}

ProgramTextState::~ProgramTextState() = default;

formula::OPDATA* ProgramTextState::appliedWindowCode()
{
    return m_window ? m_window->appliedWindowCode() : nullptr;
}

std::shared_ptr<ProgramTextState> ProgramTextState::CopyWithHistory(const std::string& text)
{
    auto copy = std::make_shared<ProgramTextState>();
    copy->buffer().SetText(text);
    // The texts along the history, oldest first; the walk ends where it began.
    QTextDocument& source = m_buffer.document();
    std::vector<QString> states{source.toPlainText()};
    m_walking = true;
    int steps = 0;
    for (; source.isUndoAvailable(); ++steps) {
        source.undo();
        states.insert(states.begin(), source.toPlainText());
    }
    for (int i = 0; i < steps; ++i)
        source.redo();
    m_walking = false;
    const QString stored = copy->buffer().document().toPlainText();
    // Searched from the end for the latest match: with texts a, b, a, c and stored text a, the
    // replay runs through the third text and drops c. Without a match the copy keeps its text but
    // gets no history.
    const auto last = std::find(states.rbegin(), states.rend(), stored);
    if (last == states.rend())
        return copy;
    QTextDocument& target = copy->buffer().document();
    // Setting the plain text clears the undo history, so the oldest text becomes the base that
    // undo cannot pass.
    target.setPlainText(states.front());
    for (auto state = states.begin() + 1; state != last.base(); ++state)
        ReplaceDifference(target, *(state - 1), *state);
    target.setModified(false);
    return copy;
}

void ProgramTextState::subroutineMoved(int index)
{
    if (m_window)
        m_window->subroutineMoved(index);
}
