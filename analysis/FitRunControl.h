#pragma once
// The fitting dialog's side of a fit: the checks and the run block of a
// start, the fitting worker (a std::thread running the engine), the stop,
// the end report and the take-over of an ended fit. The dialog hosts one and
// calls it on the window thread; the worker reports through the observer.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/FitEngine.h"
#include "analysis/FitEvaluator.h"
#include "analysis/FitObserver.h"
#include "analysis/FitSources.h"
#include "core/FormulaData.h"

class FittingState;
class FormulaProject;
class FormulaWorkspace;
class ModelHost;

namespace analysis {

// The status line after a run (the end report's text); empty when the
// result leaves it unchanged or nothing was done.
struct FitEndFacts {
    int result = 0;
    bool stopped = false;
    int lmIterations = 0; // done in this run
    int simplexLimit = 0; // of this start
    int simplexIterations = 0;
    int pointCount = 0, parmCount = 0;
    double stageSeconds = 0.0, totalSeconds = 0.0;
    ShortModelRun shortRun{}; // how the model run of an incomplete-run result ended
};
std::string FitEndReport(const FitEndFacts& facts);

class FitRunControl {
public:
    struct Parts {
        FittingState& fitting;
        FormulaWorkspace& workspace;
        ModelHost& host;
        FormulaProject& formulas;
        FitGraphSource& graphs;
        WindowThreadQueue& windowThread;
        FitObserver& observer;
        std::string numberFormat; // the project's first number format
    };
    explicit FitRunControl(Parts parts);
    // Waits for a worker that is still running (the dialog closes only
    // after the fit has ended).
    ~FitRunControl();

    // "Start fitting": false when it refused (its message shown) or there
    // was nothing to do.
    bool StartFitting(int lmLimit, int simplexLimit);
    // The stop button, and closing the dialog during a fit (closeAfter).
    void RequestFitStop(bool closeAfter = false);
    // Whether the worker is alive.
    bool fitActive() const { return m_workerActive.load(); }
    // On the window thread once the worker has ended (the observer's
    // fitEnded, or the dialog's timer): refreshes the graphs, frees the run
    // block. Returns true when the dialog is to close now.
    bool OnFitEnded();

private:
    bool BuildRunBlock(int lmLimit, int simplexLimit);
    void PrepareModelTimes();
    void WorkerMain();
    void ReportFitEnd();
    void FinalCurves();
    int Refuse(uint32_t textId);

    Parts m_parts;
    std::thread m_worker;
    std::atomic<bool> m_workerActive{false};
    bool m_closeAfter = false;
    bool m_started = false;
    int m_iterationsAtStart = 0;
    FitRunBlock m_block;
    std::vector<FitSlot> m_slots;
    std::vector<double*> m_targets;
    FitPoints m_points;
    bool m_globalsVaried = false;
    std::vector<int> m_graphsToRefresh;
    AdditionalTimes m_savedAdditionalTimes;
    std::unique_ptr<HostModelRunner> m_runner;
    std::unique_ptr<FitEvaluator> m_evaluator;
};

} // namespace analysis
