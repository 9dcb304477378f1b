#pragma once
// The call graph of compiled code: which subroutines a code object reaches
// through its calls, and the folding of a callee's use flags into a caller.
// The compiler folds with it when it finishes a program, and the curve
// updates ask it which subroutines a formula runs.

#include "formula/OpData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace formula {

// The code object of subroutine s, or null when it has none yet.
using SubroutineCodeLookup = std::function<const OPDATA*(int s)>;

// One flag per subroutine 0 .. subroutineCount - 1: set when `code` calls it
// directly or through other subroutines. Cycles end the walk; a subroutine on
// a cycle through `code` is reached like any other.
std::vector<std::uint8_t> ReachableSubroutines(const OPDATA& code, int subroutineCount,
                                               const SubroutineCodeLookup& codeOf);

// ORs what `callee` reads, writes and uses into `code`: the model function,
// array and global flags that make `code` depend on whatever the callee does.
void FoldCalleeFlags(OPDATA& code, const OPDATA& callee);

} // namespace formula
