/*
 * Turns the instructions of compiled code into the list of steps a single evaluation runs.
 * ResolveStraightCode walks the instructions once, in order, carrying the address written last,
 * whether X has been assigned and the slots that depend on X; from these it settles where each
 * operand comes from and whether a step may keep its value. joinTails then folds some operators
 * into the step before them, and only after that is each step given its case number, since kind,
 * sources and tail all enter into it. An End step closes the list.
 */
#include "formula/StraightCode.h"

#include "formula/NumericRoutines.h"
#include "formula/OpData.h"
#include "formula/Opcodes.h"
#include "formula/PowerRoutine.h"

#include <algorithm>

namespace formula {

namespace {

// The opcodes 14-18 have no routine; the dispatch loop gives NaN for them.
double noRoutine(const double* const*)
{
    return kNotANumber;
}

// Called only for the five operator opcodes, so the default stands for OpPower alone.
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

// The kind that keeps its value, for a function or power.
StraightStep::Kind keptKind(StraightStep::Kind kind)
{
    // The four arithmetic operators, Assign and Routine have no keeping variant and pass through
    // unchanged, even when their operands do not depend on X.
    switch (kind) {
    case StraightStep::Kind::Power: return StraightStep::Kind::PowerKept;
    case StraightStep::Kind::Square: return StraightStep::Kind::SquareKept;
    case StraightStep::Kind::Cube: return StraightStep::Kind::CubeKept;
    case StraightStep::Kind::Function: return StraightStep::Kind::FunctionKept;
    default: return kind;
    }
}

// The slots whose value in a run depends on X: X itself, and what a step
// writes from such a slot. A variable read before the run assigns it counts
// as independent (its value may still change; that only costs the step its
// kept value).
class XDependence {
public:
    explicit XDependence(const double* x)
        : m_slots{x}
    {
    }
    bool Depends(const double* slot) const
    {
        // A null slot is an operand the step does not use, and so never makes it depend on X.
        return slot && std::find(m_slots.begin(), m_slots.end(), slot) != m_slots.end();
    }
    void Write(const double* slot, bool depends)
    {
        const auto at = std::find(m_slots.begin(), m_slots.end(), slot);
        // A slot overwritten with an independent value leaves the set, X included: after X is
        // assigned a written number, later steps that read X count as independent.
        if (depends && at == m_slots.end())
            m_slots.push_back(slot);
        else if (!depends && at != m_slots.end())
            m_slots.erase(at);
    }

private:
    std::vector<const double*> m_slots;
};

// The tail that takes on `next`, an operator that reads the value the step
// before left and an address, or None.
StraightStep::Tail tailOf(const StraightStep& next)
{
    using enum StraightStep::Tail;
    using Source = StraightStep::Source;
    // Exactly one operand must be the value just left and the other an address. An operator that
    // reads that value twice, or reads the bound X, stays a step of its own.
    const bool valueFirst = next.firstSource == Source::Last && next.secondSource == Source::Address;
    const bool addressFirst = next.firstSource == Source::Address && next.secondSource == Source::Last;
    if (!valueFirst && !addressFirst)
        return None;
    // The order of the operands is kept: for A - sin(X) the function's value comes second, which
    // gives SubtractFromAddress, while sin(X) - A gives SubtractAddress.
    switch (next.kind) {
    case StraightStep::Kind::Add: return valueFirst ? AddAddress : AddToAddress;
    case StraightStep::Kind::Subtract: return valueFirst ? SubtractAddress : SubtractFromAddress;
    case StraightStep::Kind::Multiply: return valueFirst ? MultiplyByAddress : MultiplyAddressBy;
    case StraightStep::Kind::Divide: return valueFirst ? DivideByAddress : DivideAddressBy;
    default: return None;
    }
}

// Power and the keeping kinds are left out because the list of cases has them without a tail only.
bool takesTail(StraightStep::Kind kind)
{
    return kind == StraightStep::Kind::Function || kind == StraightStep::Kind::Square ||
        kind == StraightStep::Kind::Cube;
}

// Lets each function or power of 2 or 3 take on the operator after it where
// it can (StraightStep::Tail).
void joinTails(std::vector<StraightStep>& steps)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < steps.size(); ++i, ++kept) {
        // Compacts in place: kept never passes i, so the step read next has not been overwritten
        // yet.
        StraightStep& step = steps[kept] = steps[i];
        if (i + 1 == steps.size() || !takesTail(step.kind))
            continue;
        const StraightStep& next = steps[i + 1];
        step.tail = tailOf(next);
        if (step.tail == StraightStep::Tail::None)
            continue;
        step.tailOperand = next.firstSource == StraightStep::Source::Address ? next.first : next.second;
        step.tailResult = next.result;
        // Skips the operator just taken on. For sin(X) * A + B the multiplication joins the
        // function, and the addition stays a separate step whose Last operand is now the tail's
        // result.
        ++i;
    }
    steps.resize(kept);
}

} // namespace

std::vector<StraightStep> ResolveStraightCode(const OPDATA& code, const std::function<bool(int slot)>& isConstant)
{
    std::vector<StraightStep> steps;
    steps.reserve(code.instructions.size() + 1);
    // Null until a step has written, so the first step never has a Last operand.
    const double* last = nullptr; // what the step before wrote last
    const double* const x = code.values + SysX;
    bool xAssigned = false;
    XDependence dependence(x);
    const auto source = [&](const double* address) {
        // Tested before X, so that a step right after an assignment to X takes the new value as
        // Last. Unused null operands fall through to Address, as the list of cases expects.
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
            // Only a written number may fix the kind here, since a variable that holds 2 now may
            // hold something else in a later run. With the shortcut present, X^2 becomes Square
            // and drops its second operand; X^2.5 stays Power.
            if (opcode == OpPower && isConstant(code.argSlots[static_cast<std::size_t>(instruction.argStart) + 1])) {
                if (HasPowerShortcut() && (*a[1] == 2.0 || *a[1] == 3.0)) {
                    step.kind = *a[1] == 2.0 ? StraightStep::Kind::Square : StraightStep::Kind::Cube;
                    step.second = nullptr;
                }
            }
            break;
        case OpEquality:
            // The first operand stays null, so its source is Address, as in each Assign case.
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
        bool dependsOnX = dependence.Depends(step.first) || dependence.Depends(step.second);
        // A Routine leaves first and second null, so its dependence has to be gathered from its
        // whole argument list.
        for (int k = 0; step.kind == StraightStep::Kind::Routine && k < instruction.argCount; ++k)
            dependsOnX = dependsOnX || dependence.Depends(a[k]);
        if (!dependsOnX)
            step.kind = keptKind(step.kind);
        // Recorded only after the operands were tested, because a step may write a slot that it
        // also reads.
        dependence.Write(step.result, dependsOnX);
        if (step.target)
            dependence.Write(step.target, dependsOnX);
        // After an assignment the next step finds the value under the variable's address, not
        // under the instruction's result slot.
        last = step.kind == StraightStep::Kind::Assign ? step.target : step.result;
        // Set after this step's sources are settled: in X = X + 1 the addition still reads the
        // bound X, and later reads take the slot's new value.
        xAssigned = xAssigned || step.result == x || step.target == x;
        steps.push_back(step);
    }
    // Runs after the keeping kinds are settled, which take no tail, and before the numbering,
    // which depends on the tail.
    joinTails(steps);
    for (StraightStep& step : steps)
        step.runCase = StepCase(step.kind, step.firstSource, step.secondSource, step.tail);
    StraightStep end;
    end.kind = StraightStep::Kind::End;
    end.runCase = StepCase(end.kind, end.firstSource, end.secondSource);
    steps.push_back(end);
    return steps;
}

} // namespace formula
