#pragma once
// SIZINGLAYOUT: the layout of one resizable dialog, kept while the program
// runs so that a dialog opened again comes back with the size, divider
// positions and control places the user left. Never written to a file.
#include <cstdint>

struct SIZINGLAYOUT {
    static constexpr int kMaxControls = 100;
    // The four edges of a control, in the order their anchor codes and
    // offsets are kept. Left and right measure along the client width and the
    // vertical divider, top and bottom along the height and the horizontal one.
    enum Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    struct Rect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
        int32_t width() const { return right - left; }
        int32_t height() const { return bottom - top; }
        bool operator==(const Rect&) const = default;
    };

    // Smallest window size and pane extents; -1 until first captured.
    int16_t minWidth = -1;
    int16_t minHeight = -1;
    int16_t minTopPane = -1;
    int16_t minBottomPane = -1;
    int16_t minLeftPane = -1;
    int16_t minRightPane = -1;
    int16_t controlCount = 0;
    // Anchor code 0 to 5 of each registered control's edges, by Edge.
    uint8_t codes[4][kMaxControls] = {};
    // Divider positions at first capture (restored by a reset) and now, in
    // client coordinates: y of the horizontal divider, x of the vertical one.
    int16_t horizontalDefault = 0;
    int16_t verticalDefault = 0;
    int16_t horizontalPosition = 0;
    int16_t verticalPosition = 0;
    // Window rectangles on the screen: at first capture, and after the last resize.
    Rect initialRect;
    Rect currentRect;
    // Client size now; a negative width means the layout was never captured.
    int16_t clientWidth = -1;
    int16_t clientHeight = 0;
    // Each control edge's distance from its anchor, by Edge.
    int16_t offsets[4][kMaxControls] = {};

    bool neverCaptured() const { return clientWidth < 0; }
    bool operator==(const SIZINGLAYOUT&) const = default;
};
