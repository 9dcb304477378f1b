/*
 * Steps editor font sizes within fixed bounds and converts points to pixels.
 */
#include "program/EditorFont.h"

#include <algorithm>
#include <cmath>

namespace program {

int SteppedFontSize(int points, int step)
{
    // Thresholds going down lie one point higher, so a step down undoes a step up: 20 goes to 22
    // and back to 20.
    if (step > 0)
        points += points < 20 ? 1 : points < 30 ? 2 : points < 36 ? 3 : 4;
    else if (step < 0)
        points -= points < 21 ? 1 : points < 31 ? 2 : points < 37 ? 3 : 4;
    return std::clamp(points, kSmallestFontSize, kLargestFontSize);
}

int FontPixelHeight(int points, int dotsPerInch)
{
    return static_cast<int>(std::lround(points * dotsPerInch / 72.0));
}

} // namespace program
