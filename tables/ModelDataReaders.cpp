/*
 * Reads a time-function file and a folder of profile files into the model data store. The
 * time-function file, when there is one, must be read first: its times fix how many profile files
 * each record needs, while without it the names of the first record's files give the times. Each
 * profile is parsed by ReadProfile, a record's first one defines or renames the functions in
 * DefineRecordFunctions, and StoreProfile hands the columns to the store. A step that fails shows
 * its message through Fail and returns false, leaving what was stored so far to the caller.
 */
#include "tables/ModelDataReaders.h"

#include "core/HostCallbacks.h"
#include "core/ModelDataStore.h"
#include "core/ModelHost.h"
#include "core/StoreCounts.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/RegularFile.h"
#include "platform/TextLines.h"
#include "tables/ModelDataStrings.h"
#include "tables/ModelDataText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace modeldata {

namespace {

constexpr uint32_t kOutOfMemory = 2816;
// One less than the records, as record 0 takes its files from the chosen folder itself.
constexpr int kMaxLayerFolders = kModelRecordCount - 1;
// The limit the length messages name: the line's characters with its end.
constexpr int kLineBufferLength = static_cast<int>(kMaxLineLength) + 1;

// A title cut to the axis titles' length, never inside a UTF-8 character.
std::string CutTitle(std::string_view title)
{
    if (title.size() <= kMaxTitleLength)
        return std::string(title);
    // title[end] is the first byte cut off. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut would split a character, so a two-byte character that straddles the limit moves the end
    // back by one and is dropped whole.
    size_t end = kMaxTitleLength;
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80)
        --end;
    return std::string(title.substr(0, end));
}

// The next line of `lines` that has a cell at `delimiters`.
bool NextCells(platform::LineCutter& lines, std::string_view delimiters, std::vector<std::string_view>& cells)
{
    // Lines without a cell are passed over, so blank lines may stand anywhere. The cells are views
    // into the text, which must outlive them.
    for (std::string_view line; lines.next(line);) {
        platform::CutFields(line, delimiters, cells);
        if (!cells.empty())
            return true;
    }
    return false;
}

bool Hidden(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    return name.empty() || name[0] == '.';
}

// The entries of a folder by name: its visible subfolders (as "<folder>/")
// and its other visible entries. False when it cannot be listed.
bool ListFolder(const std::string& folder, std::vector<std::string>& folders, std::vector<std::string>& files)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return false;
    for (const std::filesystem::directory_entry& entry : it) {
        if (Hidden(entry.path()))
            continue;
        // is_directory gives false on an error, so an entry whose kind cannot be told is listed as
        // a file.
        std::error_code kindError;
        if (entry.is_directory(kindError))
            folders.push_back(entry.path().string() + "/");
        else
            files.push_back(entry.path().string());
    }
    // A directory iterator promises no order; sorting makes the numbering of records repeatable.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    return true;
}

std::string LastComponent(const std::string& folder)
{
    // Relies on the closing "/": "data/layer1/" has the parent path "data/layer1" and so gives
    // "layer1". Without the slash the result would be "data".
    return std::filesystem::path(folder).parent_path().filename().string();
}

// Only declared, so that a type other than float and double fails to link. The blocks come from
// the host's allocator because they are handed to the store.
template <typename T> T* Allocate(int32_t n);
template <> float* Allocate<float>(int32_t n)
{
    return HostAllocFloats(static_cast<uint32_t>(n));
}
template <> double* Allocate<double>(int32_t n)
{
    return HostAllocDoubles(static_cast<uint32_t>(n));
}

// Column `column` of every node of the profile as a block of the store.
template <typename T> T* ColumnBlock(const std::vector<double>& values, int32_t columns, int32_t nodes, int32_t column)
{
    T* block = Allocate<T>(nodes);
    if (!block)
        return nullptr;
    // Values lie node by node: with 3 columns, column 1 of node 2 is values[7]. The cast to size_t
    // comes before the product, which keeps it out of 32-bit range limits.
    for (int32_t n = 0; n < nodes; ++n)
        block[n] = static_cast<T>(values[static_cast<size_t>(n) * columns + column]);
    return block;
}

} // namespace

// The old block is released first, so `text` must not point into it. "abc" takes 4 bytes, as a
// string_view brings no terminator of its own. When the allocation fails the name is left null.
void SetStoredName(char*& name, std::string_view text)
{
    ReleaseHostBlock(name);
    name = HostAllocBytes(static_cast<int32_t>(text.size() + 1));
    if (!name)
        return;
    std::memcpy(name, text.data(), text.size());
    name[text.size()] = '\0';
}

// One profile file as parsed. ReadRecordFiles uses one object for all files of a record, and
// ReadProfile refills it each time; column 0 of `values` is the coordinate.
struct ModelDataReaders::Profile {
    std::string title;
    std::vector<std::string> names; // the header's cells after the first
    std::vector<double> values;     // node by node, `columns` each
    int32_t columns = 0;
    int32_t nodes = 0;
    bool shared = false; // the header went on past record 0's functions
};

// The columns a record's files must hold.
struct ModelDataReaders::RecordPlan {
    int32_t columns = -1;       // the functions and the node column; -1: the first header defines them
    int32_t sharedColumns = -1; // > 0: a longer header brings layer 1's functions too, in all
};

ModelDataReaders::ModelDataReaders(ModelHost& host, ReaderSettings settings, bool newModel)
    : m_host(host)
    , m_settings(std::move(settings))
    , m_newModel(newModel)
{
    // A model made of files has no plug-in that shares a grid.
    if (newModel)
        host.model().services.gridSharingSupported = 0;
}

// Returns false in every case, so that callers can show the message and leave in one statement. A
// caption of 0 keeps the request's own caption.
bool ModelDataReaders::Fail(uint32_t message, std::initializer_list<platform::FormatArgument> arguments,
                            uint32_t caption) const
{
    platform::MessageBoxRequest request;
    request.owner = m_settings.owner;
    request.text = Message(message, arguments);
    if (caption)
        request.caption = Message(caption);
    request.type = platform::mb::Ok | platform::mb::IconStop;
    platform::showProgramMessageBox(request);
    return false;
}

void ModelDataReaders::FailCell(const std::string& path, std::string_view cell, size_t stopped) const
{
    // The cell is quoted only when the character that stopped the reading lies within the quoted
    // part; otherwise the quote would show nothing wrong.
    if (stopped < kQuotedCellLength)
        Fail(modelDataString::NotANumber, {path, cell.substr(0, kQuotedCellLength)});
    else
        Fail(modelDataString::NonNumeric, {path});
}

bool ModelDataReaders::ReadText(const std::string& path, std::string& text) const
{
    // Each result but Ok has shown its message by the time this returns, so callers just pass the
    // false on.
    switch (platform::ReadTextFile(path, kMaxLineLength, text)) {
    case platform::TextFileRead::Ok: return true;
    case platform::TextFileRead::LineTooLong: return Fail(modelDataString::LineTooLong, {path, kLineBufferLength});
    case platform::TextFileRead::OutOfMemory: return Fail(kOutOfMemory, {});
    default: return Fail(modelDataString::FileNotReadable, {path}, modelDataString::FileOpenErrorCaption);
    }
}

// Keeps the times, point flags and compute times equally long. nTimes is left to the callers: the
// time-function file raises it line by line, the profile names set it at once.
void ModelDataReaders::AppendTime(double t)
{
    ModelDataStore& store = m_host.store();
    store.StoreModelTimeValue(t, -1);
    store.AppendPointFlag(0);
    store.AppendComputeTime(0.0);
}

// ---- The time-function file.

bool ModelDataReaders::ReadTimeFunctionFile(const std::string& path)
{
    // Holds the whole file, and the lines and cells below are views into it. The header names the
    // functions; each further line with a cell is one time with its values.
    std::string text;
    if (!ReadText(path, text))
        return false;
    MODELRECORD& model = m_host.model();
    ModelDataStore& store = m_host.store();
    HOSTSERVICES& s = model.services;
    platform::LineCutter lines(text);
    std::vector<std::string_view> cells;
    if (!NextCells(lines, m_settings.headerDelimiters, cells))
        return Fail(modelDataString::IncorrectFormat, {path});
    m_titles.time = CutTitle(cells[0]);

    // The first cell titles the time column: "Time", "A", "B" name 2 functions. A header of one
    // cell names none.
    const int32_t named = static_cast<int32_t>(cells.size()) - 1;
    if (m_newModel) {
        if (named > kMaxFunctions)
            return Fail(modelDataString::TooManyFunctions, {path, kMaxFunctions, ModelDataStore::kMaxModelFunctions});
        LAYERRECORD& record = model.records[0];
        record.nFt = static_cast<int16_t>(named);
        for (int32_t j = 0; j < named; ++j)
            SetStoredName(record.ftNames[j], cells[static_cast<size_t>(j) + 1]);
        // Time functions belong to record 0 here, so a new model has at least that record even
        // when no profile follows.
        model.nRecords = std::max<int16_t>(model.nRecords, 1);
        // Has to follow the setting of nFt, since the total and the curve ids used below go by
        // this numbering.
        store.NumberModelFunctions();
        store.AllocateModelDataStorage(false);
    } else {
        const ModelDataStore::CurveIds& ids = store.curveIds();
        // Header cells go by the model-wide function number, which the ids turn into record and
        // index. Surplus cells are ignored; too few fail the import, but only after the names
        // present were taken.
        for (int32_t g = 0; g < std::min<int32_t>(named, store.ftTotal()); ++g)
            SetStoredName(model.records[ids.ftRecord[g]].ftNames[ids.ftIndex[g]], cells[static_cast<size_t>(g) + 1]);
        if (named < store.ftTotal())
            return Fail(modelDataString::IncorrectFormat, {path});
    }

    const size_t columns = static_cast<size_t>(store.ftTotal()) + 1;
    const ModelDataStore::CurveIds& ids = store.curveIds();
    std::vector<double> values(columns);
    while (NextCells(lines, m_settings.valueDelimiters, cells)) {
        // The cells are taken in their order, the time's place checked
        // before the values are read, and a short line's cells before its
        // shortness: the first fault met is the one told.
        const size_t present = std::min(cells.size(), columns);
        for (size_t c = 0; c < present; ++c) {
            const size_t read = ReadCell(cells[c], c > 0, values[c]);
            // ReadCell tells how many characters it took; anything less than the whole cell means
            // that it is not a plain number.
            if (read != cells[c].size()) {
                FailCell(path, cells[c], read);
                return false;
            }
            // Checked at the first cell, before the line's other values are read. Equal times
            // pass, only a step back fails.
            if (c == 0 && s.nTimes > 0 && values[0] < s.times.data[s.nTimes - 1])
                return Fail(modelDataString::TimesUnsorted, {path});
        }
        if (present < columns)
            return Fail(modelDataString::FtLineShort, {path});
        // The count may still be -1, which the max lifts to 0, so the first line makes it 1.
        s.nTimes = std::max(s.nTimes, 0) + 1;
        AppendTime(values[0]);
        for (size_t g = 0; g + 1 < columns; ++g) {
            LAYERRECORD& record = model.records[ids.ftRecord[g]];
            store.StoreTimeFunctionValue(&record, ids.ftIndex[g], values[g + 1], -1);
        }
    }
    store.AllocateModelDataStorage(false);
    store.UpdateStoredDataSize(true);
    // Refuses a file with a header but no value lines, and a model without time functions.
    if (s.nTimes <= 0 || store.ftTotal() == 0)
        return Fail(modelDataString::IncorrectFormat, {path});
    return true;
}

// ---- The folder of profile files.

bool ModelDataReaders::ReadProfileFolder(const std::string& chosen, const std::string& timeFunctionFile)
{
    // The closing "/" lets names be appended directly, as in the message below.
    const std::string folder = chosen.empty() || chosen.back() == '/' ? chosen : chosen + "/";
    std::vector<std::string> folders;
    std::vector<std::string> rootFiles;
    if (!ListFolder(folder, folders, rootFiles) || (folders.empty() && rootFiles.empty()))
        return Fail(modelDataString::NoFiles, {folder + "*"});
    MODELRECORD& model = m_host.model();
    ModelDataStore& store = m_host.store();
    HOSTSERVICES& s = model.services;
    // Starts from separate grids; sharing is switched on again only after files have brought the
    // layer's columns too.
    store.setGridSharing(false);
    // The time-function file may lie in the chosen folder and must not be taken for a profile.
    // Both paths are normalized and compared without regard to case, so "run/./ft.txt" matches
    // "RUN/ft.txt".
    if (store.ftTotal() > 0 && !timeFunctionFile.empty()) {
        const std::string same = std::filesystem::path(timeFunctionFile).lexically_normal().string();
        std::erase_if(rootFiles, [&](const std::string& file) {
            return platform::EqualNoCase(std::filesystem::path(file).lexically_normal().string(), same);
        });
    }
    // The current model's layers find their folders by name, as the export
    // names them; other folders go by name order.
    if (!m_newModel)
        folders = LayerFolders(std::move(folders), LayerFileNames(model));
    // Folders past the limit are dropped from the end of the list, before records are counted from
    // it.
    if (folders.size() > static_cast<size_t>(kMaxLayerFolders))
        folders.resize(kMaxLayerFolders);

    int records = 0;
    bool mayShare = false;
    if (m_newModel) {
        // Three subfolders give 4 records, record 0 being the chosen folder. Each layer is named
        // after its folder, cut to the size of the name field.
        records = 1 + static_cast<int>(folders.size());
        model.nRecords = static_cast<int16_t>(records);
        for (int r = 1; r < records; ++r)
            std::snprintf(model.records[r].name, sizeof model.records[r].name, "%s",
                          LastComponent(folders[static_cast<size_t>(r) - 1]).c_str());
        store.NumberModelFunctions();
        store.AllocateModelDataStorage(false);
    } else {
        records = RecordCount(model);
        // A one-layer model's root files may hold the layer's columns too.
        mayShare = records == 2 && FunctionCount(model.records[1].nFx) > 0;
        // Three records need two subfolders. When the root files may hold the layer's columns the
        // verdict waits until the first header was read.
        if (folders.size() + 1 < static_cast<size_t>(records) && !mayShare)
            return Fail(modelDataString::TooFewSubfolders, {});
    }

    bool timesGiven = s.nTimes > 0;
    bool shared = false;
    // Ends after record 0 when its files held layer 1's columns as well, since that layer then
    // needs no folder.
    for (int r = 0; r < records && !shared; ++r) {
        // Reached when the layer's columns could have been in the root files but were not, and no
        // subfolder exists either.
        if (r > 0 && static_cast<size_t>(r) > folders.size())
            return Fail(modelDataString::TooFewSubfolders, {});
        const std::string& where = r == 0 ? folder : folders[static_cast<size_t>(r) - 1];
        std::vector<std::string> files;
        if (r == 0) {
            files = rootFiles;
        } else {
            std::vector<std::string> inner;
            // The result is not looked at: a folder that cannot be listed counts as one without
            // files, which the checks below judge. Folders within it are not read.
            ListFolder(where, inner, files);
            if (timesGiven && files.size() > static_cast<size_t>(s.nTimes))
                files.resize(static_cast<size_t>(s.nTimes));
        }
        LAYERRECORD& record = model.records[r];
        const int32_t functions = FunctionCount(record.nFx);
        // A current record with functions must have its files, while a record of a new model may
        // go without and then simply has no profiles.
        const bool needsFiles = !files.empty() || (!m_newModel && functions > 0);
        if (timesGiven && needsFiles && files.size() < static_cast<size_t>(s.nTimes))
            return Fail(modelDataString::TooFewFiles, {where});
        if (files.empty()) {
            // Turns the "not yet known" -1 into a definite 0.
            if (m_newModel)
                record.nFx = 0;
            continue;
        }
        RecordPlan plan;
        if (!m_newModel) {
            plan.columns = functions + 1;
            // With 2 functions in record 0 and 3 in the layer, `columns` is 3 and `sharedColumns`
            // is 6. The coordinate column is counted once, as both use the same one.
            if (r == 0 && mayShare)
                plan.sharedColumns = plan.columns + FunctionCount(model.records[1].nFx);
        }
        if (!ReadRecordFiles(r, std::move(files), !timesGiven, plan, shared))
            return false;
        // From the first record that has files on, the times stand, and later records must match
        // their number.
        timesGiven = true;
    }
    if (shared)
        store.ShareGridOfRecordOne();
    store.AllocateModelDataStorage(false);
    store.UpdateStoredDataSize(true);
    return true;
}

bool ModelDataReaders::ReadRecordFiles(int r, std::vector<std::string> files, bool timesFromNames, RecordPlan plan,
                                       bool& shared)
{
    // Reads one record's files, one per time. When the times are already given, the caller has
    // made sure that there are at least nTimes files; the loop indexes them without a check.
    HOSTSERVICES& s = m_host.model().services;
    SortTimeFileNames(files);
    // Set before the loop, which runs up to this count, though the times themselves are appended
    // one at a time.
    if (timesFromNames)
        s.nTimes = static_cast<int32_t>(files.size());
    Profile profile;
    for (int32_t t = 0; t < s.nTimes; ++t) {
        const std::string& path = files[static_cast<size_t>(t)];
        if (timesFromNames) {
            double time = 0.0;
            if (!TimeFromFileName(path, time))
                return Fail(modelDataString::NoTimeInName, {path});
            // The times of the names must ascend as stored times do.
            if (t > 0 && time < s.times.data[t - 1])
                return Fail(modelDataString::TimesUnsorted, {path});
            AppendTime(time);
        }
        if (!ReadProfile(path, plan, profile))
            return false;
        // Each file overwrites the title, so the last one read gives the coordinate axis its name.
        m_titles.coordinate = CutTitle(profile.title);
        // The first file settles the record's functions and whether the grid is shared. The plan
        // is then fixed to its column count, so later files need at least as many columns and
        // cannot change the sharing.
        if (t == 0) {
            shared = profile.shared;
            if (!DefineRecordFunctions(r, profile, path))
                return false;
            plan = {profile.columns, -1};
        }
        if (!StoreProfile(r, shared, profile, path))
            return false;
    }
    return true;
}

bool ModelDataReaders::ReadProfile(const std::string& path, const RecordPlan& plan, Profile& profile) const
{
    std::string text;
    if (!ReadText(path, text))
        return false;
    platform::LineCutter lines(text);
    std::vector<std::string_view> cells;
    if (!NextCells(lines, m_settings.headerDelimiters, cells))
        return Fail(modelDataString::FileEmpty, {path});
    // Title and names are copied, because the cells point into `text`, which is gone after this
    // call.
    profile.title = std::string(cells[0]);
    profile.names.assign(cells.begin() + 1, cells.end());
    // With a plan of 3 and 6 columns, a header of 3 cells is record 0's alone, one of 6 is shared,
    // and one of 4 counts as shared but is then refused as short.
    profile.shared = plan.sharedColumns > 0 && static_cast<int32_t>(cells.size()) > plan.columns;
    const int32_t columns =
        profile.shared ? plan.sharedColumns : (plan.columns < 0 ? static_cast<int32_t>(cells.size()) : plan.columns);
    if (static_cast<int32_t>(cells.size()) < columns) {
        // A short header that is the file's only line, with no line end,
        // leaves the file without an accepted line.
        platform::LineCutter rest = lines;
        std::string_view next;
        const bool open = !text.empty() && text.back() != '\n' && text.back() != '\r';
        if (!rest.next(next) && open)
            return Fail(modelDataString::FileEmpty, {path});
        return Fail(modelDataString::FxLineShort, {path});
    }
    profile.columns = columns;
    profile.nodes = 0;
    profile.values.clear();
    while (NextCells(lines, m_settings.valueDelimiters, cells)) {
        if (static_cast<int32_t>(cells.size()) < columns)
            return Fail(modelDataString::FxLineShort, {path});
        // Only the planned columns are read and kept; surplus cells are ignored. So `values`
        // always holds nodes times columns numbers.
        for (int32_t c = 0; c < columns; ++c) {
            double value = 0.0;
            const std::string_view cell = cells[static_cast<size_t>(c)];
            const size_t read = ReadCell(cell, c > 0, value);
            if (read != cell.size()) {
                FailCell(path, cell, read);
                return false;
            }
            profile.values.push_back(value);
        }
        ++profile.nodes;
    }
    // A header alone is not a profile. The code that stores the profile relies on at least one
    // node.
    if (profile.nodes == 0)
        return Fail(modelDataString::IncorrectFormat, {path});
    return true;
}

bool ModelDataReaders::DefineRecordFunctions(int r, const Profile& profile, const std::string& path)
{
    MODELRECORD& model = m_host.model();
    ModelDataStore& store = m_host.store();
    LAYERRECORD& record = model.records[r];
    const int32_t functions = profile.columns - 1;
    if (!m_newModel) {
        // The current model keeps its function counts and precisions and takes only the names.
        // With 2 own functions in a shared profile of 5, names 0 and 1 go to record 0 and names 2
        // to 4 to layer 1.
        const int32_t own = FunctionCount(record.nFx);
        for (int32_t k = 0; k < own; ++k)
            SetStoredName(record.fxNames[k], profile.names[static_cast<size_t>(k)]);
        if (profile.shared) {
            LAYERRECORD& layer = model.records[1];
            for (int32_t k = 0; k < functions - own; ++k)
                SetStoredName(layer.fxNames[k], profile.names[static_cast<size_t>(own + k)]);
        }
        return true;
    }
    // Two limits hold, one for a single record and one for the profile functions of the whole
    // model; both are tested before the record is changed.
    if (functions > kMaxFunctions || store.fxTotal() + functions > static_cast<int>(ModelDataStore::kMaxModelFunctions))
        return Fail(modelDataString::TooManyFunctions, {path, kMaxFunctions, ModelDataStore::kMaxModelFunctions});
    const int32_t precise = m_settings.doublePrecision ? 1 : 0;
    record.nFx = static_cast<int16_t>(functions);
    record.nodesDoublePrecision = precise;
    // All functions of a new record share one precision, so just one of the two lists is filled,
    // and entry k is simply k.
    for (int32_t k = 0; k < functions; ++k) {
        SetStoredName(record.fxNames[k], profile.names[static_cast<size_t>(k)]);
        record.fxDoublePrecision[k] = precise;
        (precise ? record.fxDoubleList : record.fxFloatList)[k] = static_cast<int16_t>(k);
    }
    record.nFxDouble = static_cast<int16_t>(precise ? functions : 0);
    record.nFxFloat = static_cast<int16_t>(precise ? 0 : functions);
    record.nPrimary = 0;
    // Follows the new counts and lists, as both the numbering and the storage go by them.
    store.NumberModelFunctions();
    store.AllocateModelDataStorage(false);
    return true;
}

bool ModelDataReaders::StoreProfile(int r, bool shared, const Profile& profile, const std::string& path)
{
    // Column 0 must not descend; equal neighbours pass. The check precedes the storing, so an
    // unsorted profile adds nothing to the store.
    for (int32_t n = 1; n < profile.nodes; ++n) {
        const size_t at = static_cast<size_t>(n) * profile.columns;
        if (profile.values[at] < profile.values[at - profile.columns])
            return Fail(modelDataString::CoordinatesUnsorted, {path});
    }
    if (!StoreGridAndProfiles(r, 1, profile))
        return false;
    // Layer 1's columns begin after record 0's: with 2 functions there, at column 3. The layer
    // gets its own block of the same coordinates.
    return !shared || StoreGridAndProfiles(1, 1 + FunctionCount(m_host.model().records[0].nFx), profile);
}

bool ModelDataReaders::StoreGridAndProfiles(int r, int32_t firstColumn, const Profile& profile)
{
    // Appends one time's node count, grid and profiles to a record. `firstColumn` is where the
    // record's functions begin in the profile; the grid always comes from column 0.
    ModelDataStore& store = m_host.store();
    LAYERRECORD& record = m_host.model().records[r];
    const int32_t nodes = profile.nodes;
    const std::vector<double>& values = profile.values;
    store.AppendNodeCount(&record, nodes);
    if (record.nodesDoublePrecision) {
        double* grid = ColumnBlock<double>(values, profile.columns, nodes, 0);
        if (!grid)
            return Fail(kOutOfMemory, {});
        store.AppendNodeArray(r, nullptr, grid);
    } else {
        float* grid = ColumnBlock<float>(values, profile.columns, nodes, 0);
        if (!grid)
            return Fail(kOutOfMemory, {});
        store.AppendNodeArray(r, grid, nullptr);
    }
    for (int32_t k = 0; k < FunctionCount(record.nFx); ++k) {
        const int32_t column = firstColumn + k;
        // The precision is looked up per function, as the grid and the functions of a current
        // model need not agree. The pointer that is not null tells the store which kind it gets.
        if (record.fxDoublePrecision[k]) {
            double* block = ColumnBlock<double>(values, profile.columns, nodes, column);
            if (!block)
                return Fail(kOutOfMemory, {});
            store.AppendProfile(r, k, nullptr, block);
        } else {
            float* block = ColumnBlock<float>(values, profile.columns, nodes, column);
            if (!block)
                return Fail(kOutOfMemory, {});
            store.AppendProfile(r, k, block, nullptr);
        }
    }
    // The coordinates were checked to ascend, so the first and the last node are the smallest and
    // the largest.
    WidenRanges(record, values.front(), values[static_cast<size_t>(nodes - 1) * profile.columns]);
    return true;
}

void ModelDataReaders::WidenRanges(LAYERRECORD& record, double first, double last)
{
    // The node count of this profile is already appended, so a count of 1 means the record's first
    // profile, whose ends replace any old range. Profiles over 0 to 10 and then -1 to 8 give -1 to
    // 10.
    const bool recordHasRange = record.nodeCounts.count > 1;
    record.xMin = recordHasRange ? std::min(record.xMin, first) : first;
    record.xMax = recordHasRange ? std::max(record.xMax, last) : last;
    HOSTSERVICES& s = m_host.model().services;
    // The model's range runs on across records, so it needs its own flag instead of a record's
    // node counts.
    s.xMin = m_anyRange ? std::min(s.xMin, first) : first;
    s.xMax = m_anyRange ? std::max(s.xMax, last) : last;
    m_anyRange = true;
}

} // namespace modeldata
