#pragma once
// What the layer controls of the per-layer pages change besides the layer
// name: where the layer name stands in the names of its functions, and the
// thickness, which moves the free end of the system.
#include "editor/SheetRecords.h"

namespace editor {

// `placement` < 0 the layer name before the function names, > 0 after, 0 not
// added. The first layer's name also enters record 0's names of the left
// edge's surface charges (f(t) functions 16 and 17).
void ChangeNamePlacement(SheetRecords& sheet, int layer, int32_t placement);

// After a new thickness was stored: the free end of the system follows and
// computed data no longer fit.
void LayerThicknessChanged(SheetRecords& sheet);

} // namespace editor
