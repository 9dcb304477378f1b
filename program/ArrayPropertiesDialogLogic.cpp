/*
 * Edits one array definition on a private copy and brings it into the store on apply. The Leave
 * methods normalise a typed field into the copy, and those for index names and initialiser
 * recompile at once to refresh the message. ApplyDefinition then checks name, shape and index
 * names, obtains storage, inserts or overwrites the record, fills it and starts the updates. The
 * copy's data pointer is null between calls: storage belongs to the stored array or, during an
 * apply, to m_newStorage. A refused check notes the field to focus and yields -1.
 */
#include "program/ArrayPropertiesDialogLogic.h"

#include "core/FormulaWorkspace.h"
#include "core/project/ProjectFileStrings.h"
#include "formula/ArrayRuntime.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArraySlice.h"
#include "program/ArrayStrings.h"
#include "program/ArrayTextImport.h"

#include <algorithm>
#include <utility>

namespace program {

namespace {

std::string Text(uint32_t id, std::initializer_list<platform::FormatArgument> arguments = {})
{
    RegisterArrayStrings();
    RegisterProjectFileStrings();
    return platform::formatText(platform::loadString(id), arguments);
}

// Codes above 1 are integers, even ones signed: 5 gives unsigned with 2 bytes, 2 gives signed with
// 4. Codes 0 and 1 set only float8, and the half for the other kind keeps its defaults.
TypeButtonMemory MemoryFor(int32_t code)
{
    TypeButtonMemory memory;
    if (code > 1) {
        memory.isSigned = (code & 1) == 0;
        memory.integerBytes = code <= 3 ? 4 : code <= 5 ? 2 : 1;
    } else {
        memory.float8 = code == 0;
    }
    return memory;
}

} // namespace

// For an array not yet in the store. Name and dimensions count as modified from the start, so the
// first apply checks them even if the user never touched them.
ArrayPropertiesDialogLogic::ArrayPropertiesDialogLogic(ArrayOperations& operations, const formula::ARRAYDATA& record,
                                                       int insertAt)
    : m_operations(operations)
    , m_edit(record)
    , m_insertAt(insertAt)
    , m_nameModified(true)
    , m_dimensionsModified(true)
    , m_typeMemory(MemoryFor(record.elementType))
{
    m_edit.data = nullptr;
    Compile();
}

ArrayPropertiesDialogLogic::ArrayPropertiesDialogLogic(ArrayOperations& operations, int position)
    : m_operations(operations)
    , m_edit(operations.array(position))
    , m_position(position)
    , m_typeMemory(MemoryFor(m_edit.elementType))
{
    // The stored array keeps its storage; the copy gives up its pointer, so that editing or
    // discarding the copy cannot affect the values.
    m_edit.data = nullptr;
    Compile();
}

std::string ArrayPropertiesDialogLogic::nameText() const
{
    return FieldText(m_edit.name, sizeof m_edit.name);
}

std::string ArrayPropertiesDialogLogic::dimensionText() const
{
    return FieldText(m_edit.dimensionText, sizeof m_edit.dimensionText);
}

std::string ArrayPropertiesDialogLogic::indexNamesText() const
{
    return FieldText(m_edit.indexNames, sizeof m_edit.indexNames);
}

std::string ArrayPropertiesDialogLogic::initializerText() const
{
    return FieldText(m_edit.initializer, sizeof m_edit.initializer);
}

std::string ArrayPropertiesDialogLogic::FirstElementText(const std::string& format) const
{
    // The value comes from the stored array, not from the edited copy, so changes not yet applied
    // do not show. A new or unallocated array gives an empty text.
    if (m_position < 0 || !m_operations.allocated(m_position))
        return {};
    double value = 0.0;
    if (!formula::ReadArrayElement(m_operations.array(m_position), 0, value))
        return {};
    return platform::formatDouble(value, format);
}

// Only the message is kept; the compiled code is dropped, and ApplyDefinition compiles again
// before it runs anything.
void ArrayPropertiesDialogLogic::Compile()
{
    m_message =
        CompileArrayInitializer(m_operations.formulas(), m_edit, m_operations.services().initializerContext()).message;
}

std::string ArrayPropertiesDialogLogic::LeaveName(const std::string& typed)
{
    // The text returned is read back from the field, so the edit shows what was really stored.
    StoreText(m_edit.name, sizeof m_edit.name, TrimArrayName(typed));
    m_nameModified = true;
    return nameText();
}

std::string ArrayPropertiesDialogLogic::LeaveDimensions(const std::string& typed)
{
    const TypedDimensions dimensions = ParseDimensions(typed);
    m_edit.dimensionCount = dimensions.count;
    std::copy(dimensions.extents.begin(), dimensions.extents.end(), m_edit.extents);
    // A text too long for its field is refused on Apply; the edit shows it whole.
    StoreText(m_edit.dimensionText, sizeof m_edit.dimensionText, dimensions.text);
    // CheckShape tests this full text, because the field alone could not show that something had
    // been cut off.
    m_dimensionText = dimensions.text;
    m_dimensionsModified = true;
    return dimensions.text;
}

std::string ArrayPropertiesDialogLogic::LeaveIndexNames(const std::string& typed)
{
    StoreText(m_edit.indexNames, sizeof m_edit.indexNames, JoinNames(ParseIndexNames(typed)));
    m_indexNamesModified = true;
    Compile();
    return indexNamesText();
}

std::string ArrayPropertiesDialogLogic::LeaveInitializer(const std::string& typed, bool& truncated)
{
    // The text is cut to the field's length first, so TrimInitializer sees at most
    // kInitializerFieldLength characters.
    StoreText(m_edit.initializer, sizeof m_edit.initializer,
              TrimInitializer(typed.substr(0, kInitializerFieldLength), truncated));
    m_initializerModified = true;
    Compile();
    return initializerText();
}

void ArrayPropertiesDialogLogic::SetSameValue(bool on)
{
    m_edit.sameValue = on ? 1 : 0;
}

void ArrayPropertiesDialogLogic::ClickType(TypeButton button)
{
    // Only the half of the memory that belongs to the resulting kind is rewritten. Going from type
    // 5 to type 0 sets float8 but still remembers unsigned and 2 bytes for a return to the
    // integers.
    m_edit.elementType = TypeAfterClick(m_edit.elementType, button, m_typeMemory);
    if (m_edit.elementType > 1) {
        m_typeMemory.isSigned = (m_edit.elementType & 1) == 0;
        m_typeMemory.integerBytes = m_edit.elementType <= 3 ? 4 : m_edit.elementType <= 5 ? 2 : 1;
    } else {
        m_typeMemory.float8 = m_edit.elementType == 0;
    }
}

// The result is always -1, which is why the checks can write "Refuse(...) >= 0" to mean false. An
// empty message sets the focus silently, for cases where the user has just answered the conflict
// list.
int ArrayPropertiesDialogLogic::Refuse(Field field, const std::string& message)
{
    m_focus = field;
    if (!message.empty())
        m_operations.services().Message(message, true);
    return -1;
}

bool ArrayPropertiesDialogLogic::ReadImportShape(const std::string& path)
{
    const TextImport check = CheckTextImport(path, m_edit.elementType);
    switch (check.outcome) {
    case TextImport::Outcome::CannotOpen: Refuse(Field::None, Text(projectString::CannotOpen, {path})); return false;
    case TextImport::Outcome::Empty: Refuse(Field::None, Text(projectString::Empty, {path})); return false;
    case TextImport::Outcome::NotANumber:
        Refuse(Field::None, Text(array_ids::ImportGarbage, {path, check.badToken}));
        return false;
    case TextImport::Outcome::TokenTooLong:
        Refuse(Field::None, Text(array_ids::ImportTokenTooLong, {path, static_cast<int>(kMaxTokenLength)}));
        return false;
    case TextImport::Outcome::Ok: break;
    }
    // The file's count becomes a single dimension, 12 numbers giving "12", in place of any typed
    // dimensions. A refused file returns earlier and leaves them as they were.
    LeaveDimensions(std::to_string(check.count));
    return true;
}

bool ArrayPropertiesDialogLogic::CheckName()
{
    if (!m_nameModified)
        return true;
    const IdentifierCheck check = ValidateIdentifier(nameText(), ArrayName, m_position, m_operations.nameSpaces(),
                                                     platform::loadString(array_ids::ArrayNameLabel));
    // A name that is not accepted is refused outright, while mere conflicts are shown and the user
    // may keep the name.
    if (!check.accepted)
        return Refuse(Field::Name, check.message) >= 0;
    if (!check.conflicts.empty() &&
        !m_operations.services().ShowConflicts(Text(array_ids::EnteredNameCoincides), check.conflicts, true))
        return Refuse(Field::Name, {}) >= 0;
    return true;
}

bool ArrayPropertiesDialogLogic::CheckShape(const formula::ARRAYDATA& stored)
{
    // Comparing strides only works after ComputeStrides has run on m_edit, as ApplyDefinition does
    // just before.
    if (!m_dimensionsModified && stored.strides[0] == m_edit.strides[0] && stored.elementType == m_edit.elementType)
        return true;
    std::string refusal = ShapeRefusal(m_edit);
    // The text's own check comes only once the shape passes. With nothing typed since the last
    // apply, m_dimensionText is empty and the stored field is tested instead.
    if (refusal.empty())
        refusal = DimensionTextRefusal(m_dimensionText.empty() ? dimensionText() : m_dimensionText);
    return refusal.empty() || Refuse(Field::Dimensions, refusal) >= 0;
}

bool ArrayPropertiesDialogLogic::CheckIndexNames()
{
    // Unlike the name, the index names are checked on every apply that gets this far, and against
    // the name as edited.
    const IndexNamesCheck check =
        program::CheckIndexNames(ParseIndexNames(indexNamesText()), nameText(), m_position, m_operations.nameSpaces());
    if (!check.accepted)
        return Refuse(Field::IndexNames, check.message) >= 0;
    if (!check.conflicts.empty() &&
        !m_operations.services().ShowConflicts(Text(array_ids::IndexConflicts), check.conflicts, true))
        return Refuse(Field::IndexNames, {}) >= 0;
    return true;
}

// New storage is parked in m_newStorage until ApplyDefinition hands it to the record. True with
// m_newStorage still null means that the array goes on with what it has, whether storage or none.
bool ArrayPropertiesDialogLogic::PrepareStorage(int mask, bool fill)
{
    if (isNew()) {
        if (!fill)
            return true;
        m_newStorage = formula::AllocateArrayData(m_edit);
        // The pointer is taken out of m_edit, so that m_newStorage is the storage's only owner.
        m_edit.data = nullptr;
        return m_newStorage != nullptr;
    }
    formula::ARRAYDATA& stored = m_operations.array(m_position);
    if (!stored.data) {
        if (!fill)
            return true;
        formula::ARRAYDATA shaped = m_edit;
        shaped.data = nullptr;
        m_newStorage = formula::AllocateArrayData(shaped);
        return m_newStorage != nullptr;
    }
    // Shape is tested before type because storage allocated from m_edit already has the new type.
    // Old values are not carried over to a new shape.
    if (mask & ChangeShape) {
        // The new storage comes first: when it cannot be had the array keeps
        // its shape, its values and its window.
        formula::ARRAYDATA shaped = m_edit;
        shaped.data = nullptr;
        m_newStorage = formula::AllocateArrayData(shaped);
        return m_newStorage != nullptr;
    }
    // With the shape unchanged the stored array is converted in place. The last argument is false
    // when a fill follows, since the old values are then overwritten anyway.
    if (mask & ChangeType) {
        const int32_t previous = stored.elementType;
        stored.elementType = m_edit.elementType;
        if (formula::ChangeArrayElementType(stored, previous, nullptr, !fill))
            return true;
        // On failure the stored record, the copy and the button memory all return to the old type.
        // If the storage was lost on the way, Release also closes the array's window.
        stored.elementType = m_edit.elementType = previous;
        m_typeMemory = MemoryFor(previous);
        if (!stored.data)
            m_operations.Release(m_position);
        return false;
    }
    return true;
}

int ArrayPropertiesDialogLogic::ApplyDefinition(bool initialise, const std::string& importPath)
{
    m_focus = Field::None;
    const bool importing = !importPath.empty();
    if (importing) {
        if (!ReadImportShape(importPath))
            return -1;
        initialise = false;
    }
    if (!CheckName())
        return -1;
    ComputeStrides(m_edit);
    // A new array is compared with a default-constructed record, an existing one with its
    // definition before this apply.
    const formula::ARRAYDATA stored = isNew() ? formula::ARRAYDATA() : m_operations.array(m_position);
    if (!CheckShape(stored) || !CheckIndexNames())
        return -1;
    formula::ComputeArraySize(m_edit);

    int mask = DefinitionChanges(stored, m_edit, isNew());
    const bool nameChanged = (mask & ChangeName) || isNew();
    CompiledInitializer initializer;
    if (initialise) {
        const InitializerContext context = m_operations.services().initializerContext();
        initializer = CompileArrayInitializer(m_operations.formulas(), m_edit, context);
        m_message = initializer.message;
        // An initialiser that does not compile does not refuse the definition: it is applied
        // without a fill, and a new array then goes in without storage.
        initialise = initializer.compiled;
    }
    const bool fill = initialise || importing;
    if (!PrepareStorage(mask, fill))
        return -1;

    // Remembered now, because the insertion gives m_position a value and the array is no longer
    // new afterwards.
    const bool inserting = isNew();
    if (inserting) {
        formula::ARRAYDATA record = m_edit;
        record.data = nullptr;
        m_position = m_operations.Insert(std::clamp(m_insertAt, 0, m_operations.count()), record);
        if (m_position < 0) {
            // FreeArrayData works on a record, so the storage that found no place is wrapped in
            // one to be released. RoomForOne is called only for its message.
            formula::ARRAYDATA owned = m_edit;
            owned.data = m_newStorage;
            formula::FreeArrayData(owned);
            m_newStorage = nullptr;
            m_operations.RoomForOne();
            return -1;
        }
    }
    // A fill changes the values even when the definition is the same, so the mask is raised to
    // make the block below run. Below ChangeType that flag cannot be set yet, so adding it works
    // like an or.
    if (fill && mask < ChangeType)
        mask += ChangeType;
    formula::ARRAYDATA& target = m_operations.array(m_position);
    if (mask != 0) {
        // New storage replaces the old; the window, told below, reads only
        // inside the array's extents meanwhile.
        void* storage = target.data;
        // The old storage is freed through the record before the assignment below overwrites its
        // pointer. Without new storage the saved pointer is put back, and the values survive a
        // change of name or initialiser.
        if (m_newStorage) {
            formula::FreeArrayData(target);
            storage = std::exchange(m_newStorage, nullptr);
        }
        target = m_edit;
        target.data = storage;
        if (mask & ChangeShape) {
            UserArrays& arrays = m_operations.arrays();
            arrays.views.resize(static_cast<size_t>(arrays.count));
            arrays.views[static_cast<size_t>(m_position)] =
                FreshArrayView(m_operations.viewTemplate(), target, m_position);
        }
    }
    m_edit.data = nullptr;

    // The array itself counts as changed even when no initialiser runs, as after an import.
    ArrayChanges changes = {1, 0, 0};
    const InitializerContext context = m_operations.services().initializerContext();
    // The arrays behind the new one moved up to make its place: compiled
    // again, the initialiser reads the arrays it names.
    if (initialise && inserting) {
        // Should this second compile fail, the array stays inserted and allocated but is not
        // filled.
        initializer = CompileArrayInitializer(m_operations.formulas(), target, context);
        m_message = initializer.message;
        initialise = initializer.compiled;
    }
    if (initialise)
        m_message = RunArrayInitialization(m_operations.formulas(), m_operations.workspace(), target, initializer,
                                           context, m_operations.services().storedTimes(), changes);
    else if (importing)
        ReadTextImport(importPath, target);

    // Flags below ChangeName were stored above but need neither a redraw nor a curve update.
    if (mask >= ChangeName) {
        m_operations.services().RefreshWindow(m_position, (mask & ChangeShape) != 0);
        const bool sideEffects = initialise &&
            ((initializer.code.usesUserArrays && (initializer.code.writesArrays || initializer.code.callsDll)) ||
             changes[1] || changes[2]);
        // The narrow update is enough only when an initialiser ran, name and shape stayed and
        // nothing else was affected. An import or a definition change without a run takes the wide
        // one, which recompiles everything if the name is new.
        if (initialise && !(mask & ChangeShape) && !nameChanged && !sideEffects)
            m_operations.UpdateCurvesUsing(m_position);
        else
            m_operations.UpdateDependants(nameChanged, &changes, &context);
    }
    if (initialise)
        m_operations.RefreshModifiedWindows(m_position, initializer.code);
    // The next apply starts from the stored state: an untouched name is not checked again, and
    // CheckShape falls back to the field's text.
    m_nameModified = m_dimensionsModified = m_indexNamesModified = m_initializerModified = false;
    m_dimensionText.clear();
    return mask;
}

} // namespace program
