// Converting the stored f(x,t) data between single and double precision:
// node arrays and profiles move from one list of a record to its twin list
// (nodesFloat and nodesDouble, fxFloat[k] and fxDouble[k]).
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "core/HostCallbacks.h"
#include "core/ModelDataStore.h"
#include "core/StoreCounts.h"
#include "formula/NumericRoutines.h"
#include "platform/BlockRuns.h"
#include "platform/ParallelFor.h"
#include "platform/SystemInfo.h"

namespace {

// Significant digits a float keeps when it becomes a double: its decimal
// value, so that 0.1f reads 0.1 and not 0.100000001490116.
constexpr int kFloatDigits = 7;
// Threads that convert the blocks of one list; converting is bound by the
// processor, not by the memory bus, up to about this many.
constexpr int kMostConversionThreads = 8;

void ConvertValues(const float* from, double* to, int32_t n)
{
    formula::RoundToSignificantDigits(from, to, static_cast<size_t>(n), kFloatDigits);
}

void ConvertValues(const double* from, float* to, int32_t n)
{
    std::transform(from, from + n, to, [](double value) { return static_cast<float>(value); });
}

// Reports each new whole percent of the converted values.
class ConversionProgress {
public:
    ConversionProgress(uint64_t total, const std::function<void(int)>& report)
        : m_total(total)
        , m_report(report)
    {
    }
    void Start() { Show(0); }
    // `done` values of the lists converted now, besides those finished before.
    void Set(uint64_t done) { Show(Percent(m_finished + done)); }
    void FinishList(uint64_t values) { m_finished += values; }
    void Finish() { Show(100); }

private:
    int Percent(uint64_t done) const { return m_total ? static_cast<int>((done * 100 + m_total / 2) / m_total) : 100; }
    void Show(int percent)
    {
        if (percent == m_shown)
            return;
        m_shown = percent;
        if (m_report)
            m_report(percent);
    }

    uint64_t m_total;
    uint64_t m_finished = 0;
    int m_shown = -1;
    const std::function<void(int)>& m_report;
};

template <typename T> void ReleaseList(DynArray<T*>& list)
{
    for (int32_t i = 0; i < list.count && list.data; ++i)
        ReleaseHostBlock(list.data[i]);
    DynArrayFree(list);
}

// Runs fill(i) for every i below `count` on this thread and a few helpers,
// each taking the next i; fill returns the values it converted, and so does
// this. The progress is shown from this thread only.
uint64_t FillInParallel(int32_t count, const std::function<uint64_t(int32_t)>& fill, ConversionProgress& progress)
{
    std::atomic<uint64_t> done{0};
    platform::ParallelFor(
        count, std::clamp(platform::processorCount(), 1, kMostConversionThreads), [&](int32_t i) { done += fill(i); },
        [&] { progress.Set(done); });
    return done;
}

// Moves every block of `from` into `to` in the other precision, entry i with
// the node count `nodeCounts`[i]. Every new block is had before any value is
// converted and the old blocks go last; false (and nothing changed) when
// memory runs out.
template <typename From, typename To>
bool ConvertList(DynArray<From*>& from, DynArray<To*>& to, const DynArray<int32_t>& nodeCounts,
                 ConversionProgress& progress)
{
    const int32_t count = from.data ? std::max(from.count, 0) : 0;
    To** table = static_cast<To**>(std::calloc(static_cast<size_t>(std::max(count, 1)), sizeof(To*)));
    if (!table) {
        ReportHostMemoryExhausted();
        return false;
    }
    const auto nodes = [&](int32_t i) { return std::max(EntryOr(nodeCounts, i, 0), 0); };
    // All new blocks in one run of memory, which the threads below fill.
    std::vector<int32_t> entries;
    std::vector<uint64_t> bytes;
    for (int32_t i = 0; i < count; ++i) {
        if (from.data[i]) {
            entries.push_back(i);
            bytes.push_back(static_cast<uint64_t>(nodes(i)) * sizeof(To));
        }
    }
    std::vector<void*> blocks(entries.size());
    if (!HostAllocBlocks(bytes, blocks)) {
        std::free(table);
        return false;
    }
    for (size_t k = 0; k < entries.size(); ++k)
        table[entries[k]] = static_cast<To*>(blocks[k]);
    const uint64_t converted = FillInParallel(
        count,
        [&](int32_t i) -> uint64_t {
            if (!table[i])
                return 0;
            ConvertValues(from.data[i], table[i], nodes(i));
            return static_cast<uint64_t>(nodes(i));
        },
        progress);
    progress.FinishList(converted);
    ReleaseList(from);
    ReleaseList(to); // empty unless an earlier failure left blocks there
    to.data = table;
    to.count = to.capacity = count;
    to.growBy = 0;
    return true;
}

// Node values of a record's lists over the stored times (its owner's grid).
uint64_t NodeValues(const LAYERRECORD& owner, int32_t times)
{
    uint64_t values = 0;
    for (int32_t i = 0; i < times; ++i)
        values += static_cast<uint64_t>(std::max(EntryOr(owner.nodeCounts, i, 0), 0));
    return values;
}

// What changes in one record: its node flag (when it owns its grid) and the
// functions whose flag differs.
struct RecordChange {
    bool nodes = false;
    std::vector<int> functions;
    int lists() const { return static_cast<int>(functions.size()) + (nodes ? 1 : 0); }
};

RecordChange ChangeOf(const LAYERRECORD& record, const RecordPrecision& wanted, bool ownsGrid)
{
    RecordChange change;
    const int nFx = FunctionCount(record.nFx);
    if (nFx == 0)
        return change;
    change.nodes = ownsGrid && (wanted.nodes != 0) != (record.nodesDoublePrecision != 0);
    for (int k = 0; k < nFx && k < static_cast<int>(wanted.functions.size()); ++k)
        if ((wanted.functions[k] != 0) != (record.fxDoublePrecision[k] != 0))
            change.functions.push_back(k);
    return change;
}

void CountPrecisionLists(LAYERRECORD& record)
{
    const int nFx = FunctionCount(record.nFx);
    const auto precise =
        std::count_if(record.fxDoublePrecision, record.fxDoublePrecision + nFx, [](int32_t flag) { return flag != 0; });
    record.nFxDouble = static_cast<int16_t>(precise);
    record.nFxFloat = static_cast<int16_t>(nFx - precise);
}

} // namespace

ModelPrecision ModelDataStore::StoredPrecision() const
{
    ModelPrecision precision;
    for (int r = 0; r < RecordCount(m_model); ++r) {
        const LAYERRECORD& record = m_model.records[r];
        const int nFx = FunctionCount(record.nFx);
        if (nFx == 0)
            continue;
        precision[r].nodes = record.nodesDoublePrecision;
        precision[r].functions.assign(record.fxDoublePrecision, record.fxDoublePrecision + nFx);
    }
    return precision;
}

int64_t ModelDataStore::PrecisionChangeBytes(const ModelPrecision& wanted) const
{
    const int32_t times = std::clamp(m_model.services.nTimes, 0, std::max(m_model.services.times.count, 0));
    int64_t bytes = 0;
    for (int r = 0; r < RecordCount(m_model); ++r) {
        const LAYERRECORD& record = m_model.records[r];
        const bool ownsGrid = !(r == 0 && m_gridSharing);
        const RecordChange change = ChangeOf(record, wanted[r], ownsGrid);
        if (change.lists() == 0)
            continue;
        const int64_t values = static_cast<int64_t>(NodeValues(m_model.records[ownsGrid ? r : 1], times));
        if (change.nodes)
            bytes += (wanted[r].nodes ? 4 : -4) * values;
        for (int k : change.functions)
            bytes += (wanted[r].functions[k] ? 4 : -4) * values;
    }
    return bytes;
}

bool ModelDataStore::ConvertPrecision(const ModelPrecision& wanted, const std::function<void(int percent)>& progress)
{
    MODELRECORD& model = m_model;
    RecordChange changes[kModelRecordCount];
    uint64_t total = 0;
    for (int r = 0; r < RecordCount(model); ++r) {
        const bool ownsGrid = !(r == 0 && m_gridSharing);
        changes[r] = ChangeOf(model.records[r], wanted[r], ownsGrid);
        const LAYERRECORD& owner = model.records[ownsGrid ? r : 1];
        total += NodeValues(owner, std::max(owner.nodeCounts.count, 0)) * static_cast<uint64_t>(changes[r].lists());
    }

    ConversionProgress shown(total, progress);
    shown.Start();
    bool converted = true;
    for (int r = 0; r < RecordCount(model) && converted; ++r) {
        LAYERRECORD& record = model.records[r];
        const LAYERRECORD& owner = model.records[(r == 0 && m_gridSharing) ? 1 : r];
        for (int k : changes[r].functions) {
            converted = record.fxDoublePrecision[k]
                ? ConvertList(record.fxDouble[k], record.fxFloat[k], owner.nodeCounts, shown)
                : ConvertList(record.fxFloat[k], record.fxDouble[k], owner.nodeCounts, shown);
            if (!converted)
                break;
            record.fxDoublePrecision[k] = wanted[r].functions[k] ? 1 : 0;
        }
        if (converted && changes[r].nodes) {
            converted = record.nodesDoublePrecision
                ? ConvertList(record.nodesDouble, record.nodesFloat, record.nodeCounts, shown)
                : ConvertList(record.nodesFloat, record.nodesDouble, record.nodeCounts, shown);
            if (converted)
                record.nodesDoublePrecision = wanted[r].nodes ? 1 : 0;
        }
    }
    for (int r = 0; r < RecordCount(model); ++r)
        CountPrecisionLists(model.records[r]);
    if (m_gridSharing)
        model.records[0].nodesDoublePrecision = model.records[1].nodesDoublePrecision;
    // The blocks of the old precision came from the heap, which keeps their pages.
    if (total > 0)
        platform::ReturnFreeHeapPages();
    UpdateStoredDataSize(true);
    RefreshModelArrayRows();
    if (!converted) {
        // Reported by the caller; no run waits for this mark.
        TakeHostMemoryExhausted();
        return false;
    }
    shown.Finish();
    return true;
}
