/*
 * Cuts text into lines, lines into fields, and paths into bare file names. Lines and fields are
 * views into the caller's text, so that text must outlive them; only FileStem returns a copy.
 * LineCutter keeps its position between calls, and each call resumes just behind the last line
 * end.
 */
#include "platform/TextLines.h"

#include <array>

namespace platform {

bool LineCutter::next(std::string_view& line)
{
    if (m_position >= m_text.size())
        return false;
    size_t stop = m_position;
    while (stop < m_text.size() && m_text[stop] != '\n' && m_text[stop] != '\r')
        ++stop;
    line = m_text.substr(m_position, stop - m_position);
    m_position = stop;
    // A last line without a line end still counts; the next call then returns false.
    if (m_position == m_text.size())
        return true;
    const bool carriageReturn = m_text[m_position] == '\r';
    ++m_position;
    // CR LF is one line end, but LF LF is two: "a\r\n\nb" gives "a", an empty line and "b".
    if (carriageReturn && m_position < m_text.size() && m_text[m_position] == '\n')
        ++m_position;
    return true;
}

void CutFields(std::string_view line, std::string_view delimiters, std::vector<std::string_view>& fields)
{
    fields.clear();
    // A table of the delimiters: readers cut millions of lines.
    std::array<bool, 256> delimiter{};
    for (char c : delimiters)
        delimiter[static_cast<unsigned char>(c)] = true;
    auto isDelimiter = [&delimiter](char c) { return delimiter[static_cast<unsigned char>(c)]; };
    size_t position = 0;
    while (true) {
        while (position < line.size() && isDelimiter(line[position]))
            ++position;
        // Reached after trailing delimiters too, so they add no empty field.
        if (position == line.size())
            return;
        size_t stop = position;
        while (stop < line.size() && !isDelimiter(line[stop]))
            ++stop;
        fields.push_back(line.substr(position, stop - position));
        position = stop;
    }
}

std::string FileStem(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".profile" stays whole.
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

} // namespace platform
