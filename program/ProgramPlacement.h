#pragma once
// The size of a new program window in the multiple-document area.

namespace program {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// Half the client area, the width within 300 to 600 and the height within
// 200 to 400 pixels, never beyond the client area itself.
WindowSize DefaultProgramWindowSize(int clientWidth, int clientHeight);

} // namespace program
