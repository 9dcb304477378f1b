/*
 * Gives each compiler message a symbolic id and declares access to the matching default texts.
 * Code that raises a message names an enumerator, and its number is the key under which the text
 * is looked up, so wording and language can change without touching that code. The texts must be
 * registered before such a lookup can find them.
 */
#pragma once
// The error and warning messages of the formula compiler, by string id. The
// English texts are registered as built-in strings; a language table may
// replace them.

#include <cstdint>
#include <span>

#include "platform/StringTable.h"

namespace formula {

// Unscoped with a fixed underlying type, so an enumerator passes without a cast as the
// std::uint32_t id of failCompile. Values are explicit because they are lookup keys: renumbering
// one would detach it from its text. The numbers have gaps, so they cannot serve as array indices.
// The Warn prefix marks the ids whose texts begin with "Warning:".
enum CompilerMessage : std::uint32_t {
    MsgHeaderEmpty = 2373,
    MsgBraceNotLast = 2374,
    MsgAssignmentInHeader = 2375,
    MsgBeginsWithOperator = 2376,
    MsgBeginsWithParenthesis = 2377,
    MsgBeginsWithComma = 2378,
    MsgEndsWithOperator = 2379,
    MsgEndsWithComma = 2380,
    MsgMismatchedParentheses = 2381,
    MsgCommaUsage = 2382,
    MsgParenthesesOrComma = 2383,
    MsgCloseBeforeOpen = 2384,
    MsgIllegalBeforeAssignment = 2385,
    MsgUnknownFunction = 2386,
    MsgParenthesesUsage = 2387,
    MsgTwoAssignments = 2388,
    MsgNameMissingBeforeAssignment = 2389,
    MsgOperatorBeforeAssignment = 2390,
    MsgExclamationUsage = 2391,
    MsgMissingParenthesisAfterFunction = 2392,
    MsgConstantBeforeAssignment = 2393,
    MsgCloseBeforeConstant = 2394,
    MsgIncorrectSyntax = 2395,
    MsgTwoOperators = 2396,
    MsgCloseBeforeFunction = 2398,
    MsgCloseBeforeVariable = 2399,
    MsgUnknownSeparator = 2400,
    // Takes a character and then a string, printed without a gap between them.
    MsgUnknownGluedIdentifier = 2401,
    MsgUnknownIdentifier = 2402,
    MsgMissingOperands = 2405,
    MsgKeywordUsage = 2406,
    MsgSyntaxOrMissingArguments = 2407,
    MsgUninitializedVariable = 2408,
    // Takes two names: the variable that is used, then the one that had to be initialized first.
    MsgUsedBeforeX = 2410,
    MsgTooManyOperands = 2415,
    MsgNotAssignable = 2416,
    MsgNotAssignableInFormula = 2417,
    MsgDllNotLoaded = 2418,
    WarnResultMayBeUndefined = 2419,
    WarnMayBeUsedBeforeSet = 2420,
    MsgBraceOfHigherLevel = 2646,
    MsgErrorsInSubroutine = 2650,
    MsgMismatchedParenthesesOrBrackets = 2651,
    MsgMismatchedBrackets = 2652,
    MsgMissingBracketAfterArray = 2653,
    MsgUnknownArray = 2654,
    MsgCloseBeforeArray = 2655,
    WarnFormalNotUsed = 2670,
    MsgSubroutineEmpty = 2671,
    MsgEmptyAfterAssignment = 2698,
    MsgLocOfConstant = 2730,
    MsgLocOfReadOnly = 2731,
    MsgLocOfExpression = 2732,
    MsgDllArgumentType = 2733,
    MsgDllReadOnlyArgument = 2735,
    MsgSubroutineArgumentType = 2736,
    MsgTooFewArguments = 2737,
    MsgTooManyArguments = 2738,
    MsgTooFewIndices = 2739,
    MsgTooManyIndices = 2740,
    MsgBuiltInArgumentType = 2746,
    MsgLocPassedOn = 2750,
    MsgFxNotModelTimes = 2765,
    MsgNotAssignableInSubroutine = 2767,
    MsgModelFunctionWithoutGraph = 2779,
    MsgSystemVariableWithoutGraph = 2780,
    MsgBuiltInArrayReadOnly = 2781,
    MsgBuiltInArrayBeforeAssignment = 2782,
    MsgArrayUsedIncorrectly = 2783,
    MsgBuiltInFunctionBeforeAssignment = 2784,
    MsgFormalFunctionBeforeAssignment = 2785,
    MsgSubroutineBeforeAssignment = 2786,
    MsgDllFunctionBeforeAssignment = 2787,
    MsgNamedSystemVariableWithoutGraph = 2788,
    MsgLocOfSystemVariable = 2789,
    MsgDllSystemVariableAddress = 2790,
    MsgSystemVariableAsArgument = 2793,
    // Unlike the system variable message above, this one takes no variable name: the argument
    // number comes first, then the function.
    MsgReadOnlyAsArgument = 2794,
    MsgConstantAsArgument = 2795,
    MsgExpressionAsArgument = 2796,
    MsgLocFunctionNotClosed = 2810,
    MsgFormalFunctionArgumentType = 2905,
    MsgNestingTooDeep = 2960,
    // Raised by CompilerState when a counter is full, for example at 32767 segments or x blocks,
    // before the 16-bit count could wrap.
    MsgProgramTooLong = 2961,
};

// The English texts of all compiler messages.
std::span<const platform::StringEntry> compilerMessageTexts();
// Registers them once as built-in strings (idempotent).
void registerCompilerMessages();

} // namespace formula
