#pragma once
// The arithmetic, comparison and logical operators of the language on two
// values, defined once for the routine table, the dispatch loop and the
// block run of curves. Comparisons and logic give 1 or 0; a NaN is neither 0
// nor false, so it counts as true in AND and OR.

#include "formula/Opcodes.h"

namespace formula {

template <int opcode> constexpr double applyOperator(double a, double b)
{
    if constexpr (opcode == OpAdd)
        return a + b;
    else if constexpr (opcode == OpSubtract)
        return a - b;
    else if constexpr (opcode == OpDivide)
        return a / b;
    else if constexpr (opcode == OpMultiply)
        return a * b;
    else if constexpr (opcode == OpGT)
        return a > b ? 1.0 : 0.0;
    else if constexpr (opcode == OpLT)
        return a < b ? 1.0 : 0.0;
    else if constexpr (opcode == OpGE)
        return a >= b ? 1.0 : 0.0;
    else if constexpr (opcode == OpLE)
        return a <= b ? 1.0 : 0.0;
    else if constexpr (opcode == OpEQ)
        return a == b ? 1.0 : 0.0;
    else if constexpr (opcode == OpNE)
        return !(a == b) ? 1.0 : 0.0;
    else if constexpr (opcode == OpAND)
        return !(a == 0 || b == 0) ? 1.0 : 0.0;
    else if constexpr (opcode == OpOR)
        return a != 0 || b != 0 ? 1.0 : 0.0;
    else
        static_assert(opcode == OpAdd, "not an operator of two values");
}

} // namespace formula
