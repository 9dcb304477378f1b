/*
 * Turns the library paths stored in a project file into files on this machine, and moves user
 * library declarations between file records and the function table. FindDeclaredLibraries only
 * looks for files; RestoreDllFunctions takes its result, matched by index, and asks `mayLoad`
 * before anything is loaded. CaptureDllFunctions makes the records again for writing. The model
 * library has its own search, stricter about a file that merely has the right name.
 */
#include "core/project/ProjectLibraries.h"

#include <filesystem>
#include <system_error>

#include "core/FormulaData.h"
#include "core/LibraryApprovals.h"
#include "core/project/ProjectPaths.h"

namespace {

// `candidate` when it is a file.
std::optional<FoundFile> FileAt(const std::string& candidate)
{
    // The error_code overloads keep the search from throwing: a candidate that cannot be examined
    // counts as not found, and the next one gets its turn.
    std::error_code error;
    if (candidate.empty() || !std::filesystem::is_regular_file(candidate, error))
        return std::nullopt;
    const std::filesystem::path canonical = std::filesystem::canonical(candidate, error);
    if (error)
        return std::nullopt;
    // A relative candidate (the bare file name) is made absolute: only
    // absolute paths name libraries.
    const bool absolute = candidate.front() == '/';
    return FoundFile{absolute ? candidate : canonical.string(), canonical.string()};
}

} // namespace

std::optional<FoundFile> FindStoredFile(const StoredPath& stored, const std::string& programFolder,
                                        const std::string& projectFolder)
{
    // The order of the candidates is their precedence: the first that is a regular file wins.
    for (const std::string& candidate : StoredPathCandidates(stored, programFolder, projectFolder))
        if (std::optional<FoundFile> found = FileAt(candidate))
            return found;
    return std::nullopt;
}

std::optional<FoundFile> OwnFileBesideProgram(const StoredPath& stored, const std::string& programFolder,
                                              const OwnModelTest& own)
{
    std::optional<FoundFile> found = FileAt(NameBesideProgram(stored, programFolder));
    // The folder test takes the canonical path, so a link in the program's folder that leads
    // elsewhere is refused. An empty `own` refuses too, and is tested first because calling an
    // empty std::function throws.
    if (!found || !InsideFolder(found->canonical, programFolder) || !own || !own(found->canonical))
        return std::nullopt;
    return found;
}

std::optional<FoundFile> FindModelFile(const StoredPath& stored, const std::string& programFolder,
                                       const std::string& projectFolder, const OwnModelTest& own, bool& standsIn)
{
    standsIn = false;
    const std::vector<std::string> candidates = StoredPathCandidates(stored, programFolder, projectFolder);
    // The stored forms come first among the candidates, so their count is the index of the name
    // beside the program. With 2 stored forms, candidates 0 and 1 need only exist, while candidate
    // 2 must pass OwnFileBesideProgram and sets `standsIn`.
    const size_t besideProgram = StoredFormCandidates(stored, programFolder, projectFolder).size();
    for (size_t i = 0; i < candidates.size(); ++i) {
        std::optional<FoundFile> found =
            i == besideProgram ? OwnFileBesideProgram(stored, programFolder, own) : FileAt(candidates[i]);
        if (found) {
            standsIn = i == besideProgram;
            return found;
        }
    }
    return std::nullopt;
}

std::vector<std::optional<FoundFile>> FindDeclaredLibraries(const std::vector<UserLibraryFunction>& records,
                                                            const std::string& programFolder,
                                                            const std::string& projectFolder)
{
    std::vector<std::optional<FoundFile>> found;
    // A record without a file still adds an empty entry, so found[i] belongs to records[i].
    for (const UserLibraryFunction& record : records)
        found.push_back(FindStoredFile(record.library, programFolder, projectFolder));
    return found;
}

void RestoreDllFunctions(DllFunctions& table, const std::vector<UserLibraryFunction>& records,
                         const std::vector<std::optional<FoundFile>>& found,
                         const std::function<bool(const std::string& canonical)>& mayLoad)
{
    for (size_t i = 0; i < records.size(); ++i) {
        const UserLibraryFunction& record = records[i];
        // A list shorter than the records counts as not found for the rest.
        const std::optional<FoundFile>& file = i < found.size() ? found[i] : std::nullopt;
        const bool load = file && mayLoad && mayLoad(file->canonical);
        table.Append(load ? file->path : record.library.absolute, record.exportedName, record.callName,
                     record.argumentCount, load);
    }
}

std::vector<UserLibraryFunction> CaptureDllFunctions(const DllFunctions& table, const std::string& programPath,
                                                     const std::string& projectPath)
{
    std::vector<UserLibraryFunction> records;
    for (int j = 0; j < table.Count(); ++j) {
        const size_t i = static_cast<size_t>(j);
        UserLibraryFunction& record = records.emplace_back();
        // `paths` and `declarations` may be shorter than Count() and then give empty texts;
        // `functions` is indexed unchecked and must have Count() entries.
        record.library = StorePath(i < table.paths.size() ? table.paths[i] : std::string(), programPath, projectPath);
        record.exportedName = i < table.declarations.size() ? table.declarations[i] : std::string();
        record.callName = table.functions[i].name;
        record.argumentCount = table.functions[i].declaredCount;
    }
    return records;
}
