#include "formula/CompilerState.h"

#include "formula/CompilerMessages.h"
#include "platform/StringTable.h"

#include <limits>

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
    // The value table holds each slot and its companion.
    if (code.nSlots >= std::numeric_limits<std::int32_t>::max() / 2)
        failCompile(MsgProgramTooLong);
    int slot = code.nSlots++;
    slotNames.push_back(std::move(name));
    slotKinds.push_back(kind);
    code.slotReadOnly.push_back(readOnly ? 1 : 0);
    definitelySet.push_back(0);
    // A new variable counts as set where it is created; a block part that
    // created it unsets it when it ends.
    if (kind == SlotKind::Variable)
        markSet(slot);
    code.SetConstant(slot, value);
    return slot;
}

void CompilerState::markSet(int slot)
{
    if (definitelySet[slot])
        return;
    definitelySet[slot] = 1;
    setJournal.push_back(slot);
}

void CompilerState::unsetSince(size_t mark)
{
    while (setJournal.size() > mark) {
        definitelySet[setJournal.back()] = 0;
        setJournal.pop_back();
    }
}

void CompilerState::appendXBlock(int last)
{
    // A 16-bit count, like the segments'.
    if (code.nXBlocks == std::numeric_limits<std::int16_t>::max())
        failCompile(MsgProgramTooLong);
    code.xBlockEnd.push_back(last);
    code.xBlockFxList.emplace_back();
    code.nXBlocks++;
}

int CompilerState::findSlot(std::string_view name)
{
    if (name.empty())
        return -1;
    for (; m_indexedSlots < slotNames.size(); ++m_indexedSlots) {
        const SlotKind kind = slotKinds[m_indexedSlots];
        if (kind == SlotKind::Constant || kind == SlotKind::Result || slotNames[m_indexedSlots].empty())
            continue;
        m_slotOfName.emplace(FoldCase(slotNames[m_indexedSlots]), static_cast<int>(m_indexedSlots));
    }
    auto found = m_slotOfName.find(FoldCase(name));
    return found == m_slotOfName.end() ? -1 : found->second;
}

int CompilerState::endSegment(bool condition)
{
    // The segment count is a 16-bit field: a program that needs more is
    // refused, never wrapped.
    if (code.nSegments == std::numeric_limits<std::int16_t>::max())
        failCompile(MsgProgramTooLong);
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
