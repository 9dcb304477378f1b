/*
 * Looks for the processes that close a recombination cycle at one bulk trap. Processes copies the
 * sets of a capture or release group into plain structures, and both public functions work on
 * these. CheckSrhCycle takes the initial charge q0 of the chosen capture as its reference and
 * keeps only processes of the same trap that start or end at q0. Capturing a carrier of charge q
 * adds q to the trap's charge, releasing it subtracts q.
 */
#include "editor/SrhCycle.h"

#include "blocks/RecordLayout.h"
#include "editor/ChargeStates.h"
#include "editor/SheetRecords.h"
#include "editor/TrapSets.h"

namespace editor {

namespace {

constexpr int kReleaseModel = 4;
constexpr int kShockleyReadHall = 1, kModifiedStateDensity = 2; // release models of the cycle

struct Process {
    int set;
    int trap;
    int carrier;
    int charge;
    int model;
};

std::vector<Process> Processes(const SheetRecords& sheet, int layer, int group)
{
    std::vector<Process> processes;
    const ParameterRecord& r = sheet.m_records[layer];
    if (static_cast<size_t>(group) >= r.groups.size())
        return processes;
    for (int s = 0; s < r.groups[group].setCount; ++s) {
        const int first = SetStart(r, group, s);
        processes.push_back({s, sheet.IntegerAt(layer, first + trapslot::ProcessTrap),
                             sheet.IntegerAt(layer, first + trapslot::ProcessCarrier),
                             sheet.IntegerAt(layer, first + trapslot::InitialCharge),
                             sheet.IntegerAt(layer, first + kReleaseModel)});
    }
    return processes;
}

} // namespace

std::vector<int> CapturesOfCarrier(const SheetRecords& sheet, int layer, int carrier)
{
    std::vector<int> captures;
    if (layer < 1 || layer >= sheet.RecordCount())
        return captures;
    for (const Process& p : Processes(sheet, layer, group::BulkCapture))
        if (p.carrier == carrier)
            captures.push_back(p.set);
    return captures;
}

SrhCycle CheckSrhCycle(const SheetRecords& sheet, int layer, int primary, int secondary, int capture)
{
    SrhCycle cycle;
    if (layer < 1 || layer >= sheet.RecordCount())
        return cycle;
    const std::vector<Process> captures = Processes(sheet, layer, group::BulkCapture);
    if (capture < 0 || capture >= static_cast<int>(captures.size()))
        return cycle;
    const int trap = captures[capture].trap;
    const int q0 = captures[capture].charge;
    const int carriers = sheet.m_records[layer].groups[group::Carrier].setCount;
    const auto chargeOf = [&](int carrier) {
        return sheet.IntegerAt(layer, SetStart(sheet.m_records[layer], group::Carrier, carrier) + parm::CarrierCharge);
    };
    const int traps = sheet.m_records[layer].groups[group::BulkTrap].setCount;
    if (trap < 0 || trap >= traps || TrapChargeStates(sheet, layer, group::BulkTrap, trap).size() != 2)
        return cycle;
    const auto isSrh = [](int model) { return model == kShockleyReadHall || model == kModifiedStateDensity; };

    int touching = 0;
    for (const Process& p : Processes(sheet, layer, group::BulkRelease)) {
        if (p.trap != trap || p.carrier < 0 || p.carrier >= carriers)
            continue;
        const int q = chargeOf(p.carrier);
        if (p.charge != q0 && p.charge - q != q0)
            continue;
        // Releases of any model count here, so a third one ends the check, and the empty result
        // drops set numbers already found.
        if (++touching > 2)
            return {};
        // Example: q0 = 0, primary charge -1, secondary charge 1. The primary release starts at
        // -1, since -1 - (-1) = 0. The secondary release starts at 0 and leaves -1; the secondary
        // capture then starts at -1, since 1 + (-1) = 0.
        if (p.carrier == primary && p.charge - q == q0 && isSrh(p.model))
            cycle.primaryRelease = p.set;
        if (p.carrier == secondary && p.charge == q0 && isSrh(p.model))
            cycle.secondaryRelease = p.set;
    }
    touching = 0;
    // The chosen capture starts at q0 itself and so counts as one of the two if its carrier number
    // is in range.
    for (const Process& p : captures) {
        if (p.trap != trap || p.carrier < 0 || p.carrier >= carriers)
            continue;
        const int q = chargeOf(p.carrier);
        if (p.charge != q0 && q + p.charge != q0)
            continue;
        if (++touching > 2)
            return {};
        if (p.carrier == secondary && q + p.charge == q0)
            cycle.secondaryCapture = p.set;
    }
    cycle.valid = cycle.primaryRelease >= 0 && cycle.secondaryRelease >= 0 && cycle.secondaryCapture >= 0;
    // A partial match returns the defaults, so an invalid cycle carries no set numbers.
    if (!cycle.valid)
        return {};
    return cycle;
}

} // namespace editor
