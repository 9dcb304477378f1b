#pragma once
// The application's side of the graph windows' formula curves: the
// built-in arrays with one entry per graph, kept at the graph count, the
// curve updates after the set of graphs changed, and the commands "Update
// all graphs" and "Update formula curves".
#include <array>
#include <memory>
#include <vector>

#include "core/CurveUpdates.h"
#include "core/PerGraphArrays.h"
#include "core/WorkspaceCurveProject.h"

class CGraphApp;
class CGraphView;
class GraphCurveTargets;

namespace formula {
struct ARRAYDATA;
struct FormulaGraph;
} // namespace formula

namespace frame {
class CCmdTarget;
class CMainFrame;
} // namespace frame

class CCurveCommands {
public:
    explicit CCurveCommands(CGraphApp& app);
    ~CCurveCommands();

    // Reaches the graphs through the frame's registry from now on.
    void Connect(frame::CMainFrame& frame);
    // The frame goes: graphs that close now change nothing.
    void Disconnect();
    void Register(frame::CCmdTarget& target);

    // A graph window opened or closed, or a graph's formulas or free curves
    // were added or removed: the per-graph arrays follow the graphs and
    // their curves, and the formulas that read them are computed anew.
    void OnGraphsChanged();
    // The per-graph arrays follow the graphs and their curves; the formulas
    // that read them are left as they are.
    void PublishGraphArrays();
    // Formula `formula` of graph `graph` was computed anew: the formulas
    // that read formula values are marked at once and, when they are to
    // follow now, computed once the code that computed it has returned, so
    // that every formula of that change is computed first
    // (CurveUpdates::FollowComputedFormula, FinishHandingOn).
    void FormulaComputed(int graph, int formula, bool newState);
    // null before Connect.
    CurveUpdates* updates() { return m_updates.get(); }
    // The open program windows that the curve updates compile and refresh.
    void setProgramDocuments(ProgramDocuments* documents) { m_project.setProgramDocuments(documents); }

private:
    // Brings XC, FC, XF or FA up to date for graph i and curve j before a
    // formula reads them: the graph's rows, the curve extent and the row's
    // length.
    void RefreshGraphArray(formula::ARRAYDATA& array, int i, int j);
    // Graph i's row table of `which` (XC, FC, XF or FA), filled anew. The
    // caller holds the data lock.
    void PublishRows(int which, int i, CGraphView& view);
    // The window numbers in use, the last plus one: the first extent of the
    // per-graph arrays. A project whose graphs were numbered with gaps leaves
    // numbers without a graph, whose entries stay empty.
    int WindowNumberCount() const;
    // The most rows of `which` that a graph has: the extent of its second index.
    int WidestRowCount(int which) const;
    // The graph that the formula language knows as `graph`, null for none.
    CGraphView* GraphOf(const formula::FormulaGraph* graph) const;

    CGraphApp& m_app;
    frame::CMainFrame* m_frame = nullptr;
    PerGraphArrays m_perGraphArrays;
    // Per array (XC, FC, XF, FA) and graph, the row tables the arrays point at.
    std::array<std::vector<std::vector<void*>>, 4> m_rows;
    WorkspaceCurveProject m_project;
    std::unique_ptr<GraphCurveTargets> m_graphs;
    std::unique_ptr<CurveUpdates> m_updates;
    bool m_readersQueued = false;
};
