#pragma once
// Counts of the model context as the store reads them: clamped to what the
// records can hold, so that a plug-in's bad count never indexes past them.
#include <algorithm>
#include <cstdint>

#include "interface/PluginInterface.h"

inline int RecordCount(const MODELRECORD& model)
{
    return std::clamp<int>(model.nRecords, 0, kModelRecordCount);
}

inline int FunctionCount(int16_t count)
{
    return std::clamp<int>(count, 0, kMaxFunctions);
}

// Entry `index` of `array`, or `fallback` when there is none.
inline int32_t EntryOr(const DynArray<int32_t>& array, int32_t index, int32_t fallback)
{
    return index >= 0 && index < array.count && array.data ? array.data[index] : fallback;
}
