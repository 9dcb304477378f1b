/*
 * Keeps one tools dialog in step with the active program window. An activation, queued until the
 * frame has taken it in, reaches FollowActiveWindow, which hides the dialog, leaves it, puts the
 * work off until a modal dialog hides, or has ShowFor create, bind and show it. The wish kept in
 * WindowState outlasts such hiding: only the toggle command and the dialog's closed hook end it
 * here. Connect has to come first, since without a main frame no program counts as active.
 */
#include "app/ProgrammingTools.h"

#include "core/WindowState.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QScreen>

#include <algorithm>

ProgrammingTools::ProgrammingTools(ProgramWindows& programs, WindowState& windows)
    : m_programs(programs)
    , m_windows(windows)
{
    m_programs.SetShowTools([this](CProgramDoc& document) { ShowFor(document); });
}

ProgrammingTools::~ProgrammingTools()
{
    // The callback holds this object's address, so it must be gone before the object is; the
    // program windows therefore have to outlive it.
    m_programs.SetShowTools({});
    m_programs.SetFormulaTools(nullptr);
}

void ProgrammingTools::Connect(frame::CMainFrame& mainFrame)
{
    m_mainFrame = &mainFrame;
    // After the frame took the activation in.
    connect(
        &mainFrame.mdiArea(), &QMdiArea::subWindowActivated, this, [this] { FollowActiveWindow(); },
        Qt::QueuedConnection);
}

void ProgrammingTools::Register(frame::CCmdTarget& target)
{
    target.OnCommand(
        cmd::ShowProgrammingTools, [this] { OnToggle(); },
        [this](frame::CCmdUI& ui) {
            ui.Enable(activeProgram() != nullptr);
            ui.SetCheck(m_dialog && m_dialog->isVisible());
        });
}

CFormulaToolsDlg* ProgrammingTools::dialog() const
{
    return m_dialog.data();
}

CProgramDoc* ProgrammingTools::activeProgram() const
{
    return m_mainFrame ? dynamic_cast<CProgramDoc*>(m_mainFrame->activeProgramDocument()) : nullptr;
}

CFormulaToolsDlg::Hooks ProgrammingTools::DialogHooks()
{
    CFormulaToolsDlg::Hooks hooks;
    hooks.runCommand = [this](int command) {
        if (m_mainFrame)
            m_mainFrame->ExecuteCommand(command);
    };
    hooks.commandEnabled = [this](int command) {
        QAction* action = m_mainFrame ? m_mainFrame->action(command) : nullptr;
        // A command without an action counts as disabled.
        if (!action)
            return false;
        // The action's state may date from an earlier update, so it is refreshed before it is
        // read.
        m_mainFrame->UpdateCommandUI({action});
        return action->isEnabled();
    };
    hooks.closed = [this] { m_windows.setProgrammingToolsWanted(false); };
    return hooks;
}

CFormulaToolsDlg& ProgrammingTools::MakeDialog()
{
    // The pointer clears itself when the dialog is destroyed, and the next call then makes a new
    // one.
    if (m_dialog)
        return *m_dialog;
    m_dialog = new CFormulaToolsDlg(DialogHooks(), m_mainFrame);
    m_programs.SetFormulaTools(m_dialog);
    // First shown with its top-left corner at the middle of the windows'
    // area, as far as the screen lets it.
    if (m_mainFrame) {
        const QWidget& area = *m_mainFrame->mdiArea().viewport();
        // Gives the dialog its size before it is first shown; the limits below need it.
        m_dialog->adjustSize();
        QPoint corner = area.mapToGlobal(area.rect().center());
        if (const QScreen* screen = m_mainFrame->screen()) {
            const QRect available = screen->availableGeometry();
            // With a screen from 0 to 1919 and a dialog 400 wide, a corner at 1700 moves to 1519.
            // The left edge is applied last, so a dialog wider than the screen still starts at 0.
            corner.setX(std::max(available.left(), std::min(corner.x(), available.right() - m_dialog->width())));
            corner.setY(std::max(available.top(), std::min(corner.y(), available.bottom() - m_dialog->height())));
        }
        m_dialog->move(corner);
    }
    return *m_dialog;
}

void ProgrammingTools::ShowFor(CProgramDoc& document)
{
    CFormulaToolsDlg& tools = MakeDialog();
    tools.BindToDocument(&document);
    tools.show();
}

void ProgrammingTools::OnToggle()
{
    CProgramDoc* document = activeProgram();
    if (!document)
        return;
    if (m_dialog && m_dialog->isVisible()) {
        m_windows.setProgrammingToolsWanted(false);
        m_dialog->hide();
        return;
    }
    m_windows.setProgrammingToolsWanted(true);
    ShowFor(*document);
}

void ProgrammingTools::FollowActiveWindow()
{
    if (!m_mainFrame)
        return;
    if (m_mainFrame->activeKind() != frame::ChildKind::ProgramEditor) {
        // The wish stays set, so the next program window to become active brings the dialog back.
        if (m_dialog)
            m_dialog->hide();
        return;
    }
    CProgramDoc* document = activeProgram();
    if (!document || !m_windows.programmingToolsWanted())
        return;
    if (m_dialog && m_dialog->isVisible() && m_dialog->target() == document)
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_dialog) {
        FollowAfter(*modal);
        return;
    }
    ShowFor(*document);
}

void ProgrammingTools::FollowAfter(QWidget& modal)
{
    // Several activations under the same dialog need only one filter.
    if (m_awaitedModal == &modal)
        return;
    if (m_awaitedModal)
        m_awaitedModal->removeEventFilter(this);
    m_awaitedModal = &modal;
    modal.installEventFilter(this);
}

bool ProgrammingTools::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_awaitedModal && event->type() == QEvent::Hide) {
        // Forgotten before the queued call, which may find an outer modal dialog still open and
        // wait for that one in turn.
        m_awaitedModal->removeEventFilter(this);
        m_awaitedModal = nullptr;
        // Once the dialog has left the modal stack.
        QMetaObject::invokeMethod(
            this, [this] { FollowActiveWindow(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ProgrammingTools::UpdateButtons()
{
    if (m_dialog)
        m_dialog->UpdateButtons();
}
