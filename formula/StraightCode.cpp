#include "formula/StraightCode.h"

#include "formula/NumericRoutines.h"
#include "formula/OpData.h"
#include "formula/Opcodes.h"
#include "formula/PowerRoutine.h"

namespace formula {

namespace {

// The opcodes 14-18 have no routine; the dispatch loop gives NaN for them.
double noRoutine(const double* const*)
{
    return kNotANumber;
}

StraightStep::Kind operatorKind(int opcode)
{
    switch (opcode) {
    case OpAdd: return StraightStep::Kind::Add;
    case OpSubtract: return StraightStep::Kind::Subtract;
    case OpMultiply: return StraightStep::Kind::Multiply;
    case OpDivide: return StraightStep::Kind::Divide;
    default: return StraightStep::Kind::Power;
    }
}

} // namespace

std::vector<StraightStep> ResolveStraightCode(const OPDATA& code, const std::function<bool(int slot)>& isConstant)
{
    std::vector<StraightStep> steps;
    steps.reserve(code.instructions.size());
    const double* last = nullptr; // what the step before wrote last
    const double* const x = code.values + SysX;
    bool xAssigned = false;
    const auto source = [&](const double* address) {
        if (address && address == last)
            return StraightStep::Source::Last;
        return address == x && !xAssigned ? StraightStep::Source::X : StraightStep::Source::Address;
    };
    for (const Instruction& instruction : code.instructions) {
        double* const* const a = code.argPtrs.data() + instruction.argStart;
        const int opcode = instruction.opcode;
        StraightStep step;
        step.result = code.values + instruction.resultSlot;
        switch (opcode) {
        case OpAdd:
        case OpSubtract:
        case OpMultiply:
        case OpDivide:
        case OpPower:
            step.kind = operatorKind(opcode);
            step.first = a[0];
            step.second = a[1];
            if (opcode == OpPower && isConstant(code.argSlots[static_cast<std::size_t>(instruction.argStart) + 1])) {
                if (HasPowerShortcut() && (*a[1] == 2.0 || *a[1] == 3.0)) {
                    step.kind = *a[1] == 2.0 ? StraightStep::Kind::Square : StraightStep::Kind::Cube;
                    step.second = nullptr;
                }
            }
            break;
        case OpEquality:
            step.kind = StraightStep::Kind::Assign;
            step.second = a[1];
            step.target = a[0];
            break;
        default:
            step.function = unaryFunction(opcode);
            if (step.function) {
                step.kind = StraightStep::Kind::Function;
                step.first = a[0];
            } else {
                step.kind = StraightStep::Kind::Routine;
                const MathRoutine routine = mathRoutine(opcode);
                step.routine = routine ? routine : &noRoutine;
                step.argStart = instruction.argStart;
            }
            break;
        }
        step.firstSource = source(step.first);
        step.secondSource = source(step.second);
        last = step.kind == StraightStep::Kind::Assign ? step.target : step.result;
        xAssigned = xAssigned || step.result == x || step.target == x;
        steps.push_back(step);
    }
    return steps;
}

} // namespace formula
