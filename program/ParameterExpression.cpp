#include "program/ParameterExpression.h"

#include "core/FormulaData.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "formula/Compiler.h"
#include "formula/NumericRoutines.h"
#include "formula/Opcodes.h"

#include <utility>

namespace program {

struct GlobalParameterCalculation::Stored {
    GlobalParameters parameters;
};

bool ContainsAssignment(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '=') {
            ++i; // "==" as a pair
            continue;
        }
        if (i > 0 && (text[i - 1] == '<' || text[i - 1] == '>' || text[i - 1] == '!'))
            continue;
        return true;
    }
    return false;
}

GlobalParameterCalculation::GlobalParameterCalculation(FormulaProject& formulas, FormulaWorkspace& workspace,
                                                       std::function<void()> recompileSubroutines)
    : m_formulas(formulas)
    , m_workspace(workspace)
    , m_recompileSubroutines(std::move(recompileSubroutines))
{
}

GlobalParameterCalculation::~GlobalParameterCalculation()
{
    End();
}

void GlobalParameterCalculation::Install(const std::vector<formula::PARMDATA>& rows)
{
    End();
    m_stored = std::make_unique<Stored>();
    GlobalParameters& live = m_workspace.globalParameters();
    m_stored->parameters = std::move(live);
    live = GlobalParameters{};
    live.parameters = rows;
    for (const formula::PARMDATA& row : rows)
        live.values.push_back(row.value);
    live.count = static_cast<int32_t>(rows.size());
    m_installed = true;
    if (m_recompileSubroutines)
        m_recompileSubroutines();
}

void GlobalParameterCalculation::End()
{
    if (!m_installed)
        return;
    // The stored array goes back whole, so code keeps its addresses valid.
    m_workspace.globalParameters() = std::move(m_stored->parameters);
    m_stored.reset();
    m_installed = false;
    if (m_recompileSubroutines)
        m_recompileSubroutines();
}

const std::vector<double>& GlobalParameterCalculation::installedValues() const
{
    return m_workspace.globalParameters().values;
}

void GlobalParameterCalculation::SetInstalledValue(int index, double value)
{
    std::vector<double>& values = m_workspace.globalParameters().values;
    if (index >= 0 && static_cast<size_t>(index) < values.size())
        values[static_cast<size_t>(index)] = value;
}

ExpressionOutcome GlobalParameterCalculation::Calculate(std::string_view text, const std::string& name,
                                                        bool compileOnly)
{
    ExpressionOutcome outcome;
    outcome.value = formula::kNotANumber;
    if (ContainsAssignment(text)) {
        outcome.failed = true;
        outcome.message = "Error: an expression can not contain the assignment operator.";
        return outcome;
    }
    formula::EQDATA eq;
    eq.name = name.substr(0, formula::kMaxMessageLength);
    formula::OPDATA code;
    formula::CompileProgram(m_formulas, std::string(text), &eq, &code, nullptr, -1, 0);
    outcome.message = eq.message;
    if (eq.errorFlag != 0) {
        outcome.failed = true;
        return outcome;
    }
    outcome.mayChangeOthers = code.callsSubroutines || code.callsDll || code.writesByReference;
    if (compileOnly)
        return outcome;

    double* system = m_formulas.systemValues();
    for (int variable : {formula::SysIDat, formula::SysNDat, formula::SysIXpoint, formula::SysIBase, formula::SysIER,
                         formula::SysAbsErr, formula::SysNEval, formula::SysNLSF, formula::SysCurForm,
                         formula::SysCurGraph, formula::SysITime})
        system[variable] = 0;
    for (int variable : {formula::SysIPoint, formula::SysNPoints, formula::SysIStart, formula::SysIEnd})
        system[variable] = 1;
    formula::CALCCONTEXT& request = m_formulas.calcRequest();
    request = formula::CALCCONTEXT{};
    request.pEqData = &eq;
    request.pCode = &code;
    outcome.value = m_formulas.RunCalculationAndWait();
    request = formula::CALCCONTEXT{};
    return outcome;
}

} // namespace program
