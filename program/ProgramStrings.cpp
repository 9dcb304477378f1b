/*
 * Holds the English wording of the program windows' messages and hands it to the platform string
 * table. Each text is tied to a number from program::ids, and other code refers to it by that
 * number alone. A user of a text calls RegisterProgramStrings, loads the text by its identifier
 * and fills the placeholders with platform::formatText, as ExponentChoiceText does. The table is
 * constant and has static storage, so its entries stay valid for the whole run.
 */
#include "program/ProgramStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace program {

namespace {

const platform::StringEntry kProgramStrings[] = {
    {ids::NameEmpty, "%s can not be empty."},
    {ids::IdentifierEmpty, "Identifier can not be empty."},
    {ids::NameSeparators, "%s can not contain separators or special symbols."},
    {ids::IdentifierSeparators, "Identifier can not contain separators or special symbols."},
    {ids::NameBeginsWithDigit, "%s can not begin with a number."},
    {ids::IdentifierBeginsWithDigit, "Identifier can not begin with a number."},
    {ids::UsedByGlobalParameter, "The name \"%s\" is already used to identify a global parameter."},
    {ids::UsedByLocalParameter, "The name \"%s\" is already used to identify a local parameter."},
    {ids::UsedBySystemVariable, "The name \"%s\" is already used to identify a system variable."},
    {ids::UsedByBuiltInArray, "The name \"%s\" is already used to identify a built-in array."},
    {ids::UsedByBuiltInFunction, "The name \"%s\" is already used to identify a built-in function."},
    {ids::UsedBySubroutine, "The name \"%s\" is already used to identify a subroutine."},
    {ids::UsedByDllFunction, "The name \"%s\" is already used to identify a DLL function."},
    {ids::UsedByArray, "The name \"%s\" is already used to identify an array."},
    {ids::ReservedReference,
     "New identifiers can not consist of letters FX, FT or FC and a number, because those names are reserved for "
     "references to model functions and free curves in formulas."},
    {ids::WhenNTimeRange, "When N > 1, tMax can not be less than tMin."},
    {ids::WhenNXRange, "When N > 1, xMax can not be less than xMin."},
    {ids::NoPoints, "Number of points can not be zero."},
    {ids::MinimumEmpty, "The minimum value input field is empty."},
    {ids::MaximumEmpty, "The maximum value input field is empty."},
    {ids::SaveFormula, "Do you want to save changes to formula \"%s\"?"},
    {ids::SaveSubroutine, "Do you want to save changes to subroutine \"%s\"?"},
    {ids::SaveFormulaAndOthers, "Do you want to save changes to formula \"%s\" and other modified programs?"},
    {ids::SaveSubroutineAndOthers, "Do you want to save changes to subroutine \"%s\" and other modified programs?"},
    {ids::ProgramInterrupted, "Execution of the program was interrupted at the highlighted line."},
    {ids::FormulaTitleWithId, "(%d,F%d)  %s"},
    {ids::CodeEditorOptions, "Code editor options (font size %d pt)..."},
    {ids::UpdateCurvesEntry, "Update curves"},
    {ids::DllListLine, "%d\t%s:  %s (%d), %s"},
    {ids::DllListLineUnbound, "%d\t%s (?\?\?):  %s (%d), %s"},
    {ids::DllHintNone,
     "*When the number of arguments is zero, then only the pointer to the error code will be passed "
     "to the function.\nC function prototype:   double func(long *ier)"},
    {ids::DllHintOneValue,
     "*A copy of the argument value will be passed to the function. C function prototype:\n  "
     "double func(long *ier, double arg)\nIn order to pass the argument address, enter -1 in "
     "the field \"Number of arguments\"."},
    {ids::DllHintOneAddress,
     "*The argument address will be passed to the function. C function prototype:\n  double "
     "func(long *ier, double *arg)\nIn order to pass a copy of the argument value, enter "
     "\"1\" in the field \"Number of arguments\"."},
    {ids::DllHintValues,
     "*Copies of argument values will be passed to the function. C function prototype:\n  double "
     "func(long *ier"},
    {ids::DllHintValuesEnd,
     ")\nIn order to pass addresses of arguments, insert the minus sign before the number of arguments."},
    {ids::DllHintAddresses,
     "*Argument addresses will be passed to the function. C function prototype:\n  double "
     "func(long *ier"},
    {ids::DllHintAddressesEnd,
     ")\nIn order to pass copies of argument values, enter the number of arguments without the minus sign."},
    {ids::ExponentChoice, "When < 1e-4  or  >= 1e%d"},
    {ids::FormalAddressSyntax, "Syntax error in specification of an address of a variable, array or function."},
    {ids::FormalTooManyDimensions, "Error: number of array dimensions is greater than 20."},
    {ids::FormalDimensionCharacters,
     "Syntax error in specification of the number of array dimensions: only commas, spaces and tabs are allowed "
     "between brackets '[' and ']'."},
    {ids::FormalMissingBracket,
     "Syntax error in specification of the number of array dimensions: missing right bracket ']'."},
    {ids::FormalArrayParenthesis,
     "Syntax error in specification of an address of an array: missing right parenthesis after the right bracket "
     "']'."},
    {ids::FormalFunctionSyntax, "Syntax error in specification of a function in the list of formal parameters."},
    {ids::FormalMismatched, "Error: mismatched parentheses."},
    {ids::FormalArgumentLoc,
     "In specification of arguments of a function, which is a formal parameter of another function, each left "
     "parenthesis '(' must be preceded by the identifier \"loc\"."},
    {ids::FormalArgumentDimensions,
     "Arrays that are arguments of a function, which is itself a formal parameter, can only have one or two "
     "dimensions."},
    {ids::FormalArgumentBracket,
     "The right bracket ']' used in specification of an array that is a formal parameter of a function must be "
     "followed by the right parenthesis ')'."},
    {ids::FormalTooManyArguments,
     "A function that is used as a formal parameter of another function can not have more than 3 arguments."},
    {ids::FormalNamedLikeSubroutine, "Error: the name of a formal parameter coincides with the subroutine name."},
    {ids::FormalDuplicate, "Error: duplicate name \"%s\" found in the list of formal parameters."},
    {ids::FormalTooManyParameters, "Error: a subroutine can not have more than 20 formal parameters."},
    {ids::FunctionNameSubject, "Function name "},
    {ids::ParameterNameSubject, "Parameter name "},
    {ids::PastedSubroutinesCoincide,
     "Names of some pasted subroutines coincide with the following identifiers of existing objects:"},
    {ids::DllExample, "An example of the function call:  %s("},
};

} // namespace

// Any function about to load one of these texts can call this first, so no start-up order has to
// be kept. A new text needs an identifier in program::ids and a row in the table, but no change
// here, because the whole array is passed without a separate count.
void RegisterProgramStrings()
{
    // Being static, the flag is shared by all calls; a local one would register the table anew
    // each time.
    static std::once_flag once;
    // When several threads arrive together, one registers and the others wait until it has
    // finished, so none returns before the texts are in place. If the registration throws, the
    // flag stays unset and the next call tries again.
    std::call_once(once, [] { platform::addBuiltInStrings(kProgramStrings); });
}

} // namespace program
