#pragma once
// The objective of a fit in the project: the SSE of the fitted points with
// the varied parameters set to each vector in turn, formula fitting
// functions evaluated on the calculation worker, model functions read from
// the model data store, and the model re-run first when model parameters
// change.
#include <chrono>
#include <string>
#include <vector>

#include "analysis/FitEngine.h"
#include "analysis/FitModelRun.h"
#include "analysis/FitObjective.h"
#include "analysis/FitPoints.h"

class FormulaProject;

namespace analysis {

// How the last model run that fell short ended: its last stored time (none
// when it stored nothing) against the time the fit needs.
struct ShortModelRun {
    bool stored = false;
    double end = 0.0;
    double needed = 0.0;
};

class FitEvaluator : public FitObjective {
public:
    // `targets`: where each varied parameter's value lives (a global value,
    // a model parameter's double, a formula's local value), in the run
    // block's order; `modelParameters` of them, last, are model parameters,
    // which need `runner`. While it evaluates, `observer` (when given) shows
    // the parameters, the iterations and the SSE at most once a second.
    FitEvaluator(FittingState& fitting, FitPointSources sources, FormulaProject& formulas, std::vector<FitSlot> slots,
                 FitPoints points, std::vector<double*> targets, std::vector<PARMFITDATA*> records, int modelParameters,
                 FitModelRunner* runner, FitObserver* observer = nullptr);

    int pointCount() const override { return m_points.count(); }
    const std::vector<double>& measuredValues() const override { return m_points.y; }
    const std::vector<double>& errorFactors() const override { return m_points.w; }
    int evaluate(const std::vector<std::vector<double>>& vectors, bool derivatives, const std::vector<char>* skip,
                 FitEvaluation& out) override;

    // Writes values into the parameters.
    void SetParameters(const std::vector<double>& values);
    const FitPoints& points() const { return m_points; }
    // The dataset a collection after a model run refused, for the report.
    const std::string& refusedDataset() const { return m_refusedDataset; }
    const ShortModelRun& lastShortRun() const { return m_shortRun; }

private:
    int RunModelAndCollect();
    int SumFormula(const FitSlot& slot, std::vector<double>& values, double& sse, double& sad);
    int SumModelFunction(const FitSlot& slot, std::vector<double>& values, double& sse, double& sad);
    // Whether the run reached the needed time; else notes how it ended.
    bool ModelRunComplete();
    // A second has passed since the last refresh of the observer.
    bool RefreshDue();

    FittingState& m_fitting;
    FitPointSources m_sources;
    FormulaProject& m_formulas;
    std::vector<FitSlot> m_slots;
    FitPoints m_points;
    std::vector<double*> m_targets;
    std::vector<PARMFITDATA*> m_records;
    int m_modelParameters = 0;
    FitModelRunner* m_runner = nullptr;
    FitObserver* m_observer = nullptr;
    std::chrono::steady_clock::time_point m_lastRefresh;
    std::string m_refusedDataset;
    ShortModelRun m_shortRun;
    std::vector<double> m_scratch;
};

} // namespace analysis
