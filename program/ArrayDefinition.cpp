/*
 * Turns what is typed about an array into values its record can hold and decides whether they are
 * acceptable. Text is first cut to fixed limits and split; then the strides and size follow from
 * the extents, and checks return an error message, or an empty one when nothing is wrong. A last
 * step compares the stored record with the edited one as a bit mask. Record texts live in fixed
 * character fields, which are written and read through one pair of functions.
 */
#include "program/ArrayDefinition.h"

#include "formula/ArrayRuntime.h"
#include "platform/NoCase.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArrayStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace program {

namespace {

constexpr size_t kTypedLimit = 99;
constexpr double kMaxExtent = 2000000000.0;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimWhiteSpace(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Message(uint32_t id, std::initializer_list<platform::FormatArgument> arguments = {})
{
    RegisterArrayStrings();
    return platform::formatText(platform::loadString(id), arguments);
}

bool SameText(const char* a, const char* b, size_t size)
{
    return platform::EqualNoCase(FieldText(a, size), FieldText(b, size));
}

} // namespace

TypedDimensions ParseDimensions(std::string_view typed)
{
    typed = typed.substr(0, std::min(typed.size(), kTypedLimit));
    TypedDimensions result;
    size_t i = 0;
    while (i < typed.size() && result.count < formula::kMaxArrayDimensions) {
        auto separator = [](char c) { return c == ',' || IsBlank(c); };
        while (i < typed.size() && separator(typed[i]))
            ++i;
        const size_t begin = i;
        while (i < typed.size() && !separator(typed[i]))
            ++i;
        // Only separators were left, so a trailing comma or blank adds no dimension.
        if (i == begin)
            break;
        double value = 0.0;
        platform::parseDecimal(typed.substr(begin, i - begin), value);
        uint32_t extent = 0;
        // The bound is tested before the cast, because converting a double that does not fit into
        // uint32_t is undefined. A fraction above the limit, such as 2000000000.5, is truncated by
        // the second branch, and a value below 1, negative ones included, leaves 0. Typing "3.9,
        // 0.5" gives extents 3 and 0.
        if (value >= kMaxExtent + 1.0)
            extent = static_cast<uint32_t>(kMaxExtent);
        else if (value >= 1.0)
            extent = static_cast<uint32_t>(value);
        result.extents[static_cast<size_t>(result.count++)] = extent;
    }
    for (int d = 0; d < result.count; ++d)
        result.text += (d ? ", " : "") + std::to_string(result.extents[static_cast<size_t>(d)]);
    return result;
}

std::vector<std::string> ParseIndexNames(std::string_view typed)
{
    typed = typed.substr(0, std::min(typed.size(), kTypedLimit));
    std::vector<std::string> names;
    if (TrimBlanks(typed).empty())
        return names;
    size_t begin = 0;
    while (names.size() < formula::kMaxArrayDimensions) {
        const size_t comma = typed.find(',', begin);
        // Without a comma the length comes out far beyond the text, and substr then stops at its
        // end. "i,,j" gives three names, the middle one empty, and "i," gives two.
        names.emplace_back(TrimBlanks(typed.substr(begin, comma - begin)));
        if (comma == std::string_view::npos)
            break;
        begin = comma + 1;
    }
    return names;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t k = 0; k < names.size(); ++k)
        text += (k ? ", " : "") + names[k];
    return text;
}

std::string TrimArrayName(std::string_view typed)
{
    while (!typed.empty() && IsWhiteSpace(typed.front()))
        typed.remove_prefix(1);
    // Leading white space is gone by now and does not count towards the limit; the trim after the
    // cut is needed because the cut can leave a space at the end.
    typed = typed.substr(0, std::min(typed.size(), kMaxArrayNameLength));
    while (!typed.empty() && IsWhiteSpace(typed.back()))
        typed.remove_suffix(1);
    return std::string(typed);
}

std::string TrimInitializer(std::string_view typed, bool& truncated)
{
    typed = TrimWhiteSpace(typed);
    truncated = typed.size() > kMaxArrayTextLength;
    if (!truncated)
        return std::string(typed);
    return std::string(typed.substr(0, kMaxArrayTextLength - 3)) + "...";
}

bool InitializerIsBlank(std::string_view text)
{
    return TrimBlanks(text).empty();
}

bool InitializerAssigns(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=')
            continue;
        // For "a<=b" the character before makes this a comparison, while "a=b" has no operator on
        // either side and counts as an assignment.
        const bool afterOperator = i > 0 && std::strchr("=!<>", text[i - 1]) != nullptr;
        const bool beforeEqual = i + 1 < text.size() && text[i + 1] == '=';
        if (beforeEqual) {
            ++i; // "==" is a comparison
            continue;
        }
        if (!afterOperator)
            return true;
    }
    return false;
}

void ComputeStrides(formula::ARRAYDATA& array)
{
    const int n = std::clamp(array.dimensionCount, 0, formula::kMaxArrayDimensions);
    int64_t stride = 1;
    // Runs from the last dimension back, storing the stride before multiplying by the extent:
    // extents 2, 3, 4 give strides 12, 4, 1. A zero extent counts as 1, so the earlier strides do
    // not collapse to zero.
    for (int d = n - 1; d >= 0; --d) {
        array.strides[d] = static_cast<int32_t>(std::min<int64_t>(stride, std::numeric_limits<int32_t>::max()));
        stride = std::min<int64_t>(stride * std::max<uint32_t>(array.extents[d], 1), int64_t(1) << 40);
    }
    for (int d = n; d < formula::kMaxArrayDimensions; ++d)
        array.strides[d] = 0;
}

std::string ShapeRefusal(formula::ARRAYDATA& array)
{
    using namespace array_ids;
    if (array.dimensionCount < 1)
        return Message(NoDimensions);
    for (int d = 0; d < array.dimensionCount; ++d)
        if (array.extents[d] == 0)
            return Message(DimensionsZero);
    // Held as a double so that a size beyond the integer range can still be compared and shown.
    // The factor 2 to the power -30 turns bytes into units of 1073741824, so 3221225472 bytes are
    // given as 3.
    double bytes = 0.0;
    formula::ComputeArraySize(array, 0, &bytes);
    if (bytes > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return Message(ArrayTooLarge, {bytes * std::ldexp(1.0, -30)});
    return {};
}

std::string DimensionTextRefusal(const std::string& text)
{
    if (text.size() <= kMaxArrayTextLength)
        return {};
    return Message(array_ids::DimensionTextTooLong, {static_cast<int>(kMaxArrayTextLength)});
}

IndexNamesCheck CheckIndexNames(const std::vector<std::string>& names, std::string_view arrayName, int position,
                                const NameSpaces& spaces)
{
    using namespace array_ids;
    IndexNamesCheck result;
    for (size_t k = 0; k < names.size() && k < formula::kMaxArrayDimensions; ++k) {
        std::string_view name = names[k];
        if (platform::EqualNoCase(name, arrayName)) {
            result.message = Message(IndexCoincidesWithName);
            return result;
        }
        for (size_t j = 0; j < k; ++j)
            if (platform::EqualNoCase(names[j], name)) {
                result.message = Message(DuplicateIndexName, {names[j]});
                return result;
            }
        IdentifierCheck check =
            ValidateIdentifier(name, ArrayIndexName, position, spaces, platform::loadString(IndexIdentifierLabel));
        if (!check.accepted) {
            result.message = check.message;
            return result;
        }
        // Conflicts do not stop the check; they are gathered over the names and returned with the
        // result.
        result.conflicts.insert(result.conflicts.end(), check.conflicts.begin(), check.conflicts.end());
    }
    result.accepted = true;
    return result;
}

int DefinitionChanges(const formula::ARRAYDATA& stored, const formula::ARRAYDATA& edited, bool isNew)
{
    int mask = 0;
    // The first stride is compared as well, so a different layout counts as a new shape even when
    // the dimension text reads the same.
    if (isNew || !SameText(stored.dimensionText, edited.dimensionText, sizeof edited.dimensionText) ||
        stored.strides[0] != edited.strides[0])
        mask |= ChangeShape;
    if (stored.elementType != edited.elementType)
        mask |= ChangeType;
    if (!SameText(stored.name, edited.name, sizeof edited.name))
        mask |= ChangeName;
    if (stored.sameValue != edited.sameValue ||
        !SameText(stored.initializer, edited.initializer, sizeof edited.initializer) ||
        !SameText(stored.indexNames, edited.indexNames, sizeof edited.indexNames))
        mask |= ChangeOther;
    return mask;
}

int32_t TypeAfterClick(int32_t code, TypeButton button, const TypeButtonMemory& memory)
{
    // Codes 0 and 1 are the floating types of 8 and 4 bytes; from 2 on the codes come in pairs of
    // 4, 2 and 1 bytes, the even one signed and the odd one unsigned. Int1 clicked on code 5 gives
    // 7, and Signed on code 5 gives 4.
    const bool isFloat = code <= 1;
    const int32_t unsignedBit = code & 1;
    switch (button) {
    case TypeButton::FloatingPoint: return isFloat ? code : (memory.float8 ? 0 : 1);
    case TypeButton::Integer:
        if (!isFloat)
            return code;
        return (memory.integerBytes == 4 ? 2 : memory.integerBytes == 2 ? 4 : 6) + (memory.isSigned ? 0 : 1);
    case TypeButton::Float8: return 0;
    case TypeButton::Float4: return 1;
    case TypeButton::Signed: return isFloat ? code : code & ~1;
    case TypeButton::Unsigned: return isFloat ? code : code | 1;
    case TypeButton::Int4: return 2 + unsignedBit;
    case TypeButton::Int2: return 4 + unsignedBit;
    case TypeButton::Int1: return 6 + unsignedBit;
    }
    return code;
}

void StoreText(char* field, size_t size, std::string_view text)
{
    // Clearing the whole field leaves a terminator after the text, as at most size - 1 characters
    // are copied, and no remains of a longer earlier text. The size must be at least 1.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace program
