#include "core/ModelFunctionViews.h"

#include <algorithm>

#include "core/GraphApp.h"

namespace {

template <typename T> bool HasEntry(const DynArray<T>& array, int32_t index)
{
    return array.data && index >= 0 && index < array.count;
}

// The record of a stored function, or -1 when the numbering names none.
int RecordOf(const CGraphApp& app, int function, bool coordinate)
{
    const int total = coordinate ? app.m_fxTotal : app.m_ftTotal;
    if (function < 0 || function >= total || function >= static_cast<int>(CGraphApp::kMaxModelFunctions))
        return -1;
    const int record = coordinate ? app.m_curveIds.fxRecord[function] : app.m_curveIds.ftRecord[function];
    const int records = std::clamp<int>(app.m_modelContext.nRecords, 0, kModelRecordCount);
    return record >= 0 && record < records ? record : -1;
}

int IndexOf(const CGraphApp& app, int function, bool coordinate)
{
    const int index = coordinate ? app.m_curveIds.fxIndex[function] : app.m_curveIds.ftIndex[function];
    return index >= 0 && index < kMaxFunctions ? index : -1;
}

} // namespace

formula::TimeFunctionData ModelTimeFunctionView(const CGraphApp& app, int ft)
{
    formula::TimeFunctionData view;
    const int record = RecordOf(app, ft, false);
    const int j = record < 0 ? -1 : IndexOf(app, ft, false);
    if (j < 0 || j >= app.m_modelContext.records[record].nFt)
        return view;
    const DynArray<double>& times = app.m_modelContext.services.times;
    const DynArray<double>& values = app.m_modelContext.records[record].ftValues[j];
    if (!times.data || !values.data)
        return view;
    view.timeCount = std::max(times.count, 0);
    view.times = times.data;
    view.valueCount = std::max(values.count, 0);
    view.values = values.data;
    return view;
}

formula::NodeProfileData ModelGridView(const CGraphApp& app, int record, int32_t timeIndex)
{
    formula::NodeProfileData view;
    if (record < 0 || record >= std::clamp<int>(app.m_modelContext.nRecords, 0, kModelRecordCount))
        return view;
    const int owner = record == 0 && app.m_gridSharing ? 1 : record;
    const LAYERRECORD& grid = app.m_modelContext.records[owner];
    if (!HasEntry(grid.nodeCounts, timeIndex) || grid.nodeCounts.data[timeIndex] <= 0)
        return view;
    if (grid.nodesDoublePrecision ? !HasEntry(grid.nodesDouble, timeIndex) : !HasEntry(grid.nodesFloat, timeIndex))
        return view;
    view.nodesDouble = grid.nodesDoublePrecision ? grid.nodesDouble.data[timeIndex] : nullptr;
    view.nodesFloat = grid.nodesDoublePrecision ? nullptr : grid.nodesFloat.data[timeIndex];
    if (view.nodesDouble || view.nodesFloat)
        view.nodeCount = grid.nodeCounts.data[timeIndex];
    return view;
}

formula::NodeProfileData ModelProfileView(const CGraphApp& app, int fx, int32_t timeIndex)
{
    const int record = RecordOf(app, fx, true);
    const int k = record < 0 ? -1 : IndexOf(app, fx, true);
    if (k < 0 || k >= app.m_modelContext.records[record].nFx)
        return {};
    formula::NodeProfileData view = ModelGridView(app, record, timeIndex);
    const LAYERRECORD& data = app.m_modelContext.records[record];
    const bool precise = data.fxDoublePrecision[k] != 0;
    if (view.nodeCount <= 0 ||
        (precise ? !HasEntry(data.fxDouble[k], timeIndex) : !HasEntry(data.fxFloat[k], timeIndex)))
        return {};
    view.valuesDouble = precise ? data.fxDouble[k].data[timeIndex] : nullptr;
    view.valuesFloat = precise ? nullptr : data.fxFloat[k].data[timeIndex];
    if (!view.valuesDouble && !view.valuesFloat)
        return {};
    return view;
}
