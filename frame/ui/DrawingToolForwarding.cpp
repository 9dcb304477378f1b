/*
 * Gives a command target handlers that pass the drawing commands on to the active graph's view.
 * Both handlers look the main frame and graph up anew at each call, so neither is held between
 * calls.
 */
#include "frame/ui/DrawingToolForwarding.h"

#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/ui/DocView.h"
#include "frame/ui/MainFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace frame {

namespace {

constexpr int kDrawingToolCommands[] = {cmd::CreateTextLabel, cmd::AddVerticalLine, cmd::AddHorizontalLine,
                                        cmd::DrawFreeLine};

// Null without a main frame or when it has no view for the active graph; both handlers rely on
// that.
CView* ActiveGraph(CMainFrame* mainFrame)
{
    return mainFrame ? mainFrame->GraphView(mainFrame->graphs().activeGraph()) : nullptr;
}

} // namespace

void ForwardDrawingToolsToActiveGraph(CCmdTarget& frame, std::function<CMainFrame*()> mainFrame)
{
    for (int id : kDrawingToolCommands)
        frame.OnCommand(
            id,
            [mainFrame, id] {
                CMainFrame* main = mainFrame();
                CView* graph = ActiveGraph(main);
                if (!graph)
                    return;
                if (auto* graphFrame = qobject_cast<QMdiSubWindow*>(graph->parentWidget()))
                    main->mdiArea().setActiveSubWindow(graphFrame);
                graph->setFocus();
                // The zero timer runs the command from the event loop, after the activation and
                // focus change. With the graph as its context, the call is dropped if the view is
                // destroyed first.
                QTimer::singleShot(0, graph, [graph, id] { graph->OnCmdMsg(id); });
            },
            [mainFrame](CCmdUI& ui) {
                CView* graph = ActiveGraph(mainFrame());
                // The graph's own handler decides the state; a command it does not handle is
                // disabled.
                if (!graph || !graph->OnUpdateCmdUI(ui))
                    ui.Enable(false);
            });
}

} // namespace frame
