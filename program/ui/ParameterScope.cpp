/*
 * Connects the parameter dialogs to the graph and program they calculate in. GraphScope or
 * ProgramScope describes where an expression runs, CalculationHooks uses that scope to pass on
 * what a calculation changed, and CommonParameterPorts joins settings, names and the calculation
 * to the list dialog. The hooks and ports keep references to the windows and settings, which must
 * therefore outlive them.
 */
#include "program/ui/ParameterScope.h"

#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"
#include "program/WorkspaceNames.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"

namespace program {

ExpressionScope GraphScope(CGraphView* graph)
{
    ExpressionScope scope;
    if (!graph)
        return scope;
    // The scope points into the graph window without owning it, so it must not be used once the
    // window is gone; ForgetGraphWhenItGoes covers an open dialog.
    scope.graph = &graph->formulas().formulaGraph();
    scope.graphNumber = graph->windowNumber();
    scope.graphTitle = graph->title();
    scope.time = graph->state().m_currentTime;
    scope.timeIndex = graph->state().m_currentTimeIndex;
    return scope;
}

ExpressionScope ProgramScope(CProgramDoc& document, CGraphView* activeGraph)
{
    ExpressionScope scope = GraphScope(ScopeGraph(&document, activeGraph));
    std::optional<ProgramCopies> copies;
    if (!document.programCopies(copies))
        return scope;
    scope.record = &copies->storedRecord;
    scope.code = &copies->storedCode;
    // One of the two indices is -1: a formula sets `formula`, a subroutine sets `subroutine`.
    // CalculationHooks reads the sign of `formula` to tell them apart.
    scope.formula = document.isFormula() ? document.m_formulaIndex : -1;
    scope.subroutine = document.isFormula() ? -1 : document.m_subroutineIndex;
    return scope;
}

CGraphView* ActiveGraph(const ProgramWindows& windows)
{
    frame::CMainFrame* mainFrame = windows.mainFrame();
    return mainFrame ? dynamic_cast<CGraphView*>(mainFrame->GraphView(mainFrame->graphs().activeGraph())) : nullptr;
}

CGraphView* ScopeGraph(CProgramDoc* document, CGraphView* activeGraph)
{
    return document && document->isFormula() ? document->graph() : activeGraph;
}

void ForgetGraphWhenItGoes(CGraphView* graph, ParameterCalculation& calculation, QObject& dialog)
{
    // With the dialog as context, the connection ends when the dialog is destroyed; `calculation`
    // must live at least that long.
    if (graph)
        QObject::connect(graph, &QObject::destroyed, &dialog, [&calculation] { calculation.ForgetGraph(); });
}

ParameterCalculation::Hooks CalculationHooks(ProgramWindows& windows, const ExpressionScope& scope)
{
    ParameterCalculation::Hooks hooks;
    hooks.recompileSubroutines = [&windows] {
        if (CurveUpdates* updates = windows.curveUpdates())
            updates->RecompileAllSubroutines();
    };
    hooks.refreshProgramDocuments = [&windows] { windows.RefreshProgramDocuments(); };
    // For a subroutine the graph stays -1, as the scope's graph is then only the active one and
    // not the program's own.
    CurveUpdates::ExpressionEffects program;
    program.subroutine = scope.subroutine;
    // Graphs are numbered by their place among the graph windows.
    program.graph = scope.formula >= 0 ? scope.graphNumber : -1;
    program.formula = scope.formula;
    hooks.updateCurves = [&windows, program](const ExpressionChanges& changes) {
        CurveUpdates* updates = windows.curveUpdates();
        if (!updates)
            return;
        // Each call fills a fresh copy, so the flags of one calculation do not carry over into the
        // next.
        CurveUpdates::ExpressionEffects effects = program;
        effects.arrays = changes.arrays;
        effects.globals = changes.globals;
        effects.locals = changes.locals;
        updates->UpdateCurvesAfterExpression(effects);
    };
    return hooks;
}

namespace {

// The parameter value format is the project's third number format.
constexpr size_t kParameterValueFormat = 2;

} // namespace

CParmDialog::Ports CommonParameterPorts(ProgramWindows& windows, ParameterCalculation* calculation)
{
    AppSettings& settings = windows.parts().settings;
    // Only the ports both commands share are set; CParmDialog tests a function port before calling
    // it, so the others may stay empty.
    CParmDialog::Ports ports;
    ports.valueFormat = [&settings] { return std::string(settings.numberFormat(kParameterValueFormat)); };
    ports.setValueFormat = [&settings](const std::string& format) {
        settings.SetNumberFormat(kParameterValueFormat, format);
    };
    ports.names = WorkspaceNames(windows.parts().workspace);
    ports.calculation = calculation;
    ports.cancelled = [&windows] { windows.RefreshProgramDocuments(); };
    return ports;
}

} // namespace program
