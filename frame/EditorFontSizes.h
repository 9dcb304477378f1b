#pragma once
// The font sizes offered for the code editor, which its options dialog and
// the options sheet's "Code editor" page list: 10 to 20, then by the
// editor's font steps up to 40.
#include <array>

namespace frame {

inline constexpr std::array<int, 19> kEditorFontSizes = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                         20, 22, 24, 26, 28, 30, 33, 36, 40};

} // namespace frame
