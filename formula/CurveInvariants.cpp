// Finding the instructions whose value does not change from point to point
// of a curve (see CurveInvariants.h for the rules and why they are sound).

#include "formula/CurveInvariants.h"

#include "formula/Opcodes.h"

#include <algorithm>

namespace formula {

namespace {

// One instruction outside the routine table, or one with a store or target flag, rules out the
// whole code: its writes would not show in the slot counts of recordUses, on which the later tests
// rest.
bool hasOnlyPureOperations(const OPDATA& code)
{
    for (const Instruction& instruction : code.instructions) {
        if (instruction.opcode < 0 || instruction.opcode >= kRoutineCount)
            return false;
        if (instruction.storeFlag || instruction.targetFlag)
            return false;
    }
    return true;
}

// The read bounds follow instruction order, not run order; jumps can make the two differ, so
// readsFollow checks more than these fields.
struct SlotUse {
    std::int32_t writers = 0;
    std::int32_t writer = -1;    // the one writing instruction when writers == 1
    std::int32_t firstRead = -1; // -1: never read by an instruction
    std::int32_t lastRead = -1;
};

class InvariantSearch {
public:
    InvariantSearch(const OPDATA& code, int modelSlots)
        : m_code(code)
    {
        // Model slots are the half-open range up to m_modelEnd: with firstModelSlot 40 and
        // modelSlots 3, slots 40 to 42 vary and 43 does not.
        m_modelEnd = code.firstModelSlot + std::max(modelSlots, 0);
        // Without segments this is 0, so no position counts as lying in the first segment and no
        // assignment can qualify.
        m_prefixEnd = code.nSegments > 0 ? code.segEnd[0] : 0;
        m_jumpTargets.assign(code.segJumpPc.begin(), code.segJumpPc.end());
        std::sort(m_jumpTargets.begin(), m_jumpTargets.end());
        m_slots.resize(static_cast<std::size_t>(std::max(code.nSlots, 0)));
        m_invariant.assign(code.instructions.size(), 0);
        // Needs m_slots at its final size, since write and read drop slots outside it.
        recordUses();
    }

    std::vector<std::int32_t> find()
    {
        std::vector<std::int32_t> positions;
        // One ascending pass is enough: an input's writer must stand earlier and is already marked
        // by then. An instruction fed by a later writer, or by itself, still finds that mark at 0
        // and is refused.
        for (int p = 0; p < static_cast<int>(m_code.instructions.size()); ++p) {
            if (!qualifies(p))
                continue;
            m_invariant[p] = 1;
            positions.push_back(p);
        }
        return positions;
    }

private:
    bool valid(int slot) const { return slot >= 0 && slot < static_cast<int>(m_slots.size()); }

    // Slots that change between points or that other code writes: the
    // system variables, index variables, model data and anything unknown.
    bool varies(int slot) const
    {
        // Callers test this before they index m_slots, so it also keeps invalid slots out of that
        // table.
        if (!valid(slot) || slot < kSystemVariableCount)
            return true;
        if (slot < m_code.firstModelSlot)
            return slot >= static_cast<int>(m_code.slotReadOnly.size()) || m_code.slotReadOnly[slot] != 0;
        return slot < m_modelEnd;
    }

    int argumentSlot(const Instruction& instruction, int index) const
    {
        return m_code.argSlots[static_cast<std::size_t>(instruction.argStart + index)];
    }
    int firstReadArgument(const Instruction& instruction) const { return instruction.opcode == OpEquality ? 1 : 0; }

    void recordUses()
    {
        for (int p = 0; p < static_cast<int>(m_code.instructions.size()); ++p) {
            const Instruction& instruction = m_code.instructions[p];
            write(instruction.resultSlot, p);
            // An assignment writes both its result slot and its target. If they are the same slot,
            // it counts two writers and does not qualify.
            if (instruction.opcode == OpEquality && instruction.argCount > 0)
                write(argumentSlot(instruction, 0), p);
            for (int a = firstReadArgument(instruction); a < instruction.argCount; ++a)
                read(argumentSlot(instruction, a), p);
        }
    }
    void write(int slot, int position)
    {
        if (!valid(slot))
            return;
        SlotUse& use = m_slots[slot];
        ++use.writers;
        use.writer = position;
    }
    void read(int slot, int position)
    {
        if (!valid(slot))
            return;
        SlotUse& use = m_slots[slot];
        // Positions arrive in ascending order, so the first one stays and the last one overwrites.
        if (use.firstRead < 0)
            use.firstRead = position;
        use.lastRead = position;
    }

    int segmentEnd(int position) const
    {
        auto end = m_code.segEnd.begin() + m_code.nSegments;
        // Segment ends are exclusive: with ends 4 and 9, position 3 gives 4 and position 4 gives
        // 9.
        auto at = std::upper_bound(m_code.segEnd.begin(), end, position);
        return at == end ? static_cast<int>(m_code.instructions.size()) : *at;
    }
    bool jumpLandsIn(int after, int upTo) const
    {
        // Looks for a target in (after, upTo]. With a writer at 5 and its last read at 8, a jump
        // to 6 would bypass the writer, while a jump to 5 runs it again and one to 9 is past the
        // reads.
        auto at = std::upper_bound(m_jumpTargets.begin(), m_jumpTargets.end(), after);
        return at != m_jumpTargets.end() && *at <= upTo;
    }

    // Every read of `slot` sees what the instruction at `writer` wrote in
    // the same evaluation.
    bool readsFollow(int slot, int writer) const
    {
        const SlotUse& use = m_slots[slot];
        if (use.firstRead < 0)
            return true;
        // Equality covers an instruction that reads its own result slot: it would see the value
        // left by an earlier write.
        if (use.firstRead <= writer)
            return false;
        if (writer < m_prefixEnd)
            return true;
        return use.lastRead < segmentEnd(writer) && !jumpLandsIn(writer, use.lastRead);
    }

    bool constantInput(int slot) const
    {
        if (varies(slot))
            return false;
        const SlotUse& use = m_slots[slot];
        // A slot without writers keeps its value through the curve; a written one is constant only
        // if its sole writer has already been accepted.
        return use.writers == 0 || (use.writers == 1 && m_invariant[use.writer]);
    }
    bool ownOutput(int slot, int position) const
    {
        // The instruction at `position` was itself counted as a writer, so a count of 1 means that
        // no other instruction writes the slot.
        return !varies(slot) && m_slots[slot].writers == 1 && readsFollow(slot, position);
    }

    bool qualifies(int p) const
    {
        const Instruction& instruction = m_code.instructions[p];
        // Needed apart from the input test, which a random or clock call without arguments would
        // pass.
        if (IsVolatileBuiltIn(instruction.opcode))
            return false;
        for (int a = firstReadArgument(instruction); a < instruction.argCount; ++a)
            if (!constantInput(argumentSlot(instruction, a)))
                return false;
        if (!ownOutput(instruction.resultSlot, p))
            return false;
        if (instruction.opcode != OpEquality)
            return true;
        // The target must pass the same test as the result slot, because skipping the assignment
        // skips both writes. Two arguments are required since the evaluator copies the second into
        // the first.
        return p < m_prefixEnd && instruction.argCount == 2 && ownOutput(argumentSlot(instruction, 0), p);
    }

    const OPDATA& m_code;
    int m_modelEnd = 0;
    int m_prefixEnd = 0;
    std::vector<std::int32_t> m_jumpTargets;
    std::vector<SlotUse> m_slots;
    // One flag per instruction, set by find while constantInput already reads it for later
    // positions.
    std::vector<std::uint8_t> m_invariant;
};

} // namespace

bool IsVolatileBuiltIn(int opcode)
{
    switch (opcode) {
    case OpSrand:
    case OpRand:
    case OpTime:
    case OpClock:
    case OpCounter:
    case OpCounter1e15:
    case OpCounterFreq:
    case OpMessage: return true;
    default: return false;
    }
}

std::vector<std::int32_t> FindCurveInvariants(const OPDATA& code, int modelSlots)
{
    // An empty result leaves the curve on the code's own instruction stream.
    if (code.nInstr != static_cast<int>(code.instructions.size()) || !hasOnlyPureOperations(code))
        return {};
    return InvariantSearch(code, modelSlots).find();
}

void BuildCurveInstructions(const OPDATA& code, const std::vector<std::int32_t>& invariants,
                            std::vector<Instruction>& out)
{
    out.assign(code.instructions.begin(), code.instructions.end());
    // A run ends where the walk may enter or leave it: segment ends, jump
    // targets and x-block ends.
    std::vector<std::int32_t> breaks(code.segEnd.begin(), code.segEnd.begin() + code.nSegments);
    breaks.insert(breaks.end(), code.segJumpPc.begin(), code.segJumpPc.end());
    // Block ends are inclusive, unlike segment ends, so the break lies one further on.
    for (std::int32_t end : code.xBlockEnd)
        breaks.push_back(end + 1);
    std::sort(breaks.begin(), breaks.end());
    auto isBreak = [&](std::int32_t p) { return std::binary_search(breaks.begin(), breaks.end(), p); };

    // Relies on ascending positions. Invariants 2, 3, 4, 7 with a break at 4 give runs 2-3, 4 and
    // 7, whose innerStart values are 4, 5 and 8.
    for (std::size_t i = 0; i < invariants.size();) {
        const std::int32_t first = invariants[i];
        std::int32_t end = first + 1;
        ++i;
        while (i < invariants.size() && invariants[i] == end && !isBreak(end)) {
            ++end;
            ++i;
        }
        // Only the head changes, and it keeps its resultSlot: the evaluator reads that field from
        // the run's last instruction, which is the head itself in a run of one.
        out[first].opcode = kOpSkipInvariants;
        out[first].innerStart = end;
    }
}

} // namespace formula
