#pragma once
// One step of code that runs straight, as the compiled code keeps it (see
// StraightCode.h for how steps are resolved and run).

#include "formula/BuiltInFunctions.h"

#include <cstdint>

namespace formula {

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
    // An operator that a function or a power of 2 or 3 (not kept) takes on
    // from the next instruction, which reads the value the function left
    // and an address (tailOperand) on the side the name says: AddAddress is
    // value + *tailOperand, AddToAddress *tailOperand + value. The step
    // writes both results, that of the function and that of the operator
    // (tailResult), and a run jumps once instead of twice, as most
    // functions in formulas are scaled or shifted (2*sin(X), exp(-X)/a).
    enum class Tail : std::uint8_t {
        None,
        AddAddress,
        AddToAddress,
        SubtractAddress,
        SubtractFromAddress,
        MultiplyByAddress,
        MultiplyAddressBy,
        DivideByAddress,
        DivideAddressBy
    };
    Kind kind = Kind::Add;
    Source firstSource = Source::Address;
    Source secondSource = Source::Address;
    Tail tail = Tail::None;
    // The kind, the sources and the tail in one number (StepCase): the case
    // of the run that computes this step with all that known, so that a run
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
    const double* tailOperand = nullptr;
    double* tailResult = nullptr; // the result slot of the operator's instruction
    // The last run of a kept step: its operands' bits and its value.
    bool kept = false;
    std::uint64_t keptFirst = 0;
    std::uint64_t keptSecond = 0;
    double keptValue = 0.0;
};

} // namespace formula
