#include "program/ui/StoreSubroutineActions.h"

#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "core/UniqueIdentifier.h"
#include "formula/Compiler.h"
#include "graph/ui/GraphView.h"
#include "program/SubroutineStore.h"
#include "program/WorkspaceNames.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"

StoreSubroutineActions::StoreSubroutineActions(ProgramWindows& windows, CProgramDoc* target)
    : m_windows(windows)
    , m_target(target)
{
}

Subroutines& StoreSubroutineActions::subroutines() const
{
    return m_windows.parts().workspace.subroutines();
}

int StoreSubroutineActions::count() const
{
    return subroutines().Count();
}

std::string StoreSubroutineActions::name(int k) const
{
    return subroutines().equations[static_cast<size_t>(k)].name;
}

std::string StoreSubroutineActions::formalList(int k) const
{
    return subroutines().arguments[static_cast<size_t>(k)].formalList;
}

int StoreSubroutineActions::targetSubroutine() const
{
    return m_target && !m_target->isFormula() ? m_target->m_subroutineIndex : -1;
}

void StoreSubroutineActions::Remove(int k)
{
    // The curve updates close the subroutine's window, take it out of the
    // store and compile every program against what is left.
    if (CurveUpdates* updates = m_windows.curveUpdates())
        updates->UpdateCurvesAfterProgramChange(false, k);
}

void StoreSubroutineActions::Duplicate(int k)
{
    Subroutines& s = subroutines();
    const size_t original = static_cast<size_t>(k);
    const program::NameSpaces names = program::WorkspaceNames(m_windows.parts().workspace);
    std::vector<std::string_view> taken;
    for (const auto* list : {&names.subroutines, &names.globalParameters, &names.dllFunctions, &names.userArrays})
        taken.insert(taken.end(), list->begin(), list->end());

    program::NewSubroutine copy;
    copy.text = s.texts[original];
    copy.equation = s.equations[original];
    copy.equation.name = MakeUniqueIdentifier(s.equations[original].name, taken);
    copy.arguments = s.arguments[original];
    copy.view = m_windows.parts().settings.Settings(SettingCopy::Project).importOptions;
    const int at = m_windows.subroutineStore().Insert(k + 1, std::move(copy));
    if (at < 0)
        return;
    const size_t j = static_cast<size_t>(at);
    formula::CompileProgram(m_windows.parts().formulas, s.texts[j], &s.equations[j], &s.codes[j], nullptr, at, 0);
    if (CurveUpdates* updates = m_windows.curveUpdates())
        updates->RecompileAfterSubroutineChange();
    else
        m_windows.RefreshProgramDocuments();
}

void StoreSubroutineActions::Swap(int k, int d)
{
    const PRGVIEWDATA& defaults = m_windows.parts().settings.Settings(SettingCopy::Project).importOptions;
    if (!m_windows.subroutineStore().Swap(k, d, m_windows.parts().formulas, defaults))
        return;
    // The formulas that call either subroutine name it by its old index.
    for (int g = 0; CGraphView* graph = m_windows.graphAt(g); ++g)
        for (int f = 0; f < graph->m_formulaCount; ++f)
            if (program::CallsEither(graph->m_formulaCode[static_cast<size_t>(f)], k, k + d))
                graph->CompileFormula(f);
    m_windows.RefreshProgramDocuments();
}
