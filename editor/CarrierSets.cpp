/*
 * Adds and deletes the carriers of a layer and the processes between them, and keeps everything
 * that refers to a carrier by its number in step. Neighbouring layers, processes and partner lists
 * all hold such numbers. ChangeCarrier therefore cuts the links of a carrier that is to go and
 * deletes the processes it leads while its number is still valid, then removes the set, renumbers
 * the neighbours' partners and rebuilds the lists. A changed charge takes a similar path through
 * CarrierChargeChanged, without the renumbering. The dialog mode functions tell the page whether
 * adding, deleting or both can be offered.
 */
#include "editor/CarrierSets.h"

#include <algorithm>
#include <cstdlib>

#include "blocks/RecordLayout.h"
#include "editor/ChangeMarks.h"
#include "editor/ChargeStates.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/InterfaceTransmission.h"
#include "editor/TrapSets.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace editor {

void RegisterCarrierStrings()
{
    // Added again on every call: in a program that also holds Curvidor's
    // texts, the editor's take their numbers back whenever a page is made.
    {
        static const platform::StringEntry english[] = {
            {ids::ModelPooleFrenkel, "Poole-Frenkel mobility model"},
            {ids::ModelSiElectron, "Si electron bipolar mobility model"},
            {ids::ModelSiHole, "Si hole bipolar mobility model"},
            {ids::ModelEinstein, "Einstein relation"},
            {ids::ModelFreeParticle, "Free particle appr. (spin factor = 1)"},
            {ids::ModelLangevin, "Langevin recombination model"},
            {ids::ModelKnownRecombination, "Known recombination coefficient"},
            {ids::ModelSrhRecombination, "Shockley-Read-Hall recombination"},
            {ids::AddOrRemoveCarriers, "Add or remove charge carriers"},
            {ids::NoSameChargeCarriers, "There are no other carriers of the same charge in this layer."},
            {ids::NoOppositeChargeCarriers, "There are no carriers of opposite charge in this layer."},
            {ids::AddOrRemoveTransmutation, "Add or remove a carrier transmutation process"},
            {ids::AddOrRemoveGeneration, "Add or remove a bipolar generation process"},
            {ids::AddOrRemoveRecombination, "Add or remove a bipolar recombination process"},
            {ids::ChargeCanNotBeZero, "%s can not be zero."},
            {ids::NumberOfCarriers, "Number of carrier types:"},
        };
        platform::addBuiltInStrings(english);
    }
}

namespace {

// Record 0 is not a layer, and neither is a record without groups. The range is tested before the
// record is touched, so callers may pass layer - 1 and layer + 1 even for the outermost layers.
bool IsLayer(const SheetRecords& sheet, int layer)
{
    return layer >= 1 && layer < sheet.RecordCount() && !sheet.m_records[layer].groups.empty();
}

// Gives 0 for an index that is no layer. Callers that test a carrier number against this count
// thereby reject a bad layer as well, before they index the records.
int CarrierCount(const SheetRecords& sheet, int layer)
{
    return IsLayer(sheet, layer) ? sheet.m_records[layer].groups[group::Carrier].setCount : 0;
}

// The slots are offsets within one carrier's set, so SetStart of that carrier has to be added.
// Edge 0 is the left and 1 the right. The layer is not checked here.
CarrierEdge EdgeOf(const SheetRecords& sheet, int layer, int edge)
{
    return CarrierEdgeSlots(sheet.m_records[layer].groups[group::Carrier].paramsPerSet, edge);
}

// Writes an integer when it differs, marking the change.
void Change(SheetRecords& sheet, int layer, int index, int32_t value)
{
    if (sheet.IntegerAt(layer, index) == value)
        return;
    sheet.SetInteger(layer, index, value);
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
}

// The neighbours keep numbers of this layer's carriers as their partners:
// after a carrier came at `at` the numbers from there on grow, after one went
// the numbers above it shrink.
void RenumberNeighbourPartners(SheetRecords& sheet, int layer, int at, int direction)
{
    for (int edge = 0; edge < 2; ++edge) {
        const int neighbour = edge == 0 ? layer - 1 : layer + 1;
        if (!IsLayer(sheet, neighbour))
            continue;
        // The left neighbour's right edge faces this layer, and back.
        const int linked = EdgeOf(sheet, neighbour, 1 - edge).linked;
        for (int j = 0; j < CarrierCount(sheet, neighbour); ++j) {
            const int index = SetStart(sheet.m_records[neighbour], group::Carrier, j) + linked;
            const int32_t partner = sheet.IntegerAt(neighbour, index);
            // With at = 1, a new carrier turns the partners 1 and 2 into 2 and 3, and a deletion
            // turns 2 into 1. On deletion no partner equals at any more, since UnlinkCarrier has
            // set those to -1, and -1 lies below every position and stays.
            if (direction > 0 && partner >= at)
                Change(sheet, neighbour, index, partner + 1);
            else if (direction < 0 && partner > at)
                Change(sheet, neighbour, index, partner - 1);
        }
    }
}

// Deletes a set and keeps the group's selection on the same set, or on the
// first when the selected one goes.
void DeleteKeepingSelection(SheetRecords& sheet, int layer, int group, int set)
{
    // Read before the deletion, so that the new selection is worked out from the old numbering.
    const int selected = sheet.m_marks[layer].selectedSet[group];
    if (!sheet.ChangeParameterSet(layer, SetAction::Delete, set, group))
        return;
    // With set 2 selected, deleting set 0 selects 1, deleting set 2 selects 0, and deleting set 4
    // leaves 2.
    sheet.SelectSet(layer, group, set < selected ? selected - 1 : set == selected ? 0 : selected);
}

// The processes a carrier leads: the sets of the groups whose first
// reference names a carrier.
void DeleteLedProcesses(SheetRecords& sheet, int layer, int carrier)
{
    const auto& groups = sheet.m_records[layer].groups;
    for (int h = 0; h < static_cast<int>(groups.size()); ++h) {
        if (h == group::Carrier || groups[h].Kind() == 0 || groups[h].attributes[GROUP_FIRST_REF_GROUP] != 0)
            continue;
        const int slot = groups[h].attributes[GROUP_FIRST_REF_SLOT];
        // Runs from the last set down, because a deletion moves the sets behind it forward by one.
        // Going up, the set that slips into the freed place would be skipped. SetStart is asked
        // anew for each set, and a negative slot ends the loop at once.
        for (int t = groups[h].setCount - 1; t >= 0 && slot >= 0; --t)
            if (sheet.IntegerAt(layer, SetStart(sheet.m_records[layer], h, t) + slot) == carrier)
                DeleteKeepingSelection(sheet, layer, h, t);
    }
}

// A carrier of another charge no longer fits the processes it was paired
// in: a process it leads or takes part in loses its secondary carrier, a
// trap process of it its carrier. The processes it leads stay its own.
void ClearSecondaryReferences(SheetRecords& sheet, int layer, int carrier)
{
    const auto& groups = sheet.m_records[layer].groups;
    for (int h = 0; h < static_cast<int>(groups.size()); ++h) {
        const ParameterGroup& g = groups[h];
        if (std::abs(g.Kind()) != 2 || g.attributes[GROUP_SECOND_REF_GROUP] != group::Carrier)
            continue;
        const int secondSlot = g.attributes[GROUP_SECOND_REF_SLOT];
        // False for groups led by something other than a carrier, such as trap processes. In
        // those, only the second reference can match.
        const bool ledByCarrier = g.attributes[GROUP_FIRST_REF_GROUP] == group::Carrier;
        const int firstSlot = g.attributes[GROUP_FIRST_REF_SLOT];
        for (int t = 0; t < g.setCount && secondSlot >= 0; ++t) {
            const int first = SetStart(sheet.m_records[layer], h, t);
            const bool leads = ledByCarrier && firstSlot >= 0 && sheet.IntegerAt(layer, first + firstSlot) == carrier;
            const int32_t second = sheet.IntegerAt(layer, first + secondSlot);
            // A negative reference is already empty. If carrier 1 changes, the pairs (1, 2) and
            // (0, 1) become (1, -1) and (0, -1), while (0, 2) stays.
            if (second < 0 || (second != carrier && !leads))
                continue;
            // No change is marked here; CarrierChargeChanged sets the change code after this
            // function returns.
            sheet.SetInteger(layer, first + secondSlot, -1);
            sheet.UpdateFunctionNames(5, h, t, layer);
        }
    }
}

} // namespace

int CarrierDialogMode(const SheetRecords& sheet, int layer)
{
    // Answered before FitsAnother is asked, so an empty layer offers adding without that test.
    if (CarrierCount(sheet, layer) == 0)
        return setdialog::OnlyAdd;
    return FitsAnother(sheet, layer, group::Carrier, {4, 0}, false) ? setdialog::Everything : setdialog::OnlyDelete;
}

// Cuts the links in both directions: the carrier's own partner at each edge, and every carrier of
// the adjoining layers that names it as partner. Those are found by comparing numbers, so this has
// to run while the carrier still has its old number.
void UnlinkCarrier(SheetRecords& sheet, int layer, int carrier)
{
    if (carrier < 0 || carrier >= CarrierCount(sheet, layer))
        return;
    const int first = SetStart(sheet.m_records[layer], group::Carrier, carrier);
    for (int edge = 0; edge < 2; ++edge) {
        const int neighbour = edge == 0 ? layer - 1 : layer + 1;
        // An outer edge with no layer beyond it keeps its setting.
        if (!IsLayer(sheet, neighbour))
            continue;
        const CarrierEdge own = EdgeOf(sheet, layer, edge);
        if (sheet.IntegerAt(layer, first + own.linked) >= 0)
            Change(sheet, layer, first + own.linked, -1);
        // Settings up to Ohmic stay. Higher ones fall back to Blocks, even when no partner was
        // entered.
        if (sheet.IntegerAt(layer, first + own.setting) > edge::Ohmic)
            Change(sheet, layer, first + own.setting, edge::Blocks);
        const CarrierEdge facing = EdgeOf(sheet, neighbour, 1 - edge);
        for (int j = 0; j < CarrierCount(sheet, neighbour); ++j) {
            const int other = SetStart(sheet.m_records[neighbour], group::Carrier, j);
            if (sheet.IntegerAt(neighbour, other + facing.linked) != carrier)
                continue;
            Change(sheet, neighbour, other + facing.linked, -1);
            if (sheet.IntegerAt(neighbour, other + facing.setting) > edge::Ohmic)
                Change(sheet, neighbour, other + facing.setting, edge::Blocks);
        }
    }
}

// Charge lists depend on the layer's own carriers alone, but the neighbour lists on either side
// also hold numbers of this layer's carriers, so up to three layers are rebuilt. The layer itself
// must already have its entry in m_carriers, as BuildChargeLists indexes it directly.
void RebuildPartnerLists(SheetRecords& sheet, int layer)
{
    sheet.BuildChargeLists(layer);
    for (int r : {layer - 1, layer, layer + 1})
        if (IsLayer(sheet, r))
            sheet.BuildNeighbourLists(r);
}

bool ChangeCarrier(SheetRecords& sheet, int layer, SetAction action)
{
    if (!IsLayer(sheet, layer))
        return false;
    const int count = CarrierCount(sheet, layer);
    const int selected = sheet.SelectedSet(layer, group::Carrier);
    // Appending needs no selection; the other actions work at the selected carrier.
    if (action != SetAction::Append && selected < 0)
        return false;
    const int at = action == SetAction::Append ? count : selected;
    // Both steps look for the carrier by number. Once the set is gone, that number would belong to
    // the carrier that followed it.
    if (action == SetAction::Delete) {
        UnlinkCarrier(sheet, layer, at);
        DeleteLedProcesses(sheet, layer, at);
    }
    if (!sheet.ChangeParameterSet(layer, action, at, group::Carrier))
        return false;
    RenumberNeighbourPartners(sheet, layer, at, action == SetAction::Delete ? -1 : +1);
    // Comes after the renumbering, because BuildNeighbourLists compares the stored partner numbers
    // with the carriers' current positions.
    RebuildPartnerLists(sheet, layer);
    // Trap processes of a deleted carrier have none now.
    if (action == SetAction::Delete)
        UpdateChargeStatesForCarriers(sheet, layer);
    // Deleting carrier 2 of 0 to 2 leaves last at 1, so the selection moves to 1. In an emptied
    // layer last is -1; the std::max keeps the upper limit at 0, since std::clamp needs a lower
    // limit that is not above the upper one.
    const int last = CarrierCount(sheet, layer) - 1;
    sheet.SelectSet(layer, group::Carrier,
                    std::clamp(action == SetAction::Append ? at : selected, 0, std::max(last, 0)));
    return true;
}

bool ReadCarrierCharge(FieldPage& page, int layer, int carrier, ParameterField& edit)
{
    SheetRecords& sheet = page.sheet;
    if (carrier < 0 || carrier >= CarrierCount(sheet, layer))
        return false;
    const int parm = SetStart(sheet.m_records[layer], group::Carrier, carrier) + carrierslot::Charge;
    RegisterCarrierStrings();
    // Zero lies inside the range from -10 to 10, and a pair of limits cannot leave it out. It is
    // therefore tested separately between the two reads: 2 goes on to the second read, while 0
    // ends in the message before it.
    const NumberBounds charges{false, -10.0, "-10", false, 10.0, "10"};
    if (ReadParameterField(page, layer, parm, edit, charges, false) == 0)
        return false;
    double charge = 0.0;
    ParseFieldNumber(edit.Text(), charge);
    if (charge == 0.0) {
        const std::string& name = sheet.m_records[layer].params[parm].name;
        ShowEditorMessage(platform::formatText(platform::loadString(ids::ChargeCanNotBeZero), {name}),
                          platform::mb::Ok | platform::mb::IconStop, {}, page.owner);
        edit.SelectAllAndFocus();
        sheet.m_inputInvalid = 1;
        return false;
    }
    ReadParameterField(page, layer, parm, edit, charges);
    // The lists are rebuilt from the charges in the sheet, so this has to follow the second read.
    CarrierChargeChanged(sheet, layer, carrier);
    return true;
}

// Partners are matched by charge: equal or opposite within a layer, of the same magnitude across
// an edge. A new charge can break any of these matches, so the links and pairings are dropped
// rather than tested one by one.
void CarrierChargeChanged(SheetRecords& sheet, int layer, int carrier)
{
    if (carrier < 0 || carrier >= CarrierCount(sheet, layer))
        return;
    UnlinkCarrier(sheet, layer, carrier);
    RebuildPartnerLists(sheet, layer);
    ClearSecondaryReferences(sheet, layer, carrier);
    // Assigned after the steps above, so it replaces the value marks that unlinking may have left.
    sheet.m_changeCode = change::Structure;
    // The charges a trap can take follow from the carriers of its processes.
    UpdateChargeStatesForCarriers(sheet, layer);
}

ProcessList ListProcesses(SheetRecords& sheet, int layer, int kind)
{
    ProcessList list;
    const int carrier = sheet.SelectedSet(layer, group::Carrier);
    const int group = ProcessGroupOfKind(kind);
    // Without a selected carrier the caller gets an empty list.
    if (carrier < 0 || !IsLayer(sheet, layer))
        return list;
    list.sets = SetsOfTrap(sheet, layer, group, carrier);
    const ParameterRecord& r = sheet.m_records[layer];
    for (int t = 0; t < r.groups[group].setCount; ++t) {
        const int first = SetStart(r, group, t);
        // Counts the processes that name the carrier on either side, once each even if it stands
        // on both. With the pairs (0, 1) and (2, 0), carrier 0 is involved in 2.
        if (sheet.IntegerAt(layer, first + processslot::Primary) == carrier ||
            sheet.IntegerAt(layer, first + processslot::Secondary) == carrier)
            ++list.involved;
    }
    list.position = KeepSelectionInList(sheet, layer, group, list.sets);
    return list;
}

// Kind 0 pairs carriers of equal charge, any other kind those of opposite charge. Null means that
// there is no list for this layer or carrier; a carrier without partners has an empty list, so
// callers test for both. The pointer leads into m_carriers and should not be kept across a rebuild
// of the lists.
const std::vector<int16_t>* ProcessPartners(const SheetRecords& sheet, int layer, int kind, int carrier)
{
    if (layer < 0 || static_cast<size_t>(layer) >= sheet.m_carriers.size())
        return nullptr;
    const CarrierLists& lists = sheet.m_carriers[layer];
    const auto& byCharge = kind == 0 ? lists.sameCharge : lists.oppositeCharge;
    if (carrier < 0 || static_cast<size_t>(carrier) >= byCharge.size())
        return nullptr;
    return &byCharge[carrier];
}

// Returns 0 together with a message number when neither adding nor deleting makes sense. In the
// other cases the message stays 0 and the result is the dialog's mode.
int ProcessKindDialogMode(const SheetRecords& sheet, int layer, int kind, int listed, uint32_t& message)
{
    message = 0;
    if (CarrierCount(sheet, layer) == 0) {
        message = ids::NoCarriers;
        return 0;
    }
    const auto* partners = ProcessPartners(sheet, layer, kind, sheet.SelectedSet(layer, group::Carrier));
    // Also reached when no carrier is selected, as a negative number yields null. Without a
    // partner no new process can be formed, but those already listed may still be deleted.
    if (!partners || partners->empty()) {
        if (listed > 0)
            return setdialog::OnlyDelete;
        message = kind == 0 ? ids::NoSameChargeCarriers : ids::NoOppositeChargeCarriers;
        return 0;
    }
    if (listed == 0)
        return setdialog::OnlyAdd;
    return FitsAnother(sheet, layer, ProcessGroupOfKind(kind), {0, 0}, true) ? setdialog::Everything
                                                                             : setdialog::OnlyDelete;
}

bool ChangeCarrierProcess(SheetRecords& sheet, int layer, int kind, SetAction action)
{
    const int group = ProcessGroupOfKind(kind);
    if (!IsLayer(sheet, layer))
        return false;
    const int count = sheet.m_records[layer].groups[group].setCount;
    const int selected = sheet.SelectedSet(layer, group);
    if (action != SetAction::Append && selected < 0)
        return false;
    const int at = action == SetAction::Append ? count : selected;
    // A new process takes the selected carrier as its primary carrier.
    if (!sheet.ChangeParameterSet(layer, action, at, group))
        return false;
    // The count is read again after the change. Deleting the last of three sets at 2 leaves last
    // at 1, which becomes the selection; an appended set is selected itself.
    const int last = sheet.m_records[layer].groups[group].setCount - 1;
    sheet.SelectSet(layer, group, std::clamp(at, 0, std::max(last, 0)));
    return true;
}

bool SetSecondaryCarrier(SheetRecords& sheet, int layer, int kind, int set, int carrier)
{
    const int group = ProcessGroupOfKind(kind);
    if (!IsLayer(sheet, layer))
        return false;
    const int first = SetStart(sheet.m_records[layer], group, set);
    // A negative start means that there is no such set. Choosing the carrier already stored
    // changes nothing and raises no code.
    if (first < 0 || sheet.IntegerAt(layer, first + processslot::Secondary) == carrier)
        return false;
    // The number is stored as given, without a look at the partner lists, so the caller has to
    // pick it from ProcessPartners.
    sheet.SetInteger(layer, first + processslot::Secondary, carrier);
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
    // The process's name names its secondary carrier.
    sheet.UpdateFunctionNames(5, group, set, layer);
    return true;
}

} // namespace editor
