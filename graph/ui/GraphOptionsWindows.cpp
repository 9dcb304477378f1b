/*
 * Gathers one options target for each open graph view when it is built, then passes the sheet's
 * changes on to those graphs, the user arrays and the program and array windows. The list is taken
 * once, so a graph opened later is not in it. The program and array sides may be null, and calls
 * meant for them are then skipped.
 */
#include "graph/ui/GraphOptionsWindows.h"

#include "core/FormulaData.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"

GraphOptionsWindows::GraphOptionsWindows(frame::CMainFrame& frame, UserArrays& arrays, frame::OptionsPrograms* programs,
                                         frame::OptionsArrayWindows* arrayWindows)
    : m_arrays(arrays)
    , m_programs(programs)
    , m_arrayWindows(arrayWindows)
{
    for (int32_t number = 0; number < frame.graphs().graphCount(); ++number) {
        auto* view = dynamic_cast<CGraphView*>(frame.GraphView(number));
        if (!view)
            continue;
        // The active index counts targets, not window numbers: with views at numbers 0 and 2 and
        // graph 2 active it becomes 1. It is read before the push, while the size still equals the
        // new target's index.
        if (number == frame.graphs().activeGraph())
            m_activeGraph = static_cast<int>(m_graphs.size());
        m_graphs.push_back(std::make_unique<CGraphOptionsTarget>(view->MakeOptionsTargetWindow(), number, programs));
    }
}

GraphOptionsWindows::~GraphOptionsWindows() = default;

void GraphOptionsWindows::SetArrayRecalculation(int16_t recalculate)
{
    for (ARRAYVIEWDATA& view : m_arrays.views)
        view.recalculateOnEdit = recalculate;
    if (m_arrayWindows)
        m_arrayWindows->SetRecalculation(recalculate);
}

void GraphOptionsWindows::ShowNumbersAgain()
{
    for (const std::unique_ptr<CGraphOptionsTarget>& graph : m_graphs)
        graph->ShowPointAgain();
    if (m_arrayWindows)
        m_arrayWindows->Redraw();
}

void GraphOptionsWindows::ApplyCodeEditorSettings(const PRGVIEWDATA& settings, bool allPrograms)
{
    if (m_programs)
        m_programs->ApplyCodeEditorSettings(settings, allPrograms);
}
