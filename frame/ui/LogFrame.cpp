/*
 * Ties the information window's child frame to the application side: its first show inside an MDI
 * area takes a placement fitted to the viewport, and its closing is reported before the base class
 * handles the event.
 */
#include "frame/ui/LogFrame.h"

#include "core/WindowState.h"
#include "core/project/ProjectWindowRecords.h"
#include "frame/ui/DrawingToolForwarding.h"
#include "frame/ui/MainFrame.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace frame {

CLogFrame::CLogFrame(CView* view, InformationSide& information)
    : CMDIChildWnd(view, ChildKind::Information)
    , m_information(information)
{
    ForwardDrawingToolsToActiveGraph(*this, [this] { return m_information.mainFrame(); });
}

void CLogFrame::CaptureRecord(ProjectImage& image, int32_t order)
{
    AddInformationWindowRecord(image, placement().Capture(), order);
}

void CLogFrame::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    // Show events come again later; the flag keeps them from undoing the user's moves.
    if (m_placed || !mdiArea())
        return;
    m_placed = true;
    placement().Apply(m_information.PlacementFor(mdiArea()->viewport()->size()));
}

void CLogFrame::closeEvent(QCloseEvent* event)
{
    m_information.OnFrameClosing(*this);
    CMDIChildWnd::closeEvent(event);
}

} // namespace frame
