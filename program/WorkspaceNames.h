#pragma once
// The names of the project's programming objects, as the identifier rules
// read them.
#include "program/IdentifierRules.h"

class FormulaWorkspace;
namespace formula {
struct EQDATA;
}

namespace program {

// Global parameters, subroutines, user library functions and user arrays of
// `workspace` (no local parameters, no working list).
NameSpaces WorkspaceNames(const FormulaWorkspace& workspace);
// The same with the local parameters of `program`, the stored record of the
// program the names are given from (none: no local parameters).
NameSpaces WorkspaceNames(const FormulaWorkspace& workspace, const formula::EQDATA* program);

} // namespace program
