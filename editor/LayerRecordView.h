#pragma once
// A LAYERRECORD that shows one of the editor's records, so that routines
// written for the model's records (the display names of parameter sets) run
// on the editor's copy. It points into the record and holds until the
// record next changes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "blocks/ParameterRecord.h"
#include "interface/PluginInterface.h"

namespace editor {

class LayerRecordView {
public:
    explicit LayerRecordView(const ParameterRecord& record);

    const LAYERRECORD& Record() const { return *m_layer; }
    // The display name of set `set` of `group`, whose first parameter is `first`.
    std::string SetDisplayName(int group, int set, int first) const;

private:
    std::unique_ptr<LAYERRECORD> m_layer;
    std::vector<int16_t> m_setCount;
    std::vector<int16_t> m_paramsPerSet;
    std::array<std::vector<int16_t>, kGroupAttrCount> m_attributes;
};

} // namespace editor
