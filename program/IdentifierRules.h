#pragma once
// The one rule set for the names of the programming workspace's objects:
// global and local parameters, subroutines and their formal parameters, user
// library functions, user arrays and array index identifiers. They share one
// name space with the language's own names. A malformed name, a name of the
// language or the name of another object of the same list is refused; a name
// of an object of another kind is accepted and reported as a conflict, since
// the compiler resolves those by priority. Names compare without regard to
// case.
#include <string>
#include <string_view>
#include <vector>

namespace program {

// What is being named.
enum IdentifierKind : int {
    PlainIdentifier = 0, // a formal parameter, or any other plain identifier
    GlobalParameterName = 1,
    LocalParameterName = 2,
    SubroutineName = 3,
    DllFunctionName = 4,
    ArrayName = 5,
    ArrayIndexName = 6,
};

// Kinds of the objects a name conflicts with.
enum ConflictKind : int {
    ConflictGlobalParameter = 1,
    ConflictLocalParameter = 2,
    ConflictSubroutine = 3,
    ConflictDllFunction = 4,
    ConflictArray = 5,
};

// Positions of a refusal by a name of the language.
constexpr int kSystemVariablePosition = -1;
constexpr int kBuiltInArrayPosition = -2;
constexpr int kBuiltInFunctionPosition = -3;

struct IdentifierConflict {
    int kind = 0;     // ConflictKind
    int position = 0; // of the object in its own list
    std::string name;
};

// The names a new name meets, each list in its own order.
struct NameSpaces {
    // Kinds 1, 2 and 4: the working list of the dialog that names the object
    // (its parameters, or its functions' names in programs).
    std::vector<std::string> workingList;
    std::vector<std::string> globalParameters;
    // Those of the program the name is given in (its formula or subroutine).
    std::vector<std::string> localParameters;
    std::vector<std::string> subroutines;
    std::vector<std::string> dllFunctions;
    std::vector<std::string> userArrays;
};

// `base` made unique against every name of `names` ("PAR" -> "PAR1", "a" ->
// "a1"), for a new or duplicated parameter.
std::string UniqueNameIn(std::string_view base, const NameSpaces& names);

struct IdentifierCheck {
    bool accepted = false;
    std::string name;    // with blanks at both ends removed, once well formed
    std::string message; // why it was refused
    // On a refusal by a clash: the clashing object's position (its list's
    // index, or one of the language positions above); else the given one.
    int position = 0;
    std::vector<IdentifierConflict> conflicts; // of an accepted name
};

// Checks `name` for an object of `kind` at `position` in its own list (-1 or
// the count for a new one). `subject` labels the name field ("Parameter name
// ") in the messages on malformed names; empty gives the plain wording.
IdentifierCheck ValidateIdentifier(std::string_view name, IdentifierKind kind, int position, const NameSpaces& names,
                                   std::string_view subject = {});

// Whether `name` is a reserved reference: FX, FT or FC (any case) and a
// decimal number as "%d" prints it.
bool IsReservedReference(std::string_view name);

} // namespace program
