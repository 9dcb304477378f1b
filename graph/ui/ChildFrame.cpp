/*
 * Frames one graph view as an MDI child window and keeps three things in step with it: the
 * caption, the graph's record in a project, and the flags that say which graphs can be seen. The
 * constructor wires the window state signal, the system menu and two commands; Qt's event handlers
 * drive the rest. The view is fetched anew through OwnGraph() wherever it is needed and may be
 * null. Graphs touch one another through m_mainFrame, whose view list is walked both to find a
 * free name and to update the flags.
 */
#include "graph/ui/ChildFrame.h"

#include "core/ProjectState.h"
#include "core/WindowState.h"
#include "core/project/ProjectWindowRecords.h"
#include "frame/CommandIds.h"
#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TextById.h"
#include "graph/DefaultGraphName.h"
#include "graph/GraphDataTable.h"
#include "graph/GraphStrings.h"
#include "graph/ModelFunctionChoice.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/SelectFunctionDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The longest caption the close question quotes.
constexpr int kQuotedCaptionLength = 248;

} // namespace

CChildFrame::CChildFrame(CGraphView* view, frame::CMainFrame& mainFrame, ProjectState& project)
    : frame::CMDIChildWnd(view, frame::ChildKind::Graph)
    , m_mainFrame(mainFrame)
    , m_project(project)
{
    RegisterGraphStrings();
    frame::RegisterFrameStrings();
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) { OnWindowStateChanged(before, now); });
    // The caption's system menu moves, sizes, minimises, maximises and closes the window.
    connect(systemMenu(), &QMenu::aboutToShow, this, [this] { EndShapeEditing(false); });
    OnCommand(
        cmd::SelectFunctions, [this] { OnSelectFunctions(); },
        [this](frame::CCmdUI& ui) {
            // The menu names the functions of the graph's kind.
            const CGraphView* graph = OwnGraph();
            // Without a view the menu falls back to the text for time functions.
            const bool timeGraph = !graph || graph->m_state.m_isTimeGraph != 0;
            ui.SetText(platform::loadString(timeGraph ? graphString::SelectTimeFunctions
                                                      : graphString::SelectCoordinateFunctions));
        });
    OnCommand(cmd::SelectFixedXFunctions, [this] {
        if (CGraphView* graph = OwnGraph())
            graph->curveSet().OnSelectFixedXFunctions();
    });
}

void CChildFrame::OnSelectFunctions()
{
    CGraphView* graph = OwnGraph();
    if (!graph)
        return;
    const bool timeGraph = graph->m_state.m_isTimeGraph != 0;
    auto format = [graph, timeGraph](int32_t f) -> std::optional<std::string> {
        // Run takes a model function as the complement of its index, which is negative: f = 0
        // becomes -1 and f = 2 becomes -3.
        const std::optional<graph::CurveFormatOutcome> outcome = graph->formats().Run(~f);
        if (!outcome || !outcome->nameChanged)
            return std::nullopt;
        // The entries are built again after Run, so that the one returned carries the new name.
        return ModelFunctionEntries(graph->modelData(), timeGraph)[static_cast<size_t>(f)];
    };
    // "Curve format and name..." in the dialog changes formats at once: the
    // graph follows from what it drew before, after Cancel too.
    const ModelChoiceStart start = StartModelFunctionChoice(graph->m_state);
    CSelectFunctionDialog dialog(timeGraph, ModelFunctionEntries(graph->modelData(), timeGraph),
                                 graph->m_state.m_curves.shownModelFunctions(), format,
                                 graph->parts().windows.dialogLayout(DialogLayoutSlot::ModelFunctions), this);
    // OK applies the choice made in the dialog. After Cancel the shown functions stay the same
    // set, but if a format changed meanwhile that set is chosen once more, so that the drawing
    // catches up from `start`.
    if (dialog.exec() == QDialog::Accepted)
        graph->curveSet().ChooseModelFunctions(dialog.chosen(), start);
    else if (ChoiceChangedDrawing(graph->m_state, start))
        graph->curveSet().ChooseModelFunctions(graph->m_state.m_curves.shownModelFunctions(), start);
}

void CChildFrame::CaptureRecord(ProjectImage& image, int32_t order)
{
    CGraphView* graph = OwnGraph();
    if (!graph)
        return;
    GRAPHRECORD record;
    graph->SaveToGraphRecord(record);
    AddGraphRecord(image, std::move(record), order);
}

void CChildFrame::FinishRestore()
{
    if (CGraphView* graph = OwnGraph())
        graph->formulas().FinishRestore();
}

// Falls back to this window's own graph when the main frame has no active graph or its view is no
// CGraphView. The result can still be null.
CGraphView* CChildFrame::ActiveGraph() const
{
    if (auto* active = dynamic_cast<CGraphView*>(m_mainFrame.GraphView(m_mainFrame.graphs().activeGraph())))
        return active;
    return OwnGraph();
}

CGraphView* CChildFrame::OwnGraph() const
{
    return dynamic_cast<CGraphView*>(GetActiveView());
}

// Keeps at most kTitleBytes - 1 bytes, leaving room for a closing zero. Setting the flag also
// stops RebuildCaption from making up a name for this window.
void CChildFrame::SetOwnTitle(const std::string& title)
{
    m_ownTitle = title.substr(0, GraphViewState::kTitleBytes - 1);
    m_hasOwnTitle = 1;
}

// Naming happens once, while m_hasOwnTitle is 0. The own title is read back from m_title after
// SetTitle, so both hold the same text whatever SetTitle made of it. Window number 0 with the
// title "Graph1" gives the caption "1: Graph1".
void CChildFrame::RebuildCaption()
{
    CGraphView* active = ActiveGraph();
    if (m_hasOwnTitle == 0 && active) {
        std::vector<std::string> otherNames;
        for (frame::CView* view : m_mainFrame.graphs().views()) {
            // The active graph's own old title is left out, so it cannot block a name for itself.
            if (auto* graph = dynamic_cast<CGraphView*>(view); graph && graph != active)
                otherNames.push_back(graph->m_state.m_title);
        }
        active->m_state.SetTitle(FirstFreeGraphName(otherNames, m_mainFrame.graphs().graphCount()));
        SetOwnTitle(active->m_state.m_title);
        active->graphTitle().UpdateDocumentTitle();
    }
    // Every window names its own graph: the main title shows the caption of
    // the maximised window that is active, and the Window menu every caption.
    setWindowTitle(QString::fromStdString(platform::formatText("%d: %s", {m_windowNumber + 1, m_ownTitle})));
}

void CChildFrame::EndShapeEditing(bool takeFocus)
{
    CGraphView* graph = OwnGraph();
    if (!graph)
        return;
    graph->tools().EndShapeEditing();
    if (takeFocus)
        graph->setFocus();
}

void CChildFrame::EndGraphEditing()
{
    if (CGraphView* graph = OwnGraph())
        graph->pointLink().EndEditing();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    CGraphView* graph = OwnGraph();
    // The job computing one of its formulas writes into its curves and
    // answers events while it waits: the window stays until the job ends.
    if (graph && graph->formulas().computingFormula()) {
        // An ignored close event keeps the window open; nothing has been ended or marked yet.
        event->ignore();
        return;
    }
    // Editing ends before the question is put, so it stays ended even if the user then keeps the
    // graph.
    EndGraphEditing();
    // A hidden window, a closing project and a main frame being destroyed all skip the question
    // and go straight on to closing.
    const bool ask = isVisible() && !m_project.projectClosing() && !m_mainFrame.destroying();
    if (ask) {
        const std::string caption = windowTitle().left(kQuotedCaptionLength).toStdString();
        const std::string question =
            platform::formatText(platform::loadString(graphString::DeleteGraphQuestion), {caption});
        const std::string title = platform::loadString(graphString::DeleteGraphCaption);
        const int answer = frame::ShowMessageBox(platform::languageStrings().get(), this, question, title.c_str(),
                                                 platform::mb::YesNo | platform::mb::IconQuestion);
        if (answer != platform::answer::Yes) {
            event->ignore();
            return;
        }
    }
    // The document is marked only after both early returns above, so a close refused there leaves
    // m_closing alone.
    if (graph && graph->GetDocument())
        graph->GetGraphDoc().m_closing = 1;
    frame::CMDIChildWnd::closeEvent(event);
}

void CChildFrame::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the caption above the view offers the menu.
    if (!widget() || event->pos().y() >= widget()->geometry().top()) {
        // Accepting the event keeps it from going on to the parent widget, which could otherwise
        // answer the same click.
        event->accept();
        return;
    }
    EndGraphEditing();
    QMenu menu(this);
    QAction* rename = menu.addAction(frame::TextById(frame::ids::Rename));
    QAction* command = m_mainFrame.action(cmd::RenameGraph);
    // The entry copies its enabled state from the main frame's action, so that action is brought
    // up to date first; otherwise the menu could show a stale state.
    m_mainFrame.UpdateCommandUI({command});
    rename->setEnabled(command->isEnabled());
    connect(rename, &QAction::triggered, this, [this] { m_mainFrame.ExecuteCommand(cmd::RenameGraph); });
    menu.exec(event->globalPos());
    event->accept();
}

void CChildFrame::mousePressEvent(QMouseEvent* event)
{
    // Only a left press outside the view's rectangle counts, that is on the caption or border. The
    // flag is set before the base class handles the press, so a resize that follows from it finds
    // the flag set.
    m_framePressed =
        event->button() == Qt::LeftButton && (!widget() || !widget()->geometry().contains(event->position().toPoint()));
    frame::CMDIChildWnd::mousePressEvent(event);
}

void CChildFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base class runs, so a resize it makes on release, as for a caption
    // button, is not taken for the user's dragging.
    m_framePressed = false;
    frame::CMDIChildWnd::mouseReleaseEvent(event);
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    // Resizes that come without a press on the frame leave the shape editing and the focus as they
    // are.
    if (m_framePressed)
        EndShapeEditing(true);
    frame::CMDIChildWnd::resizeEvent(event);
}

void CChildFrame::OnWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    CGraphView* own = OwnGraph();
    // Only minimising, maximising and restoring change what can be seen;
    // the activation that also comes through here does not.
    const Qt::WindowStates shape = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    // Masking drops the active bit: a change from no state to WindowActive compares 0 with 0 and
    // returns here.
    if (!own || (before & shape) == (now & shape))
        return;
    // A window being minimised must not pull the focus to a graph that is going out of sight.
    EndShapeEditing(!now.testFlag(Qt::WindowMinimized));
    const bool wasMinimized = before.testFlag(Qt::WindowMinimized);
    const bool wasMaximized = before.testFlag(Qt::WindowMaximized);
    // Other graphs can be seen again unless their windows are minimised.
    auto othersFollowWhatIsSeen = [&] {
        for (frame::CView* view : m_mainFrame.graphs().views()) {
            auto* graph = dynamic_cast<CGraphView*>(view);
            if (!graph || graph == own)
                continue;
            const QWidget* window = graph->parentWidget();
            // A graph gets 0 only if its window is minimised. The layout flag is set in either
            // case, so it is worked out again for the new state.
            graph->m_state.m_drawnOnce = window && window->isMinimized() ? 0 : 1;
            graph->m_state.m_layoutChanged = 1;
        }
    };
    // Minimised is tested before maximised because Qt can report both bits together, and then the
    // window is out of sight.
    if (now.testFlag(Qt::WindowMinimized)) {
        own->m_state.m_drawnOnce = 0;
        // Only a maximised window hid the other graphs. Minimising one of normal size uncovers
        // nothing new, so their flags stay.
        if (wasMaximized)
            othersFollowWhatIsSeen();
        own->plot().DropStrokePoints();
        // Nor does the point dialog show one of its points.
        own->pointLink().HidePointDialog();
        own->m_state.m_layoutChanged = 1;
        return;
    }
    if (now.testFlag(Qt::WindowMaximized)) {
        own->m_state.m_layoutChanged = 1;
        own->m_state.m_drawnOnce = 1;
        // The maximised window covers the others, so they count as not drawn until
        // othersFollowWhatIsSeen raises their flags again.
        for (frame::CView* view : m_mainFrame.graphs().views()) {
            if (auto* graph = dynamic_cast<CGraphView*>(view); graph && graph != own) {
                graph->m_state.m_drawnOnce = 0;
                graph->m_state.m_layoutChanged = 1;
            }
        }
    } else {
        own->m_state.m_drawnOnce = 1;
        othersFollowWhatIsSeen();
    }
    // Minimising dropped the stroke points, so they are asked for again here, together with the
    // legend and the plot rectangle. This holds for a return to either normal or maximised size.
    if (wasMinimized) {
        own->m_state.m_legendOutdated = 1;
        own->m_state.m_rebuildStrokes = 1;
        own->plot().RecalcPlotRect();
    }
}
