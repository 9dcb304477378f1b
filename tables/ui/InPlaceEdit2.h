#pragma once
#include <QLineEdit>

#include <string>

namespace tables {

class CInPlaceEdit2;

// What an in-place editor tells the grid it edits.
class InPlaceEditOwner {
public:
    // An edit is being ended by Enter or an arrow key.
    virtual void NoteKeyEndingEdit(int key) = 0;
    // The edit of (row, col) ended with `text`; `lastKey` is the key that
    // ended it (0 when the focus went elsewhere).
    virtual void OnEditorEnded(CInPlaceEdit2* editor, int row, int col, const std::string& text, int lastKey) = 0;

protected:
    ~InPlaceEditOwner() = default;
};

// How an edit was started, when not by typing a character: a mouse click
// (or F2), or one of the keys that carry an edit on to the next cell (a
// Qt::Key value, which no character code reaches).
constexpr int kEditByMouse = 1;
constexpr int kEnterChar = '\r';
constexpr int kBackspaceChar = 8;

// The editor shown over a cell while it is edited. It ends when it loses
// the focus (once that focus change has been delivered) or on Tab, Enter,
// Escape (which first puts the old text back) and, when the edit was not
// started by the mouse, on the arrow and page keys; the grid then takes the
// text over.
class CInPlaceEdit2 : public QLineEdit {
    Q_OBJECT

public:
    // Shown over `viewport`, the grid's, in the grid's `font`.
    CInPlaceEdit2(InPlaceEditOwner* owner, QWidget* viewport, const QFont& font, const QRect& rect, int row, int col,
                  const QString& text, int firstChar);

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int LastKey() const { return m_lastKey; }
    bool ArrowsEndEdit() const { return m_arrowsEndEdit; }
    // Ends the edit and hands the text to the grid (once).
    void EndEdit();
    // Types `firstChar` as the start of an edit does.
    void Type(int firstChar);
    // The grid goes away: close without handing anything over.
    void Abandon() { m_owner = nullptr; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void WidenToText();

    InPlaceEditOwner* m_owner; // null once the grid goes
    int m_row;
    int m_col;
    QString m_initialText;
    int m_lastKey = 0;
    bool m_arrowsEndEdit;
    bool m_ended = false;
};

} // namespace tables
