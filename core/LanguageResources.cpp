/*
 * Finds, reads and checks the text tables that translate the program, and lists the languages that
 * have one. LoadLanguageResourceLibrary takes an explicit path or searches four places for a
 * table, then accepts it only if it parses, carries the expected code and names its language.
 * ScanAvailableLanguages gathers candidate codes from folder and file names and puts each through
 * that same load, so a listed language had a loadable table at the time of the scan. Failures come
 * back as a result code and a null table, with a message box only when the caller supplies
 * messages.
 */
#include "core/LanguageResources.h"

#include "platform/MessageBox.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A table is a few hundred kilobytes at most; anything far larger is not one.
constexpr int64_t kMaxTableBytes = 8 * 1024 * 1024;

// Decodes each character to check it, not just the byte pattern. For the bytes C3 A9 the lead
// gives length 2 and value 3, and the next byte makes it 3 * 64 + 0x29 = 0xE9, which is at least
// 0x80 and so accepted.
bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Length 0 marks a byte that cannot start a character; the second test catches a character
        // cut off by the end of the text and keeps the loop below within bounds.
        if (length == 0 || i + length > text.size())
            return false;
        uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = value << 6 | (next & 0x3F);
        }
        // Smallest value that needs each length, indexed by length. A smaller value is an overlong
        // form, such as C0 80 for zero; surrogates and values above 0x10FFFF are refused too.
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
        // Steps onto the character after the backslash; a backslash at the very end has none and
        // makes the text malformed, as does an unknown escape.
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
bool ParseTableLine(std::string_view line, platform::StringTable& table)
{
    size_t tab = line.find('\t');
    // Only the first tab separates; later tabs belong to the text. The text may be empty, the
    // identifier may not.
    if (tab == 0 || tab == std::string_view::npos)
        return false;
    std::string_view digits = line.substr(0, tab);
    uint32_t id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The number must fill the whole field up to the tab and fit 32 bits, so "12x" and a leading
    // blank fail. A repeated identifier is an error rather than an override.
    if (error != std::errc() || end != digits.data() + digits.size() || table.contains(id))
        return false;
    std::optional<std::string> text = Unescape(line.substr(tab + 1));
    if (!text)
        return false;
    table.set(id, std::move(*text));
    return true;
}

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    int64_t size = FileSize(path);
    // A negative size counts as a failure. Checking the limit first avoids loading a huge file
    // into memory.
    if (size < 0 || size > kMaxTableBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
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
    std::optional<platform::StringTable> table = ParseLanguageTable(*bytes);
    if (!table) {
        result = langload::IncorrectFormat;
        return nullptr;
    }
    const std::string* tableCode = table->find(kLanguageCodeStringId);
    // The table states its own language, so a file that was renamed or put in the wrong folder is
    // refused. A table without that string is treated the same way.
    if (!tableCode || !EqualNoCase(tableCode->substr(0, 2000), code)) {
        result = langload::DifferentLanguage;
        return nullptr;
    }
    const std::string* name = table->find(kLanguageNameStringId);
    // Names are kept to one word because the language file separates its tokens by blanks.
    std::string word = name ? FirstWord(*name) : std::string();
    if (word.empty()) {
        result = langload::IncorrectFormat;
        return nullptr;
    }
    // The name is handed out only once all checks have passed.
    languageName = std::move(word);
    result = langload::Loaded;
    return std::make_shared<const platform::StringTable>(std::move(*table));
}

// The first of the four places where the table of `baseName` exists, or empty.
std::string FindTable(const std::string& folder, std::string_view code, std::string_view baseName)
{
    // Existence alone decides here. The contents are checked later, so a bad table in an earlier
    // place is reported and the later places are not tried.
    for (const std::string& path : LanguageTableSearchPaths(folder, code, LanguageTableFileName(baseName, code))) {
        if (FileExists(path))
            return path;
    }
    return {};
}

void ReportLoadFailure(const LanguageLoadMessages& messages, int32_t result, const std::string& path)
{
    // Failure codes count from 1 and messages from 0, so this must not be called with the code for
    // success.
    const LanguageLoadMessage& message = messages[static_cast<size_t>(result - 1)];
    platform::MessageBoxRequest request;
    request.text = platform::formatText(message.format, {path});
    request.caption = message.caption;
    request.type = platform::mb::Ok | platform::mb::IconExclamation;
    platform::showMessageBox(std::move(request));
}

} // namespace

std::optional<platform::StringTable> ParseLanguageTable(std::string_view text, size_t* badLine)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    platform::StringTable table;
    size_t lineNumber = 0;
    // Reports the 1-based number of the line being read. It is still 0 when the text as a whole is
    // not valid UTF-8, as that check runs before any line is counted.
    auto fail = [&]() -> std::optional<platform::StringTable> {
        if (badLine)
            *badLine = lineNumber;
        return std::nullopt;
    };
    if (!IsValidUtf8(text))
        return fail();
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final line end the rest is dropped explicitly: npos + 1 wraps to 0, which
        // would remove nothing and loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The blank test must come first, since front() needs a non-empty line. A "#" starts a
        // comment only as the first character.
        if (IsBlankLine(line) || line.front() == '#')
            continue;
        if (!ParseTableLine(line, table))
            return fail();
    }
    return table;
}

std::string LanguageTableFileName(std::string_view baseName, std::string_view code)
{
    // Base "App" and code "DE" give "App_DE_resources" plus the table extension.
    return std::string(baseName) + "_" + std::string(code) + "_resources" + std::string(kLanguageTableExtension);
}

std::vector<std::string> LanguageTableSearchPaths(std::string_view folder, std::string_view code,
                                                  std::string_view fileName)
{
    // The parts are simply joined, so `folder` must end with a slash. The order of the result is
    // the order of preference: Resources before the program folder, and in each the code's own
    // folder first.
    const std::string base(folder), c(code), file(fileName);
    return {base + "Resources/" + c + "/" + file, base + "Resources/" + file, base + c + "/" + file, base + file};
}

LanguageResources LoadLanguageResourceLibrary(std::string_view code, const std::string& explicitPath,
                                              const std::string& programPath, const char* alternativeName,
                                              std::string& languageName, int32_t& result,
                                              const LanguageLoadMessages* messages)
{
    // Cleared first, so a failed load leaves the name empty.
    languageName.clear();
    std::string path = explicitPath;
    std::string notFoundName;
    // An explicit path skips the search and the code check, and `programPath` is then not used.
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
        // The message names a single file, that of the alternative name if given, even when the
        // search also tried the program's name.
        notFoundName = LanguageTableFileName(alternativeName ? alternativeName : program.fileName, code);
    }

    LanguageResources table;
    if (path.empty())
        result = langload::NotFound;
    else
        table = LoadTableFile(path, code, languageName, result);
    if (!table && messages)
        ReportLoadFailure(*messages, result, result == langload::NotFound ? notFoundName : path);
    return table;
}

namespace {

bool IsCandidateCode(std::string_view code, const LanguageList& list)
{
    // The underscore is excluded because it separates the parts of a table's file name. The list
    // lookup ignores case, so once "DE" is listed, "de" is no candidate.
    return IsValidLanguageCode(code) && code.find_first_of(" _") == std::string_view::npos && list.find(code) < 0;
}

// Adds `code` when the table at `path` passes the checks.
bool TryAddLanguage(const std::string& path, const std::string& code, LanguageList& list)
{
    std::string name;
    int32_t result = 0;
    // Passing no messages keeps the scan silent: unsuitable files are simply left out.
    if (!LoadLanguageResourceLibrary(code, path, std::string(), nullptr, name, result, nullptr))
        return false;
    list.entries.push_back({code, name});
    return true;
}

// Names of the entries of `folder` that are folders (or else files), sorted.
std::vector<std::string> FolderEntries(const std::string& folder, bool folders)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms do not throw on file system errors: a missing folder gives an empty
    // result, and an error midway ends the walk with the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        bool isFolder = it->is_directory(typeError);
        bool isFile = it->is_regular_file(typeError);
        if (folders ? isFolder : isFile)
            names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes the scan, and so the list, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> BaseNames(const ProgramLocation& program)
{
    // The application's name comes first, so its table is preferred over the program file's.
    std::vector<std::string> names{program.applicationName};
    if (program.fileName != program.applicationName)
        names.push_back(program.fileName);
    return names;
}

void ScanLanguageFolders(const std::string& parent, const std::vector<std::string>& bases, LanguageList& list)
{
    for (const std::string& code : FolderEntries(parent, true)) {
        if (!IsCandidateCode(code, list))
            continue;
        for (const std::string& base : bases) {
            // Stop at the first table that loads; the candidate check ran before this loop, so a
            // second one would list the code twice.
            if (TryAddLanguage(parent + code + "/" + LanguageTableFileName(base, code), code, list))
                break;
        }
    }
}

// Tables named "<prefix><code>_resources.lang-table" among `files`, with codes
// of one, then two, then three characters.
void ScanLanguageFiles(const std::string& folder, const std::vector<std::string>& files, const std::string& prefix,
                       LanguageList& list)
{
    const std::string suffix = "_resources" + std::string(kLanguageTableExtension);
    for (size_t codeLength = 1; codeLength <= 3; ++codeLength) {
        for (const std::string& file : files) {
            // The exact length is tested first, which keeps the compare positions in range and
            // fixes where the code lies. compare returns nonzero on a mismatch.
            if (file.size() != prefix.size() + codeLength + suffix.size() || file.compare(0, prefix.size(), prefix) ||
                file.compare(prefix.size() + codeLength, std::string::npos, suffix))
                continue;
            const std::string code = file.substr(prefix.size(), codeLength);
            // Checked for each file because the list grows during the loop.
            if (IsCandidateCode(code, list))
                TryAddLanguage(folder + file, code, list);
        }
    }
}

} // namespace

LanguageList ScanAvailableLanguages(const ProgramLocation& program)
{
    LanguageList list = LanguageList::EnglishOnly();
    const std::vector<std::string> bases = BaseNames(program);
    const std::string resources = program.folder + "Resources/";

    // The order of the scans sets both the order of the list and which table wins for a code found
    // in several places: folders before files, Resources before the program folder.
    ScanLanguageFolders(resources, bases, list);
    ScanLanguageFolders(program.folder, bases, list);

    for (const std::string& folder : {resources, program.folder}) {
        const std::vector<std::string> files = FolderEntries(folder, false);
        for (const std::string& base : bases)
            ScanLanguageFiles(folder, files, base + "_", list);
    }
    return list;
}
