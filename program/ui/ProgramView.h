#pragma once
// CProgramView: the view of a program window: the colouring editor of the
// program's text over its kept buffer, with the error lines highlighted
// while the text is as compiled, Ctrl + wheel font steps and the context
// menu, and the one-pane status line below it.
#include "frame/ui/DocView.h"
#include "frame/ui/TextEditView.h"

#include <QFont>

#include <string>

class CProgramDoc;

namespace frame {
class CColoredStatusBarCtrl;
}

// The editor of a program view.
class CProgramEdit : public frame::CTextEditView {
public:
    CProgramEdit(CProgramDoc& document, QWidget* parent);

    // A right or middle press that only ends the wait for a long
    // calculation: it clears the Break dialog's mark and brings the time
    // slider back to the current graph. False when there was no such wait.
    bool ConsumeBreakMark();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CProgramDoc& m_doc;
};

class CProgramView : public frame::CView {
public:
    explicit CProgramView(CProgramDoc& document);

    CProgramDoc& document() const;
    CProgramEdit& edit() const { return *m_edit; }
    frame::CColoredStatusBarCtrl& statusBar() const { return *m_statusBar; }

    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    std::vector<int> ProgrammingMenuEntries() const override;
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(frame::CCmdUI& ui) override;

    // Highlights the compile-error, run-time and warning lines (in that
    // order of precedence), or none; the caret goes to the first of them.
    void ShowErrorLines(bool show);
    // The editor takes the document's font size at this view's resolution.
    void ShowEditorFont();
    // The caret's column in its line; `text` put in at the caret, which then
    // stands at `caretColumn` with the focus in the editor.
    int caretColumn() const;
    void InsertAtCaret(const std::string& text, int caretColumn);

private:
    void OnContextMenu(const QPoint& position);
    void WarnLineTooLong();

    CProgramEdit* m_edit;
    frame::CColoredStatusBarCtrl* m_statusBar;
    QFont m_font;
};

// The views of the document show or hide their status bar as its record says.
void ShowStatusBarSetting(CProgramDoc& document);
