#pragma once
// The point sizes offered for the fonts of graphs: the options sheet's font
// page, the axis pages' label font and the options of a text label or the
// legend.

namespace frame {

inline constexpr int kGraphFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

} // namespace frame
