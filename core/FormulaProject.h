#pragma once
// The open project as the formula language sees it: what the compiler asks
// of the project (FormulaContext) and what running code reads (EvalEnvironment),
// answered from the formula workspace and the model host; and the calculation
// worker with the job records that every formula job of the program is
// described in. The application object owns one.
//
// Model data are read without taking the data lock: the waiting side of a
// job holds it for the worker (a fitting job excepted, while no simulation
// may start), and compilation runs on the window thread, which holds it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "formula/CalcContext.h"
#include "formula/CalculationWorker.h"
#include "formula/DatasetViews.h"
#include "formula/EvalEnvironment.h"
#include "formula/FormulaContext.h"

class AppSettings;
class FormulaWorkspace;
class ModelHost;
class WindowState;

class FormulaProject : public formula::FormulaContext, public formula::EvalEnvironment {
public:
    // The settings give the number format of the worker's texts; the windows
    // learn through their Break flag that the Break dialog was shown.
    FormulaProject(FormulaWorkspace& workspace, ModelHost& host, const AppSettings& settings, WindowState& windows);
    ~FormulaProject() override;
    FormulaProject(const FormulaProject&) = delete;
    FormulaProject& operator=(const FormulaProject&) = delete;

    formula::CalculationWorker& worker() { return m_worker; }

    // The job records a caller fills before RunCalculationAndWait: the
    // calculation job, the sequence and fitting jobs, the array whose
    // initialiser runs (null: none), and the integral (a negative status asks
    // for one; after the job the integrator's status, 0 also after a refused
    // or cut-off job).
    formula::CALCCONTEXT& calcRequest() { return *m_pCalcRequest; }
    // The number of stored model time values (nTimes).
    int storedTimeCount() const;
    formula::SEQUENCEJOB& sequenceJob() { return *m_pSequenceJob; }
    formula::FITJOB& fitJob() { return *m_pFitJob; }
    void setArrayJob(formula::ARRAYDATA* array) { m_pArrayJob = array; }
    void setIntegration(int32_t status, double lower, double upper);
    int32_t integrationStatus() const { return m_integrationStatus; }
    // Runs the job the records describe (sequence, fitting, the array
    // initialiser, the integral, else a single value) on the calculation
    // worker and returns its result; NaN when it was refused. The data lock
    // is held for the job, a fitting job excepted; the job's code is the
    // running code while it runs.
    double RunCalculationAndWait();
    // True while a job runs, on whichever thread waits for it.
    bool calculationRunning() const { return m_calculationRunning.load() != 0; }
    // Ends the calculation worker and waits for it (an abandoned one is left).
    void EndCalculationWorker() { m_worker.EndCalculationWorker(); }

    // The array whose initialiser is compiled next (null: none).
    void setInitialiserArray(const formula::ARRAYDATA* array) { m_initialiserArray = array; }
    // The graphs' free curves: curve n (0-based) of a graph; the graph side
    // installs it, without it free curves have no data.
    using FreeCurveSource = std::function<formula::FreeCurveData(const formula::FormulaGraph*, int curve)>;
    void setFreeCurveSource(FreeCurveSource source) { m_freeCurves = std::move(source); }
    // The graphs' built-in arrays XC, FC, XF and FA: brings the third extent
    // and the element type up to date for leading indices i, j (see
    // EvalEnvironment::refreshVariableArray); installed by the graph side.
    using GraphArrayRefresh = std::function<void(formula::ARRAYDATA& array, int i, int j)>;
    void setGraphArrayRefresh(GraphArrayRefresh refresh) { m_graphArrays = std::move(refresh); }
    // "Stop calculation" in the Break dialog also stops a running animation
    // of the time slider, which would otherwise start the next calculation at
    // once; installed by the main frame's side (called on the waiting thread).
    void setAnimationStop(std::function<void()> stop) { m_stopAnimation = std::move(stop); }
    // A job asked for from within the Break dialog is refused, and the graph
    // that asked leaves its formula waiting (notePostponedFormulas); once the
    // job the dialog belongs to has ended, `due` is called on the thread that
    // waited, so that the graphs compute what they postponed.
    void setPostponedFormulasDue(std::function<void()> due) { m_postponedFormulasDue = std::move(due); }
    // A job waited for within a long step of the main frame (a project being
    // opened): `pump` runs the step's events meanwhile (false when it ran
    // none), `stopWanted` tells that the program is closing, which stops the
    // job without asking (see CalcWaitHooks). Installed by the main frame's side.
    void setLongStepWait(std::function<bool()> pump, std::function<bool()> stopWanted)
    {
        m_pumpLongStep = std::move(pump);
        m_longStepStopWanted = std::move(stopWanted);
    }
    void notePostponedFormulas() { m_formulasPostponed = true; }

    // Both interfaces.
    int ftTotal() const override;
    int fxTotal() const override;
    double* systemValues() override;
    int subroutineCount() const override;
    int dllFunctionCount() const override;
    int userArrayCount() const override;

    // FormulaContext.
    int globalParameterCount() const override;
    std::string globalParameterName(int index) const override;
    double* globalParameterValues() override;
    int initialiserDimensionCount() const override;
    std::string initialiserIndexNames() const override;
    std::string subroutineName(int index) const override;
    formula::FUNCARGINFO subroutineArguments(int index) const override;
    bool subroutineHasErrors(int index) const override;
    const formula::OPDATA* subroutineCode(int index) const override;
    std::string dllFunctionName(int index) const override;
    int dllArgumentCount(int index) const override;
    bool dllFunctionBound(int index) const override;
    std::string arrayName(int index) const override;
    int arrayDimensionCount(int index) const override;

    // EvalEnvironment.
    double storedTime(int timeIndex) const override;
    double ftAt(int ft, double t) const override;
    double ftAtTimeIndex(int ft, int timeIndex) const override;
    double fxAt(int fx, double x, int timeIndex, int& hint) const override;
    double freeCurveAt(const formula::FormulaGraph* graph, int curve, double x) const override;
    formula::SubroutineEntry subroutine(int index) override;
    formula::ARRAYDATA* array(int index) override;
    void refreshVariableArray(formula::ARRAYDATA& array, int i, int j) override;
    formula::DllCallOutcome callDll(const formula::DllCallSite& site) override;
    using formula::EvalEnvironment::callDll;

    // True when `address` lies in a value table of ours that a library may
    // read and write: the running code's, a subroutine's, the global
    // parameters' or the system values.
    bool ownsAddress(const double* address, const formula::OPDATA* callingCode) const;

private:
    formula::CalcWaitHooks WaitHooks();
    void ResetSubroutinesWhenAsked(const formula::OPDATA* code);
    const formula::ARRAYDATA* arrayAt(int index) const;

    FormulaWorkspace& m_workspace;
    ModelHost& m_host;
    const AppSettings& m_settings;
    WindowState& m_windows;
    std::unique_ptr<formula::CALCCONTEXT> m_pCalcRequest;
    std::unique_ptr<formula::SEQUENCEJOB> m_pSequenceJob;
    std::unique_ptr<formula::FITJOB> m_pFitJob;
    formula::ARRAYDATA* m_pArrayJob = nullptr;
    int32_t m_integrationStatus = 0;
    double m_integrationLower = 0.0;
    double m_integrationUpper = 0.0;
    std::atomic<int32_t> m_calculationRunning{0};
    const formula::ARRAYDATA* m_initialiserArray = nullptr;
    // The top-level code of the job that runs now, whose value table a user
    // library may be handed addresses into; one caller at a time.
    std::mutex m_callLock;
    std::atomic<const formula::OPDATA*> m_runningCode{nullptr};
    FreeCurveSource m_freeCurves;
    GraphArrayRefresh m_graphArrays;
    std::function<void()> m_stopAnimation;
    std::function<void()> m_postponedFormulasDue;
    std::function<bool()> m_pumpLongStep;
    std::function<bool()> m_longStepStopWanted;
    std::atomic<bool> m_formulasPostponed{false};
    formula::CalculationWorker m_worker;
};
