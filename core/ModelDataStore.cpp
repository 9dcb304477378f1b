// The model data store: the per-time arrays of the model context that the
// host callbacks fill, the built-in model arrays that show them to formulas,
// the count of stored bytes and the trimming to a time window.
#include "core/ModelDataStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/FormulaData.h"
#include "core/HostCallbacks.h"
#include "core/StoreCounts.h"
#include "formula/Opcodes.h"

using formula::ARRAYDATA;

namespace {

// Relative slack on the time limits in InitModelDataStore, so that a stored time that misses a
// limit by rounding alone is still kept. At a limit of 0 the slack is 0 as well.
constexpr double kLimitTolerance = 1e-13;

// The blocks have to be released before the list is cut, because the cut drops the entries that
// point to them. A window of (0, 0) releases the whole list.
template <typename T> void ReleaseBlocksOutside(DynArray<T*>& list, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < list.count && list.data; ++i)
        if (i < first || i >= first + count)
            ReleaseHostBlock(list.data[i]);
    DynArrayKeepWindow(list, first, count);
}

// Applies `fn` to every list of blocks of a record: node lists and profile lists.
template <typename Fn> void ForEachBlockList(LAYERRECORD& record, Fn fn)
{
    fn(record.nodesFloat);
    fn(record.nodesDouble);
    for (int k = 0; k < kMaxFunctions; ++k) {
        fn(record.fxFloat[k]);
        fn(record.fxDouble[k]);
    }
}

// Releases the blocks of every time outside [first, first + count), time
// after time. A project read lays its blocks out in one run in time order:
// released in that order they join into long stretches, whose pages go back
// to the system in a call each, where a list after list would leave a gap
// between any two released blocks and cost a call per block.
void ReleaseBlocksOfTimesOutside(MODELRECORD& model, int32_t first, int32_t count)
{
    int32_t times = 0;
    // Lists can differ in length, for example when one precision is unused, so the longest one
    // sets how many times are visited.
    for (LAYERRECORD& record : model.records)
        ForEachBlockList(record, [&](auto& list) { times = std::max(times, list.data ? list.count : 0); });
    for (int32_t i = 0; i < times; ++i) {
        if (i >= first && i < first + count)
            continue;
        for (LAYERRECORD& record : model.records)
            ForEachBlockList(record, [i](auto& list) {
                // A list shorter than the longest has no entry for the later times.
                if (list.data && i < list.count)
                    ReleaseHostBlock(list.data[i]);
            });
    }
}

// Keeps entries [first, first + count) of every per-time array and releases
// the blocks of the others.
void KeepTimeWindow(MODELRECORD& model, int32_t first, int32_t count)
{
    // This goes first, while the lists still hold the pointers; the cuts below discard the entries
    // outside the window.
    ReleaseBlocksOfTimesOutside(model, first, count);
    HOSTSERVICES& s = model.services;
    DynArrayKeepWindow(s.times, first, count);
    DynArrayKeepWindow(s.pointFlags, first, count);
    DynArrayKeepWindow(s.computeTimes, first, count);
    for (LAYERRECORD& record : model.records) {
        for (DynArray<double>& values : record.ftValues)
            DynArrayKeepWindow(values, first, count);
        DynArrayKeepWindow(record.nodeCounts, first, count);
        ForEachBlockList(record, [&](auto& list) { DynArrayKeepWindow(list, first, count); });
    }
}

// Used when record 0 shares the grid of record 1: its own nodes and node counts go, while its
// profiles and f(t) values stay.
void ReleaseOwnGridOfRecord0(LAYERRECORD& record0)
{
    ReleaseBlocksOutside(record0.nodesFloat, 0, 0);
    ReleaseBlocksOutside(record0.nodesDouble, 0, 0);
    DynArrayKeepWindow(record0.nodeCounts, 0, 0);
}

// A table of `count` items of `size` bytes for a built-in array, zeroed; the
// old one is released. Size 0 leaves the data null.
void ResizeBuiltInData(ARRAYDATA& array, size_t count, size_t size)
{
    std::free(array.data);
    // Pointer and sizes are cleared before the new allocation, so a failed calloc leaves an empty
    // array and not a pointer to freed memory.
    array.data = nullptr;
    array.memorySize = 0;
    array.elementCount = 0;
    if (count == 0)
        return;
    array.data = std::calloc(count, size);
    if (!array.data) {
        ReportHostMemoryExhausted();
        return;
    }
    array.memorySize = static_cast<int32_t>(count * size);
    array.elementCount = static_cast<int32_t>(count);
}

// A row-pointer table [rows][time]...: block-tree storage.
void ShapeRowTable(ARRAYDATA& array, int rows)
{
    // The rows start out null and are pointed at the lists later, by RefreshModelArrayRows or by
    // the append methods. If the allocation fails, extents[0] is 0 and SetRow writes nothing.
    ResizeBuiltInData(array, static_cast<size_t>(std::max(rows, 0)), sizeof(void*));
    array.extents[0] = array.data ? static_cast<uint32_t>(rows) : 0;
    array.strides[0] = 0;
    array.elementType = 0;
}

// A contiguous table of doubles with extents {a} or {a, b}.
double* ShapeDoubles(ARRAYDATA& array, int a, int b = 0)
{
    // b = 0 makes a one-dimensional table, b > 0 a row-major one. With a = 3 and b = 4 there are
    // 12 doubles and strides 4 and 1, so item [2][1] lies at 2 * 4 + 1 = 9.
    const size_t count = static_cast<size_t>(std::max(a, 0)) * static_cast<size_t>(b > 0 ? b : 1);
    // A negative b asks for an empty table: the old data is released and the pointer stays null.
    // AllocateModelDataStorage uses this when no record has a function of the kind.
    ResizeBuiltInData(array, b < 0 ? 0 : count, sizeof(double));
    array.elementType = 0;
    const bool allocated = array.data != nullptr;
    array.extents[0] = allocated ? static_cast<uint32_t>(a) : 0;
    array.strides[0] = b > 0 ? b : 1;
    if (b > 0) {
        array.extents[1] = allocated ? static_cast<uint32_t>(b) : 0;
        array.strides[1] = 1;
    }
    return static_cast<double*>(array.data);
}

// Gives the list's current storage, not a copy. When the list grows and moves, a row set from this
// must be set again.
template <typename T> void* RowOf(const DynArray<T>& list)
{
    return static_cast<void*>(list.data);
}

// First and last node of a record's grid at time i; false without nodes.
bool GridEnds(const LAYERRECORD& owner, int32_t i, double& first, double& last)
{
    const int32_t nodes = EntryOr(owner.nodeCounts, i, 0);
    if (nodes <= 0)
        return false;
    // The precision flag of the record decides which list is read. The first and last node are
    // taken as the ends, which relies on nodes being stored in ascending order.
    if (owner.nodesDoublePrecision) {
        if (i >= owner.nodesDouble.count || !owner.nodesDouble.data[i])
            return false;
        first = owner.nodesDouble.data[i][0];
        last = owner.nodesDouble.data[i][nodes - 1];
        return true;
    }
    if (i >= owner.nodesFloat.count || !owner.nodesFloat.data[i])
        return false;
    first = owner.nodesFloat.data[i][0];
    last = owner.nodesFloat.data[i][nodes - 1];
    return true;
}

void SetRow(ARRAYDATA& table, int row, void* data)
{
    // Rows outside the table are ignored, as is a table that has no data yet, so callers need not
    // check the allocation first.
    if (table.data && row >= 0 && static_cast<uint32_t>(row) < table.extents[0])
        static_cast<void**>(table.data)[row] = data;
}

} // namespace

void ReleaseContinuationState(HOSTSERVICES& services)
{
    // Block and size go together, because InitModelDataStore takes either one as a sign that a
    // state exists.
    ReleaseHostBlock(services.pState);
    services.stateSize = 0;
}

void ReleaseStoreArrays(MODELRECORD& model)
{
    // Emptying the window first releases the blocks the lists point to; freeing just the lists
    // would leak them.
    KeepTimeWindow(model, 0, 0);
    HOSTSERVICES& s = model.services;
    DynArrayFree(s.times);
    DynArrayFree(s.pointFlags);
    DynArrayFree(s.computeTimes);
    for (LAYERRECORD& record : model.records) {
        for (DynArray<double>& values : record.ftValues)
            DynArrayFree(values);
        DynArrayFree(record.nodeCounts);
        ForEachBlockList(record, [](auto& list) { DynArrayFree(list); });
    }
}

// Walks a parameter layout in which the fixed parameters of a group are followed by its repeated
// sets. `index` counts positions including the sets, `ordinal` counts fixed parameters alone. With
// one group, fixedEnd {2, 3}, setCount 2 and paramsPerSet 3, the calls are (0, 0), (1, 1) and,
// after skipping 6 positions, (8, 2).
void ForEachFixedParameter(const LAYERRECORD& record, const LAYERRECORD& definitions,
                           const std::function<void(int index, int ordinal)>& fn)
{
    const int groups = std::clamp<int>(definitions.nGroups, 0, kMaxGroups);
    int index = 0;
    int ordinal = 0;
    for (int g = 0; g <= groups && index < kMaxParameters; ++g) {
        // fixedEnd is a running total over the groups, so `ordinal` carries on from one group to
        // the next and is not reset. The clamp keeps it within the parameter tables.
        const int fixedEnd = std::clamp<int>(definitions.fixedEnd[g], 0, kMaxParameters);
        for (; ordinal < fixedEnd && index < kMaxParameters; ++ordinal)
            fn(index++, ordinal);
        // The entry at g == groups holds the fixed parameters after the last group, and no sets
        // follow them. Without the set tables, nothing is skipped.
        if (g == groups || !record.setCount || !definitions.paramsPerSet)
            continue;
        index += std::max<int>(record.setCount[g], 0) * std::max<int>(definitions.paramsPerSet[g], 0);
    }
}

ModelDataStore::ModelDataStore(MODELRECORD& model, UserArrays& arrays, const ModelHostHooks& hooks)
    : m_model(model)
    , m_arrays(arrays)
    , m_hooks(hooks)
{
}

// The built-in arrays sit behind the user's arrays, so their position depends on m_arrays.count. A
// reference from here should not be kept across a change of that count.
ARRAYDATA& ModelDataStore::BuiltInModelArray(int which)
{
    return m_arrays.arrays.at(static_cast<size_t>(m_arrays.count + which));
}

int ModelDataStore::recordIndex(const LAYERRECORD* record) const
{
    return record ? ModelRecordIndex(m_model, record) : -1;
}

// Points the built-in arrays at the lists without copying values. It has to run after anything
// that moves, cuts or exchanges the lists, or formulas would read through stale pointers. The
// function numbers must already be assigned and the row tables allocated.
void ModelDataStore::RefreshModelArrayRows()
{
    const MODELRECORD& model = m_model;
    const int32_t timeCount = std::max(model.services.times.count, 0);
    ARRAYDATA& ta = BuiltInModelArray(formula::ArrTA);
    // TA borrows the time list itself, so unlike the row tables it must not go through
    // ResizeBuiltInData, which frees the array's data.
    ta.data = model.services.times.data;
    ta.extents[0] = static_cast<uint32_t>(timeCount);
    ta.strides[0] = 1;
    ARRAYDATA& xl = BuiltInModelArray(formula::ArrXL);
    ARRAYDATA& ft = BuiltInModelArray(formula::ArrFT);
    ARRAYDATA& fx = BuiltInModelArray(formula::ArrFX);
    for (ARRAYDATA* table : {&xl, &ft, &fx})
        table->extents[1] = static_cast<uint32_t>(timeCount);

    for (int r = 0; r < RecordCount(model); ++r) {
        // With a shared grid, row 0 of XL shows the nodes of record 1, as record 0 stores none of
        // its own.
        const int owner = (r == 0 && m_gridSharing) ? 1 : r;
        const LAYERRECORD& record = model.records[owner];
        SetRow(xl, r, record.nodesDoublePrecision ? RowOf(record.nodesDouble) : RowOf(record.nodesFloat));
    }
    for (int g = 0; g < m_ftTotal; ++g) {
        const LAYERRECORD& record = model.records[m_curveIds.ftRecord[g]];
        SetRow(ft, g, RowOf(record.ftValues[m_curveIds.ftIndex[g]]));
    }
    for (int g = 0; g < m_fxTotal; ++g) {
        const LAYERRECORD& record = model.records[m_curveIds.fxRecord[g]];
        const int k = m_curveIds.fxIndex[g];
        SetRow(fx, g, record.fxDoublePrecision[k] ? RowOf(record.fxDouble[k]) : RowOf(record.fxFloat[k]));
    }
}

// A negative index appends; any other index overwrites that entry.
void ModelDataStore::StoreModelTimeValue(double t, int32_t index)
{
    DynArray<double>& times = m_model.services.times;
    if (index < 0 ? !DynArrayAppendOrReport(times, t) : !DynArraySet(times, index, t))
        return;
    const int32_t stored = index < 0 ? times.count - 1 : index;
    ARRAYDATA& ta = BuiltInModelArray(formula::ArrTA);
    // The list may have moved while growing, so TA takes its address again.
    ta.data = times.data;
    ta.strides[0] = 1;
    // Overwriting also sets the visible length: a value stored at index 4 leaves formulas with 5
    // times, even if the list is longer.
    const uint32_t extent = static_cast<uint32_t>(index < 0 ? times.count : index + 1);
    ta.extents[0] = extent;
    for (int which : {formula::ArrXL, formula::ArrFT, formula::ArrFX})
        BuiltInModelArray(which).extents[1] = extent;
    if (m_hooks.timeValueStored)
        m_hooks.timeValueStored(stored);
}

// Follows the index rule of StoreModelTimeValue. Values for an unknown record, or for one without
// an entry in m_firstFt, are dropped without a report.
void ModelDataStore::StoreTimeFunctionValue(LAYERRECORD* record, int32_t j, double value, int32_t index)
{
    const int r = recordIndex(record);
    if (r < 0 || j < 0 || j >= FunctionCount(record->nFt) || static_cast<size_t>(r) >= m_firstFt.size())
        return;
    DynArray<double>& values = record->ftValues[j];
    if (index < 0) {
        if (!DynArrayAppendOrReport(values, value))
            return;
        // An append can move the values, so the FT row is set again. The row is the record's first
        // number plus j: with a first number of 5, function j = 1 is row 6.
        SetRow(BuiltInModelArray(formula::ArrFT), m_firstFt[r] + j, values.data);
    } else if (!DynArraySet(values, index, value)) {
        return;
    }
    if (m_hooks.timeFunctionValueStored)
        m_hooks.timeFunctionValueStored(record, j, value, index < 0 ? values.count - 1 : index);
}

void ModelDataStore::AppendNodeCount(LAYERRECORD* record, int32_t n)
{
    const int r = recordIndex(record);
    // Record 0 keeps no counts while it shares a grid; readers look in record 1 instead.
    if (r < 0 || (r == 0 && m_gridSharing))
        return;
    DynArrayAppendOrReport(record->nodeCounts, n);
}

void ModelDataStore::AppendPointFlag(int32_t flag)
{
    DynArrayAppendOrReport(m_model.services.pointFlags, flag);
}

void ModelDataStore::AppendComputeTime(double seconds)
{
    DynArrayAppendOrReport(m_model.services.computeTimes, seconds);
}

// Takes ownership of the block: it is either stored or released here, so the caller must not
// release it afterwards. A non-null `single` decides that the float list is used.
void ModelDataStore::AppendNodeArray(int r, float* single, double* precise)
{
    if (r < 0 || r >= RecordCount(m_model)) {
        ReleaseHostBlock(single);
        ReleaseHostBlock(precise);
        return;
    }
    LAYERRECORD& record = m_model.records[r];
    // The list follows the pointer passed, whereas RefreshModelArrayRows chooses by
    // nodesDoublePrecision. The two have to agree for XL to keep showing the same nodes.
    const bool appended = single ? DynArrayAppendOrReport(record.nodesFloat, single)
                                 : DynArrayAppendOrReport(record.nodesDouble, precise);
    if (!appended) {
        ReleaseHostBlock(single);
        ReleaseHostBlock(precise);
        return;
    }
    void* row = single ? RowOf(record.nodesFloat) : RowOf(record.nodesDouble);
    ARRAYDATA& xl = BuiltInModelArray(formula::ArrXL);
    SetRow(xl, r, row);
    // Row 0 borrows this list too, so it has to follow when the list moves.
    if (r == 1 && m_gridSharing)
        SetRow(xl, 0, row);
}

// Owns the block in the same way as AppendNodeArray. The record must also have been numbered, as
// the FX row is derived from m_firstFx.
void ModelDataStore::AppendProfile(int r, int32_t k, float* single, double* precise)
{
    const bool known = r >= 0 && r < RecordCount(m_model) && static_cast<size_t>(r) < m_firstFx.size() && k >= 0 &&
        k < FunctionCount(m_model.records[r].nFx);
    LAYERRECORD* record = known ? &m_model.records[r] : nullptr;
    const bool appended = record &&
        (single ? DynArrayAppendOrReport(record->fxFloat[k], single)
                : DynArrayAppendOrReport(record->fxDouble[k], precise));
    // An unknown record and a failed append both end here, so the block is not leaked in either
    // case.
    if (!appended) {
        ReleaseHostBlock(single);
        ReleaseHostBlock(precise);
        return;
    }
    void* row = single ? RowOf(record->fxFloat[k]) : RowOf(record->fxDouble[k]);
    SetRow(BuiltInModelArray(formula::ArrFX), m_firstFx[r] + k, row);
}

// Gives the functions of the records consecutive numbers, in record order. With 2, 3 and 1 f(t)
// functions, m_firstFt becomes 0, 2, 5, and number 3 maps back to record 1, index 1.
// AllocateModelDataStorage sizes its tables from these totals, so this has to run before it.
void ModelDataStore::NumberModelFunctions()
{
    MODELRECORD& model = m_model;
    const int records = RecordCount(model);
    m_gridSharing = SharesGrid(model, records) ? 1 : 0;
    if (m_gridSharing)
        model.records[0].nodesDoublePrecision = model.records[1].nodesDoublePrecision;
    m_ftTotal = 0;
    m_fxTotal = 0;
    m_firstFt.assign(static_cast<size_t>(records), 0);
    m_firstFx.assign(static_cast<size_t>(records), 0);
    for (int r = 0; r < records; ++r) {
        m_firstFt[r] = m_ftTotal;
        m_firstFx[r] = m_fxTotal;
        const LAYERRECORD& record = model.records[r];
        // Functions past kMaxModelFunctions get no number, which keeps the writes within the
        // m_curveIds tables.
        for (int j = 0; j < FunctionCount(record.nFt) && m_ftTotal < kMaxModelFunctions; ++j, ++m_ftTotal) {
            m_curveIds.ftRecord[m_ftTotal] = r;
            m_curveIds.ftIndex[m_ftTotal] = j;
        }
        for (int k = 0; k < FunctionCount(record.nFx) && m_fxTotal < kMaxModelFunctions; ++k, ++m_fxTotal) {
            m_curveIds.fxRecord[m_fxTotal] = r;
            m_curveIds.fxIndex[m_fxTotal] = k;
        }
    }
}

// Until NumberModelFunctions runs again, StoreTimeFunctionValue and AppendProfile turn values
// away, because the emptied tables cover no record.
void ModelDataStore::ClearNumbering()
{
    m_ftTotal = 0;
    m_fxTotal = 0;
    m_firstFt.clear();
    m_firstFx.clear();
}

void ModelDataStore::ForgetModel()
{
    m_gridSharing = 0;
    // The choice of double precision for primary functions is dropped with the model, unless
    // double precision for all functions is set.
    if (!m_allDouble)
        m_primaryDouble = 0;
}

// Just remembers the options; MarkModelFunctionsUpdated carries them over to the records.
void ModelDataStore::setPrecisionOptions(bool primaryDouble, bool allDouble)
{
    m_primaryDouble = primaryDouble ? 1 : 0;
    m_allDouble = allDouble ? 1 : 0;
}

// Rebuilds the row tables and the lookup tables between function numbers and record positions. Old
// tables are freed, so pointers into them become invalid.
void ModelDataStore::AllocateModelDataStorage(bool /*refresh*/)
{
    const MODELRECORD& model = m_model;
    const int records = RecordCount(model);
    ShapeRowTable(BuiltInModelArray(formula::ArrXL), records);
    ShapeRowTable(BuiltInModelArray(formula::ArrFT), m_ftTotal);
    ShapeRowTable(BuiltInModelArray(formula::ArrFX), m_fxTotal);

    double* lft = ShapeDoubles(BuiltInModelArray(formula::ArrLFT), m_ftTotal);
    double* ift = ShapeDoubles(BuiltInModelArray(formula::ArrIFT), m_ftTotal);
    for (int g = 0; g < m_ftTotal && lft && ift; ++g) {
        // The record is stored counting from 0 but the function within it counting from 1: the
        // first function of record 2 gives LFT 2 and IFT 1.
        lft[g] = m_curveIds.ftRecord[g];
        ift[g] = m_curveIds.ftIndex[g] + 1;
    }
    double* lfx = ShapeDoubles(BuiltInModelArray(formula::ArrLFX), m_fxTotal);
    double* ifx = ShapeDoubles(BuiltInModelArray(formula::ArrIFX), m_fxTotal);
    for (int g = 0; g < m_fxTotal && lfx && ifx; ++g) {
        lfx[g] = m_curveIds.fxRecord[g];
        ifx[g] = m_curveIds.fxIndex[g] + 1;
    }

    int largestFt = 0;
    int largestFx = 0;
    for (int r = 0; r < records; ++r) {
        largestFt = std::max(largestFt, FunctionCount(model.records[r].nFt));
        largestFx = std::max(largestFx, FunctionCount(model.records[r].nFx));
    }
    // These tables are rectangular, as wide as the largest function count, and unused places stay
    // 0. With counts 2, 3 and 1 the I2FT rows are {1, 2, 0}, {3, 4, 5} and {6, 0, 0}.
    double* i2ft = ShapeDoubles(BuiltInModelArray(formula::ArrI2FT), records, largestFt ? largestFt : -1);
    double* i2fx = ShapeDoubles(BuiltInModelArray(formula::ArrI2FX), records, largestFx ? largestFx : -1);
    double* nlft = ShapeDoubles(BuiltInModelArray(formula::ArrNLFT), records);
    double* nlfx = ShapeDoubles(BuiltInModelArray(formula::ArrNLFX), records);
    for (int r = 0; r < records; ++r) {
        const int nFt = FunctionCount(model.records[r].nFt);
        const int nFx = FunctionCount(model.records[r].nFx);
        if (nlft && nlfx) {
            nlft[r] = nFt;
            nlfx[r] = nFx;
        }
        for (int j = 0; j < nFt && i2ft && static_cast<size_t>(r) < m_firstFt.size(); ++j)
            i2ft[r * largestFt + j] = m_firstFt[r] + j + 1;
        for (int k = 0; k < nFx && i2fx && static_cast<size_t>(r) < m_firstFx.size(); ++k)
            i2fx[r * largestFx + k] = m_firstFx[r] + k + 1;
    }
    // The row tables were just zeroed, so their pointers must be set before the hook or a formula
    // uses them.
    RefreshModelArrayRows();
    if (m_hooks.modelDataAllocated)
        m_hooks.modelDataAllocated(records);
}

// Sets the precision flags from the options, with "all double" taking precedence over "primary
// double". When neither is set the flags stay as they are, and just the counts are renewed.
void ModelDataStore::MarkModelFunctionsUpdated()
{
    const bool all = m_allDouble != 0;
    const bool primary = !all && m_primaryDouble != 0;
    for (int r = 0; r < kModelRecordCount; ++r) {
        LAYERRECORD& record = m_model.records[r];
        const int nFx = FunctionCount(record.nFx);
        if (all && nFx > 0) {
            record.nodesDoublePrecision = 1;
            std::fill_n(record.fxDoublePrecision, nFx, 1);
        } else if (primary) {
            // Flags are cleared first, so functions that are no longer primary fall back to float.
            record.nodesDoublePrecision = 0;
            std::fill(std::begin(record.fxDoublePrecision), std::end(record.fxDoublePrecision), 0);
            const int nPrimary = FunctionCount(record.nPrimary);
            if (nPrimary > 0) {
                record.nodesDoublePrecision = 1;
                // Record 0 was handled one pass earlier, so the flag set here is not cleared
                // again.
                if (r == 1 && m_gridSharing)
                    m_model.records[0].nodesDoublePrecision = 1;
            }
            for (int p = 0; p < nPrimary; ++p)
                if (record.primaryFx[p] >= 0 && record.primaryFx[p] < nFx)
                    record.fxDoublePrecision[record.primaryFx[p]] = 1;
        }
    }
    // StoredBytesAt computes from these two counts, so they must match the flags before bytes are
    // counted.
    for (LAYERRECORD& record : m_model.records) {
        const int nFx = FunctionCount(record.nFx);
        const int precise = static_cast<int>(std::count_if(record.fxDoublePrecision, record.fxDoublePrecision + nFx,
                                                           [](int32_t flag) { return flag != 0; }));
        record.nFxDouble = static_cast<int16_t>(precise);
        record.nFxFloat = static_cast<int16_t>(nFx - precise);
    }
}

// Bytes one stored time value costs: 20 + 8 per f(t) function, and per record
// with f(x,t) functions its node array (when it owns its grid) and profiles.
uint64_t ModelDataStore::StoredBytesAt(int32_t i) const
{
    const MODELRECORD& model = m_model;
    // Three f(t) functions give 8 * 4 + 12 = 44 bytes, the same as 20 + 8 * 3.
    uint64_t bytes = 8ull * (m_ftTotal + 1u) + 12u;
    for (int r = 0; r < RecordCount(model); ++r) {
        const LAYERRECORD& record = model.records[r];
        if (record.nFx <= 0)
            continue;
        const bool shared = r == 0 && m_gridSharing;
        const uint64_t nodes =
            static_cast<uint64_t>(std::max(EntryOr(model.records[shared ? 1 : r].nodeCounts, i, 0), 0));
        // A double profile weighs twice a float one: two float and one double profile on 10 nodes
        // take (2 + 2) * 10 * 4 = 160 bytes.
        bytes += (std::max<int>(record.nFxFloat, 0) + 2ull * std::max<int>(record.nFxDouble, 0)) * nodes * 4;
        // A shared grid is counted once, with record 1. An own grid of 10 nodes adds 44 bytes in
        // float and 84 in double precision.
        if (!shared)
            bytes += nodes * 4 + 4 + (record.nodesDoublePrecision ? nodes * 4 : 0);
    }
    return bytes;
}

// Adds just the times that came after the last count, so calling it after each step stays cheap. A
// recount starts from zero and is needed when earlier times have changed size.
void ModelDataStore::UpdateStoredDataSize(bool recount)
{
    HOSTSERVICES& s = m_model.services;
    if (m_countedTimes <= 0 || recount) {
        m_countedTimes = 0;
        m_storedBytes = 0;
    }
    const int32_t times = std::clamp(s.nTimes, 0, std::max(s.times.count, 0));
    uint64_t total = m_storedBytes;
    for (int32_t i = m_countedTimes; i < times; ++i)
        total += StoredBytesAt(i);
    // The sum is kept in 64 bits so that a large store stops at the limit of the field and does
    // not wrap around.
    m_storedBytes = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
    s.bytesStored = static_cast<int32_t>(std::min<uint64_t>(m_storedBytes, INT32_MAX));
    m_countedTimes = times;
}

// Trims the store to the times from tLow to tHigh, or empties it. The current time and
// continuation state are settled first, then the window is found while bytes are subtracted, then
// the arrays are cut, and last the rows are renewed and the hooks told. With times 0, 1, 2, 3 and
// limits 1 and 2, end becomes 3 and first 1, so two times are kept.
void ModelDataStore::InitModelDataStore(bool deleteAll, bool resetComputeTime, double tLow, double tHigh)
{
    HOSTSERVICES& s = m_model.services;
    // Using the magnitude widens the window outwards for negative limits too.
    const double highLimit = tHigh + std::fabs(tHigh) * kLimitTolerance;
    const double lowLimit = tLow - std::fabs(tLow) * kLimitTolerance;
    // The store holds what both the count and the time array agree on.
    int32_t count = std::clamp(s.nTimes, 0, std::max(s.times.count, 0));
    const double* times = s.times.data;

    if (deleteAll) {
        s.tCurrent = s.tNext = s.tMin;
        s.tCurrentInc = s.tNextInc = 0.0;
        ReleaseContinuationState(s);
        if (resetComputeTime)
            s.computeTime = 0.0;
    } else if (count > 0 || s.stateSize > 0 || s.pState) {
        // If just the current time lies beyond the limit, the continuation state is kept and the
        // current time moves back to the last stored one. A stored time beyond the limit also
        // discards the state, which belongs to a later point.
        const bool lastBeyond = count > 0 && times[count - 1] > highLimit;
        if (s.tCurrent > highLimit || lastBeyond) {
            if (lastBeyond) {
                ReleaseContinuationState(s);
                s.computeTime = 0.0;
            }
            s.tCurrent = count > 0 ? times[count - 1] : tHigh;
            s.tCurrentInc = 0.0;
        }
    }

    // Signed, so that subtracting more than was counted shows up as a negative number below.
    int64_t bytes = m_storedBytes;
    int32_t end = count;
    // This has to happen before KeepTimeWindow, since StoredBytesAt needs the node counts of the
    // dropped times. Both loops stop at the first time inside the limits and so rely on ascending
    // times.
    while (end > 0 && (deleteAll || times[end - 1] > highLimit)) {
        bytes -= static_cast<int64_t>(StoredBytesAt(end - 1));
        --end;
        if (!deleteAll) {
            // Current and compute time step back with each dropped entry and end at the last one
            // kept. If nothing is left they become tHigh and 0.
            s.tCurrent = end > 0 ? times[end - 1] : tHigh;
            s.computeTime = end > 0 && end <= s.computeTimes.count ? s.computeTimes.data[end - 1] : 0.0;
        }
    }
    int32_t first = 0;
    while (first < end && times[first] < lowLimit)
        bytes -= static_cast<int64_t>(StoredBytesAt(first++));

    const int32_t kept = end - first;
    s.nTimes = kept;
    KeepTimeWindow(m_model, first, kept);
    if (m_gridSharing)
        ReleaseOwnGridOfRecord0(m_model.records[0]);
    // The running total did not cover the dropped times, so the bytes are counted afresh over what
    // was kept.
    if (bytes < 0) {
        m_countedTimes = 0;
        UpdateStoredDataSize(true);
    } else {
        m_storedBytes = static_cast<uint32_t>(bytes);
    }
    if (!deleteAll) {
        if (kept == 0)
            s.computeTime = 0.0;
        // The next step would pass the limit, so the current time is placed on it and the
        // increment cleared.
        if (tHigh < s.tCurrent + s.tCurrentInc) {
            s.tCurrent = tHigh;
            s.tCurrentInc = 0.0;
        }
    }
    // The cut may have moved the lists, so the rows are renewed before the hooks can look at them.
    RefreshModelArrayRows();
    if (m_hooks.modelDataTrimmed)
        m_hooks.modelDataTrimmed(first, kept);
    if (deleteAll && m_hooks.modelDataReset)
        m_hooks.modelDataReset();
    if (m_hooks.updateSimulationMenuItem)
        m_hooks.updateSimulationMenuItem();
    s.bytesStored = static_cast<int32_t>(std::min<uint32_t>(m_storedBytes, INT32_MAX));
    // The kept times are already in the total, so the next update starts behind them.
    m_countedTimes = kept;
}

// Unlike InitModelDataStore with deleteAll, this leaves the current time and the continuation
// state alone and runs just the reset hook.
void ModelDataStore::DiscardAllModelData()
{
    HOSTSERVICES& s = m_model.services;
    s.computeTime = 0.0;
    KeepTimeWindow(m_model, 0, 0);
    s.nTimes = 0;
    m_storedBytes = 0;
    m_countedTimes = 0;
    s.bytesStored = 0;
    RefreshModelArrayRows();
    if (m_hooks.modelDataReset)
        m_hooks.modelDataReset();
}

std::unique_ptr<SetAsideModelData> ModelDataStore::SetDataAside()
{
    auto data = std::make_unique<SetAsideModelData>();
    data->gridSharing = gridSharing();
    // The data has to be taken out before the reset below, which releases whatever the store still
    // holds.
    data->TakeFrom(m_model);
    // The old total belongs to the data taken away, so it is cleared before the reset subtracts
    // from it.
    m_storedBytes = 0;
    m_countedTimes = 0;
    InitModelDataStore(true, true, 0.0, 0.0);
    return data;
}

void ModelDataStore::PutDataBack(SetAsideModelData& data)
{
    DiscardAllModelData();
    // DiscardAllModelData does not release the state, so it is done here before the one set aside
    // returns.
    ReleaseContinuationState(m_model.services);
    data.GiveBack(m_model);
    // Restored before the count and the rows, as both depend on whether record 0 uses the grid of
    // record 1.
    m_gridSharing = data.gridSharing ? 1 : 0;
    UpdateStoredDataSize(true);
    RefreshModelArrayRows();
}

void ModelDataStore::ShareGridOfRecordOne()
{
    LAYERRECORD& record0 = m_model.records[0];
    const LAYERRECORD& record1 = m_model.records[1];
    // Record 0's own nodes are no longer read once the grid is shared, so they are released first.
    ReleaseOwnGridOfRecord0(record0);
    record0.nodesDoublePrecision = record1.nodesDoublePrecision;
    record0.xMin = record1.xMin;
    record0.xMax = record1.xMax;
    m_gridSharing = 1;
    RefreshModelArrayRows();
}

// Returns false when the record has no f(x,t) functions or no stored grid. `r` must be a valid
// record index, as it is not checked.
bool ModelDataStore::StoredGridRange(int r, double& low, double& high) const
{
    const MODELRECORD& model = m_model;
    if (model.records[r].nFx <= 0)
        return false;
    const LAYERRECORD& owner = model.records[(r == 0 && m_gridSharing) ? 1 : r];
    // Starting from reversed infinities, low stays above high when no grid is found, which makes
    // the final comparison false.
    low = HUGE_VAL;
    high = -HUGE_VAL;
    for (int32_t i = 0; i < model.services.nTimes; ++i) {
        double a = 0.0;
        double b = 0.0;
        if (!GridEnds(owner, i, a, b))
            continue;
        low = std::min(low, a);
        high = std::max(high, b);
    }
    return low <= high;
}

// The overall range can widen here but not shrink: shown 0 to 10 with stored 2 to 12 gives 0 to
// 12. The ranges of the records take the stored values as they are.
void ModelDataStore::TakeStoredGridRanges()
{
    HOSTSERVICES& s = m_model.services;
    const double shownLow = s.xMin;
    const double shownHigh = s.xMax;
    RecomputeGridRanges();
    s.xMin = std::min(s.xMin, shownLow);
    s.xMax = std::max(s.xMax, shownHigh);
}

void ModelDataStore::ApplyTimeLimits(bool deleteAll, bool resetComputeTime)
{
    MODELRECORD& model = m_model;
    HOSTSERVICES& s = model.services;
    const int32_t before = s.nTimes;
    InitModelDataStore(deleteAll, resetComputeTime, s.tMin, s.tNext);
    // The grid ranges can change only when times were dropped. With nothing left, the old ranges
    // stay.
    if (s.nTimes != before && s.nTimes > 0)
        RecomputeGridRanges();
    if (m_hooks.timeLimitsApplied)
        m_hooks.timeLimitsApplied();
    if (m_hooks.takeOverModelData)
        m_hooks.takeOverModelData(true);
}

void ModelDataStore::RecomputeGridRanges()
{
    MODELRECORD& model = m_model;
    HOSTSERVICES& s = model.services;
    bool anyRange = false;
    for (int r = 0; r < RecordCount(model); ++r) {
        LAYERRECORD& record = model.records[r];
        double low = 0.0;
        double high = 0.0;
        if (!StoredGridRange(r, low, high))
            continue;
        record.xMin = low;
        record.xMax = high;
        // The first range found replaces the old overall one and later ranges widen it. If no
        // record has a grid, the old range remains.
        s.xMin = anyRange ? std::min(s.xMin, low) : low;
        s.xMax = anyRange ? std::max(s.xMax, high) : high;
        anyRange = true;
    }
}

// The time is written in place, so TA needs no refresh. The order is not checked here, yet the
// trimming in InitModelDataStore relies on ascending times.
bool ModelDataStore::ReplaceStoredTime(int32_t index, double t)
{
    HOSTSERVICES& s = m_model.services;
    const int32_t count = std::clamp(s.nTimes, 0, std::max(s.times.count, 0));
    if (!s.times.data || index < 0 || index >= count)
        return false;
    s.times.data[index] = t;
    // A first time before tMin pulls tMin down with it; a later first time leaves tMin unchanged.
    if (index == 0 && s.tMin > t)
        s.tMin = t;
    if (index == count - 1) {
        // The run cannot continue from a step whose time was changed.
        ReleaseContinuationState(s);
        s.tCurrent = t;
        s.tCurrentInc = 0.0;
    }
    return true;
}

// Returns false without changing anything when record, time or node does not exist. Editing record
// 0 with a shared grid changes the nodes of record 1, and so affects both.
bool ModelDataStore::ReplaceNodeCoordinate(int record, int32_t timeIndex, int32_t node, double x)
{
    MODELRECORD& model = m_model;
    if (record < 0 || record >= RecordCount(model) || timeIndex < 0 || timeIndex >= model.services.nTimes)
        return false;
    LAYERRECORD& owner = model.records[(record == 0 && m_gridSharing) ? 1 : record];
    if (timeIndex >= owner.nodeCounts.count || !owner.nodeCounts.data)
        return false;
    if (node < 0 || node >= owner.nodeCounts.data[timeIndex])
        return false;
    if (owner.nodesDoublePrecision) {
        if (timeIndex >= owner.nodesDouble.count || !owner.nodesDouble.data[timeIndex])
            return false;
        owner.nodesDouble.data[timeIndex][node] = x;
    } else {
        if (timeIndex >= owner.nodesFloat.count || !owner.nodesFloat.data[timeIndex])
            return false;
        // The value is rounded to float here, so reading it back can give a slightly different
        // number.
        owner.nodesFloat.data[timeIndex][node] = static_cast<float>(x);
    }
    // Moving an end node can also shrink a range, so the ranges are rebuilt from the stored grids.
    RecomputeGridRanges();
    return true;
}
