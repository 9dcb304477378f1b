#pragma once
// The analysis and smoothing dialogs' services in the running program: the
// main frame's graph windows, the model host's data store, the calculation
// worker through each graph's formula runner, the information window and
// the application's curve updates.
#include "analysis/AnalysisServices.h"
#include "graph/HostGraphModelData.h"

#include <functional>

class CGraphView;
class CurveUpdates;
class FormulaWorkspace;
class ModelHost;
class WindowState;

namespace frame {
class CInformationWindow;
class CMainFrame;
} // namespace frame

struct AnalysisProgramParts {
    frame::CMainFrame& frame;
    ModelHost& host;
    FormulaWorkspace& workspace;
    WindowState& windows;
    frame::CInformationWindow& information;
    // The application's curve updates; null before the main frame stands.
    std::function<CurveUpdates*()> curveUpdates;
    // The open program windows show the error states of their programs anew
    // (a run-time error of an integrated formula).
    std::function<void()> refreshProgramWindows;
};

class ProgramAnalysisServices : public analysis::AnalysisServices {
public:
    explicit ProgramAnalysisServices(AnalysisProgramParts parts);

    std::vector<GraphViewState*> graphs() override;
    int currentGraph() override;
    GraphModelData& modelData() override { return m_modelData; }
    double IntegrateFormula(GraphViewState& graph, int formula, double lower, double upper, int& status) override;
    void FitXLimitsToData(GraphViewState& graph) override;
    void CurveAdded(GraphViewState& graph, const FreeCurveResult& created) override;
    bool NoticeHiddenCurve(GraphViewState& graph) override;
    void AppendReport(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    std::string StatusText() override;
    void BeginDataRefresh() override;
    void EndDataRefresh() override;
    void MarkFormulaReaders() override;
    void EvaluateFormula(GraphViewState& graph, int formula) override;
    void ReloadFixedXCurve(GraphViewState& graph, int curve) override;
    void UpdateAfterDataChange(GraphViewState& graph) override;

private:
    // The graph window whose state `graph` is; null when it has gone.
    CGraphView* viewOf(GraphViewState& graph);

    AnalysisProgramParts m_parts;
    HostGraphModelData m_modelData;
    int m_savedPropagation = 0;
};
