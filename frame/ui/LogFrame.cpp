#include "frame/ui/LogFrame.h"

#include "core/WindowState.h"
#include "core/project/ProjectWindowRecords.h"
#include "frame/CommandIds.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/MainFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

namespace frame {

namespace {

constexpr int kDrawingToolCommands[] = {cmd::CreateTextLabel, cmd::AddVerticalLine, cmd::AddHorizontalLine,
                                        cmd::DrawFreeLine};

} // namespace

CLogFrame::CLogFrame(CView* view, CInformationWindow& information)
    : CMDIChildWnd(view, ChildKind::Information)
    , m_information(information)
{
    for (int id : kDrawingToolCommands)
        OnCommand(
            id, [this, id] { ForwardToActiveGraph(id); }, [this](CCmdUI& ui) { UpdateForActiveGraph(ui); });
}

void CLogFrame::CaptureRecord(ProjectImage& image, int32_t order)
{
    AddInformationWindowRecord(image, placement().Capture(), order);
}

void CLogFrame::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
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

// The drawing tools act on the graph window that was active last: it becomes
// the active child and gets the command once the activation is through.
void CLogFrame::ForwardToActiveGraph(int id)
{
    CView* graph = ActiveGraph();
    if (!graph)
        return;
    if (auto* graphFrame = qobject_cast<QMdiSubWindow*>(graph->parentWidget()))
        m_information.mainFrame()->mdiArea().setActiveSubWindow(graphFrame);
    graph->setFocus();
    QTimer::singleShot(0, graph, [graph, id] { graph->OnCmdMsg(id); });
}

CView* CLogFrame::ActiveGraph() const
{
    CMainFrame* mainFrame = m_information.mainFrame();
    return mainFrame ? mainFrame->GraphView(mainFrame->graphs().activeGraph()) : nullptr;
}

void CLogFrame::UpdateForActiveGraph(CCmdUI& ui)
{
    CView* graph = ActiveGraph();
    if (!graph || !graph->OnUpdateCmdUI(ui))
        ui.Enable(false);
}

} // namespace frame
