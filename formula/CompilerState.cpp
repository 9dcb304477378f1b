#include "formula/CompilerState.h"

#include "formula/CompilerMessages.h"
#include "platform/StringTable.h"

namespace formula {

void failCompile(std::uint32_t id, std::initializer_list<platform::FormatArgument> arguments)
{
    throw CompileError{id, platform::formatText(platform::loadString(id), arguments)};
}

std::string cutName(std::string_view name)
{
    return std::string(name.substr(0, 50));
}

int CompilerState::addSlot(SlotKind kind, std::string name, double value, bool readOnly)
{
    int slot = code.nSlots++;
    slotNames.push_back(std::move(name));
    slotKinds.push_back(kind);
    code.slotReadOnly.push_back(readOnly ? 1 : 0);
    definitelySet.push_back(kind == SlotKind::Variable ? 1 : 0);
    code.SetConstant(slot, value);
    return slot;
}

int CompilerState::findSlot(std::string_view name) const
{
    if (name.empty())
        return -1;
    for (size_t s = 0; s < slotNames.size(); ++s) {
        if (slotKinds[s] == SlotKind::Constant || slotKinds[s] == SlotKind::Result)
            continue;
        if (EqualsIgnoreCase(slotNames[s], name))
            return static_cast<int>(s);
    }
    return -1;
}

int CompilerState::endSegment(bool condition)
{
    int index = code.nSegments++;
    code.segEnd.push_back(code.nInstr);
    code.segCond.push_back(condition ? 1 : 0);
    code.segJumpPc.push_back(code.nInstr);
    code.segJumpSeg.push_back(index + 1);
    code.segJumpBlock.push_back(-1);
    return index;
}

void CompilerState::setSegmentJump(int segment, int pc, int nextSegment, int xBlockCount)
{
    code.segJumpPc[segment] = pc;
    code.segJumpSeg[segment] = nextSegment;
    code.segJumpBlock[segment] = timeGraphFormula ? xBlockCount : -1;
}

} // namespace formula
