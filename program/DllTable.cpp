/*
 * Binds declared functions to their libraries, rebuilds the table of them, and writes the texts
 * that describe them. Both ways of loading, BindDeclaration for one entry and ApplyDllFunctions
 * for the whole table, consult MayLoad first. Permission is given per canonical path, so different
 * spellings of one file share an answer. The functions that load strings call
 * RegisterProgramStrings beforehand.
 */
#include "program/DllTable.h"

#include "platform/NoCase.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ProgramStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace program {

namespace {

// The canonical path of a declared library file; nothing when the path is
// not absolute or names no file.
std::optional<std::string> CanonicalLibrary(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    std::error_code error;
    // The overload with an error code reports a missing file without throwing.
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? std::nullopt : std::optional<std::string>(canonical.string());
}

// Whether the declaration's library may be loaded; a path that names no
// file loads nothing, so it needs no permission.
bool MayLoad(const DllDeclaration& declaration, const LibraryPermission& permission, bool ask)
{
    const std::optional<std::string> canonical = CanonicalLibrary(declaration.path);
    // An empty callback means there are no restrictions; it is tested first because calling an
    // empty std::function throws.
    return !permission || !canonical || permission({*canonical}, ask);
}

} // namespace

BoundDeclaration BindDeclaration(const DllDeclaration& declaration, const LibraryPermission& permission, bool ask)
{
    BoundDeclaration entry;
    entry.declaration = declaration;
    // This stays the result when loading is not allowed: name and argument count are kept, and
    // both remaining members are null.
    entry.function = {declaration.programName, declaration.argumentCount, nullptr, nullptr};
    if (MayLoad(declaration, permission, ask))
        entry.function = BindDllFunction(declaration.path, declaration.exportName, declaration.programName,
                                         declaration.argumentCount, entry.file);
    return entry;
}

std::string DllListLine(int number, const BoundDeclaration& entry)
{
    RegisterProgramStrings();
    const DllDeclaration& d = entry.declaration;
    return platform::formatText(platform::loadString(entry.bound() ? ids::DllListLine : ids::DllListLineUnbound),
                                {number, d.programName, d.exportName, d.argumentCount, d.path});
}

std::vector<DllDeclaration> DeclarationsOf(const DllFunctions& table)
{
    std::vector<DllDeclaration> declarations;
    for (int j = 0; j < table.Count(); ++j) {
        const size_t i = static_cast<size_t>(j);
        // The table keeps its columns in separate vectors, and paths or export names may be fewer
        // than functions; a missing one becomes an empty text.
        declarations.push_back({i < table.paths.size() ? table.paths[i] : std::string(),
                                i < table.declarations.size() ? table.declarations[i] : std::string(),
                                table.functions[i].name, table.functions[i].declaredCount});
    }
    return declarations;
}

namespace {

bool FilesChanged(const DllFunctions& table)
{
    for (int j = 0; j < table.Count(); ++j) {
        const size_t i = static_cast<size_t>(j);
        const std::optional<platform::FileIdentity> bound = i < table.files.size() ? table.files[i] : std::nullopt;
        // Compares the identity recorded in the table with that of the file now at the path, so a
        // library replaced on disk is noticed even when its declaration is unchanged.
        if (bound != platform::IdentifyFile(table.paths[i]))
            return true;
    }
    return false;
}

} // namespace

bool ApplyDllFunctions(DllFunctions& table, const std::vector<DllDeclaration>& working, bool unappliedChanges,
                       const LibraryPermission& permission)
{
    // With no edits and the same files the table is left as it is, and false tells the caller that
    // nothing was rebuilt.
    if (!unappliedChanges && !FilesChanged(table))
        return false;
    if (permission) {
        // One question about all of them; the answer holds for each below.
        std::vector<std::string> libraries;
        // Each file is listed once, however many functions are declared from it; paths that name
        // no file are left out.
        for (const DllDeclaration& declaration : working)
            if (const std::optional<std::string> canonical = CanonicalLibrary(declaration.path))
                if (std::find(libraries.begin(), libraries.end(), *canonical) == libraries.end())
                    libraries.push_back(*canonical);
        if (!libraries.empty())
            permission(libraries, true);
    }
    // Every reference goes before anything is loaded again: a library that
    // stays loaded would be found by its path instead of the file there now.
    table = DllFunctions();
    // Entries are appended in the order of `working`. Passing false for `ask` makes these checks
    // rely on the question already put above.
    for (const DllDeclaration& declaration : working)
        table.Append(declaration.path, declaration.exportName, declaration.programName, declaration.argumentCount,
                     MayLoad(declaration, permission, false));
    return true;
}

int RoundArgumentCount(double typed)
{
    // Halves go up, also for negative numbers: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::floor(typed + 0.5));
}

std::string DllPrototypeHint(int n)
{
    RegisterProgramStrings();
    if (n == 0)
        return platform::loadString(ids::DllHintNone);
    if (n == 1)
        return platform::loadString(ids::DllHintOneValue);
    if (n == -1)
        return platform::loadString(ids::DllHintOneAddress);
    const bool values = n > 0;
    // The sign only chooses between values and addresses; the number of arguments is the
    // magnitude.
    const int count = std::abs(n);
    std::string text = platform::loadString(values ? ids::DllHintValues : ids::DllHintAddresses);
    const char* argument = values ? ", double arg" : ", double *arg";
    // Up to five arguments are written out. Beyond that the first three and the last are shown: 7
    // gives ", double arg1, double arg2, double arg3, ..., double arg7".
    if (count <= 5) {
        for (int i = 1; i <= count; ++i)
            text += argument + std::to_string(i);
    } else {
        for (int i = 1; i <= 3; ++i)
            text += argument + std::to_string(i);
        text += std::string(", ...") + argument + std::to_string(count);
    }
    return text + platform::loadString(values ? ids::DllHintValuesEnd : ids::DllHintAddressesEnd);
}

std::string DllCallExample(const std::string& programName, int argumentCount)
{
    RegisterProgramStrings();
    std::string name = programName;
    // Blanks around the name are removed first, since they would also defeat the comparison with
    // the letters below.
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.erase(name.begin());
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    std::string text = platform::formatText(platform::loadString(ids::DllExample), {name});
    // One letter more than kMaxDllArgumentCount, so that 20 arguments can still be named after one
    // letter is skipped.
    const std::string letters = "abcdefghijklmnopqrstu";
    int written = 0;
    for (char letter : letters) {
        if (written == std::abs(argumentCount))
            break;
        // An argument must not look like the function itself: for a function "B" with 3 arguments
        // the list is a,c,d.
        if (platform::EqualNoCase(std::string(1, letter), name))
            continue;
        // The comma depends on what has been written, not on the letter, so skipping "a" leaves no
        // comma in front.
        text += (written ? "," : "") + std::string(1, letter);
        ++written;
    }
    return text + ")";
}

} // namespace program
