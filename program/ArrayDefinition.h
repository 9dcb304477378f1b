#pragma once
// The rules of the "Array properties" dialog without its widgets: reading the
// typed dimensions, index identifiers, name and initialiser; the element type
// the type buttons choose; the checks of a definition before it is applied;
// and what changed between the stored array and the edited one.
#include "formula/ArrayData.h"
#include "program/IdentifierRules.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace program {

inline constexpr size_t kMaxArrayNameLength = 50;
inline constexpr size_t kMaxArrayTextLength = 100; // dimension, initialiser and index texts
// What the initialiser's field takes and its cut reads: a longer text than
// the record holds reaches the cut, with its warning.
inline constexpr int kInitializerFieldLength = 1998;

struct TypedDimensions {
    int32_t count = 0;
    std::array<uint32_t, formula::kMaxArrayDimensions> extents{};
    std::string text; // the extents as "%d" joined by ", "
};
// The first 99 characters split at commas, blanks and tabs; at most 20
// tokens, each read as a number: below 1 gives 0, 2000000001 or more gives
// 2000000000, anything else is truncated.
TypedDimensions ParseDimensions(std::string_view typed);

// The first 99 characters split at commas, at most 20 names, each without
// blanks and tabs at its ends (empty names kept, so that the check finds them).
std::vector<std::string> ParseIndexNames(std::string_view typed);
std::string JoinNames(const std::vector<std::string>& names);

// White space cut at the start, then the first 50 characters, then white
// space cut at the end.
std::string TrimArrayName(std::string_view typed);

// The initialiser as stored: white space cut at both ends; a text of more
// than 100 characters becomes its first 97 followed by "...", and
// `truncated` is set.
std::string TrimInitializer(std::string_view typed, bool& truncated);
// An initialiser of only blanks and tabs is not compiled.
bool InitializerIsBlank(std::string_view text);
// "=" other than in "==", "!=", "<=" and ">=".
bool InitializerAssigns(std::string_view text);

// Strides of a contiguous array: last dimension 1, each earlier one the
// product of the later extents (saturated at the largest int32).
void ComputeStrides(formula::ARRAYDATA& array);

// Why the shape cannot be applied ("Error: ..."), empty when it can; the
// element count and memory size are stored in `array` on the way.
std::string ShapeRefusal(formula::ARRAYDATA& array);
// Why the dimension text cannot be stored: longer than its field.
std::string DimensionTextRefusal(const std::string& text);

// The index identifiers checked in order against the array's name, each
// other and the project's names (other than the array's own at `position`,
// -1 for a new array).
struct IndexNamesCheck {
    bool accepted = false;
    std::string message;
    std::vector<IdentifierConflict> conflicts;
};
IndexNamesCheck CheckIndexNames(const std::vector<std::string>& names, std::string_view arrayName, int position,
                                const NameSpaces& spaces);

// The change mask of ApplyDefinition: what differs between the stored array
// and the edited one (texts compared without regard to case).
enum ArrayChange : int {
    ChangeOther = 1, // same-value flag, initialiser or index identifiers
    ChangeName = 2,
    ChangeType = 4,
    ChangeShape = 8, // new array, other dimension text or storage layout
};
int DefinitionChanges(const formula::ARRAYDATA& stored, const formula::ARRAYDATA& edited, bool isNew);

// The type buttons of the dialog.
enum class TypeButton {
    FloatingPoint,
    Integer,
    Float8,
    Float4,
    Signed,
    Unsigned,
    Int4,
    Int2,
    Int1,
};
// The buttons' checked states the clicks read: the floating-point width and
// the integer signedness and width that are checked while the other kind is
// the type.
struct TypeButtonMemory {
    bool float8 = true;
    bool isSigned = true;
    int integerBytes = 4;
};
// The element type code after a click on `button` while the type is `code`.
int32_t TypeAfterClick(int32_t code, TypeButton button, const TypeButtonMemory& memory);

// Writes the texts into the record's fixed fields (cut to their size).
void StoreText(char* field, size_t size, std::string_view text);
std::string FieldText(const char* field, size_t size);

} // namespace program
