/*
 * Provides the document and view of the information window; the text itself lives in the
 * application's buffer, reached through InformationSide, so it stays when the window closes.
 * CLogView shows that buffer in an edit control, offers commands to it first, and routes the
 * buffer's notice of a too long line to its document. CLogDoc handles the graph window and editor
 * options commands and keeps the font, which ChangeFontSize gives to the views at the first update
 * and after the options dialog is confirmed.
 */
#include "frame/ui/LogDoc.h"

#include "frame/CommandIds.h"
#include "frame/DialogStrings.h"
#include "frame/LogWindowRules.h"
#include "frame/MessageBoxes.h"
#include "frame/TextLineLimit.h"
#include "frame/ui/CommandActions.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/InformationOptionsDlg.h"
#include "frame/ui/LogFrame.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TextBuffer.h"
#include "frame/ui/TextEditView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>

namespace frame {

CLogDoc::CLogDoc(InformationSide& information)
    : m_information(information)
{
    RegisterDialogStrings();
    m_font.setFamily(QStringLiteral("Courier"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setWeight(QFont::Normal);
    OnCommand(cmd::ActivateGraphWindow, [this] { OnActivateGraphWindow(); });
    OnCommand(cmd::EditorOptions, [this] { OnEditorOptions(); });
}

namespace {

const platform::StringEntry kLogStrings[] = {{0, "Info"}};
const DialogTexts LogText(CLogDoc::kDialogId, kLogStrings);

} // namespace

void CLogDoc::RegisterStrings()
{
    LogText.Register();
}

std::string CLogDoc::Title()
{
    return LogText(0).toStdString();
}

bool CLogDoc::OnNewDocument()
{
    SetTitle(Title());
    return true;
}

CTextBuffer& CLogDoc::buffer() const
{
    return m_information.buffer();
}

void CLogDoc::ChangeFontSize()
{
    // The pixel height depends on the view's own resolution, so m_font is resized for each view
    // before its edit takes it. The cast needs every view of this document to be a CLogView, the
    // kind its template makes.
    for (CView* view : GetViews()) {
        m_font.setPixelSize(LogFontPixelHeight(m_information.fontSize(), view->logicalDpiY()));
        static_cast<CLogView*>(view)->edit().setFont(m_font);
    }
}

void CLogDoc::OnEditorOptions()
{
    CInformationOptionsDlg dialog(m_information.settings(), m_frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Has to follow the accepted dialog, because the size is read from the settings that the
    // dialog writes.
    ChangeFontSize();
    // The Programming popup names the font size.
    CMainFrame* mainFrame = m_information.mainFrame();
    if (mainFrame && !GetViews().empty())
        SetActionMenuText(*mainFrame->action(cmd::EditorOptions),
                          static_cast<CLogView*>(GetViews().front())->EditorOptionsText());
}

void CLogDoc::WarnLineTooLong()
{
    ShowMessageBox(platform::languageStrings().get(), m_frame,
                   platform::formatText(platform::loadString(ids::LineTooLong), {static_cast<int>(kMaxLineLength)}),
                   nullptr, platform::mb::Ok | platform::mb::IconExclamation);
}

void CLogDoc::OnActivateGraphWindow()
{
    CMainFrame* mainFrame = m_information.mainFrame();
    CView* graph = mainFrame ? mainFrame->GraphView(mainFrame->graphs().activeGraph()) : nullptr;
    auto* graphFrame = graph ? qobject_cast<QMdiSubWindow*>(graph->parentWidget()) : nullptr;
    if (!graphFrame)
        return;
    // A minimized graph window is restored first, except while this window is maximized; then only
    // the activation is done.
    if (graphFrame->isMinimized() && !(m_frame && m_frame->isMaximized()))
        graphFrame->showNormal();
    mainFrame->mdiArea().setActiveSubWindow(graphFrame);
}

CLogView::CLogView(CLogDoc& document)
    : CView(document)
    , m_edit(new CTextEditView(document.buffer(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    // Replaces the edit's standard menu: the request goes to OnContextMenu instead.
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { OnContextMenu(at); });
}

void CLogView::OnInitialUpdate()
{
    document().ChangeFontSize();
    // The view updated or activated last gets the warnings. The lambda captures this view, so the
    // handler must be cleared when the frame closes, as CInformationWindow::OnFrameClosing does.
    document().buffer().setLineTooLongHandler([this] { document().WarnLineTooLong(); });
}

void CLogView::OnActivateView(bool active)
{
    // Deactivation leaves the handler in place, so text added to the buffer while another window
    // is active can still warn.
    if (!active)
        return;
    // Warnings of the buffer go to this window's document; the Programming
    // popup names the font size of this window.
    document().buffer().setLineTooLongHandler([this] { document().WarnLineTooLong(); });
    if (CMainFrame* mainFrame = document().information().mainFrame())
        SetActionMenuText(*mainFrame->action(cmd::EditorOptions), EditorOptionsText());
}

std::vector<int> CLogView::ProgrammingMenuEntries() const
{
    return {0, cmd::EditorOptions};
}

bool CLogView::OnCmdMsg(int id)
{
    // The edit is asked first; CView gets only what it leaves unhandled.
    return m_edit->OnCmdMsg(id) || CView::OnCmdMsg(id);
}

bool CLogView::OnUpdateCmdUI(CCmdUI& ui)
{
    return m_edit->OnUpdateCmdUI(ui) || CView::OnUpdateCmdUI(ui);
}

std::string CLogView::EditorOptionsText() const
{
    return platform::formatText(platform::loadString(ids::TextEditorOptions), {document().information().fontSize()});
}

void CLogView::OnContextMenu(const QPoint& position)
{
    // The one entry is the text editor options of the program's windows,
    // enabled while some part of the program handles them.
    QMenu menu(this);
    QAction* options = menu.addAction(QString::fromStdString(EditorOptionsText()));
    CMainFrame* mainFrame = document().information().mainFrame();
    CCmdUI state(cmd::EditorOptions);
    if (mainFrame)
        mainFrame->commandRoute().Update(state);
    options->setEnabled(mainFrame && state.enabled());
    // exec gives null when the menu is dismissed, and the entry is enabled only with a main frame,
    // so mainFrame is not null once it is chosen. The position is relative to the viewport, hence
    // the viewport's mapToGlobal.
    if (menu.exec(m_edit->viewport()->mapToGlobal(position)) == options)
        mainFrame->ExecuteCommand(cmd::EditorOptions);
}

} // namespace frame
