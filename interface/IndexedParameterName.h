#pragma once
#include <string>

#include "interface/PluginInterface.h"

namespace drift {

// The name of set `set` (0-based) of `group` in `record`, whose first
// descriptor is `first`: the set's slot 0 used as a format, filled by the
// group's name kind with the set number, the value of its value slot and the
// names of the sets it refers to ("???" for a reference to no set).
// `definitions` holds the group tables (record 0 for itself, record 1 for
// the layers). The parameter editor names its sets by the same rule.
std::string FormatIndexedParameterName(const LAYERRECORD& record, const LAYERRECORD& definitions, int group, int set,
                                       int first);

} // namespace drift
