/*
 * Supplies the default wording of the compiler's errors and warnings: one constant table pairs
 * message ids with printf-style texts, and two functions give access to it. The first returns a
 * view of the table, the second hands the table to the platform's string store, at most once per
 * process. From then on the compiler works with ids alone: failCompile fetches a text through
 * platform::loadString, fills in its arguments with platform::formatText and throws the result as
 * a CompileError. These texts can therefore serve such a lookup only after registration has run.
 */
#include "formula/CompilerMessages.h"

#include <array>
#include <mutex>

namespace formula {

namespace {

// The ids are written as plain numbers, so nothing at compile time ties a row to its
// CompilerMessage enumerator: a new message needs both, with the same number. The placeholders fix
// the order and kind of the arguments a caller passes. With "f" and 2, row 2733 reads: wrong
// argument type (DLL function "f", argument No. 2). Similar rows can differ: 2793 takes a name, a
// number and a function, while 2794 takes the number first and then the function. Where a long
// text is split into two literals, the space before the break keeps the words apart.
constexpr platform::StringEntry kTexts[] = {
    {2373, "Error: \"if\" or \"while\" operator header is empty."},
    {2374, "Error: each right brace must be the last symbol of a line."},
    {2375, "Error: \"if\" or \"while\" operator header cannot contain the assignment operator."},
    {2376, "Error: the expression begins with an arithmetic or logical operator symbol."},
    {2377, "Error: the expression begins with a parenthesis."},
    {2378, "Error: the expression begins with the comma."},
    {2379, "Error: the expression ends with an arithmetic or logical operator symbol."},
    {2380, "Error: the expression ends with the comma."},
    {2381, "Error: mismatched parentheses."},
    {2382,
     "Incorrect usage of the comma (the comma can only be used to separate function arguments or array indices)."},
    {2383, "Incorrect usage of parentheses or of the comma."},
    {2384, "Error: the right parenthesis precedes the left parenthesis."},
    {2385, "Error: illegal character sequence before the assignment operator."},
    {2386, "Unknown function \"%s\""},
    {2387, "Incorrect usage of parentheses"},
    {2388, "Error: two assignment operators found in a single line."},
    {2389, "Error: a variable name missing before the assignment operator."},
    {2390, "Error: no arithmetic operators may be used before the assignment operator."},
    {2391, "Error: incorrect usage of the symbol '!'."},
    {2392, "Error: missing left parenthesis after the function name \"%s\""},
    {2393, "Error: numerical constants can not appear before the assignment operator."},
    {2394, "Error: the right parenthesis precedes a numerical constant."},
    {2395, "Incorrect syntax."},
    {2396,
     "Error: an illegal sequence of two binary operators, or an operator and a separator, or two separators found."},
    {2398, "Error: the right parenthesis precedes a function name."},
    {2399, "Error: the right parenthesis precedes the name of a variable \"%s\"."},
    {2400, "Unknown separator '%c'"},
    {2401, "Unknown identifier \"%c%s\""},
    {2402, "Unknown identifier \"%s\""},
    {2405, "Missing operands or function arguments."},
    {2406, "Error: incorrect usage of keywords \"if\" or \"while\" and \"else\"."},
    {2407, "Incorrect syntax or missing function arguments."},
    {2408, "Error: uninitialized variable \"%s\" used."},
    {2410, "Error: variable \"%s\" is used without first initializing variable \"%s\"."},
    {2415, "Too many operands or function arguments."},
    {2416, "Error: the identifier \"%s\" may not appear on the left-hand side of an assignment statement."},
    {2417,
     "Error: in this formula, the identifier \"%s\" can not appear on the left-hand side of an assignment statement."},
    {2418, "DLL function \"%s\" could not be loaded."},
    {2419,
     "Warning: the result may be undefined (some \"if\", \"else\" or \"while\" blocks are empty, or some \"else\" "
     "blocks are missing)."},
    {2420,
     "Warning: variable \"%s\" may be used before its value is set (see previous \"if\" or \"while\" operators)."},
    {2646, "Error: the right brace belonging to a higher-level \"if\" or \"while\" operator must be on the next line."},
    {2650, "There are errors in subroutine \"%s\"."},
    {2651, "Error: mismatched parentheses or brackets."},
    {2652, "Error: mismatched brackets."},
    {2653, "Error: missing left bracket after the array name \"%s\"."},
    {2654, "Unknown array \"%s\"."},
    {2655, "Error: the right parenthesis precedes an array name."},
    {2670, "Warning: formal parameter \"%s\" is not used."},
    {2671, "The subroutine code is empty."},
    {2698, "Error: empty string after the assignment operator."},
    {2730, "Error: a constant is used as an argument of function \"loc\"."},
    {2731, "Error: the read-only variable \"%s\" is used as an argument of function \"loc\"."},
    {2732, "Error: an expression is used as an argument of function \"loc\"."},
    {2733, "Error: wrong argument type (DLL function \"%s\", argument No. %d)."},
    {2735,
     "Error: the read-only variable \"%s\" is used as an argument of DLL function \"%s\", which only accepts adresses "
     "of variables."},
    {2736, "Error: wrong argument type (subroutine \"%s\", argument No. %d)."},
    {2737, "Error: a call to function \"%s\" has too few arguments."},
    {2738, "Error: a call to function \"%s\" has too many arguments."},
    {2739, "Error: a reference to array \"%s\" has too few indices."},
    {2740, "Error: a reference to array \"%s\" has too many indices."},
    {2746, "Error: wrong argument type (built-in function \"%s\", argument No. %d)."},
    {2750, "Error: location of the built-in function \"loc\" can not be used as an argument of another function."},
    {2765, "Error: interpolated f(x,t) functions are referenced, but \"t\" values are not the model time values."},
    {2767,
     "Error: in subroutines, the identifier \"%s\" can not appear on the left-hand side of an assignment statement."},
    {2779,
     "Error: an interpolated model function (e.g., \"FX1\", \"FT2\", etc.) is referenced, but there is no active graph "
     "window."},
    {2780, "Error: a system variable (e.g., \"t\", \"x\", etc.) is referenced, but there is no active graph window."},
    {2781, "Error: the built-in array \"%s\" is read-only."},
    {2782, "Error: the identifier \"%s\" of a built-in array can not appear before the assignment operator."},
    {2783, "The identifier \"%s\" of an array is used incorrectly."},
    {2784, "Error: the identifier \"%s\" of a built-in function can not appear before the assignment operator."},
    {2785,
     "Error: \"%s\" is a function identifier (a formal parameter) and it can not appear before the assignment "
     "operator."},
    {2786, "Error: the identifier \"%s\" of a subroutine can not appear before the assignment operator."},
    {2787, "Error: the identifier \"%s\" of a DLL function can not appear before the assignment operator."},
    {2788, "Error: the system variable \"%s\" is referenced, but there is no active graph window."},
    {2789, "Error: the system variable \"%s\" is used as an argument of function \"loc\"."},
    {2790, "Error: an attempt to pass the address of the system variable \"%s\" to DLL function \"%s\"."},
    {2793, "Error: the system variable \"%s\" is used as argument No. %d of function \"%s\"."},
    {2794, "Error: a read-only variable is used as argument No. %d of function \"%s\"."},
    {2795, "Error: a constant is used as argument No. %d of function \"%s\"."},
    {2796, "Error: an expression is used as argument No. %d of function \"%s\"."},
    {2810,
     "Error: the first character after function name \"%s\", which is used as argument of \"loc\", is not the right "
     "parenthesis."},
    {2905, "Error: wrong argument type (function \"%s\", argument No. %d)."},
    {2960, "Error: parentheses, brackets or function calls are nested too deeply (more than %d levels)."},
    {2961, "Error: the program is too long."},
};

} // namespace

// The span points straight into the constant table, which has static storage duration, so it stays
// valid for the whole run and callers may keep it without copying or freeing anything. Reading it
// does not depend on registerCompilerMessages having been called, and calling this function
// registers nothing.
std::span<const platform::StringEntry> compilerMessageTexts()
{
    // The array converts to a span that takes its length from the array type, so a row added to
    // the table is included without a count to update here.
    return kTexts;
}

// May be called from several threads and as often as convenient. The first call does the work,
// calls that arrive meanwhile wait until it has finished, and later ones return at once, so on
// return the texts have been handed over whichever thread did it.
void registerCompilerMessages()
{
    // Static, so that all calls share one flag; an automatic variable would be fresh on each call
    // and the table would be added again every time.
    static std::once_flag once;
    // The lambda needs no capture because the table is at namespace scope. If addBuiltInStrings
    // throws, the exception reaches the caller and the flag stays unset, so the next call tries
    // again. The table outlives the call, so the views passed on cannot dangle.
    std::call_once(once, [] { platform::addBuiltInStrings(kTexts); });
}

} // namespace formula
