#pragma once
// The parameter sets of one record as the run reads them: its plain
// parameters and, per group, its sets, each a view of the group's template
// length. A record whose sets do not lie within its parameters, or whose
// templates are shorter than the run reads, is not complete.
#include <span>

#include "interface/ParameterAccess.h"
#include "interface/PluginInterface.h"
#include "model/ParameterView.h"

namespace drift {

class LayerSets {
public:
    // Record 0 is described by its own definitions, every layer by record 1's.
    LayerSets(const MODELRECORD& model, int record);

    bool Complete(int plainCount, std::span<const int> leastSetSizes) const;
    int Count(int group) const { return m_layout.SetCount(group); }
    ParameterView Plain() const;
    ParameterView Set(int group, int set) const;

private:
    const LAYERRECORD& m_record;
    const LAYERRECORD& m_definitions;
    SetLayout m_layout;
};

} // namespace drift
