/*
 * Compiles and runs the text of a parameter's expression while the dialog's unapplied rows stand
 * in for the stored parameters. Install swaps the rows in, Calculate compiles into scratch records
 * and lets Run hand them to the calculation worker, and End swaps the stored parameters back.
 * CalculateForRow and CalculateAllRows wrap their calculations in that pair, copy changed values
 * into the list before End and update the curves after it. One Install can serve a series of
 * calculations, which share the installed values.
 */
#include "program/ParameterExpression.h"

#include "core/FormulaData.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "formula/Compiler.h"
#include "formula/NumericRoutines.h"
#include "formula/Opcodes.h"
#include "formula/RuntimeErrors.h"
#include "platform/StringTable.h"
#include "program/ArrayStrings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace program {

// What Install set aside: the global parameters, or the local parameters of
// a subroutine (its records and its array of live values).
struct ParameterCalculation::Stored {
    // Install fills one group at most: the globals, or the three local members for a subroutine.
    // For a formula's rows both stay empty.
    GlobalParameters globals;
    int32_t localCount = 0;
    std::array<formula::PARMDATA, formula::kMaxLocalParameters> locals{};
    formula::LocalValues localValues;
};

bool ContainsAssignment(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=')
            continue;
        // The pair is tested first and skipped whole; otherwise its second "=" would pass for an
        // assignment. "a==b" and "a<=b" give false, "a=b" gives true.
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

std::string ExpressionOutcome::statusText() const
{
    // The message of a successful compile can only be a warning, so it gives way to a run-time
    // error.
    if (failed || runtimeError.empty())
        return message;
    return runtimeError;
}

namespace {

bool SameValue(double a, double b)
{
    // NaN compares unequal to itself, so without the second test a row that stays NaN would count
    // as changed at each calculation.
    return a == b || (std::isnan(a) && std::isnan(b));
}

ExpressionChanges ChangesOf(const formula::OPDATA& code, bool servesProgram)
{
    ExpressionChanges changes;
    // Arrays are settled before the early return, because the code can write them without any
    // call.
    changes.arrays = code.writesArrays || (code.usesUserArrays && code.callsDll);
    if (!code.callsSubroutines && !code.callsDll && !code.writesByReference)
        return changes;
    // Passing a parameter's address uses it.
    const bool usesGlobals = code.usesGlobals || code.passesGlobalLoc;
    const bool usesLocals = code.usesLocals || code.passesLocalLoc;
    // A library call counts as changing every kind of parameter the code uses, as its effects
    // cannot be seen here. Without such a call, a passed address counts only together with a write
    // by reference.
    changes.globals =
        code.writesGlobals || (usesGlobals && (code.callsDll || (code.passesGlobalLoc && code.writesByReference)));
    changes.locals = servesProgram && usesLocals && (code.callsDll || (code.passesLocalLoc && code.writesByReference));
    return changes;
}

void SetLocals(formula::EQDATA& record, const std::vector<formula::PARMDATA>& rows)
{
    // Rows beyond the maximum are dropped, and slots beyond the count are reset so that no earlier
    // parameter remains in them.
    record.localCount = std::min(static_cast<int>(rows.size()), formula::kMaxLocalParameters);
    for (int i = 0; i < formula::kMaxLocalParameters; ++i)
        record.locals[static_cast<size_t>(i)] =
            i < record.localCount ? rows[static_cast<size_t>(i)] : formula::PARMDATA{};
}

} // namespace

// Local mode needs both a record and code in the scope; lacking either, the rows are handled as
// global parameters even if `locals` is true.
ParameterCalculation::ParameterCalculation(FormulaProject& formulas, FormulaWorkspace& workspace, Hooks hooks,
                                           bool locals, ExpressionScope scope)
    : m_formulas(formulas)
    , m_workspace(workspace)
    , m_hooks(std::move(hooks))
    , m_locals(locals && scope.record && scope.code)
    , m_scope(std::move(scope))
{
}

ParameterCalculation::~ParameterCalculation()
{
    // Covers callers that leave without End, for example by an exception.
    End();
}

void ParameterCalculation::ForgetGraph()
{
    // Only the graph's part of the scope returns to its defaults; record and code stay, so
    // servesProgram gives the same answer as before.
    m_scope.graph = nullptr;
    m_scope.graphNumber = -1;
    m_scope.graphTitle.clear();
    m_scope.time = 0.0;
    m_scope.timeIndex = -1;
}

void ParameterCalculation::updateCurves(const ExpressionChanges& changes) const
{
    // An empty std::function throws when called, so the hook is tested as well.
    if ((changes.arrays || changes.globals || changes.locals) && m_hooks.updateCurves)
        m_hooks.updateCurves(changes);
}

void ParameterCalculation::Install(const std::vector<formula::PARMDATA>& rows)
{
    // A second Install without this would set aside the installed rows as if they were the stored
    // ones, and the real ones would be lost.
    End();
    m_rows = rows;
    m_liveLocals.clear();
    for (const formula::PARMDATA& row : rows)
        m_liveLocals.push_back(row.value);
    m_installed = true;
    m_stored = std::make_unique<Stored>();
    if (m_locals) {
        // A formula's rows reach its expressions through each calculation's
        // own copy; a subroutine's take its place in the store, where calls
        // of it read them.
        if (m_scope.subroutine < 0)
            return;
        m_stored->localCount = m_scope.record->localCount;
        m_stored->locals = m_scope.record->locals;
        m_stored->localValues = m_scope.code->localValues;
        // The record is filled first, since the live values are built from it.
        SetLocals(*m_scope.record, rows);
        m_scope.code->localValues = formula::LocalValues::Of(*m_scope.record);
    } else {
        GlobalParameters& live = m_workspace.globalParameters();
        // Moving keeps the storage of the arrays, so addresses into them hold again once End moves
        // them back.
        m_stored->globals = std::move(live);
        // A moved-from object has no dependable contents, so a fresh one takes its place before
        // the rows go in.
        live = GlobalParameters{};
        live.parameters = rows;
        live.values = m_liveLocals;
        live.count = static_cast<int32_t>(rows.size());
    }
    // Subroutine code binds parameter values by address, so it is compiled anew once the installed
    // values are in place.
    if (m_hooks.recompileSubroutines)
        m_hooks.recompileSubroutines();
}

void ParameterCalculation::End()
{
    if (!m_installed)
        return;
    // Cleared before the hooks run, so a call of End from within one returns at the test above.
    m_installed = false;
    // The stored arrays go back whole, so code keeps its addresses valid.
    if (m_locals) {
        if (m_scope.subroutine >= 0) {
            m_scope.record->localCount = m_stored->localCount;
            m_scope.record->locals = m_stored->locals;
            m_scope.code->localValues = m_stored->localValues;
        }
    } else {
        m_workspace.globalParameters() = std::move(m_stored->globals);
    }
    m_stored.reset();
    if (m_hooks.refreshProgramDocuments)
        m_hooks.refreshProgramDocuments();
    // The condition mirrors the early return in Install: a formula's rows never entered the store,
    // so no subroutine was compiled against them.
    if (m_hooks.recompileSubroutines && !(m_locals && m_scope.subroutine < 0))
        m_hooks.recompileSubroutines();
}

std::vector<double> ParameterCalculation::installedValues() const
{
    // Local values come back from the scratch code into m_liveLocals, while global ones are
    // written directly in the workspace.
    if (m_locals)
        return m_liveLocals;
    return m_workspace.globalParameters().values;
}

void ParameterCalculation::SetInstalledValue(int index, double value)
{
    if (index < 0)
        return;
    const auto at = static_cast<size_t>(index);
    if (!m_locals) {
        std::vector<double>& values = m_workspace.globalParameters().values;
        if (at < values.size())
            values[at] = value;
        return;
    }
    // The row, its live value and a subroutine's stored value change together, so that later
    // expressions and calls of the subroutine read the same number.
    if (at < m_rows.size())
        m_rows[at].value = value;
    if (at < m_liveLocals.size())
        m_liveLocals[at] = value;
    if (m_installed && m_scope.subroutine >= 0 && index < m_scope.code->localValues.count())
        m_scope.code->localValues[index] = value;
}

void ParameterCalculation::PrepareScratch(formula::EQDATA& eq, formula::OPDATA& code) const
{
    // Without a program the scratch records stay empty, and the expression has no local parameters
    // to see.
    if (!servesProgram())
        return;
    if (m_locals) {
        // The expression sees the rows as the dialog shows them.
        SetLocals(eq,
                  m_installed
                      ? m_rows
                      : std::vector<formula::PARMDATA>(m_scope.record->locals.begin(),
                                                       m_scope.record->locals.begin() + m_scope.record->localCount));
        // m_rows does not follow what calculations leave behind, so the live values go over it. If
        // b was installed as 2 and an earlier expression set it to 5 through a subroutine, the
        // next one sees 5.
        if (m_installed)
            for (size_t i = 0; i < m_liveLocals.size() && i < formula::kMaxLocalParameters; ++i)
                eq.locals[i].value = m_liveLocals[i];
        code.localValues = formula::LocalValues::Of(eq);
        return;
    }
    // The program's local parameters are visible with their live values.
    eq = *m_scope.record;
    code.localValues = m_scope.code->localValues;
}

ExpressionOutcome ParameterCalculation::Calculate(std::string_view text, const std::string& name, bool compileOnly)
{
    ExpressionOutcome outcome;
    // Stays in place until Run returns, so refused, uncompiled and compile-only outcomes all carry
    // NaN.
    outcome.value = formula::kNotANumber;
    if (ContainsAssignment(text)) {
        outcome.failed = true;
        RegisterArrayStrings();
        outcome.message = platform::loadString(array_ids::AssignmentInExpression);
        return outcome;
    }
    formula::EQDATA eq;
    formula::OPDATA code;
    PrepareScratch(eq, code);
    eq.name = name.substr(0, formula::kMaxMessageLength);
    // The scratch record may be a copy of the program's, old error included; left in place, that
    // error could be taken for this expression's in the test after compiling.
    eq.errorFlag = 0;
    eq.message.clear();
    // An independent set of one value.
    eq.ownPointCount = -100;
    eq.xDatasetLink = 1;
    eq.modelLink = 0;
    // Read from the program's own code, because the scratch code has separate values. The slot
    // count guards the index.
    const double programX = servesProgram() && m_scope.code->values && m_scope.code->nSlots > formula::SysX
        ? m_scope.code->values[formula::SysX]
        : 0.0;
    formula::CompileProgram(m_formulas, std::string(text), &eq, &code, m_scope.graph, -1, 0);
    outcome.message = eq.message;
    if (eq.errorFlag != 0) {
        outcome.failed = true;
        return outcome;
    }
    outcome.mayChangeOthers = code.callsSubroutines || code.callsDll || code.writesByReference;
    outcome.changes = ChangesOf(code, servesProgram());
    if (compileOnly)
        return outcome;
    outcome.value = Run(eq, code, programX);
    outcome.runtimeError = formula::RuntimeErrorText(code, -1, m_formulas);
    // Local parameters were changed in the scratch code, which ends with this call, so their
    // values are saved here for installedValues and the next PrepareScratch.
    if (m_locals && outcome.mayChangeOthers)
        for (size_t i = 0; i < m_liveLocals.size() && static_cast<int>(i) < code.localValues.count(); ++i)
            m_liveLocals[i] = code.localValues[static_cast<int>(i)];
    return outcome;
}

double ParameterCalculation::Run(formula::EQDATA& eq, formula::OPDATA& code, double programX)
{
    m_workspace.subroutines().resetRunStates = 1;
    double* system = m_formulas.systemValues();
    for (int variable : {formula::SysIDat, formula::SysNDat, formula::SysIXpoint, formula::SysIBase, formula::SysIER,
                         formula::SysAbsErr, formula::SysNEval, formula::SysNLSF, formula::SysCurForm})
        system[variable] = 0;
    for (int variable : {formula::SysIPoint, formula::SysNPoints, formula::SysIStart, formula::SysIEnd})
        system[variable] = 1;
    system[formula::SysNTimes] = m_formulas.storedTimeCount();
    // Graph 0 becomes 1, which leaves 0 for no graph.
    system[formula::SysCurGraph] = m_scope.graph ? m_scope.graphNumber + 1 : 0;

    formula::CALCCONTEXT& request = m_formulas.calcRequest();
    // The request is shared through m_formulas, so it starts from defaults and keeps nothing of an
    // earlier calculation.
    request = formula::CALCCONTEXT{};
    if (m_scope.graph && m_scope.graph->timeGraph) {
        request.x = request.t = m_scope.time;
        system[formula::SysITime] = 0;
    } else if (m_scope.graph) {
        request.x = servesProgram() ? programX : 0.0;
        // The stored time index is passed on only if the code uses it: index 3 then gives a system
        // value of 4, and otherwise -1 gives 0.
        request.timeIndex = code.usesFx || code.usesT ? m_scope.timeIndex : -1;
        request.t = m_scope.time;
        system[formula::SysITime] = request.timeIndex + 1;
    } else {
        system[formula::SysITime] = 0;
    }
    request.pGraph = m_scope.graph;
    request.formulaIndex = m_scope.formula;
    request.graphNumber = m_scope.graphNumber;
    request.graphTitle = m_scope.graphTitle;
    request.pEqData = &eq;
    request.pCode = &code;
    // Waiting for the result is what allows the request to point to eq and code, which are local
    // to Calculate.
    const double value = m_formulas.RunCalculationAndWait();
    // Those pointers would dangle once Calculate returns, so they are cleared.
    request = formula::CALCCONTEXT{};
    return value;
}

namespace {

// The rows other than `except` take the values the calculation left in the
// installed parameters; true when any changed.
bool TakeInstalledValues(ParameterList& list, const ParameterCalculation& calculation, int except)
{
    const std::vector<double> live = calculation.installedValues();
    bool changed = false;
    for (int i = 0; i < list.count() && i < static_cast<int>(live.size()); ++i) {
        // The row being calculated is left out, because the caller writes the expression's result
        // there.
        if (i == except || SameValue(live[static_cast<size_t>(i)], list.row(i).value))
            continue;
        list.SetValue(i, live[static_cast<size_t>(i)]);
        changed = true;
    }
    return changed;
}

// Changes of the list's own kind of parameters wait for Apply; the others
// reach the curves now.
void UpdateOtherCurves(ExpressionChanges changes, ParameterCalculation& calculation)
{
    if (calculation.locals())
        changes.locals = false;
    else
        changes.globals = false;
    calculation.updateCurves(changes);
}

} // namespace

ExpressionOutcome CalculateForRow(ParameterList& list, int except, std::string_view text, const std::string& name,
                                  bool compileOnly, ParameterCalculation& calculation, bool& otherRowsChanged)
{
    calculation.Install(list.rows());
    const ExpressionOutcome outcome = calculation.Calculate(text, name, compileOnly);
    // The values must be taken before End, which puts the stored parameters back in their place.
    otherRowsChanged = !compileOnly && outcome.mayChangeOthers && TakeInstalledValues(list, calculation, except);
    calculation.End();
    // The curves follow End, so they are computed from the stored parameters and not from the
    // dialog's rows.
    if (!compileOnly)
        UpdateOtherCurves(outcome.changes, calculation);
    return outcome;
}

bool CalculateRow(ParameterList& list, int row, ParameterCalculation& calculation)
{
    if (row < 0 || row >= list.count() || IsBlankExpression(list.row(row).expression))
        return false;
    // A copy keeps the old value and the texts unchanged while the call writes into the list.
    const formula::PARMDATA calculated = list.row(row);
    bool changed = false;
    const ExpressionOutcome outcome =
        CalculateForRow(list, row, calculated.expression, calculated.name, false, calculation, changed);
    // A failed expression puts NaN into the row: a value of 2 changes to NaN and gives true, and a
    // second failure finds NaN again and adds no change.
    if (!SameValue(outcome.value, calculated.value)) {
        list.SetValue(row, outcome.value);
        changed = true;
    }
    return changed;
}

bool CalculateAllRows(ParameterList& list, ParameterCalculation& calculation)
{
    const std::vector<formula::PARMDATA> before = list.rows();
    // An empty list also ends here, without installing anything.
    if (std::all_of(before.begin(), before.end(),
                    [](const formula::PARMDATA& row) { return IsBlankExpression(row.expression); }))
        return false;
    calculation.Install(before);
    ExpressionChanges changes;
    for (int i = 0; i < list.count(); ++i) {
        const formula::PARMDATA& row = list.row(i);
        if (IsBlankExpression(row.expression))
            continue;
        const ExpressionOutcome outcome = calculation.Calculate(row.expression, row.name, false);
        if (outcome.mayChangeOthers)
            TakeInstalledValues(list, calculation, i);
        list.SetValue(i, outcome.value);
        // Later rows read the installed values and not the list. With a = "2" and b = "a*3", b
        // becomes 6 in the same pass; without this step it would use the old a.
        calculation.SetInstalledValue(i, outcome.value);
        // The changes are merged so that the curves are computed once, after the last row.
        changes.arrays = changes.arrays || outcome.changes.arrays;
        changes.globals = changes.globals || outcome.changes.globals;
        changes.locals = changes.locals || outcome.changes.locals;
    }
    calculation.End();
    UpdateOtherCurves(changes, calculation);
    // Comparing with the values at the start means a row that changed and came back to its old
    // value does not count.
    bool changed = false;
    for (int i = 0; i < list.count(); ++i)
        changed = changed || !SameValue(before[static_cast<size_t>(i)].value, list.row(i).value);
    return changed;
}

} // namespace program
