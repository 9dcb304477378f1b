#pragma once
// Command 32813 "Global parameters...": the "Parameter values" dialog over
// the project's global parameters and their fitting records. Apply puts the
// list into the store; the programs that read global parameters compile
// anew and their curves are computed. Opened from a program window, the
// expressions see that program's local parameters.
#include "program/ui/ParmDialog.h"

#include <functional>

class CProgramDoc;
class FittingState;
class ProgramWindows;
class QWidget;

class GlobalParametersCommand {
public:
    // `resetFitting` resets the fit when fitted parameters change.
    GlobalParametersCommand(ProgramWindows& windows, FittingState& fitting, std::function<void()> resetFitting);

    // The working list, with the live values, and the dialog's ports.
    program::ParameterList WorkingList() const;
    CParmDialog::Ports MakePorts(program::ParameterCalculation* calculation);
    // Runs the dialog modally for `document`'s program, or with none.
    void Run(QWidget* owner, CProgramDoc* document);

private:
    void Apply(program::ParameterList& list);

    ProgramWindows& m_windows;
    FittingState& m_fitting;
    std::function<void()> m_resetFitting;
};
