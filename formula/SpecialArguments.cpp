/*
 * Turns the running instruction into what a handler works with: argument addresses, a result slot,
 * error records and runs of array elements. A nested built-in calls evaluateInner once per point,
 * which stores the variable, runs the inner instructions and picks up their value. An array
 * built-in goes in two steps: ReadArrayArgument decodes the reference word, then ResolveElementRun
 * turns the part it names into an address and a byte step, so the second needs what the first
 * filled in.
 */
#include "formula/SpecialArguments.h"

#include "formula/ArrayElementTypes.h"
#include "formula/ArrayHandle.h"
#include "formula/NumericRoutines.h"
#include "formula/RuntimeErrors.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace formula::special {

double* Call::argument(int n) const
{
    const Instruction& ins = instruction();
    // With argCount 4, written argument 1 of a nested built-in is entry 3 and argument 4 is entry
    // 0; for the others argument 1 is entry 0.
    const int entry = isNestedBuiltIn(opcode) ? ins.argCount - n : n - 1;
    return activation.args[ins.argStart + entry];
}

bool Call::writable(int n) const
{
    const OPDATA& code = *activation.frame.code;
    const Instruction& ins = instruction();
    const int entry = isNestedBuiltIn(opcode) ? ins.argCount - n : n - 1;
    const int slot = code.argSlots[ins.argStart + entry];
    // A slot past the end of slotReadOnly has no flag to consult and counts as not writable, as do
    // the system variables.
    return slot >= kSystemVariableCount && slot < static_cast<int>(code.slotReadOnly.size()) &&
        !code.slotReadOnly[slot];
}

void Call::setResult(double value) const
{
    activation.values[instruction().resultSlot] = value;
}

EvalStatus Call::evaluateInner(double x, double& value) const
{
    // Tested before each inner evaluation, so a long loop over points ends even when the inner
    // range holds no instruction.
    if (evaluator.stopRequested())
        return EvalStatus::Stopped;
    // As an assignment: a subroutine's reference parameter passes the value
    // on to its caller's variable.
    evaluator.storeVariable(activation, argument(2), x);
    double ignored = 0;
    // The range stops one instruction before the built-in; including `position` would run the
    // built-in inside itself.
    EvalStatus status = evaluator.EvaluateRange(activation, instruction().innerStart, position - 1, ignored);
    // The inner expression's value is in its own argument slot, also when it
    // compiled to no instruction at all (a name or a constant).
    value = status == EvalStatus::Done ? *argument(1) : kNotANumber;
    return status;
}

void Call::reportAndContinue(int detail) const
{
    RecordBuiltinError(detail, position, activation.frame, opcode);
    std::atomic_ref<std::int32_t>(activation.frame.code->curPos).store(position, std::memory_order_relaxed);
}

EvalStatus Call::fail(int detail) const
{
    setResult(kNotANumber);
    RecordBuiltinError(detail, position, activation.frame, opcode);
    return EvalStatus::Error;
}

EvalStatus Call::failArray(int detail, int arrayNumber) const
{
    setResult(kNotANumber);
    RecordArrayError(detail, position, activation.frame, arrayNumber);
    return EvalStatus::Error;
}

void Call::setSystemValue(int slot, double value) const
{
    activation.values[slot] = value;
    if (double* shared = evaluator.environment().systemValues())
        shared[slot] = value;
}

std::int32_t RoundHalfUp(double value)
{
    // Halves go up on both sides: 2.5 gives 3 and -2.5 gives -2. Truncation also makes -1.6 (then
    // -1.1) give -1.
    return TruncateToInt32(value + 0.5);
}

bool IsFloatingType(std::int32_t type)
{
    return type == ElementDouble || type == ElementFloat;
}

bool ReadArrayArgument(const Call& call, int n, ArrayArgument& out)
{
    const Activation& activation = call.activation;
    double* address = call.argument(n);
    const int slotCount = activation.frame.code->nSlots;
    auto at = reinterpret_cast<std::uintptr_t>(address);
    auto begin = reinterpret_cast<std::uintptr_t>(activation.values);
    auto end = reinterpret_cast<std::uintptr_t>(activation.values + slotCount);
    // The reference word lies slotCount entries after its slot, so only an address inside the slot
    // table has one. The comparison uses integers because the order of unrelated pointers is
    // unspecified.
    if (at < begin || at >= end)
        return false;
    out.word = readRefWord(address + slotCount);
    if (out.word.kind() != RefArray)
        return false;
    EvalEnvironment& environment = call.evaluator.environment();
    out.number = out.word.objectIndex;
    if (out.number >= environment.userArrayCount() + kBuiltInArrayCount)
        return false;
    out.array = environment.array(out.number);
    if (!SlotValueToPosition(*address, out.position))
        out.position = 0;
    // Set before the array is looked at: a missing array still returns true, with length 0, so
    // callers must test `array` themselves.
    out.length = 0;
    out.elementType = ElementDouble;
    if (!out.array || out.array->dimensionCount < 1)
        return true;
    const ARRAYDATA& array = *out.array;
    out.elementType = array.elementType;
    if (IsRaggedBuiltInArray(array.builtInNumber)) {
        // For a ragged array the offset field holds length and type: 9 means 4 float elements, 8
        // means 4 doubles.
        const auto offset = static_cast<std::uint32_t>(out.word.elementOffset);
        out.length = offset >> 1;
        out.elementType = (offset & 1u) ? ElementFloat : ElementDouble;
        return true;
    }
    // An extent of 10 referenced from element 3 leaves 7; an offset past the end leaves 0.
    const std::int64_t extent = array.extents[array.dimensionCount - 1];
    out.length = std::max<std::int64_t>(extent - out.word.elementOffset, 0);
    return true;
}

double ElementRun::get(std::int64_t k) const
{
    return GetTypedValue(base + k * stepBytes, type);
}

void ElementRun::set(std::int64_t k, double value) const
{
    SetTypedValue(value, base + k * stepBytes, type);
}

int ResolveElementRun(const ArrayArgument& argument, std::int64_t count, ElementRun& run)
{
    run = ElementRun{};
    run.type = argument.elementType;
    // Comes before the count test, so an unallocated array is an error even for an empty run. An
    // allocated one with count 0 succeeds with a null base.
    if (!argument.array || !argument.array->data)
        return ArrayNotAllocated;
    if (count <= 0)
        return 0;
    const ARRAYDATA& array = *argument.array;
    const std::int64_t step = ArrayDimensionStep(array, array.dimensionCount - 1);
    const auto size = static_cast<std::int64_t>(GetElementSize(array.elementType));
    // The byte step comes from the stored type but get and set use the run's type, so both must
    // have the same size.
    if (size != static_cast<std::int64_t>(GetElementSize(run.type)))
        return kArrayIndexOutOfBounds;
    ArrayAccessOutcome reason = kArrayAccessOk;
    void* first = ResolveArrayPosition(array, argument.position, &reason);
    if (!first)
        return reason;
    void* last = ResolveArrayPosition(array, argument.position + (count - 1) * step, &reason);
    if (!last)
        return reason;
    // The part must be one run in memory (one leaf of a block tree).
    auto* base = static_cast<unsigned char*>(first);
    // Only the two ends are resolved; their distance shows whether one block holds them. Five
    // doubles with step 1 must end 32 bytes after the first.
    if (static_cast<unsigned char*>(last) != base + (count - 1) * step * size || size == 0)
        return kArrayIndexOutOfBounds;
    run.base = base;
    run.stepBytes = step * size;
    run.count = count;
    return 0;
}

} // namespace formula::special
