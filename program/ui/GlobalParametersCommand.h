#pragma once
// Command 32813 "Global parameters...": the "Parameter values" dialog over
// the project's global parameters and their fitting records. Apply puts the
// list into the store; the programs that read global parameters compile
// anew and their curves are computed.
#include "program/ui/ParmDialog.h"

#include <functional>

class AppSettings;
class CurveUpdates;
class FittingState;
class FormulaProject;
class FormulaWorkspace;
class QWidget;

struct GlobalParameterParts {
    FormulaWorkspace& workspace;
    AppSettings& settings;
    FittingState& fitting;
    FormulaProject& formulas;
};

class GlobalParametersCommand {
public:
    // `updates`: the curve updates, null while there are none; `resetFitting`
    // resets the fit when fitted parameters change.
    GlobalParametersCommand(GlobalParameterParts parts, std::function<CurveUpdates*()> updates,
                            std::function<void()> resetFitting);

    // The working list, with the live values, and the dialog's ports.
    program::ParameterList WorkingList() const;
    CParmDialog::Ports MakePorts();
    // Runs the dialog modally.
    void Run(QWidget* owner);

private:
    void Apply(program::ParameterList& list);

    GlobalParameterParts m_parts;
    std::function<CurveUpdates*()> m_updates;
    std::function<void()> m_resetFitting;
    program::GlobalParameterCalculation m_calculation;
};
