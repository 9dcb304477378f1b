#pragma once
// Cutting text that comes from files or the clipboard: into lines at every
// line end the platforms write (CR LF, LF or a lone CR), and a line into its
// fields at runs of delimiter characters.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LineCutter {
public:
    explicit LineCutter(std::string_view text)
        : m_text(text)
    {
    }

    // The next line without its line end; false after the last one. A text
    // that ends with a line end has no empty line after it.
    bool next(std::string_view& line);

private:
    std::string_view m_text;
    size_t m_position = 0;
};

// The fields of `line` between runs of `delimiters`: delimiters at the start
// and the end make no field, so none is empty.
void CutFields(std::string_view line, std::string_view delimiters, std::vector<std::string_view>& fields);

// The file name of `path` without its folder and extension (the part from
// the last point on, unless the name begins with it).
std::string FileStem(std::string_view path);

} // namespace platform
