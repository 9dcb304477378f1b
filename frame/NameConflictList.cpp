#include "frame/NameConflictList.h"

#include <algorithm>
#include <array>

namespace frame {

std::string ConflictKindText(int kind, bool builtInMode)
{
    static const std::array<const char*, 6> kNormal = {"",           "Global parameter", "Local parameter",
                                                       "Subroutine", "DLL function",     "Array"};
    static const std::array<const char*, 3> kBuiltIn = {"System variable", "Built-in array", "Built-in function"};
    if (builtInMode)
        return kind >= 0 && kind < static_cast<int>(kBuiltIn.size()) ? kBuiltIn[static_cast<size_t>(kind)] : "";
    return kind >= 0 && kind < static_cast<int>(kNormal.size()) ? kNormal[static_cast<size_t>(kind)] : "";
}

std::vector<std::string> ConflictRows(std::span<const int> kinds, std::span<const std::string> names, bool builtInMode)
{
    std::vector<std::string> rows;
    const size_t count = std::min(kinds.size(), names.size());
    for (size_t i = 0; i < count; ++i)
        rows.push_back(ConflictKindText(kinds[i], builtInMode) + "\t" + names[i]);
    return rows;
}

} // namespace frame
