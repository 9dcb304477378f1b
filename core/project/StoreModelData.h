#pragma once
// The model data of the model context as the project writer takes them:
// every time value, f(t) value, node array and profile straight from the
// blocks the model data store keeps, with no copy. A running simulation must
// have stopped before (nothing appends while the file is written).
#include <vector>

#include "core/project/ModelDataStream.h"
#include "core/project/ProjectImage.h"
#include "interface/PluginInterface.h"

class ModelStoreSource : public ModelDataSource {
public:
    // `gridSharing`: record 0 uses layer 1's grid (ModelDataStore::gridSharing()).
    ModelStoreSource(const MODELRECORD& model, bool gridSharing);

    ModelDataLayout Layout() const override;
    int32_t TimeCount() const override;
    bool TimeValues(int32_t time, std::span<double> values) const override;
    int32_t NodeCount(int32_t time, int32_t record) const override;
    const void* ArrayData(const ModelArray& array) const override;
    int32_t PointFlag(int32_t time) const override;
    double ComputeTime(int32_t time) const override;

private:
    int RecordCount() const;

    const MODELRECORD& m_model;
    bool m_gridSharing;
};

// The precision flags of the model's f(x,t) data as the project file keeps
// them, one entry per model record.
std::vector<RecordPrecision> PrecisionOfModelRecords(const MODELRECORD& model);
