/*
 * Puts code editor settings into the active program window alone or into every program. In the
 * second case the stored records of subroutines and formulas are changed first, then the open
 * documents, which also refresh their display. Counting programs walks the same subroutines and
 * graphs.
 */
#include "program/ui/CodeEditorSettings.h"

#include <algorithm>
#include <vector>

#include "core/AppSettings.h"
#include "core/FormulaWorkspace.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

void ApplyCodeEditorSettings(CProgramDoc& document, const PRGVIEWDATA& settings)
{
    // The record comes first, since the two calls after it are not handed the settings.
    TakeCodeEditorSettings(document.m_viewData, settings);
    ShowStatusBarSetting(document);
    document.SetEditorFont(0);
}

namespace {

std::vector<CGraphView*> Graphs(const ProgramWindows& windows)
{
    std::vector<CGraphView*> graphs;
    // Without a main frame the list is empty, and numbers with no graph are skipped.
    const int count = windows.mainFrame() ? windows.mainFrame()->graphs().graphCount() : 0;
    for (int g = 0; g < count; ++g)
        if (CGraphView* graph = windows.graphAt(g))
            graphs.push_back(graph);
    return graphs;
}

} // namespace

int ProgramOptionsTarget::programCount() const
{
    // Two subroutines and graphs with 3 and 0 formulas give 5.
    int count = m_windows.parts().workspace.subroutines().Count();
    for (const CGraphView* graph : Graphs(m_windows))
        count += graph->curves().formulaCount();
    return count;
}

CProgramDoc* ProgramOptionsTarget::activeDocument() const
{
    frame::CMainFrame* mainFrame = m_windows.mainFrame();
    return mainFrame ? dynamic_cast<CProgramDoc*>(mainFrame->activeProgramDocument()) : nullptr;
}

bool ProgramOptionsTarget::activeProgramWindow() const
{
    return activeDocument() != nullptr;
}

void ProgramOptionsTarget::RetitleFormulaWindows(int graph)
{
    if (frame::CMainFrame* mainFrame = m_windows.mainFrame())
        m_windows.RetitleFormulaWindows(dynamic_cast<const CGraphView*>(mainFrame->GraphView(graph)));
}

void ProgramOptionsTarget::ApplyCodeEditorSettings(const PRGVIEWDATA& settings, bool allPrograms)
{
    if (!allPrograms) {
        // With no program window active, nothing changes.
        if (CProgramDoc* active = activeDocument())
            ::ApplyCodeEditorSettings(*active, settings);
        return;
    }
    const ProgramWindowParts& parts = m_windows.parts();
    Subroutines& subroutines = parts.workspace.subroutines();
    // Every subroutine has its record from here on.
    subroutines.CompleteWindowStates(parts.settings.Settings(SettingCopy::Project).importOptions);
    for (PRGVIEWDATA& record : subroutines.views)
        TakeCodeEditorSettings(record, settings);
    for (CGraphView* graph : Graphs(m_windows)) {
        for (int32_t j = 0; j < graph->curves().formulaCount(); ++j) {
            PRGVIEWDATA record = graph->curves().formula(j).viewData;
            // The copy is marked as a formula's: no subroutine, but its graph window and formula
            // number. It counts only once SetFormulaViewData hands it back.
            record.subroutine = -1;
            record.graph = graph->windowNumber();
            record.formula = j;
            TakeCodeEditorSettings(record, settings);
            graph->formulas().SetFormulaViewData(j, record);
        }
    }
    // The leading :: is needed, because the member of the same name hides the free function here.
    for (CProgramDoc* document : m_windows.documents())
        ::ApplyCodeEditorSettings(*document, settings);
}
