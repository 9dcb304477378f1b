#pragma once
// The fitting engine: Levenberg-Marquardt iterations with finite-difference
// derivatives, then Nelder-Mead simplex iterations, over normalized
// parameters that keep within their bounds; then the standard errors from
// the curvature matrix. It runs on the fitting worker and keeps all of its
// working values in the fitting state, so a stopped run continues where it
// stopped.
#include <functional>
#include <vector>

#include "analysis/FitBounds.h"
#include "analysis/FitObjective.h"
#include "analysis/FitObserver.h"
#include "core/FittingState.h"

struct HOSTSERVICES;

namespace analysis {

// A varied parameter: kind -2 global, -1 model, >= 0 the slot of the
// fitting function whose local parameter it is; its index in its list and
// its fitting record.
struct FitParameterRef {
    int kind = -2;
    int index = 0;
    PARMFITDATA* record = nullptr;
};

// What a run starts from: the current values of the varied parameters
// (globals first, then locals function by function, model parameters last),
// which the engine replaces by the best values, and the iteration limits.
struct FitRunBlock {
    std::vector<double> values;
    std::vector<FitParameterRef> parameters;
    int lmLimit = 0;
    int simplexLimit = 0;
    int modelParameters() const;
};

struct FitEngineHooks {
    // 1 while the worker runs (the model host's flag).
    std::function<void(bool)> setRunning;
    // The end report, which also writes the values into the parameters.
    std::function<void()> reportEnd;
    // After a fit of model parameters: the model run once more with the
    // final values (its phase is 7 meanwhile).
    std::function<void()> finalCurves;
    // Where the model reads the fit's iteration, its runs and whether it may
    // ask questions; null without a model.
    HOSTSERVICES* services = nullptr;
};

class FitEngine {
public:
    FitEngine(FittingState& fitting, FitObjective& objective, FitObserver& observer, FitEngineHooks hooks);
    void Run(FitRunBlock& block);

private:
    // Undefined: the objective is not defined at some vector: a model value
    // or parameter was not finite, or the model run there fell short (the
    // model refused the values or diverged on its way).
    enum class Outcome { Done, Stopped, Failed, Undefined };

    bool CheckAndNormalize(FitRunBlock& block);
    void StartOrContinue(const FitRunBlock& block);
    Outcome FirstEvaluation(const FitRunBlock& block);
    void LevenbergMarquardt(const FitRunBlock& block);
    // A trial of the Levenberg-Marquardt stage at u (moved there from `old`
    // by `delta`): Evaluated sets the change values and moves u to the best
    // stencil point `best`; Rejected where the model is not defined; Ended
    // when stopped or failed.
    enum class Trial { Evaluated, Rejected, Ended };
    Trial EvaluateTrial(std::vector<double>& u, const std::vector<double>& old, const std::vector<double>& delta,
                        size_t& best);
    void AcceptTrial(const std::vector<double>& u, size_t best);
    void Simplex(const FitRunBlock& block);
    void ErrorStage(bool afterSimplex);
    void End(bool reportAndCurves);

    // Steps and stencil around the normalized vector u.
    void ComputeSteps(const std::vector<double>& u);
    std::vector<std::vector<double>> Stencil(const std::vector<double>& u) const;
    // Evaluates; on derivatives also the gradient and both curvatures.
    Outcome Evaluate(const std::vector<std::vector<double>>& vectors, bool derivatives,
                     const std::vector<char>* skip = nullptr);
    // Where no trial is to be made, an undefined model is a failure, of the
    // kind the last evaluation met.
    Outcome FailUndefined(Outcome outcome);
    // A point beyond a bound or where the model is undefined gets DBL_MAX.
    Outcome EvaluateOne(const std::vector<double>& u, double& sse);
    void Derivatives();
    // The points every stencil point of the last evaluation has.
    size_t DerivativePointCount() const;
    // The gradient of the SSE (normalized, times -1/2) at stencil point
    // `point` of the last evaluation: the residuals there against the
    // differences of this stencil.
    std::vector<double> GradientAt(size_t point) const;
    std::vector<double> Raw(const std::vector<double>& u) const;
    std::vector<double> Normalized(const std::vector<double>& raw) const;
    bool OutOfBounds(const std::vector<double>& u) const;
    void SetErrors(const std::vector<double>& inverse, int n);
    void UpdateSseResults(double sse);
    void Publish(int iteration, int runIndex, int runCount);
    void PublishRuns(int runIndex, int runCount);
    double Elapsed() const;
    void Message(uint32_t textId, unsigned type);

    FittingState& m_fitting;
    FitState& m_state;
    FitObjective& m_objective;
    FitObserver& m_observer;
    FitEngineHooks m_hooks;

    int m_m = 0;
    int m_j = 0; // trailing model parameters
    std::vector<ParameterScale> m_scales;
    std::vector<FitParameterRef> m_parameters;
    std::vector<double>* m_values = nullptr; // the run block's
    FitEvaluation m_evaluation;
    std::vector<double> m_curvature, m_rawCurvature, m_gradient; // of the last evaluation
    int m_failure = 0;
    int m_undefinedBy = 0; // the failure an Undefined outcome stands for
    bool m_stageAtLimit = false;
    bool m_simplexStarted = false;
    bool m_continues = false;
    long long m_startTicks = 0;
    long long m_lastErrorUpdate = 0;
};

} // namespace analysis
