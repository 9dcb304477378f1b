#pragma once
// The Arrays dialog's rules without its widgets: which buttons are enabled
// and what the allocation buttons read, for the list's state.
#include <string>

namespace program {

struct ArrayDialogButtons {
    // With a selection: View (only when allocated), Properties, Insert
    // before, Duplicate, Delete, Copy, Cut, Paste before, the move buttons
    // (which move nothing past the first or last array) and the allocation
    // button.
    bool selection = false;
    bool view = false;
    // With any array: Delete All, Copy All and the all-allocation button.
    bool any = false;
    std::string allocation;    // "Allocate" or "Deallocate"
    std::string allocationAll; // "Allocate All" or "Deallocate All"
};

// `selected` is -1 for none.
ArrayDialogButtons ArrayButtonsFor(int count, int selected, bool selectedAllocated, int allocatedCount);

} // namespace program
