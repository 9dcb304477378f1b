#pragma once
// The number that makes a curve name unique: the smallest N above `start`
// for which the prefix followed by N ("%s%d") is no name in use, compared
// without regard to case and on the first token of each name only.
#include <string_view>
#include <vector>

// `names`: every name in use, in the order model time functions, model
// coordinate functions, then per graph window its model curves, formulas
// and free curves. `start` is the number the caller gave last (0 to search
// from 1); -1 asks for 0 when the bare prefix is free. `extra` counts the
// names the caller adds besides those in `names`.
int GenerateUniqueCurveName(std::string_view prefix, int start, int extra, const std::vector<std::string_view>& names);
