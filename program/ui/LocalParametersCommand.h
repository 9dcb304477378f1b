#pragma once
// Command 32814 "Local parameters...": the "Parameter values" dialog over the
// local parameters of a program window's formula or subroutine, with the
// fitting records of a formula that is a fitting function. Apply writes the
// rows into the program's records and its live values, then applies the
// program's code changes, which compiles it and computes its curves.
#include "program/ui/ParmDialog.h"

#include <functional>

class CProgramDoc;
class FittingState;
class ProgramWindows;

class LocalParametersCommand {
public:
    // `resetFitting` resets the fit when fitted parameters change.
    LocalParametersCommand(ProgramWindows& windows, FittingState& fitting, std::function<void()> resetFitting);

    // The position of `document`'s formula in the fitting function list, -1
    // when it is none (or a subroutine).
    int FittingFunction(CProgramDoc& document) const;
    // The working list of `document`'s program, with the live values.
    program::ParameterList WorkingList(CProgramDoc& document) const;
    CParmDialog::Ports MakePorts(CProgramDoc& document, program::ParameterCalculation* calculation);
    // The dialog's caption.
    static std::string Caption(const CProgramDoc& document);
    // Runs the dialog modally.
    void Run(CProgramDoc& document);

private:
    void Apply(CProgramDoc& document, program::ParameterList& list);

    ProgramWindows& m_windows;
    FittingState& m_fitting;
    std::function<void()> m_resetFitting;
};
