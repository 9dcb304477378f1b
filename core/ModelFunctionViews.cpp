/*
 * Resolves a global function number, or a record and stored time index, to pointers into the
 * store's arrays; no values are copied. The two function views translate the number through
 * RecordOf and then IndexOf, and the profile view adds its values to what the grid view returns. A
 * check that fails ends in an empty view. A view stays usable only while the arrays behind it are
 * left unchanged.
 */
#include "core/ModelFunctionViews.h"

#include <algorithm>

#include "core/ModelHost.h"

namespace {

template <typename T> bool HasEntry(const DynArray<T>& array, int32_t index)
{
    return array.data && index >= 0 && index < array.count;
}

// The record of a stored function, or -1 when the numbering names none.
int RecordOf(const ModelHost& host, int function, bool coordinate)
{
    const ModelDataStore& store = host.store();
    const int total = coordinate ? store.fxTotal() : store.ftTotal();
    // The bound by kMaxModelFunctions keeps the lookups below inside the fixed tables whatever the
    // total says.
    if (function < 0 || function >= total || function >= static_cast<int>(ModelDataStore::kMaxModelFunctions))
        return -1;
    const ModelDataStore::CurveIds& ids = store.curveIds();
    const int record = coordinate ? ids.fxRecord[function] : ids.ftRecord[function];
    const int records = std::clamp<int>(host.model().nRecords, 0, kModelRecordCount);
    return record >= 0 && record < records ? record : -1;
}

// Reads the tables without checking `function`, so call it only after RecordOf has accepted the
// same number.
int IndexOf(const ModelHost& host, int function, bool coordinate)
{
    const ModelDataStore::CurveIds& ids = host.store().curveIds();
    const int index = coordinate ? ids.fxIndex[function] : ids.ftIndex[function];
    return index >= 0 && index < kMaxFunctions ? index : -1;
}

} // namespace

formula::TimeFunctionData ModelTimeFunctionView(const ModelHost& host, int ft)
{
    formula::TimeFunctionData view;
    const int record = RecordOf(host, ft, false);
    const int j = record < 0 ? -1 : IndexOf(host, ft, false);
    if (j < 0 || j >= host.model().records[record].nFt)
        return view;
    const DynArray<double>& times = host.model().services.times;
    const DynArray<double>& values = host.model().records[record].ftValues[j];
    if (!times.data || !values.data)
        return view;
    // A time and a function's value for it are stored by separate calls, so the lengths can
    // differ; both counts are passed on instead of being assumed equal.
    view.timeCount = std::max(times.count, 0);
    view.times = times.data;
    view.valueCount = std::max(values.count, 0);
    view.values = values.data;
    return view;
}

formula::NodeProfileData ModelGridView(const ModelHost& host, int record, int32_t timeIndex)
{
    formula::NodeProfileData view;
    if (record < 0 || record >= std::clamp<int>(host.model().nRecords, 0, kModelRecordCount))
        return view;
    // The owner supplies the counts, the precision flag and the nodes together; mixing them
    // between records would read the wrong array.
    const int owner = record == 0 && host.store().gridSharing() ? 1 : record;
    const LAYERRECORD& grid = host.model().records[owner];
    if (!HasEntry(grid.nodeCounts, timeIndex) || grid.nodeCounts.data[timeIndex] <= 0)
        return view;
    if (grid.nodesDoublePrecision ? !HasEntry(grid.nodesDouble, timeIndex) : !HasEntry(grid.nodesFloat, timeIndex))
        return view;
    view.nodesDouble = grid.nodesDoublePrecision ? grid.nodesDouble.data[timeIndex] : nullptr;
    view.nodesFloat = grid.nodesDoublePrecision ? nullptr : grid.nodesFloat.data[timeIndex];
    // The count is set only when there is a node block, so a positive nodeCount means a usable
    // grid. ModelProfileView relies on this.
    if (view.nodesDouble || view.nodesFloat)
        view.nodeCount = grid.nodeCounts.data[timeIndex];
    return view;
}

formula::NodeProfileData ModelProfileView(const ModelHost& host, int fx, int32_t timeIndex)
{
    const int record = RecordOf(host, fx, true);
    const int k = record < 0 ? -1 : IndexOf(host, fx, true);
    if (k < 0 || k >= host.model().records[record].nFx)
        return {};
    // The grid comes from the same time index as the values, but its precision is independent of
    // theirs: float nodes can accompany double values.
    formula::NodeProfileData view = ModelGridView(host, record, timeIndex);
    const LAYERRECORD& data = host.model().records[record];
    const bool precise = data.fxDoublePrecision[k] != 0;
    if (view.nodeCount <= 0 ||
        (precise ? !HasEntry(data.fxDouble[k], timeIndex) : !HasEntry(data.fxFloat[k], timeIndex)))
        return {};
    view.valuesDouble = precise ? data.fxDouble[k].data[timeIndex] : nullptr;
    view.valuesFloat = precise ? nullptr : data.fxFloat[k].data[timeIndex];
    // Returns a fresh empty view rather than `view`, which already holds the grid and would pass
    // for a profile without values.
    if (!view.valuesDouble && !view.valuesFloat)
        return {};
    return view;
}
