/*
 * Brings the parameters of a stored model into the form the current code expects, working in place
 * on descriptor types, values and concentration lists. ConvertStoredParameters reads the stored
 * version and runs the steps that apply to it, one after another. Record 0 is the system and the
 * records from 1 on are the layers. The helpers check indices against the record's own size, so
 * parameters that a record does not hold are passed over.
 */
#include "model/ParameterConversions.h"

#include <algorithm>
#include <initializer_list>

#include "interface/ParameterAccess.h"
#include "model/ParameterTables.h"

namespace drift {

namespace {

// Keeps a stored count inside the array: a negative one becomes 0, one too large becomes
// kModelRecordCount. The count includes the system record, so layer loops run from 1 to below it.
int RecordCount(const MODELRECORD& model)
{
    return std::clamp<int>(model.nRecords, 0, kModelRecordCount);
}

// The descriptor `index` of a record when the record holds it, else null.
PARMDESCRIPTOR* Parameter(LAYERRECORD& record, int index)
{
    const int count = std::clamp<int>(record.nParams, 0, kMaxParameters);
    return index >= 0 && index < count ? &record.params[index] : nullptr;
}

void Mark(LAYERRECORD& record, std::initializer_list<int> indices)
{
    for (int index : indices)
        if (PARMDESCRIPTOR* d = Parameter(record, index))
            MarkNotUsed(*d);
}

void MarkRange(LAYERRECORD& record, int first, int last)
{
    for (int index = first; index <= last; ++index)
        Mark(record, {index});
}

// Descriptors the record does not hold count as zero.
bool AnyNonZero(LAYERRECORD& record, int first, int last)
{
    for (int index = first; index <= last; ++index)
        if (const PARMDESCRIPTOR* d = Parameter(record, index); d && NumberValue(*d) != 0.0)
            return true;
    return false;
}

// Calls `change` with every descriptor of every set of `group` in the record.
template <typename Change> void ForEachSet(MODELRECORD& model, int recordIndex, int group, Change change)
{
    LAYERRECORD& record = model.records[recordIndex];
    // The system describes its own sets, while all layers share the definitions in record 1.
    const LAYERRECORD& definitions = model.records[recordIndex == 0 ? 0 : 1];
    const SetLayout layout(definitions, record);
    for (int s = 0; s < layout.SetCount(group); ++s) {
        const int first = layout.FirstDescriptor(group, s);
        // A negative index means that the set has no descriptors in this record.
        if (first >= 0)
            change(&record.params[first], layout.SetSize(group));
    }
}

// Absorption coefficients of the layers present were not yet in use in
// spectral components of these versions.
void EnableLayerAbsorption(MODELRECORD& model)
{
    const int records = RecordCount(model);
    ForEachSet(model, 0, 0, [&](PARMDESCRIPTOR* set, int size) {
        // Slot 2 + l belongs to layer l: with four records, layers 1 to 3 enable slots 3 to 5, as
        // far as the set reaches.
        for (int l = 1; l < records && 2 + l < size; ++l)
            set[2 + l].type = PARM_DOUBLE;
    });
}

void MarkAlwaysUnused(MODELRECORD& model)
{
    LAYERRECORD& system = model.records[0];
    Mark(system, {0, 1, 2, 3, 4, 7, 10, 11, 14});
    // The spare descriptor after the smoothing factors of the current.
    Mark(system, {sys::JGamma});
    for (int r = 1; r < RecordCount(model); ++r)
        Mark(model.records[r], {layer::DxR});
}

// Version 0.74.10 stored time-dependence types that did not match the
// parameters given; the parameters decide.
void RepairTimeDependenceType(LAYERRECORD& system, int typeIndex)
{
    PARMDESCRIPTOR* type = Parameter(system, typeIndex);
    if (!type)
        return;
    // The type at index t is followed by three parameter groups: t+1..t+4, t+5..t+7 and t+8..t+10.
    const int pulses = typeIndex + 1, linear = typeIndex + 5, third = typeIndex + 8;
    const int groups[3][2] = {{pulses, pulses + 3}, {linear, linear + 2}, {third, third + 2}};
    const int current = static_cast<int>(NumberValue(*type));
    // The stored type serves as an index into the three groups; a value outside 0..2 has none and
    // is left alone.
    if (current < 0 || current > 2)
        return;
    const auto [first, last] = groups[current];
    // The repaired type is one higher than the group's index. A stored 1 with a non-zero value in
    // t+5..t+7 becomes 2; if all three are zero it becomes 0 and they are marked as not used.
    if (AnyNonZero(system, first, last)) {
        SetNumberValue(*type, current + 1);
        return;
    }
    if (current > 0)
        SetNumberValue(*type, 0);
    MarkRange(system, first, last);
}

void RepairVersion07410(MODELRECORD& model)
{
    LAYERRECORD& system = model.records[0];
    RepairTimeDependenceType(system, sys::PotentialType);
    RepairTimeDependenceType(system, sys::PhotonFluxType);
    constexpr int kTwoStateMode = 15, kSpecifiedDensity = 20;
    for (int r = 1; r < RecordCount(model); ++r) {
        for (int g : {group::BulkTrap, group::InterfaceTrap}) {
            ForEachSet(model, r, g, [&](PARMDESCRIPTOR* set, int size) {
                // The size is tested against the higher slot, which covers the access to both.
                if (size > kSpecifiedDensity && HasNumberValue(set[kTwoStateMode]) &&
                    NumberValue(set[kTwoStateMode]) == 0.0)
                    MarkNotUsed(set[kSpecifiedDensity]);
            });
        }
    }
}

constexpr int kSmoothingFactors[] = {sys::NAlpha, sys::NGamma, sys::JAlpha, sys::JGamma};

// Zero and negative factors become 0.1; positive ones and descriptors without a number stay as
// they are.
void RaiseNonPositiveSmoothingFactors(LAYERRECORD& system)
{
    for (int index : kSmoothingFactors)
        if (PARMDESCRIPTOR* d = Parameter(system, index); d && HasNumberValue(*d) && NumberValue(*d) <= 0.0)
            SetNumberValue(*d, 0.1);
}

void MarkSmoothingFactors(LAYERRECORD& system)
{
    for (int index : kSmoothingFactors)
        if (PARMDESCRIPTOR* d = Parameter(system, index))
            d->type = -PARM_DOUBLE;
}

// Width, offset, maximum and half-distances of concentration regions.
void EnableRegionShape(MODELRECORD& model)
{
    for (int r = 1; r < RecordCount(model); ++r) {
        ForEachSet(model, r, group::Region, [](PARMDESCRIPTOR* set, int size) {
            for (int slot = 2; slot <= 6 && slot < size; ++slot)
                set[slot].type = PARM_DOUBLE;
        });
    }
}

// Derives the list from the sets the record holds, not from the stored list, and enters the first
// function of each set that delivers a concentration.
void RebuildConcentrationList(MODELRECORD& model, int recordIndex)
{
    LAYERRECORD& record = model.records[recordIndex];
    const SetLayout layout(model.records[1], record);
    int function = 1; // function 0 is the node interval
    int16_t listed = 0;
    for (int g = 0; g < layout.GroupCount(); ++g) {
        const int perSet = SetCoordinateFunctionCount(g);
        // The function number advances for skipped sets too, because functions are numbered
        // through all sets. Two sets of three functions without a concentration take 1 to 6, so
        // the next set starts at 7.
        for (int s = 0; s < layout.SetCount(g); ++s, function += perSet) {
            // Both the length of the list and the function numbers in it stay below kMaxFunctions.
            if (!SetDeliversConcentration(g) || listed >= kMaxFunctions || function >= kMaxFunctions)
                continue;
            record.primaryFx[listed++] = static_cast<int16_t>(function);
        }
    }
    record.nPrimary = listed;
}

} // namespace

void RebuildConcentrationLists(MODELRECORD& model)
{
    // The system record lists no concentrations.
    model.records[0].nPrimary = 0;
    for (int r = 1; r < RecordCount(model); ++r)
        RebuildConcentrationList(model, r);
}

void ConvertStoredParameters(MODELRECORD& model)
{
    const int32_t* v = model.services.dataVersion;
    // The parts of the version are stored in order, so 0.74.10 arrives as 0, 74, 10.
    const StoredVersion stored{v[0], v[1], v[2]};
    LAYERRECORD& system = model.records[0];

    if (stored.Below(75, 12))
        EnableLayerAbsorption(model);
    // This step and the rebuilding of the lists do not depend on the version.
    MarkAlwaysUnused(model);
    RebuildConcentrationLists(model);
    if (stored.Is(74, 10))
        RepairVersion07410(model);
    if (stored.Is(74))
        RaiseNonPositiveSmoothingFactors(system);
    // Changes only the types, so a factor just raised to 0.1 keeps that value.
    if (stored.Below(75, 13))
        MarkSmoothingFactors(system);
    if (stored.Below(75, 14))
        EnableRegionShape(model);
}

} // namespace drift
