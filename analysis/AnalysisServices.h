#pragma once
// What the elementary analysis and the smoothing ask of the program around
// the graphs' state: the model data store with its lock, the calculation
// worker, the graph windows' refreshes and the information window. The
// program's windows implement it; tests fake it.
#include "analysis/GraphCurves.h"
#include "analysis/ReportFrame.h"
#include "core/CurveOptions.h"
#include "graph/FreeCurveCreation.h"

#include <string>
#include <vector>

namespace analysis {

// The project settings both dialogs read.
struct AnalysisSettings {
    NumberFormats formats;
    std::string timeAxisTitle = "t";
    std::string coordinateAxisTitle = "x";
};

class AnalysisServices {
public:
    virtual ~AnalysisServices() = default;

    // The open graphs in the main frame's order, and the current one (-1:
    // none).
    virtual std::vector<GraphViewState*> graphs() = 0;
    virtual int currentGraph() = 0;
    virtual GraphModelData& modelData() = 0;

    // The adaptive integral of formula `formula` of the graph from `lower`
    // to `upper` by the calculation worker; `status` receives the
    // integrator's code (0 success).
    virtual double IntegrateFormula(GraphViewState& graph, int formula, double lower, double upper, int& status) = 0;
    // The graph's X axis takes the X range of its data.
    virtual void FitXLimitsToData(GraphViewState& graph) = 0;
    // Free curves `created` were added to the graph: the formula language
    // sees them, the formulas are computed again, the graph is drawn and
    // its data table scrolls to them, as after any other new free curve.
    virtual void CurveAdded(GraphViewState& graph, const FreeCurveResult& created) = 0;
    // Whether a curve the graph adds hidden is worth the notice "The new
    // curve is hidden." (not while its data table shows all data).
    virtual bool NoticeHiddenCurve(GraphViewState& /*graph*/) { return true; }
    // Appends a report to the information window, opening it first.
    virtual void AppendReport(const std::string& text) = 0;
    virtual ReportTime Now() { return LocalReportTime(); }

    // The smoothing: the main frame's status line.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual std::string StatusText() = 0;
    // The refresh of the graphs after smoothing changed data in place (see
    // SmoothingRefresh): between its begin and end formula evaluations run
    // as in a data change and the subroutines' run states start afresh;
    // the formulas that read other formulas' curves are marked to be computed
    // with the next evaluations; a formula's curve computed anew; an
    // f(x=const,t) curve read anew from the model data; a graph redrawn
    // after its data changed (rescaled as its axes ask).
    virtual void BeginDataRefresh() = 0;
    virtual void EndDataRefresh() = 0;
    virtual void MarkFormulaReaders() = 0;
    virtual void EvaluateFormula(GraphViewState& graph, int formula) = 0;
    virtual void ReloadFixedXCurve(GraphViewState& graph, int curve) = 0;
    virtual void UpdateAfterDataChange(GraphViewState& graph) = 0;
};

} // namespace analysis
