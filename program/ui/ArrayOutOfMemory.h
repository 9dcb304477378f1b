#pragma once
// The "Out of memory" box of the array windows and their view options.
#include <cstdint>

class QWidget;

// The "Out of memory" box (error icon) over `owner` with the text of string
// `text`: the window's grid that could not be built (2815), the view options
// that were put back (2817).
void ShowArrayOutOfMemory(QWidget* owner, uint32_t text);
