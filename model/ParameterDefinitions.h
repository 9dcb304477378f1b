#pragma once
#include "interface/PluginInterface.h"

namespace drift {

// What CONSTANTS writes: the header text, the grid-sharing status, the
// parameter definitions of record 0 and of the layers (record 1), then the
// conversion of stored parameter data of older model versions. Throws
// std::bad_alloc when the host's allocators refuse.
void WriteModelDefinitions(MODELRECORD& model);

} // namespace drift
