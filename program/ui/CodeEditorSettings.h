#pragma once
// The "Code editor" page's settings going into the programs: the stored
// window settings of every subroutine and formula, and the open program
// windows, which show the new status bar and font at once.
#include "frame/OptionsGraphs.h"

class CProgramDoc;
class ProgramWindows;

// An open program window takes the settings into its document's record and
// shows them: its status bar and its font.
void ApplyCodeEditorSettings(CProgramDoc& document, const PRGVIEWDATA& settings);

class ProgramOptionsTarget : public frame::OptionsPrograms {
public:
    explicit ProgramOptionsTarget(ProgramWindows& windows)
        : m_windows(windows)
    {
    }

    int programCount() const override;
    bool activeProgramWindow() const override;
    // All programs: every subroutine's and formula's stored record, then
    // every open window; else only the active program window.
    void ApplyCodeEditorSettings(const PRGVIEWDATA& settings, bool allPrograms) override;
    void RetitleFormulaWindows(int graph) override;

private:
    CProgramDoc* activeDocument() const;

    ProgramWindows& m_windows;
};
