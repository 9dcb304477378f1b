/*
 * Turns the text of a language file into a list of languages and back. ParseLanguageFile cuts the
 * text into lines and tokens, drops blank lines and feeds the rest in order to one
 * LanguageFileParser, which updates the list it was given and stops at the first line it cannot
 * take. The tokens are views into the caller's text, so that text must stay alive until parsing
 * ends.
 */
#include "core/LanguageFile.h"

#include "core/SettingsFiles.h"
#include "platform/LanguageTable.h"

#include <vector>

namespace {

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // CR LF is skipped as a pair; otherwise it would yield an extra empty line. A lone CR or
        // LF also ends a line.
        size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        text.remove_prefix(next);
    }
    return lines;
}

std::vector<std::string_view> SplitTokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    const std::string_view blanks = " \t\r\n";
    size_t start = line.find_first_not_of(blanks);
    while (start != std::string_view::npos) {
        size_t end = line.find_first_of(blanks, start);
        tokens.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(blanks, end);
    }
    return tokens;
}

class LanguageFileParser {
public:
    LanguageFileParser(LanguageList languages, const LanguageNameLookup& lookUpName)
        : m_lookUpName(lookUpName)
    {
        m_reading.languages = std::move(languages);
    }

    // Reads one non-empty line; false when the line ends the reading.
    bool readLine(const std::vector<std::string_view>& tokens)
    {
        if (platform::EqualNoCase(tokens[0], "Language"))
            return readLanguageLine(tokens);
        return readListLine(tokens);
    }

    bool languageLineSeen() const { return m_languageLineSeen; }
    LanguageFileReading take() { return std::move(m_reading); }

private:
    bool readLanguageLine(const std::vector<std::string_view>& tokens)
    {
        // The equals sign must be a token of its own, so "Language=DE" without blanks is not taken
        // as this line. A second Language line is refused like a malformed one.
        if (m_languageLineSeen || tokens.size() < 3 || tokens[1] != "=" || !platform::IsValidLanguageCode(tokens[2]))
            return false;
        m_languageLineSeen = true;
        m_reading.languageCode = std::string(tokens[2]);
        // With only English listed so far this gives 2, the place right after it.
        m_reading.positionMark = static_cast<int>(m_reading.languages.count()) + 1;
        return true;
    }

    bool readListLine(const std::vector<std::string_view>& tokens)
    {
        const std::string code(tokens[0]);
        if (!platform::IsValidLanguageCode(code) || (tokens.size() > 1 && tokens[1] != "="))
            return false;
        std::vector<LanguageEntry>& entries = m_reading.languages.entries;
        int existing = m_reading.languages.find(code);
        if (existing >= 0) {
            // A known code keeps its entry, with the old spelling of the code and, if the line
            // gives none, the old name; only its place changes.
            moveToEnd(existing);
        } else {
            entries.push_back({code, code});
        }
        // Taken only after the move or insertion, since both can invalidate references into the
        // vector.
        LanguageEntry& entry = entries.back();
        if (tokens.size() > 2) {
            entry.name = std::string(tokens[2]);
        } else if (existing < 0 && !platform::EqualNoCase(code, "EN") && m_lookUpName) {
            std::string name = m_lookUpName(code);
            if (!name.empty())
                entry.name = std::move(name);
        }
        return true;
    }

    void moveToEnd(int index)
    {
        std::vector<LanguageEntry>& entries = m_reading.languages.entries;
        LanguageEntry entry = std::move(entries[static_cast<size_t>(index)]);
        entries.erase(entries.begin() + index);
        entries.push_back(std::move(entry));
        // Moving an entry from before the mark shifts the rest down: mark 2 and index 0 give mark
        // 1. If the marked entry itself moves, the mark follows it to the end. Before the Language
        // line the mark is 0 and neither branch applies.
        int& mark = m_reading.positionMark;
        if (mark - 1 > index)
            --mark;
        else if (mark - 1 == index)
            mark = static_cast<int>(entries.size());
    }

    const LanguageNameLookup& m_lookUpName;
    LanguageFileReading m_reading;
    bool m_languageLineSeen = false;
};

} // namespace

LanguageFileReading ParseLanguageFile(std::string_view text, LanguageList languages,
                                      const LanguageNameLookup& lookUpName)
{
    std::vector<std::vector<std::string_view>> lines;
    for (std::string_view line : SplitLines(text)) {
        std::vector<std::string_view> tokens = SplitTokens(line);
        if (!tokens.empty())
            lines.push_back(std::move(tokens));
    }

    LanguageFileParser parser(std::move(languages), lookUpName);
    bool formatError = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!parser.readLine(lines[i])) {
            bool isLastLine = i + 1 == lines.size();
            // Blank lines are already gone, so trailing ones do not stop a cut-off final line from
            // being forgiven.
            formatError = !(parser.languageLineSeen() && isLastLine);
            break;
        }
    }
    bool languageLineSeen = parser.languageLineSeen();
    LanguageFileReading reading = parser.take();
    if (formatError || !languageLineSeen)
        reading.status = LanguageFileReading::Status::IncorrectFormat;
    return reading;
}

std::string FormatLanguageFile(std::string_view languageCode, const LanguageList& languages)
{
    std::string text = "Language = " + std::string(languageCode) + "\n";
    // A name containing blanks would come back from the parser as its first word only.
    for (const LanguageEntry& entry : languages.entries)
        text += entry.code + " = " + entry.name + "\n";
    return text;
}
