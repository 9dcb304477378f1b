// The model data readers against any file, read into a new model: the first
// byte picks the reader (the time-function file, or the folder with the
// file as its one profile, named by a time) and the delimiters; the rest is
// the file. A refusal is told in a message box; a file that is read leaves
// a store whose lists hold one entry per stored time, each profile as many
// values as its grid has nodes, and a grid whose nodes ascend.
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "core/StoreCounts.h"
#include "core/testing/TemporaryFolder.h"
#include "platform/MessageBox.h"
#include "tables/ModelDataReaders.h"

#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

template <typename T> void CheckNodes(const DynArray<T*>& grids, int32_t time, int32_t nodes)
{
    Check(time < grids.count && grids.data[time]);
    for (int32_t n = 1; n < nodes; ++n)
        Check(!(grids.data[time][n] < grids.data[time][n - 1]));
}

void CheckStore(const MODELRECORD& model)
{
    const HOSTSERVICES& s = model.services;
    Check(s.nTimes >= 0 && s.nTimes == s.times.count && s.pointFlags.count == s.nTimes);
    for (int r = 0; r < RecordCount(model); ++r) {
        const LAYERRECORD& record = model.records[r];
        for (int j = 0; j < FunctionCount(record.nFt); ++j)
            Check(record.ftValues[j].count == s.nTimes);
        if (record.nodeCounts.count == 0)
            continue;
        Check(record.nodeCounts.count == s.nTimes);
        for (int32_t t = 0; t < s.nTimes; ++t) {
            const int32_t nodes = record.nodeCounts.data[t];
            if (record.nodesDoublePrecision)
                CheckNodes(record.nodesDouble, t, nodes);
            else
                CheckNodes(record.nodesFloat, t, nodes);
            for (int k = 0; k < FunctionCount(record.nFx); ++k)
                Check(t < (record.fxDoublePrecision[k] ? record.fxDouble[k].count : record.fxFloat[k].count));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const bool silent = [] {
        platform::setMessageBoxHandler(
            [](const platform::MessageBoxRequest& request) { return platform::defaultAnswer(request.type); });
        return true;
    }();
    (void)silent;
    static const TemporaryFolder folder;
    const uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    UserArrays arrays;
    auto host = std::make_unique<ModelHost>(arrays);
    host->model().services.nTimes = -1;
    modeldata::ReaderSettings settings;
    if (choice & 2)
        settings.valueDelimiters = ",;";
    settings.doublePrecision = (choice & 4) != 0;
    modeldata::ModelDataReaders readers(*host, settings, true);
    bool read = false;
    if (choice & 1) {
        std::filesystem::remove_all(folder.path() + "fx");
        folder.write("fx/x_t=1.txt", text);
        read = readers.ReadProfileFolder(folder.path() + "fx", "");
    } else {
        read = readers.ReadTimeFunctionFile(folder.write("ft.txt", text));
    }
    if (read)
        CheckStore(host->model());
    host->model().services.nTimes = std::max(host->model().services.nTimes, 0);
    return 0;
}
