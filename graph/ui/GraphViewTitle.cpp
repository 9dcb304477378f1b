// The graph's name: the title dialog, and the titles of its document, frame
// and the main window that follow a new name.
#include "frame/ui/MainFrame.h"
#include "graph/ui/ChangeTitleDlg.h"
#include "graph/ui/GraphView.h"

void CGraphView::OnChangeGraphTitle()
{
    CChangeTitleDlg dialog(m_state.m_windowNumber, m_state.m_title, this);
    if (dialog.exec() == QDialog::Accepted)
        Rename(dialog.title());
}

void CGraphView::Rename(const std::string& title)
{
    m_state.SetTitle(title);
    UpdateDocumentTitle();
    if (GraphFrameWindow* frame = Frame()) {
        frame->SetOwnTitle(m_state.m_title);
        frame->RebuildCaption();
    }
    // The main window's title names the active graph.
    frame::CMainFrame& main = m_parts.frame;
    if (main.graphs().activeGraph() == m_state.m_windowNumber) {
        main.graphs().Activate(m_state.m_windowNumber, m_state.m_title);
        main.UpdateTitle();
    }
    update();
}
