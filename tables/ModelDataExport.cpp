/*
 * Writes model functions to text files. Run turns the dialog's mode into a target, asks for it and
 * calls WriteModelDataFiles under the lock. That call writes either the f(t) table or the profiles
 * of the groups from ExportGroups, and the files all go through WriteFile, which reports its own
 * failures. False travels up through these methods and ends the export, while a skipped file
 * counts as success. m_replaceAll carries a Yes from one question to the next within one
 * WriteModelDataFiles call.
 */
#include "tables/ModelDataExport.h"

#include "core/ModelDataStore.h"
#include "core/StoreCounts.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/RecursiveLock.h"
#include "tables/ModelDataStrings.h"
#include "tables/ModelDataText.h"

#include <filesystem>
#include <mutex>
#include <numeric>

namespace modeldata {

namespace {

// Lets the table writers send their text to a file. It holds a reference, so the file has to
// outlive the sink.
class FileSink : public TextSink {
public:
    explicit FileSink(platform::AtomicFileWriter& file)
        : m_file(file)
    {
    }
    bool Write(std::string_view text) override { return m_file.write(text.data(), text.size()); }

private:
    platform::AtomicFileWriter& m_file;
};

bool EntryExists(const std::string& path)
{
    // symlink_status does not follow links, so a dangling link counts as an existing entry; an
    // error counts as no entry.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool FolderExists(const std::string& path)
{
    // Follows links, unlike EntryExists. A plain file of this name gives false, and creating the
    // folder then fails.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Global numbers of every function of the kind, in global order.
std::vector<int32_t> AllFunctions(int32_t count)
{
    // The count must not be negative: the cast would turn it into a huge size.
    std::vector<int32_t> functions(static_cast<size_t>(count));
    std::iota(functions.begin(), functions.end(), 0);
    return functions;
}

int32_t GridRecordOf(const ModelDataStore& store, int32_t record)
{
    return record == 0 && store.gridSharing() ? 1 : record;
}

} // namespace

std::vector<ProfileGroup> ExportGroups(const ModelDataStore& store, int32_t mode, bool coordinateGraph,
                                       const ExportGraph* graph)
{
    std::vector<ProfileGroup> groups;
    const ModelDataStore::CurveIds& ids = store.curveIds();
    auto add = [&](int32_t g) {
        const int32_t record = ids.fxRecord[g];
        // Only neighbours join: functions of records 1, 2, 1 in that order make three groups.
        if (groups.empty() || groups.back().record != record)
            groups.push_back({record, GridRecordOf(store, record), {}});
        groups.back().functions.push_back(g);
    };
    if ((mode == kExportShown && coordinateGraph) || mode == kExportShownAllTimes) {
        if (graph)
            for (int32_t g : graph->shownFunctions)
                if (g >= 0 && g < store.fxTotal())
                    add(g);
    } else if (mode == kExportAllFxCurrent || mode == kExportAllFxAllTimes) {
        for (int32_t g = 0; g < store.fxTotal(); ++g)
            add(g);
    }
    // For example, record 0 with functions {0, 1} and record 1 with {2, 3} become one group {0, 1,
    // 2, 3} on record 1's grid. With one group left, no separate file or subfolder per layer is
    // made.
    if (groups.size() == 2 && store.gridSharing()) {
        groups[0].gridRecord = 1;
        groups[0].functions.insert(groups[0].functions.end(), groups[1].functions.begin(), groups[1].functions.end());
        groups.pop_back();
    }
    return groups;
}

// The model and the store are kept as references, so both have to outlive this object.
ModelDataExport::ModelDataExport(const MODELRECORD& model, const ModelDataStore& store, std::string timeTitle,
                                 std::string coordinateTitle, void* owner)
    : m_model(model)
    , m_store(store)
    , m_tables(model, store)
    , m_timeTitle(std::move(timeTitle))
    , m_coordinateTitle(std::move(coordinateTitle))
    , m_owner(owner)
{
}

bool ModelDataExport::WriteModelDataFiles(const std::string& path, int32_t mode, bool coordinateGraph,
                                          const ExportGraph* graph)
{
    // Each call asks afresh, so a Yes from an earlier export replaces nothing in this one.
    m_replaceAll = false;
    if (mode == kExportShown && !coordinateGraph) {
        if (!graph)
            return false;
        return WriteFile(
            path, [&](TextSink& out) { return m_tables.WriteTimeFunctions(graph->shownFunctions, m_timeTitle, out); });
    }
    // The two combined modes write just their f(t) part here; Run comes back with the matching
    // profile mode.
    if (mode == kExportAllFt || mode == kExportAllFtFxCurrent || mode == kExportAllFtFxAllTimes) {
        return WriteFile(path, [&](TextSink& out) {
            return m_tables.WriteTimeFunctions(AllFunctions(m_store.ftTotal()), m_timeTitle, out);
        });
    }
    const std::vector<ProfileGroup> groups = ExportGroups(m_store, mode, coordinateGraph, graph);
    if (mode == kExportShown || mode == kExportAllFxCurrent) {
        // Without a graph the index is -1, and the export is refused before any file is opened.
        const int32_t index = graph ? graph->currentTimeIndex : -1;
        if (index < 0 || index >= m_tables.timeCount())
            return false; // no current time: the dialog offers no such export
        return WriteProfilesAtCurrentTime(path, groups, index);
    }
    if (mode == kExportShownAllTimes || mode == kExportAllFxAllTimes)
        return WriteProfilesAtAllTimes(path, groups);
    return false;
}

bool ModelDataExport::Run(int32_t mode, bool coordinateGraph, const ExportGraph* graph, const std::string& profileName,
                          const ExportDialogs& dialogs, platform::RecursiveLock& lock)
{
    std::string folder;
    while (mode >= 0) {
        // Uses the same grouping as the writing below, so that the target asked for fits the files
        // that will be made.
        const bool singleGroup = ExportGroups(m_store, mode, coordinateGraph, graph).size() < 2;
        std::optional<std::string> target;
        switch (TargetOf(mode, coordinateGraph, singleGroup)) {
        case ExportTarget::FtFile:
            target =
                dialogs.saveFile ? dialogs.saveFile(Message(modelDataString::FtFileTitle), "", folder) : std::nullopt;
            break;
        case ExportTarget::ProfileFile:
            target = dialogs.saveFile ? dialogs.saveFile(Message(modelDataString::FxFileTitle), profileName, folder)
                                      : std::nullopt;
            break;
        case ExportTarget::Folder:
            target = dialogs.chooseFolder ? dialogs.chooseFolder(Message(modelDataString::ExportFolderTitle), folder)
                                          : std::nullopt;
            if (target)
                target = ChosenFolder(*target);
            break;
        case ExportTarget::None: return false;
        }
        // Empty after a cancel, and also when the dialog's callback is not set.
        if (!target)
            return false;
        bool written = false;
        {
            // Taken only once the target is chosen, and released before a second pass asks for its
            // own.
            std::lock_guard<platform::RecursiveLock> guard(lock);
            if (dialogs.writing)
                dialogs.writing(true);
            written = WriteModelDataFiles(*target, mode, coordinateGraph, graph);
            if (dialogs.writing)
                dialogs.writing(false);
        }
        if (!written)
            return false;
        // A combined mode goes round once more as a profile mode, which returns here. A cancel in
        // that second pass gives false although the f(t) file is already written.
        if (mode != kExportAllFtFxCurrent && mode != kExportAllFtFxAllTimes)
            return true;
        // The f(t) part is done; the profiles follow, offered beside it.
        mode = mode == kExportAllFtFxCurrent ? kExportAllFxCurrent : kExportAllFxAllTimes;
        folder = std::filesystem::path(*target).parent_path().string();
    }
    return false;
}

bool ModelDataExport::WriteProfilesAtCurrentTime(const std::string& path, const std::vector<ProfileGroup>& groups,
                                                 int32_t index)
{
    // A single group goes into `path` itself without a question, and no group at all gives an
    // empty file. From two groups on, `path` is the base from which one name per group is built.
    if (groups.size() < 2) {
        return WriteFile(path, [&](TextSink& out) {
            return groups.empty() || m_tables.WriteProfile(groups.front(), index, m_coordinateTitle, out);
        });
    }
    const double t = m_tables.time(index);
    const std::vector<std::string> layers = LayerFileNames(m_model);
    for (const ProfileGroup& group : groups) {
        // Record 0 gets no layer name. The others index the list by record number, so it has to
        // reach the highest record.
        const std::string* layer = group.record > 0 ? &layers[static_cast<size_t>(group.record)] : nullptr;
        if (!WriteProfileFile(ProfileFileName(path, layer, t), group, index))
            return false;
    }
    return true;
}

bool ModelDataExport::WriteProfilesAtAllTimes(const std::string& folder, const std::vector<ProfileGroup>& groups)
{
    const std::vector<std::string> layers = LayerFileNames(m_model);
    for (const ProfileGroup& group : groups) {
        std::string prefix = TimeSeriesPrefix(folder, nullptr);
        // Only a group among several gets a subfolder; record 0 writes its series straight into
        // the chosen folder.
        if (groups.size() >= 2 && group.record > 0) {
            const std::string& layer = layers[static_cast<size_t>(group.record)];
            const std::string subfolder = folder + layer;
            if (FolderExists(subfolder)) {
                const Answer answer = AskReplace(modelDataString::FolderExists, subfolder);
                if (answer == Answer::Stop)
                    return false;
                // Leaves out the whole time series of this group and goes on with the next.
                if (answer == Answer::Skip)
                    continue;
            } else {
                std::error_code error;
                if (!std::filesystem::create_directory(subfolder, error)) {
                    ShowError(modelDataString::FolderNotCreated, subfolder);
                    return false;
                }
            }
            prefix = TimeSeriesPrefix(folder, &layer);
        }
        for (int32_t i = 0; i < m_tables.timeCount(); ++i)
            if (!WriteProfileFile(TimeSeriesFileName(prefix, i, m_tables.time(i)), group, i))
                return false;
    }
    return true;
}

bool ModelDataExport::WriteProfileFile(const std::string& name, const ProfileGroup& group, int32_t index)
{
    const Answer answer = EntryExists(name) ? AskReplace(modelDataString::FileExists, name) : Answer::Write;
    // A skipped file returns true so that the remaining files are still written.
    if (answer != Answer::Write)
        return answer == Answer::Skip;
    return WriteFile(name, [&](TextSink& out) { return m_tables.WriteProfile(group, index, m_coordinateTitle, out); });
}

ModelDataExport::Answer ModelDataExport::AskReplace(uint32_t question, const std::string& path)
{
    if (m_replaceAll)
        return Answer::Write;
    platform::MessageBoxRequest request;
    request.owner = m_owner;
    request.text = Message(question, {path});
    request.type = platform::mb::YesNoCancel | platform::mb::IconExclamation;
    switch (platform::showProgramMessageBox(request)) {
    // Yes is remembered and silences the later questions. No holds for this one item, so the next
    // existing one is asked about again; Cancel or any other answer stops the export.
    case platform::answer::Yes: m_replaceAll = true; return Answer::Write;
    case platform::answer::No: return Answer::Skip;
    default: return Answer::Stop;
    }
}

bool ModelDataExport::WriteFile(const std::string& path, const std::function<bool(TextSink&)>& write)
{
    platform::AtomicFileWriter file(path);
    FileSink sink(file);
    // The order matters: commit is reached only when the file is open and the whole text was
    // written, so a failure before it leaves the file uncommitted.
    if (!file.isOpen() || !write(sink) || !file.commit()) {
        ShowError(modelDataString::FileNotWritable, path);
        return false;
    }
    return true;
}

void ModelDataExport::ShowError(uint32_t message, const std::string& path) const
{
    platform::MessageBoxRequest request;
    request.owner = m_owner;
    request.text = Message(message, {path});
    request.type = platform::mb::Ok | platform::mb::IconStop;
    platform::showProgramMessageBox(request);
}

} // namespace modeldata
