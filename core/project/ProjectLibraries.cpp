#include "core/project/ProjectLibraries.h"

#include <filesystem>
#include <system_error>

#include "core/FormulaData.h"
#include "core/project/ProjectPaths.h"

std::optional<FoundFile> FindStoredFile(const StoredPath& stored, const std::string& programFolder,
                                        const std::string& projectFolder)
{
    const std::optional<std::string> found =
        FindStoredPath(stored, programFolder, projectFolder, [](const std::string& candidate) {
            std::error_code error;
            return std::filesystem::is_regular_file(candidate, error);
        });
    if (!found)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(*found, error);
    if (error)
        return std::nullopt;
    // A relative candidate (the bare file name) is made absolute: only
    // absolute paths name libraries.
    const bool absolute = !found->empty() && found->front() == '/';
    return FoundFile{absolute ? *found : canonical.string(), canonical.string()};
}

std::vector<std::optional<FoundFile>> FindDeclaredLibraries(const std::vector<UserLibraryFunction>& records,
                                                            const std::string& programFolder,
                                                            const std::string& projectFolder)
{
    std::vector<std::optional<FoundFile>> found;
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
        record.library = StorePath(i < table.paths.size() ? table.paths[i] : std::string(), programPath, projectPath);
        record.exportedName = i < table.declarations.size() ? table.declarations[i] : std::string();
        record.callName = table.functions[i].name;
        record.argumentCount = table.functions[i].declaredCount;
    }
    return records;
}
