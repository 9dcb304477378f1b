#pragma once
// Code that runs straight (RunsStraight), resolved once when it is compiled
// into the steps a single evaluation runs: each instruction with the
// addresses of its operands and of its result, the operator or function it
// computes, and which operand is the value the step before left, which the
// run keeps in a register instead of reading it back from memory (most
// formulas are one chain of results, each the next one's operand), and
// which operand is X, which the run takes as it was bound.
//
// A single evaluation thus spends nothing per step on what the compiler
// already knew: no argument index to follow, no opcode range to test, no
// routine table to look up, no comparison of addresses, and not even a test
// of where an operand comes from: the run has one case for each kind and
// sources, chosen by one number of the step (StepCase), and each case
// jumps straight to the next step's. A power with a written exponent of 2
// or 3 runs the shortcut inline (PowerShortcut.h), where the processor has
// it: the run is built once for fused multiply-add and once without
// (StraightRun.cpp).
// Every step computes what the dispatch loop computes for its instruction
// (for a function or power with the operator after it, its two), bit for
// bit, and writes the same slots.
//
// The addresses are those of the code's argument list (its value table, the
// project's global parameters and system values, the owner's local
// parameters): valid as long as that list is, and shared by every copy of
// the code object, as the value table is.
//
// A function or power whose operands do not depend on X (a formula's
// parameters, its written numbers) is computed again only when the bits of
// an operand changed since its last run: these are pure functions of their
// operands, so the value kept is the value they would give. The steps keep
// that value, and run, like the value table, on one thread at a time.

#include "formula/StraightStep.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace formula {

class OPDATA;

// Every case of a run but End: a kind with the sources of the operands it
// reads (an operand the kind does not read counts as Address) and its tail.
// The run and StepCase take their cases from this one list; End comes after
// them.
#define CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, tail)                                                               \
    CASE(kind, Address, Address, tail)                                                                                 \
    CASE(kind, Last, Address, tail)                                                                                    \
    CASE(kind, X, Address, tail)
#define CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, kind)                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, None)                                                                   \
    CASE(kind, Address, Last, None)                                                                                    \
    CASE(kind, Last, Last, None)                                                                                       \
    CASE(kind, X, Last, None)                                                                                          \
    CASE(kind, Address, X, None)                                                                                       \
    CASE(kind, Last, X, None)                                                                                          \
    CASE(kind, X, X, None)
#define CURVIDOR_STRAIGHT_CASES_WITH_TAILS(CASE, kind)                                                                 \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, None)                                                                   \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, AddAddress)                                                             \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, AddToAddress)                                                           \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, SubtractAddress)                                                        \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, SubtractFromAddress)                                                    \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, MultiplyByAddress)                                                      \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, MultiplyAddressBy)                                                      \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, DivideByAddress)                                                        \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind, DivideAddressBy)
// Assign reads its second operand alone.
#define CURVIDOR_STRAIGHT_CASES(CASE)                                                                                  \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Add)                                                                          \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Subtract)                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Multiply)                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Divide)                                                                       \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Power)                                                                        \
    CURVIDOR_STRAIGHT_CASES_WITH_TAILS(CASE, Square)                                                                   \
    CURVIDOR_STRAIGHT_CASES_WITH_TAILS(CASE, Cube)                                                                     \
    CURVIDOR_STRAIGHT_CASES_WITH_TAILS(CASE, Function)                                                                 \
    CASE(Routine, Address, Address, None)                                                                              \
    CASE(Assign, Address, Address, None)                                                                               \
    CASE(Assign, Address, Last, None)                                                                                  \
    CASE(Assign, Address, X, None)                                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, PowerKept)                                                                    \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, SquareKept, None)                                                             \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, CubeKept, None)                                                               \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, FunctionKept, None)

// The number of the run's case for a kind, its operands' sources and its
// tail: its place in CURVIDOR_STRAIGHT_CASES, End the one after them.
constexpr std::uint8_t StepCase(StraightStep::Kind kind, StraightStep::Source first, StraightStep::Source second,
                                StraightStep::Tail tail = StraightStep::Tail::None)
{
    using enum StraightStep::Kind;
    using enum StraightStep::Source;
    using enum StraightStep::Tail;
    struct Case {
        StraightStep::Kind kind;
        StraightStep::Source first, second;
        StraightStep::Tail tail;
    };
#define CURVIDOR_STRAIGHT_CASE_ENTRY(kind, first, second, tail) Case{kind, first, second, tail},
    constexpr Case kCases[] = {CURVIDOR_STRAIGHT_CASES(CURVIDOR_STRAIGHT_CASE_ENTRY) Case{End, Address, Address, None}};
#undef CURVIDOR_STRAIGHT_CASE_ENTRY
    static_assert(std::size(kCases) <= 256);
    std::uint8_t number = 0;
    while (number < std::size(kCases) &&
           !(kCases[number].kind == kind && kCases[number].first == first && kCases[number].second == second &&
             kCases[number].tail == tail))
        ++number;
    return number;
}

// The steps of `code`, which runs straight and has its argument addresses
// bound, closed by an End step. `isConstant` tells a slot that holds a
// written number.
std::vector<StraightStep> ResolveStraightCode(const OPDATA& code, const std::function<bool(int slot)>& isConstant);

struct EvalRequest;
class Evaluator;
enum class EvalStatus;

// Runs `steps` (closed by End) once for `request` on `evaluator`: binds its
// X and its time (BindTimeByValue) into `values`, the code's value table (a
// time bound by its index before the run is the request's time already); T
// then stands for the value before the first step.
// Writes the value of the last step to request.result and returns Done, or,
// when the request's stop flag is set at the end of the run, ends as
// StraightRunCutOff. A Routine step finds its arguments in the argPtrs of
// the request's code (the code of the steps), which the run thus need not
// keep at hand for the other steps.
using StraightRun = EvalStatus (*)(Evaluator& evaluator, EvalRequest& request, StraightStep* steps, double* values);

// The end of a run that a stop cut off (Evaluator.cpp).
EvalStatus StraightRunCutOff(Evaluator& evaluator, EvalRequest& request);

// The run for this processor: with the power shortcut inline where it has
// fused multiply-add (HasPowerShortcut), as the steps of the powers 2 and 3
// need.
StraightRun StraightRunOfProcessor();

// For tests: false gives evaluators made afterwards the baseline's run also
// where the processor has fused multiply-add (its steps of the powers 2 and
// 3 then form the power with the library's fma); true goes back.
void UseFusedStraightRun(bool use);

} // namespace formula
