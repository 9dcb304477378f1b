#pragma once
// The instructions of a code object whose value is the same at every point of
// a curve: their inputs are constants, parameters the code never writes, or
// results of other such instructions, and they run pure operators or math
// built-ins. The curve path of the evaluator computes them once and skips
// them at the other points; the skipped instructions would have computed the
// same operations on the same inputs, so every result stays bit for bit.
//
// Kept simple where soundness is not obvious: only code made of operators and
// math built-ins 0-61 qualifies (no special built-ins, calls, arrays or
// formal parameters, which could write anything); volatile built-ins (rand,
// srand, time, clock, counters, Message) never qualify; a written slot
// qualifies only when exactly one instruction writes it and every reader runs
// after that instruction in the same pass (in the first segment, which every
// evaluation runs first, or later in the same segment with no jump landing
// in between); assignments qualify only in the first segment, so whatever an
// assignment makes visible outside the code has been written by the first
// point already.

#include "formula/OpData.h"

#include <cstdint>
#include <vector>

namespace formula {

// Built-ins whose value or effect changes from call to call (random numbers,
// clocks, counters, the message box).
bool IsVolatileBuiltIn(int opcode);

// The positions of the invariant instructions of `code`, in ascending order.
// `modelSlots` is the number of model-data slots from firstModelSlot on.
std::vector<std::int32_t> FindCurveInvariants(const OPDATA& code, int modelSlots);

// Opcode of the curve instruction stream that stands at the first position
// of a run of invariant instructions: the run is skipped up to innerStart
// (its end), and the accumulator takes the value of its last instruction.
inline constexpr std::int32_t kOpSkipInvariants = -1;

// The instruction stream of a curve: `code`'s instructions with each run of
// consecutive invariant positions headed by a kOpSkipInvariants instruction.
void BuildCurveInstructions(const OPDATA& code, const std::vector<std::int32_t>& invariants,
                            std::vector<Instruction>& out);

} // namespace formula
