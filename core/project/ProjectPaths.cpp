/*
 * Turns the path of a library into forms relative to the program and project files, and turns such
 * stored forms back into places to look. StorePath makes the forms for writing. For reading,
 * StoredFormCandidates resolves them through ResolveRelativePath, StoredPathCandidates adds places
 * built from the bare file name, and FindStoredPath tries the list in order. All of it works on
 * text; the disk is asked only through the caller's `exists`. Folders are joined by plain
 * concatenation, so they must end with '/'.
 */
#include "core/project/ProjectPaths.h"

#include <algorithm>

namespace {

// The path with every '\' read as '/'.
std::string Slashed(std::string_view path)
{
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string_view FileNameOf(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// For target "/a/b/m.so" and reference "/a/c/d/p" the shared part is "/a/"; the rest "c/d/p" holds
// two '/', which gives "../../b/m.so".
std::string RelativePathForm(std::string_view target, std::string_view reference)
{
    const size_t targetFirst = target.find('/');
    if (targetFirst == std::string_view::npos || reference.find('/') == std::string_view::npos)
        return {};
    // The common folder ends at the last '/' of the common prefix.
    size_t common = 0; // just after that '/'
    // `common` moves only at a '/', so "/lib1/" and "/lib2/" do not share "/lib".
    for (size_t i = 0; i < target.size() && i < reference.size() && target[i] == reference[i]; ++i)
        if (target[i] == '/')
            common = i + 1;
    // True only when no '/' is shared: "C:/a/m" and "D:/b/p" give no form, while "/a/m" and "/b/p"
    // share the root and give "../a/m".
    if (common <= targetFirst)
        return {};
    std::string form;
    const size_t up =
        static_cast<size_t>(std::count(reference.begin() + static_cast<ptrdiff_t>(common), reference.end(), '/'));
    for (size_t i = 0; i < up; ++i)
        form += "../";
    form += target.substr(common);
    return form;
}

StoredPath StorePath(std::string_view target, std::string_view programFile, std::string_view projectFile)
{
    if (target.empty())
        return {};
    return {std::string(target), RelativePathForm(target, programFile), RelativePathForm(target, projectFile)};
}

bool ResolveRelativePath(std::string_view folder, std::string_view relative, std::string& resolved)
{
    // Cleared before the inputs are read, so neither view may point into `resolved`; after a false
    // return it is empty.
    resolved.clear();
    if (folder.size() + relative.size() > kMaxResolvedPath)
        return false;
    const std::string joined = Slashed(std::string(folder) + std::string(relative));
    std::string out;
    std::vector<size_t> slashes; // positions in `out` of the '/' copied so far
    for (size_t i = 0; i < joined.size();) {
        // A step counts only straight after a '/', so "../" at the very start, or the end of a
        // name such as "a../", is copied as text.
        const bool upStep = i > 0 && joined[i - 1] == '/' && joined.compare(i, 3, "../") == 0;
        if (!upStep) {
            if (joined[i] == '/')
                slashes.push_back(out.size());
            out += joined[i++];
            continue;
        }
        if (slashes.empty())
            return false;
        slashes.pop_back();
        // With "/a/b/" in `out` the slashes are 0, 2 and 4: dropping 4 cuts `out` to 3 characters,
        // "/a/".
        out.resize(slashes.empty() ? 0 : slashes.back() + 1);
        i += 3;
    }
    resolved = std::move(out);
    return true;
}

std::string FolderOf(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::vector<std::string> StoredFormCandidates(const StoredPath& stored, std::string_view programFolder,
                                              std::string_view projectFolder)
{
    std::vector<std::string> candidates{Slashed(stored.absolute)};
    std::string resolved;
    // An empty form is skipped, since it would resolve to the folder itself.
    if (!stored.fromProgram.empty() && ResolveRelativePath(programFolder, stored.fromProgram, resolved))
        candidates.push_back(resolved);
    if (!stored.fromProject.empty() && ResolveRelativePath(projectFolder, stored.fromProject, resolved))
        candidates.push_back(resolved);
    return candidates;
}

std::string NameBesideProgram(const StoredPath& stored, std::string_view programFolder)
{
    return std::string(programFolder) + std::string(FileNameOf(stored.absolute));
}

std::vector<std::string> StoredPathCandidates(const StoredPath& stored, std::string_view programFolder,
                                              std::string_view projectFolder)
{
    std::vector<std::string> candidates = StoredFormCandidates(stored, programFolder, projectFolder);
    const std::string name(FileNameOf(stored.absolute));
    candidates.push_back(NameBesideProgram(stored, programFolder));
    candidates.push_back(std::string(projectFolder) + name);
    candidates.push_back(name);
    return candidates;
}

std::optional<std::string> FindStoredPath(const StoredPath& stored, std::string_view programFolder,
                                          std::string_view projectFolder,
                                          const std::function<bool(const std::string&)>& exists)
{
    // The absolute path is listed even when empty, hence the test before `exists`.
    for (const std::string& candidate : StoredPathCandidates(stored, programFolder, projectFolder))
        if (!candidate.empty() && exists(candidate))
            return candidate;
    return std::nullopt;
}
