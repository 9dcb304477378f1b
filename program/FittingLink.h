#pragma once
// The fitting function a program feeds: a formula that is a fitting
// function, or a subroutine that the code of a formula fitting function
// calls. Compiling such a program anew invalidates the fit.
#include <functional>

#include "core/FitRecords.h"
#include "formula/OpData.h"

namespace program {

// The fitting function that is formula `formula` of graph `graph` (a formula
// document), or the first whose formula's code calls subroutine
// `subroutine` (a subroutine document, formula -1); -1 for none. `codeOf`
// gives a graph's formula code, null when there is none.
int FitFunctionOfProgram(const FitState& state, int graph, int formula, int subroutine,
                         const std::function<const formula::OPDATA*(int graph, int formula)>& codeOf);

} // namespace program
