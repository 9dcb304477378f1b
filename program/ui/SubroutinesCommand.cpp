/*
 * Runs the Subroutines dialog modally, then opens the program window it was closed for, if there
 * is one, and returns the dialog's code.
 */
#include "program/ui/SubroutinesCommand.h"

#include "core/DialogLayoutSlots.h"
#include "core/WindowState.h"
#include "frame/ui/MainFrame.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"
#include "program/ui/StoreSubroutineActions.h"
#include "program/ui/SubroutineDialog.h"

int RunSubroutinesCommand(ProgramWindows& windows, CProgramDoc* target)
{
    // Declared before the dialog, which works through it, and so destroyed after it. The dialog
    // can become its owner only once it exists, hence the separate setOwner call.
    StoreSubroutineActions actions(windows, target);
    const DialogLayoutSlot layout = target ? DialogLayoutSlot::SubroutinesWithReference : DialogLayoutSlot::Subroutines;
    CSubroutineDialog dialog(actions, target != nullptr, windows.parts().windows.dialogLayout(layout),
                             windows.mainFrame());
    actions.setOwner(&dialog);
    dialog.exec();
    const std::optional<int> window = dialog.model().windowToOpen();
    CProgramDoc* opened = window ? windows.OpenProgramWindow(*window, nullptr) : nullptr;
    // A new subroutine is named at once.
    if (opened && *window < 0 && opened->m_isNew)
        opened->OnSubroutineName();
    return dialog.resultCode();
}
