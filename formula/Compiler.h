#pragma once
// The compiler of the formula language: turns the text of a formula, a
// subroutine, a parameter expression or an array expression into an OPDATA
// and reports the outcome in the program's EQDATA (error flag, status byte,
// message text: the first error, or a warning, or empty).

#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

#include <string>

namespace formula {

// The deepest nesting of parentheses, brackets and calls that a statement may
// have; deeper statements are refused. The translator descends one level per
// group, and the deepest statement must fit the smallest stack a compilation
// runs on, with the sanitizers' larger frames too.
inline constexpr int kMaxNestingDepth = 256;

// graph: the graph of a formula, null for subroutines and expressions.
// subroutineIndex: the subroutine being compiled, -1 otherwise.
// ignoreSubroutineErrors: 1 while all subroutines of a project are compiled in
// a row, so that a called subroutine not compiled yet does not fail this one.
// Returns -1 when the program compiled (with or without a warning) or when an
// error belongs to no line; else the 0-based line of the error.
int CompileProgram(FormulaContext& context, std::string text, EQDATA* eq, OPDATA* code, const FormulaGraph* graph,
                   int subroutineIndex, int ignoreSubroutineErrors);

} // namespace formula
