/*
 * Keeps a program window's placement and status bar setting in its document's view record and
 * guards its closing. The first show places the window from the kept rectangle or gives it a
 * default size. Closing, storing the window state and capturing a project record each write the
 * current placement back to that same record. A close request asks the document first unless the
 * document is already marked as closing.
 */
#include "program/ui/ProgramFrame.h"

#include "core/WindowPlacement.h"
#include "core/project/ProjectWindowRecords.h"
#include "frame/CommandIds.h"
#include "frame/MenuLayout.h"
#include "frame/ui/DrawingToolForwarding.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramDocHost.h"
#include "program/ui/ProgramView.h"
#include "program/ui/TextEditorOptionsDlg.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace {

constexpr int32_t kShowRestore = 9;

} // namespace

CProgramFrame::CProgramFrame(CProgramView* view, CProgramDoc& document)
    : CMDIChildWnd(view, frame::ChildKind::ProgramEditor)
    , m_doc(document)
{
    frame::ForwardDrawingToolsToActiveGraph(*this, [this] { return m_doc.host().mainFrame(); });
    // "Status bar" of the View menu is the window's own status line here.
    OnCommand(
        cmd::ViewStatusBar,
        [this] {
            m_doc.m_viewData.statusBar = m_doc.m_viewData.statusBar != 0 ? 0 : 1;
            ShowStatusBarSetting(m_doc);
        },
        [this](frame::CCmdUI& ui) { ui.SetCheck(m_doc.m_viewData.statusBar != 0); });
    OnCommand(cmd::EditorOptions, [this] {
        CTextEditorOptionsDlg options(m_doc, this);
        options.exec();
    });
}

void CProgramFrame::StoreWindowState()
{
    StorePlacement();
    m_doc.StoreViewData();
}

void CProgramFrame::CaptureRecord(ProjectImage& image, int32_t order)
{
    StorePlacement();
    AddProgramWindowRecord(image, m_doc.SavedWindowRecord(), order);
}

void CProgramFrame::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    // A window hidden and shown again gets further show events; the flag keeps those from undoing
    // a size or place the user has chosen.
    if (!m_placed) {
        m_placed = true;
        PlaceFirstTime();
    }
}

void CProgramFrame::PlaceFirstTime()
{
    const WINDOWPLACEMENT& kept = m_doc.m_viewData.placement;
    // A window restored with a project takes its saved place; others theirs
    // when they remember it.
    const bool restored = m_doc.m_restoredFromRecord;
    m_doc.m_restoredFromRecord = false;
    // A kept rectangle without width, such as left 0 and right 0, fails the last test, so the
    // window falls through to the default size.
    if ((restored || (!m_doc.m_isNew && m_doc.m_viewData.rememberPlacement != 0)) &&
        kept.normalLeft < kept.normalRight) {
        placement().Apply(kept);
        return;
    }
    QMdiArea* area = mdiArea();
    if (!area)
        return;
    const QSize client = area->viewport()->size();
    const ChildWindowSize size = DefaultChildWindowSize(client.width(), client.height());
    resize(size.width, size.height);
    StorePlacement();
}

void CProgramFrame::StorePlacement()
{
    m_doc.m_viewData.placement = placement().Capture();
    // A program window reopens restored, whatever state it was left in.
    m_doc.m_viewData.placement.showCommand = kShowRestore;
}

void CProgramFrame::closeEvent(QCloseEvent* event)
{
    StorePlacement();
    // A document already marked as closing is not asked again. When the query refuses, the event
    // is ignored and the window stays open.
    if (!m_doc.m_closing && !m_doc.OnCloseQuery()) {
        event->ignore();
        return;
    }
    m_doc.m_closing = 1;
    CMDIChildWnd::closeEvent(event);
}
