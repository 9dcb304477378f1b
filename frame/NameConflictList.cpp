/*
 * Supplies the words for the kinds of name conflict and joins them with the names into rows.
 * ConflictRows asks ConflictKindText for each row, which registers the table on first use, checks
 * the kind and loads the text by its identifier.
 */
#include "frame/NameConflictList.h"

#include "platform/StringTable.h"

#include <algorithm>
#include <mutex>

namespace frame {

namespace {

// The kinds' texts: normal mode from kNormalKinds + kind, built-in mode
// from kBuiltInKinds + kind.
constexpr uint32_t kNormalKinds = 20;
constexpr uint32_t kBuiltInKinds = 30;
// Both counts are exclusive upper limits. Normal kind 0 passes the check, though the table below
// has no entry for it.
constexpr int kNormalKindCount = 6;
constexpr int kBuiltInKindCount = 3;

constexpr uint32_t kindText(uint32_t control)
{
    return platform::DialogTextId(kNameConflictDialogId, control);
}

const platform::StringEntry kKindTexts[] = {
    {kindText(kNormalKinds + 1), "Global parameter"},
    {kindText(kNormalKinds + 2), "Local parameter"},
    {kindText(kNormalKinds + 3), "Subroutine"},
    {kindText(kNormalKinds + 4), "DLL function"},
    {kindText(kNormalKinds + 5), "Array"},
    {kindText(kBuiltInKinds + 0), "System variable"},
    {kindText(kBuiltInKinds + 1), "Built-in array"},
    {kindText(kBuiltInKinds + 2), "Built-in function"},
};

} // namespace

std::string ConflictKindText(int kind, bool builtInMode)
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kKindTexts); });
    // The two number ranges lie close together: without this check normal kind 10 would reach 20 +
    // 10 = 30, the text "System variable".
    if (kind < 0 || kind >= (builtInMode ? kBuiltInKindCount : kNormalKindCount))
        return {};
    return platform::loadString(kindText((builtInMode ? kBuiltInKinds : kNormalKinds) + static_cast<uint32_t>(kind)));
}

std::vector<std::string> ConflictRows(std::span<const int> kinds, std::span<const std::string> names, bool builtInMode)
{
    std::vector<std::string> rows;
    // Stopping at the shorter span keeps both indexes in range.
    const size_t count = std::min(kinds.size(), names.size());
    for (size_t i = 0; i < count; ++i)
        rows.push_back(ConflictKindText(kinds[i], builtInMode) + "\t" + names[i]);
    return rows;
}

} // namespace frame
