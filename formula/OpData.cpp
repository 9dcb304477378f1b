/*
 * Manages the storage behind a compiled program: the value table, its slot layout and the flags
 * describing the code. Prepare lays out the slots and clears the last compilation, SetConstant
 * fills slots and grows the table on demand, and ResizeValues trims it at the end. Copies share
 * one table through a reference count, while values is a raw pointer into it that must be
 * refreshed after each resize. Two predicates then tell from the segments and instructions whether
 * the code can run without jumps.
 */
#include "formula/OpData.h"

#include "formula/Opcodes.h"

#include <limits>

namespace formula {

// The table about to be resized: a table that another copy still holds is
// copied first, so that copy's argument addresses stay valid.
std::vector<double>& OPDATA::ownValueStore()
{
    // Callers must reload values from the returned vector, since both branches leave the old
    // pointer behind.
    if (!m_valueStore)
        m_valueStore = std::make_shared<std::vector<double>>();
    else if (m_valueStore.use_count() > 1)
        m_valueStore = std::make_shared<std::vector<double>>(*m_valueStore);
    return *m_valueStore;
}

void OPDATA::SetConstant(int slot, double value)
{
    if (slot >= valuesCapacity) {
        // Rounds up to the next multiple of valuesGrowth beyond slot: with growth 100, slot 99
        // gives 100 and slot 100 gives 200.
        int capacity = (slot / valuesGrowth + 1) * valuesGrowth;
        std::vector<double>& store = ownValueStore();
        store.resize(static_cast<size_t>(capacity), 0.0);
        values = store.data();
        valuesCapacity = capacity;
    }
    values[slot] = value;
}

void OPDATA::Reset()
{
    errorKind = 0;
    activations = 0;
    dllErrorIndex = 0;
    arrayErrorIndex = 0;
    builtinErrorIndex = 0;
    errorSource = -2;
    errorLine = -1;
    curPos = -1;
    interruptPos = -1;
}

void OPDATA::Prepare(const PrepareCounts& c)
{
    Reset();
    // Slot order is system variables, index variables, formals, locals, globals, then the ft, fx
    // and free curve slots.
    firstModelSlot = kSystemVariableCount + c.indexVariables + c.formals + c.locals + c.globals;
    nSlots = firstModelSlot + c.ftFunctions + c.fxFunctions + c.freeCurves;

    fxDepends.assign(c.fxFunctions, 0);
    ftDepends.assign(c.ftFunctions, 0);
    fcDepends.assign(c.freeCurves, 0);
    subDepends.assign(c.subroutines, 0);
    arrayRead.assign(c.arrays, 0);
    arrayWritten.assign(c.arrays, 0);

    slotReadOnly.assign(nSlots, 1);
    // With 2 index variables and 1 formal, the writable slots begin at 18 + 2 + 1 = 21.
    int first = kSystemVariableCount + c.indexVariables + c.formals;
    for (int s = first; s < firstModelSlot; ++s)
        slotReadOnly[s] = 0; // locals and globals

    segCond.clear();
    fxUsed.clear();
    ftUsed.clear();
    fcUsed.clear();
    instructions.clear();
    argSlots.clear();
    argPtrs.clear();
    straightSteps.clear();
    xBlockEnd.clear();
    xBlockFxList.clear();
    segEnd.clear();
    segJumpPc.clear();
    segJumpSeg.clear();
    segJumpBlock.clear();

    // A fresh table: other copies keep the old one as long as they hold it.
    valuesCapacity = (nSlots / valuesGrowth + 1) * valuesGrowth;
    m_valueStore = std::make_shared<std::vector<double>>(static_cast<size_t>(valuesCapacity), 0.0);
    values = m_valueStore->data();
    // No time is bound yet: the first run binds the model data and free
    // curves whatever its time, 0 included (NaN differs from every time).
    values[SysT] = std::numeric_limits<double>::quiet_NaN();

    nInstr = nFxUsed = nFtUsed = nFcUsed = 0;
    usesFx = usesFt = usesX = usesT = usesTimeNumber = usesIndexVars = 0;
    writesArrays = writesByReference = writesGlobals = writesLocals = 0;
    passesGlobalLoc = passesLocalLoc = 0;
    callsDll = usesGlobals = usesLocals = callsSubroutines = 0;
    usesVariableData = usesUserArrays = dependsOnShared = dependsOnUserData = 0;
    usesModelData = usesGraphVariables = usesVolatileFunctions = 0;
    formalUsed.fill(0);
    nXBlocks = 0;
    nSegments = 0;
    straight = straightBindsAll = 0;
    compileErrorLine = -1;
    firstUnsetReadLine = -1;
}

void OPDATA::CopyFrom(const OPDATA& other)
{
    if (&other == this)
        return;
    // The assignment below overwrites every member, so these two are saved first. The copied
    // argPtrs stay valid because the table they point into is now shared.
    std::int32_t ownSubroutine = isSubroutine;
    std::int32_t ownTimeGraph = timeGraph;
    *this = other;
    isSubroutine = ownSubroutine;
    timeGraph = ownTimeGraph;
}

void OPDATA::ResizeValues(int count)
{
    std::vector<double>& store = ownValueStore();
    store.resize(static_cast<size_t>(count), 0.0);
    // resize zeroes only newly added elements; this also clears spare ones already present above
    // nSlots.
    for (int s = nSlots; s < count; ++s)
        store[s] = 0.0;
    values = store.data();
    valuesCapacity = count;
}

bool RunsOnceThrough(const OPDATA& code)
{
    // The emptiness test must precede segEnd[0]. A jump target of 1 or more lies past the sole
    // segment 0, so nothing loops back.
    return code.nSegments == 1 && !code.segEnd.empty() && code.segEnd[0] == code.nInstr && !code.segCond[0] &&
        code.segJumpSeg[0] >= 1;
}

bool RunsStraight(const OPDATA& code)
{
    if (!RunsOnceThrough(code) || static_cast<int>(code.instructions.size()) != code.nInstr)
        return false;
    // The unsigned cast turns a negative opcode into a huge number, so one comparison rejects it
    // along with 62 and above.
    for (const Instruction& instruction : code.instructions)
        if (static_cast<unsigned>(instruction.opcode) >= static_cast<unsigned>(kRoutineCount) || instruction.storeFlag)
            return false;
    return true;
}

} // namespace formula
