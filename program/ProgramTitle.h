#pragma once
// The titles of program windows.
#include <string>
#include <string_view>

namespace program {

// A formula's title: "(%d,F%d)  %s" of the graph number and formula index
// (both counted from 1) and the name while the graph shows them, else the
// name; " *" follows while changes are not applied.
std::string FormulaTitle(int graphNumber, int formulaIndex, std::string_view name, bool showIds, bool modified);
// A subroutine's title: its name with its formal parameters in parentheses.
std::string SubroutineTitle(std::string_view name, std::string_view formals, bool modified);

} // namespace program
