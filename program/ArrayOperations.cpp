/*
 * Changes the workspace's user arrays and keeps what depends on them in step: an operation edits
 * the store, has the services close or renumber windows, then hands recompilation and curve
 * updates to CurveUpdates. Positions are 0-based and shift on insertion, removal and exchange, so
 * windows are renumbered straight after the store changes and before dependants are updated. A
 * copied record still points at the original's storage, so its pointer is cleared before the copy
 * gets storage of its own. Initialising compiles, runs, then picks a wide or a narrow update from
 * what the run touched.
 */
#include "program/ArrayOperations.h"

#include "core/CoreStrings.h"
#include "core/FormulaWorkspace.h"
#include "core/WindowState.h"
#include "formula/ArrayRuntime.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArrayClipboardBlock.h"
#include "program/ArrayDefinition.h"
#include "program/ArraySlice.h"
#include "program/ArrayStrings.h"
#include "program/PasteProtocol.h"
#include "program/WorkspaceNames.h"

#include <algorithm>

namespace program {

namespace {

std::string Text(uint32_t id, std::initializer_list<platform::FormatArgument> arguments = {})
{
    RegisterArrayStrings();
    return platform::formatText(platform::loadString(id), arguments);
}

} // namespace

ArrayOperations::ArrayOperations(ArrayParts parts, ArrayServices& services)
    : m_parts(std::move(parts))
    , m_services(services)
{
}

UserArrays& ArrayOperations::arrays() const
{
    return m_parts.workspace.userArrays();
}

int ArrayOperations::count() const
{
    return arrays().count;
}

// at() throws std::out_of_range for a position outside the container, a negative one included,
// because the cast makes it huge. It checks the container's size, not count().
formula::ARRAYDATA& ArrayOperations::array(int p) const
{
    return arrays().arrays.at(static_cast<size_t>(p));
}

// The range test comes first, so any p may be passed, -1 included, without reaching at().
bool ArrayOperations::allocated(int p) const
{
    return p >= 0 && p < count() && array(p).data != nullptr;
}

int ArrayOperations::allocatedCount() const
{
    int n = 0;
    for (int p = 0; p < count(); ++p)
        n += allocated(p) ? 1 : 0;
    return n;
}

std::string ArrayOperations::ListLine(int p) const
{
    // Position 0 named "A" with dimension text "3,4" gives "1", a tab and "A[3,4]": the list
    // counts from 1, the code from 0.
    const formula::ARRAYDATA& a = array(p);
    return std::to_string(p + 1) + "\t" + FieldText(a.name, sizeof a.name) + "[" +
        FieldText(a.dimensionText, sizeof a.dimensionText) + "]";
}

NameSpaces ArrayOperations::nameSpaces() const
{
    // With the local parameters of the program the arrays are edited from.
    return WorkspaceNames(m_parts.workspace, m_services.initializerContext().programRecord);
}

ArrayStore ArrayOperations::store() const
{
    // The subroutines, library functions and formula codes go along with the arrays because
    // compiled code refers to arrays by number and must be renumbered with them.
    FormulaWorkspace& workspace = m_parts.workspace;
    return ArrayStore(workspace.userArrays(), workspace.subroutines(), workspace.dllFunctions(), m_parts.formulaCodes);
}

bool ArrayOperations::RoomForOne()
{
    if (count() < kMaxUserArrays)
        return true;
    m_services.Message(Text(array_ids::TooManyArrays, {kMaxUserArrays}), true);
    return false;
}

formula::ARRAYDATA ArrayOperations::NewArrayRecord(const std::string& base) const
{
    // The template's pointer is dropped, so the new record starts without storage.
    formula::ARRAYDATA record = m_parts.workspace.arrayTemplate();
    record.data = nullptr;
    StoreText(record.name, sizeof record.name, UniqueNameIn(base, nameSpaces()));
    return record;
}

// Once inserted, the storage in `record` belongs to the store; on -1 it is still the caller's to
// free. Dependants are left to the caller, so that several insertions can share one update.
int ArrayOperations::Insert(int p, const formula::ARRAYDATA& record)
{
    const int at = store().Insert(p, record, FreshArrayView(m_parts.viewTemplate, record, p));
    // Windows at or behind the new place move up: with at = 2, a window on array 2 goes to 3 and
    // one on array 1 stays.
    if (at >= 0)
        m_services.WindowsRenumbered([at](int k) { return k >= at ? k + 1 : k; });
    return at;
}

int ArrayOperations::Duplicate(int p)
{
    if (p < 0 || p >= count() || !RoomForOne())
        return -1;
    formula::ARRAYDATA copy = array(p);
    // Until this line the copy shares array p's storage, and the FreeArrayData below would release
    // the original's values.
    copy.data = nullptr;
    StoreText(copy.name, sizeof copy.name, UniqueNameIn(FieldText(copy.name, sizeof copy.name), nameSpaces()));
    // An array without storage is duplicated without any, and a failed allocation does not stop
    // the insertion either.
    if (array(p).data && formula::AllocateArrayData(copy))
        formula::CopyArrayElements(copy, array(p));
    const int at = Insert(p + 1, copy);
    if (at < 0) {
        formula::FreeArrayData(copy);
        return -1;
    }
    UpdateDependants(true, nullptr, nullptr);
    return at;
}

bool ArrayOperations::RemoveAt(int p)
{
    // The window is closed while p still names its array. After the removal p maps to -1 and
    // higher numbers drop by one: removing 1 turns 2 into 1 and leaves 0 alone.
    m_services.CloseWindow(p);
    const bool named = store().Remove(p);
    m_services.WindowsRenumbered([p](int k) { return k == p ? -1 : k > p ? k - 1 : k; });
    return named;
}

void ArrayOperations::Delete(int p)
{
    if (p < 0 || p >= count())
        return;
    RemoveAt(p);
    UpdateDependants(false, nullptr, nullptr);
}

bool ArrayOperations::DeleteAll()
{
    if (count() == 0 || !m_services.Ask(Text(array_ids::DeleteAllQuestion)))
        return false;
    // Removing from the end means no remaining array changes its number, and the dependants are
    // updated once, after the last removal.
    while (count() > 0)
        RemoveAt(count() - 1);
    UpdateDependants(false, nullptr, nullptr);
    return true;
}

bool ArrayOperations::Move(int p, int d)
{
    // A refused exchange returns before any window is renumbered.
    if (!store().Swap(p, d))
        return false;
    const int q = p + d;
    m_services.WindowsRenumbered([p, q](int k) { return k == p ? q : k == q ? p : k; });
    // Compiled code was renumbered in place; the formulas that name either
    // array are computed again only when the change reaches their values.
    return true;
}

bool ArrayOperations::Copy(int p)
{
    if (count() == 0)
        return false;
    std::vector<const formula::ARRAYDATA*> chosen;
    // A negative p chooses every array; a p beyond the last chooses none, and the copy fails
    // without a message.
    for (int k = 0; k < count(); ++k)
        if (p < 0 || k == p)
            chosen.push_back(&array(k));
    if (chosen.empty())
        return false;
    std::vector<uint8_t> block;
    // Running out of memory becomes an empty block, so it ends in the same message as a clipboard
    // that does not take the block.
    try {
        block = WriteArrayBlock(chosen);
    } catch (const std::bad_alloc&) {
        block.clear();
    }
    if (block.empty() || !m_services.SetClipboardBlock(std::move(block))) {
        RegisterCoreStrings();
        m_services.Message(platform::loadString(coreString::CopyingErrorFragmentation), false);
        return false;
    }
    return true;
}

bool ArrayOperations::Cut(int p)
{
    if (!Copy(p))
        return false;
    Delete(p);
    return true;
}

int ArrayOperations::Paste(int at)
{
    std::optional<std::vector<uint8_t>> block = m_services.ClipboardBlock();
    if (!block)
        return -1;
    std::vector<BlockArray> pasted;
    if (!ReadArrayBlock(*block, pasted)) {
        m_services.Message(Text(array_ids::BrokenClipboardBlock), false);
        return -1;
    }
    PasteProtocol protocol;
    int smallest = -1;
    bool inserted = false;
    at = std::clamp(at, 0, count());
    // The names are collected again for each entry, so an array pasted a moment ago already counts
    // when the next name is checked.
    for (const BlockArray& entry : pasted) {
        const std::string name = FieldText(entry.record.name, sizeof entry.record.name);
        const IdentifierCheck check =
            ValidateIdentifier(name, ArrayName, -1, nameSpaces(), platform::loadString(array_ids::ArrayNameLabel));
        const PasteProtocol::Step step =
            protocol.Next(check, count(), [&] { return m_services.AskOverwrite(check.name); });
        // Leaving the loop keeps what was pasted so far; the conflict list and the update below
        // still run for it.
        if (step == PasteProtocol::Step::Stop)
            break;
        if (step == PasteProtocol::Step::Skip)
            continue;
        if (step == PasteProtocol::Step::Warn) {
            m_services.Message(PasteProtocol::RefusalMessage(check, name), false);
            continue;
        }
        if (step == PasteProtocol::Step::Insert && !RoomForOne())
            break;
        formula::ARRAYDATA record = entry.record;
        if (entry.allocated && formula::AllocateArrayData(record))
            ReadBlockValues(*block, entry, record);
        int position = at;
        // Replacing keeps the position, so no window is renumbered. The old storage must be freed
        // before the record is overwritten, since the record holds the only pointer used to free
        // it.
        if (step == PasteProtocol::Step::Replace) {
            position = check.position;
            m_services.CloseWindow(position);
            formula::FreeArrayData(array(position));
            array(position) = record;
            arrays().views.resize(static_cast<size_t>(count()));
            arrays().views[static_cast<size_t>(position)] = FreshArrayView(m_parts.viewTemplate, record, position);
        } else {
            if (Insert(at, record) < 0) {
                formula::FreeArrayData(record);
                break;
            }
            // Moving on keeps the block's order: two arrays inserted at 2 end up at 2 and 3.
            ++at;
            inserted = true;
        }
        smallest = smallest < 0 ? position : std::min(smallest, position);
    }
    if (!protocol.conflicts().empty())
        m_services.ShowConflicts(Text(array_ids::ArrayNamesCoincide), protocol.conflicts(), false);
    // One update serves the whole paste; everything is recompiled only if an array was inserted,
    // not if arrays were merely replaced.
    if (smallest >= 0)
        UpdateDependants(inserted, nullptr, nullptr);
    return smallest;
}

// The record stays in the store and only its storage goes. Dependants are not updated here, so
// ToggleAllAllocation can release many arrays and update once.
void ArrayOperations::Release(int p)
{
    m_services.CloseWindow(p);
    formula::FreeArrayData(array(p));
}

void ArrayOperations::ToggleAllocation(int p)
{
    if (p < 0 || p >= count())
        return;
    if (allocated(p)) {
        Release(p);
        UpdateDependants(false, nullptr, nullptr);
        return;
    }
    if (formula::AllocateArrayData(array(p)))
        Initialize(p);
}

void ArrayOperations::ToggleAllAllocation()
{
    if (allocatedCount() > 0) {
        if (!m_services.Ask(Text(array_ids::DeallocateAllQuestion)))
            return;
        for (int p = 0; p < count(); ++p)
            if (allocated(p))
                Release(p);
        UpdateDependants(false, nullptr, nullptr);
        return;
    }
    const InitializerContext context = m_services.initializerContext();
    ArrayChanges all = {0, 0, 0};
    // Arrays are filled in ascending order, so an initialiser that reads a higher array runs
    // before that one is allocated here. An array whose initialiser does not compile stays
    // allocated.
    for (int p = 0; p < count(); ++p) {
        if (!formula::AllocateArrayData(array(p)))
            continue;
        CompiledInitializer initializer = CompileArrayInitializer(m_parts.formulas, array(p), context);
        if (!initializer.compiled)
            continue;
        ArrayChanges changes{};
        RunArrayInitialization(m_parts.formulas, m_parts.workspace, array(p), initializer, context,
                               m_services.storedTimes(), changes);
        // The flags are merged for the single update after the loop: {1, 0, 0} and {0, 0, 1} give
        // {1, 0, 1}.
        for (size_t k = 0; k < all.size(); ++k)
            all[k] |= changes[k];
    }
    UpdateDependants(false, &all, &context);
}

void ArrayOperations::Initialize(int p)
{
    if (!allocated(p))
        return;
    const InitializerContext context = m_services.initializerContext();
    CompiledInitializer initializer = CompileArrayInitializer(m_parts.formulas, array(p), context);
    if (!initializer.compiled)
        return;
    ArrayChanges changes{};
    RunArrayInitialization(m_parts.formulas, m_parts.workspace, array(p), initializer, context,
                           m_services.storedTimes(), changes);
    const formula::OPDATA& code = initializer.code;
    // The wide update is needed when the code could reach other arrays or the run changed global
    // or local parameters. changes[0] alone does not call for it: then only the formulas using
    // array p are updated.
    if ((code.usesUserArrays && (code.writesArrays || code.callsDll)) || changes[1] || changes[2])
        UpdateDependants(false, &changes, &context);
    else
        UpdateCurvesUsing(p);
    RefreshModifiedWindows(p, code);
}

void ArrayOperations::RefreshModifiedWindows(int p, const formula::OPDATA& code)
{
    m_services.RefreshWindow(p, false);
    if (!InitializerMayModifyArrays(code))
        return;
    // The size test guards arrayWritten, which may cover fewer arrays than there are now. A
    // library call counts as a write to each array it covers.
    for (int k = 0; k < count(); ++k)
        if (k != p && k < static_cast<int>(code.arrayWritten.size()) && (code.arrayWritten[k] || code.callsDll))
            m_services.RefreshWindow(k, false);
}

void ArrayOperations::UpdateDependants(bool recompileAll, const ArrayChanges* changes,
                                       const InitializerContext* context)
{
    // Both the function and the pointer it returns may be empty; the change then stands without
    // any update.
    CurveUpdates* updates = m_parts.updates ? m_parts.updates() : nullptr;
    if (!updates)
        return;
    CurveUpdates::ArrayDependants what;
    what.recompileAll = recompileAll;
    what.changes = changes;
    if (context) {
        what.contextSubroutine = context->subroutine;
        what.contextGraph = context->graphNumber;
        what.contextFormula = context->formula;
    }
    updates->UpdateArrayDependants(what);
}

void ArrayOperations::UpdateCurvesUsing(int p, bool deferUnlessRecalculating)
{
    CurveUpdates* updates = m_parts.updates ? m_parts.updates() : nullptr;
    if (!updates || p < 0 || p >= count())
        return;
    if (deferUnlessRecalculating) {
        // An open window's view wins over the stored one, and the stored views may be fewer than
        // the arrays. Deferral is only switched on here, before the update is requested, and never
        // off.
        const ARRAYVIEWDATA* view = m_services.WindowView(p);
        if (!view && p < static_cast<int>(arrays().views.size()))
            view = &arrays().views[static_cast<size_t>(p)];
        if (view && !view->recalculateOnEdit)
            m_parts.windows.setDeferCurveUpdates(true);
    }
    updates->UpdateCurvesUsingArray(p);
}

} // namespace program
