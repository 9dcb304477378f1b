/*
 * Lets a dialog model run against graphs and model data that a test fills in directly. The two
 * free functions put a free curve or a formula into a graph, and the class owns the graphs and
 * answers the dialog's requests. Requests that would change the program are only logged, with a
 * graph identified by its index in views. Answers such as the integral, its status and the current
 * graph are plain fields that a test sets beforehand.
 */
#pragma once
// The analysis and smoothing dialogs' services for tests: graphs held here,
// a model data store in vectors, and a record of every call the dialogs make
// into the program (reports, integrations, refreshes, status texts).
#include "analysis/AnalysisServices.h"
#include "graph/FreeCurveCreation.h"
#include "graph/GraphViewState.h"
#include "graph/testing/FakeModelData.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A shown free curve on an X dataset of its own; its number.
inline int AddFreeCurve(GraphViewState& graph, std::vector<double> x, std::vector<double> y, const std::string& name)
{
    FreeCurveRequest request;
    request.columns.xTitle = "t";
    request.columns.names = {name};
    // The count must be read before x is moved into the request on the next line.
    request.columns.points = static_cast<int64_t>(x.size());
    request.columns.x = std::move(x);
    request.columns.curves = {std::move(y)};
    request.columns.direction = 1;
    return CreateFreeCurves(graph, std::move(request)).first;
}

// A compiled formula with its own X values and computed curve; its number.
inline int AddFormula(GraphViewState& graph, std::vector<double> x, std::vector<double> y, const std::string& name)
{
    FormulaCurve formula;
    formula.text = name;
    formula.eqData.name = name;
    // Taken while x still holds its values; after the move below its size would no longer be
    // known.
    formula.eqData.ownPointCount = static_cast<int32_t>(x.size());
    formula.x = std::move(x);
    formula.y = std::move(y);
    formula.format = graph.m_defaultFormulaFormat;
    return graph.AppendFormula(std::move(formula), false);
}

class FakeAnalysisServices : public analysis::AnalysisServices {
public:
    // A graph titled `title`, showing values at their stored size.
    GraphViewState& AddGraph(bool timeGraph, const std::string& title)
    {
        auto view = std::make_unique<GraphViewState>();
        view->m_isTimeGraph = timeGraph ? 1 : 0;
        view->SetTitle(title);
        view->m_xAxis.multiplier = 1;
        view->m_yAxis.multiplier = 1;
        view->m_hideNewCurvesLimit = 20;
        // Set before the view is added, so the window number equals the graph's index in views.
        view->m_windowNumber = static_cast<int32_t>(views.size());
        views.push_back(std::move(view));
        return *views.back();
    }
    // Compares addresses, not titles, so graphs with equal titles stay distinct. Gives -1 for a
    // graph that is not held in views.
    int IndexOf(const GraphViewState& graph) const
    {
        for (size_t i = 0; i < views.size(); ++i)
            if (views[i].get() == &graph)
                return static_cast<int>(i);
        return -1;
    }

    std::vector<GraphViewState*> graphs() override
    {
        std::vector<GraphViewState*> all;
        for (auto& view : views)
            all.push_back(view.get());
        return all;
    }
    int currentGraph() override { return current; }
    GraphModelData& modelData() override { return data; }
    double IntegrateFormula(GraphViewState& graph, int formula, double lower, double upper, int& status) override
    {
        // Nothing is integrated: the arguments are logged and the preset integral and status come
        // back, so a test can produce a failure code at will.
        integrations.push_back({IndexOf(graph), formula, lower, upper});
        status = integralStatus;
        return integral;
    }
    void FitXLimitsToData(GraphViewState& graph) override { xFitted.push_back(IndexOf(graph)); }
    void CurveAdded(GraphViewState& graph, const FreeCurveResult&) override { curvesAdded.push_back(IndexOf(graph)); }
    void AppendReport(const std::string& text) override { reports.push_back(text); }
    // A fixed time makes the report heading predictable: it prints as 2024-03-05   7:08:09.
    analysis::ReportTime Now() override { return {2024, 3, 5, 7, 8, 9}; }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    // Returns the text set last, so a caller that saves and restores the status text sees its own
    // changes.
    std::string StatusText() override { return statusTexts.empty() ? "Ready" : statusTexts.back(); }
    // Only the start of a refresh is counted; EndDataRefresh leaves no trace, so a test cannot
    // detect an unbalanced pair from this counter.
    void BeginDataRefresh() override { ++refreshes; }
    void EndDataRefresh() override { }
    void MarkFormulaReaders() override { ++readersMarked; }
    void EvaluateFormula(GraphViewState& graph, int formula) override
    {
        evaluated.push_back({IndexOf(graph), formula});
    }
    void ReloadFixedXCurve(GraphViewState& graph, int curve) override { reloaded.push_back({IndexOf(graph), curve}); }
    void UpdateAfterDataChange(GraphViewState& graph) override { updated.push_back(IndexOf(graph)); }

    struct Integration {
        int graph;
        int formula;
        double lower;
        double upper;
    };

    // Held by pointer so that references from AddGraph stay valid when later graphs make the
    // vector grow. Clearing it destroys the graphs.
    std::vector<std::unique_ptr<GraphViewState>> views;
    int current = 0;
    FakeModelData data;
    double integral = 0.0;
    int integralStatus = 0;
    std::vector<Integration> integrations;
    std::vector<int> xFitted;
    std::vector<int> curvesAdded;
    std::vector<std::string> reports;
    std::vector<std::string> statusTexts;
    int refreshes = 0;
    int readersMarked = 0;
    std::vector<std::pair<int, int>> evaluated;
    std::vector<std::pair<int, int>> reloaded;
    std::vector<int> updated;
};
