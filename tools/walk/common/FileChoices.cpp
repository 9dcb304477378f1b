/*
 * Turns a file dialog's filter and kind into one path for the walk to answer with. ChoosePath
 * splits the filter into patterns, then takes a folder, builds a name to save under, or picks from
 * the sorted list of files whose names match. The choices come from the WalkRandom passed in, so
 * the number and order of its draws belong to what a seed replays. Paths are joined as plain text:
 * the sandbox's folders are used as if they end in a slash, programFolder as if it does not.
 */
#include "tools/walk/common/FileChoices.h"

#include "tools/walk/common/WalkRandom.h"
#include "tools/walk/common/WalkSandbox.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

namespace fs = std::filesystem;

namespace walk_files {
namespace {

// Takes "*.*" as every name, as file dialogs do; fnmatch alone would want a dot in it.
bool Matches(const std::vector<std::string>& patterns, const std::string& name)
{
    for (const std::string& pattern : patterns) {
        if (pattern == "*" || pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    }
    return false;
}

// The files a user could pick: the sandbox's projects and data files, and the
// program's own model and editor.
std::vector<std::string> Offered(const WalkSandbox& sandbox, const std::vector<std::string>& patterns,
                                 const std::string& programFolder, bool programOnly)
{
    std::vector<std::string> files;
    for (const std::string& folder : {sandbox.projectFolder(), sandbox.dataFolder()}) {
        // With the error code, a folder that cannot be opened gives an empty listing instead of an
        // exception.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (!programOnly && entry.is_regular_file() && Matches(patterns, entry.path().filename().string()))
                files.push_back(entry.path().string());
        }
    }
    for (const char* program : {"libDriftKernel.so", "DriftOptions"}) {
        if (Matches(patterns, program))
            files.push_back(programFolder + "/" + program);
    }
    // The order of a folder's listing is the file system's: sorted, a seed
    // picks the same file again.
    std::sort(files.begin(), files.end());
    return files;
}

// A name to save under: a project over one of the walk's own, now and then
// over a fixture's copy; any other file in the export folder.
std::string NameToSave(WalkRandom& random, const WalkSandbox& sandbox, const std::vector<std::string>& patterns)
{
    std::string extension = "txt";
    // Only the first pattern gives the extension: "*.kpf" gives "kpf", while "*" and "*.*" leave
    // "txt".
    if (!patterns.empty() && patterns.front().rfind("*.", 0) == 0 && patterns.front() != "*.*")
        extension = patterns.front().substr(2);
    const std::string number = std::to_string(random.Between(1, 3));
    if (extension != "kpf")
        return sandbox.exportFolder() + "walk-" + number + "." + extension;
    if (random.Chance(10))
        return sandbox.projectFolder() + "rich-1.21.kpf";
    return sandbox.projectFolder() + "walk-" + number + ".kpf";
}

} // namespace

std::vector<std::string> FilterPatterns(const std::string& filter)
{
    const size_t open = filter.find('(');
    const size_t close = open == std::string::npos ? std::string::npos : filter.find(')', open);
    // For "Text (*.txt *.csv)" the parentheses stand at 5 and 17, and the list is the 11
    // characters between them.
    const std::string list = close == std::string::npos ? "*" : filter.substr(open + 1, close - open - 1);
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string::npos)
            end = list.size();
        // Spaces in a row give empty pieces, which are dropped.
        if (end > start)
            patterns.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    if (patterns.empty())
        patterns.push_back("*");
    return patterns;
}

std::string ChoosePath(WalkRandom& random, const WalkSandbox& sandbox, Asked asked, const std::string& filter,
                       const std::string& programFolder, int programPercent)
{
    const std::vector<std::string> patterns = FilterPatterns(filter);
    if (asked == Asked::Folder)
        return random.Chance(70) ? sandbox.exportFolder() : sandbox.dataFolder();
    if (asked == Asked::Save)
        return NameToSave(random, sandbox, patterns);
    const bool programOnly = programPercent > 0 && random.Chance(programPercent);
    std::vector<std::string> files = Offered(sandbox, patterns, programFolder, programOnly);
    // Where the filter offers neither program file, the sandbox's files are listed after all.
    if (files.empty() && programOnly)
        files = Offered(sandbox, patterns, programFolder, false);
    return files.empty() ? sandbox.dataFolder() + "columns.txt" : random.Pick(files);
}

} // namespace walk_files
