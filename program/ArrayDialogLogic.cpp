/*
 * Works out the dialog's button states and captions from the list's counts and selection alone,
 * loading the captions from the registered texts.
 */
#include "program/ArrayDialogLogic.h"

#include "platform/StringTable.h"
#include "program/ArrayStrings.h"

namespace program {

ArrayDialogButtons ArrayButtonsFor(int count, int selected, bool selectedAllocated, int allocatedCount)
{
    RegisterArrayStrings();
    ArrayDialogButtons buttons;
    buttons.any = count > 0;
    buttons.allocationAll =
        platform::loadString(allocatedCount > 0 ? array_ids::DeallocateAll : array_ids::AllocateAll);
    // Both bounds are tested, so -1 and an index past the end count as no selection.
    buttons.selection = selected >= 0 && selected < count;
    buttons.view = buttons.selection && selectedAllocated;
    buttons.allocation =
        platform::loadString(buttons.selection && selectedAllocated ? array_ids::Deallocate : array_ids::Allocate);
    return buttons;
}

} // namespace program
