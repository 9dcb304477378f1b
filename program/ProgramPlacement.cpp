/*
 * Derives a new window's size from the client area.
 */
#include "program/ProgramPlacement.h"

#include <algorithm>

namespace program {

WindowSize DefaultProgramWindowSize(int clientWidth, int clientHeight)
{
    // A client width of 250 gives 125, raised to 300, then cut back to 250.
    const int width = std::min(std::clamp(clientWidth / 2, 300, 600), clientWidth);
    const int height = std::min(std::clamp(clientHeight / 2, 200, 400), clientHeight);
    return {std::max(width, 0), std::max(height, 0)};
}

} // namespace program
