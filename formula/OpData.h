#pragma once
// OPDATA: one compiled program of the formula language. A flat instruction
// list over a table of double value slots, cut into segments for if, else and
// while, with the bookkeeping that tells what the code depends on.
//
// Layout for the evaluator: `instructions` is one flat array; the arguments of
// instruction pc are argPtrs[argStart .. argStart + argCount) (and the slots
// they came from in argSlots at the same indices), so one dispatch loop reads
// them without any allocation. The special built-ins Int ... Root2 store their
// arguments in reverse written order; their inner expression is the range
// [innerStart, pc - 1].
//
// Storage: the value table is shared by every copy of one compiled program
// (a copy sees the values its source writes) and is reference counted, so
// preparing one copy for a new compilation never frees what another copy
// still runs. Everything else a copy owns by value.

#include "formula/LocalValues.h"
#include "formula/StraightStep.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace formula {

struct Instruction {
    std::int32_t opcode = 0;
    std::int32_t resultSlot = 0;
    std::int32_t argCount = 0;
    std::int32_t argStart = 0;    // index of the first argument in argSlots / argPtrs
    std::int32_t srcLine = 0;     // 0-based source line
    std::int32_t innerStart = -1; // Int ... Root2: first position of the inner expression
    std::uint8_t targetFlag = 0;  // this array element reference is an assignment target
    std::uint8_t storeFlag = 0;   // store the result into the remembered array element
};

class OPDATA {
public:
    OPDATA() = default;

    // Slot space and instructions.
    std::int32_t nSlots = 0;
    std::int32_t nInstr = 0;
    std::int32_t nFxUsed = 0, nFtUsed = 0, nFcUsed = 0;
    std::int32_t isSubroutine = 0;
    std::int32_t timeGraph = 0;
    // What the code uses (directly or through called subroutines).
    std::int32_t usesFx = 0, usesFt = 0;
    std::int32_t usesX = 0, usesT = 0;
    std::int32_t usesTimeNumber = 0; // reads iTime
    std::int32_t usesIndexVars = 0;
    std::int32_t writesArrays = 0;
    std::int32_t writesByReference = 0;
    std::int32_t writesGlobals = 0, writesLocals = 0;
    std::int32_t passesGlobalLoc = 0, passesLocalLoc = 0;
    std::int32_t abortState = 0;
    std::int32_t timeoutMs = 2000;
    std::int32_t errorKind = 0;
    std::int32_t callsDll = 0;
    std::int32_t usesGlobals = 0, usesLocals = 0;
    std::int32_t callsSubroutines = 0;
    std::int32_t usesVariableData = 0;
    std::int32_t usesUserArrays = 0;
    std::int32_t dependsOnShared = 0;
    std::int32_t dependsOnUserData = 0;
    std::int32_t usesModelData = 0;
    std::int32_t usesGraphVariables = 0;
    std::int32_t usesVolatileFunctions = 0;
    std::array<std::uint8_t, 20> formalUsed{};
    std::int16_t nXBlocks = 0;
    // Run state; the evaluator owns it except the two compiler lines.
    std::int32_t activations = 0;
    std::int32_t compileErrorLine = -1;
    std::int32_t dllErrorIndex = 0;
    std::int32_t errorDetail = 0;
    std::int32_t arrayErrorIndex = 0;
    std::int32_t errorSource = -2;
    std::int32_t builtinErrorIndex = 0;
    std::int32_t errorLine = -1;
    std::int32_t firstUnsetReadLine = -1;
    std::int32_t curPos = -1;
    std::int32_t interruptPos = -1;
    std::int16_t nSegments = 0;
    // The code runs straight (RunsStraight): set when it is compiled.
    std::int32_t straight = 0;
    // Straight code that reads no model data, so that its run binds all it
    // reads (X and T): a single evaluation needs nothing else. Set with
    // straight.
    std::int32_t straightBindsAll = 0;
    // The live values of the program's local parameters, shared by every
    // copy of its code.
    LocalValues localValues;

    std::vector<std::uint8_t> fxDepends, ftDepends, fcDepends;
    std::vector<std::uint8_t> subDepends;
    std::vector<std::uint8_t> arrayRead, arrayWritten;
    std::vector<std::uint8_t> slotReadOnly;
    std::vector<std::uint8_t> segCond;
    std::vector<std::int32_t> fxUsed, ftUsed, fcUsed;
    std::vector<Instruction> instructions;
    std::vector<std::int32_t> argSlots;
    std::vector<double*> argPtrs;
    // Code that runs straight, resolved for single evaluations (StraightCode.h).
    std::vector<StraightStep> straightSteps;
    std::vector<std::int32_t> xBlockEnd;
    std::vector<std::vector<std::int32_t>> xBlockFxList;
    std::vector<std::int32_t> segEnd;
    std::vector<std::int32_t> segJumpPc, segJumpSeg, segJumpBlock;

    double* values = nullptr;
    std::int32_t valuesCapacity = 0;
    std::int32_t valuesGrowth = 100;
    std::int32_t firstModelSlot = 0;

    // Number of entries in the x block list j.
    std::int32_t xBlockFxCount(int j) const { return static_cast<std::int32_t>(xBlockFxList[j].size()); }

    // Stores `value` into `slot`, growing the table in steps of valuesGrowth.
    void SetConstant(int slot, double value);
    // Clears the run state.
    void Reset();
    // Readies the object for a new compilation. The slot counts of index
    // variables, global parameters and model functions come from the caller.
    struct PrepareCounts {
        int indexVariables = 0;
        int formals = 0;
        int locals = 0;
        int globals = 0;
        int ftFunctions = 0;
        int fxFunctions = 0;
        int freeCurves = 0;
        int subroutines = 0;
        int arrays = 0;
    };
    void Prepare(const PrepareCounts& counts);
    // Makes this object denote the same compiled program as `other`, sharing
    // its value table; isSubroutine and timeGraph stay this object's own.
    void CopyFrom(const OPDATA& other);
    // Resizes the value table to exactly `count` doubles, keeping its
    // contents and zeroing the rest (the last step of a compilation).
    void ResizeValues(int count);
    // How many objects share this value table (0 when there is none).
    long valueTableHolders() const { return m_valueStore.use_count(); }

private:
    std::vector<double>& ownValueStore();
    std::shared_ptr<std::vector<double>> m_valueStore;
};

// One segment that the walk runs once: after it the walk leaves the code.
bool RunsOnceThrough(const OPDATA& code);
// Runs once through, of operators, routines and plain assignments only:
// nothing in it records an error, calls out or stores into an array.
bool RunsStraight(const OPDATA& code);

} // namespace formula
