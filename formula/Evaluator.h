#pragma once
// The evaluator of compiled code: one flat dispatch loop over a code object's
// instructions, the segment walk for if, else and while, the binding of model
// data into value slots, subroutine calls, array element access and the
// recording of run-time errors.
//
// An Evaluator belongs to the thread that evaluates: it holds the activation
// records, the call depth and the search hints, so several threads may run
// one code object at once, each with its own Evaluator. With
// ValueTables::Private an Evaluator also runs on its own copies of the code
// objects' value tables (taken at first use), which such threads need because
// a value table holds the temporaries of a run; with ValueTables::Shared it
// runs on the code objects' own tables, where the results stay visible to
// their owners (the calculation worker's way, one job at a time).
//
// Use:
//     Evaluator evaluator(environment);
//     EvalRequest request;
//     request.code = &code; request.equation = &eq; request.graph = &graph;
//     request.x = 0.5;
//     evaluator.Evaluate(request);   // request.result: the value, NaN after an error
//     if (hasRuntimeError(code)) text = RuntimeErrorText(code, -1, formulaContext);
// Call code.Reset() before a new calculation to clear the error record.
//
// A graph curve evaluates one code object at many points in a row; the curve
// path does the entry and exit work of Evaluate (checks, request and
// activation set-up, table binding) once per curve instead of per point, and
// computes the instructions whose value cannot change from point to point
// once (CurveInvariants.h). Every point yields bit for bit what Evaluate
// would, with the same error records and stop behaviour:
//     evaluator.BeginCurve(request);
//     for (each point) { request.x = ...; evaluator.EvaluatePoint(); ... request.result ... }
//     evaluator.EndCurve();
// or, with nothing to do between the points, EvaluateSequence, which runs
// code that allows it in blocks of points (CurveBlocks.h) and reads the stop
// flag once per block there.

#include "formula/BuiltInFunctions.h"
#include "formula/CurveBlocks.h"
#include "formula/EvalEnvironment.h"
#include "formula/EvalFrame.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"
#include "formula/Opcodes.h"
#include "formula/StraightCode.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace formula {

enum class EvalStatus {
    Done,     // the activation ended normally
    Error,    // a run-time error was recorded; the result is NaN
    Stopped,  // the stop flag was seen; nothing was unwound in the code objects
    Returned, // inside the loop only: Return ended the activation normally
};

enum class ValueTables { Shared, Private };

// The calls in progress while a job waits inside a user library function:
// per code object its position, innermost first. A worker left behind there
// by the second "Stop calculation" never unwinds; the waiting side marks the
// codes cut off where it hangs from this record.
struct LibraryCallPath {
    std::mutex lock;
    std::vector<std::pair<OPDATA*, std::int32_t>> steps;
};

// The calculation context fields the evaluator reads and writes.
struct EvalRequest {
    double x = 0.0;                      // the argument: X, or t in a graph of time functions
    double t = 0.0;                      // time of the point (written for time graphs and time indices)
    int timeIndex = -1;                  // stored time index of the point, -1 none
    const FormulaGraph* graph = nullptr; // null for code without a graph
    int subroutineIndex = -1;            // the code is this subroutine, run at top level
    EQDATA* equation = nullptr;
    OPDATA* code = nullptr;
    const std::atomic<bool>* stop = nullptr; // set by the waiting side to end the job
    LibraryCallPath* libraryCall = nullptr;  // the job's, filled around library calls
    double result = 0.0;
};

// Binds the time a request in a graph gives by value (it has no time index)
// into T of `values`: true when T changed. A NaN on either side counts as a
// change.
inline bool BindTimeByValue(const EvalRequest& request, double* values)
{
    if (!request.graph || request.t == values[SysT])
        return false;
    values[SysT] = request.t;
    return true;
}

class Evaluator;

// A special built-in (opcodes 62-81 but Return): called with the running
// activation and the instruction position; it writes its result into the
// instruction's result slot, or records a run-time error and returns Error.
using SpecialHandler = EvalStatus (*)(Evaluator& evaluator, Activation& activation, int opcode, int position);

// Installs the handler of one special built-in (start-up, before any thread
// evaluates). Every slot starts with a handler that records a run-time error
// of the built-in: those built-ins are not available yet.
void SetSpecialHandler(int opcode, SpecialHandler handler);

class Evaluator {
public:
    explicit Evaluator(EvalEnvironment& environment, ValueTables tables = ValueTables::Shared);
    ~Evaluator();
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    // Runs the request's code object from its start (top-level mode). The
    // outcome goes to request.result; request.t is written as the binding
    // says. Starts a new job: the call depth is 0.
    EvalStatus Evaluate(EvalRequest& request);

    // The curve path. BeginCurve binds `request` for a run of points; until
    // EndCurve the evaluator serves only EvaluatePoint, which evaluates the
    // request as it stands (x, t, timeIndex may change between points; the
    // code, equation, graph and stop flag may not) like Evaluate does.
    void BeginCurve(EvalRequest& request);
    EvalStatus EvaluatePoint();
    void EndCurve();
    // out[i] = the value at xs[i] for i = 0..n-1, through the curve path
    // (`out` may be `xs` itself).
    // Returns the number of points computed: n, or fewer when the stop flag
    // ended the run (the point it ended in and those after it are not
    // written). In blocks of points the flag is read before each block, as if
    // it had been set just before the block's first point.
    std::size_t EvaluateSequence(EvalRequest& request, const double* xs, double* out, std::size_t n);

    // The block run of a curve, for callers with work between the blocks.
    // After the first point of a curve (BeginCurve, EvaluatePoint): true when
    // the further points may go in blocks. The code must then read nothing
    // that the caller changes from point to point.
    bool PlanCurveBlocks();
    // out[i] = the value at xs[i] for i < count (count at most
    // CurveBlocks::kBlockSize; `out` may be `xs`). Returns count, or the
    // point a stop ended in (a stop set before the block ends it at once).
    std::size_t EvaluateCurveBlock(const double* xs, double* out, std::size_t count);

    // Runs the instructions first..last of the activation's code once, with
    // its frame and state (the special built-ins' inner expressions, the
    // integrators, the array initialiser). The value goes to `result`.
    EvalStatus EvaluateRange(Activation& activation, int first, int last, double& result);

    // The value table this evaluator runs `code` on (the code object's own, or
    // this thread's copy): where a caller sets index variables before a run.
    double* valueTable(OPDATA& code);
    // Forgets the private copies (a new job, or code objects recompiled).
    void releaseValueTables();

    EvalEnvironment& environment() { return m_environment; }
    const EvalRequest& request() const { return *m_request; }
    bool stopRequested() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    // Stores `value` into the remembered array element (after an instruction
    // with the store flag); records the error for a read-only array.
    EvalStatus storeIntoTarget(Activation& activation, int position);

    // Stores into a variable slot of the running code as an assignment does:
    // a reference parameter writes its caller's variable too.
    void storeVariable(Activation& activation, double* target, double value)
    {
        *target = value;
        if (activation.state.formalCount != 0)
            assignFormal(activation, target, value);
    }

private:
    friend EvalStatus StraightRunCutOff(Evaluator& evaluator, EvalRequest& request);
    struct PrivateTable;
    struct CurveState {
        EvalRequest* request = nullptr;
        Activation* activation = nullptr; // null: the points go through Evaluate
        bool invariantsPending = false;   // computed after the first point that ends normally
        std::vector<std::int32_t> invariants;
        std::vector<Instruction> instructions;
        CurveBlocks blocks;
    };

    bool straightRunAllowed(const EvalRequest& request) const;
    bool runsStraight(const OPDATA& code, const EvalRequest& request) const;
    bool runsAlone(OPDATA& code, const EvalRequest& request) const;
    EvalStatus evaluateBound(EvalRequest& request);
    EvalStatus evaluateStraight(EvalRequest& request, OPDATA& code);
    EvalStatus cutOffStraight(EvalRequest& request, OPDATA& code);
    EvalStatus evaluateActivation(EvalRequest& request, OPDATA& code);
    void noteEarlierCutOff(OPDATA& code);
    void endRun(OPDATA& code);
    Activation& pushActivation();
    void popActivation();
    void bindTables(Activation& activation);
    void bindPrivateTables(Activation& activation);
    EvalStatus runActivation(Activation& activation);
    EvalStatus runBoundActivation(Activation& activation);
    void resetActivation(Activation& activation);
    void applyInvariants(Activation& activation);
    std::size_t evaluatePoints(const double* xs, double* out, std::size_t count);
    double computeRoutine(int opcode, double* const* a) const;
    EvalStatus bindTimeGraph(Activation& activation);
    double bindCoordinateGraph(const OPDATA& code, double* values, EvalRequest& request);
    // How a run's binding changed T: not at all, to a stored time by its
    // index, or to the request's time.
    enum class TimeBinding { Kept, ByIndex, ByValue };
    void bindModelData(const OPDATA& code, double* values, const EvalRequest& request, bool xChanged, TimeBinding time);
    EvalStatus walkSegments(Activation& activation);
    EvalStatus walkXBlocks(Activation& activation);
    void recomputeFx(const OPDATA& code, double* values, const std::vector<std::int32_t>& list, double x,
                     int timeIndex);
    EvalStatus runInstructions(Activation& activation, int first, int end);
    EvalStatus stopAt(Activation& activation, int position);
    void markCutOff(Activation& activation);
    const NESTSTATE& objectRanges(Activation& activation);
    EvalStatus executeObject(Activation& activation, int position, int opcode);
    EvalStatus executeBuiltIn(Activation& activation, int position, int opcode);
    EvalStatus finishValue(Activation& activation, int position, int opcode);
    void assign(Activation& activation, const Instruction& instruction, double value);
    void assignFormal(Activation& activation, const double* target, double value);
    void writeThroughFormal(Activation& activation, int formal, double value);

    // Subroutine calls and formal parameters (SubroutineCall.cpp).
    EvalStatus callSubroutine(Activation& activation, int position, int subroutine);
    EvalStatus callDll(Activation& activation, int position, int function, bool throughFormal);
    void noteLibraryCall(const Activation& activation, int position);
    void bindFormals(Activation& callee);
    EvalStatus executeFormal(Activation& activation, int position, int formal);
    EvalStatus executeLoc(Activation& activation, int position);

    // Array element access (ArrayAccess.cpp).
    EvalStatus accessArray(Activation& activation, int position, int arrayNumber, const FORMALDATA* formal);

    EvalEnvironment& m_environment;
    ValueTables m_tables;
    MathRoutineTable m_routines;
    StraightRun m_straightRun; // the straight run for this processor
    EvalRequest* m_request = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    int m_callDepth = 0;
    // Activation records by depth, each kept in place as the list grows, so
    // a chain of calls allocates only the first time it gets that deep.
    std::vector<std::unique_ptr<Activation>> m_activations;
    std::size_t m_activeCount = 0;
    std::vector<std::unique_ptr<PrivateTable>> m_privateTables;
    // Code objects whose position a cut-off job has marked already.
    std::vector<const OPDATA*> m_cutOffCodes;
    CurveState m_curve;
    // The record of a run of straight code that a stop cut off
    // (evaluateStraight), never on the stack of calls.
    Activation m_straight;
};

} // namespace formula
