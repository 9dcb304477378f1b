#pragma once
// The programming tools window's place in the program: made the first time
// it is wanted, with the main frame as its owner; command 32815 shows or
// hides it beside the program windows; it serves the program window that
// becomes active and hides while a window of another kind is active. Whether
// it is wanted is the project's (WindowState::programmingToolsWanted). A
// program window that becomes active under a modal dialog gets it once the
// dialog is gone: shown over the dialog it would hide the dialog's buttons
// and could take no input anyway.
#include "graph/ui/FormulaToolsDlg.h"

#include <QObject>
#include <QPointer>

class CProgramDoc;
class ProgramWindows;
class WindowState;
class QMdiSubWindow;

namespace frame {
class CCmdTarget;
class CMainFrame;
} // namespace frame

class ProgrammingTools : public QObject {
public:
    ProgrammingTools(ProgramWindows& programs, WindowState& windows);
    ~ProgrammingTools() override;

    // Follows the activations of `mainFrame`'s windows.
    void Connect(frame::CMainFrame& mainFrame);
    void Register(frame::CCmdTarget& target);

    // Command 32815: shows the window for the active program window, or
    // hides it.
    void OnToggle();
    // The window, null until first shown.
    CFormulaToolsDlg* dialog() const;
    // Shows or hides the window as the active window wants (after a project
    // was read, after an activation).
    void FollowActiveWindow();
    // The window's buttons follow their commands' states anew.
    void UpdateButtons();
    // What the window works through: the main frame's commands and their
    // states, and the wish that ends with its close box.
    CFormulaToolsDlg::Hooks DialogHooks();

private:
    CProgramDoc* activeProgram() const;
    CFormulaToolsDlg& MakeDialog();
    void ShowFor(CProgramDoc& document);
    // Follows the active window again once `modal` is hidden.
    void FollowAfter(QWidget& modal);
    bool eventFilter(QObject* watched, QEvent* event) override;

    ProgramWindows& m_programs;
    WindowState& m_windows;
    QPointer<frame::CMainFrame> m_mainFrame;
    QPointer<CFormulaToolsDlg> m_dialog;
    QPointer<QWidget> m_awaitedModal;
};
