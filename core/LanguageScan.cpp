/*
 * Builds the list of available languages by looking at folder and file names next to the program
 * and test-loading each table that matches. Every scan step appends to one shared list and skips
 * codes already in it, so the order of the steps decides both the order shown and the source of
 * each name. Tables loaded here are dropped again; only code and name are kept.
 */
#include "core/LanguageScan.h"

#include "platform/LanguageTable.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsCandidateCode(std::string_view code, const LanguageList& list)
{
    // Comparing without case means that of two folders "DE" and "de" only the first to load is
    // listed.
    return platform::IsValidLanguageCode(code) && code.find_first_of(" _") == std::string_view::npos &&
        list.find(code) < 0;
}

// Adds `code` when the table at `path` passes the checks.
bool TryAddLanguage(const std::string& path, const std::string& code, LanguageList& list)
{
    std::string name;
    int32_t result = 0;
    if (!platform::LoadLanguageResourceLibrary(code, path, std::string(), nullptr, name, result, nullptr))
        return false;
    // The code is spelled as in the folder or file name, not as in the table.
    list.entries.push_back({code, name});
    return true;
}

// Names of the entries of `folder` that are folders (or else files), sorted.
std::vector<std::string> FolderEntries(const std::string& folder, bool folders)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // Type errors go to a separate variable, so one unreadable entry is skipped without ending
        // the walk.
        bool isFolder = it->is_directory(typeError);
        bool isFile = it->is_regular_file(typeError);
        if (folders ? isFolder : isFile)
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> BaseNames(const platform::ProgramLocation& program)
{
    std::vector<std::string> names{program.applicationName};
    // Equal names are listed once, which avoids trying the same files twice.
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
            // A table that fails lets the next base name have its turn.
            if (TryAddLanguage(parent + code + "/" + platform::LanguageTableFileName(base, code), code, list))
                break;
        }
    }
}

// Tables named "<prefix><code>_resources.lang-table" among `files`, with codes
// of one, then two, then three characters.
void ScanLanguageFiles(const std::string& folder, const std::vector<std::string>& files, const std::string& prefix,
                       LanguageList& list)
{
    const std::string suffix = "_resources" + std::string(platform::kLanguageTableExtension);
    for (size_t codeLength = 1; codeLength <= 3; ++codeLength) {
        for (const std::string& file : files) {
            // With prefix "App_" and a two-character code, "App_DE_resources.lang-table" has 4 + 2
            // + 21 = 27 characters and passes; the code is then cut out at position 4.
            if (file.size() != prefix.size() + codeLength + suffix.size() || file.compare(0, prefix.size(), prefix) ||
                file.compare(prefix.size() + codeLength, std::string::npos, suffix))
                continue;
            const std::string code = file.substr(prefix.size(), codeLength);
            if (IsCandidateCode(code, list))
                TryAddLanguage(folder + file, code, list);
        }
    }
}

} // namespace

LanguageList ScanAvailableLanguages(const platform::ProgramLocation& program)
{
    LanguageList list = LanguageList::EnglishOnly();
    const std::vector<std::string> bases = BaseNames(program);
    const std::string resources = program.folder + "Resources/";

    ScanLanguageFolders(resources, bases, list);
    ScanLanguageFolders(program.folder, bases, list);

    for (const std::string& folder : {resources, program.folder}) {
        // Read once per folder and shared by the base names.
        const std::vector<std::string> files = FolderEntries(folder, false);
        for (const std::string& base : bases)
            ScanLanguageFiles(folder, files, base + "_", list);
    }
    return list;
}
