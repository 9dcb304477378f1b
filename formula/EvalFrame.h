#pragma once
// The records of one activation of compiled code: EVALFRAME (what the caller
// hands over), NESTSTATE (the callee's own state: formal parameter bindings,
// the nesting level of the special built-ins) and the reference word that
// travels beside an array or function argument. They live in the evaluating
// thread's Evaluator, never in the code object, so one code object can run on
// several threads at once.

#include "formula/EqData.h"
#include "formula/OpData.h"
#include "formula/Opcodes.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace formula {

inline constexpr int kMaxCallDepth = 1000;    // subroutine calls active at once
inline constexpr int kMaxNestedBuiltIns = 20; // Int ... Root2 inside one another
inline constexpr int kFirstFormalSlot = kSystemVariableCount;

// Kinds of a reference word and of a formal parameter binding.
enum RefKind : std::int8_t {
    RefValue = 0,
    RefVariable = 1,
    RefArray = 2,
    RefFloatArray = -2, // the remaining part of a variable built-in array holds floats
    RefBuiltIn = 3,
    RefSubroutine = 4,
    RefDll = 5,
};

// REFWORD: 8 bytes kept in the companion slot (slot + nSlots) of a value that
// denotes an array or a function. Read and written as raw bits, never as a
// number.
struct REFWORD {
    std::uint16_t objectIndex = 0;   // array, built-in opcode, subroutine or library function number
    std::uint16_t kindAndOffset = 0; // top 3 bits kind, low 13 bits dimension offset
    std::int32_t elementOffset = 0;

    int kind() const { return kindAndOffset >> 13; }
    int dimensionOffset() const { return kindAndOffset & 0x1FFF; }
    static REFWORD make(int kind, int objectIndex, int dimensionOffset, std::int32_t elementOffset)
    {
        REFWORD w;
        w.objectIndex = static_cast<std::uint16_t>(objectIndex);
        w.kindAndOffset = static_cast<std::uint16_t>(((kind & 7) << 13) | (dimensionOffset & 0x1FFF));
        w.elementOffset = elementOffset;
        return w;
    }
};
static_assert(sizeof(REFWORD) == 8);

inline REFWORD readRefWord(const double* companion)
{
    REFWORD w;
    std::memcpy(static_cast<void*>(&w), companion, sizeof w);
    return w;
}
inline void writeRefWord(double* companion, const REFWORD& w)
{
    std::memcpy(companion, &w, sizeof w);
}

// The address of a variable (loc) travels as a full 64-bit number, exact in a
// double because user-space addresses stay below 2^53; array references travel
// as handles (ArrayHandle.h): the array number in the reference word, the
// position in the value.
inline double addressToNumber(const void* address)
{
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(address));
}

// FORMALDATA: the binding of one formal parameter.
struct FORMALDATA {
    std::int8_t kind = RefValue;
    std::uint16_t dimensionOffset = 0;
    std::uint16_t objectIndex = 0;
    std::int32_t dimensionsLeft = 0;
    std::int32_t firstExtent = 0;
    double* reference = nullptr; // kind 1: the caller's variable
    std::int64_t position = 0;   // arrays: where the referenced part starts
    std::int32_t elementOffset = 0;
};

// EVALFRAME: the activation record a caller builds for a callee.
struct EVALFRAME {
    std::int32_t subroutineIndex = -1;
    EQDATA* equation = nullptr;
    OPDATA* code = nullptr;
    OPDATA* callerCode = nullptr;
    double argValues[kMaxArguments] = {};
    // Reference parameters: the caller's variable; array and function
    // parameters: the companion slot that holds the reference word.
    double* argAddresses[kMaxArguments] = {};
};

// NESTSTATE: the callee's own state.
struct NESTSTATE {
    std::int32_t formalCount = 0;
    std::int32_t segmentIndex = 0;
    double x = 0.0;
    FORMALDATA formals[kMaxArguments];
    std::int32_t firstModelSlot = 0;
    std::int32_t firstSubroutineCode = kFirstUserCode;
    std::int32_t firstLibraryCode = -1; // -1: not counted yet in this activation
    std::int32_t firstArrayCode = kFirstUserCode;
    std::int32_t level = -1; // nesting level of the special built-in now running
};

// The remembered target of an array element assignment.
struct ElementTarget {
    std::int32_t arrayNumber = -1; // -1: none
    std::int64_t position = 0;
};

struct Activation {
    EVALFRAME frame;
    NESTSTATE state;
    Activation* caller = nullptr; // null for the outermost activation
    // The value table and argument addresses this activation runs on: the
    // code object's own, or the evaluating thread's private copies.
    double* values = nullptr;
    double* const* args = nullptr;
    // The instruction stream the dispatch loop runs: the code's own, or a
    // curve's copy with its invariant runs skipped (CurveInvariants.h).
    const Instruction* instructions = nullptr;
    double accumulator = 0.0;
    ElementTarget target;
    // Where a stop cut the run off (the code object shows it then), -1 none.
    std::int32_t cutPos = -1;
    // The position of the subroutine call this activation waits in.
    std::int32_t callPos = -1;
};

} // namespace formula
