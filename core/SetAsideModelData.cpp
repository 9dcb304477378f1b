/*
 * Moves a model's computed data out of its record and later back in. Lists change hands by
 * swapping, so no array is copied and each has one owner at a time, while plain numbers are
 * copied. TakeFrom comes first, since GiveBack writes back the values it saved. Whatever is held
 * here at the end, including what the model had when GiveBack ran, is freed by the destructor.
 */
#include "core/SetAsideModelData.h"

#include <utility>

#include "core/HostArrays.h"
#include "core/HostCallbacks.h"

namespace {

template <typename T> void ReleaseBlockList(DynArray<T*>& list)
{
    // The blocks go before the array that holds their pointers; a null array is skipped whatever
    // its count says.
    for (int32_t i = 0; i < list.count && list.data; ++i)
        ReleaseHostBlock(list.data[i]);
    DynArrayFree(list);
}

} // namespace

SetAsideModelData::SetAsideModelData()
    : m_records(kModelRecordCount)
{
}

SetAsideModelData::~SetAsideModelData()
{
    DynArrayFree(m_times);
    DynArrayFree(m_pointFlags);
    DynArrayFree(m_computeTimes);
    for (Record& record : m_records) {
        for (DynArray<double>& values : record.ftValues)
            DynArrayFree(values);
        DynArrayFree(record.nodeCounts);
        ReleaseBlockList(record.nodesFloat);
        ReleaseBlockList(record.nodesDouble);
        for (DynArray<float*>& list : record.fxFloat)
            ReleaseBlockList(list);
        for (DynArray<double*>& list : record.fxDouble)
            ReleaseBlockList(list);
    }
    ReleaseHostBlock(m_pState);
}

// Serves both directions: a second call with the same model undoes the first.
void SetAsideModelData::SwapLists(MODELRECORD& model)
{
    HOSTSERVICES& s = model.services;
    std::swap(s.times, m_times);
    std::swap(s.pointFlags, m_pointFlags);
    std::swap(s.computeTimes, m_computeTimes);
    for (int r = 0; r < kModelRecordCount; ++r) {
        LAYERRECORD& live = model.records[r];
        Record& kept = m_records[static_cast<size_t>(r)];
        for (int k = 0; k < kMaxFunctions; ++k) {
            std::swap(live.ftValues[k], kept.ftValues[static_cast<size_t>(k)]);
            std::swap(live.fxFloat[k], kept.fxFloat[static_cast<size_t>(k)]);
            std::swap(live.fxDouble[k], kept.fxDouble[static_cast<size_t>(k)]);
        }
        std::swap(live.nodeCounts, kept.nodeCounts);
        std::swap(live.nodesFloat, kept.nodesFloat);
        std::swap(live.nodesDouble, kept.nodesDouble);
    }
}

void SetAsideModelData::TakeFrom(MODELRECORD& model)
{
    SwapLists(model);
    HOSTSERVICES& s = model.services;
    // The model's count drops to 0 because its time list has just moved here.
    m_nTimes = std::exchange(s.nTimes, 0);
    m_tMin = s.tMin;
    m_tCurrent = s.tCurrent;
    m_tCurrentInc = s.tCurrentInc;
    m_tNext = s.tNext;
    m_tNextInc = s.tNextInc;
    m_tFinal = s.tFinal;
    m_xMin = s.xMin;
    m_xMax = s.xMax;
    m_computeTime = s.computeTime;
    m_stateSize = std::exchange(s.stateSize, 0);
    // Clearing the model's pointer leaves this object as sole owner of the state block.
    m_pState = std::exchange(s.pState, nullptr);
    for (int r = 0; r < kModelRecordCount; ++r) {
        const LAYERRECORD& live = model.records[r];
        Record& kept = m_records[static_cast<size_t>(r)];
        kept.xMin = live.xMin;
        kept.xMax = live.xMax;
        kept.nodesDoublePrecision = live.nodesDoublePrecision;
    }
}

void SetAsideModelData::GiveBack(MODELRECORD& model)
{
    SwapLists(model);
    HOSTSERVICES& s = model.services;
    s.nTimes = m_nTimes;
    s.tMin = m_tMin;
    s.tCurrent = m_tCurrent;
    s.tCurrentInc = m_tCurrentInc;
    s.tNext = m_tNext;
    s.tNextInc = m_tNextInc;
    s.tFinal = m_tFinal;
    s.xMin = m_xMin;
    s.xMax = m_xMax;
    s.computeTime = m_computeTime;
    // Size and pointer are swapped together, so a state block the model acquired meanwhile ends up
    // here and is released with this object.
    std::swap(s.stateSize, m_stateSize);
    std::swap(s.pState, m_pState);
    for (int r = 0; r < kModelRecordCount; ++r) {
        LAYERRECORD& live = model.records[r];
        const Record& kept = m_records[static_cast<size_t>(r)];
        live.xMin = kept.xMin;
        live.xMax = kept.xMax;
        live.nodesDoublePrecision = kept.nodesDoublePrecision;
    }
}
