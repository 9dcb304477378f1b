#pragma once
// The model data store: the per-time arrays of the model context that the
// host callbacks fill (HostAppendCallbacks.h), the global numbering of the
// model functions, the built-in model arrays that show the store to formulas,
// the count of stored bytes and the trimming to a time window. The model host
// owns one, next to the model context it works on.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ModelHostHooks.h"
#include "core/RecordPrecision.h"
#include "core/SetAsideModelData.h"
#include "formula/ArrayData.h"
#include "interface/PluginInterface.h"

struct UserArrays;

using ModelPrecision = std::array<RecordPrecision, kModelRecordCount>;

class ModelDataStore {
public:
    static constexpr size_t kMaxModelFunctions = 2000;

    // Record and index within the record of each global f(t) function, then
    // of each global f(x,t) function.
    struct CurveIds {
        int32_t ftRecord[kMaxModelFunctions] = {};
        int32_t ftIndex[kMaxModelFunctions] = {};
        int32_t fxRecord[kMaxModelFunctions] = {};
        int32_t fxIndex[kMaxModelFunctions] = {};
    };

    // `arrays` holds the built-in model arrays after the user arrays; the
    // hooks tell the windows about stored and trimmed data.
    ModelDataStore(MODELRECORD& model, UserArrays& arrays, const ModelHostHooks& hooks);
    ModelDataStore(const ModelDataStore&) = delete;
    ModelDataStore& operator=(const ModelDataStore&) = delete;

    // ---- What the host callbacks store, on the plug-in's threads under the
    // data lock. An index below 0 appends, else overwrites that entry.
    void StoreModelTimeValue(double t, int32_t index);
    void StoreTimeFunctionValue(LAYERRECORD* record, int32_t j, double value, int32_t index);
    // Skipped for record 0 under grid sharing.
    void AppendNodeCount(LAYERRECORD* record, int32_t n);
    // Appends of a node array and of a profile (exactly one of the two
    // pointers set), taking the block over; an unknown record or function
    // index, or a failed append, releases the block.
    void AppendNodeArray(int record, float* single, double* precise);
    void AppendProfile(int record, int32_t k, float* single, double* precise);
    void AppendPointFlag(int32_t flag);
    void AppendComputeTime(double seconds);
    // Index of a record of the context from its address; -1 for any other.
    int recordIndex(const LAYERRECORD* record) const;

    // ---- Numbering and the built-in model arrays.
    // Grid sharing and the global numbering of the model functions.
    void NumberModelFunctions();
    // No model functions are numbered (their names are gone).
    void ClearNumbering();
    // Resizes and fills the built-in model arrays for the numbering.
    void AllocateModelDataStorage(bool refresh);
    // Points the XL, FT and FX rows and the TA data at the store's current
    // element arrays and sets their time extents.
    void RefreshModelArrayRows();
    // The built-in array `which` (formula::BuiltInArray), after the user arrays.
    formula::ARRAYDATA& BuiltInModelArray(int which);
    // Applies the precision options to the precision flags of the records.
    void MarkModelFunctionsUpdated();
    // The model is gone: no grid sharing, and the primary functions are no
    // longer kept in double precision unless all functions are.
    void ForgetModel();

    // ---- Precision of the stored f(x,t) data, outside a run.
    // The precision flags of the records that have f(x,t) functions (the
    // others keep empty entries).
    ModelPrecision StoredPrecision() const;
    // Bytes by which the stored data grow (negative: shrink) when they are
    // converted to `wanted`.
    int64_t PrecisionChangeBytes(const ModelPrecision& wanted) const;
    // Converts every stored node array and profile whose flag differs from
    // `wanted` (float to double rounded to 7 significant digits, so that a
    // float keeps its decimal value) and takes over the flags; under grid
    // sharing record 0's node flag follows record 1's. `progress` hears each
    // new whole percent of the converted values. A list is released only
    // once all its new blocks stand: when memory runs out, the lists done so
    // far keep their new precision, the others their old one, nothing is
    // lost, and the result is false.
    bool ConvertPrecision(const ModelPrecision& wanted, const std::function<void(int percent)>& progress);

    // ---- Trimming and counting.
    void InitModelDataStore(bool deleteAll, bool resetComputeTime, double tLow, double tHigh);
    // Empties the whole store after a failed import: every time value, node
    // array and profile goes; the model's definitions and numbering stay.
    void DiscardAllModelData();
    // Before an import replaces the data: they move out whole, and the store
    // is left as deleting all model data leaves it.
    std::unique_ptr<SetAsideModelData> SetDataAside();
    // After a failed import: what it stored goes, and the data set aside
    // come back as they were.
    void PutDataBack(SetAsideModelData& data);
    void ApplyTimeLimits(bool deleteAll, bool resetComputeTime);
    // After model data were read from a project: each record takes the x
    // range of its stored grids, and the display limits of the model data
    // widen to them.
    void TakeStoredGridRanges();
    void UpdateStoredDataSize(bool recount);

    // ---- Values typed over stored ones (the caller holds the data lock).
    // Stored time `index` becomes `t`: a first time below the initial time
    // lowers it; a new last time drops the run's continuation state and
    // becomes the latest time. False for no such time.
    bool ReplaceStoredTime(int32_t index, double t);
    // Node `node` of `record`'s grid at stored time `timeIndex` becomes `x`
    // (in the grid's precision), and the coordinate ranges follow. False for
    // no such node.
    bool ReplaceNodeCoordinate(int record, int32_t timeIndex, int32_t node, double x);

    // ---- State.
    // Record 0 uses record 1's node grid (grid sharing supported, one layer).
    bool gridSharing() const { return m_gridSharing != 0; }
    // Whether record 0 shares record 1's grid in `model` once it has `records`
    // records.
    static bool SharesGrid(const MODELRECORD& model, int records)
    {
        return model.services.gridSharingSupported != 0 && records == 2;
    }
    // An import decides the sharing by what its files hold.
    void setGridSharing(bool shared) { m_gridSharing = shared ? 1 : 0; }
    // Record 0 gives up the node arrays it was given and takes record 1's
    // grid: its precision and range, the built-in row of its nodes.
    void ShareGridOfRecordOne();
    uint16_t ftTotal() const { return m_ftTotal; }
    uint16_t fxTotal() const { return m_fxTotal; }
    const CurveIds& curveIds() const { return m_curveIds; }
    // Global number of each record's first f(t) and f(x,t) function.
    const std::vector<int32_t>& firstFt() const { return m_firstFt; }
    const std::vector<int32_t>& firstFx() const { return m_firstFx; }
    // Bytes of stored model data, mirrored into bytesStored.
    uint32_t storedBytes() const { return m_storedBytes; }
    // Precision options: primary f(x,t) functions, or all, in double precision.
    bool primaryDouble() const { return m_primaryDouble != 0; }
    bool allDouble() const { return m_allDouble != 0; }
    void setPrecisionOptions(bool primaryDouble, bool allDouble);

private:
    uint64_t StoredBytesAt(int32_t i) const;
    // The x range of record r's stored grids (its own or the one it
    // shares); false when it has no coordinate functions or no grids.
    bool StoredGridRange(int r, double& low, double& high) const;
    // The coordinate ranges of every record and of the model from the stored grids.
    void RecomputeGridRanges();

    MODELRECORD& m_model;
    UserArrays& m_arrays;
    const ModelHostHooks& m_hooks;
    int16_t m_gridSharing = 0;
    uint16_t m_ftTotal = 0;
    uint16_t m_fxTotal = 0;
    CurveIds m_curveIds;
    std::vector<int32_t> m_firstFt;
    std::vector<int32_t> m_firstFx;
    uint32_t m_storedBytes = 0;
    int32_t m_countedTimes = 0; // time values m_storedBytes counts
    int32_t m_primaryDouble = 0;
    int32_t m_allDouble = 0;
};

// Releases the plug-in's continuation state (pState, stateSize := 0).
void ReleaseContinuationState(HOSTSERVICES& services);

// Releases the storage of every per-time array of the model context (the
// blocks they refer to must have been released: the store holds no time
// value then). Used when the model is reset.
void ReleaseStoreArrays(MODELRECORD& model);

// Index of every fixed parameter of `record` in its parameter list, walking
// the layout that `definitions` (record 0 for record 0, record 1 for layers)
// describe with the record's own set counts: fn(list index, fixed ordinal).
// Stops at the end of the list's capacity.
void ForEachFixedParameter(const LAYERRECORD& record, const LAYERRECORD& definitions,
                           const std::function<void(int index, int ordinal)>& fn);
