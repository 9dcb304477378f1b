// The dispatch loop, the segment and x-block walks and the binding of model
// data. Calls and formal parameters are in SubroutineCall.cpp, array element
// access in ArrayAccess.cpp.

#include "formula/Evaluator.h"

#include "formula/CurveInvariants.h"
#include "formula/NumericRoutines.h"
#include "formula/Operators.h"
#include "formula/PowerRoutine.h"
#include "formula/RuntimeErrors.h"
#include "formula/StraightCode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace formula {

namespace {

std::atomic_ref<std::int32_t> runState(std::int32_t& member)
{
    return std::atomic_ref<std::int32_t>(member);
}

// A NaN on either side counts as a change.
bool differs(double a, double b)
{
    return !(a == b);
}

EvalStatus builtInNotAvailable(Evaluator&, Activation& activation, int opcode, int position)
{
    RecordBuiltinError(0, position, activation.frame, opcode);
    return EvalStatus::Error;
}

std::array<SpecialHandler, kSpecialBuiltInCount>& specialHandlers()
{
    static std::array<SpecialHandler, kSpecialBuiltInCount> handlers = [] {
        std::array<SpecialHandler, kSpecialBuiltInCount> table;
        table.fill(&builtInNotAvailable);
        return table;
    }();
    return handlers;
}

double noRoutine(const double* const*)
{
    return kNotANumber;
}

} // namespace

void SetSpecialHandler(int opcode, SpecialHandler handler)
{
    if (opcode < kFirstSpecialBuiltIn || opcode >= kBuiltInCount)
        return;
    specialHandlers()[opcode - kFirstSpecialBuiltIn] = handler ? handler : &builtInNotAvailable;
}

// A private copy of one code object's value table, with argument addresses
// that lead into the copy wherever the code's own addresses lead into its
// table (system variables and parameters stay shared).
struct Evaluator::PrivateTable {
    const OPDATA* code = nullptr;
    const double* source = nullptr;
    std::vector<double> values;
    std::vector<double*> args;
};

Evaluator::Evaluator(EvalEnvironment& environment, ValueTables tables)
    : m_environment(environment)
    , m_tables(tables)
    , m_routines(mathRoutineTable())
    , m_straightRun(StraightRunOfProcessor())
{
    for (MathRoutine& routine : m_routines)
        if (!routine)
            routine = &noRoutine;
    registerRuntimeMessages();
}

Evaluator::~Evaluator() = default;

void Evaluator::releaseValueTables()
{
    m_privateTables.clear();
}

double* Evaluator::valueTable(OPDATA& code)
{
    Activation probe;
    probe.frame.code = &code;
    bindTables(probe);
    return probe.values;
}

inline void Evaluator::bindTables(Activation& activation)
{
    OPDATA& code = *activation.frame.code;
    activation.instructions = code.instructions.data();
    if (m_tables == ValueTables::Shared) [[likely]] {
        activation.values = code.values;
        activation.args = code.argPtrs.data();
        return;
    }
    bindPrivateTables(activation);
}

void Evaluator::bindPrivateTables(Activation& activation)
{
    OPDATA& code = *activation.frame.code;
    for (const auto& table : m_privateTables) {
        if (table->code == &code && table->source == code.values) {
            activation.values = table->values.data();
            activation.args = table->args.data();
            return;
        }
    }
    auto table = std::make_unique<PrivateTable>();
    table->code = &code;
    table->source = code.values;
    std::size_t size = static_cast<std::size_t>(std::max(code.valuesCapacity, 0));
    table->values.assign(code.values, code.values + size);
    table->args = code.argPtrs;
    auto begin = reinterpret_cast<std::uintptr_t>(code.values);
    auto end = reinterpret_cast<std::uintptr_t>(code.values + size);
    for (double*& address : table->args) {
        auto at = reinterpret_cast<std::uintptr_t>(address);
        if (at >= begin && at < end)
            address = table->values.data() + (address - code.values);
    }
    activation.values = table->values.data();
    activation.args = table->args.data();
    m_privateTables.push_back(std::move(table));
}

Activation& Evaluator::pushActivation()
{
    if (m_activeCount == m_activations.size()) [[unlikely]]
        m_activations.push_back(std::make_unique<Activation>());
    Activation& activation = *m_activations[m_activeCount++];
    resetActivation(activation);
    return activation;
}

inline void Evaluator::resetActivation(Activation& activation)
{
    activation.caller = nullptr;
    activation.accumulator = 0.0;
    activation.target = ElementTarget{};
    activation.state.formalCount = 0;
    activation.state.level = -1;
}

void Evaluator::popActivation()
{
    --m_activeCount;
}

// Where straight code may run: at top level in a graph of coordinate
// functions or without a graph, on the code's own table.
[[gnu::always_inline]] inline bool Evaluator::straightRunAllowed(const EvalRequest& request) const
{
    return m_activeCount == 0 && m_tables == ValueTables::Shared && !(request.graph && request.graph->timeGraph);
}

// Code that runs straight (OPDATA::straight), run as its own code.
[[gnu::always_inline]] inline bool Evaluator::runsStraight(const OPDATA& code, const EvalRequest& request) const
{
    return code.straight != 0 && request.subroutineIndex < 0 && straightRunAllowed(request);
}

namespace {

bool stopSet(const EvalRequest& request)
{
    return request.stop && request.stop->load(std::memory_order_relaxed);
}

} // namespace

// Straight code whose run binds all it reads (OPDATA::straightBindsAll),
// run as its own code with a time given by value, and with no stop to see
// before the run nor position of a cut-off run to note or clear (the run
// leaves the position as it is). No subroutine and no time index: both
// indices are negative, and so is their bitwise and.
[[gnu::always_inline]] inline bool Evaluator::runsAlone(OPDATA& code, const EvalRequest& request) const
{
    return code.straightBindsAll != 0 && (request.subroutineIndex & request.timeIndex) < 0 &&
        straightRunAllowed(request) && runState(code.curPos).load(std::memory_order_relaxed) == -1 && !stopSet(request);
}

// Evaluate for straight code that binds more than the run does: the binding
// of a coordinate graph, then the run, which binds X and T again as they
// now are. A stop seen before the run goes the whole way; one that comes
// while it runs cuts it off at its end, as the walk would.
EvalStatus Evaluator::evaluateStraight(EvalRequest& request, OPDATA& code)
{
    if (stopSet(request)) [[unlikely]]
        return evaluateActivation(request, code);
    noteEarlierCutOff(code);
    bindCoordinateGraph(code, code.values, request);
    const EvalStatus status = m_straightRun(*this, request, code.straightSteps.data(), code.values);
    if (status == EvalStatus::Done)
        endRun(code);
    return status;
}

EvalStatus StraightRunCutOff(Evaluator& evaluator, EvalRequest& request)
{
    return evaluator.cutOffStraight(request, *request.code);
}

// A straight run that a stop cut off, at the segment's end, as a new job.
EvalStatus Evaluator::cutOffStraight(EvalRequest& request, OPDATA& code)
{
    m_callDepth = 0;
    m_cutOffCodes.clear();
    Activation& activation = m_straight;
    activation.frame.code = &code;
    activation.cutPos = -1;
    const EvalStatus status = stopAt(activation, code.nInstr - 1);
    markCutOff(activation);
    request.result = kNotANumber;
    return status;
}

EvalStatus Evaluator::Evaluate(EvalRequest& request)
{
    OPDATA* const code = request.code;
    // Straight code is whole by construction. Most of it needs nothing but
    // its run, without an activation and the segment walk.
    if (code && runsAlone(*code, request)) [[likely]]
        return m_straightRun(*this, request, code->straightSteps.data(), code->values);
    return evaluateBound(request);
}

// Evaluate for all code but what runs alone.
[[gnu::noinline]] EvalStatus Evaluator::evaluateBound(EvalRequest& request)
{
    OPDATA* const code = request.code;
    if (code && runsStraight(*code, request))
        return evaluateStraight(request, *code);
    if (!code || !code->values || static_cast<int>(code->instructions.size()) != code->nInstr) {
        request.result = kNotANumber;
        return EvalStatus::Error;
    }
    return evaluateActivation(request, *code);
}

EvalStatus Evaluator::evaluateActivation(EvalRequest& request, OPDATA& code)
{
    EvalRequest* outerRequest = m_request;
    const std::atomic<bool>* outerStop = m_stop;
    m_request = &request;
    m_stop = request.stop;
    if (m_activeCount == 0) {
        m_callDepth = 0;
        m_cutOffCodes.clear();
    }

    Activation& activation = pushActivation();
    activation.frame.subroutineIndex = request.subroutineIndex;
    activation.frame.equation = request.equation;
    activation.frame.code = &code;
    activation.frame.callerCode = &code;
    EvalStatus status = runActivation(activation);
    request.result = status == EvalStatus::Done ? activation.accumulator : kNotANumber;
    popActivation();

    m_request = outerRequest;
    m_stop = outerStop;
    return status;
}

// The curve path keeps the activation of Evaluate pushed and bound from the
// first point to the last. Code that Evaluate would refuse, subroutine code
// and a curve begun inside another evaluation go through Evaluate per point.
void Evaluator::BeginCurve(EvalRequest& request)
{
    m_curve.request = &request;
    m_curve.activation = nullptr;
    m_curve.invariantsPending = false;
    OPDATA* code = request.code;
    if (!code || !code->values || static_cast<int>(code->instructions.size()) != code->nInstr ||
        request.subroutineIndex >= 0 || m_activeCount != 0)
        return;
    m_request = &request;
    m_stop = request.stop;
    Activation& activation = pushActivation();
    activation.frame.subroutineIndex = request.subroutineIndex;
    activation.frame.equation = request.equation;
    activation.frame.code = code;
    activation.frame.callerCode = code;
    bindTables(activation);
    m_curve.activation = &activation;
    const int modelSlots = std::max<int>(m_environment.ftTotal() + m_environment.fxTotal(),
                                         static_cast<int>(code->ftDepends.size() + code->fxDepends.size())) +
        static_cast<int>(code->fcDepends.size());
    m_curve.invariants = FindCurveInvariants(*code, modelSlots);
    m_curve.invariantsPending = !m_curve.invariants.empty();
}

EvalStatus Evaluator::EvaluatePoint()
{
    if (!m_curve.activation)
        return Evaluate(*m_curve.request);
    Activation& activation = *m_curve.activation;
    m_callDepth = 0;
    m_cutOffCodes.clear();
    resetActivation(activation);
    EvalStatus status = runBoundActivation(activation);
    m_request->result = status == EvalStatus::Done ? activation.accumulator : kNotANumber;
    if (m_curve.invariantsPending && status == EvalStatus::Done) [[unlikely]]
        applyInvariants(activation);
    return status;
}

void Evaluator::EndCurve()
{
    if (m_curve.activation) {
        popActivation();
        m_request = nullptr;
        m_stop = nullptr;
    }
    m_curve.activation = nullptr;
    m_curve.request = nullptr;
    m_curve.invariantsPending = false;
}

std::size_t Evaluator::EvaluateSequence(EvalRequest& request, const double* xs, double* out, std::size_t n)
{
    BeginCurve(request);
    // The first point runs as written: it binds the model data and computes
    // the invariants. Then the points go in blocks where the code allows.
    std::size_t i = evaluatePoints(xs, out, std::min<std::size_t>(n, 1));
    if (i == 1) {
        const bool inBlocks = PlanCurveBlocks();
        while (i < n) {
            const std::size_t count = inBlocks ? std::min(CurveBlocks::kBlockSize, n - i) : n - i;
            const std::size_t done =
                inBlocks ? EvaluateCurveBlock(xs + i, out + i, count) : evaluatePoints(xs + i, out + i, count);
            i += done;
            if (done < count)
                break;
        }
    }
    EndCurve();
    return i;
}

bool Evaluator::PlanCurveBlocks()
{
    return m_curve.activation && !m_curve.invariantsPending &&
        m_curve.blocks.Plan(*m_curve.activation, m_curve.request->graph);
}

// Returns the point a stop ended in, or `count`.
std::size_t Evaluator::evaluatePoints(const double* xs, double* out, std::size_t count)
{
    EvalRequest& request = *m_curve.request;
    for (std::size_t i = 0; i < count; ++i) {
        request.x = xs[i];
        if (EvaluatePoint() == EvalStatus::Stopped)
            return i;
        out[i] = request.result;
    }
    return count;
}

// A block that the stop flag is set before, or that left a NaN, goes one
// point at a time; EvaluatePoint stops as Evaluate does.
std::size_t Evaluator::EvaluateCurveBlock(const double* xs, double* out, std::size_t count)
{
    if (count == 0)
        return 0;
    const double x = xs[count - 1]; // before `out`, which may be `xs`, is written
    if (stopRequested() || !m_curve.blocks.Run(xs, out, count))
        return evaluatePoints(xs, out, count);
    // The request and activation as the block's last point leaves them.
    EvalRequest& request = *m_curve.request;
    Activation& activation = *m_curve.activation;
    activation.state.x = x;
    activation.accumulator = out[count - 1];
    request.x = x;
    request.result = out[count - 1];
    return count;
}

// After a point that ran the whole code as written: every invariant takes
// the value it has at every point (the same operation on the same inputs),
// and the further points run the stream that skips them.
void Evaluator::applyInvariants(Activation& activation)
{
    const OPDATA& code = *activation.frame.code;
    for (std::int32_t position : m_curve.invariants) {
        const Instruction& instruction = code.instructions[position];
        double* const* a = activation.args + instruction.argStart;
        const double value = instruction.opcode == OpEquality ? *a[1] : computeRoutine(instruction.opcode, a);
        activation.values[instruction.resultSlot] = value;
        if (instruction.opcode == OpEquality)
            *a[0] = value;
    }
    BuildCurveInstructions(code, m_curve.invariants, m_curve.instructions);
    activation.instructions = m_curve.instructions.data();
    m_curve.invariantsPending = false;
}

// An operator or math built-in as the dispatch loop computes it.
[[gnu::always_inline]] inline double Evaluator::computeRoutine(int opcode, double* const* a) const
{
    switch (opcode) {
    case OpAdd: return applyOperatorInOrder<OpAdd>(*a[0], *a[1]);
    case OpSubtract: return applyOperatorInOrder<OpSubtract>(*a[0], *a[1]);
    case OpDivide: return applyOperatorInOrder<OpDivide>(*a[0], *a[1]);
    case OpMultiply: return applyOperatorInOrder<OpMultiply>(*a[0], *a[1]);
    case OpPower: return Power(*a[0], *a[1]);
    default: return m_routines[opcode](a);
    }
}

EvalStatus Evaluator::bindTimeGraph(Activation& activation)
{
    OPDATA& code = *activation.frame.code;
    double* values = activation.values;
    double t = m_request->x;
    m_request->t = t;
    int firstModel = code.firstModelSlot;
    bool timeChanged = differs(t, values[SysT]);
    if (timeChanged) {
        for (std::int32_t n : code.ftUsed)
            values[firstModel + n] = m_environment.ftAt(n, t);
        int firstCurve = firstModel + m_environment.ftTotal() + m_environment.fxTotal();
        for (std::int32_t n : code.fcUsed)
            values[firstCurve + n] = m_environment.freeCurveAt(m_request->graph, n, t);
    }
    if (activation.frame.subroutineIndex >= 0 && activation.caller) {
        double callerX = activation.caller->values[SysX];
        bool xChanged = differs(callerX, values[SysX]);
        bool rebind = (code.nFxUsed != 0 && (timeChanged || xChanged)) || (code.usesX && xChanged);
        if (rebind) {
            if (code.nFxUsed != 0 && std::isnan(callerX)) {
                RecordRuntimeError(0, activation.frame, ErrorXUndefined);
                return EvalStatus::Error;
            }
            values[SysX] = callerX;
            if (code.nXBlocks > 0)
                recomputeFx(code, values, code.xBlockFxList[0], callerX, m_request->timeIndex);
        }
    }
    values[SysT] = t;
    activation.accumulator = t;
    return EvalStatus::Done;
}

// Binds X and T, and the model data the code reads with them. Returns the
// value the run starts from (T).
[[gnu::always_inline]] inline double Evaluator::bindCoordinateGraph(const OPDATA& code, double* values,
                                                                    EvalRequest& request)
{
    const double x = request.x;
    const bool xChanged = differs(x, values[SysX]);
    values[SysX] = x;
    TimeBinding time = TimeBinding::Kept;
    if (request.timeIndex >= 0) {
        const double t = m_environment.storedTime(request.timeIndex);
        request.t = t;
        if (differs(t, values[SysT])) {
            values[SysT] = t;
            time = TimeBinding::ByIndex;
        }
    } else if (BindTimeByValue(request, values)) {
        time = TimeBinding::ByValue;
    }
    if ((code.nFcUsed | code.nFtUsed | code.nFxUsed) != 0) [[unlikely]]
        bindModelData(code, values, request, xChanged, time);
    return values[SysT];
}

void Evaluator::bindModelData(const OPDATA& code, double* values, const EvalRequest& request, bool xChanged,
                              TimeBinding time)
{
    const int firstModel = code.firstModelSlot;
    if (!code.fcUsed.empty()) {
        const int firstCurve = firstModel + m_environment.ftTotal() + m_environment.fxTotal();
        for (std::int32_t n : code.fcUsed)
            values[firstCurve + n] = m_environment.freeCurveAt(request.graph, n, request.x);
    }
    if (time == TimeBinding::ByIndex) {
        for (std::int32_t n : code.ftUsed)
            values[firstModel + n] = m_environment.ftAtTimeIndex(n, request.timeIndex);
    } else if (time == TimeBinding::ByValue) {
        for (std::int32_t n : code.ftUsed)
            values[firstModel + n] = m_environment.ftAt(n, request.t);
    }
    // The f(x,t) functions are read at X and at the time index, which a time
    // given by value leaves as it is.
    if ((xChanged || time == TimeBinding::ByIndex) && !code.fxUsed.empty())
        recomputeFx(code, values, code.fxUsed, request.x, request.timeIndex);
}

void Evaluator::recomputeFx(const OPDATA& code, double* values, const std::vector<std::int32_t>& list, double x,
                            int timeIndex)
{
    int first = code.firstModelSlot + m_environment.ftTotal();
    int hint = 0;
    for (std::int32_t n : list)
        values[first + n] = m_environment.fxAt(n, x, timeIndex, hint);
}

// The dispatch loop over the instructions first..end-1 of one segment. The
// operators that make up most formulas run inline; the other routines by
// table, everything else (special built-ins, user objects) out of line.
[[gnu::always_inline]] inline EvalStatus Evaluator::runInstructions(Activation& activation, int first, int end)
{
    const Instruction* const instructions = activation.instructions;
    double* const values = activation.values;
    double* const* const args = activation.args;
    double accumulator = activation.accumulator;
    for (int pc = first; pc < end; ++pc) {
        const Instruction& instruction = instructions[pc];
        double* const* const a = args + instruction.argStart;
        const int opcode = instruction.opcode;
        double value;
        switch (opcode) {
        case OpAdd: value = applyOperatorInOrder<OpAdd>(*a[0], *a[1]); break;
        case OpSubtract: value = applyOperatorInOrder<OpSubtract>(*a[0], *a[1]); break;
        case OpDivide: value = applyOperatorInOrder<OpDivide>(*a[0], *a[1]); break;
        case OpMultiply: value = applyOperatorInOrder<OpMultiply>(*a[0], *a[1]); break;
        case OpPower: value = Power(*a[0], *a[1]); break;
        case kOpSkipInvariants:
            // The run's values stand in their slots; the accumulator takes
            // the last one's, as if the run had been executed.
            pc = std::min(instruction.innerStart, end) - 1;
            accumulator = values[instructions[pc].resultSlot];
            continue;
        case OpEquality:
            value = *a[1];
            values[instruction.resultSlot] = value;
            accumulator = value;
            if (instruction.storeFlag) {
                activation.accumulator = accumulator;
                EvalStatus status = storeIntoTarget(activation, pc);
                if (status != EvalStatus::Done)
                    return status;
            } else {
                *a[0] = value;
                if (activation.state.formalCount != 0)
                    assignFormal(activation, a[0], value);
            }
            continue;
        default:
            if (static_cast<unsigned>(opcode) < static_cast<unsigned>(kRoutineCount)) [[likely]] {
                value = m_routines[opcode](a);
                break;
            }
            activation.accumulator = accumulator;
            if (EvalStatus status = executeObject(activation, pc, opcode); status != EvalStatus::Done)
                return status == EvalStatus::Stopped ? stopAt(activation, pc) : status;
            accumulator = activation.accumulator;
            continue;
        }
        values[instruction.resultSlot] = value;
        accumulator = value;
        if (instruction.storeFlag) [[unlikely]] {
            activation.accumulator = accumulator;
            if (EvalStatus status = storeIntoTarget(activation, pc); status != EvalStatus::Done)
                return status;
        }
    }
    activation.accumulator = accumulator;
    return EvalStatus::Done;
}

// The segment walk: top-level mode for graphs of coordinate functions and
// code without a graph. The stop flag is read at every segment end, which
// every loop passes once per round, and the position is kept in the walk.
[[gnu::always_inline]] inline EvalStatus Evaluator::walkSegments(Activation& activation)
{
    const OPDATA& code = *activation.frame.code;
    const int instructionCount = code.nInstr;
    const int segmentCount = code.nSegments;
    const std::int32_t* const segEnd = code.segEnd.data();
    const std::uint8_t* const segCond = code.segCond.data();
    const Instruction* const instructions = code.instructions.data();
    const double* const values = activation.values;
    if (stopRequested())
        return stopAt(activation, -1);
    int pc = 0;
    int k = 0;
    while ((pc < instructionCount && k < segmentCount) || k < segmentCount - 1) {
        const int end = segEnd[k];
        if (pc < end) {
            EvalStatus status = runInstructions(activation, pc, end);
            if (status != EvalStatus::Done) [[unlikely]]
                return status;
            pc = end;
        }
        if (stopRequested()) [[unlikely]]
            return stopAt(activation, pc - 1);
        if (segCond[k] && pc > 0 && differs(values[instructions[pc - 1].resultSlot], 0.0)) {
            ++k;
            continue;
        }
        int left = k;
        pc = code.segJumpPc[left];
        k = code.segJumpSeg[left];
    }
    return EvalStatus::Done;
}

// The x-block walk: top-level mode for graphs of time functions. After each
// x block the f(x,t) functions it lists are interpolated at the new X.
EvalStatus Evaluator::walkXBlocks(Activation& activation)
{
    const OPDATA& code = *activation.frame.code;
    const int segmentCount = code.nSegments;
    const int blockCount = code.nXBlocks;
    int pc = 0;
    int k = 0;
    for (int j = 0; j < blockCount; ++j) {
        while (true) {
            const bool inBlock = pc <= code.xBlockEnd[j] && k < segmentCount;
            const bool lastBlockLoops = j == blockCount - 1 && k < segmentCount - 1;
            if (!inBlock && !lastBlockLoops)
                break;
            if (stopRequested())
                return stopAt(activation, pc - 1);
            if (pc < code.segEnd[k]) {
                // Up to the segment end, or to the block end unless the last
                // block's loops keep the walk going regardless of it.
                const int end = lastBlockLoops ? code.segEnd[k] : std::min(code.segEnd[k], code.xBlockEnd[j] + 1);
                EvalStatus status = runInstructions(activation, pc, end);
                if (status != EvalStatus::Done)
                    return status;
                pc = end;
                continue;
            }
            if (code.segCond[k] && pc > 0 && differs(activation.values[code.instructions[pc - 1].resultSlot], 0.0)) {
                ++k;
                continue;
            }
            int left = k;
            pc = code.segJumpPc[left];
            k = code.segJumpSeg[left];
            if (code.segJumpBlock[left] >= 0) {
                j = code.segJumpBlock[left] - 1;
                break;
            }
        }
        if (j >= 0 && pc > code.xBlockEnd[j] && !code.xBlockFxList[j].empty())
            recomputeFx(code, activation.values, code.xBlockFxList[j], activation.values[SysX], m_request->timeIndex);
    }
    return EvalStatus::Done;
}

// The run state of a code object (its activation count and position) is
// written only when a run is cut off or ends after one was: a run that goes
// normally leaves the object's cache line alone, which keeps the hot path
// free of atomic read-modify-writes and lets threads share one code object.
EvalStatus Evaluator::runActivation(Activation& activation)
{
    bindTables(activation);
    return runBoundActivation(activation);
}

[[gnu::always_inline]] inline void Evaluator::noteEarlierCutOff(OPDATA& code)
{
    // The position first: it is -1 but after a cut-off run.
    if (runState(code.curPos).load(std::memory_order_relaxed) >= 0 &&
        runState(code.activations).load(std::memory_order_relaxed) == 0) [[unlikely]] {
        // The code still shows a position from a run that was cut off.
        std::int32_t none = -2;
        if (runState(code.errorSource).compare_exchange_strong(none, -1))
            code.interruptPos = code.curPos;
    }
}

[[gnu::always_inline]] inline void Evaluator::endRun(OPDATA& code)
{
    if (runState(code.curPos).load(std::memory_order_relaxed) != -1)
        runState(code.curPos).store(-1, std::memory_order_relaxed);
}

EvalStatus Evaluator::runBoundActivation(Activation& activation)
{
    OPDATA& code = *activation.frame.code;
    activation.cutPos = -1;
    noteEarlierCutOff(code);

    NESTSTATE& state = activation.state;
    state.formalCount = 0;
    state.level = -1;
    state.firstModelSlot = code.firstModelSlot;
    if (activation.frame.subroutineIndex >= 0)
        bindFormals(activation);
    state.firstSubroutineCode = kFirstUserCode + state.formalCount;
    state.firstLibraryCode = -1; // counted at the first user object (objectRanges)

    const FormulaGraph* graph = m_request->graph;
    EvalStatus status;
    if (graph && graph->timeGraph) {
        status = bindTimeGraph(activation);
        if (status == EvalStatus::Done)
            status = walkXBlocks(activation);
    } else {
        activation.state.x = m_request->x;
        activation.accumulator = bindCoordinateGraph(code, activation.values, *m_request);
        status = walkSegments(activation);
    }
    if (status == EvalStatus::Returned)
        status = EvalStatus::Done;
    if (status == EvalStatus::Stopped) {
        markCutOff(activation);
        return status;
    }
    if (status == EvalStatus::Done) {
        endRun(code);
    } else {
        activation.accumulator = kNotANumber;
    }
    return status;
}

// A run cut off by the stop flag stays marked as running, at the position it
// had reached. Activations unwind from the innermost, whose position a
// recursive code object keeps.
void Evaluator::markCutOff(Activation& activation)
{
    OPDATA& code = *activation.frame.code;
    runState(code.activations).fetch_add(1, std::memory_order_relaxed);
    if (activation.cutPos < 0)
        return;
    if (std::find(m_cutOffCodes.begin(), m_cutOffCodes.end(), &code) != m_cutOffCodes.end())
        return;
    m_cutOffCodes.push_back(&code);
    runState(code.curPos).store(activation.cutPos, std::memory_order_relaxed);
}

EvalStatus Evaluator::stopAt(Activation& activation, int position)
{
    if (activation.cutPos < 0)
        activation.cutPos = position;
    return EvalStatus::Stopped;
}

EvalStatus Evaluator::EvaluateRange(Activation& activation, int first, int last, double& result)
{
    const OPDATA& code = *activation.frame.code;
    const int segmentCount = code.nSegments;
    int k = static_cast<int>(std::upper_bound(code.segEnd.begin(), code.segEnd.begin() + segmentCount, first) -
                             code.segEnd.begin());
    EvalStatus status = stopRequested() ? stopAt(activation, first) : EvalStatus::Done;
    for (int pc = first; pc <= last && status == EvalStatus::Done;) {
        // To the end of the segment (where the walk wraps round) or of the range.
        const bool wraps = k < segmentCount && code.segEnd[k] > pc;
        const int end = wraps ? std::min(code.segEnd[k], last + 1) : last + 1;
        status = runInstructions(activation, pc, end);
        pc = end;
        if (status == EvalStatus::Done && wraps && pc == code.segEnd[k]) {
            int left = k;
            pc = code.segJumpPc[left];
            k = code.segJumpSeg[left];
            if (stopRequested())
                status = stopAt(activation, end - 1);
        }
    }
    if (status == EvalStatus::Returned)
        status = EvalStatus::Done;
    result = status == EvalStatus::Done ? activation.accumulator : kNotANumber;
    return status;
}

// The opcode ranges of the user's objects need the project's counts of
// subroutines and library functions: counted once per activation, at the
// first instruction that names such an object.
const NESTSTATE& Evaluator::objectRanges(Activation& activation)
{
    NESTSTATE& state = activation.state;
    if (state.firstLibraryCode < 0) {
        state.firstLibraryCode = state.firstSubroutineCode + m_environment.subroutineCount();
        state.firstArrayCode = state.firstLibraryCode + m_environment.dllFunctionCount();
    }
    return state;
}

EvalStatus Evaluator::executeObject(Activation& activation, int position, int opcode)
{
    if (opcode < kFirstUserCode)
        return executeBuiltIn(activation, position, opcode);
    const NESTSTATE& state = objectRanges(activation);
    if (opcode < state.firstSubroutineCode)
        return executeFormal(activation, position, opcode - kFirstUserCode);
    if (opcode < state.firstLibraryCode)
        return callSubroutine(activation, position, opcode - state.firstSubroutineCode);
    if (opcode < state.firstArrayCode)
        return callDll(activation, position, opcode - state.firstLibraryCode, false);
    return accessArray(activation, position, opcode - state.firstArrayCode, nullptr);
}

// A built-in by opcode: directly, or through a formal parameter bound to it.
EvalStatus Evaluator::executeBuiltIn(Activation& activation, int position, int opcode)
{
    const Instruction& instruction = activation.frame.code->instructions[position];
    if (opcode < 0 || opcode >= kBuiltInCount) {
        RecordBuiltinError(0, position, activation.frame, std::clamp(opcode, 0, kBuiltInCount - 1));
        return EvalStatus::Error;
    }
    if (opcode < kRoutineCount) {
        activation.values[instruction.resultSlot] = m_routines[opcode](activation.args + instruction.argStart);
        return finishValue(activation, position, opcode);
    }
    if (opcode == OpReturn) {
        activation.accumulator = instruction.argCount > 0 ? *activation.args[instruction.argStart] : kNotANumber;
        return EvalStatus::Returned;
    }
    EvalStatus status;
    if (opcode == OpLoc) {
        status = executeLoc(activation, position);
    } else if (isNestedBuiltIn(opcode)) {
        NESTSTATE& state = activation.state;
        if (state.level >= kMaxNestedBuiltIns - 1) {
            RecordRuntimeError(position, activation.frame, ErrorNesting);
            return EvalStatus::Error;
        }
        ++state.level;
        status = specialHandlers()[opcode - kFirstSpecialBuiltIn](*this, activation, opcode, position);
        --state.level;
    } else {
        status = specialHandlers()[opcode - kFirstSpecialBuiltIn](*this, activation, opcode, position);
    }
    if (status != EvalStatus::Done)
        return status;
    return finishValue(activation, position, opcode);
}

EvalStatus Evaluator::finishValue(Activation& activation, int position, int opcode)
{
    const Instruction& instruction = activation.frame.code->instructions[position];
    double value = activation.values[instruction.resultSlot];
    activation.accumulator = value;
    if (instruction.storeFlag)
        return storeIntoTarget(activation, position);
    if (opcode == OpEquality)
        assign(activation, instruction, value);
    return EvalStatus::Done;
}

void Evaluator::assign(Activation& activation, const Instruction& instruction, double value)
{
    double* target = activation.args[instruction.argStart];
    *target = value;
    if (activation.state.formalCount != 0)
        assignFormal(activation, target, value);
}

// An assignment to a formal parameter's slot also writes through the binding.
void Evaluator::assignFormal(Activation& activation, const double* target, double value)
{
    int formals = activation.state.formalCount;
    auto slot = (reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(activation.values)) /
        static_cast<std::intptr_t>(sizeof(double));
    if (slot >= kFirstFormalSlot && slot < kFirstFormalSlot + formals)
        writeThroughFormal(activation, static_cast<int>(slot - kFirstFormalSlot), value);
}

// An assigned reference parameter writes the caller's variable at once; when
// that variable is itself a reference parameter of the caller, on up.
void Evaluator::writeThroughFormal(Activation& activation, int formal, double value)
{
    Activation* current = &activation;
    while (current->state.formals[formal].kind == RefVariable) {
        double* reference = current->state.formals[formal].reference;
        if (!reference)
            return;
        *reference = value;
        Activation* caller = current->caller;
        if (!caller || caller->state.formalCount == 0)
            return;
        auto slot = (reinterpret_cast<std::intptr_t>(reference) - reinterpret_cast<std::intptr_t>(caller->values)) /
            static_cast<std::intptr_t>(sizeof(double));
        if (slot < kFirstFormalSlot || slot >= kFirstFormalSlot + caller->state.formalCount)
            return;
        formal = static_cast<int>(slot - kFirstFormalSlot);
        current = caller;
    }
}

} // namespace formula
