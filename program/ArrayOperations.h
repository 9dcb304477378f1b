#pragma once
// The operations on the user arrays that the Arrays dialog, the "Array
// properties" dialog and the array window run: inserting, duplicating,
// deleting, moving, copying and pasting arrays, allocating and releasing
// their storage and initialising them, each followed by the recompilations
// and curve updates it needs. A window showing an array is closed before the
// array's storage goes.
#include "core/CurveUpdates.h"
#include "program/ArrayServices.h"
#include "program/ArrayStore.h"

#include <functional>
#include <string>

class FormulaProject;
class FormulaWorkspace;
class WindowState;

namespace program {

struct ArrayParts {
    FormulaWorkspace& workspace;
    FormulaProject& formulas;
    WindowState& windows;
    const ARRAYVIEWDATA& viewTemplate;
    // The formulas' compiled code (SubroutineStore's visitor).
    SubroutineStore::FormulaCodes formulaCodes;
    // The curve updates, null while there are none.
    std::function<CurveUpdates*()> updates;
};

class ArrayOperations {
public:
    ArrayOperations(ArrayParts parts, ArrayServices& services);

    UserArrays& arrays() const;
    int count() const;
    formula::ARRAYDATA& array(int p) const;
    bool allocated(int p) const;
    int allocatedCount() const;
    // The list line of array p: "%d\t%s[%s]".
    std::string ListLine(int p) const;
    // The project's names a new array name meets, with the local parameters
    // of the program context.
    NameSpaces nameSpaces() const;
    ArrayServices& services() const { return m_services; }
    FormulaProject& formulas() const { return m_parts.formulas; }
    FormulaWorkspace& workspace() const { return m_parts.workspace; }
    const ARRAYVIEWDATA& viewTemplate() const { return m_parts.viewTemplate; }

    // False, after message 2797, when the store is full.
    bool RoomForOne();
    // A copy of the template named uniquely after `base`.
    formula::ARRAYDATA NewArrayRecord(const std::string& base) const;
    // Inserts `array` at p with fresh view data; -1 when the store is full.
    int Insert(int p, const formula::ARRAYDATA& array);
    // A copy of array p, values included, inserted after it; its position,
    // -1 when none was made.
    int Duplicate(int p);
    void Delete(int p);
    // After the question: every user array goes. False when not asked for.
    bool DeleteAll();
    // Exchanges arrays p and p + d.
    bool Move(int p, int d);
    // Array p (-1: all of them) on the clipboard; false when it could not be.
    bool Copy(int p);
    // Copy, and Delete only when Copy succeeded.
    bool Cut(int p);
    // The clipboard's arrays inserted from `at` on, or replacing arrays of
    // their names. Returns the smallest position touched, -1 for none.
    int Paste(int at);

    // Allocates array p and initialises it, or releases it.
    void ToggleAllocation(int p);
    // Allocates and initialises every array, or, after the question,
    // releases every one when any is allocated.
    void ToggleAllAllocation();
    // The initialisation sequence for the allocated array p.
    void Initialize(int p);
    // Releases array p's storage, its window closed first.
    void Release(int p);

    // The follow-ups of a change.
    void UpdateDependants(bool recompileAll, const ArrayChanges* changes, const InitializerContext* context);
    // The formulas that use array p, deferred when its window's (else its
    // stored) "Automatically recalculate formulas on edit" is off.
    void UpdateCurvesUsing(int p, bool deferUnlessRecalculating = true);
    // The windows of the arrays `code` may have modified, and p's, redrawn.
    void RefreshModifiedWindows(int p, const formula::OPDATA& code);

private:
    ArrayStore store() const;
    // Takes array p out, its window closed and its storage released.
    bool RemoveAt(int p);

    ArrayParts m_parts;
    ArrayServices& m_services;
};

} // namespace program
