#pragma once
// The information window's placement and font, apart from its windows.
#include "core/ViewRecords.h"

namespace frame {

// The first placement in a client area of the main frame: its top right
// corner, half the client width within 300 to 600 pixels and half its height
// within 200 to 400, never more than the client area.
WINDOWPLACEMENT DefaultLogPlacement(int clientWidth, int clientHeight);

// Whether an opening takes the stored placement: when a stacking order is
// stored, or when the user keeps size and position and a placement with a
// width was stored.
bool UsesStoredLogPlacement(const WINDOWPLACEMENT& stored, int stackingOrder, bool remember);

// The font's pixel height for a size in points (held within 10 to 40) on a
// display of `dpiY` pixels per inch.
int LogFontPixelHeight(int points, int dpiY);

} // namespace frame
