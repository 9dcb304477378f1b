/*
 * Decides what the add-or-delete dialogs may offer, filters sets by trap, and carries out the
 * edits of traps, processes and regions on the sheet's records. Adding and deleting go through
 * ChangeSelectedSet; what later steps need of a set is read before that call, and
 * UpdateChargeStates runs only once it has succeeded. Sets refer to one another by set index, and
 * a process group's GROUP_FIRST_REF_GROUP attribute tells which trap group its trap index counts
 * in. Selection and change code are kept in the sheet.
 */
#include "editor/TrapSets.h"

#include <cstdlib>

#include "blocks/RecordLayout.h"
#include "editor/ChangeMarks.h"
#include "editor/ChargeStates.h"
#include "editor/EditorStrings.h"
#include "editor/FunctionNames.h"

namespace editor {

namespace {

// Layer 0 is refused like an index past the end, so callers may pass `layer - 1` or `layer + 1`
// unchecked.
bool HasGroupIn(const SheetRecords& sheet, int layer, int group)
{
    return layer >= 1 && layer < sheet.RecordCount() && group >= 0 &&
        static_cast<size_t>(group) < sheet.m_records[layer].groups.size();
}

int Sets(const SheetRecords& sheet, int layer, int group)
{
    return HasGroupIn(sheet, layer, group) ? sheet.m_records[layer].groups[group].setCount : 0;
}

// 0 stands for a missing group or set, but is also a valid index and edge code; callers that must
// tell them apart check first.
int32_t At(const SheetRecords& sheet, int layer, int group, int set, int position)
{
    const int first = HasGroupIn(sheet, layer, group) ? SetStart(sheet.m_records[layer], group, set) : -1;
    return first < 0 ? 0 : sheet.IntegerAt(layer, first + position);
}

// Runs the sheet's set operation for the selected set of `group`: "Append"
// selects the new set, the others act on the selected one.
bool ChangeSelectedSet(SheetRecords& sheet, int layer, int group, SetAction action, int32_t value)
{
    const int selected = sheet.SelectedSet(layer, group);
    if (action != SetAction::Append && selected < 0)
        return false;
    // An appended set gets the old count as its index: with 3 sets, numbered 0 to 2, the new one
    // is 3. It must be taken before the count grows.
    const int at = action == SetAction::Append ? Sets(sheet, layer, group) : selected;
    if (!sheet.ChangeParameterSet(layer, action, at, group, value))
        return false;
    if (action == SetAction::Append)
        sheet.SelectSet(layer, group, at);
    return true;
}

} // namespace

// `layer` and `group` must exist, as they are indexed unchecked.
bool FitsAnother(const SheetRecords& sheet, int layer, int group, NewSetCost cost, bool fxInclusive)
{
    const ParameterRecord& r = sheet.m_records[layer];
    const int fx = static_cast<int>(r.fxNames.size());
    // For a cost of one both tests agree. For a cost of two, a list one short of kMaxFunctions
    // passes only the inclusive test.
    const bool fxFull = fxInclusive ? fx >= kMaxFunctions : fx + cost.fx > kMaxFunctions;
    return !fxFull && static_cast<int>(r.ftNames.size()) + cost.ft <= kMaxFunctions &&
        static_cast<int>(r.params.size()) + r.groups[group].paramsPerSet <= kMaxParameters && TotalSets(r) < kMaxSets;
}

int LayerDialogMode(int layers)
{
    if (layers <= 1)
        return setdialog::NoDelete;
    // Record 0 holds the system and not a layer, which leaves room for kMaxRecords - 1 layers.
    return layers >= kMaxRecords - 1 ? setdialog::OnlyDelete : setdialog::Everything;
}

int TrapDialogMode(const SheetRecords& sheet, int layer, int trapGroup)
{
    if (Sets(sheet, layer, trapGroup) == 0)
        return setdialog::OnlyAdd;
    return FitsAnother(sheet, layer, trapGroup, {2, 4}, false) ? setdialog::Everything : setdialog::OnlyDelete;
}

// Callers must look at `message` before the result, because the 0 returned without traps is also
// the value of setdialog::Everything.
int ProcessDialogMode(const SheetRecords& sheet, int layer, int processGroup, int listed, uint32_t& message)
{
    message = 0;
    const int trapGroup = sheet.m_records[layer].groups[processGroup].attributes[GROUP_FIRST_REF_GROUP];
    if (Sets(sheet, layer, trapGroup) == 0) {
        message = trapGroup == group::InterfaceTrap ? ids::NoInterfaceTraps : ids::NoBulkTraps;
        return 0;
    }
    if (Sets(sheet, layer, group::Carrier) == 0) {
        if (listed == 0)
            message = ids::NoCarriers;
        return setdialog::OnlyDelete;
    }
    if (listed == 0)
        return setdialog::OnlyAdd;
    return FitsAnother(sheet, layer, processGroup, {1, 2}, true) ? setdialog::Everything : setdialog::OnlyDelete;
}

int RegionDialogMode(const SheetRecords& sheet, int layer, int listed)
{
    if (listed == 0)
        return setdialog::OnlyAdd;
    const ParameterRecord& r = sheet.m_records[layer];
    const bool full = static_cast<int>(r.params.size()) + r.groups[group::Region].paramsPerSet > kMaxParameters ||
        TotalSets(r) >= kMaxSets;
    return full ? setdialog::OnlyDelete : setdialog::Everything;
}

// Serves regions as well as processes, since trapslot::RegionTrap and ProcessTrap are the same
// position.
std::vector<int> SetsOfTrap(const SheetRecords& sheet, int layer, int group, int trap)
{
    std::vector<int> sets;
    // No trap is selected; going on would list the sets whose own reference is the same negative
    // number.
    if (trap < 0)
        return sets;
    for (int s = 0; s < Sets(sheet, layer, group); ++s)
        if (At(sheet, layer, group, s, trapslot::ProcessTrap) == trap)
            sets.push_back(s);
    return sets;
}

// The result is a position in `listed`, not a set index: for {1, 4} with set 4 selected it is 1;
// with set 0 selected, set 1 becomes selected and the result is 0. An empty list leaves the
// selection alone.
int KeepSelectionInList(SheetRecords& sheet, int layer, int group, const std::vector<int>& listed)
{
    if (listed.empty())
        return -1;
    const int selected = sheet.SelectedSet(layer, group);
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i] == selected)
            return static_cast<int>(i);
    sheet.SelectSet(layer, group, listed.front());
    return 0;
}

bool ChangeTrap(SheetRecords& sheet, int layer, int trapGroup, SetAction action, int32_t edgeCode)
{
    const int selected = sheet.SelectedSet(layer, trapGroup);
    const bool interface = std::abs(sheet.m_records[layer].groups[trapGroup].Kind()) == 3;
    // The edge code goes with the set, so it is read before the deletion and replaces the caller's
    // value; UpdateChargeStates still needs it afterwards.
    if (action == SetAction::Delete && interface)
        edgeCode = At(sheet, layer, trapGroup, selected, trapslot::EdgeCode);
    const int at = action == SetAction::Append ? Sets(sheet, layer, trapGroup) : selected;
    if (!ChangeSelectedSet(sheet, layer, trapGroup, action, edgeCode))
        return false;
    const ChargeStateChange change = action == SetAction::Append ? ChargeStateChange::TrapAppended
        : action == SetAction::Insert                            ? ChargeStateChange::TrapInserted
                                                                 : ChargeStateChange::TrapDeleted;
    // `at` is the new trap's index after an append or insert, and the former index of the trap
    // after a deletion.
    UpdateChargeStates(sheet, trapGroup, layer, change, at, action == SetAction::Delete ? edgeCode : 0);
    return true;
}

bool ChangeProcess(SheetRecords& sheet, int layer, int processGroup, SetAction action)
{
    const int selected = sheet.SelectedSet(layer, processGroup);
    // Read now because the deletion removes the process that holds the reference.
    const int trap = At(sheet, layer, processGroup, selected, trapslot::ProcessTrap);
    const int carrier = action == SetAction::Delete && selected >= 0
        ? At(sheet, layer, processGroup, selected, trapslot::ProcessCarrier)
        : -1;
    if (!ChangeSelectedSet(sheet, layer, processGroup, action, 0))
        return false;
    const int trapGroup = sheet.m_records[layer].groups[processGroup].attributes[GROUP_FIRST_REF_GROUP];
    // `carrier` is -1 for an append or insert and for a deleted process without one, so those
    // leave the charge states alone.
    if (carrier >= 0)
        UpdateChargeStates(sheet, trapGroup, layer, ChargeStateChange::OneTrap, trap);
    return true;
}

bool ChangeRegion(SheetRecords& sheet, int layer, SetAction action)
{
    const int32_t before = sheet.m_changeCode;
    if (!ChangeSelectedSet(sheet, layer, group::Region, action, 0))
        return false;
    // The mark is built from the code as it was before the set operation and replaces whatever
    // that operation stored. If a positive code was already there, the operation's result stands.
    if (before <= 0)
        sheet.m_changeCode = MarkStructuralChange(before);
    return true;
}

bool SetProcessCarrier(SheetRecords& sheet, int layer, int processGroup, int process, int carrier)
{
    const int first =
        HasGroupIn(sheet, layer, processGroup) ? SetStart(sheet.m_records[layer], processGroup, process) : -1;
    // With two carriers, -1, 0 and 1 are accepted and 2 is refused. False therefore also means a
    // missing process or a carrier out of range.
    if (first < 0 || carrier < -1 || carrier >= Sets(sheet, layer, group::Carrier) ||
        sheet.IntegerAt(layer, first + trapslot::ProcessCarrier) == carrier)
        return false;
    // Stored before the updates below, which are not given the carrier and can only find it in the
    // sheet.
    sheet.SetInteger(layer, first + trapslot::ProcessCarrier, carrier);
    sheet.m_changeCode = change::Structure;
    const int trapGroup = sheet.m_records[layer].groups[processGroup].attributes[GROUP_FIRST_REF_GROUP];
    UpdateChargeStates(sheet, trapGroup, layer, ChargeStateChange::OneTrap,
                       sheet.IntegerAt(layer, first + trapslot::ProcessTrap));
    sheet.UpdateFunctionNames(5, processGroup, process, layer);
    return true;
}

// The new charge is not passed, so it must be in the record before the call. A bad index returns
// without touching the change code.
void ProcessChargeChanged(SheetRecords& sheet, int layer, int processGroup, int process)
{
    if (!HasGroupIn(sheet, layer, processGroup) || process < 0 || process >= Sets(sheet, layer, processGroup))
        return;
    sheet.m_changeCode = change::Structure;
    sheet.UpdateFunctionNames(5, processGroup, process, layer);
    const int trapGroup = sheet.m_records[layer].groups[processGroup].attributes[GROUP_FIRST_REF_GROUP];
    UpdateChargeStates(sheet, trapGroup, layer, ChargeStateChange::OneTrap,
                       At(sheet, layer, processGroup, process, trapslot::ProcessTrap));
}

std::array<std::vector<int>, 2> PrimaryTrapCandidates(const SheetRecords& sheet, int layer, int trapGroup)
{
    std::array<std::vector<int>, 2> candidates;
    for (int side = 0; side < 2; ++side) {
        const int neighbour = side == 0 ? layer - 1 : layer + 1;
        // The edge that faces `layer`: the right one of the previous layer, the left one of the next.
        const int32_t facing = side == 0 ? 1 : -1;
        // Sets gives 0 for record 0 and past the last layer, so the outer layers get an empty list
        // on that side.
        for (int t = 0; t < Sets(sheet, neighbour, trapGroup); ++t) {
            const int32_t edge = At(sheet, neighbour, trapGroup, t, trapslot::EdgeCode);
            // Codes beyond -1 to 1 belong to traps that coincide with another one (see
            // CoincidingEdgeCode) and are left out.
            if (edge == 0 || edge == facing)
                candidates[side].push_back(t);
        }
    }
    return candidates;
}

int32_t CoincidingEdgeCode(int side, int trap)
{
    // Adding 2 keeps clear of the primary codes -1, 0 and 1: trap 0 gives 2 or -2, and trap 3 of
    // the previous layer gives -5.
    return side == 1 ? trap + 2 : -(trap + 2);
}

int32_t EdgeCodeOfPosition(int choice)
{
    return choice == 1 ? -1 : choice == 2 ? 1 : 0;
}

uint32_t EdgeTextId(int32_t edgeCode)
{
    return edgeCode < 0 ? ids::TrapsAtLeftEdge : edgeCode == 0 ? ids::TrapsAtBothEdges : ids::TrapsAtRightEdge;
}

} // namespace editor
