#pragma once
// The rows of the list of name conflicts: which kind of object a name
// already belongs to, in the words the conflict dialog shows.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frame {

// The conflict dialog's identifier; the kind texts are among its texts.
constexpr uint32_t kNameConflictDialogId = 4121;

// Normal mode: kinds 1 "Global parameter", 2 "Local parameter", 3
// "Subroutine", 4 "DLL function", 5 "Array". Built-in mode (names of an older
// project that the language now defines): 0 "System variable", 1 "Built-in
// array", 2 "Built-in function". Any other kind has no text. In the active
// language.
std::string ConflictKindText(int kind, bool builtInMode);

// One "kind<TAB>name" row per conflict, in the order given; kinds and names
// pair up as far as both reach.
std::vector<std::string> ConflictRows(std::span<const int> kinds, std::span<const std::string> names, bool builtInMode);

} // namespace frame
