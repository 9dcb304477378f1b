// Planning and running a curve in blocks of points (see CurveBlocks.h for
// which code qualifies and why every point stays bit for bit).

#include "formula/CurveBlocks.h"

#include "formula/CurveInvariants.h"
#include "formula/Operators.h"
#include "formula/PowerRoutine.h"

#include <algorithm>
#include <cmath>

namespace formula {

namespace {

bool runsPerLane(const Instruction& instruction)
{
    const int opcode = instruction.opcode;
    if (opcode < 0 || opcode >= kRoutineCount)
        return false;
    if (opcode >= kOperatorCount && opcode < kFirstBuiltInFunction)
        return false; // no routine
    if (IsVolatileBuiltIn(opcode) || instruction.storeFlag || instruction.targetFlag)
        return false;
    return instruction.argCount == builtInArgumentCount(opcode);
}

} // namespace

bool CurveBlocks::Plan(const Activation& activation, const FormulaGraph* graph)
{
    const OPDATA& code = *activation.frame.code;
    m_steps.clear();
    m_writeBacks.clear();
    m_sources.clear();
    m_constants.clear();
    if ((graph && graph->timeGraph) || !code.fxUsed.empty() || !code.fcUsed.empty() ||
        activation.state.formalCount != 0 || !RunsOnceThrough(code))
        return false;

    double* const values = activation.values;
    m_laneCount = kXLanes + 1;
    m_sources[values + SysX] = Source{kXLanes, false};
    std::int32_t result = -1;
    const Instruction* const stream = activation.instructions;
    for (int position = 0; position < code.nInstr;) {
        const Instruction& instruction = stream[position];
        if (instruction.opcode == kOpSkipInvariants) {
            // The accumulator takes the run's last value, as in the dispatch loop.
            const int end = std::min<int>(instruction.innerStart, code.nInstr);
            result = readFrom(values + stream[end - 1].resultSlot);
            position = end;
            continue;
        }
        if (!planInstruction(instruction, activation.args + instruction.argStart, values))
            return false;
        result = m_sources[values + instruction.resultSlot].lanes;
        ++position;
    }
    // With no instruction the value is the accumulator's start, T.
    m_resultLanes = result >= 0 ? result : readFrom(values + SysT);

    m_computed.assign(static_cast<std::size_t>(m_laneCount), 0);
    for (const Step& step : m_steps)
        m_computed[step.output] = 1;
    for (const auto& [address, source] : m_sources)
        if (!source.constant)
            m_writeBacks.push_back(WriteBack{address, source.lanes, computed(source.lanes)});
    m_lanes.resize(static_cast<std::size_t>(m_laneCount) * kBlockSize);
    for (const auto& [index, value] : m_constants)
        std::fill_n(m_lanes.data() + static_cast<std::size_t>(index) * kBlockSize, kBlockSize, value);
    return true;
}

// An instruction reads its arguments, then writes its result slot (and an
// assignment its target). An assignment needs no step: the slots it writes
// take the lanes of its value.
bool CurveBlocks::planInstruction(const Instruction& instruction, double* const* args, double* values)
{
    if (!runsPerLane(instruction))
        return false;
    double* const resultAddress = values + instruction.resultSlot;
    if (instruction.opcode == OpEquality) {
        const std::int32_t value = readFrom(args[1]);
        return writeTo(resultAddress, value, values) && writeTo(args[0], value, values);
    }
    Step step;
    step.opcode = instruction.opcode;
    for (int k = 0; k < instruction.argCount; ++k)
        step.inputs[k] = readFrom(args[k]);
    for (int k = instruction.argCount; k < static_cast<int>(step.inputs.size()); ++k)
        step.inputs[k] = step.inputs[0];
    if (step.opcode == OpPower && m_sources[args[1]].constant) {
        step.constantExponent = true;
        step.exponent = *args[1];
    }
    step.unary = unaryFunction(step.opcode);
    step.output = m_laneCount++;
    m_steps.push_back(step);
    return writeTo(resultAddress, step.output, values);
}

// The lanes a read sees: those of the slot's last write in this pass, or
// (never written so far) its value now, the same at every point.
std::int32_t CurveBlocks::readFrom(double* address)
{
    auto [at, added] = m_sources.try_emplace(address);
    if (added) {
        at->second = Source{m_laneCount++, true};
        m_constants.emplace_back(at->second.lanes, *address);
    }
    return at->second.lanes;
}

// False where a block cannot give the slot the value it has at each point:
// the system variables are bound per point, and a slot read before this
// write carries its value from one point to the next.
bool CurveBlocks::writeTo(double* address, std::int32_t lanes, const double* values)
{
    if (address >= values && address < values + kSystemVariableCount)
        return false;
    auto [at, added] = m_sources.try_emplace(address);
    if (!added && at->second.constant)
        return false;
    at->second = Source{lanes, false};
    return true;
}

namespace {

// An operator over all lanes of a block, also those past the block's points
// (they hold leftovers that nothing reads): a loop of fixed length over
// lanes that do not overlap, which the compiler runs as vectors.
template <int opcode> void eachLane(const double* __restrict a, const double* __restrict b, double* __restrict out)
{
    for (std::size_t i = 0; i < CurveBlocks::kBlockSize; ++i)
        out[i] = applyOperator<opcode>(a[i], b[i]);
}

} // namespace

// Only computed lanes can hold a NaN other than the point-by-point run's.
bool CurveBlocks::leavesNaN(const double* xs, std::size_t count) const
{
    if (computed(m_resultLanes)) {
        const double* const result = lanes(m_resultLanes, xs);
        for (std::size_t i = 0; i < count; ++i)
            if (std::isnan(result[i]))
                return true;
    }
    for (const WriteBack& writeBack : m_writeBacks)
        if (writeBack.computed && std::isnan(lanes(writeBack.lanes, xs)[count - 1]))
            return true;
    return false;
}

bool CurveBlocks::Run(const double* xs, double* out, std::size_t count)
{
    // A short block's abscissas go to the spare lanes 0, so that every lane
    // an operator reads lies in the lane table.
    if (count < kBlockSize) {
        std::copy_n(xs, count, m_lanes.data());
        xs = m_lanes.data();
    }
    const MathRoutineTable& routines = mathRoutineTable();
    for (const Step& step : m_steps) {
        double* const o = m_lanes.data() + static_cast<std::size_t>(step.output) * kBlockSize;
        const double* const a = lanes(step.inputs[0], xs);
        const double* const b = lanes(step.inputs[1], xs);
        switch (step.opcode) {
        case OpAdd: eachLane<OpAdd>(a, b, o); break;
        case OpSubtract: eachLane<OpSubtract>(a, b, o); break;
        case OpDivide: eachLane<OpDivide>(a, b, o); break;
        case OpMultiply: eachLane<OpMultiply>(a, b, o); break;
        case OpPower:
            if (step.constantExponent) {
                PowerOfBlock(a, step.exponent, o, count);
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    o[i] = Power(a[i], b[i]);
            }
            break;
        default: {
            if (step.unary) {
                for (std::size_t i = 0; i < count; ++i)
                    o[i] = step.unary(a[i]);
                break;
            }
            const double* const c = lanes(step.inputs[2], xs);
            const MathRoutine routine = routines[step.opcode];
            for (std::size_t i = 0; i < count; ++i) {
                const double* const arguments[3] = {a + i, b + i, c + i};
                o[i] = routine(arguments);
            }
        }
        }
    }
    if (leavesNaN(xs, count))
        return false;
    for (const WriteBack& writeBack : m_writeBacks)
        *writeBack.address = lanes(writeBack.lanes, xs)[count - 1];
    // Last, as `out` may be the abscissas themselves.
    const double* const result = lanes(m_resultLanes, xs);
    if (result != out)
        std::copy_n(result, count, out);
    return true;
}

} // namespace formula
