// Subroutine calls, the binding of formal parameters, instructions that name
// a formal parameter, user library calls and loc.

#include "formula/ArrayHandle.h"
#include "formula/Evaluator.h"
#include "formula/RuntimeErrors.h"

#include <cmath>
#include <cstdint>

namespace formula {

namespace {

// The companion slot of an argument address, null when the address is not a
// slot of the value table (only slots carry reference words).
double* companionOf(const Activation& activation, double* address)
{
    // The value table belongs to the running code, so its bounds come from activation.values and
    // the nSlots of that code.
    const OPDATA& code = *activation.frame.code;
    // Compared as integers, since an argument may lie outside the table and ordering pointers into
    // different arrays has no specified result in C++.
    auto at = reinterpret_cast<std::uintptr_t>(address);
    auto begin = reinterpret_cast<std::uintptr_t>(activation.values);
    auto end = reinterpret_cast<std::uintptr_t>(activation.values + code.nSlots);
    if (at < begin || at >= end)
        return nullptr;
    // The companions follow the slots in the same order. With nSlots = 40, slot 7 has its
    // companion at index 47.
    return address + code.nSlots;
}

// Cuts toward zero, so 2.9 gives 2 and -0.5 gives 0. The range test is negated so that NaN, which
// fails both comparisons, gives -1 as well; converting it or an out-of-range value to int would be
// undefined.
int integerOf(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return -1;
    return static_cast<int>(value);
}

} // namespace

// Turns what callSubroutine left in the callee's frame into formals. Each value goes to slot
// kFirstFormalSlot + i, and state.formals[i] records what the name stands for, which executeFormal
// and loc with mode 0 read later.
void Evaluator::bindFormals(Activation& callee)
{
    EVALFRAME& frame = callee.frame;
    NESTSTATE& state = callee.state;
    SubroutineEntry entry = m_environment.subroutine(frame.subroutineIndex);
    int count = entry.arguments ? entry.arguments->formalCount() : 0;
    state.formalCount = count;
    double* values = callee.values;
    const int slotCount = frame.code->nSlots;
    for (int i = 0; i < count; ++i) {
        FORMALDATA& formal = state.formals[i];
        formal = FORMALDATA{};
        double* slot = values + kFirstFormalSlot + i;
        std::uint8_t signature = entry.arguments->signatures[i];
        // The address is also null when companionOf found that the argument is no slot. Such an
        // argument carries no reference word, so it is bound by its value alone.
        if (signature == kFormalValue || !frame.argAddresses[i]) {
            formal.kind = signature == kFormalReference ? RefVariable : RefValue;
            *slot = frame.argValues[i];
            continue;
        }
        if (signature == kFormalReference) {
            formal.kind = RefVariable;
            // The slot gets the variable's value as it stands now, while the formal keeps the
            // address, which loc hands out.
            formal.reference = frame.argAddresses[i];
            *slot = *formal.reference;
            continue;
        }
        *slot = frame.argValues[i];
        // With this signature argAddresses[i] is the caller's companion slot, not the argument
        // itself. The word is copied beside the callee's own slot, so loc and further calls find
        // it there too.
        REFWORD word = readRefWord(frame.argAddresses[i]);
        writeRefWord(slot + slotCount, word);
        formal.kind = static_cast<std::int8_t>(word.kind());
        formal.objectIndex = word.objectIndex;
        if (formal.kind != RefArray)
            continue;
        const ARRAYDATA* array = m_environment.array(word.objectIndex);
        if (!array)
            continue;
        int offset = word.dimensionOffset();
        formal.dimensionOffset = static_cast<std::uint16_t>(offset);
        // A value that denotes no position counts as position 0.
        if (!SlotValueToPosition(frame.argValues[i], formal.position))
            formal.position = 0;
        formal.elementOffset = word.elementOffset;
        int fixed = offset;
        // For a ragged array both numbers are packed. The low two bits of the offset are the count
        // of fixed dimensions, and the element offset is doubled, its low bit marking
        // RefFloatArray when two dimensions are fixed. Offset 2 with element offset 13 gives fixed
        // = 2, elementOffset = 6 and RefFloatArray.
        if (IsRaggedBuiltInArray(array->builtInNumber)) {
            fixed = offset & 3;
            bool odd = (static_cast<std::uint32_t>(word.elementOffset) & 1u) != 0;
            formal.elementOffset = static_cast<std::int32_t>(static_cast<std::uint32_t>(word.elementOffset) >> 1);
            if (fixed == 2 && odd)
                formal.kind = RefFloatArray;
            formal.firstExtent = formal.elementOffset;
        } else if (fixed < array->dimensionCount) {
            // What remains of the first free dimension behind the start of the handle: extent 20
            // and element offset 5 leave 15. With no dimension free, firstExtent keeps its initial
            // value, as extents[fixed] would be past the array's dimensions.
            formal.firstExtent = static_cast<std::int32_t>(array->extents[fixed]) - formal.elementOffset;
        }
        formal.dimensionsLeft = array->dimensionCount - fixed;
    }
}

// Dispatches on the kind that bindFormals stored, with objectIndex as the number of the function
// or array. Array access also gets the formal itself, because its offsets and extents describe the
// part that was passed.
EvalStatus Evaluator::executeFormal(Activation& activation, int position, int formalIndex)
{
    const FORMALDATA& formal = activation.state.formals[formalIndex];
    switch (formal.kind) {
    case RefBuiltIn: return executeBuiltIn(activation, position, formal.objectIndex);
    case RefSubroutine: return callSubroutine(activation, position, formal.objectIndex);
    case RefDll: return callDll(activation, position, formal.objectIndex, true);
    case RefArray:
    case RefFloatArray: return accessArray(activation, position, formal.objectIndex, &formal);
    default: {
        // Not bound to an array or a function (a subroutine run without a
        // caller): no value.
        const Instruction& instruction = activation.frame.code->instructions[position];
        activation.values[instruction.resultSlot] = kNotANumber;
        return finishValue(activation, position, -1);
    }
    }
}

// Pushes an activation, fills its frame, runs it and takes its accumulator as the result. An error
// inside the callee is recorded for the caller's code, but this instruction still stores its
// result and goes on; only a stop or too deep a nesting ends it early.
EvalStatus Evaluator::callSubroutine(Activation& activation, int position, int subroutine)
{
    const Instruction& instruction = activation.frame.code->instructions[position];
    OPDATA& callerCode = *activation.frame.code;
    SubroutineEntry entry = m_environment.subroutine(subroutine);
    double result = kNotANumber;
    // Without code, a value table and exactly nInstr instructions nothing is run, and the result
    // stays NaN.
    if (entry.code && entry.code->values && static_cast<int>(entry.code->instructions.size()) == entry.code->nInstr) {
        Activation& callee = pushActivation();
        callee.caller = &activation;
        EVALFRAME& frame = callee.frame;
        frame.subroutineIndex = subroutine;
        frame.equation = entry.equation;
        frame.code = entry.code;
        frame.callerCode = &callerCode;
        // The smaller count keeps both the signatures and the instruction's arguments within
        // bounds: 3 formals and 2 arguments pass 2.
        int count = entry.arguments ? std::min(entry.arguments->formalCount(), instruction.argCount) : 0;
        for (int j = 0; j < count; ++j) {
            double* argument = activation.args[instruction.argStart + j];
            std::uint8_t signature = entry.arguments->signatures[j];
            frame.argValues[j] = *argument;
            // A value formal gets no address, a reference formal the argument's own, and the
            // others the companion slot from which bindFormals reads the reference word.
            frame.argAddresses[j] = signature == kFormalValue ? nullptr
                : signature == kFormalReference               ? argument
                                                              : companionOf(activation, argument);
        }
        // Read before the call, so that errorLine is set only when this call brought the error in.
        // An error already present keeps its line.
        bool hadError = hasRuntimeError(callerCode);
        if (m_callDepth >= kMaxCallDepth) {
            // The call is not made; the calling activation ends as after an
            // error of its own, and its caller goes on with NaN.
            RecordRuntimeError(0, frame, ErrorCallDepth);
            if (!hadError)
                callerCode.errorLine = instruction.srcLine;
            popActivation();
            return EvalStatus::Error;
        }
        ++m_callDepth;
        // noteLibraryCall reads callPos from each caller, so it has to be set before the callee
        // runs.
        activation.callPos = position;
        EvalStatus status = runActivation(callee);
        --m_callDepth;
        // Taken before popActivation gives the callee up.
        result = callee.accumulator;
        popActivation();
        if (status == EvalStatus::Stopped)
            return status;
        if (hasRuntimeError(callerCode)) {
            if (!hadError)
                callerCode.errorLine = instruction.srcLine;
            // Hands the error one level further up when this activation is a subroutine itself. In
            // direct recursion both levels share one OPDATA, which already holds the error.
            OPDATA* above = activation.frame.callerCode;
            if (activation.frame.subroutineIndex >= 0 && above && above != &callerCode)
                CopyRuntimeError(callerCode, *above);
        }
    }
    activation.values[instruction.resultSlot] = result;
    activation.accumulator = result;
    if (instruction.storeFlag)
        return storeIntoTarget(activation, position);
    return EvalStatus::Done;
}

// Records the calls in progress, innermost first, for the time of a library
// call that may never come back.
void Evaluator::noteLibraryCall(const Activation& activation, int position)
{
    // The path is optional; a request without one records nothing.
    LibraryCallPath* path = m_request->libraryCall;
    if (!path)
        return;
    // Held only while the list is written, not during the library call, so the path stays readable
    // if that call hangs.
    std::lock_guard guard(path->lock);
    path->steps.clear();
    // The innermost entry takes the position of the library call itself; the callers' entries take
    // the callPos that callSubroutine set.
    path->steps.emplace_back(activation.frame.code, position);
    for (const Activation* caller = activation.caller; caller; caller = caller->caller)
        path->steps.emplace_back(caller->frame.code, caller->callPos);
}

EvalStatus Evaluator::callDll(Activation& activation, int position, int function, bool throughFormal)
{
    const Instruction& instruction = activation.frame.code->instructions[position];
    DllCallSite site;
    site.function = function;
    site.args = activation.args + instruction.argStart;
    site.argCount = instruction.argCount;
    site.throughFormal = throughFormal;
    site.code = activation.frame.code;
    site.position = position;
    site.values = activation.values;
    // Must come before the call, as nothing can be recorded once the library has control.
    noteLibraryCall(activation, position);
    DllCallOutcome outcome = m_environment.callDll(site);
    // Cleared before the outcome is examined, so a failed call leaves no path behind either.
    if (m_request->libraryCall) {
        std::lock_guard guard(m_request->libraryCall->lock);
        m_request->libraryCall->steps.clear();
    }
    // A failure puts NaN into the result slot and skips both the accumulator and the store into a
    // target.
    if (outcome.failed) {
        activation.values[instruction.resultSlot] = kNotANumber;
        RecordDllError(outcome.errorCode, position, activation.frame, function);
        return EvalStatus::Error;
    }
    activation.values[instruction.resultSlot] = outcome.value;
    activation.accumulator = outcome.value;
    if (instruction.storeFlag)
        return storeIntoTarget(activation, position);
    return EvalStatus::Done;
}

// loc: the address of a variable, or a reference word for an array or a
// function passed on by name. Function references carry the function's
// number as their value: the opcode + 1 for a built-in, 82 + its number + 1
// for a subroutine, and past the subroutines for a library function.
EvalStatus Evaluator::executeLoc(Activation& activation, int position)
{
    const Instruction& instruction = activation.frame.code->instructions[position];
    double* const* args = activation.args + instruction.argStart;
    double* result = activation.values + instruction.resultSlot;
    double* companion = result + activation.frame.code->nSlots;
    if (instruction.argCount < 2) {
        *result = kNotANumber;
        return EvalStatus::Done;
    }
    // The first argument selects the work: 1 gives an address, -1 copies a value with its
    // reference word, 0 resolves a formal by its number, and other modes serve as the kind of a
    // new reference to the object numbered by the second argument.
    int mode = integerOf(*args[0]);
    // The ranges follow one another. With 5 subroutines, subroutine 2 gives kFirstUserCode + 3 and
    // library function 2 gives kFirstUserCode + 8.
    auto functionNumber = [&](int kind, int number) {
        double value = number + 1;
        if (kind != RefBuiltIn)
            value += kFirstUserCode;
        if (kind == RefDll)
            value += m_environment.subroutineCount();
        return value;
    };
    if (mode == 1) {
        *result = addressToNumber(args[1]);
        return EvalStatus::Done;
    }
    if (mode == -1) {
        double* source = companionOf(activation, args[1]);
        *result = *args[1];
        if (source)
            writeRefWord(companion, readRefWord(source));
        return EvalStatus::Done;
    }
    int number = integerOf(*args[1]);
    if (mode == 0) {
        // integerOf gives -1 for NaN and out-of-range numbers, so they are refused here too.
        if (number < 0 || number >= activation.state.formalCount) {
            *result = kNotANumber;
            return EvalStatus::Done;
        }
        const FORMALDATA& formal = activation.state.formals[number];
        // The address kept by bindFormals is that of the caller's variable, not of the copy in the
        // callee's slot.
        if (formal.kind == RefVariable) {
            *result = addressToNumber(formal.reference);
            return EvalStatus::Done;
        }
        // Drops the sign that sets RefFloatArray apart from RefArray; the low bit of the element
        // offset carries that difference instead.
        int kind = std::abs(formal.kind);
        std::int32_t elementOffset = 0;
        if (kind == RefArray) {
            const ARRAYDATA* array = m_environment.array(formal.objectIndex);
            bool variable = array && IsRaggedBuiltInArray(array->builtInNumber);
            // Packs again what bindFormals unpacked: element offset 6 of a RefFloatArray becomes
            // 13.
            elementOffset =
                variable ? 2 * formal.elementOffset + (formal.kind == RefFloatArray ? 1 : 0) : formal.elementOffset;
            *result = activation.values[kFirstFormalSlot + number];
        } else {
            *result = functionNumber(kind, formal.objectIndex);
        }
        writeRefWord(
            companion,
            REFWORD::make(kind, formal.objectIndex, kind == RefArray ? formal.dimensionOffset : 0, elementOffset));
        return EvalStatus::Done;
    }
    std::int32_t elementOffset = 0;
    if (mode == RefArray) {
        // The whole array: position 0; the handle's array number travels in
        // the reference word.
        const ARRAYDATA* array = m_environment.array(number);
        *result = PositionToSlotValue(0);
        // Here the first extent travels as the element offset, doubled with the low bit clear. An
        // extent of 30 is sent as 60, and bindFormals halves it back to 30 for firstExtent.
        if (array && IsRaggedBuiltInArray(array->builtInNumber))
            elementOffset = 2 * static_cast<std::int32_t>(array->extents[0]);
    } else {
        *result = functionNumber(mode, number);
    }
    writeRefWord(companion, REFWORD::make(mode, number, 0, elementOffset));
    return EvalStatus::Done;
}

} // namespace formula
