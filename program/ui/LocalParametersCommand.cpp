/*
 * Edits the local parameters of one program in a modal dialog. The callbacks ask the document for
 * its program copies whenever they run instead of keeping them from the start; without copies they
 * write nothing or return an empty list. When the program is a fitting function, its fitting
 * records go along: WorkingList passes them into the list and Apply stores them back at the
 * position that FittingFunction finds.
 */
#include "program/ui/LocalParametersCommand.h"

#include "core/FittingState.h"
#include "core/WindowState.h"
#include "graph/ui/GraphView.h"
#include "platform/TextFormat.h"
#include "program/LocalParameters.h"
#include "program/ui/ParameterScope.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramWindows.h"

LocalParametersCommand::LocalParametersCommand(ProgramWindows& windows, FittingState& fitting,
                                               std::function<void()> resetFitting)
    : m_windows(windows)
    , m_fitting(fitting)
    , m_resetFitting(std::move(resetFitting))
{
}

int LocalParametersCommand::FittingFunction(CProgramDoc& document) const
{
    // The search goes by the graph's window number and the formula index, so a formula without a
    // graph counts as no fitting function.
    if (!document.isFormula() || !document.graph())
        return -1;
    return program::FittingFunctionOf(m_fitting.state(), document.graph()->windowNumber(), document.m_formulaIndex);
}

program::ParameterList LocalParametersCommand::WorkingList(CProgramDoc& document) const
{
    std::optional<program::ProgramCopies> copies;
    const formula::LocalValues live =
        document.programCopies(copies) ? copies->storedCode.localValues : formula::LocalValues();
    const int fit = FittingFunction(document);
    // Points into the fitting state's function list and is good while that list stays unchanged;
    // null means that the program has no fitting records.
    const std::vector<PARMFITDATA>* fitRecords =
        fit >= 0 ? &m_fitting.state().functions[static_cast<size_t>(fit)].localParms : nullptr;
    return program::LocalParameterList(document.workingRecord(), live, fitRecords, m_fitting.parameterTemplate());
}

CParmDialog::Ports LocalParametersCommand::MakePorts(CProgramDoc& document, program::ParameterCalculation* calculation)
{
    CParmDialog::Ports ports = program::CommonParameterPorts(m_windows, calculation);
    // The callbacks hold the document by reference, so it has to outlive the dialog.
    ports.apply = [this, &document](program::ParameterList& list) { Apply(document, list); };
    ports.storeExpressions = [&document](const program::ParameterList& list) {
        std::optional<program::ProgramCopies> copies;
        if (!document.programCopies(copies))
            return;
        // Rows added beyond the program's own count have no place here yet and are skipped.
        for (int i = 0; i < list.count() && i < copies->workingRecord.localCount; ++i)
            copies->workingRecord.locals[static_cast<size_t>(i)].expression = list.row(i).expression;
    };
    ports.resetFitting = m_resetFitting;
    ports.liveValues = [&document] {
        std::optional<program::ProgramCopies> copies;
        std::vector<double> values;
        if (document.programCopies(copies))
            for (int i = 0; i < copies->storedCode.localValues.count(); ++i)
                values.push_back(copies->storedCode.localValues[i]);
        return values;
    };
    return ports;
}

std::string LocalParametersCommand::Caption(const CProgramDoc& document)
{
    return platform::formatText(CParmDialog::Text(document.isFormula() ? CParmDialog::FormulaLocalCaption
                                                                       : CParmDialog::SubroutineLocalCaption),
                                {document.programName()});
}

void LocalParametersCommand::Apply(CProgramDoc& document, program::ParameterList& list)
{
    std::optional<program::ProgramCopies> copies;
    if (!document.programCopies(copies))
        return;
    program::ApplyLocalParameters(*copies, list.rows());
    // The program compiles anew and its curves are computed.
    document.m_modified = 1;
    // Follows the writing of the rows and the modified mark, since this call compiles the program
    // from them.
    m_windows.ApplyCodeChanges(false);
    list.TakeNewRowValues();
    // Looked up again at the time of writing, as the position may differ from the one WorkingList
    // used. A result of -1 must not reach the cast, where it would become a huge index.
    const int fit = FittingFunction(document);
    if (fit >= 0)
        m_fitting.state().functions[static_cast<size_t>(fit)].localParms = list.fitRecords();
}

void LocalParametersCommand::Run(CProgramDoc& document)
{
    CGraphView* active = program::ActiveGraph(m_windows);
    const program::ExpressionScope scope = program::ProgramScope(document, active);
    program::ParameterCalculation calculation(m_windows.parts().formulas, m_windows.parts().workspace,
                                              program::CalculationHooks(m_windows, scope), true, scope);
    // The ports get the address of the calculation, which is declared first and so outlives the
    // dialog.
    CParmDialog dialog(WorkingList(document), Caption(document), MakePorts(document, &calculation),
                       m_windows.windowOf(document),
                       &m_windows.parts().windows.dialogLayout(DialogLayoutSlot::ParameterValues));
    program::ForgetGraphWhenItGoes(program::ScopeGraph(&document, active), calculation, dialog);
    dialog.exec();
}
