/*
 * Keeps compiled calls between programs right while subroutines are inserted, removed or swapped.
 * A call is an opcode counted past the program's own formal parameters by the subroutine's index,
 * so a change of index has to reach the codes that hold it. Insert and RemoveUncalled shift those
 * numbers in place through ShiftAll, which covers the store, applied window codes and formula
 * codes; Swap exchanges the entries and recompiles the store's programs that call either one. The
 * parallel vectors of Subroutines must keep the same order throughout.
 */
#include "program/SubroutineStore.h"

#include "formula/Compiler.h"
#include "formula/Opcodes.h"

#include <cmath>

namespace program {

void RenumberPassedObjects(formula::OPDATA& code, double kind, const std::function<int(int index)>& renumber)
{
    if (!code.values)
        return;
    // The first two arguments of a loc() call are an object kind and an index held in value slots.
    // An instruction with fewer arguments, or with a slot outside 0 to nSlots - 1, is passed over.
    for (const formula::Instruction& instruction : code.instructions) {
        if (instruction.opcode != formula::OpLoc || instruction.argCount < 2)
            continue;
        const int kindSlot = code.argSlots[instruction.argStart];
        const int indexSlot = code.argSlots[instruction.argStart + 1];
        if (kindSlot < 0 || indexSlot < 0 || kindSlot >= code.nSlots || indexSlot >= code.nSlots)
            continue;
        if (code.values[kindSlot] == kind)
            code.values[indexSlot] = renumber(static_cast<int>(code.values[indexSlot]));
    }
}

namespace {

// Object kind of the first loc() argument that names a subroutine.
constexpr double kLocSubroutine = 4.0;

void ShiftPassedSubroutines(formula::OPDATA& code, int k, int shift)
{
    RenumberPassedObjects(code, kLocSubroutine, [k, shift](int index) { return index >= k ? index + shift : index; });
}

} // namespace

void ShiftSubroutineReferences(formula::OPDATA& code, int formalCount, int k, int shift)
{
    auto& calls = code.subDepends;
    // An insertion opens an unset flag at k and a removal drops flag k. A table too short to reach
    // k is left alone, as CallsEither and RemoveUncalled take a missing flag for no call.
    if (shift > 0 && k <= static_cast<int>(calls.size()))
        calls.insert(calls.begin() + k, 0);
    else if (shift < 0 && k < static_cast<int>(calls.size()))
        calls.erase(calls.begin() + k);
    // Codes below are built-ins and the program's own formal parameters.
    const int first = formula::kFirstUserCode + formalCount + k + (shift < 0 ? 1 : 0);
    // With 2 formal parameters and k = 1, an insertion moves opcodes from kFirstUserCode + 3 up by
    // one; a removal starts at kFirstUserCode + 4, so calls of the removed subroutine itself are
    // not renumbered.
    for (formula::Instruction& instruction : code.instructions)
        if (instruction.opcode >= first)
            instruction.opcode += shift;
    ShiftPassedSubroutines(code, k + (shift < 0 ? 1 : 0), shift);
}

bool CallsEither(const formula::OPDATA& code, int k, int j)
{
    auto calls = [&code](int s) {
        return s >= 0 && s < static_cast<int>(code.subDepends.size()) && code.subDepends[s];
    };
    return calls(k) || calls(j);
}

SubroutineStore::SubroutineStore(Subroutines& subroutines, FormulaCodes formulaCodes)
    : m_subroutines(subroutines)
    , m_formulaCodes(std::move(formulaCodes))
{
}

void SubroutineStore::ShiftAll(int k, int shift)
{
    Subroutines& s = m_subroutines;
    // The formal count is taken per program because it offsets that program's call opcodes. A
    // window's applied code is a separate OPDATA and needs the same shift.
    for (int j = 0; j < s.Count(); ++j) {
        const int formals = s.arguments[j].formalCount();
        ShiftSubroutineReferences(s.codes[j], formals, k, shift);
        if (j < static_cast<int>(s.editStates.size()) && s.editStates[j])
            if (formula::OPDATA* window = s.editStates[j]->appliedWindowCode())
                ShiftSubroutineReferences(*window, formals, k, shift);
    }
    // Formulas have no formal parameters.
    if (m_formulaCodes)
        m_formulaCodes([&](formula::OPDATA& code) { ShiftSubroutineReferences(code, 0, k, shift); });
}

int SubroutineStore::Insert(int k, NewSubroutine subroutine)
{
    Subroutines& s = m_subroutines;
    const int count = s.Count();
    if (k < 0 || k > count)
        return -1;
    // views and editStates are not resized below, so they need an entry per subroutine from here
    // on.
    s.CompleteWindowStates(subroutine.view);
    // The programs that were there before, each with its own numbering.
    ShiftAll(k, +1);

    s.texts.resize(count);
    s.equations.resize(count);
    s.codes.resize(count);
    s.arguments.resize(count);
    s.texts.insert(s.texts.begin() + k, std::move(subroutine.text));
    s.equations.insert(s.equations.begin() + k, std::move(subroutine.equation));
    s.codes.insert(s.codes.begin() + k, std::move(subroutine.code));
    s.arguments.insert(s.arguments.begin() + k, std::move(subroutine.arguments));
    subroutine.view.subroutine = k;
    subroutine.view.graph = subroutine.view.formula = -1;
    s.views.insert(s.views.begin() + k, subroutine.view);
    s.editStates.insert(s.editStates.begin() + k, std::move(subroutine.editState));
    s.codes[k].subDepends.assign(static_cast<size_t>(count + 1), 0);
    s.count = count + 1;
    for (int j = k + 1; j <= count; ++j) {
        s.views[j].subroutine = j;
        if (s.editStates[j])
            s.editStates[j]->subroutineMoved(j);
    }
    return k;
}

bool SubroutineStore::RemoveUncalled(int k)
{
    if (k < 0 || k >= m_subroutines.Count())
        return false;
    // The flags are read before ShiftAll erases the one for k. The subroutine is removed even when
    // it is called; the result tells the caller so, and a call from its own code does not count.
    bool called = false;
    auto notice = [&](const formula::OPDATA& code) {
        called = called || (k < static_cast<int>(code.subDepends.size()) && code.subDepends[k]);
    };
    for (int j = 0; j < m_subroutines.Count(); ++j)
        if (j != k)
            notice(m_subroutines.codes[j]);
    if (m_formulaCodes)
        m_formulaCodes(notice);
    ShiftAll(k, -1);
    m_subroutines.RemoveEntry(k);
    return called;
}

bool SubroutineStore::Swap(int k, int d, formula::FormulaContext& context, const PRGVIEWDATA& defaults)
{
    Subroutines& s = m_subroutines;
    const int j = k + d;
    if ((d != -1 && d != 1) || k < 0 || j < 0 || k >= s.Count() || j >= s.Count())
        return false;
    s.CompleteWindowStates(defaults);
    std::swap(s.texts[k], s.texts[j]);
    std::swap(s.equations[k], s.equations[j]);
    std::swap(s.codes[k], s.codes[j]);
    std::swap(s.arguments[k], s.arguments[j]);
    std::swap(s.views[k], s.views[j]);
    std::swap(s.editStates[k], s.editStates[j]);
    for (int moved : {k, j}) {
        s.views[moved].subroutine = moved;
        if (s.editStates[moved])
            s.editStates[moved]->subroutineMoved(moved);
    }
    // A program that calls neither has both flags unset, so exchanging them would change nothing.
    // Compiling waits until the entries are swapped, so that calls get the new indices.
    for (int i = 0; i < s.Count(); ++i)
        if (CallsEither(s.codes[i], k, j))
            formula::CompileProgram(context, s.texts[i], &s.equations[i], &s.codes[i], nullptr, i, 0);
    return true;
}

} // namespace program
