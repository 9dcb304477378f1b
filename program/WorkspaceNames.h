#pragma once
// The names of the project's programming objects, as the identifier rules
// read them.
#include "program/IdentifierRules.h"

class FormulaWorkspace;

namespace program {

// Global parameters, subroutines, user library functions and user arrays of
// `workspace` (no local parameters, no working list).
NameSpaces WorkspaceNames(const FormulaWorkspace& workspace);

} // namespace program
