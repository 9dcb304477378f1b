#pragma once
// The calculation of a parameter's expression: the text compiles as a formula
// of one point in the context of the dialog that shows the parameter (the
// active graph for the global parameters of the main menu; the program and
// its graph for the parameters of a program window) and runs on the
// calculation worker, while the parameters the dialog shows (not applied
// yet) stand in for the stored ones, so that the expression sees the values
// the user sees. Every way out puts the stored parameters back.
#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/LocalValues.h"
#include "formula/OpData.h"
#include "program/ParameterList.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FormulaProject;
class FormulaWorkspace;

namespace program {

// An "=" that is no comparison ("==", "<=", ">=", "!=").
bool ContainsAssignment(std::string_view text);

// Where an expression is calculated.
struct ExpressionScope {
    // The graph it sees: the program's, else the active graph; null for none.
    const formula::FormulaGraph* graph = nullptr;
    int graphNumber = -1; // 0-based; curGraph is this + 1
    std::string graphTitle;
    double time = 0.0; // the graph's current time and stored time index
    int timeIndex = -1;
    // The program whose window asked (its parameters are visible): its
    // stored record and code, and which program it is. Without a record the
    // dialog serves no program.
    formula::EQDATA* record = nullptr;
    formula::OPDATA* code = nullptr;
    int formula = -1;    // a formula of the graph
    int subroutine = -1; // else a subroutine
};

// What a calculation may have changed besides its own value (only known when
// the expression compiled): user arrays, global parameters, and the local
// parameters of the dialog's program.
struct ExpressionChanges {
    bool arrays = false;
    bool globals = false;
    bool locals = false;
};

struct ExpressionOutcome {
    double value = 0.0;  // NaN after an error, or when only compiled
    bool failed = false; // refused or not compiled
    std::string message; // the compiler's error or warning, or the refusal
    // The first run-time error of the run, empty for none.
    std::string runtimeError;
    // The code may have changed other parameters (it calls subroutines or
    // user library functions, or writes through an argument).
    bool mayChangeOthers = false;
    ExpressionChanges changes;

    // What the editing dialog shows: the compile error, else the run-time
    // error, else the compiler's warning.
    std::string statusText() const;
};

class ParameterCalculation {
public:
    struct Hooks {
        // Compiles every subroutine anew (their code binds parameter values
        // by address).
        std::function<void()> recompileSubroutines;
        // The open program windows take the stored error states.
        std::function<void()> refreshProgramDocuments;
        // The curves that read what a calculation changed are computed anew.
        std::function<void(const ExpressionChanges& changes)> updateCurves;
    };

    // `locals`: the rows are the local parameters of the scope's program,
    // else the global parameters.
    ParameterCalculation(FormulaProject& formulas, FormulaWorkspace& workspace, Hooks hooks, bool locals,
                         ExpressionScope scope);
    ~ParameterCalculation();
    ParameterCalculation(const ParameterCalculation&) = delete;
    ParameterCalculation& operator=(const ParameterCalculation&) = delete;

    bool locals() const { return m_locals; }
    // The scope's graph went (closed while the dialog stays open): the
    // calculations go on as without a graph.
    void ForgetGraph();
    // The dialog serves a program (its local parameters are visible).
    bool servesProgram() const { return m_scope.record != nullptr; }
    void updateCurves(const ExpressionChanges& changes) const;

    // `rows` become the parameters until End (or destruction).
    void Install(const std::vector<formula::PARMDATA>& rows);
    // The stored parameters come back.
    void End();
    // The values the installed parameters hold now.
    std::vector<double> installedValues() const;
    void SetInstalledValue(int index, double value);

    // Compiles `text` (and, unless `compileOnly`, calculates it) for the
    // parameter `name`.
    ExpressionOutcome Calculate(std::string_view text, const std::string& name, bool compileOnly);

private:
    void PrepareScratch(formula::EQDATA& eq, formula::OPDATA& code) const;
    double Run(formula::EQDATA& eq, formula::OPDATA& code, double programX);

    FormulaProject& m_formulas;
    FormulaWorkspace& m_workspace;
    Hooks m_hooks;
    bool m_locals;
    ExpressionScope m_scope;
    bool m_installed = false;
    // The installed rows and, for local parameters, the values the last
    // calculation left in its own copy of them.
    std::vector<formula::PARMDATA> m_rows;
    std::vector<double> m_liveLocals;
    struct Stored;
    std::unique_ptr<Stored> m_stored;
};

// "Calculate" of row `row` and "Calculate All" (every row with an
// expression, in list order; later rows see the values of earlier ones): values a calculation changed come into the
// rows (changes of the list's own kind of parameters wait for Apply); the curves that read other changes are computed
// at once. True when a row changed.
bool CalculateRow(ParameterList& list, int row, ParameterCalculation& calculation);
// The editing dialog's calculation of `text` for the parameter `name`, with
// `list` installed: as "Calculate", where `otherRowsChanged` tells whether
// rows other than `except` took values the calculation left.
ExpressionOutcome CalculateForRow(ParameterList& list, int except, std::string_view text, const std::string& name,
                                  bool compileOnly, ParameterCalculation& calculation, bool& otherRowsChanged);
bool CalculateAllRows(ParameterList& list, ParameterCalculation& calculation);

} // namespace program
