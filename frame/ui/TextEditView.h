#pragma once
// The editing view of a text buffer: typing, the clipboard, undo and redo,
// find and replace, with the buffer's line limit on everything inserted.
// The information window shows its text in one; the program editors will.
#include "frame/CmdTarget.h"
#include "frame/ui/FindReplaceDialog.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace frame {

class CTextBuffer;

class CTextEditView : public QPlainTextEdit, public CCmdTarget, public FindTarget {
public:
    explicit CTextEditView(CTextBuffer& buffer, QWidget* parent = nullptr);
    ~CTextEditView() override;

    CTextBuffer& buffer() const { return m_buffer; }

    // Inserts at the caret as typing or pasting does.
    void InsertAtCaret(const QString& text);
    // Selects the next occurrence after the selection (before it when
    // searching up), going round the text once; false when there is none.
    bool FindNext(const FindOptions& options) override;
    // Replaces the selection when it is an occurrence, then finds the next.
    bool Replace(const FindOptions& options, const QString& with) override;
    // Replaces every occurrence as one undo step; returns how many.
    int ReplaceAll(const FindOptions& options, const QString& with) override;
    const FindOptions& lastFind() const { return m_find; }
    // Find Next with the last search; says so when nothing is found.
    void OnEditFindNext();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void RegisterEditCommands();
    void OnEditFind(bool replace);

    CTextBuffer& m_buffer;
    FindOptions m_find;
    QPointer<CFindReplaceDialog> m_findDialog;
};

} // namespace frame
