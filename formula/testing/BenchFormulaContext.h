/*
 * Answers the compiler's questions about a project from plain public members that a driver fills
 * in before it compiles. Global parameters are addressed by position, so the index of a name in
 * one vector is also the index of its value in the other. The value getters hand out pointers into
 * these vectors, so a vector that reallocates later leaves earlier pointers dangling. The kinds
 * with a count of zero answer their per-item queries with empty placeholders.
 */
#pragma once
// The project that the command-line drivers and benchmarks compile against:
// model functions by count, named global parameters, the system values, and
// no subroutines, library functions or user arrays.
#include "formula/FormulaContext.h"
#include "formula/Opcodes.h"

#include <string>
#include <vector>

class BenchFormulaContext : public formula::FormulaContext {
public:
    int ft = 0, fx = 0;
    std::vector<std::string> names;
    std::vector<double> globals; // one value per name
    std::vector<double> system = std::vector<double>(formula::kSystemVariableCount, 0.0);

    int ftTotal() const override { return ft; }
    int fxTotal() const override { return fx; }
    int globalParameterCount() const override { return static_cast<int>(names.size()); }
    std::string globalParameterName(int i) const override { return names[i]; }
    double* globalParameterValues() override { return globals.empty() ? nullptr : globals.data(); }
    double* systemValues() override { return system.data(); }
    int initialiserDimensionCount() const override { return 0; }
    std::string initialiserIndexNames() const override { return {}; }
    int subroutineCount() const override { return 0; }
    std::string subroutineName(int) const override { return {}; }
    formula::FUNCARGINFO subroutineArguments(int) const override { return {}; }
    bool subroutineHasErrors(int) const override { return false; }
    const formula::OPDATA* subroutineCode(int) const override { return nullptr; }
    int dllFunctionCount() const override { return 0; }
    std::string dllFunctionName(int) const override { return {}; }
    int dllArgumentCount(int) const override { return 0; }
    bool dllFunctionBound(int) const override { return false; }
    int userArrayCount() const override { return 0; }
    // With no user arrays the built-in ones start at index 0, so the index goes into the name
    // table without an offset and unchecked.
    std::string arrayName(int index) const override { return std::string(formula::kBuiltInArrayNames[index]); }
    int arrayDimensionCount(int) const override { return 1; }
};
