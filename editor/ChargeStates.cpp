#include "editor/ChargeStates.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "blocks/RecordLayout.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace {

// Positions within the sets these rules read.
constexpr int kEdgeCode = 2;                                                    // an interface trap
constexpr int kFillingMode = 15, kOwnCharge = 16, kChargeA = 17, kChargeB = 18; // a trap
constexpr int kProcessTrap = 1, kProcessCarrier = 2, kProcessCharge = 3;        // a process
constexpr int kStateTrap = 1, kStateNumber = 2, kStateCharge = 3;               // a charge state

bool IsInterfaceGroup(const SheetRecords& sheet, int record, int group)
{
    const auto& groups = sheet.m_records[record].groups;
    return group >= 0 && static_cast<size_t>(group) < groups.size() && std::abs(groups[group].Kind()) == 3;
}

int SetCount(const SheetRecords& sheet, int record, int group)
{
    const auto& groups = sheet.m_records[record].groups;
    return group >= 0 && static_cast<size_t>(group) < groups.size() ? groups[group].setCount : 0;
}

int32_t SetInteger(const SheetRecords& sheet, int record, int group, int set, int position)
{
    const int first = SetStart(sheet.m_records[record], group, set);
    return first < 0 ? 0 : sheet.IntegerAt(record, first + position);
}

int32_t EdgeCodeOf(const SheetRecords& sheet, int record, int trapGroup, int trap)
{
    return SetInteger(sheet, record, trapGroup, trap, kEdgeCode);
}

bool IsLayer(const SheetRecords& sheet, int record)
{
    return record >= 1 && record < sheet.RecordCount();
}

void AppendOnce(std::vector<int32_t>& states, int32_t charge)
{
    if (std::find(states.begin(), states.end(), charge) == states.end())
        states.push_back(charge);
}

// The trap's own charges: one state, or two.
std::vector<int32_t> OwnStates(const SheetRecords& sheet, int record, int trapGroup, int trap)
{
    std::vector<int32_t> states;
    if (SetInteger(sheet, record, trapGroup, trap, kFillingMode) == 0) {
        states.push_back(SetInteger(sheet, record, trapGroup, trap, kOwnCharge));
    } else {
        AppendOnce(states, SetInteger(sheet, record, trapGroup, trap, kChargeA));
        states.push_back(SetInteger(sheet, record, trapGroup, trap, kChargeB));
    }
    return states;
}

// Adds the charges of the processes of `processLayer` that act on traps of
// `layer` being computed. In the layer itself a process counts for its own
// trap (unless that is a secondary interface trap); in a neighbour it counts
// for the trap of `layer` that its secondary trap coincides with.
void AddProcessStates(const SheetRecords& sheet, int trapGroup, int layer, int processLayer,
                      std::map<int, std::vector<int32_t>>& computed)
{
    const bool interface = IsInterfaceGroup(sheet, layer, trapGroup);
    const int carriers = SetCount(sheet, processLayer, group::Carrier);
    for (int kind = 0; kind < 2; ++kind) {
        const int processGroup = trapGroup + 1 + kind;
        for (int p = 0; p < SetCount(sheet, processLayer, processGroup); ++p) {
            const int trap = SetInteger(sheet, processLayer, processGroup, p, kProcessTrap);
            const int carrier = SetInteger(sheet, processLayer, processGroup, p, kProcessCarrier);
            if (trap < 0 || trap >= SetCount(sheet, processLayer, trapGroup) || carrier < 0 || carrier >= carriers)
                continue;
            int target = trap;
            if (interface) {
                const int32_t edge = EdgeCodeOf(sheet, processLayer, trapGroup, trap);
                if (processLayer == layer)
                    target = IsSecondaryEdgeCode(edge) ? -1 : trap;
                else if (processLayer == layer + 1)
                    target = edge <= -2 ? -edge - 2 : -1;
                else
                    target = edge >= 2 ? edge - 2 : -1;
            }
            auto states = computed.find(target);
            if (states == computed.end())
                continue;
            const int32_t charge = SetInteger(sheet, processLayer, processGroup, p, kProcessCharge);
            const int32_t carried = SetInteger(sheet, processLayer, group::Carrier, carrier, parm::CarrierCharge);
            AppendOnce(states->second, charge);
            AppendOnce(states->second, kind == 0 ? charge + carried : charge - carried);
        }
    }
}

// Rewrites the charge-state sets of `layer` from the states of every trap.
void WriteStateSets(SheetRecords& sheet, int trapGroup, int layer, const std::vector<std::vector<int32_t>>& states)
{
    const int stateGroup = trapGroup + 3;
    if (stateGroup >= static_cast<int>(sheet.m_records[layer].groups.size()))
        return;
    const int selectedTrap = sheet.m_marks[layer].selectedSet[trapGroup];
    int n = 0;
    for (int trap = 0; trap < static_cast<int>(states.size()); ++trap) {
        for (int s = 0; s < static_cast<int>(states[trap].size()); ++s, ++n) {
            if (n == SetCount(sheet, layer, stateGroup)) {
                // A new set refers to the trap the pages show.
                sheet.SelectSet(layer, trapGroup, trap);
                if (!sheet.ChangeParameterSet(layer, SetAction::Append, n, stateGroup))
                    break;
            }
            const int first = SetStart(sheet.m_records[layer], stateGroup, n);
            std::vector<Parameter>& params = sheet.m_records[layer].params;
            params[first + kStateTrap].integer = trap;
            params[first + kStateNumber].integer = s;
            params[first + kStateCharge].integer = states[trap][s];
            sheet.UpdateSetEdgeState(layer, stateGroup, n);
            sheet.UpdateFunctionNames(5, stateGroup, n, layer);
        }
    }
    sheet.SelectSet(layer, trapGroup, selectedTrap);
    while (SetCount(sheet, layer, stateGroup) > n)
        sheet.ChangeParameterSet(layer, SetAction::Delete, SetCount(sheet, layer, stateGroup) - 1, stateGroup);
}

} // namespace

std::vector<int32_t> TrapChargeStates(const SheetRecords& sheet, int record, int trapGroup, int trap)
{
    std::vector<int32_t> states;
    if (!IsLayer(sheet, record))
        return states;
    const int stateGroup = trapGroup + 3;
    std::map<int, int32_t> byNumber;
    for (int s = 0; s < SetCount(sheet, record, stateGroup); ++s)
        if (SetInteger(sheet, record, stateGroup, s, kStateTrap) == trap)
            byNumber[SetInteger(sheet, record, stateGroup, s, kStateNumber)] =
                SetInteger(sheet, record, stateGroup, s, kStateCharge);
    for (const auto& [number, charge] : byNumber)
        states.push_back(charge);
    return states;
}

void UpdateChargeStates(SheetRecords& sheet, int trapGroup, int layer, ChargeStateChange change, int trap,
                        int32_t edgeCode)
{
    if (!IsLayer(sheet, layer))
        return;
    const bool interface = IsInterfaceGroup(sheet, layer, trapGroup);
    // A deleted trap took its own states along; only a secondary trap's
    // primary has states to recompute.
    if (change == ChargeStateChange::TrapDeleted && (!interface || !IsSecondaryEdgeCode(edgeCode)))
        return;

    // The work moves from a secondary trap to the primary trap it coincides with.
    int32_t edge = 0;
    if (interface && change != ChargeStateChange::WholeLayer) {
        edge = change == ChargeStateChange::TrapDeleted ? edgeCode : EdgeCodeOf(sheet, layer, trapGroup, trap);
        for (int hops = 0; IsSecondaryEdgeCode(edge); ++hops) {
            layer += edge >= 2 ? 1 : -1;
            trap = edge >= 2 ? edge - 2 : -edge - 2;
            if (!IsLayer(sheet, layer) || trap < 0 || trap >= SetCount(sheet, layer, trapGroup) || hops >= kMaxRecords)
                return;
            edge = EdgeCodeOf(sheet, layer, trapGroup, trap);
        }
    } else if (change != ChargeStateChange::WholeLayer && (trap < 0 || trap >= SetCount(sheet, layer, trapGroup))) {
        return;
    }

    // The traps to compute start with their own charges; the others keep theirs.
    const int traps = SetCount(sheet, layer, trapGroup);
    std::vector<std::vector<int32_t>> states(traps);
    std::map<int, std::vector<int32_t>> computed;
    for (int t = 0; t < traps; ++t) {
        const bool secondary = interface && IsSecondaryEdgeCode(EdgeCodeOf(sheet, layer, trapGroup, t));
        const bool recompute = change == ChargeStateChange::WholeLayer ? !secondary : t == trap;
        if (recompute)
            computed[t] = OwnStates(sheet, layer, trapGroup, t);
        else if (!secondary)
            states[t] = TrapChargeStates(sheet, layer, trapGroup, t);
    }

    // Processes of the layer, then those of the neighbours whose secondary
    // traps coincide with the traps computed. A rebuild of the whole layer
    // counts them too, so that a trap's states never depend on which edit
    // came last.
    AddProcessStates(sheet, trapGroup, layer, layer, computed);
    if (interface && sheet.RecordCount() >= 3) {
        const bool wholeLayer = change == ChargeStateChange::WholeLayer;
        if (IsLayer(sheet, layer + 1) && (wholeLayer || edge == 0 || edge == 1))
            AddProcessStates(sheet, trapGroup, layer, layer + 1, computed);
        if (IsLayer(sheet, layer - 1) && (wholeLayer || edge == 0 || edge == -1))
            AddProcessStates(sheet, trapGroup, layer, layer - 1, computed);
    }
    for (auto& [t, list] : computed)
        states[t] = std::move(list);
    WriteStateSets(sheet, trapGroup, layer, states);
}

void UpdateChargeStatesForCarriers(SheetRecords& sheet, int layer)
{
    if (!IsLayer(sheet, layer))
        return;
    UpdateChargeStates(sheet, group::BulkTrap, layer, ChargeStateChange::WholeLayer, 0);
    UpdateChargeStates(sheet, group::InterfaceTrap, layer, ChargeStateChange::WholeLayer, 0);
    for (int t = 0; t < SetCount(sheet, layer, group::InterfaceTrap); ++t)
        if (IsSecondaryEdgeCode(EdgeCodeOf(sheet, layer, group::InterfaceTrap, t)))
            UpdateChargeStates(sheet, group::InterfaceTrap, layer, ChargeStateChange::OneTrap, t);
}

} // namespace editor
