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
    m_tables.subroutineCode = [this](int s) { return m_formulas.subroutineCode(s); };
    m_tables.ftRecord = [this](int ft) {
        return ft >= 0 && ft < m_formulas.ftTotal() ? m_host.store().curveIds().ftRecord[ft] : -1;
    };
    m_tables.fxRecord = [this](int fx) {
        return fx >= 0 && fx < m_formulas.fxTotal() ? m_host.store().curveIds().fxRecord[fx] : -1;
    };
}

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

void WorkspaceCurveProject::RecompileAllSubroutines(int skip)
{
    Subroutines& subroutines = m_workspace.subroutines();
    const int count = subroutines.Count();
    // A subroutine that calls one whose errors change compiles differently in
    // the next pass; the error states settle within count + 1 passes.
    for (int pass = 0; pass <= count; ++pass) {
        bool changed = false;
        for (int s = 0; s < count; ++s) {
            if (s == skip)
                continue;
            formula::EQDATA& eq = subroutines.equations[s];
            const int16_t before = eq.errorFlag;
            formula::CompileProgram(m_formulas, subroutines.texts[s], &eq, &subroutines.codes[s], nullptr, s, 0);
            changed = changed || eq.errorFlag != before;
        }
        if (!changed)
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
    subroutines = Subroutines();
}

double WorkspaceCurveProject::latestStoredTime()
{
    std::lock_guard lock(m_host.dataLock());
    const HOSTSERVICES& services = m_host.model().services;
    return services.times.data && services.times.count > 0 ? services.times.data[services.times.count - 1]
                                                           : services.tMin;
}

bool WorkspaceCurveProject::askUpdateDependentCurves(int curves)
{
    return !m_updateQuestion || m_updateQuestion(curves);
}

formula::EQDATA* WorkspaceCurveProject::formulaDocumentRecord(int graph, int formula)
{
    return m_documents ? m_documents->formulaDocumentRecord(graph, formula) : nullptr;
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
