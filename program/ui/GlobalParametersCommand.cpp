/*
 * Lets the user edit a copy of the workspace's global parameters in a modal dialog and carries the
 * result back through callbacks. Run builds the calculation, the ports and the dialog in that
 * order. On Apply the rows go to the store first, then the fitting records to the fitting state,
 * and the curve update comes last, as it works from what the store then holds.
 */
#include "program/ui/GlobalParametersCommand.h"

#include "core/CurveUpdates.h"
#include "core/FittingState.h"
#include "core/FormulaWorkspace.h"
#include "core/WindowState.h"
#include "program/ui/ParameterScope.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"

GlobalParametersCommand::GlobalParametersCommand(ProgramWindows& windows, FittingState& fitting,
                                                 std::function<void()> resetFitting)
    : m_windows(windows)
    , m_fitting(fitting)
    , m_resetFitting(std::move(resetFitting))
{
}

program::ParameterList GlobalParametersCommand::WorkingList() const
{
    const GlobalParameters& store = m_windows.parts().workspace.globalParameters();
    std::vector<formula::PARMDATA> rows(store.parameters.begin(), store.parameters.begin() + store.Count());
    // The current values stand in an array of their own, which may be shorter than the rows: with
    // 5 rows and 3 values, rows 3 and 4 keep the value of their record.
    for (size_t i = 0; i < rows.size() && i < store.values.size(); ++i)
        rows[i].value = store.values[i];
    return program::ParameterList(std::move(rows), false, true, m_fitting.state().globalParms,
                                  m_fitting.parameterTemplate());
}

CParmDialog::Ports GlobalParametersCommand::MakePorts(program::ParameterCalculation* calculation)
{
    FormulaWorkspace& workspace = m_windows.parts().workspace;
    CParmDialog::Ports ports = program::CommonParameterPorts(m_windows, calculation);
    ports.apply = [this](program::ParameterList& list) { Apply(list); };
    // Stores the expressions alone, without values or a curve update. Rows that the list has
    // beyond the store's count are left out.
    ports.storeExpressions = [&workspace](const program::ParameterList& list) {
        GlobalParameters& store = workspace.globalParameters();
        for (int i = 0; i < list.count() && i < store.Count(); ++i)
            store.parameters[static_cast<size_t>(i)].expression = list.row(i).expression;
    };
    ports.resetFitting = m_resetFitting;
    ports.liveValues = [&workspace] { return workspace.globalParameters().values; };
    // The dialog's own list stands for the global parameters.
    ports.names.globalParameters.clear();
    return ports;
}

void GlobalParametersCommand::Apply(program::ParameterList& list)
{
    program::ApplyGlobalParameters(m_windows.parts().workspace.globalParameters(), list.rows());
    list.TakeNewRowValues();
    // WorkingList reads the same records, so the next dialog starts from what is put here.
    m_fitting.state().globalParms = list.fitRecords();
    // The subroutines and formulas bind the values by address: they compile
    // anew whether or not the array moved.
    if (CurveUpdates* updates = m_windows.curveUpdates())
        updates->UpdateCurvesAfterGlobalParameters();
}

void GlobalParametersCommand::Run(QWidget* owner, CProgramDoc* document)
{
    CGraphView* active = program::ActiveGraph(m_windows);
    const program::ExpressionScope scope =
        document ? program::ProgramScope(*document, active) : program::GraphScope(active);
    // Declared before the dialog and so destroyed after it: the ports are given its address.
    program::ParameterCalculation calculation(m_windows.parts().formulas, m_windows.parts().workspace,
                                              program::CalculationHooks(m_windows, scope), false, scope);
    CParmDialog::Ports ports = MakePorts(&calculation);
    // The local parameters of the program are the names of another kind.
    if (document)
        for (int i = 0; i < document->workingRecord().localCount; ++i)
            ports.names.localParameters.push_back(document->workingRecord().locals[static_cast<size_t>(i)].name);
    // The ports are moved away here, so the local names must be in them by now.
    CParmDialog dialog(WorkingList(), CParmDialog::Text(CParmDialog::GlobalCaption), std::move(ports), owner,
                       &m_windows.parts().windows.dialogLayout(DialogLayoutSlot::ParameterValues));
    // Must come before exec, which returns once the dialog is closed.
    program::ForgetGraphWhenItGoes(program::ScopeGraph(document, active), calculation, dialog);
    dialog.exec();
}
