// Appending, inserting and deleting layers.
#include "blocks/RecordLayout.h"
#include "editor/ChargeStates.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace {

constexpr int kRightEdge = 1, kLeftEdge = 0;

// The secondary interface traps deleted across an interface that a layer
// change removed took their processes' charges along: the primary traps of
// the layers on both sides are recounted.
void RecountInterfaceTraps(SheetRecords& sheet, int before, int after)
{
    for (int layer : {before, after})
        UpdateChargeStates(sheet, group::InterfaceTrap, layer, ChargeStateChange::WholeLayer, 0);
}

} // namespace

// A layer made from `pattern`: the header text as its name, the pattern's
// fixed parameters, group table, templates and base names, and no sets.
ParameterRecord SheetRecords::CreateLayerRecord(const ParameterRecord& pattern) const
{
    ParameterRecord layer;
    layer.name = m_header.substr(0, kMaxLayerNameBytes - 1);
    layer.nameMode = -1;
    layer.auxNames = pattern.auxNames;
    layer.fixedCount = pattern.fixedCount;
    layer.baseNames = pattern.baseNames;
    layer.groups = pattern.groups;
    for (ParameterGroup& group : layer.groups)
        group.setCount = 0;
    // The fixed parameters lie before, between and after the groups' sets.
    int ordinal = 0;
    for (size_t g = 0; g <= pattern.groups.size(); ++g) {
        const int fixedEnd = g < pattern.groups.size() ? pattern.groups[g].fixedEnd : pattern.fixedCount;
        const int before = g < pattern.groups.size() ? GroupStart(pattern, static_cast<int>(g))
                                                     : static_cast<int>(pattern.params.size());
        for (int index = before - (fixedEnd - ordinal); ordinal < fixedEnd; ++ordinal, ++index)
            layer.params.push_back(pattern.params[index]);
    }
    return layer;
}

bool SheetRecords::AddOrDeleteLayer(LayerAction action)
{
    if (action == LayerAction::Delete)
        return DeleteLayer();
    const int count = RecordCount();
    if (count < 2 || count >= kMaxRecords || m_currentLayer < 1 || m_currentLayer >= count)
        return false;
    const int position = action == LayerAction::Append ? count : m_currentLayer;
    const int pattern = action == LayerAction::Append ? count - 1 : m_currentLayer;

    m_records.insert(m_records.begin() + position, CreateLayerRecord(m_records[pattern]));
    m_marks.insert(m_marks.begin() + position, RecordMarks{});
    m_marks[position] = NewMarks(position);
    m_carriers.insert(m_carriers.begin() + position, CarrierLists{});

    // Layer names carry numbers from the second layer on.
    if (count == 2 && position != 1)
        RelabelLayer(1);
    RenamePositional(position);
    UpdateFunctionNames(4, 0, -1, position);
    for (int r = position + 1; r < RecordCount(); ++r)
        RelabelLayer(r);

    DeleteNeighbourReferences(position - 1, position, -1, -1);
    DeleteNeighbourReferences(position + 1, position, -1, -1);
    m_changeCode = change::Structure;
    RebuildCarrierLists();
    ResetEdgeSetting(position - 1, kRightEdge);
    ResetEdgeSetting(position, kLeftEdge);
    ResetEdgeSetting(position, kRightEdge);
    ResetEdgeSetting(position + 1, kLeftEdge);
    UpdateSystemCoordinates();
    ShiftAbsorptionSlots(position, +1);
    RecountInterfaceTraps(*this, position - 1, position + 1);
    NameLeftEdgeFunctions(); // the first layer may be another one now, or numbered
    return true;
}

bool SheetRecords::DeleteLayer()
{
    const int count = RecordCount();
    const int position = m_currentLayer;
    if (count <= 2 || position < 1 || position >= count)
        return false;
    DeleteNeighbourReferences(position - 1, position, -1, -1);
    DeleteNeighbourReferences(position + 1, position, -1, -1);
    m_records.erase(m_records.begin() + position);
    m_marks.erase(m_marks.begin() + position);
    m_carriers.erase(m_carriers.begin() + position);

    const bool wasLast = position == RecordCount();
    for (int r = position; r < RecordCount(); ++r)
        RelabelLayer(r);
    RebuildCarrierLists();
    if (wasLast) {
        m_currentLayer = static_cast<int16_t>(position - 1);
        ResetEdgeSetting(position - 1, kRightEdge);
    } else {
        ResetEdgeSetting(position - 1, kRightEdge);
        ResetEdgeSetting(position, kLeftEdge);
        ResetEdgeSetting(position, kRightEdge);
        ResetEdgeSetting(position + 1, kLeftEdge);
    }
    if (RecordCount() == 2)
        RelabelLayer(1);
    m_changeCode = change::Structure;
    UpdateSystemCoordinates();
    ShiftAbsorptionSlots(position, -1);
    RecountInterfaceTraps(*this, position - 1, position);
    NameLeftEdgeFunctions();
    return true;
}

// Every spectral component of record 0 holds one absorption coefficient per
// layer, in slots 2 + layer. A new layer at `layer` moves the slots from
// there on up and takes the template's default; a deleted one moves them down
// and the slot after the last layer goes out of use.
void SheetRecords::ShiftAbsorptionSlots(int layer, int direction)
{
    if (!HasGroup(0, group::SpectralComponent))
        return;
    ParameterRecord& system = m_records[0];
    ParameterGroup& components = system.groups[group::SpectralComponent];
    const int lastSlot = std::min<int>(components.paramsPerSet, parm::FirstAbsorption + kMaxRecords) - 1;
    const int slot = parm::FirstAbsorption + layer;
    if (slot > lastSlot)
        return;
    const int layers = RecordCount() - 1;
    for (int s = 0; s < components.setCount; ++s) {
        const int first = SetStart(system, group::SpectralComponent, s);
        auto move = [&](int to, int from) {
            Parameter& target = system.params[first + to];
            const Parameter& source = system.params[first + from];
            target.type = source.type;
            target.number = source.number;
            m_marks[0].parmModified[first + to] = 1;
        };
        if (direction > 0) {
            for (int to = lastSlot; to > slot; --to)
                move(to, to - 1);
            Parameter& fresh = system.params[first + slot];
            fresh.type = PARM_DOUBLE;
            fresh.number = components.templates[slot].number;
            m_marks[0].parmModified[first + slot] = 1;
        } else {
            for (int to = slot; to < lastSlot; ++to)
                move(to, to + 1);
            const int unused = parm::FirstAbsorption + layers + 1;
            if (unused <= lastSlot)
                system.params[first + unused].type = static_cast<int16_t>(-PARM_DOUBLE);
        }
    }
    // The first layer's coefficients carry its number only beside others.
    const int firstLayerSlot = parm::FirstAbsorption + 1;
    if (firstLayerSlot <= lastSlot && (layers == 1 || layers == 2))
        components.templates[firstLayerSlot].name = layers == 1 ? "abs" : "abs_1_";
    RenamePositional(0);
}

} // namespace editor
