#pragma once
// What the handlers of the special built-ins share (internal to
// SpecialBuiltIns*.cpp): their arguments in written order, the result slot,
// the variable of the nested built-ins and their inner expression, the
// system variables IER, AbsErr and nEval, errors that let the evaluation go
// on, and array arguments read through their handles.

#include "formula/ArrayData.h"
#include "formula/EvalFrame.h"
#include "formula/Evaluator.h"

#include <cstdint>

namespace formula::special {

// One running special built-in: the evaluator, the activation and the
// instruction at `position`.
struct Call {
    Evaluator& evaluator;
    Activation& activation;
    int opcode;
    int position;

    const Instruction& instruction() const { return activation.frame.code->instructions[position]; }
    int argumentCount() const { return instruction().argCount; }
    // The address of written argument `n` (1-based). Int ... Root2 store
    // their arguments in reverse order, the others in written order.
    double* argument(int n) const;
    double value(int n) const { return *argument(n); }
    // Whether written argument `n` is a slot the built-in may write back
    // into (not a constant or read-only value).
    bool writable(int n) const;
    void setResult(double value) const;

    // Nested built-ins: sets the variable (written argument 2) and runs the
    // inner expression once. Returns Done with its value, or the status of
    // an evaluation that stopped or failed.
    EvalStatus evaluateInner(double x, double& value) const;

    // Records sub-code `detail` of the built-in and lets the evaluation go
    // on: the running code keeps its position.
    void reportAndContinue(int detail) const;
    // Records sub-code `detail` and ends the evaluation.
    EvalStatus fail(int detail) const;
    EvalStatus failArray(int detail, int arrayNumber) const;

    // IER, AbsErr, nEval: in the code's table and the application's values.
    void setSystemValue(int slot, double value) const;
};

// Rounded half up: the value plus 0.5, truncated toward zero and clamped to
// the int32 range (NaN gives the lowest value).
std::int32_t RoundHalfUp(double value);

// An array argument: the array its reference word names and the part of it
// from the referenced element on, along the last dimension.
struct ArrayArgument {
    int number = -1;
    ARRAYDATA* array = nullptr; // null when there is no such array
    REFWORD word;
    std::int64_t position = 0;
    std::int64_t length = 0;      // elements from the reference on
    std::int32_t elementType = 0; // the type the elements are read as
};

// Reads the reference word beside written argument `n`; false when the
// argument carries none or it does not name an array.
bool ReadArrayArgument(const Call& call, int n, ArrayArgument& out);

// `count` elements of an array argument, from the referenced element on:
// an address and a byte step that hold for every layout, because the part
// lies in one row of the last dimension.
struct ElementRun {
    unsigned char* base = nullptr;
    std::int64_t stepBytes = 0;
    std::int32_t type = 0;
    std::int64_t count = 0;

    double get(std::int64_t k) const;
    void set(std::int64_t k, double value) const;
};

// The run of the first `count` elements (count <= argument.length); 0, or
// the array error detail (not allocated, index out of bounds).
int ResolveElementRun(const ArrayArgument& argument, std::int64_t count, ElementRun& run);

bool IsFloatingType(std::int32_t type);

} // namespace formula::special
