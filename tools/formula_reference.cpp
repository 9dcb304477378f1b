// formula_reference: completes the formula language reference from the
// program's own name tables: its tables of system variables, built-in
// functions and built-in arrays are written anew in the program's order,
// with the argument count of each function. A built-in without an entry, or
// an entry that names none, is named and nothing is written (exit 1).
//
// usage: formula_reference SOURCE.md OUTPUT.md
#include "tools/FormulaReference.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: formula_reference SOURCE.md OUTPUT.md\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "formula_reference: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const reference::CompletedReference completed = reference::CompleteReference(source);
    for (const std::string& problem : completed.problems)
        std::fprintf(stderr, "formula_reference: %s: %s\n", argv[1], problem.c_str());
    if (!completed.problems.empty())
        return 1;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << completed.markdown;
    out.close();
    if (!out) {
        std::fprintf(stderr, "formula_reference: cannot write \"%s\"\n", argv[2]);
        return 1;
    }
    return 0;
}
