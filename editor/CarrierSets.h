#pragma once
// What the free carrier page does to the sets of a layer, without widgets:
// carriers added, inserted and deleted with the processes they lead, a
// carrier's charge changed, carriers unlinked from the neighbour layers, the
// partner lists kept in step; and the processes that turn carriers into one
// another or create and destroy pairs (transmutation, bipolar generation,
// bipolar recombination), listed for the selected carrier with their
// secondary carriers.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/ParameterFields.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace ids {
constexpr uint32_t ModelPooleFrenkel = 111, ModelSiElectron = 112, ModelSiHole = 113, ModelEinstein = 114,
                   ModelFreeParticle = 115, ModelLangevin = 117, ModelKnownRecombination = 118,
                   ModelSrhRecombination = 119, AddOrRemoveCarriers = 120, NoSameChargeCarriers = 122,
                   NoOppositeChargeCarriers = 123, AddOrRemoveTransmutation = 124, AddOrRemoveGeneration = 125,
                   AddOrRemoveRecombination = 126, ChargeCanNotBeZero = 178;
constexpr uint32_t NumberOfCarriers = 57040; // the label of the carrier count
} // namespace ids
void RegisterCarrierStrings();

// Positions in a carrier's set.
namespace carrierslot {
constexpr int Name = 0, ShortName = 1, Charge = 2, MobilityModel = 3, Mobility = 4, DiffusionModel = 14, Diffusion = 15,
              StateDensityModel = 25, StateDensity = 26, Mass = 81, LeftSetting = 82, LeftPartner = 84,
              RightSetting = 88, RightPartner = 90;
} // namespace carrierslot

// Positions in a process's set.
namespace processslot {
constexpr int Name = 0, Primary = 1, Secondary = 2, Model = 3, Coefficient = 4;
} // namespace processslot

// The page's process kinds: 0 transmutation, 1 bipolar generation, 2 bipolar
// recombination, each a group of the layer.
constexpr int kProcessKinds = 3;
// Photogeneration processes of the photogeneration page follow the same
// rules as bipolar generation: a generated carrier and one of opposite charge.
constexpr int kPhotogenerationKind = 3;
constexpr int ProcessGroupOfKind(int kind)
{
    return kind == kPhotogenerationKind ? group::Photogeneration : kind + 1;
}

// Carriers: only "Add" without carriers, only "Delete" when another carrier
// (four f(x,t) functions, a set of parameters) would not fit.
int CarrierDialogMode(const SheetRecords& sheet, int layer);

// Appends a carrier (selecting it), inserts one before the selected carrier,
// or deletes the selected carrier with the processes it leads, unlinking it
// from the neighbours first; the neighbours' partner numbers follow, the
// partner lists are rebuilt and, after a deletion, the charge states of the
// traps whose processes had the carrier. False when nothing changed.
bool ChangeCarrier(SheetRecords& sheet, int layer, SetAction action);

// Takes a typed charge (-10 to 10, never 0) for `carrier` and, when it is
// new, what follows from it (CarrierChargeChanged). A refused entry is
// reported and keeps the page. True when the charge changed.
bool ReadCarrierCharge(FieldPage& page, int layer, int carrier, ParameterField& edit);

// A carrier whose charge was stored anew: it leaves its partners in both
// neighbour layers and its place as secondary carrier of the layer's
// processes (and as carrier of trap processes); the charge states of the
// layer's traps are rebuilt and the next change block is a full one.
void CarrierChargeChanged(SheetRecords& sheet, int layer, int carrier);

// Ends every link of `carrier` across the edges of its layer, on both sides.
void UnlinkCarrier(SheetRecords& sheet, int layer, int carrier);
// The charge lists of the layer and the partner lists of it and its neighbours.
void RebuildPartnerLists(SheetRecords& sheet, int layer);

// The processes of kind `kind` whose primary carrier is the selected one,
// with the selection kept among them.
struct ProcessList {
    std::vector<int> sets; // the set at each list position
    int involved = 0;      // processes the carrier takes part in, as primary or secondary
    int position = -1;     // of the selected process
};
ProcessList ListProcesses(SheetRecords& sheet, int layer, int kind);

// The carriers that may be a process's secondary carrier: the other carriers
// of the same charge for a transmutation, of the opposite charge otherwise.
const std::vector<int16_t>* ProcessPartners(const SheetRecords& sheet, int layer, int kind, int carrier);

// The add-or-remove dialog of a process kind: its mode, or 0 with `message`
// set when nothing can be done.
int ProcessKindDialogMode(const SheetRecords& sheet, int layer, int kind, int listed, uint32_t& message);
// Appends a process of the selected carrier (selecting it), inserts one
// before the selected process, or deletes it.
bool ChangeCarrierProcess(SheetRecords& sheet, int layer, int kind, SetAction action);
// The secondary carrier of a process (-1 none); false when unchanged.
bool SetSecondaryCarrier(SheetRecords& sheet, int layer, int kind, int set, int carrier);

} // namespace editor
