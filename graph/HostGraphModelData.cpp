/*
 * Answers the graphs' questions about the model from the host's records and its data store.
 * Function numbers run over the whole model; the store's curveIds tables turn each into a record
 * and an index within that record, which is where the names are found. Counts are limited before
 * they bound an index, and an invalid number gives an empty name, -1, 0 or false. RenameFunction
 * takes the data lock in its own body, while dataLock() hands the same lock to callers.
 */
#include "graph/HostGraphModelData.h"

#include "core/ModelFunctionViews.h"
#include "core/ModelHost.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The name of function `index` of a record's name list, empty when none.
std::string nameOf(char* const* names, int16_t count, int index)
{
    // Clamping the count means a negative one admits no index and a too large one none beyond
    // kMaxFunctions. A null entry must not reach the return below, since a std::string cannot be
    // built from a null pointer.
    if (index < 0 || index >= std::clamp<int>(count, 0, kMaxFunctions) || !names[index])
        return {};
    return names[index];
}

} // namespace

platform::RecursiveLock& HostGraphModelData::dataLock()
{
    return m_host.dataLock();
}

int32_t HostGraphModelData::TimeCount() const
{
    const HOSTSERVICES& services = m_host.model().services;
    // The smaller of the stated number of times and the array's size: 120 times in an array of 100
    // give 100. The inner max turns a negative size into 0, because std::clamp needs an upper
    // bound not below the lower one.
    return services.times.data ? std::clamp(services.nTimes, 0, std::max(services.times.count, 0)) : 0;
}

const double* HostGraphModelData::Times() const
{
    // May be null; TimeCount() is then 0, so a loop over the count never reads it.
    return m_host.model().services.times.data;
}

formula::TimeFunctionData HostGraphModelData::TimeFunction(int ft) const
{
    return ModelTimeFunctionView(m_host, ft);
}

formula::NodeProfileData HostGraphModelData::Grid(int record, int32_t timeIndex) const
{
    return ModelGridView(m_host, record, timeIndex);
}

formula::NodeProfileData HostGraphModelData::Profile(int fx, int32_t timeIndex) const
{
    return ModelProfileView(m_host, fx, timeIndex);
}

// The views are read-only for the graphs' readers; the arrays behind them
// are the host's own and writable.
double* HostGraphModelData::TimeFunctionValues(int ft)
{
    return const_cast<double*>(TimeFunction(ft).values);
}

void* HostGraphModelData::ProfileValues(int fx, int32_t timeIndex)
{
    const formula::NodeProfileData view = Profile(fx, timeIndex);
    // Double values win when present, else the float pointer is returned, null if that is missing
    // too. The void pointer does not tell the type; the caller has to learn it from Profile().
    return view.valuesDouble ? static_cast<void*>(const_cast<double*>(view.valuesDouble))
                             : static_cast<void*>(const_cast<float*>(view.valuesFloat));
}

int HostGraphModelData::FxRecord(int fx) const
{
    // Checked before fx indexes the fxRecord table.
    if (fx < 0 || fx >= FxTotal())
        return -1;
    const int record = m_host.store().curveIds().fxRecord[fx];
    // A record number outside the model's present records also becomes -1, so callers test for a
    // negative value only.
    return record >= 0 && record < RecordCount() ? record : -1;
}

int HostGraphModelData::RecordCount() const
{
    return std::clamp<int>(m_host.model().nRecords, 0, kModelRecordCount);
}

std::string HostGraphModelData::RecordName(int record) const
{
    if (record < 0 || record >= RecordCount())
        return {};
    const char* name = m_host.model().records[record].name;
    // The name field may be filled to its last byte without a terminating null; strnlen stops at
    // the field's size.
    return std::string(name, strnlen(name, kLayerNameSize));
}

int HostGraphModelData::FxCountOf(int record) const
{
    if (record < 0 || record >= RecordCount())
        return 0;
    return std::clamp<int>(m_host.model().records[record].nFx, 0, kMaxFunctions);
}

bool HostGraphModelData::LayerRange(int record, double& low, double& high) const
{
    // On false, low and high keep what the caller put in them.
    if (record < 0 || record >= RecordCount())
        return false;
    low = m_host.model().records[record].xMin;
    high = m_host.model().records[record].xMax;
    return true;
}

bool HostGraphModelData::GridSharing() const
{
    return m_host.store().gridSharing();
}

bool HostGraphModelData::ModelLoaded() const
{
    return m_host.modelBound();
}

bool HostGraphModelData::ImportRunning() const
{
    return m_host.importRunning();
}

int HostGraphModelData::FtTotal() const
{
    // This capped total is the bound that FtName and RenameFunction check before they index
    // curveIds.
    return std::min<int>(m_host.store().ftTotal(), ModelDataStore::kMaxModelFunctions);
}

int HostGraphModelData::FxTotal() const
{
    return std::min<int>(m_host.store().fxTotal(), ModelDataStore::kMaxModelFunctions);
}

std::string HostGraphModelData::FtName(int ft) const
{
    if (ft < 0 || ft >= FtTotal())
        return {};
    const ModelDataStore::CurveIds& ids = m_host.store().curveIds();
    const int record = ids.ftRecord[ft];
    // The table may name a record the model does not have at present, and records must not be
    // indexed with it.
    if (record < 0 || record >= RecordCount())
        return {};
    const LAYERRECORD& r = m_host.model().records[record];
    // ftIndex counts within the record: an index of 2 reads the record's third time function name.
    return nameOf(r.ftNames, r.nFt, ids.ftIndex[ft]);
}

std::string HostGraphModelData::FxName(int fx) const
{
    const int record = FxRecord(fx);
    if (record < 0)
        return {};
    const LAYERRECORD& r = m_host.model().records[record];
    // FxRecord has already checked fx, so reading fxIndex needs no second test.
    return nameOf(r.fxNames, r.nFx, m_host.store().curveIds().fxIndex[fx]);
}

bool HostGraphModelData::RenameFunction(bool timeFunction, int f, const std::string& name)
{
    // Held from the range check to the rename, so no other holder of the lock can change the
    // tables in between. The lock is recursive, so the same thread may take it again further down.
    std::lock_guard<platform::RecursiveLock> guard(m_host.dataLock());
    if (f < 0 || f >= (timeFunction ? FtTotal() : FxTotal()))
        return false;
    const ModelDataStore::CurveIds& ids = m_host.store().curveIds();
    const int record = timeFunction ? ids.ftRecord[f] : FxRecord(f);
    const int index = timeFunction ? ids.ftIndex[f] : ids.fxIndex[f];
    return m_host.RenameOutputFunction(timeFunction, record, index, name);
}

ModelLimits HostGraphModelData::Limits() const
{
    const HOSTSERVICES& s = m_host.model().services;
    // Filled by position, so the order here must match the members of ModelLimits.
    return {s.tMin, s.tFinal, s.coord1, s.coord2, s.xMin, s.xMax};
}

void HostGraphModelData::GetModelTimeRange(double& low, double& high, bool withLimits)
{
    m_host.GetModelTimeRange(low, high, withLimits);
}

bool HostGraphModelData::ReplaceTime(int32_t index, double t)
{
    // The index goes to the store unchecked, and the store's answer is the result.
    return m_host.store().ReplaceStoredTime(index, t);
}

bool HostGraphModelData::ReplaceNode(int record, int32_t timeIndex, int32_t node, double x)
{
    return m_host.store().ReplaceNodeCoordinate(record, timeIndex, node, x);
}
