#pragma once
// The two readers that fill the model data store from text tables during an
// import: the time-function reader (times and f(t) values of one file) and
// the folder reader (node grids and f(x,t) values of one profile file per
// stored time, the root folder for record 0 and a subfolder per layer). In
// the current model they fill and rename the existing functions; in a new
// model they define the records, functions and names. Each failure is told
// in a message box and leaves the store to be discarded by the caller.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextFormat.h"

class ModelHost;
struct LAYERRECORD;

namespace modeldata {

struct ReaderSettings {
    std::string headerDelimiters = "\t";
    std::string valueDelimiters = " \t";
    // A new model keeps its grids and f(x,t) values in double precision.
    bool doublePrecision = false;
    // The window that owns the messages.
    void* owner = nullptr;
};

// The axis titles that the files' first header cells gave (the last file
// read decides), cut to the titles' length.
struct ReadTitles {
    std::optional<std::string> time;
    std::optional<std::string> coordinate;
};

class ModelDataReaders {
public:
    // The import has emptied the store and set the stored time count to -1
    // (no time read yet); for a new model it has released the model.
    ModelDataReaders(ModelHost& host, ReaderSettings settings, bool newModel);

    // Reads the time-function file `path`. False after its message.
    bool ReadTimeFunctionFile(const std::string& path);
    // Reads the profile files of `folder` and its subfolders; the time
    // values are those read before from `timeFunctionFile` (which is not
    // taken for a profile file), else the files' names give them. False
    // after its message.
    bool ReadProfileFolder(const std::string& folder, const std::string& timeFunctionFile);

    const ReadTitles& titles() const { return m_titles; }

private:
    struct Profile;
    struct RecordPlan;

    bool ReadText(const std::string& path, std::string& text) const;
    bool ReadProfile(const std::string& path, const RecordPlan& plan, Profile& profile) const;
    bool ReadRecordFiles(int record, std::vector<std::string> files, bool timesFromNames, RecordPlan plan,
                         bool& shared);
    bool DefineRecordFunctions(int record, const Profile& profile, const std::string& path);
    bool StoreProfile(int record, bool shared, const Profile& profile, const std::string& path);
    bool StoreGridAndProfiles(int record, int32_t firstColumn, const Profile& profile);
    void WidenRanges(LAYERRECORD& record, double first, double last);
    void AppendTime(double t);
    bool Fail(uint32_t message, std::initializer_list<platform::FormatArgument> arguments, uint32_t caption = 0) const;
    void FailCell(const std::string& path, std::string_view cell, size_t stopped) const;

    ModelHost& m_host;
    ReaderSettings m_settings;
    bool m_newModel;
    ReadTitles m_titles;
    bool m_anyRange = false; // the system-wide coordinate range was set
};

// Sets a function name kept in the store's blocks (the old one is released).
void SetStoredName(char*& name, std::string_view text);

} // namespace modeldata
