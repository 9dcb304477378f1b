/*
 * Inserts, removes and swaps user arrays while keeping compiled code, array records and view
 * records in step. Each operation checks its arguments, has VisitCodes renumber every program,
 * then edits the two lists and rewrites the positions held in the views. Array references live in
 * opcodes, in loc() arguments and in the read and write marks, and all three have to change
 * together.
 */
#include "program/ArrayStore.h"

#include "formula/ArrayRuntime.h"
#include "formula/Opcodes.h"

#include <algorithm>

namespace program {

namespace {

// Object kind of the first loc() argument that names an array.
constexpr double kLocArray = 2.0;

// Every opcode from firstArrayCode up is taken as an array, its offset being the array's position.
// With first code 500 and an insertion at 2, code 503 becomes 504, while codes below 500 stay.
template <typename Renumber> void RenumberArrays(formula::OPDATA& code, int firstArrayCode, Renumber renumber)
{
    for (formula::Instruction& instruction : code.instructions)
        if (instruction.opcode >= firstArrayCode)
            instruction.opcode = firstArrayCode + renumber(instruction.opcode - firstArrayCode);
    RenumberPassedObjects(code, kLocArray, renumber);
}

// Marks may be shorter than the list of arrays; a position beyond them counts as unmarked.
bool Marked(const std::vector<std::uint8_t>& marks, int a)
{
    return a >= 0 && a < static_cast<int>(marks.size()) && marks[static_cast<size_t>(a)] != 0;
}

} // namespace

void ShiftArrayReferences(formula::OPDATA& code, int firstArrayCode, int p, int shift)
{
    for (auto* marks : {&code.arrayRead, &code.arrayWritten}) {
        if (shift > 0 && p <= static_cast<int>(marks->size()))
            marks->insert(marks->begin() + p, 0);
        else if (shift < 0 && p < static_cast<int>(marks->size()))
            marks->erase(marks->begin() + p);
    }
    // When taking out, a reference to p itself keeps its number and would then name the next
    // array, which is why such code must be compiled anew.
    const int from = shift > 0 ? p : p + 1;
    RenumberArrays(code, firstArrayCode, [&](int a) { return a >= from ? a + shift : a; });
}

void SwapArrayReferences(formula::OPDATA& code, int firstArrayCode, int a, int b)
{
    for (auto* marks : {&code.arrayRead, &code.arrayWritten})
        if (Marked(*marks, a) != Marked(*marks, b))
            std::swap((*marks)[static_cast<size_t>(a)], (*marks)[static_cast<size_t>(b)]);
    // Both directions are mapped in one pass; replacing a by b first would make the two
    // indistinguishable.
    RenumberArrays(code, firstArrayCode, [&](int k) { return k == a ? b : k == b ? a : k; });
}

bool UsesArray(const formula::OPDATA& code, int a)
{
    return Marked(code.arrayRead, a) || Marked(code.arrayWritten, a);
}

ArrayStore::ArrayStore(UserArrays& arrays, Subroutines& subroutines, const DllFunctions& functions,
                       SubroutineStore::FormulaCodes formulaCodes)
    : m_arrays(arrays)
    , m_subroutines(subroutines)
    , m_functions(functions)
    , m_formulaCodes(std::move(formulaCodes))
{
}

// The first array code differs per program because formal parameters come before the shared
// objects. With 3 parameters, 2 subroutines and 4 library functions it is kFirstUserCode + 9, and
// in a formula kFirstUserCode + 6. Code applied in an open edit window is a separate copy to
// renumber.
void ArrayStore::VisitCodes(const std::function<void(formula::OPDATA&, int firstArrayCode)>& visit)
{
    Subroutines& s = m_subroutines;
    // Behind the formal parameters come the subroutines and library functions.
    const int objects = s.Count() + m_functions.Count();
    for (int j = 0; j < s.Count(); ++j) {
        const int first = formula::kFirstUserCode + s.arguments[j].formalCount() + objects;
        visit(s.codes[j], first);
        if (j < static_cast<int>(s.editStates.size()) && s.editStates[j])
            if (formula::OPDATA* window = s.editStates[j]->appliedWindowCode())
                visit(*window, first);
    }
    if (m_formulaCodes)
        m_formulaCodes([&](formula::OPDATA& code) { visit(code, formula::kFirstUserCode + objects); });
}

int ArrayStore::Insert(int p, const formula::ARRAYDATA& array, ARRAYVIEWDATA view)
{
    if (p < 0 || p > m_arrays.count || full())
        return -1;
    VisitCodes([p](formula::OPDATA& code, int first) { ShiftArrayReferences(code, first, p, +1); });
    m_arrays.arrays.insert(m_arrays.arrays.begin() + p, array);
    // The views may be fewer than the arrays; padding them makes position p valid for the
    // insertion.
    m_arrays.views.resize(static_cast<size_t>(m_arrays.count));
    view.arrayPosition = p;
    m_arrays.views.insert(m_arrays.views.begin() + p, view);
    ++m_arrays.count;
    for (int k = p + 1; k < m_arrays.count; ++k)
        m_arrays.views[static_cast<size_t>(k)].arrayPosition = k;
    return p;
}

bool ArrayStore::Remove(int p)
{
    if (p < 0 || p >= m_arrays.count)
        return false;
    bool named = false;
    VisitCodes([&](formula::OPDATA& code, int first) {
        // Asked before the shift, which erases the marks of p.
        named = named || UsesArray(code, p);
        ShiftArrayReferences(code, first, p, -1);
    });
    formula::FreeArrayData(m_arrays.arrays[static_cast<size_t>(p)]);
    m_arrays.arrays.erase(m_arrays.arrays.begin() + p);
    if (p < static_cast<int>(m_arrays.views.size()))
        m_arrays.views.erase(m_arrays.views.begin() + p);
    --m_arrays.count;
    for (int k = p; k < static_cast<int>(m_arrays.views.size()); ++k)
        m_arrays.views[static_cast<size_t>(k)].arrayPosition = k;
    return named;
}

bool ArrayStore::RemoveAll()
{
    bool named = false;
    while (m_arrays.count > 0)
        named = Remove(m_arrays.count - 1) || named;
    return named;
}

bool ArrayStore::Swap(int p, int d)
{
    const int q = p + d;
    if ((d != -1 && d != 1) || p < 0 || q < 0 || p >= m_arrays.count || q >= m_arrays.count)
        return false;
    VisitCodes([&](formula::OPDATA& code, int first) { SwapArrayReferences(code, first, p, q); });
    std::swap(m_arrays.arrays[static_cast<size_t>(p)], m_arrays.arrays[static_cast<size_t>(q)]);
    m_arrays.views.resize(static_cast<size_t>(m_arrays.count));
    std::swap(m_arrays.views[static_cast<size_t>(p)], m_arrays.views[static_cast<size_t>(q)]);
    // The exchanged views still carry their old positions.
    m_arrays.views[static_cast<size_t>(p)].arrayPosition = p;
    m_arrays.views[static_cast<size_t>(q)].arrayPosition = q;
    return true;
}

} // namespace program
