#pragma once
// How edits raise the sheet's change code. Each rule returns the code after
// the edit; together they keep the strongest change seen since the last
// block: a positive code (layers or sets inserted or deleted) beats -1 (the
// meaning changed), -1 beats the keyed codes, -6 beats a page's lighter code
// -7 to -99, and the -100 offset (sets added or removed) survives every
// later mark.
#include <cstdint>

namespace editor {

// A parameter value changed: 0 and -7..-99 become -6, -100 and below -106 become -106.
int32_t MarkValueChange(int32_t code);
// A lighter value change a page marks with its own code k (-7..-99):
// 0 and k-1..-99 become k, -100 and below k-100 become k-100.
int32_t MarkPartialChange(int32_t code, int32_t pageCode);
// The meaning changed: 0 and -2..-99 become -1, -100 and below -101 become -101.
int32_t MarkStructuralChange(int32_t code);
// Sets were added or removed: -99..0 take the -100 offset.
int32_t MarkSetChange(int32_t code);

} // namespace editor
