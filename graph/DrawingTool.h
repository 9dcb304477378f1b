#pragma once
// The drawing tool that waits for its click on a graph: the next left click
// places a text label, a vertical or horizontal line, or the first vertex of
// a free-form line.
#include <cstdint>

enum class DrawingTool : int32_t { None = 0, TextLabel = 1, VerticalLine = 2, HorizontalLine = 3, FreeLine = 4 };
