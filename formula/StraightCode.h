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
// routine table to look up, no comparison of addresses. A power with a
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
    // The kinds ending in Kept keep their last value (see above).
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
        FunctionKept
    };
    // Where an operand comes from: its address, the value the step before
    // left, or X (not assigned before).
    enum class Source : std::uint8_t { Address, Last, X };
    Kind kind = Kind::Add;
    Source firstSource = Source::Address;
    Source secondSource = Source::Address;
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
// bound. `isConstant` tells a slot that holds a written number.
std::vector<StraightStep> ResolveStraightCode(const OPDATA& code, const std::function<bool(int slot)>& isConstant);

// Runs `steps` once and returns the value of the last one; `start` stands
// for the value before the first and `x` is X as bound. `args` is the code's
// argPtrs.
[[gnu::always_inline]] inline double RunStraightCode(std::vector<StraightStep>& steps, double* const* args,
                                                     double start, double x)
{
    double last = start;
    const auto operand = [&](StraightStep::Source source, const double* address) {
        return source == StraightStep::Source::Last ? last : source == StraightStep::Source::X ? x : *address;
    };
    for (StraightStep& step : steps) {
        const auto first = [&] { return operand(step.firstSource, step.first); };
        const auto second = [&] { return operand(step.secondSource, step.second); };
        double value;
        switch (step.kind) {
        case StraightStep::Kind::Add: value = applyOperatorInOrder<OpAdd>(first(), second()); break;
        case StraightStep::Kind::Subtract: value = applyOperatorInOrder<OpSubtract>(first(), second()); break;
        case StraightStep::Kind::Multiply: value = applyOperatorInOrder<OpMultiply>(first(), second()); break;
        case StraightStep::Kind::Divide: value = applyOperatorInOrder<OpDivide>(first(), second()); break;
        case StraightStep::Kind::Power: value = Power(first(), second()); break;
        case StraightStep::Kind::Square: value = power_shortcut::shortcutPower<2>(first()); break;
        case StraightStep::Kind::Cube: value = power_shortcut::shortcutPower<3>(first()); break;
        case StraightStep::Kind::Function: value = step.function(first()); break;
        case StraightStep::Kind::Assign:
            value = second();
            *step.result = value;
            *step.target = value;
            last = value;
            continue;
        case StraightStep::Kind::Routine: value = step.routine(args + step.argStart); break;
        case StraightStep::Kind::PowerKept: {
            const double a = first(), b = second();
            value = KeptValue(step, a, b, [&] { return Power(a, b); });
            break;
        }
        case StraightStep::Kind::SquareKept: {
            const double a = first();
            value = KeptValue(step, a, 0.0, [&] { return power_shortcut::shortcutPower<2>(a); });
            break;
        }
        case StraightStep::Kind::CubeKept: {
            const double a = first();
            value = KeptValue(step, a, 0.0, [&] { return power_shortcut::shortcutPower<3>(a); });
            break;
        }
        case StraightStep::Kind::FunctionKept: {
            const double a = first();
            value = KeptValue(step, a, 0.0, [&] { return step.function(a); });
            break;
        }
        default: __builtin_unreachable();
        }
        *step.result = value;
        last = value;
    }
    return last;
}

} // namespace formula
