#pragma once
// The font sizes of the code editor: one step up or down from a size, and
// the sizes the steps reach from the smallest.
#include "frame/EditorFontSizes.h"

#include <array>

namespace program {

constexpr int kSmallestFontSize = 10;
constexpr int kLargestFontSize = 40;

// The sizes offered for choice: 10 to 20, then by the steps up to 40.
inline constexpr const std::array<int, 19>& kFontSizes = frame::kEditorFontSizes;

// The size one step larger (step > 0) or smaller (step < 0) than `points`,
// within 10 to 40; step 0 keeps it (within the same bounds).
int SteppedFontSize(int points, int step);

// The font height in pixels of `points` on a device of `dotsPerInch`.
int FontPixelHeight(int points, int dotsPerInch);

} // namespace program
