/*
 * Answers the project writer's questions about the model data by looking them up in a MODELRECORD.
 * Lookups by time go through At, which gives null for an index the array does not hold, and each
 * caller turns that null into its own answer: false, -1, a null pointer or 0. RecordCount bounds
 * the record numbers that the class's methods accept. The source keeps a reference to the model,
 * so the model must outlive it.
 */
#include "core/project/StoreModelData.h"

#include <algorithm>

namespace {

// The entry of `time`, or null when the array holds none.
template <typename T> const T* At(const DynArray<T>& array, int32_t time)
{
    return time >= 0 && time < array.count ? &array.data[time] : nullptr;
}

} // namespace

ModelStoreSource::ModelStoreSource(const MODELRECORD& model, bool gridSharing)
    : m_model(model)
    , m_gridSharing(gridSharing)
{
}

int ModelStoreSource::RecordCount() const
{
    // A negative nRecords counts as no records, and one above kModelRecordCount is cut to it, so
    // loops over the records stay within that bound.
    return std::clamp<int>(m_model.nRecords, 0, kModelRecordCount);
}

ModelDataLayout ModelStoreSource::Layout() const
{
    ModelDataLayout layout;
    for (int r = 0; r < RecordCount(); ++r) {
        const LAYERRECORD& record = m_model.records[r];
        ModelDataLayout::Record entry{record.nFt, record.nFx, record.nodesDoublePrecision != 0, {}};
        for (int j = 0; j < record.nFx; ++j)
            entry.fxPrecise.push_back(record.fxDoublePrecision[j] != 0);
        layout.records.push_back(std::move(entry));
    }
    layout.gridSharing = m_gridSharing;
    return layout;
}

int32_t ModelStoreSource::TimeCount() const
{
    // The announced count is limited to the entries held: nTimes 5 with times.count 3 gives 3.
    return std::clamp(m_model.services.nTimes, 0, m_model.services.times.count);
}

// Fills `values` with the time, then the f(t) values record by record. The span must fit exactly:
// records with nFt 2 and 3 need 1 + 2 + 3 = 6 places. On false, the span may already be partly
// filled.
bool ModelStoreSource::TimeValues(int32_t time, std::span<double> values) const
{
    const double* t = At(m_model.services.times, time);
    if (!t || values.empty())
        return false;
    size_t i = 0;
    values[i++] = *t;
    for (int r = 0; r < RecordCount(); ++r)
        for (int j = 0; j < m_model.records[r].nFt; ++j) {
            const double* value = At(m_model.records[r].ftValues[j], time);
            // The room is tested before the write, so a span that is too short fails without being
            // overrun.
            if (!value || i == values.size())
                return false;
            values[i++] = *value;
        }
    return i == values.size();
}

int32_t ModelStoreSource::NodeCount(int32_t time, int32_t record) const
{
    const int32_t* count =
        record >= 0 && record < RecordCount() ? At(m_model.records[record].nodeCounts, time) : nullptr;
    // -1 marks a missing entry, so that a stored count of 0 stays distinct from it.
    return count ? *count : -1;
}

const void* ModelStoreSource::ArrayData(const ModelArray& array) const
{
    if (array.record < 0 || array.record >= RecordCount())
        return nullptr;
    const LAYERRECORD& record = m_model.records[array.record];
    if (array.function >= record.nFx)
        return nullptr;
    // A negative function number asks for the x nodes; the test above let it through, since it
    // only bounds the number from above.
    if (array.function < 0) {
        if (array.precise) {
            const double* const* nodes = At(record.nodesDouble, array.time);
            // At gives the address of a slot that itself holds a pointer, hence the second
            // dereference.
            return nodes ? *nodes : nullptr;
        }
        const float* const* nodes = At(record.nodesFloat, array.time);
        return nodes ? *nodes : nullptr;
    }
    if (array.precise) {
        const double* const* profile = At(record.fxDouble[array.function], array.time);
        return profile ? *profile : nullptr;
    }
    const float* const* profile = At(record.fxFloat[array.function], array.time);
    return profile ? *profile : nullptr;
}

int32_t ModelStoreSource::PointFlag(int32_t time) const
{
    const int32_t* flag = At(m_model.services.pointFlags, time);
    return flag ? *flag : 0;
}

double ModelStoreSource::ComputeTime(int32_t time) const
{
    const double* seconds = At(m_model.services.computeTimes, time);
    return seconds ? *seconds : 0.0;
}

std::vector<RecordPrecision> PrecisionOfModelRecords(const MODELRECORD& model)
{
    std::vector<RecordPrecision> precision;
    for (int r = 0; r < std::clamp<int>(model.nRecords, 0, kModelRecordCount); ++r) {
        const LAYERRECORD& record = model.records[r];
        RecordPrecision entry{record.nodesDoublePrecision, {}};
        // A negative nFx is taken as 0, since it would otherwise make a range that ends before it
        // starts. The flags are copied as numbers, whereas Layout reduces them to true or false.
        entry.functions.assign(record.fxDoublePrecision, record.fxDoublePrecision + std::max<int>(record.nFx, 0));
        precision.push_back(std::move(entry));
    }
    return precision;
}
