#pragma once
// The placeholders of the model's manual that the build fills in: a line
// "[[KIND: ID]]" stands for a block the build writes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modelmanual {

// The lines of `text`, each with its line end.
std::vector<std::string_view> LinesOf(std::string_view text);

// ID when `line` is "[[KIND: ID]]" (blanks and the line end after it aside).
std::optional<std::string> PlaceholderOf(std::string_view line, std::string_view kind);

} // namespace modelmanual
