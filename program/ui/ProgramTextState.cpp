#include "program/ui/ProgramTextState.h"

#include "program/CodeColouring.h"
#include "program/ui/ProgramDoc.h"

#include <QColor>
#include <QTextCharFormat>

namespace {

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

ProgramTextState::ProgramTextState()
    : m_highlighter(new ProgramHighlighter(&m_buffer.document()))
{
}

ProgramTextState::~ProgramTextState() = default;

formula::OPDATA* ProgramTextState::appliedWindowCode()
{
    return m_document && !m_document->HoldsChanges() ? &m_document->workingCode() : nullptr;
}

void ProgramTextState::subroutineMoved(int index)
{
    if (m_document)
        m_document->OnSubroutineMoved(index);
}
