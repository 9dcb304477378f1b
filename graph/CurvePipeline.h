#pragma once
// Where the points of a graph's curves come from and when they are computed.
// Model f(t) and f(x,t) curves and free curves are read in place by the
// stroke builder; this computes the rest: the f(x=const,t) curves from the
// stored profiles, the X grids of formulas and their values through a
// FormulaRunner, both in full and point by point while a simulation appends
// data, and the predicates that tell whether a graph has anything to show.
#include "graph/AxisLimits.h"
#include "graph/FormulaRunner.h"
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <optional>
#include <string>
#include <vector>

// The abscissas of a curve: double or single precision values, one set.
struct AbscissaView {
    int32_t count = 0;
    const double* xDouble = nullptr;
    const float* xFloat = nullptr;

    double at(int32_t i) const { return xDouble ? xDouble[i] : static_cast<double>(xFloat[i]); }
};

// The name a model curve at fixed x takes from its function: "%s (x = %-.6g)"
// of the function's name and x. The function's name is text, never a format.
std::string FixedXCurveName(const std::string& functionName, double x);

// A coordinate graph's formula whose points change with the graph's current
// time or the stored times: it reads the profiles (FX), the f(t) functions
// (FT), T or the stored time's number (iTime) there, or its X values are a
// layer's nodes then.
bool FollowsCurrentTime(const GraphViewState& s, int formula);

// Clears the run state that an evaluation leaves in compiled code (errors,
// positions, activation count, the time its model data were read at), so
// that the next evaluation starts afresh.
void ResetEvaluationState(formula::OPDATA& code);

// Hears of every formula whose values a pipeline computed anew, so that the
// formulas reading them can follow.
class FormulaComputedListener {
public:
    virtual ~FormulaComputedListener() = default;
    // Formula `formula` has new values. `newState`: computed because the
    // graph shows another state (its time moved), not as a step of a change
    // that is handed on already.
    virtual void FormulaComputed(int formula, bool newState) = 0;
};

class CurvePipeline {
public:
    // `runner` may be null: formulas then get no points. `graph` identifies
    // the graph to the formula language; `compiler`, when given, compiles
    // formula texts; `listener`, when given, hears of every formula computed.
    CurvePipeline(GraphViewState& state, GraphModelData& data, FormulaRunner* runner,
                  const formula::FormulaGraph* graph, formula::FormulaContext* compiler = nullptr,
                  FormulaComputedListener* listener = nullptr);

    // ---- f(x=const,t) curves.
    // All points of curve `curve`, one per stored time; empty without stored
    // times or for an unknown curve. Takes the data lock.
    void LoadModelCurve(int curve);
    // The point at stored time `timeIndex` (the arrays grow to hold it), its
    // search started from the previous point's interval. The caller holds the
    // data lock.
    void AppendModelCurvePoint(int curve, int32_t timeIndex);
    // Inserts an f(x=const,t) curve of f(x,t) function `function` at x with
    // the graph's default model format (its largest number of points the
    // graph's common one for "t", when there is one), named `name` or, when
    // that is empty, FixedXCurveName; names are cut to the record's field.
    // Its points are computed by the caller (LoadModelCurve).
    void AddFixedXCurve(int position, double x, int function, const std::string& name);

    // ---- Formulas.
    // The formula's own X grid: p evenly spaced values from the X minimum to
    // the X maximum (one value, the minimum, for p = 1); emptied for a formula
    // whose X values come from its link.
    void BuildFormulaXGrid(int formula);
    // Where formula `formula` takes its X values from now: its own grid, its
    // X dataset, the stored times or the nodes of its layer at the current
    // time; empty when there are none. The caller holds the data lock.
    AbscissaView FormulaAbscissas(int formula) const;
    // Compiles the formula's text into its record and code; false without a
    // compiler.
    bool CompileFormula(int formula);
    // Computes all points of the formula for the graph's current state;
    // `newState` as the listener hears it.
    void EvaluateFormula(int formula, bool newState = false);
    // The points a computation of the formula for the graph's current state
    // gives now, on copies of its record and code: the curve, its run state
    // and the listener are left alone. None for a formula that would not be
    // computed (an error, waiting, interrupted) or whose computation now was
    // interrupted. `x` holds the own grid's values, empty for other sources;
    // the own grid lies over `gridLimits` when given, else over the graph's
    // X limits.
    struct FreshValues {
        std::vector<double> x;
        std::vector<double> y;
    };
    std::optional<FreshValues> ComputeAfresh(int formula, std::optional<AxisLimits> gridLimits = std::nullopt);
    // A formula of a project file that kept its computed values: its X grid
    // is built and the values read stay as they are. False when it has no
    // values or does not compile now: it is computed anew then.
    bool TakeStoredValues(int formula);
    // A formula whose update word is set waits for a change its code may not
    // know yet (a subroutine, an array, the model's functions): it is
    // compiled from its text again, starts from a fresh run state and is
    // computed in full.
    void RecompileAndEvaluate(int formula, bool newState = false);
    // The integral of the formula over X from `lower` to `upper` by the
    // adaptive integrator, from a fresh run state; `status` receives the
    // integrator's code. NaN with status 0 without a runner.
    double IntegrateFormula(int formula, double lower, double upper, int& status);
    // Computes point `point` of a formula on the stored times of a time graph
    // (its Y values grow to hold it). The caller holds the data lock.
    void AppendFormulaPoint(int formula, int32_t point);
    // Whether the formula's X values are the model's grid (the stored times
    // or a layer's nodes).
    bool OnModelGrid(int formula) const;
    // It follows the current time and was computed at another one.
    bool ComputedAtAnotherTime(int formula) const;
    // A coordinate graph's formula to be computed before it is shown at the
    // current time: not waiting for an update nor refused, and computed at
    // another time, or with an error that a computation may show as gone.
    bool DueAtCurrentTime(int formula) const;
    // Computes the formulas due at the current time, as a new state of the
    // graph; true when it computed any.
    bool ComputeFormulasDueAtCurrentTime();
    // Formulas a Break interrupted while a run or a fit went on stay refused
    // (abort state 3) until the run ends: then they wait for an update, which
    // compiles and computes them in full.
    void ReleaseInterruptedFormulas();
    // Formulas asked for while the runner was busy with another job waited
    // for an update (their curves as they were): those still waiting are
    // computed now; one whose run a Break stopped meanwhile waits as it did
    // before it was asked for. True when any was computed.
    bool ComputePostponedFormulas();

    // ---- Trimmed model data.
    // The store dropped `removedFront` times from its front and keeps
    // `count`: the values kept per stored time (the f(x=const,t) curves and,
    // in a time graph, the formulas on the stored times) move with their
    // times and are cut to `count`, so that later points append in place.
    void KeepStoredTimeWindow(int32_t removedFront, int32_t count);

    // ---- Predicates.
    // Some curve needs data: model functions exist for the graph's kind (in a
    // coordinate graph only with stored data), a free curve is shown, or a
    // shown formula takes its X values from a link.
    bool HasVisibleCurves() const;
    // Some shown curve has something to draw: one that needs data, or a
    // formula on its own grid.
    bool HasCurvesToDraw() const;
    // Some shown curve depends on a running simulation.
    bool HasPendingFormulas() const;

    GraphViewState& state() { return m_state; }
    GraphModelData& data() { return m_data; }

private:
    // This thread waits for a formula job already (its Break dialog serves
    // the windows): nothing of the formulas is compiled or computed now.
    bool RunnerBusy() const { return m_runner && m_runner->Busy(); }
    // A formula asked for while the runner is busy waits for an update (its
    // curve as it is) and is noted for ComputePostponedFormulas.
    void Postpone(int formula);
    // A shown formula that compiled, is not waiting and may be evaluated.
    bool Evaluable(size_t formula) const;
    bool ShownFormula(int formula) const;
    // A coordinate graph's code that reads the profiles or T at the stored
    // time of the current time.
    bool UsesCurrentTime(size_t formula) const;
    // The stored time index whose data a coordinate graph's formula reads
    // now: the current time's, -1 without one and, for code that reads the
    // profiles or T or lies on the model's grid, while the current time is
    // no stored time. The caller holds the data lock.
    int32_t StoredTimeRead(size_t formula) const;
    // A coordinate graph's formula notes the current time it is computed at.
    void NoteTimeOfEvaluation(size_t formula);
    // The formula's own grid lies over other X limits than the graph's now
    // (beyond their 14th digit, as a move the graph follows).
    bool OwnGridMoved(size_t formula) const;
    // The number of points the formula is computed at over abscissas `x`.
    int32_t PointCount(size_t formula, const AbscissaView& x) const;
    FormulaRun RunOf(size_t formula) const;

    GraphViewState& m_state;
    GraphModelData& m_data;
    FormulaRunner* m_runner;
    const formula::FormulaGraph* m_graph;
    formula::FormulaContext* m_compiler;
    FormulaComputedListener* m_listener;
};
