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
// sources, chosen by one number of the step (StepCase). A power with a
// written exponent of 2 or 3 runs the shortcut inline (PowerShortcut.h),
// where the processor has it: the caller of RunStraightCode is then built
// for fused multiply-add.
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
#include "formula/Operators.h"
#include "formula/PowerRoutine.h"
#include "formula/PowerShortcut.h"

#include <bit>
#include <cstdint>
#include <functional>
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

constexpr std::uint8_t StepCase(StraightStep::Kind kind, StraightStep::Source first, StraightStep::Source second)
{
    return static_cast<std::uint8_t>(static_cast<int>(kind) * 9 + static_cast<int>(first) * 3 +
                                     static_cast<int>(second));
}

// The value of a kept step for the operands a and b: the value it kept when
// their bits are those of its last run, else compute() (kept for the next).
template <class Compute>
[[gnu::always_inline]] inline double KeptValue(StraightStep& step, double a, double b, Compute&& compute)
{
    const std::uint64_t first = std::bit_cast<std::uint64_t>(a);
    const std::uint64_t second = std::bit_cast<std::uint64_t>(b);
    if (step.kept && first == step.keptFirst && second == step.keptSecond)
        return step.keptValue;
    const double value = compute();
    step.kept = true;
    step.keptFirst = first;
    step.keptSecond = second;
    step.keptValue = value;
    return value;
}

// The steps of `code`, which runs straight and has its argument addresses
// bound, closed by an End step. `isConstant` tells a slot that holds a
// written number.
std::vector<StraightStep> ResolveStraightCode(const OPDATA& code, const std::function<bool(int slot)>& isConstant);

namespace straight_run {

template <StraightStep::Source source>
[[gnu::always_inline]] inline double Operand(const double* address, double last, double x)
{
    if constexpr (source == StraightStep::Source::Last)
        return last;
    else if constexpr (source == StraightStep::Source::X)
        return x;
    else
        return *address;
}

// The value of one step whose kind and sources are known (Assign also
// writes its variable; the caller writes the result slot).
template <StraightStep::Kind kind, StraightStep::Source firstSource, StraightStep::Source secondSource>
[[gnu::always_inline]] inline double StepValue(StraightStep& step, double* const* args, double last, double x)
{
    using Kind = StraightStep::Kind;
    const auto first = [&] { return Operand<firstSource>(step.first, last, x); };
    const auto second = [&] { return Operand<secondSource>(step.second, last, x); };
    if constexpr (kind == Kind::Add) {
        return applyOperatorInOrder<OpAdd>(first(), second());
    } else if constexpr (kind == Kind::Subtract) {
        return applyOperatorInOrder<OpSubtract>(first(), second());
    } else if constexpr (kind == Kind::Multiply) {
        return applyOperatorInOrder<OpMultiply>(first(), second());
    } else if constexpr (kind == Kind::Divide) {
        return applyOperatorInOrder<OpDivide>(first(), second());
    } else if constexpr (kind == Kind::Power) {
        return Power(first(), second());
    } else if constexpr (kind == Kind::Square) {
        return power_shortcut::shortcutPower<2>(first());
    } else if constexpr (kind == Kind::Cube) {
        return power_shortcut::shortcutPower<3>(first());
    } else if constexpr (kind == Kind::Function) {
        return step.function(first());
    } else if constexpr (kind == Kind::Routine) {
        return step.routine(args + step.argStart);
    } else if constexpr (kind == Kind::Assign) {
        const double value = second();
        *step.target = value;
        return value;
    } else if constexpr (kind == Kind::PowerKept) {
        const double a = first(), b = second();
        return KeptValue(step, a, b, [&] { return Power(a, b); });
    } else if constexpr (kind == Kind::SquareKept) {
        const double a = first();
        return KeptValue(step, a, 0.0, [&] { return power_shortcut::shortcutPower<2>(a); });
    } else if constexpr (kind == Kind::CubeKept) {
        const double a = first();
        return KeptValue(step, a, 0.0, [&] { return power_shortcut::shortcutPower<3>(a); });
    } else {
        static_assert(kind == Kind::FunctionKept);
        const double a = first();
        return KeptValue(step, a, 0.0, [&] { return step.function(a); });
    }
}

} // namespace straight_run

// Runs `steps` once and returns the value of the last one; `start` stands
// for the value before the first and `x` is X as bound. `args` is the code's
// argPtrs.
// One case of RunStraightCode's switch: the step's value with its kind and
// operand sources known.
#define CURVIDOR_STRAIGHT_CASE(kind, first, second)                                                                    \
    case StepCase(kind, first, second):                                                                                \
        value = straight_run::StepValue<kind, first, second>(*step, args, last, x);                                    \
        break;
// The cases of a kind of one operand (the first) and of two.
#define CURVIDOR_STRAIGHT_CASES_OF_ONE(kind)                                                                           \
    CURVIDOR_STRAIGHT_CASE(kind, Address, Address)                                                                     \
    CURVIDOR_STRAIGHT_CASE(kind, Last, Address)                                                                        \
    CURVIDOR_STRAIGHT_CASE(kind, X, Address)
#define CURVIDOR_STRAIGHT_CASES_OF_TWO(kind)                                                                           \
    CURVIDOR_STRAIGHT_CASES_OF_ONE(kind)                                                                               \
    CURVIDOR_STRAIGHT_CASE(kind, Address, Last)                                                                        \
    CURVIDOR_STRAIGHT_CASE(kind, Last, Last)                                                                           \
    CURVIDOR_STRAIGHT_CASE(kind, X, Last)                                                                              \
    CURVIDOR_STRAIGHT_CASE(kind, Address, X)                                                                           \
    CURVIDOR_STRAIGHT_CASE(kind, Last, X)                                                                              \
    CURVIDOR_STRAIGHT_CASE(kind, X, X)

// Runs `steps` once and returns the value of the last one; `start` stands
// for the value before the first and `x` is X as bound. `args` is the code's
// argPtrs.
[[gnu::always_inline]] inline double RunStraightCode(std::vector<StraightStep>& steps, double* const* args,
                                                     double start, double x)
{
    using enum StraightStep::Kind;
    using enum StraightStep::Source;
    double last = start;
    for (StraightStep* step = steps.data();; ++step) {
        double value;
        switch (step->runCase) {
            CURVIDOR_STRAIGHT_CASES_OF_TWO(Add)
            CURVIDOR_STRAIGHT_CASES_OF_TWO(Subtract)
            CURVIDOR_STRAIGHT_CASES_OF_TWO(Multiply)
            CURVIDOR_STRAIGHT_CASES_OF_TWO(Divide)
            CURVIDOR_STRAIGHT_CASES_OF_TWO(Power)
            CURVIDOR_STRAIGHT_CASES_OF_ONE(Square)
            CURVIDOR_STRAIGHT_CASES_OF_ONE(Cube)
            CURVIDOR_STRAIGHT_CASES_OF_ONE(Function)
            CURVIDOR_STRAIGHT_CASE(Routine, Address, Address)
            // Assign reads its second operand alone.
            CURVIDOR_STRAIGHT_CASE(Assign, Address, Address)
            CURVIDOR_STRAIGHT_CASE(Assign, Address, Last)
            CURVIDOR_STRAIGHT_CASE(Assign, Address, X)
            CURVIDOR_STRAIGHT_CASES_OF_TWO(PowerKept)
            CURVIDOR_STRAIGHT_CASES_OF_ONE(SquareKept)
            CURVIDOR_STRAIGHT_CASES_OF_ONE(CubeKept)
            CURVIDOR_STRAIGHT_CASES_OF_ONE(FunctionKept)
        case StepCase(End, Address, Address): return last;
        default: __builtin_unreachable();
        }
        *step->result = value;
        last = value;
    }
}

#undef CURVIDOR_STRAIGHT_CASES_OF_TWO
#undef CURVIDOR_STRAIGHT_CASES_OF_ONE
#undef CURVIDOR_STRAIGHT_CASE

} // namespace formula
