#pragma once
// The map of what the program shows now, from its widgets: every visible
// top-level window (in the order the window system made them) and the
// visible widgets in it, each with the part of it that shows on the screen.
#include "tools/walk/common/WidgetMap.h"

widget_map::Map MapOfScreen();
