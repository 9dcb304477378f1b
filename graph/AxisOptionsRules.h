#pragma once
#include "core/AxisOptions.h"

// The ranges the axis sheet keeps an axis record in: style indices inside
// the main frame's tables, a font size and tick length that can be drawn,
// margins between 0 and 1 that leave room for the plot, a multiplier between
// 1e-150 and 1e150, a smallest tick step of 0 or more and tick label formats
// that ParseAxisLabelFormat accepts. A record read from a file is put back
// into them: each field outside its range takes `builtIn`'s value (indices
// and sizes the nearest value in range). True when something was changed.
bool RepairAxisOptions(AXISOPTIONS& axis, const AXISOPTIONS& builtIn);
