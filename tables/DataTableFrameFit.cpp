/*
 * The cap at the user's size comes before the floor at the present frame size, so a frame already
 * larger than that cap keeps its size.
 */
#include "tables/DataTableFrameFit.h"

#include <algorithm>

namespace tables {

FrameFitResult FitFrame(const FrameFitInput& in)
{
    int width = in.extraWidth;
    int height = in.extraHeight;
    if (in.hasGrid) {
        // Evaluated left to right in integers: 7 columns add 35 / 6 = 5 pixels.
        width += in.virtualWidth + 5 * in.columns / 6;
        height += in.virtualHeight;
    }
    width = std::min(width, in.userWidth);
    height = std::min(height, in.userHeight);
    if (in.firstFit) {
        width = std::max(width, std::min(in.userWidth, kFirstTableWidth));
        height = std::max(height, std::min(in.userHeight, kFirstTableHeight));
    }
    FrameFitResult result;
    result.grow = width > in.frameWidth || height > in.frameHeight;
    result.width = std::max(width, in.frameWidth);
    result.height = std::max(height, in.frameHeight);
    return result;
}

} // namespace tables
