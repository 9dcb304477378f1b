#pragma once
// The text of an editor window, apart from the windows that show it: the
// lines, their undo history and the rule that no line grows beyond its
// limit. The information window keeps its buffer while the window is closed;
// the program editors will keep theirs the same way.
#include <QTextDocument>

#include <functional>
#include <memory>
#include <string>

class QTextCursor;

namespace frame {

class CTextBuffer {
public:
    CTextBuffer();
    ~CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    QTextDocument& document() { return *m_document; }

    // The whole text, lines joined with the buffer's line ends (CR LF); empty
    // for a buffer of one empty line.
    std::string GetText() const;
    // Replaces the whole text and starts a new undo history. Lines beyond the
    // limit are cut, with one warning.
    void SetText(const std::string& text);
    // Inserts `text` at `cursor`, in place of its selection, as one undo
    // step. Each line keeps what fits beside the text already on it; when
    // some line was cut the warning is given once. Returns whether it was.
    bool InsertText(QTextCursor& cursor, const QString& text);

    // Who is told that an insertion was cut: the document of the view that
    // was active last.
    void setLineTooLongHandler(std::function<void()> handler) { m_lineTooLong = std::move(handler); }

private:
    void WarnLineTooLong() const;

    std::unique_ptr<QTextDocument> m_document;
    std::function<void()> m_lineTooLong;
};

} // namespace frame
