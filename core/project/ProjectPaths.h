#pragma once
// The paths a project file keeps of the model library, the parameter editor
// and the user libraries: each as an absolute path and two relative forms,
// to the program file and to the project file, so that a project moved with
// its libraries still finds them. Paths are written with '/' and "../"; in
// what is read, '\' counts as '/' too (files written on Windows).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The three forms of a stored path, the file's bytes each.
struct StoredPath {
    std::string absolute;
    std::string fromProgram; // relative to the program file's folder
    std::string fromProject; // relative to the project file's folder

    bool operator==(const StoredPath&) const = default;
};

// The longest joined path ResolveRelativePath makes (its NUL not counted).
inline constexpr size_t kMaxResolvedPath = 999;

// The form of `target` relative to the folder of the file `reference`: "../"
// once for every folder of `reference` below the folders the two share, then
// the rest of `target`. Empty when either has no '/' or they share no
// folder.
std::string RelativePathForm(std::string_view target, std::string_view reference);

// The three forms of `target` for a project file at `projectFile` written by
// the program at `programFile`; all empty for an empty target.
StoredPath StorePath(std::string_view target, std::string_view programFile, std::string_view projectFile);

// Joins `folder` (ending with '/') and the relative path `relative`, taking
// out every "../" step with the folder before it; a step above the first
// folder drops what precedes it. Nothing (false) when a step finds no folder
// left to take out, or the joined path is longer than kMaxResolvedPath.
bool ResolveRelativePath(std::string_view folder, std::string_view relative, std::string& resolved);

// The folder of a file path with its final '/', empty when it has none.
std::string FolderOf(std::string_view path);

// The candidates that the stored forms name: the absolute path and the
// relative forms resolved against the program's and the project's folders.
std::vector<std::string> StoredFormCandidates(const StoredPath& stored, std::string_view programFolder,
                                              std::string_view projectFolder);
// The stored file's name in the program's folder.
std::string NameBesideProgram(const StoredPath& stored, std::string_view programFolder);

// Where a stored library may be, in the order they are tried: the absolute
// path, the relative forms resolved against the program's and the project's
// folders, the file name in the program's folder, in the project's folder,
// and the file name alone.
std::vector<std::string> StoredPathCandidates(const StoredPath& stored, std::string_view programFolder,
                                              std::string_view projectFolder);

// The first candidate for which `exists` holds.
std::optional<std::string> FindStoredPath(const StoredPath& stored, std::string_view programFolder,
                                          std::string_view projectFolder,
                                          const std::function<bool(const std::string&)>& exists);
