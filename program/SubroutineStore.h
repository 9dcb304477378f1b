#pragma once
// The operations that change the order of the project's subroutines. Compiled
// code names subroutines, user library functions and arrays by identifier
// codes that follow the subroutines' order (82 + formal parameters + k for
// subroutine k, the library functions and arrays after the last subroutine),
// so inserting or taking out a subroutine renumbers every compiled program
// that existed before, each with its own formal-parameter count.
#include "core/FormulaData.h"
#include "formula/FormulaContext.h"

#include <functional>
#include <memory>
#include <string>

namespace program {

// Renumbers `code`, compiled with `formalCount` formal parameters, for a
// subroutine inserted at k (shift +1) or one taken out at k that no code
// calls (shift -1): every identifier code from subroutine k's on, every
// subroutine passed by loc() from k on, and the call marks of the code.
void ShiftSubroutineReferences(formula::OPDATA& code, int formalCount, int k, int shift);

// Replaces the index of every object of `kind` (the first argument of loc():
// 2 an array, 4 a subroutine) that `code` passes by loc() with what
// `renumber` gives for it.
void RenumberPassedObjects(formula::OPDATA& code, double kind, const std::function<int(int index)>& renumber);

// True when `code`, as last compiled, calls subroutine k or j.
bool CallsEither(const formula::OPDATA& code, int k, int j);

// A subroutine to insert, with everything the store keeps of it.
struct NewSubroutine {
    std::string text;
    formula::EQDATA equation;
    formula::FUNCARGINFO arguments;
    formula::OPDATA code;
    PRGVIEWDATA view;
    std::shared_ptr<ProgramEditState> editState;
};

class SubroutineStore {
public:
    // Visits the compiled code of every formula of every graph, and the copy
    // of each formula's open editor that holds no change not applied yet.
    using FormulaCodes = std::function<void(const std::function<void(formula::OPDATA&)>& visit)>;

    SubroutineStore(Subroutines& subroutines, FormulaCodes formulaCodes);
    const FormulaCodes& formulaCodes() const { return m_formulaCodes; }

    // Inserts `subroutine` at k (0 <= k <= count) and renumbers the compiled
    // code of every program that was there before: the subroutines, their
    // open windows, the graphs' formulas and theirs. Later subroutines learn
    // their new index. Returns k, or -1 when k is out of range.
    int Insert(int k, NewSubroutine subroutine);
    // Takes subroutine k out again (a new one that was never compiled): later
    // subroutines move down a number and the codes after it are renumbered
    // back. True when some compiled code called it and needs compiling anew.
    bool RemoveUncalled(int k);
    // Exchanges subroutines k and k + d (d = -1 or +1) in every list, with
    // their window states and windows, and compiles anew, in index order,
    // every subroutine that calls either: calls name subroutines by index.
    // The formulas that call them are compiled by the caller, with their
    // graphs. Subroutines that never had a window get the window state
    // `defaults` first. False when either index is out of range.
    bool Swap(int k, int d, formula::FormulaContext& context, const PRGVIEWDATA& defaults);

private:
    void ShiftAll(int k, int shift);

    Subroutines& m_subroutines;
    FormulaCodes m_formulaCodes;
};

} // namespace program
