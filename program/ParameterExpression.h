#pragma once
// The calculation of a global parameter's expression: the text compiles as
// a formula of one point and runs on the calculation worker, while the
// parameters the dialog shows (not applied yet) stand in for the stored
// global parameters, so that the expression sees the values the user sees.
#include "formula/EqData.h"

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

struct ExpressionOutcome {
    double value = 0.0;  // NaN after an error, or when only compiled
    bool failed = false; // refused or not compiled
    std::string message; // the compiler's error or warning, or the refusal
    // The code may have changed global parameters (it calls subroutines or
    // user library functions, or writes through an argument).
    bool mayChangeOthers = false;
};

class GlobalParameterCalculation {
public:
    // `recompileSubroutines` compiles every subroutine anew (their code binds
    // the global values by address); null when there are none to compile.
    GlobalParameterCalculation(FormulaProject& formulas, FormulaWorkspace& workspace,
                               std::function<void()> recompileSubroutines);
    ~GlobalParameterCalculation();
    GlobalParameterCalculation(const GlobalParameterCalculation&) = delete;
    GlobalParameterCalculation& operator=(const GlobalParameterCalculation&) = delete;

    // `rows` become the global parameters until End (or destruction).
    void Install(const std::vector<formula::PARMDATA>& rows);
    // The stored parameters come back.
    void End();
    // The values the installed parameters hold now.
    const std::vector<double>& installedValues() const;
    void SetInstalledValue(int index, double value);

    // Compiles `text` (and, unless `compileOnly`, calculates it) for the
    // parameter `name`.
    ExpressionOutcome Calculate(std::string_view text, const std::string& name, bool compileOnly);

private:
    FormulaProject& m_formulas;
    FormulaWorkspace& m_workspace;
    std::function<void()> m_recompileSubroutines;
    bool m_installed = false;
    struct Stored;
    std::unique_ptr<Stored> m_stored;
};

} // namespace program
