#pragma once
// Preparation of program text before translation: cutting into lines,
// rewriting signs, and making the arguments of the integrating and iterating
// built-ins yield instructions.

#include <string>
#include <string_view>
#include <vector>

namespace formula {

inline constexpr std::string_view kOperatorChars = "+-/*^=><&|";
inline constexpr std::string_view kNameStopChars = "+-/*^=><&|!,()[]";
inline constexpr std::string_view kBadNameChars = ".?;:{}\\'\"";

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isBlankText(std::string_view text);
std::string_view trimLeft(std::string_view text);
std::string_view trimText(std::string_view text);

// Lines end at a carriage return (a line feed right after it is skipped); a
// lone line feed does not end a line. The first "//" starts a comment.
std::vector<std::string> SplitProgramLines(std::string_view text);

// Rewrites signs so that every "+" and "-" is a binary operator: a sign at the
// start or after "=><&|,([" gets "0" before it; a sign after "*/^" is wrapped
// with its operand in "(0" and ")", a sign after "+-" with its operand and the
// powers that follow it ("3+-3^2" becomes "3+(0-3^2)").
void RewriteSigns(std::string& line);

// For Int ... Root2 written as in the name table, prepends "0+" to the
// arguments No. 1, 3 and 4 (1 and 3 for Inti, Inti2) that are a single operand.
void RewriteNestedArguments(std::string& line);

// The deepest nesting of parentheses and brackets in the text (a closing one
// without an open one does not count).
int NestingDepth(std::string_view text);

// Position of the parenthesis or bracket that closes the one at `open`, or npos.
size_t FindMatchingClose(std::string_view text, size_t open);

// True when the text is one operand that yields no instruction: a number, a
// name, or a group in parentheses.
bool IsSingleOperand(std::string_view text);

} // namespace formula
