#pragma once
// The user library functions a project file declares, between the file's
// records and the project's table. Loading a library runs its code, so a
// library is loaded only when the caller allows it (those outside the
// program's folder need the user's approval); a declaration whose library
// is missing, refused or broken stays in the table unbound with the path
// the file stored, so it is written back as it was read.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/project/ProjectImage.h"

struct DllFunctions;

// The file a stored path names, as the candidate that exists and in its
// canonical form; nothing when no candidate is a file.
struct FoundFile {
    std::string path;
    std::string canonical;
};
std::optional<FoundFile> FindStoredFile(const StoredPath& stored, const std::string& programFolder,
                                        const std::string& projectFolder);

// Whether the file at a canonical path is of the project's model (a model
// library or a parameter editor of the model the project names).
using OwnModelTest = std::function<bool(const std::string& canonical)>;
// The file of the stored name beside the program, when it lies in the
// program's folder and `own` takes it for the project's model's.
std::optional<FoundFile> OwnFileBesideProgram(const StoredPath& stored, const std::string& programFolder,
                                              const OwnModelTest& own);
// Where a project's model library or parameter editor is: FindStoredFile's
// candidates in their order, but the file of its name beside the program,
// where the stored forms found nothing, only as OwnFileBesideProgram takes
// it; `standsIn` tells when that file was taken.
std::optional<FoundFile> FindModelFile(const StoredPath& stored, const std::string& programFolder,
                                       const std::string& projectFolder, const OwnModelTest& own, bool& standsIn);

// Where the library of every record is, in record order.
std::vector<std::optional<FoundFile>> FindDeclaredLibraries(const std::vector<UserLibraryFunction>& records,
                                                            const std::string& programFolder,
                                                            const std::string& projectFolder);

// Fills the empty table with the records. A record whose library was found
// and `mayLoad` allows (by its canonical path) is loaded and bound from the
// path found; any other keeps the stored absolute path and stays unbound.
void RestoreDllFunctions(DllFunctions& table, const std::vector<UserLibraryFunction>& records,
                         const std::vector<std::optional<FoundFile>>& found,
                         const std::function<bool(const std::string& canonical)>& mayLoad);

// The records of the table for a project file at `projectPath` written by
// the program at `programPath`.
std::vector<UserLibraryFunction> CaptureDllFunctions(const DllFunctions& table, const std::string& programPath,
                                                     const std::string& projectPath);
