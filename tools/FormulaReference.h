#pragma once
// The tables of the formula language reference that the program's own
// tables decide: its system variables, built-in functions and built-in
// arrays, and its messages. The reference describes each in a Markdown table
// whose header's first cell is "Variable", "Function" or "Array", one row per
// name (the name, or a call such as `jn(n, x)`, in backticks in the first
// cell), or "Message", one row per message as the program shows it (names
// and numbers filled in) with what to do in the second cell. A kind may have
// several tables. Completing the reference writes each table anew in the
// program's order, a function table with a column of the argument counts
// the program takes, and names every built-in or message without an entry,
// every entry that names none and every message entry that says nothing of
// what to do.
#include <string>
#include <vector>

namespace reference {

struct CompletedReference {
    std::string markdown;              // the reference with its tables written anew
    std::vector<std::string> problems; // empty when every name has exactly one entry that fits
};

CompletedReference CompleteReference(const std::string& source);

// The cells of a Markdown table row ("| a | `b \| c` |" gives "a", "`b | c`"),
// each without the blanks around it.
std::vector<std::string> TableCells(const std::string& row);

} // namespace reference
