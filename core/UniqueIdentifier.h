#pragma once
// Invents a fresh name for a new or duplicated programming object ("PAR4",
// "FUNC2", "Int_1") that differs from every name it must not repeat.
#include <string>
#include <string_view>
#include <vector>

// Longest name the workspace gives an object.
inline constexpr size_t kMaxIdentifierLength = 50;

// The base without its trailing number ("PAR12" -> "PAR", "x2.5" -> "x"),
// with an underscore behind stems that a number would turn into a reserved
// reference or a built-in name ("FX" -> "FX_", "Int" -> "Int_"). The trailing
// number is read in decimal only.
std::string IdentifierStem(std::string_view base);

// "stem" + the smallest positive number that no name in `takenNames` already
// carries behind that stem (compared ignoring case), at most
// kMaxIdentifierLength characters long. `takenNames` are the names of all the
// name spaces the new object shares (the caller gathers them by the object's
// kind: parameters, local parameters of the context program, subroutines,
// library functions, arrays); the language's own names are not among them
// because the stem never equals one with a number behind it.
std::string MakeUniqueIdentifier(std::string_view base, const std::vector<std::string_view>& takenNames);
