#pragma once
// What the Shockley-Read-Hall recombination dialog edits for one bipolar
// recombination set: the capture process of the primary carrier that opens
// the cycle (`pc`) and whether the traps' charge counts in the space charge.
// Both are only written by Store, and only when the user touched them; the
// cycle check informs and never blocks.
#include <cstdint>
#include <span>
#include <vector>

#include "editor/SrhCycle.h"

namespace editor {

class SheetRecords;

class SrhRecombinationChoice {
public:
    // `constantValue`: the recombination set's parameter of the constant
    // model; the models' parameters follow it, counts[k] for model k, and
    // `model` is the chosen one. `primary` and `secondary`: the set's carriers.
    SrhRecombinationChoice(SheetRecords& sheet, int layer, int primary, int secondary, int constantValue,
                           std::span<const int16_t> counts, int model);

    // The capture processes of the primary carrier the list offers, in set order.
    const std::vector<int>& listed() const { return m_listed; }
    // The list position of the chosen capture; -1 for none.
    int selected() const { return m_selected; }
    SrhCycle cycle() const;
    bool includeTrapCharge() const { return m_include; }

    // The user picks list position `position`; false when it was chosen already.
    bool Select(int position);
    void SetIncludeTrapCharge(bool include);
    // Writes what the user changed, flagged and marked as value changes;
    // returns the number of parameters written.
    int Store();

    int captureParm() const { return m_captureParm; }

private:
    SheetRecords& m_sheet;
    int m_layer;
    int m_primary;
    int m_secondary;
    int m_captureParm = -1; // `pc`; the include flag follows it
    std::vector<int> m_listed;
    int m_selected = -1;
    bool m_include = false;
    bool m_captureChanged = false;
    bool m_includeChanged = false;
};

} // namespace editor
