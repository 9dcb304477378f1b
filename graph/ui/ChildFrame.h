#pragma once
#include "frame/ui/DocView.h"
#include "frame/ui/ProjectWindow.h"
#include "graph/ui/GraphView.h"

#include <string>

class ProjectState;

namespace frame {
class CMainFrame;
}

// CChildFrame: the child window of a graph. It writes its own caption,
// "%d: %s" of the window number + 1 and the graph's name, and gives a graph
// without a name the first free "Graph%d"; it asks before the window closes;
// a right click on its caption offers "Rename..."; and when the window is
// minimised, maximised or restored it brings the graphs' drawing flags into
// line with what can be seen. Closing, the caption's menus and sizing the
// window end the editing of a free-form line's shape in the graph. A
// project keeps its graph's record.
class CChildFrame : public frame::CMDIChildWnd, public GraphFrameWindow, public frame::ProjectWindow {
public:
    CChildFrame(CGraphView* view, frame::CMainFrame& mainFrame, ProjectState& project);

    void SetWindowNumber(int32_t number) override { m_windowNumber = number; }
    void SetOwnTitle(const std::string& title) override;
    // The caption names the own graph; the active graph first gets a name
    // when it has none.
    void RebuildCaption() override;

    QMdiSubWindow* stackingKey() override { return this; }
    void CaptureRecord(ProjectImage& image, int32_t order) override;
    // The graph's formulas take their kept values or are computed anew, and
    // it is drawn.
    void FinishRestore() override;

    int32_t m_hasOwnTitle = 0;
    std::string m_ownTitle;
    int32_t m_windowNumber = 0;

protected:
    // Asks whether to delete the graph; a project that closes its windows is
    // not asked.
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A press on the frame around the graph starts the user's move or
    // resize of the window; a resize that follows ends the shape editing.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);
    // The graph's free-form line is no longer edited and, unless the window
    // goes out of sight, the graph takes the keyboard focus.
    void EndShapeEditing(bool takeFocus);
    // Before the close question and the caption menu: the shape editing
    // ends and the point dialog leaves the graph.
    void EndGraphEditing();
    CGraphView* ActiveGraph() const;
    CGraphView* OwnGraph() const;
    // "Select f(t) functions..." / "Select f(x,t=const) functions...".
    void OnSelectFunctions();

    frame::CMainFrame& m_mainFrame;
    ProjectState& m_project;
    bool m_framePressed = false;
};
