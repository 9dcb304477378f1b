#pragma once
// The export of model data to text files: which functions and times a
// choice of the export dialog writes, into which files and folders, and the
// writing itself with its questions and messages. The caller holds the data
// lock while the files are written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interface/PluginInterface.h"
#include "tables/ExportChoices.h"
#include "tables/ModelDataWriter.h"

class ModelDataStore;

namespace platform {
class RecursiveLock;
}

namespace modeldata {

// The active graph as the export sees it.
struct ExportGraph {
    bool timeGraph = true;
    std::vector<int32_t> shownFunctions; // global numbers of its shown model functions, in its order
    int32_t currentTimeIndex = -1;       // -1: it has no current time
};

// The profile files' groups of functions: for the shown functions of a
// coordinate graph (modes 0 and 1) each run of functions of one record, for
// modes 3 and 5 every record with f(x,t) functions; two groups that share
// one grid (record 0 on layer 1's) make one.
std::vector<ProfileGroup> ExportGroups(const ModelDataStore& store, int32_t mode, bool coordinateGraph,
                                       const ExportGraph* graph);

// What the export asks of the window side.
struct ExportDialogs {
    // The save dialog titled `title`, starting in `folder` with the name
    // `name`; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& title, const std::string& name,
                                             const std::string& folder)>
        saveFile;
    // The folder browser starting at `folder`; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& title, const std::string& folder)> chooseFolder;
    // Before and after the files are written under the data lock.
    std::function<void(bool writing)> writing;
};

class ModelDataExport {
public:
    // `owner`: the window that owns the questions and messages.
    ModelDataExport(const MODELRECORD& model, const ModelDataStore& store, std::string timeTitle,
                    std::string coordinateTitle, void* owner);

    // Writes what `mode` asks for: into the file `path`, or into the folder
    // `path` (ending with "/") when the export makes several files. The
    // answer to a question that a file or folder exists holds for the rest
    // of the export. False after a refusal, a failure (with its message) or
    // Cancel; files written before stay.
    bool WriteModelDataFiles(const std::string& path, int32_t mode, bool coordinateGraph, const ExportGraph* graph);

    // The export dialog's OK: asks for the file or folder of `mode` and
    // writes under `lock`; with f(t) and f(x,t) functions chosen the f(t)
    // file comes first and the profiles' dialog starts in its folder.
    // `profileName` is offered for a single profile file. False when the
    // dialog is to stay (a Cancel, a refusal or a failure).
    bool Run(int32_t mode, bool coordinateGraph, const ExportGraph* graph, const std::string& profileName,
             const ExportDialogs& dialogs, platform::RecursiveLock& lock);

private:
    enum class Answer { Write, Skip, Stop };
    // Asks, while the answer is undecided, whether an existing file or folder
    // may be replaced.
    Answer AskReplace(uint32_t question, const std::string& path);
    bool WriteFile(const std::string& path, const std::function<bool(TextSink&)>& write);
    // The profile of `group` at time `index` into the file `name`, asked
    // about first when it exists; false when the export stops.
    bool WriteProfileFile(const std::string& name, const ProfileGroup& group, int32_t index);
    bool WriteProfilesAtCurrentTime(const std::string& path, const std::vector<ProfileGroup>& groups, int32_t index);
    bool WriteProfilesAtAllTimes(const std::string& folder, const std::vector<ProfileGroup>& groups);
    void ShowError(uint32_t message, const std::string& path) const;

    const MODELRECORD& m_model;
    const ModelDataStore& m_store;
    ModelDataTables m_tables;
    std::string m_timeTitle;
    std::string m_coordinateTitle;
    void* m_owner;
    bool m_replaceAll = false;
};

} // namespace modeldata
