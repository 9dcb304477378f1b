/*
 * Finds the open window whose document already shows the wanted program or array and brings it
 * forward, or has the matching document template make a new one. What a new window is to show
 * travels in the one NewWindowRequest kept by WindowState: a method fills in its fields and calls
 * OpenNew, which resets the request once the template has returned. Nothing that could open
 * another window may therefore come between filling the request and that call. Restoring a saved
 * window skips the search.
 */
#include "app/WindowActivation.h"

#include "app/DocumentTemplates.h"
#include "core/ViewRecords.h"
#include "core/WindowState.h"
#include "frame/DocumentSubject.h"
#include "frame/ui/DocView.h"
#include "frame/ui/MainFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const frame::DocumentSubject* subjectOf(const frame::CDocument& document)
{
    // Null for a document that is no DocumentSubject, so callers test the result before asking
    // what is shown.
    return dynamic_cast<const frame::DocumentSubject*>(&document);
}

} // namespace

CWindowActivation::CWindowActivation(frame::CMainFrame& frame, WindowState& windows, SelectedFormula selectedFormula)
    : m_frame(frame)
    , m_windows(windows)
    , m_selectedFormula(std::move(selectedFormula))
{
}

void CWindowActivation::ActivateCurrentGraphView()
{
    if (m_windows.sliderSyncEnabled() && m_frame.GraphView(m_frame.graphs().activeGraph()))
        m_frame.SyncTimeSlider();
}

frame::CDocument* CWindowActivation::ActivateMdiChild(int subroutine, int graph)
{
    if (subroutine >= -1) {
        // Asked once, before the search. With -1 nothing selected matches, so a new window is
        // requested; with subroutine -1, graph 2 and selected formula 1, only a document showing
        // exactly those three is taken.
        const int formula = subroutine == -1 && m_selectedFormula ? m_selectedFormula(graph) : -1;
        frame::CDocument* open = FindDocument(kProgramTemplateId, [&](const frame::CDocument& document) {
            const frame::DocumentSubject* shown = subjectOf(document);
            if (!shown || shown->shownSubroutine() != subroutine)
                return false;
            return subroutine >= 0 ||
                (formula >= 0 && shown->shownGraph() == graph && shown->shownFormula() == formula);
        });
        if (open) {
            BringToFront(*open);
            return open;
        }
    }
    NewWindowRequest& request = m_windows.newWindowRequest();
    request.subroutine = subroutine;
    request.graph = graph;
    return OpenNew(kProgramTemplateId);
}

frame::CDocument* CWindowActivation::RestoreProgramWindow(const PRGVIEWDATA& record)
{
    if (record.subroutine < -1)
        return nullptr;
    NewWindowRequest& request = m_windows.newWindowRequest();
    request.subroutine = record.subroutine;
    // A subroutine belongs to no graph, so a record with subroutine 3 and graph 1 requests graph
    // -1 and formula -1.
    request.graph = record.subroutine >= 0 ? -1 : record.graph;
    request.formula = record.subroutine >= 0 ? -1 : record.formula;
    // Points at the caller's record, which must stay alive until OpenNew has reset the request.
    request.record = &record;
    return OpenNew(kProgramTemplateId);
}

frame::CDocument* CWindowActivation::ActivateArrayWindow(int array)
{
    frame::CDocument* open = FindDocument(kArrayTemplateId, [array](const frame::CDocument& document) {
        const frame::DocumentSubject* shown = subjectOf(document);
        return shown && shown->shownArray() == array;
    });
    if (open) {
        BringToFront(*open);
        return open;
    }
    m_windows.newWindowRequest().array = array;
    return OpenNew(kArrayTemplateId);
}

frame::CDocument* CWindowActivation::FindDocument(int templateId,
                                                  const std::function<bool(const frame::CDocument&)>& wanted) const
{
    frame::CDocTemplate* docTemplate = m_frame.documents().FindTemplate(templateId);
    if (!docTemplate)
        return nullptr;
    // Documents without a view are passed over because BringToFront takes the first view
    // unchecked.
    for (const auto& document : docTemplate->GetDocuments())
        if (!document->GetViews().empty() && wanted(*document))
            return document.get();
    return nullptr;
}

void CWindowActivation::BringToFront(frame::CDocument& document) const
{
    auto* window = qobject_cast<QMdiSubWindow*>(document.GetViews().front()->parentWidget());
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    m_frame.mdiArea().setActiveSubWindow(window);
}

frame::CDocument* CWindowActivation::OpenNew(int templateId) const
{
    frame::CDocTemplate* docTemplate = m_frame.documents().FindTemplate(templateId);
    frame::CDocument* document = docTemplate ? docTemplate->OpenNewDocument(m_frame.mdiArea()) : nullptr;
    // Reset even when no template or document was found, or the next window would inherit these
    // fields.
    m_windows.newWindowRequest() = NewWindowRequest();
    return document;
}
