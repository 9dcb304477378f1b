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
// Every step computes what the dispatch loop computes for its instruction,
// bit for bit, and writes the same slots.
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

#include "formula/BuiltInFunctions.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace formula {

class OPDATA;

struct StraightStep {
    // The kinds ending in Kept keep their last value (see above). End
    // closes the list.
    enum class Kind : std::uint8_t {
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Square,
        Cube,
        Function,
        Routine,
        Assign,
        PowerKept,
        SquareKept,
        CubeKept,
        FunctionKept,
        End
    };
    // Where an operand comes from: its address, the value the step before
    // left, or X (not assigned before). An operand the kind does not read
    // counts as Address.
    enum class Source : std::uint8_t { Address, Last, X };
    Kind kind = Kind::Add;
    Source firstSource = Source::Address;
    Source secondSource = Source::Address;
    // The kind and the sources in one number (StepCase): the case of the
    // run that computes this step with its sources known, so that a run
    // tests nothing per operand.
    std::uint8_t runCase = 0;
    // The address of that case in the run that ran these steps last, which
    // a step jumps to straight from the step before; the first step also
    // names the table of cases of that run (see RunStraightSteps).
    const void* caseAddress = nullptr;
    const void* const* linkedCases = nullptr;
    double* result = nullptr; // the instruction's result slot
    const double* first = nullptr;
    const double* second = nullptr;   // Assign: the value assigned
    double* target = nullptr;         // Assign: the variable assigned
    UnaryFunction function = nullptr; // Function: of the first operand
    MathRoutine routine = nullptr;    // Routine: of the instruction's arguments
    std::int32_t argStart = 0;        // Routine: the first argument in the code's argPtrs
    // The last run of a kept step: its operands' bits and its value.
    bool kept = false;
    std::uint64_t keptFirst = 0;
    std::uint64_t keptSecond = 0;
    double keptValue = 0.0;
};

// Every case of a run but End: a kind with the sources of the operands it
// reads (an operand the kind does not read counts as Address). The run and
// StepCase take their cases from this one list; End comes after them.
#define CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind)                                                                     \
    CASE(kind, Address, Address)                                                                                       \
    CASE(kind, Last, Address)                                                                                          \
    CASE(kind, X, Address)
#define CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, kind)                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, kind)                                                                         \
    CASE(kind, Address, Last)                                                                                          \
    CASE(kind, Last, Last)                                                                                             \
    CASE(kind, X, Last)                                                                                                \
    CASE(kind, Address, X)                                                                                             \
    CASE(kind, Last, X)                                                                                                \
    CASE(kind, X, X)
// Assign reads its second operand alone.
#define CURVIDOR_STRAIGHT_CASES(CASE)                                                                                  \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Add)                                                                          \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Subtract)                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Multiply)                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Divide)                                                                       \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, Power)                                                                        \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, Square)                                                                       \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, Cube)                                                                         \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, Function)                                                                     \
    CASE(Routine, Address, Address)                                                                                    \
    CASE(Assign, Address, Address)                                                                                     \
    CASE(Assign, Address, Last)                                                                                        \
    CASE(Assign, Address, X)                                                                                           \
    CURVIDOR_STRAIGHT_CASES_OF_TWO(CASE, PowerKept)                                                                    \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, SquareKept)                                                                   \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, CubeKept)                                                                     \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(CASE, FunctionKept)

// The number of the run's case for a kind and its operands' sources: its
// place in CURVIDOR_STRAIGHT_CASES, End the one after them.
constexpr std::uint8_t StepCase(StraightStep::Kind kind, StraightStep::Source first, StraightStep::Source second)
{
    using enum StraightStep::Kind;
    using enum StraightStep::Source;
    struct Case {
        StraightStep::Kind kind;
        StraightStep::Source first, second;
    };
#define CURVIDOR_STRAIGHT_CASE_ENTRY(kind, first, second) Case{kind, first, second},
    constexpr Case kCases[] = {CURVIDOR_STRAIGHT_CASES(CURVIDOR_STRAIGHT_CASE_ENTRY) Case{End, Address, Address}};
#undef CURVIDOR_STRAIGHT_CASE_ENTRY
    static_assert(std::size(kCases) <= 256);
    std::uint8_t number = 0;
    while (number < std::size(kCases) &&
           !(kCases[number].kind == kind && kCases[number].first == first && kCases[number].second == second))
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
// X, and its T where it gives T by value (no time index), into `values`, the
// code's value table; T then stands for the value before the first step.
// Writes the value of the last step to request.result and returns Done, or,
// when the request's stop flag is set at the end of the run, ends as
// StraightRunCutOff. `args` is the code's argPtrs.
using StraightRun = EvalStatus (*)(Evaluator& evaluator, EvalRequest& request, StraightStep* steps, double* const* args,
                                   double* values);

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
