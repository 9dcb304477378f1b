#include "core/GraphApp.h"

#include "core/CoreStrings.h"
#include "core/ModelDataReferences.h"
#include "formula/SpecialBuiltIns.h"

namespace {

CGraphApp* g_app = nullptr;

} // namespace

CGraphApp* theApp()
{
    return g_app;
}

CGraphApp::CGraphApp()
    : m_build(ThisProgramBuild())
    , m_host(m_workspace.userArrays())
    , m_parameterEditor(m_host)
{
    RegisterCoreStrings();
    // The handlers of the special built-ins belong in the evaluator's tables
    // before any code runs; installing them again is harmless.
    formula::InstallSpecialBuiltIns();
    m_formulaProject = std::make_unique<FormulaProject>(m_workspace, m_host, m_settings, m_windows);
    g_app = this;
}

CGraphApp::~CGraphApp()
{
    // The worker reads the model data: it ends before the model host frees them.
    m_formulaProject->EndCalculationWorker();
    if (g_app == this)
        g_app = nullptr;
}

ProjectParts CGraphApp::projectParts(std::string programPath)
{
    return {m_host, m_parameterEditor, m_settings, m_workspace, m_fitting, m_project, m_build, std::move(programPath)};
}

bool CGraphApp::ProgramsReferenceModelData() const
{
    // The graph windows add their formulas (app/ParameterEditorCommands).
    const Subroutines& subroutines = m_workspace.subroutines();
    const int count = subroutines.Count();
    for (int k = 0; k < count; ++k)
        if (ProgramTextReferencesModelData(subroutines.texts[k]))
            return true;
    return false;
}
