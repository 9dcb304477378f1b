/*
 * Supplies the compiler with a project held in public vectors, and offers a helper that compiles
 * one text against it. Each getter reads its vector directly, so a change made by a test shows in
 * the next query, and indices are trusted to be in range. Arrays share one numbering: the user
 * arrays come first and the built-in ones follow, so adding a user array shifts the index of every
 * built-in one.
 */
#pragma once
// A small project for compiler tests: subroutines, library functions, user
// arrays and global parameters set up by the test.

#include "formula/Compiler.h"
#include "formula/FormulaContext.h"
#include "formula/Opcodes.h"

#include <string>
#include <vector>

namespace formula::testing {

struct FakeSubroutine {
    std::string name;
    FUNCARGINFO arguments;
    bool hasErrors = false;
    // Not owned: whoever compiles the subroutine sets it and must keep the code alive while the
    // context is in use. It stays null until then.
    const OPDATA* code = nullptr;
};

struct FakeDll {
    std::string name;
    int argumentCount = 0;
    bool bound = true;
};

struct FakeArray {
    std::string name;
    int dimensions = 1;
};

class FakeFormulaContext : public FormulaContext {
public:
    int ft = 2, fx = 2;
    std::vector<std::string> globals;
    // Must hold one value for each name in globals, in the same order; nothing here checks that
    // the lengths agree.
    std::vector<double> globalValues;
    std::vector<double> systemVariableValues = std::vector<double>(kSystemVariableCount, 0.0);
    int initialiserDimensions = 0;
    std::string indexNames;
    std::vector<FakeSubroutine> subroutines;
    std::vector<FakeDll> dlls;
    std::vector<FakeArray> userArrays;

    int ftTotal() const override { return ft; }
    int fxTotal() const override { return fx; }
    int globalParameterCount() const override { return static_cast<int>(globals.size()); }
    std::string globalParameterName(int i) const override { return globals[i]; }
    double* globalParameterValues() override { return globalValues.empty() ? nullptr : globalValues.data(); }
    double* systemValues() override { return systemVariableValues.data(); }
    int initialiserDimensionCount() const override { return initialiserDimensions; }
    std::string initialiserIndexNames() const override { return indexNames; }
    int subroutineCount() const override { return static_cast<int>(subroutines.size()); }
    std::string subroutineName(int i) const override { return subroutines[i].name; }
    FUNCARGINFO subroutineArguments(int i) const override { return subroutines[i].arguments; }
    bool subroutineHasErrors(int i) const override { return subroutines[i].hasErrors; }
    const OPDATA* subroutineCode(int i) const override { return subroutines[i].code; }
    int dllFunctionCount() const override { return static_cast<int>(dlls.size()); }
    std::string dllFunctionName(int i) const override { return dlls[i].name; }
    int dllArgumentCount(int i) const override { return dlls[i].argumentCount; }
    bool dllFunctionBound(int i) const override { return dlls[i].bound; }
    int userArrayCount() const override { return static_cast<int>(userArrays.size()); }
    std::string arrayName(int i) const override
    {
        // With two user arrays, index 1 is the second of them and index 3 is entry 1 of the
        // built-in table.
        return i < userArrayCount() ? userArrays[i].name : std::string(kBuiltInArrayNames[i - userArrayCount()]);
    }
    int arrayDimensionCount(int i) const override
    {
        if (i < userArrayCount())
            return userArrays[i].dimensions;
        // The built-in arrays that are not listed have two dimensions.
        switch (i - userArrayCount()) {
        case ArrXC:
        case ArrFC:
        case ArrXL:
        case ArrFX:
        case ArrXF:
        case ArrFA: return 3;
        case ArrTA:
        case ArrNFC:
        case ArrNF: return 1;
        default: return 2;
        }
    }

    // A subroutine with a formal list like "a, loc(b), c[,]" and its bytes.
    void addSubroutine(std::string name, std::string formalList, std::vector<std::uint8_t> bytes)
    {
        FakeSubroutine s;
        s.name = std::move(name);
        // The number of arguments comes from the bytes, not from the formal list, so the two must
        // be kept in step by the caller: "a, loc(r)" needs two bytes. The count must also fit the
        // signature table, which is filled without a check.
        s.arguments.count = static_cast<int>(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            s.arguments.signatures[i] = bytes[i];
        s.arguments.formalList = std::move(formalList);
        subroutines.push_back(std::move(s));
    }
};

// One compilation and its outcome.
struct CompileOutcome {
    int line = -1;
    EQDATA eq;
    OPDATA code;
};

// Lines given with "\n" are joined with CR LF, as the editor hands them over.
inline std::string withCrLf(std::string text)
{
    // Each line feed gains a carriage return, so "a\nb" becomes "a\r\nb". Text that already has CR
    // LF would end up with two carriage returns per line.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

enum class Target { CoordinateFormula, TimeFormula, Expression };

// Compiles one text as a formula or, with a subroutine index of 0 or more, as the body of that
// subroutine. Subroutines and expressions get no graph, whatever the target says for a subroutine.
// The graph is local and ends with the call.
inline CompileOutcome compile(FakeFormulaContext& context, const std::string& text,
                              Target target = Target::CoordinateFormula, int subroutine = -1)
{
    CompileOutcome outcome;
    FormulaGraph graph;
    graph.timeGraph = target == Target::TimeFormula;
    graph.freeCurveCount = 2;
    const FormulaGraph* g = (target == Target::Expression || subroutine >= 0) ? nullptr : &graph;
    outcome.line = CompileProgram(context, withCrLf(text), &outcome.eq, &outcome.code, g, subroutine, 0);
    return outcome;
}

} // namespace formula::testing
