/*
 * Answers the curve updates' questions by forwarding them to the formula project, the workspace,
 * the model host, the settings and the open program documents. It keeps references and a plain
 * pointer to these, so they must outlive its use of them. Its own work is keeping the dependency
 * tables current and recompiling the subroutines until their errors settle.
 */
#include "core/WorkspaceCurveProject.h"

#include "core/AppSettings.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "formula/Compiler.h"

#include <mutex>

WorkspaceCurveProject::WorkspaceCurveProject(FormulaProject& formulas, FormulaWorkspace& workspace, ModelHost& host,
                                             const AppSettings& settings)
    : m_formulas(formulas)
    , m_workspace(workspace)
    , m_host(host)
    , m_settings(settings)
{
    // The callbacks capture this object and look values up when called, unlike the counts, which
    // dependencyTables() copies.
    m_tables.subroutineCode = [this](int s) { return m_formulas.subroutineCode(s); };
    m_tables.ftRecord = [this](int ft) {
        // An index outside the current total gives -1 instead of reading past the model's record
        // table.
        return ft >= 0 && ft < m_formulas.ftTotal() ? m_host.store().curveIds().ftRecord[ft] : -1;
    };
    m_tables.fxRecord = [this](int fx) {
        return fx >= 0 && fx < m_formulas.fxTotal() ? m_host.store().curveIds().fxRecord[fx] : -1;
    };
}

// Refreshes the counts on each call and returns the member itself, so a reference kept from an
// earlier call sees the new counts too. Call it again after subroutines, arrays or the model
// change.
const formula::DependencyTables& WorkspaceCurveProject::dependencyTables()
{
    m_tables.subroutineCount = m_formulas.subroutineCount();
    m_tables.userArrayCount = m_formulas.userArrayCount();
    m_tables.ftTotal = m_formulas.ftTotal();
    m_tables.fxTotal = m_formulas.fxTotal();
    m_tables.recordCount = m_host.model().nRecords;
    return m_tables;
}

bool WorkspaceCurveProject::recalcAfterBuiltInArrays() const
{
    return m_settings.Settings(SettingCopy::Project).calcOptions.recalcAfterBuiltInArrays != 0;
}

void WorkspaceCurveProject::requestSubroutineReset()
{
    m_workspace.subroutines().resetRunStates = 1;
}

namespace {

// Compiled without error and reading nothing of the project (global
// parameters, arrays, model data, other subroutines, library functions): the
// subroutine compiles to the same code again.
bool CompiledOnItsOwn(const formula::EQDATA& eq, const formula::OPDATA& code)
{
    // An instruction count of 0 means there is no code to keep, so such a subroutine is compiled
    // even when its error flag is clear.
    return eq.errorFlag == 0 && code.nInstr > 0 && !code.dependsOnShared && !code.callsDll;
}

} // namespace

// Compiles in repeated passes, because a caller may come before its callee in the list. If 0 calls
// 1, 1 calls 2 and 2 has an error, pass 0 marks 2, pass 1 marks 1, pass 2 marks 0, and pass 3
// finds no change and stops.
void WorkspaceCurveProject::RecompileAllSubroutines(int skip)
{
    Subroutines& subroutines = m_workspace.subroutines();
    const int count = subroutines.Count();
    // The first pass looks past the callees' errors, so that subroutines that
    // call each other do not keep failing for each other's old errors; the
    // later passes hand a callee's error on to its callers. Errors only
    // spread from the second pass on, so they settle within count + 1 passes.
    for (int pass = 0; pass <= count; ++pass) {
        bool changed = false;
        bool anyError = false;
        for (int s = 0; s < count; ++s) {
            formula::EQDATA& eq = subroutines.equations[s];
            // Passing over self-contained code saves work without changing the outcome; the
            // subroutine numbered `skip` is compiled even then.
            if (s != skip && CompiledOnItsOwn(eq, subroutines.codes[s]))
                continue;
            const int16_t before = eq.errorFlag;
            formula::CompileProgram(m_formulas, subroutines.texts[s], &eq, &subroutines.codes[s], nullptr, s,
                                    pass == 0 ? 1 : 0);
            changed = changed || eq.errorFlag != before;
            anyError = anyError || eq.errorFlag != 0;
        }
        // Without errors there is nothing to hand on, so one pass is enough. An unchanged pass 0
        // proves nothing, since it ignored the callees' errors.
        if (!anyError || (pass > 0 && !changed))
            break;
    }
}

void WorkspaceCurveProject::removeSubroutine(int k)
{
    Subroutines& subroutines = m_workspace.subroutines();
    if (k >= 0) {
        subroutines.Remove(k);
        return;
    }
    // A negative number drops all subroutines by assigning a fresh set, which also returns the
    // set's other state, such as the reset request, to its defaults.
    subroutines = Subroutines();
}

double WorkspaceCurveProject::latestStoredTime()
{
    // Held until the value is read, so that the pointer and the count belong together. Without
    // stored times the result is tMin.
    std::lock_guard lock(m_host.dataLock());
    const HOSTSERVICES& services = m_host.model().services;
    return services.times.data && services.times.count > 0 ? services.times.data[services.times.count - 1]
                                                           : services.tMin;
}

bool WorkspaceCurveProject::askUpdateDependentCurves(int curves)
{
    return !m_updateQuestion || m_updateQuestion(curves);
}

// With no documents set, this and the calls below act as if no window were open: null, false or no
// action.
formula::EQDATA* WorkspaceCurveProject::formulaDocumentRecord(int graph, int formula)
{
    return m_documents ? m_documents->formulaDocumentRecord(graph, formula) : nullptr;
}

bool WorkspaceCurveProject::formulaDocumentHoldsEdits(int graph, int formula, bool activeCounts) const
{
    return m_documents && m_documents->formulaDocumentHoldsEdits(graph, formula, activeCounts);
}

bool WorkspaceCurveProject::subroutineDocumentChanged(int s) const
{
    return m_documents && m_documents->subroutineDocumentChanged(s);
}

void WorkspaceCurveProject::compileSubroutineDocument(int s)
{
    if (m_documents)
        m_documents->compileSubroutineDocument(s);
}

bool WorkspaceCurveProject::closeSubroutineDocument(int s)
{
    return m_documents && m_documents->closeSubroutineDocument(s);
}

void WorkspaceCurveProject::RefreshProgramDocuments()
{
    if (m_documents)
        m_documents->RefreshProgramDocuments();
}
