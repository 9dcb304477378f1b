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

    // A graph window opened or closed: the per-graph arrays follow the graph
    // count and the formulas that read them are computed anew.
    void OnGraphsChanged();
    // null before Connect.
    CurveUpdates* updates() { return m_updates.get(); }

private:
    // Brings XF or FA up to date for graph i and formula j before a formula
    // reads them: the graph's rows, the formula extent and the row's length.
    void RefreshGraphArray(formula::ARRAYDATA& array, int i, int j);
    // Graph i's row table of XF (slot 0) or FA (slot 1), filled anew. The
    // caller holds the data lock.
    void PublishFormulaRows(int slot, int i, CGraphView& view);
    // Graph i's row table of XC or FC, filled anew.
    void PublishFreeCurveRows(int which, int i, const CGraphView& view);
    int WidestFormulaCount() const;
    int WidestFreeCurveCount() const;
    // The graph that the formula language knows as `graph`, null for none.
    CGraphView* GraphOf(const formula::FormulaGraph* graph) const;

    CGraphApp& m_app;
    frame::CMainFrame* m_frame = nullptr;
    PerGraphArrays m_perGraphArrays;
    // Per graph, the row tables that XF and FA point at.
    std::array<std::vector<std::vector<void*>>, 2> m_formulaRows;
    // Per graph, the row tables that XC and FC point at.
    std::array<std::vector<std::vector<void*>>, 2> m_freeCurveRows;
    WorkspaceCurveProject m_project;
    std::unique_ptr<GraphCurveTargets> m_graphs;
    std::unique_ptr<CurveUpdates> m_updates;
};
