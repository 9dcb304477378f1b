#pragma once
// Translates one prepared statement of the formula language into
// instructions: operator-precedence parsing with the instructions emitted as
// operators and calls are reduced, and the checks of operands against what
// each operator, built-in, subroutine, library function or array takes. Of
// several faults in a statement the one met first in reading it is told.

#include "formula/CompilerState.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formula {

class StatementTranslator {
public:
    explicit StatementTranslator(CompilerState& state)
        : m_state(state)
    {
    }

    // A statement or a header condition (assignment not allowed). Runs the
    // statement checks, then translates it.
    void translateStatement(std::string statement, bool header);

private:
    struct Operand {
        enum class Kind { Constant, Slot, Name, VariableRef, ArrayRef, FunctionRef, LocOfLoc } kind = Kind::Constant;
        double value = 0.0;
        int slot = -1;         // Slot, VariableRef: the slot; ArrayRef, FunctionRef: result slot of the reference
        bool isResult = false; // Slot: an instruction result (an expression)
        std::string name;
        int code = -1;              // ArrayRef, FunctionRef: the identifier code
        int dimensions = 0;         // ArrayRef: dimensions left
        std::uint8_t signature = 0; // FunctionRef
    };

    void checkElementTarget(std::string_view statement);
    int elementTargetArray(std::string_view name);
    void translateElementAssignment(std::string_view statement, size_t assignment);
    // Runs `translate`. When it fails, `read` goes over the same text without
    // emitting anything: a fault met in reading (an unknown function or
    // array, an argument or index count, a misplaced symbol) is told in the
    // order of the text, before any fault of the operands, which only the
    // translation checks. Reading only after a failure keeps a compilation
    // that succeeds at one pass.
    void translateOrTellReadingFault(const std::function<void()>& translate, const std::function<void()>& read);
    std::vector<Operand> parseRange(std::string_view text, size_t begin, size_t end);
    Operand parseArgument(std::string_view text, size_t begin, size_t end);
    Operand parseCall(std::string_view text, std::string_view name, int code, size_t open, size_t close,
                      bool insideLoc);
    Operand parseLoc(std::string_view text, size_t open, size_t close);
    Operand parseArrayReference(std::string_view text, std::string_view name, int code, size_t open, size_t close,
                                bool insideLoc);
    void reduce(std::vector<Operand>& operands, int opcode);
    void emitAssignment(const Operand& target, const Operand& value);

    int valueSlot(const Operand& operand, int code, int argumentNo);
    int readSlot(const std::string& name);
    int targetSlot(const std::string& name);
    int variableArgumentSlot(const Operand& operand, int code);
    void noteRead(int slot);
    int emit(int opcode, const std::vector<int>& argumentSlots);
    void checkSpecialArgument(int code, int argumentNo, const Operand& operand);
    void checkSubroutineArgument(int code, int argumentNo, const Operand& operand);
    void checkFormalFunctionArgument(int code, int argumentNo, const Operand& operand);
    int dllArgumentSlot(int code, int argumentNo, const Operand& operand);
    int operandSlot(const Operand& operand);
    void rejectPassedLoc(const Operand& operand);
    void noteArrayWritten(int code);

    CompilerState& m_state;
    // Levels of parseRange now running: the statement, then one per group.
    int m_rangeLevels = 0;
    // Reading without emitting: arguments and indices are read before they
    // are counted, and nothing is checked that only the translation knows.
    bool m_readingOnly = false;
    // While reading the argument of loc: where it starts, so that an array
    // reference there may give fewer indices than the array has.
    size_t m_partialReferenceAt = std::string_view::npos;
};

} // namespace formula
