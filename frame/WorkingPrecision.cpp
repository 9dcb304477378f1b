#include "frame/WorkingPrecision.h"

#include <algorithm>

#include "core/StoreCounts.h"
#include "frame/MemoryWatch.h"
#include "frame/TimeLimitsStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace frame {

namespace {

bool AllSet(const RecordPrecision& record)
{
    return record.nodes && std::all_of(record.functions.begin(), record.functions.end(), [](int32_t f) { return f; });
}

// Indices of a record's primary f(x,t) functions that it has.
std::vector<int> PrimaryFunctions(const LAYERRECORD& record)
{
    std::vector<int> primary;
    const int nFx = FunctionCount(record.nFx);
    for (int p = 0; p < FunctionCount(record.nPrimary); ++p)
        if (record.primaryFx[p] >= 0 && record.primaryFx[p] < nFx)
            primary.push_back(record.primaryFx[p]);
    return primary;
}

constexpr int kMiBShift = 20;
constexpr int64_t kMostMiB = 4096;       // the data a 32-bit program could address
constexpr int64_t kNearTwoGiBMiB = 1700; // asked before
constexpr int64_t kLeastFreeMiB = 10;    // physical memory left after the change

} // namespace

PrecisionChangeCheck CheckPrecisionChange(int64_t currentBytes, int64_t changeBytes, uint64_t availableBytes)
{
    PrecisionChangeCheck check;
    check.afterMiB = (currentBytes + changeBytes) >> kMiBShift;
    check.refused = check.afterMiB >= kMostMiB;
    check.askNearTwoGiB = !check.refused && check.afterMiB > kNearTwoGiBMiB;
    if (availableBytes != kUnknownAvailableMemory) {
        const int64_t reachable = static_cast<int64_t>(availableBytes >> kMiBShift) + (currentBytes >> kMiBShift);
        check.askLowMemory =
            !check.refused && (reachable < check.afterMiB || reachable - check.afterMiB < kLeastFreeMiB);
    }
    return check;
}

void WorkingPrecision::CopyFrom(const ModelDataStore& store)
{
    m_flags = store.StoredPrecision();
    m_primaryOption = store.primaryDouble();
    m_allOption = store.allDouble();
}

void WorkingPrecision::RefreshChecks(const MODELRECORD& model, const ModelDataStore& store)
{
    // Record 0 on record 1's grid keeps its node coordinates as record 1 does.
    if (store.gridSharing() && !m_flags[0].functions.empty() && !m_flags[1].functions.empty())
        m_flags[0].nodes = m_flags[1].nodes;
    bool anyRecord = false;
    bool all = true;
    bool anyPrimary = false;
    bool primary = true;
    for (int r = 0; r < RecordCount(model); ++r) {
        const RecordPrecision& flags = m_flags[r];
        if (flags.functions.empty())
            continue;
        anyRecord = true;
        all = all && AllSet(flags);
        const std::vector<int> primaryFunctions = PrimaryFunctions(model.records[r]);
        if (primaryFunctions.empty())
            continue;
        anyPrimary = true;
        primary = primary && flags.nodes &&
            std::all_of(primaryFunctions.begin(), primaryFunctions.end(), [&](int k) { return flags.functions[k]; });
    }
    // With no f(x,t) function at all neither box is checked, and the options
    // keep what the store holds for the next model's runs: an empty model
    // switches them neither on nor off.
    m_allChecked = anyRecord && all;
    m_primaryChecked = anyPrimary && primary;
    m_allOption = anyRecord ? m_allChecked : store.allDouble();
    m_primaryOption = anyRecord ? m_primaryChecked : store.primaryDouble();
    m_changed = m_flags != store.StoredPrecision() || m_primaryOption != store.primaryDouble() ||
        m_allOption != store.allDouble();
}

void WorkingPrecision::SetPrimary(const MODELRECORD& model, bool doublePrecision)
{
    for (int r = 0; r < RecordCount(model); ++r) {
        RecordPrecision& flags = m_flags[r];
        const std::vector<int> primaryFunctions = PrimaryFunctions(model.records[r]);
        if (flags.functions.empty() || primaryFunctions.empty())
            continue;
        flags.nodes = doublePrecision ? 1 : 0;
        for (int k : primaryFunctions)
            flags.functions[k] = doublePrecision ? 1 : 0;
    }
}

void WorkingPrecision::SetAll(bool doublePrecision)
{
    for (RecordPrecision& flags : m_flags) {
        if (flags.functions.empty())
            continue;
        flags.nodes = doublePrecision ? 1 : 0;
        std::fill(flags.functions.begin(), flags.functions.end(), doublePrecision ? 1 : 0);
    }
}

std::vector<std::string> WorkingPrecision::EntryNames(const MODELRECORD& model) const
{
    RegisterTimeLimitsStrings();
    std::vector<std::string> names;
    for (int r = 0; r < kModelRecordCount; ++r) {
        if (m_flags[r].functions.empty())
            continue;
        names.push_back(
            PrecisionEntryName(platform::formatText(platform::loadString(timeLimitsString::CoordinateEntry), {r})));
        for (size_t k = 0; k < m_flags[r].functions.size(); ++k) {
            const char* name = model.records[r].fxNames[k];
            names.push_back(PrecisionEntryName(name ? name : ""));
        }
    }
    return names;
}

std::vector<int32_t> WorkingPrecision::EntryFlags() const
{
    std::vector<int32_t> flags;
    for (const RecordPrecision& record : m_flags) {
        if (record.functions.empty())
            continue;
        flags.push_back(record.nodes);
        flags.insert(flags.end(), record.functions.begin(), record.functions.end());
    }
    return flags;
}

void WorkingPrecision::TakeEntryFlags(const std::vector<int32_t>& flags)
{
    size_t next = 0;
    const auto take = [&](int32_t& flag) {
        if (next < flags.size())
            flag = flags[next++] ? 1 : 0;
    };
    for (RecordPrecision& record : m_flags) {
        if (record.functions.empty())
            continue;
        take(record.nodes);
        for (int32_t& flag : record.functions)
            take(flag);
    }
}

std::optional<PrecisionChoice::CoupledEntries> WorkingPrecision::CoupledEntries(bool gridSharing) const
{
    // Entries of record 0 come first: its coordinates at 0, its F functions
    // after them, then record 1's coordinates at F + 1. Without functions in
    // record 0 there is no entry of its own to couple, and entry F + 1 would
    // be one of record 1's functions.
    if (!gridSharing || m_flags[0].functions.empty() || m_flags[1].functions.empty())
        return std::nullopt;
    return PrecisionChoice::CoupledEntries{0, static_cast<int>(m_flags[0].functions.size()) + 1};
}

} // namespace frame
