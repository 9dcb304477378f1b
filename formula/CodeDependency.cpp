/*
 * Answers a dependency question in two stages. The constructor tests each subroutine's own flags
 * once and stores the verdicts; CodeDependsOn then tests the given code and, failing that, looks
 * for a stored match among the subroutines it reaches. The verdicts are a snapshot, so a question
 * must not outlive a change to the code objects or the tables, which it holds by reference.
 */
#include "formula/CodeDependency.h"

#include "formula/Opcodes.h"

#include <algorithm>

namespace formula {

namespace {

bool flagAt(const std::vector<std::uint8_t>& flags, int index)
{
    // An index outside the table reads as not set, so callers need not check the range first.
    return index >= 0 && index < static_cast<int>(flags.size()) && flags[index] != 0;
}

} // namespace

DependencyQuestion::DependencyQuestion(const DependencyTables& tables, int object, int kind)
    : m_tables(tables)
    , m_object(object)
    , m_kind(kind)
{
    // Once per question: which subroutines match the object themselves.
    const int count = std::max(tables.subroutineCount, 0);
    m_subroutineMatches.assign(static_cast<size_t>(count), 0);
    for (int s = 0; s < count; ++s) {
        const OPDATA* code = tables.subroutineCode(s);
        // The subroutine asked about matches even while it has no code object, so its callers
        // depend on it already.
        m_subroutineMatches[s] = s == object || (code && matchesItself(*code));
    }
}

bool DependencyQuestion::matchesItself(const OPDATA& code) const
{
    const int subroutines = m_tables.subroutineCount;
    const int object = m_object;
    // Maps -1 to array 0 and -3 to array 2.
    if (object < 0)
        return arrayMatches(code, -1 - object);
    if (object < subroutines)
        return flagAt(code.subDepends, object);
    // With 5 subroutines, object 6 and kind 3 give case 1 and test `fxDepends[2]`.
    switch (object - subroutines) {
    case 0: return m_kind <= 0 ? code.usesT != 0 : flagAt(code.ftDepends, m_kind - 1);
    case 1: return m_kind <= 0 ? code.usesX != 0 : flagAt(code.fxDepends, m_kind - 1);
    case 2: return code.usesGraphVariables != 0;
    case 3: return code.usesVolatileFunctions != 0;
    case 4: return code.usesGlobals != 0;
    case 5: return code.usesVariableData != 0;
    case 6: return code.usesUserArrays != 0;
    case 7: return code.callsDll != 0;
    case 8: return code.writesArrays != 0;
    case 9: return code.writesByReference != 0;
    case 10: return code.writesGlobals != 0;
    default: return code.passesGlobalLoc != 0;
    }
}

bool DependencyQuestion::arrayMatches(const OPDATA& code, int array) const
{
    const int userArrays = m_tables.userArrayCount;
    // The two model arrays are numbered after the user arrays and read `kind` differently, so they
    // must be picked out before the plain read and write tests.
    if (array == userArrays + ArrFT)
        return modelArrayMatches(code, array, true);
    if (array == userArrays + ArrFX)
        return modelArrayMatches(code, array, false);
    if (m_kind == 1)
        return array < userArrays && flagAt(code.arrayWritten, array);
    return m_kind == 0 && flagAt(code.arrayRead, array);
}

bool DependencyQuestion::modelArrayMatches(const OPDATA& code, int array, bool timeFunctions) const
{
    const int functions = timeFunctions ? m_tables.ftTotal : m_tables.fxTotal;
    const auto& depends = timeFunctions ? code.ftDepends : code.fxDepends;
    const auto& used = timeFunctions ? code.ftUsed : code.fxUsed;
    // Bounds the loop below by the list's real size, should the stored count be larger.
    const int usedCount = std::min<int>(timeFunctions ? code.nFtUsed : code.nFxUsed, static_cast<int>(used.size()));
    // Kind -3 names function 2. Reading the array itself counts as depending on whichever function
    // is named.
    if (m_kind < 0 && m_kind >= -functions)
        return flagAt(code.arrayRead, array) || flagAt(depends, -1 - m_kind);
    if (m_kind >= 1 && m_kind <= m_tables.recordCount) {
        const auto& recordOf = timeFunctions ? m_tables.ftRecord : m_tables.fxRecord;
        for (int i = 0; i < usedCount; ++i)
            if (recordOf && recordOf(used[i]) == m_kind - 1)
                return true;
        return false;
    }
    // Reached by kind 0 and by kinds out of range: with 4 functions and 2 records, -5 and 3 both
    // end here.
    return (timeFunctions ? code.nFtUsed : code.nFxUsed) > 0;
}

bool DependencyQuestion::CodeDependsOn(const OPDATA& code) const
{
    if (matchesItself(code))
        return true;
    // Saves building the closure for code without calls.
    if (!code.callsSubroutines)
        return false;
    // The whole closure of the calls: a subroutine that is being called
    // further up (recursion) is reached once and never cuts the walk short.
    auto reached = ReachableSubroutines(code, m_tables.subroutineCount, m_tables.subroutineCode);
    for (size_t s = 0; s < reached.size(); ++s)
        if (reached[s] && m_subroutineMatches[s])
            return true;
    return false;
}

bool CodeDependsOn(const DependencyTables& tables, const OPDATA& code, int object, int kind)
{
    // Each call tests all subroutines anew; to ask about several code objects, build one
    // DependencyQuestion and reuse it.
    return DependencyQuestion(tables, object, kind).CodeDependsOn(code);
}

} // namespace formula
