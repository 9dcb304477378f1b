/*
 * Splits text into lines and reads placeholders of the form "[[kind: value]]" that fill a line.
 */
#include "tools/ManualPlaceholders.h"

namespace modelmanual {

// The views keep their newline and point into text, which must outlive them; empty text gives no
// lines.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// Blanks and line ends after the brackets are ignored, but leading blanks make it no placeholder.
std::optional<std::string> PlaceholderOf(std::string_view line, std::string_view kind)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    const std::string open = "[[" + std::string(kind) + ": ";
    if (!line.starts_with(open) || !line.ends_with("]]"))
        return std::nullopt;
    return std::string(line.substr(open.size(), line.size() - open.size() - 2));
}

} // namespace modelmanual
