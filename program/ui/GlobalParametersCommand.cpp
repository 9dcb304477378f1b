#include "program/ui/GlobalParametersCommand.h"

#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "core/FittingState.h"
#include "core/FormulaWorkspace.h"
#include "program/WorkspaceNames.h"

namespace {

// The parameter value format is the project's third number format.
constexpr size_t kParameterValueFormat = 2;

} // namespace

GlobalParametersCommand::GlobalParametersCommand(GlobalParameterParts parts, std::function<CurveUpdates*()> updates,
                                                 std::function<void()> resetFitting)
    : m_parts(parts)
    , m_updates(std::move(updates))
    , m_resetFitting(std::move(resetFitting))
    , m_calculation(parts.formulas, parts.workspace, [this] {
        if (CurveUpdates* updates = m_updates ? m_updates() : nullptr)
            updates->RecompileAllSubroutines();
    })
{
}

program::ParameterList GlobalParametersCommand::WorkingList() const
{
    const GlobalParameters& store = m_parts.workspace.globalParameters();
    std::vector<formula::PARMDATA> rows(store.parameters.begin(), store.parameters.begin() + store.Count());
    for (size_t i = 0; i < rows.size() && i < store.values.size(); ++i)
        rows[i].value = store.values[i];
    return program::ParameterList(std::move(rows), false, true, m_parts.fitting.state().globalParms,
                                  m_parts.fitting.parameterTemplate());
}

CParmDialog::Ports GlobalParametersCommand::MakePorts()
{
    CParmDialog::Ports ports;
    ports.apply = [this](program::ParameterList& list) { Apply(list); };
    ports.storeExpressions = [this](const program::ParameterList& list) {
        GlobalParameters& store = m_parts.workspace.globalParameters();
        for (int i = 0; i < list.count() && i < store.Count(); ++i)
            store.parameters[static_cast<size_t>(i)].expression = list.row(i).expression;
    };
    ports.resetFitting = m_resetFitting;
    ports.valueFormat = [this] { return std::string(m_parts.settings.numberFormat(kParameterValueFormat)); };
    ports.setValueFormat = [this](const std::string& format) {
        m_parts.settings.SetNumberFormat(kParameterValueFormat, format);
    };
    ports.liveValues = [this] { return m_parts.workspace.globalParameters().values; };
    ports.names = program::WorkspaceNames(m_parts.workspace);
    // The dialog's own list stands for the global parameters.
    ports.names.globalParameters.clear();
    ports.calculation = &m_calculation;
    return ports;
}

void GlobalParametersCommand::Apply(program::ParameterList& list)
{
    program::ApplyGlobalParameters(m_parts.workspace.globalParameters(), list.rows());
    list.TakeNewRowValues();
    m_parts.fitting.state().globalParms = list.fitRecords();
    // The subroutines and formulas bind the values by address: they compile
    // anew whether or not the array moved.
    if (CurveUpdates* updates = m_updates ? m_updates() : nullptr)
        updates->UpdateCurvesAfterGlobalParameters();
}

void GlobalParametersCommand::Run(QWidget* owner)
{
    CParmDialog dialog(WorkingList(), "Global parameters", MakePorts(), owner);
    dialog.exec();
}
