/*
 * Spreads a graph's name and window number from the view state to the places that show them. A
 * change goes into GraphViewState first; the document title, the table link and the frame caption
 * are then refreshed from it. Document and frame are looked up on each call and skipped when null.
 */
#include "graph/ui/GraphTitle.h"

#include "frame/ui/DocView.h"
#include "frame/ui/MainFrame.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/ui/ChangeTitleDlg.h"
#include "graph/ui/GraphWindowParts.h"
#include "platform/TextFormat.h"

GraphTitle::GraphTitle(Window window)
    : m_window(std::move(window))
{
}

void GraphTitle::OnChangeGraphTitle()
{
    const GraphViewState& state = m_window.state;
    CChangeTitleDlg dialog(state.m_windowNumber, state.m_title, &m_window.view);
    if (dialog.exec() == QDialog::Accepted)
        Rename(dialog.title());
}

void GraphTitle::Rename(const std::string& title)
{
    GraphViewState& state = m_window.state;
    // The steps below read state.m_title rather than the argument, so the state has to be set
    // before them.
    state.SetTitle(title);
    UpdateDocumentTitle();
    if (GraphFrameWindow* frame = m_window.frame()) {
        frame->SetOwnTitle(state.m_title);
        frame->RebuildCaption();
    }
    // The main window's title names the active graph.
    frame::CMainFrame& main = m_window.main;
    // Activating the already active graph again hands over its new name, which UpdateTitle then
    // shows.
    if (main.graphs().activeGraph() == state.m_windowNumber) {
        main.graphs().Activate(state.m_windowNumber, state.m_title);
        main.UpdateTitle();
    }
    m_window.view.update();
}

void GraphTitle::Renumber(int32_t number)
{
    GraphViewState& state = m_window.state;
    state.m_windowNumber = number;
    // Each formula curve carries its own copy of the window number.
    for (FormulaCurve& formula : state.m_curves.formulas())
        formula.viewData.graph = number;
    UpdateDocumentTitle();
    if (GraphFrameWindow* frame = m_window.frame()) {
        frame->SetWindowNumber(number);
        frame->RebuildCaption();
    }
}

void GraphTitle::UpdateDocumentTitle()
{
    const GraphViewState& state = m_window.state;
    // The stored number counts from 0: window 0 named "Decay" becomes "1: Decay".
    if (frame::CDocument* document = m_window.document())
        document->SetTitle(platform::formatText("%d: %s", {state.m_windowNumber + 1, state.m_title}));
    m_window.table.TitleChanged();
}
