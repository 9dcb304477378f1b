#pragma once
// The Shockley-Read-Hall cycle of a bipolar recombination: the chosen capture
// of the primary carrier into a bulk trap, the release of the primary
// carrier, and the capture and release of the secondary carrier, all between
// the same two charge states of one trap, both releases by a
// Shockley-Read-Hall model.
#include <vector>

namespace editor {

class SheetRecords;

struct SrhCycle {
    bool valid = false;
    // Set numbers of the other three processes, -1 when not found.
    int primaryRelease = -1;
    int secondaryCapture = -1;
    int secondaryRelease = -1;
};

// Checks the cycle of capture process `capture` (group 5) of `layer` for the
// primary carrier `primary` and the secondary carrier `secondary`.
SrhCycle CheckSrhCycle(const SheetRecords& sheet, int layer, int primary, int secondary, int capture);

// The capture processes of `layer` whose captured carrier is `carrier`, in set order.
std::vector<int> CapturesOfCarrier(const SheetRecords& sheet, int layer, int carrier);

} // namespace editor
