#pragma once
// The "Data analysis" dialog without its widgets: the graphs with working
// copies of their curves' analysis settings, the choice of graph, curve,
// analysis type and range, the option boxes, and "Calculate", which checks
// the input, runs the linear fit, the integration or the statistics under
// the data lock and appends the report to the information window. The
// dialog shows controls() after every step.
#include "analysis/AnalysisValidation.h"
#include "analysis/CurveRangeDialog.h"
#include "analysis/LinearFitReport.h"

#include <array>
#include <string>
#include <vector>

namespace analysis {

enum class AnalysisOption {
    FitLogarithm = 0,
    ExtendFitLine,
    ExponentialInterpolation,
    AdaptiveIntegration,
    StatisticsY,
    StatisticsX
};

struct OptionControl {
    bool shown = false;
    bool enabled = false;
    bool checked = false;
};

struct AnalysisControls {
    std::vector<std::string> graphs; // "n: title"
    int graph = -1;
    std::vector<std::string> curves;
    int curve = -1;
    int type = 0;
    CurveRangeControls range;
    std::array<OptionControl, 6> options;
    const OptionControl& option(AnalysisOption o) const { return options[static_cast<size_t>(o)]; }
};

class AnalysisDialogModel : public CurveRangeDialog {
public:
    // `owner` owns the message boxes.
    AnalysisDialogModel(AnalysisServices& services, AnalysisSettings settings, void* owner);

    void SelectType(int type);
    void SetOption(AnalysisOption option, bool checked);

    // "Calculate": true when the dialog is to close afterwards.
    bool Calculate();
    // OK: the working copies go back into the graphs.
    void StoreOptionsInGraphs();
    bool RunStep() override { return Calculate(); }
    void StoreInGraphs() override { StoreOptionsInGraphs(); }

    AnalysisControls controls() const;
    // The current curve's record (tests).
    const ANALYSISOPTIONS* currentRecord() const;

protected:
    void TakeGraph(GraphViewState& view, GraphSlot& slot) override;
    std::vector<int> ListedCurves(const GraphViewState& view, int& selectedEntry) const override;
    int RecordCount(int graph) const override;
    CurveRef CurveOf(int graph, int number) const override;
    RangeFields RangeOf(int graph, int number) override;
    bool CurveUsable() const override;
    void UpdateControls() override;

private:
    struct GraphAnalysis {
        std::vector<ANALYSISOPTIONS> records; // model functions shown, f(x=const,t), formulas, free curves
        int type = 0;
    };

    ANALYSISOPTIONS* record();
    void ShowOptions();
    void ReportLinearFit();
    void ReportIntegral();
    void ReportStatistics();
    void Output(const std::string& body, bool withTimeSuffix);
    // The fit line as a new free curve of the graph; true when it is hidden.
    bool AddFitCurve(const FitLine& line, const std::string& name);

    std::vector<GraphAnalysis> m_analysis; // parallel to m_graphs
    std::vector<std::string> m_curveNames;
    std::array<OptionControl, 6> m_options;
};

} // namespace analysis
