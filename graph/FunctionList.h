#pragma once
// The "Function list" dialog's content: the model's f(t) functions, its
// f(x,t) functions or the free curves of a graph, one row each with the
// reference that names it in programs.
#include <string>
#include <vector>

struct FunctionListContent {
    int kind = 0; // 0 or 1 model f(t) functions, 2 model f(x,t) functions, 3 free curves
    std::string caption;
    std::vector<std::string> rows; // "FT%d\t%s": the 1-based number and the name
};

// The list of kind `kind` over `names` (the functions' or curves' in order).
FunctionListContent FunctionListOf(int kind, const std::vector<std::string>& names);
// The reference to row `row` (0-based) of a list of kind `kind`: "FT1", "FX2", "FC3".
std::string FunctionReference(int kind, int row);
