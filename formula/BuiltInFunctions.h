#pragma once
// The routines of the operators and mathematical, timing and utility built-ins
// (opcodes 0-61), one plain function per opcode so that the evaluator's flat
// dispatch loop calls them without allocating. Opcodes 14-18 have no routine;
// the special built-ins 62-81 are not routines of this table but handlers
// that work on the running code.

#include "formula/Opcodes.h"

#include <array>

namespace formula {

// A routine receives the addresses of its argument values in argument order
// (an instruction's argument pointers) and returns the value of the call.
// Assignment (opcode 5) returns its second argument; the evaluator stores it
// through the first.
using MathRoutine = double (*)(const double* const* args);
using MathRoutineTable = std::array<MathRoutine, kRoutineCount>;

// The routine table by opcode 0-61; the entries 14-18 are null.
const MathRoutineTable& mathRoutineTable();

// The routine of `opcode`, or null when it has none (14-18, and every opcode
// outside 0-61, the special built-ins and user objects included).
MathRoutine mathRoutine(int opcode);

// The math built-ins of one argument without side effects (Not, exp ...
// lngamma) as functions of that value, for callers that run one over many
// values; their routines call these. Null for every other opcode.
using UnaryFunction = double (*)(double value);
UnaryFunction unaryFunction(int opcode);

} // namespace formula
