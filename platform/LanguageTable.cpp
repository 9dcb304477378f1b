/*
 * Finds the text table of a language on disk, parses it strictly and accepts it only when it names
 * the requested language. Control runs from LoadLanguageResourceLibrary through the path search to
 * LoadTableFile, which reads the file, has it parsed and then checks strings 0 and 2000. One bad
 * line or failed check gives up the whole table, so a caller gets a complete table or null with a
 * result code.
 */
#include "platform/LanguageTable.h"

#include "platform/FileFacts.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/ProgramLocation.h"
#include "platform/RegularFile.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace platform {

namespace {

// A table is a few hundred kilobytes at most; anything far larger is not one.
constexpr int64_t kMaxTableBytes = 8 * 1024 * 1024;

// Besides broken sequences this refuses overlong forms, surrogates, values above 0x10FFFF and a
// sequence cut off by the end of the text.
bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The leading one bits of the first byte give the length. A stray continuation byte such
        // as 0x80 fits no pattern and gets 0.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The shifted mask strips the length marker: for the 3-byte lead 0xE2, 0x7F >> 3 is 0x0F,
        // which leaves 2.
        uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = value << 6 | (next & 0x3F);
        }
        // Indexed by length: the least value that needs that many bytes. 0xC0 0x80 decodes to 0,
        // which is below 0x80, and is refused as overlong.
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last character has nothing to escape and makes the text malformed.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Parses one "identifier<TAB>text" line into `table`; false when malformed.
bool ParseTableLine(std::string_view line, StringTable& table)
{
    // Only the first tab separates; later ones stay in the text as they are.
    size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos)
        return false;
    std::string_view digits = line.substr(0, tab);
    uint32_t id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The number must fill the whole field, so "12a", "-1" and 4294967296 (too large for 32 bits)
    // all fail. Leading zeros are accepted, so "7" and "007" count as the same identifier and the
    // second one is a repeat.
    if (error != std::errc() || end != digits.data() + digits.size() || table.contains(id))
        return false;
    std::optional<std::string> text = Unescape(line.substr(tab + 1));
    if (!text)
        return false;
    table.set(id, std::move(*text));
    return true;
}

// The first word of a text (language names are single words).
std::string FirstWord(std::string_view text)
{
    const std::string_view blanks = " \t\r\n";
    size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos)
        return {};
    size_t end = text.find_first_of(blanks, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    // The size is checked first, so an oversized file is turned away without being loaded; the
    // caller reports it as CannotLoad, like an unreadable one.
    int64_t size = FileSize(path);
    if (size < 0 || size > kMaxTableBytes)
        return std::nullopt;
    std::string bytes;
    if (ReadTextFile(path, std::numeric_limits<size_t>::max(), bytes) != TextFileRead::Ok)
        return std::nullopt;
    return bytes;
}

// Reads and checks the table at `path`.
LanguageResources LoadTableFile(const std::string& path, std::string_view code, std::string& languageName,
                                int32_t& result)
{
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        result = langload::CannotLoad;
        return nullptr;
    }
    std::optional<StringTable> table = ParseLanguageTable(*bytes);
    if (!table) {
        result = langload::IncorrectFormat;
        return nullptr;
    }
    const std::string* tableCode = table->find(kLanguageCodeStringId);
    if (!tableCode || !EqualNoCase(tableCode->substr(0, 2000), code)) {
        result = langload::DifferentLanguage;
        return nullptr;
    }
    const std::string* name = table->find(kLanguageNameStringId);
    std::string word = name ? FirstWord(*name) : std::string();
    // A missing string 2000 and one made only of blanks both arrive here as an empty word.
    if (word.empty()) {
        result = langload::IncorrectFormat;
        return nullptr;
    }
    // Written only after the last check, so a failed load leaves the name as the caller had it.
    languageName = std::move(word);
    result = langload::Loaded;
    return std::make_shared<const StringTable>(std::move(*table));
}

// The first of the four places where the table of `baseName` exists, or empty.
std::string FindTable(const std::string& folder, std::string_view code, std::string_view baseName)
{
    // Existence alone decides: when the first table found is later rejected, the remaining places
    // are not tried.
    for (const std::string& path : LanguageTableSearchPaths(folder, code, LanguageTableFileName(baseName, code))) {
        if (FileExists(path))
            return path;
    }
    return {};
}

void ReportLoadFailure(const LanguageLoadMessages& messages, int32_t result, const std::string& path)
{
    // Results 1 to 4 select entries 0 to 3, so NotFound (4) takes messages[3]. Loaded (0) must not
    // get here, as 0 - 1 would index far outside the array.
    const LanguageLoadMessage& message = messages[static_cast<size_t>(result - 1)];
    MessageBoxRequest request;
    request.text = formatText(message.format, {path});
    request.caption = message.caption;
    request.type = mb::Ok | mb::IconExclamation;
    showMessageBox(std::move(request));
}

} // namespace

std::optional<StringTable> ParseLanguageTable(std::string_view text, size_t* badLine)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    StringTable table;
    size_t lineNumber = 0;
    auto fail = [&]() -> std::optional<StringTable> {
        if (badLine)
            *badLine = lineNumber;
        return std::nullopt;
    };
    // The encoding is checked for the whole text before any line is counted, so `badLine` receives
    // 0 when it fails.
    if (!IsValidUtf8(text))
        return fail();
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line end. That case is handled apart because npos + 1 wraps to
        // 0, which would remove nothing and keep the loop running forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The blank test has to come first, since front() must not be called on an empty line.
        if (IsBlankLine(line) || line.front() == '#')
            continue;
        if (!ParseTableLine(line, table))
            return fail();
    }
    return table;
}

std::string LanguageTableFileName(std::string_view baseName, std::string_view code)
{
    return std::string(baseName) + "_" + std::string(code) + "_resources" + std::string(kLanguageTableExtension);
}

std::vector<std::string> LanguageTableSearchPaths(std::string_view folder, std::string_view code,
                                                  std::string_view fileName)
{
    const std::string base(folder), c(code), file(fileName);
    return {base + "Resources/" + c + "/" + file, base + "Resources/" + file, base + c + "/" + file, base + file};
}

LanguageResources LoadLanguageResourceLibrary(std::string_view code, const std::string& explicitPath,
                                              const std::string& programPath, const char* alternativeName,
                                              std::string& languageName, int32_t& result,
                                              const LanguageLoadMessages* messages)
{
    languageName.clear();
    std::string path = explicitPath;
    std::string notFoundName;
    if (path.empty()) {
        const ProgramLocation program = ProgramLocation::FromProgramPath(programPath, "");
        // A code from a file must not lead the search outside the language folders.
        if (IsValidLanguageCode(code)) {
            if (alternativeName)
                path = FindTable(program.folder, code, alternativeName);
            // File names are case-sensitive here, so only the very same name makes
            // the second search redundant.
            bool searchProgramName = !alternativeName || program.fileName != alternativeName;
            if (path.empty() && searchProgramName)
                path = FindTable(program.folder, code, program.fileName);
        }
        // Set even when the code was invalid and nothing was searched, so the NotFound message
        // still has a name to show. With an alternative name it is that one, although both names
        // may have been tried.
        notFoundName = LanguageTableFileName(alternativeName ? alternativeName : program.fileName, code);
    }

    LanguageResources table;
    if (path.empty())
        result = langload::NotFound;
    else
        table = LoadTableFile(path, code, languageName, result);
    // LoadTableFile returns null only together with a failure code, so the result here is 1 to 4,
    // as ReportLoadFailure needs.
    if (!table && messages)
        ReportLoadFailure(*messages, result, result == langload::NotFound ? notFoundName : path);
    return table;
}

} // namespace platform
