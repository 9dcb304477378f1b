#pragma once
// The charge states of traps. Every trap of a layer can take the charges its
// own charge settings give and those its capture and release processes lead
// to; the layer's charge-state sets (one group per trap kind) list them, trap
// by trap, in the order they were found. The sets are the table the pages
// read: the sheet keeps them one group entry per state, so a trap's states
// are always those of its sets.
#include <cstdint>
#include <vector>

namespace editor {

class SheetRecords;

// What changed, for UpdateChargeStates.
enum class ChargeStateChange {
    TrapAppended = 1, // its set exists
    TrapInserted = 2, // its set exists
    TrapDeleted = 3,  // its set and the sets that referred to it are gone
    WholeLayer = 4,   // every trap of the layer
    OneTrap = 5,      // a process or carrier of the trap changed
};

// The charges of trap `trap` of `trapGroup` in `record`, by state number.
std::vector<int32_t> TrapChargeStates(const SheetRecords& sheet, int record, int trapGroup, int trap);

// Recomputes the charge states after a change and rewrites the layer's
// charge-state sets (group trapGroup + 3). `edgeCode` is the edge code a
// deleted interface trap had. The states of a secondary interface trap are
// those of its primary trap in the neighbouring layer, which is recomputed
// instead, with the processes of its secondary traps.
void UpdateChargeStates(SheetRecords& sheet, int trapGroup, int layer, ChargeStateChange change, int trap,
                        int32_t edgeCode = 0);

// The carriers of `layer` changed their charges or lost one: every trap of
// the layer is recomputed, and so is every primary trap of a neighbour that
// a secondary interface trap of the layer coincides with, since its states
// hold the charges of that trap's processes too.
void UpdateChargeStatesForCarriers(SheetRecords& sheet, int layer);

// True for an interface trap that coincides with a trap of a neighbour.
inline bool IsSecondaryEdgeCode(int32_t edgeCode)
{
    return edgeCode >= 2 || edgeCode <= -2;
}

} // namespace editor
