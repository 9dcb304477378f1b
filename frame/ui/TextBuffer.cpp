/*
 * Keeps text in a QTextDocument and passes everything put in through LimitInsertedLines. SetText
 * and InsertText store the limited text first and then warn once if something was cut. GetText
 * joins the blocks again with CR LF.
 */
#include "frame/ui/TextBuffer.h"

#include "frame/TextLineLimit.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>

namespace frame {

CTextBuffer::CTextBuffer()
    : m_document(std::make_unique<QTextDocument>())
{
    // QPlainTextEdit requires a document with this layout.
    m_document->setDocumentLayout(new QPlainTextDocumentLayout(m_document.get()));
}

CTextBuffer::~CTextBuffer() = default;

std::string CTextBuffer::GetText() const
{
    QString text;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block != m_document->begin())
            text += QStringLiteral("\r\n");
        text += block.text();
    }
    return text.toStdString();
}

void CTextBuffer::SetText(const std::string& text)
{
    const LimitedInsertion limited = LimitInsertedLines(QString::fromStdString(text).toStdU16String(), 0, 0);
    m_document->setPlainText(QString::fromStdU16String(limited.text));
    m_document->setModified(false);
    if (limited.cut)
        WarnLineTooLong();
}

bool CTextBuffer::InsertText(QTextCursor& cursor, const QString& text)
{
    const QTextBlock first = m_document->findBlock(cursor.selectionStart());
    const QTextBlock last = m_document->findBlock(cursor.selectionEnd());
    // Head and tail are what stays on the outer lines around the selection. The block length
    // counts the separator, hence the - 1: for "abcdef" at position 10 with "cd" selected, head is
    // 12 - 10 = 2 and tail is 10 + 7 - 1 - 14 = 2.
    const size_t head = static_cast<size_t>(cursor.selectionStart() - first.position());
    const size_t tail = static_cast<size_t>(last.position() + last.length() - 1 - cursor.selectionEnd());
    const LimitedInsertion limited = LimitInsertedLines(text.toStdU16String(), head, tail);
    cursor.insertText(QString::fromStdU16String(limited.text));
    if (limited.cut)
        WarnLineTooLong();
    return limited.cut;
}

void CTextBuffer::WarnLineTooLong() const
{
    if (m_lineTooLong)
        m_lineTooLong();
}

} // namespace frame
