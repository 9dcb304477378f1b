#pragma once
// The arithmetic, comparison and logical operators of the language on two
// values, defined once for the routine table, the dispatch loop and the
// block run of curves. Comparisons and logic give 1 or 0; a NaN is neither 0
// nor false, so it counts as true in AND and OR.
//
// Where both operands of + or * are NaN, the processor passes on the one in
// its destination operand, and the compiler may give these two operands
// either way round, by which of them it holds in a register. The paths that
// compute one value at a time use applyOperatorInOrder, which passes on the
// first operand's NaN (its sign shows as #IND or #QNAN) wherever its
// operands come from; - and / keep their order anyway.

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

template <int opcode> inline double applyOperatorInOrder(double a, double b)
{
#if defined(__x86_64__)
    if constexpr (opcode == OpAdd) {
        asm("addsd %1, %0" : "+x"(a) : "xm"(b));
        return a;
    } else if constexpr (opcode == OpMultiply) {
        asm("mulsd %1, %0" : "+x"(a) : "xm"(b));
        return a;
    }
#endif
    return applyOperator<opcode>(a, b);
}

} // namespace formula
