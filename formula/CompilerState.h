#pragma once
// Working state of one compilation, shared by the statement translator and
// the program-level compiler. Internal to the compiler.

#include "formula/FormulaContext.h"
#include "formula/IdentifierCodes.h"
#include "formula/OpData.h"

#include "platform/TextFormat.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace formula {

// Ends a compilation at once with its message.
struct CompileError {
    std::uint32_t id;
    std::string text;
};

[[noreturn]] void failCompile(std::uint32_t id, std::initializer_list<platform::FormatArgument> arguments = {});
// Names taken from the statement text are cut to 50 characters in messages.
std::string cutName(std::string_view name);

enum class SlotKind : std::uint8_t {
    System,
    IndexVariable,
    Formal,
    Local,
    Global,
    Ft,
    Fx,
    Fc,
    Variable,
    Constant,
    Result
};

struct CompilerState {
    CompilerState(FormulaContext& context, OPDATA& code, int subroutineIndex)
        : context(context)
        , code(code)
        , ids(context, subroutineIndex)
        , subroutineIndex(subroutineIndex)
    {
    }

    FormulaContext& context;
    OPDATA& code;
    IdentifierTable ids;
    int subroutineIndex;
    const FormulaGraph* graph = nullptr;
    bool timeGraphFormula = false;
    int line = 0;

    std::vector<std::string> slotNames;
    std::vector<SlotKind> slotKinds;
    int firstIndexSlot = 0, firstFormalSlot = 0, firstLocalSlot = 0, firstGlobalSlot = 0;
    int firstFtSlot = 0, firstFxSlot = 0, firstFcSlot = 0;

    int lastXAssignPos = -1;
    // Per slot: the variable is set on every path to the current point.
    std::vector<std::uint8_t> definitelySet;
    // The slots whose definitelySet entry became 1, in order; a block takes
    // its length at its header, so leaving a part undoes what the part set.
    std::vector<int> setJournal;
    int unsetReadSlot = -1;
    int unsetReadLine = -1;
    int firstModelFunctionLine = -1;
    int firstGraphVariableLine = -1;
    // Calls of subroutines and library functions with their lines, for the
    // checks made when the code is finished.
    std::vector<std::pair<int, int>> subroutineCalls;
    std::vector<std::pair<int, int>> dllCalls;

    bool isSubroutine() const { return subroutineIndex >= 0; }
    int addSlot(SlotKind kind, std::string name, double value, bool readOnly);
    int addConstant(double value) { return addSlot(SlotKind::Constant, {}, value, true); }
    int addResult() { return addSlot(SlotKind::Result, {}, 0.0, false); }
    // The slot of a named value, -1 when there is none (case-insensitive, in slot order).
    int findSlot(std::string_view name);
    int formalIndexOfSlot(int slot) const { return slot - firstFormalSlot; }
    // The slot is set on every path from here on.
    void markSet(int slot);
    // Forgets what was set after the journal held `mark` entries.
    void unsetSince(size_t mark);

    // Appends an x block that ends at instruction `last`.
    void appendXBlock(int last);

    // Ends a segment at the current instruction; by default it continues
    // with the next segment. Returns its index.
    int endSegment(bool condition);
    // Where segment `segment` continues when it does not fall through.
    // xBlockCount: the x-block count at the target for the jumps of control
    // constructs in a formula of a time graph, -1 for none.
    void setSegmentJump(int segment, int pc, int nextSegment, int xBlockCount);

private:
    // The first slot of each name, by its case-folded spelling; slots are
    // added to it when a lookup comes after them.
    std::unordered_map<std::string, int> m_slotOfName;
    size_t m_indexedSlots = 0;
};

} // namespace formula
