#pragma once
// How far a table's frame grows to show its contents. The frame grows to
// the grid's virtual size plus what the frame needs around it, never beyond
// the size the user gave it last, and never shrinks.
#include <cstdint>

namespace tables {

struct FrameFitInput {
    bool hasGrid = false;
    int virtualWidth = 0;
    int virtualHeight = 0;
    int columns = 0;
    int extraWidth = 0; // around the grid: borders, caption, a scroll bar, 20 pixels
    int extraHeight = 0;
    int userWidth = 0;
    int userHeight = 0;
    int frameWidth = 0; // as the frame stands
    int frameHeight = 0;
    bool firstFit = false;
};

struct FrameFitResult {
    bool grow = false; // the frame takes width and height
    int width = 0;
    int height = 0;
};

FrameFitResult FitFrame(const FrameFitInput& in);

// What the frame needs around its grid along one axis: the scroll bar across
// it, the frame's outer size less the view's client size, and 20 pixels.
inline int ExtraFrameSize(int scrollBar, int frameSize, int clientSize)
{
    return scrollBar + frameSize - clientSize + 20;
}

// A new table without a saved placement starts at most this large.
inline constexpr int kFirstTableWidth = 400;
inline constexpr int kFirstTableHeight = 200;

} // namespace tables
