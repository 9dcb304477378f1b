#pragma once
#include "interface/PluginInterface.h"

namespace drift {

// What DEFAULTCONFIG writes: one layer with every plain parameter of record 0
// and of the layer at its default, no parameter sets, the output function
// names of both records, and the start and final time and the system edges
// in the services. Throws std::bad_alloc when the host's allocators refuse.
void WriteDefaultConfiguration(MODELRECORD& model);

} // namespace drift
