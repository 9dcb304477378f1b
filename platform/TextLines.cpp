#include "platform/TextLines.h"

namespace platform {

bool LineCutter::next(std::string_view& line)
{
    if (m_position >= m_text.size())
        return false;
    const size_t end = m_text.find_first_of("\r\n", m_position);
    const size_t stop = end == std::string_view::npos ? m_text.size() : end;
    line = m_text.substr(m_position, stop - m_position);
    m_position = stop;
    if (m_position == m_text.size())
        return true;
    const bool carriageReturn = m_text[m_position] == '\r';
    ++m_position;
    if (carriageReturn && m_position < m_text.size() && m_text[m_position] == '\n')
        ++m_position;
    return true;
}

void CutFields(std::string_view line, std::string_view delimiters, std::vector<std::string_view>& fields)
{
    fields.clear();
    size_t position = line.find_first_not_of(delimiters);
    while (position != std::string_view::npos) {
        const size_t end = line.find_first_of(delimiters, position);
        const size_t stop = end == std::string_view::npos ? line.size() : end;
        fields.push_back(line.substr(position, stop - position));
        position = stop == line.size() ? std::string_view::npos : line.find_first_not_of(delimiters, stop);
    }
}

std::string FileStem(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

} // namespace platform
