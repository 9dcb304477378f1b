#pragma once
// The operations that change the order of the user arrays. Compiled code
// names arrays by identifier codes that follow the store's order (the user
// arrays, then the 18 built-in ones, after the last user library function),
// and every code object carries one read and one write mark per array, so
// inserting, taking out or exchanging a user array renumbers every compiled
// program in place: code that does not name the array concerned keeps
// reading the right arrays, built-in ones included, without a compilation.
#include "core/FormulaData.h"
#include "program/SubroutineStore.h"

namespace program {

// The store holds at most this many user arrays.
inline constexpr int kMaxUserArrays = 8191;

// Renumbers `code` whose first array code is `firstArrayCode`: for an array
// inserted at p (shift +1) or taken out at p (shift -1) every array code
// from p on (after p when taking out), every array passed by loc() and the
// read and write marks.
void ShiftArrayReferences(formula::OPDATA& code, int firstArrayCode, int p, int shift);
// Exchanges the references to arrays a and b in `code`.
void SwapArrayReferences(formula::OPDATA& code, int firstArrayCode, int a, int b);
// True when `code`, as last compiled, reads or writes array a.
bool UsesArray(const formula::OPDATA& code, int a);

class ArrayStore {
public:
    ArrayStore(UserArrays& arrays, Subroutines& subroutines, const DllFunctions& functions,
               SubroutineStore::FormulaCodes formulaCodes);

    int count() const { return m_arrays.count; }
    bool full() const { return m_arrays.count >= kMaxUserArrays; }

    // Inserts `array` with its window settings `view` at p (0 <= p <= count)
    // and renumbers the compiled code; the view data of the later arrays
    // learn their positions. Returns p, or -1 when p is out of range or the
    // store is full.
    int Insert(int p, const formula::ARRAYDATA& array, ARRAYVIEWDATA view);
    // Releases user array p and takes it out. True when some compiled code
    // named it (that code needs compiling anew).
    bool Remove(int p);
    // Releases and takes out every user array; true when code named any.
    bool RemoveAll();
    // Exchanges user arrays p and p + d (d = -1 or +1) with their view data.
    bool Swap(int p, int d);

private:
    // Visits every compiled program with its first array code.
    void VisitCodes(const std::function<void(formula::OPDATA&, int firstArrayCode)>& visit);

    UserArrays& m_arrays;
    Subroutines& m_subroutines;
    const DllFunctions& m_functions;
    SubroutineStore::FormulaCodes m_formulaCodes;
};

} // namespace program
