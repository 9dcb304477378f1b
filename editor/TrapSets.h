#pragma once
// What the trap pages do to the sets of a layer: traps with their edges,
// their capture and release processes and their regions, each change followed
// by the charge states it affects; the lists the pages show and the choices
// the add-or-delete dialog offers.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/SheetRecords.h"

namespace editor {

// Modes of the add-or-delete dialog: what it offers.
namespace setdialog {
constexpr int OnlyAdd = 2, NoDelete = 1, Everything = 0, OnlyDelete = -1;
} // namespace setdialog

// What one more set of `group` takes of the record's function lists.
struct NewSetCost {
    int fx;
    int ft;
};
// True when another set of `group` fits the layer: its functions (with
// `fxInclusive` the f(x,t) list only needs room left), its parameters and
// the set count.
bool FitsAnother(const SheetRecords& sheet, int layer, int group, NewSetCost cost, bool fxInclusive);

// The layer dialog: no deletion of the only layer, only deletion at ten.
int LayerDialogMode(int layers);
// Traps: only "Add" in a layer without traps, only "Delete" when another
// trap (two f(x,t) and four f(t) functions, a set of parameters) would not fit.
int TrapDialogMode(const SheetRecords& sheet, int layer, int trapGroup);
// Processes of the selected trap (`listed` of them): only "Add" when none is
// listed, only "Delete" when another (one f(x,t) and two f(t) functions)
// would not fit or the layer has no carriers. 0 with `message` set when
// nothing can be done: the string to show.
int ProcessDialogMode(const SheetRecords& sheet, int layer, int processGroup, int listed, uint32_t& message);
// Regions of the selected bulk trap (`listed` of them).
int RegionDialogMode(const SheetRecords& sheet, int layer, int listed);

// The sets of `group` in `layer` whose reference at position 1 is `trap`, in set order.
std::vector<int> SetsOfTrap(const SheetRecords& sheet, int layer, int group, int trap);
// Keeps the selected set of `group` among `listed`: the first of them when it
// is not; -1 for an empty list. Returns its list position.
int KeepSelectionInList(SheetRecords& sheet, int layer, int group, const std::vector<int>& listed);

// Appends a trap (selecting it), inserts one before the selected trap, or
// deletes the selected trap with its processes, states and regions, and
// updates the charge states. `edgeCode` is the edge code of a new interface
// trap. False when the sheet refused the change.
bool ChangeTrap(SheetRecords& sheet, int layer, int trapGroup, SetAction action, int32_t edgeCode = 0);
// The same for a process of the selected trap; a deleted process with a
// carrier changes its trap's charge states.
bool ChangeProcess(SheetRecords& sheet, int layer, int processGroup, SetAction action);
// The same for a region of the selected bulk trap; a region changes what the
// computed data mean.
bool ChangeRegion(SheetRecords& sheet, int layer, SetAction action);

// The carrier (-1 none) of process `process`: the charge states follow and
// the process is renamed. False when it was the carrier already.
bool SetProcessCarrier(SheetRecords& sheet, int layer, int processGroup, int process, int carrier);
// After the initial trap charge of a process was stored.
void ProcessChargeChanged(SheetRecords& sheet, int layer, int processGroup, int process);

// The primary traps of the neighbouring layers that a new interface trap of
// `layer` may coincide with: [0] of the previous layer, [1] of the next.
std::array<std::vector<int>, 2> PrimaryTrapCandidates(const SheetRecords& sheet, int layer, int trapGroup);
// The edge code of a trap that coincides with trap `trap` of the neighbour on
// `side` (0 previous, 1 next).
int32_t CoincidingEdgeCode(int side, int trap);
// The edge code of the position dialog's choice 1 left, 2 right, 3 both.
int32_t EdgeCodeOfPosition(int choice);
// The text of a primary trap's edge: left, both or right.
uint32_t EdgeTextId(int32_t edgeCode);

// Positions within the sets the trap pages edit.
namespace trapslot {
constexpr int Name = 0, ShortName = 1, EdgeCode = 2, DensityModel = 3, Density = 4;
constexpr int ProcessName = 0, ProcessTrap = 1, ProcessCarrier = 2, InitialCharge = 3, CoefficientModel = 4,
              Coefficient = 5;
constexpr int RegionTrap = 1, FirstRegionValue = 2, RegionValues = 5;
constexpr int CarrierShortName = 1, CarrierCharge = 2;
} // namespace trapslot

} // namespace editor
