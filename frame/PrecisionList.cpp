#include "frame/PrecisionList.h"

#include <algorithm>
#include <cctype>

namespace frame {

namespace {

constexpr size_t kLongestName = 51;
constexpr size_t kShortenedName = 48;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters of a UTF-8 text (the list lines them up in a fixed-pitch font).
size_t CharacterCount(std::string_view text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The first `characters` characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view text, size_t characters)
{
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        if (!IsContinuationByte(text[end]) && seen++ == characters)
            break;
    }
    return text.substr(0, end);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string PrecisionEntryName(std::string_view name)
{
    if (CharacterCount(name) <= kLongestName)
        return std::string(name);
    return std::string(FirstCharacters(name, kShortenedName)) + "...";
}

PrecisionChoice::PrecisionChoice(std::vector<std::string> names, std::vector<int32_t>& flags,
                                 std::optional<CoupledEntries> coupled)
    : m_names(std::move(names))
    , m_flags(flags)
    , m_coupled(coupled)
{
    m_flags.resize(m_names.size());
    size_t longest = 0;
    for (const std::string& name : m_names)
        longest = std::max(longest, CharacterCount(name));
    for (const std::string& name : m_names)
        m_fillers.push_back(longest - CharacterCount(name));
    const auto inList = [this](int entry) { return entry >= 0 && entry < count(); };
    if (m_coupled && !(inList(m_coupled->first) && inList(m_coupled->second)))
        m_coupled.reset();
}

std::string PrecisionChoice::Line(int entry) const
{
    const size_t i = static_cast<size_t>(entry);
    return m_names[i] + ":  " + std::string(m_fillers[i], ' ') + (m_flags[i] ? "8 B" : "4 B");
}

std::vector<int> PrecisionChoice::Toggle(int entry)
{
    if (entry < 0 || entry >= count())
        return {};
    const int32_t flag = m_flags[static_cast<size_t>(entry)] ? 0 : 1;
    std::vector<int> changed{entry};
    if (m_coupled && (entry == m_coupled->first || entry == m_coupled->second))
        changed.push_back(entry == m_coupled->first ? m_coupled->second : m_coupled->first);
    for (int i : changed)
        m_flags[static_cast<size_t>(i)] = flag;
    return changed;
}

std::optional<std::string> PrecisionListFontFamily(const std::vector<std::string>& families)
{
    std::optional<std::string> lucida;
    for (const std::string& family : families) {
        if (EqualsIgnoringCase(family, "Courier New"))
            return family;
        if (!lucida && EqualsIgnoringCase(family, "Lucida Console"))
            lucida = family;
    }
    return lucida;
}

} // namespace frame
