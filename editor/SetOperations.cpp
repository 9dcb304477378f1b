// Adding and deleting parameter sets, and keeping the references between
// sets (within a layer and to the interface traps of the neighbours) in step.
#include <cstdlib>

#include "blocks/RecordLayout.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace {

// An interface trap's link value pointing into the neighbour on `side`
// (0 left, 1 right) names that neighbour's trap; -1 when it points elsewhere.
int LinkedTrap(int32_t link, int side)
{
    // The links -1, 0 and 1 name no neighbour trap, which is why trap numbers are offset by 2: on
    // the right, link 5 is trap 3; on the left, link -5 is trap 3.
    if (side == 1 && link >= 2)
        return link - 2;
    if (side == 0 && link <= -2)
        return -link - 2;
    return -1;
}

// The inverse of LinkedTrap for trap numbers from 0 up: trap 3 becomes 5 on the right side and -5
// on the left.
int32_t LinkTo(int trap, int side)
{
    return side == 1 ? trap + 2 : -(trap + 2);
}

} // namespace

// Adds a set, or hands a deletion to DeleteSet. `set` is ignored when appending, and `value` is
// used just for the link of a new interface trap. The slots go in first, then references to
// shifted sets are renumbered, then the new set gets its own reference, and last the function
// names follow.
bool SheetRecords::ChangeParameterSet(int record, SetAction action, int set, int group, int32_t value)
{
    if (!HasGroup(record, group))
        return false;
    if (action == SetAction::Delete)
        return DeleteSet(record, group, set);

    ParameterRecord& r = m_records[record];
    ParameterGroup& g = r.groups[group];
    const int at = action == SetAction::Append ? g.setCount : set;
    // Inserting at setCount is allowed and puts the set at the end.
    if (at < 0 || at > g.setCount)
        return false;
    // The limits are checked before anything is touched, so a refusal leaves the sheet as it was.
    if (r.params.size() + g.templates.size() > kMaxParameters || TotalSets(r) + 1 > kMaxSets ||
        !FunctionNamesFit(record, group))
        return false;

    // The new set: the group's templates, every parameter flagged.
    const int first = GroupStart(r, group) + at * g.paramsPerSet;
    // The slots come from the templates while sets are spaced by paramsPerSet, so the two sizes
    // must agree. The modified flags run parallel to the parameters and need the same insertion at
    // the same place.
    std::vector<Parameter> slots = g.templates;
    r.params.insert(r.params.begin() + first, slots.begin(), slots.end());
    m_marks[record].parmModified.insert(m_marks[record].parmModified.begin() + first, slots.size(), 1);
    ++g.setCount;
    RenamePositional(record);

    // An appended set moves no other set of its group, so references need renumbering just for an
    // insertion. For an interface trap the links held by both neighbour layers shift as well; a
    // neighbour index outside the layers is ignored there.
    if (action == SetAction::Insert) {
        RenumberSetReferences(record, group, at, +1);
        if (group == group::InterfaceTrap) {
            RenumberNeighbourReferences(record - 1, record, group, at, +1);
            RenumberNeighbourReferences(record + 1, record, group, at, +1);
        }
    }

    // Its first reference: the given link value of an interface trap, else
    // the set the pages show of the group it refers to.
    const int referenceSlot = g.attributes[GROUP_FIRST_REF_SLOT];
    // This follows the renumbering, so the value written here is not itself shifted by it.
    const int parent = g.attributes[GROUP_FIRST_REF_GROUP];
    if (referenceSlot >= 0 && std::abs(g.Kind()) == 3)
        SetInteger(record, first + referenceSlot, value);
    else if (referenceSlot >= 0 && HasGroup(record, parent))
        SetInteger(record, first + referenceSlot, m_marks[record].selectedSet[parent]);

    // The action's number is passed on as the kind; an added set is expected as 1 or 2. The names
    // are composed from the record, so the slots, the count and the reference must be in place by
    // now.
    UpdateFunctionNames(static_cast<int>(action), group, at, record);
    if (group == group::BulkCapture && action == SetAction::Insert)
        RenumberPrimaryCaptureProcesses(record, at, +1);
    m_changeCode = change::Structure;
    return true;
}

// Removes a set together with the sets that depend on it. Dependents are found by the set's old
// number, so they must go before any renumbering; references that merely mention the set are then
// cleared to -1, and higher ones drop by one.
bool SheetRecords::DeleteSet(int record, int group, int set)
{
    if (!HasGroup(record, group) || set < 0 || set >= m_records[record].groups[group].setCount)
        return false;
    // Neighbour traps linked to this one are deleted while their links still hold its old number.
    // The links to later traps are moved down further below, after the set is gone.
    if (group == group::InterfaceTrap) {
        DeleteNeighbourReferences(record - 1, record, group, set);
        DeleteNeighbourReferences(record + 1, record, group, set);
    }
    DeleteDependentSets(record, group, set);
    RenumberSetReferences(record, group, set, -1);

    ParameterRecord& r = m_records[record];
    ParameterGroup& g = r.groups[group];
    // The position is worked out just now because deleting dependents may have removed parameters
    // in front of this set.
    const int first = SetStart(r, group, set);
    r.params.erase(r.params.begin() + first, r.params.begin() + first + g.paramsPerSet);
    auto& flags = m_marks[record].parmModified;
    flags.erase(flags.begin() + first, flags.begin() + first + g.paramsPerSet);
    --g.setCount;
    RenamePositional(record);

    // Kind 3 is a deletion; it expects the set to be gone from the record already and takes its
    // old number.
    UpdateFunctionNames(3, group, set, record);
    if (group == group::InterfaceTrap) {
        RenumberNeighbourReferences(record - 1, record, group, set, -1);
        RenumberNeighbourReferences(record + 1, record, group, set, -1);
    }
    int16_t& selected = m_marks[record].selectedSet[group];
    // A selection past the end moves to the new last set, or to 0 when the group is empty.
    // Otherwise the number stays and now means the set that moved up.
    if (selected >= g.setCount)
        selected = static_cast<int16_t>(std::max(0, g.setCount - 1));
    if (group == group::BulkCapture)
        RenumberPrimaryCaptureProcesses(record, set, -1);
    m_changeCode = change::Structure;
    return true;
}

// Adjusts the references within one record to the sets of `group`. Direction +1 raises those at or
// above `set`; -1 clears those equal to it to -1 and lowers the higher ones; 0 just clears the
// equal ones. With set 2 deleted, references 1, 2, 4 become 1, -1, 3. A stored -1 is unaffected as
// long as `set` is not negative.
void SheetRecords::RenumberSetReferences(int record, int group, int set, int direction)
{
    if (!HasGroup(record, group))
        return;
    const ParameterRecord& r = m_records[record];
    for (int h = 0; h < static_cast<int>(r.groups.size()); ++h) {
        const ParameterGroup& referring = r.groups[h];
        const int kind = std::abs(referring.Kind());
        // An interface trap's first reference is its link value, not a set.
        std::vector<int> slots;
        if (kind != 3 && referring.attributes[GROUP_FIRST_REF_GROUP] == group)
            slots.push_back(referring.attributes[GROUP_FIRST_REF_SLOT]);
        // Groups of kind 2 and 3 carry a second reference, which is a set number for both kinds.
        if ((kind == 2 || kind == 3) && referring.attributes[GROUP_SECOND_REF_GROUP] == group)
            slots.push_back(referring.attributes[GROUP_SECOND_REF_SLOT]);
        for (int t = 0; t < referring.setCount; ++t) {
            const int first = SetStart(m_records[record], h, t);
            for (int slot : slots) {
                if (slot < 0)
                    continue;
                const int32_t reference = IntegerAt(record, first + slot);
                int32_t renumbered = reference;
                if (direction > 0 && reference >= set)
                    renumbered = reference + 1;
                else if (direction <= 0 && reference == set)
                    renumbered = -1;
                else if (direction < 0 && reference > set)
                    renumbered = reference - 1;
                if (renumbered == reference)
                    continue;
                SetInteger(record, first + slot, renumbered);
                // With an insertion or deletion the caller recomposes the layer's names itself.
                // With direction 0 no set moves, so the set that lost its reference is updated
                // here.
                if (direction == 0 && kind == 2)
                    UpdateFunctionNames(5, h, t, record);
            }
        }
    }
}

// A set of kind 1 or 2 cannot stay without the set its first reference names, so it is deleted,
// and DeleteSet takes its own dependents along in turn. Second references do not count here; they
// are cleared by RenumberSetReferences.
void SheetRecords::DeleteDependentSets(int record, int group, int set)
{
    if (!HasGroup(record, group))
        return;
    for (int h = 0; h < static_cast<int>(m_records[record].groups.size()); ++h) {
        const ParameterGroup& dependent = m_records[record].groups[h];
        const int kind = std::abs(dependent.Kind());
        if (h == group || (kind != 1 && kind != 2) || dependent.attributes[GROUP_FIRST_REF_GROUP] != group)
            continue;
        const int slot = dependent.attributes[GROUP_FIRST_REF_SLOT];
        // Counting down keeps the numbers still to be visited valid, since a deletion moves the
        // later sets down.
        for (int t = m_records[record].groups[h].setCount - 1; t >= 0 && slot >= 0; --t)
            if (IntegerAt(record, SetStart(m_records[record], h, t) + slot) == set)
                DeleteSet(record, h, t);
    }
}

// Deletes traps of layer `record` that are linked into the adjacent layer `other`. With a negative
// `group` the trap number does not matter and any link to that side counts; with the interface
// trap group just links to trap `set` do. Any other group does nothing.
void SheetRecords::DeleteNeighbourReferences(int record, int other, int group, int set)
{
    if (record < 1 || record >= RecordCount() || other < 1 || other >= RecordCount() || std::abs(record - other) != 1 ||
        !HasGroup(record, group::InterfaceTrap))
        return;
    if (group >= 0 && group != group::InterfaceTrap)
        return;
    const int side = other > record ? 1 : 0;
    const int linkSlot = m_records[record].groups[group::InterfaceTrap].attributes[GROUP_FIRST_REF_SLOT];
    for (int t = m_records[record].groups[group::InterfaceTrap].setCount - 1; t >= 0; --t) {
        const int first = SetStart(m_records[record], group::InterfaceTrap, t);
        const int linked = LinkedTrap(IntegerAt(record, first + linkSlot), side);
        if (linked >= 0 && (group < 0 || linked == set))
            DeleteSet(record, group::InterfaceTrap, t);
    }
}

// Rewrites the links from `record` to traps of the adjacent layer `other` after a trap was added
// or removed there. When trap 1 on the right is removed, link 5 (trap 3) becomes 4 (trap 2).
void SheetRecords::RenumberNeighbourReferences(int record, int other, int group, int set, int direction)
{
    if (record < 1 || record >= RecordCount() || other < 1 || other >= RecordCount() || std::abs(record - other) != 1 ||
        !HasGroup(record, group::InterfaceTrap) || group != group::InterfaceTrap)
        return;
    const int side = other > record ? 1 : 0;
    const int linkSlot = m_records[record].groups[group::InterfaceTrap].attributes[GROUP_FIRST_REF_SLOT];
    for (int t = 0; t < m_records[record].groups[group::InterfaceTrap].setCount; ++t) {
        const int index = SetStart(m_records[record], group::InterfaceTrap, t) + linkSlot;
        const int linked = LinkedTrap(IntegerAt(record, index), side);
        if (linked < 0)
            continue;
        // A link to the removed trap itself is not changed here; DeleteNeighbourReferences has to
        // run before.
        if (direction <= 0 && linked > set)
            SetInteger(record, index, LinkTo(linked - 1, side));
        else if (direction > 0 && linked >= set)
            SetInteger(record, index, LinkTo(linked + 1, side));
    }
}

// A Shockley-Read-Hall recombination set keeps the number of its primary
// capture process; processes that move or go away take it along.
void SheetRecords::RenumberPrimaryCaptureProcesses(int record, int set, int direction)
{
    if (!HasGroup(record, group::Recombination))
        return;
    const ParameterRecord& r = m_records[record];
    for (int t = 0; t < r.groups[group::Recombination].setCount; ++t) {
        const int first = SetStart(r, group::Recombination, t);
        // The process number is adjusted just for this model; under another model the parameter
        // keeps its value.
        if (IntegerAt(record, first + parm::RecombinationModel) != parm::ShockleyReadHall)
            continue;
        const int index = first + parm::PrimaryCaptureProcess;
        const int32_t process = IntegerAt(record, index);
        // Inserting at 2 turns process 2 into 3. Deleting 2 turns 2 into -1 and 4 into 3, while 1
        // stays.
        if (direction > 0 && process >= set)
            SetInteger(record, index, process + 1);
        else if (direction < 0 && process == set)
            SetInteger(record, index, -1);
        else if (direction < 0 && process > set)
            SetInteger(record, index, process - 1);
    }
}

} // namespace editor
