/*
 * Gathers the names of a workspace's global parameters, subroutines, library functions and user
 * arrays into one NameSpaces value, each kind in a list of its own and in stored order. The second
 * overload starts from the first one's result and adds the local names of one program.
 */
#include "program/WorkspaceNames.h"

#include "core/FormulaWorkspace.h"
#include "formula/EqData.h"

namespace program {

NameSpaces WorkspaceNames(const FormulaWorkspace& workspace)
{
    NameSpaces names;
    for (const formula::PARMDATA& parameter : workspace.globalParameters().parameters)
        names.globalParameters.push_back(parameter.name);
    const Subroutines& subroutines = workspace.subroutines();
    for (int j = 0; j < subroutines.Count(); ++j)
        names.subroutines.push_back(subroutines.equations[static_cast<size_t>(j)].name);
    const DllFunctions& functions = workspace.dllFunctions();
    for (int j = 0; j < functions.Count(); ++j)
        names.dllFunctions.push_back(functions.functions[static_cast<size_t>(j)].name);
    const UserArrays& arrays = workspace.userArrays();
    // Stops at the smaller of the count and the number of records, so a count above the vector's
    // size indexes nothing past its end.
    for (int a = 0; a < arrays.count && a < static_cast<int>(arrays.arrays.size()); ++a)
        names.userArrays.emplace_back(arrays.arrays[static_cast<size_t>(a)].name);
    return names;
}

NameSpaces WorkspaceNames(const FormulaWorkspace& workspace, const formula::EQDATA* program)
{
    NameSpaces names = WorkspaceNames(workspace);
    // With a null record the local list stays empty.
    if (program)
        for (int i = 0; i < program->localCount && i < formula::kMaxLocalParameters; ++i)
            names.localParameters.push_back(program->locals[static_cast<size_t>(i)].name);
    return names;
}

} // namespace program
