/*
 * Edits how carriers pass the interface between two neighbouring records, or between a layer and
 * an end of the system. The interface is a pair of adjacent numbers, where 0 stands for the left
 * end and the record count for the right end; side 0 is its left member and side 1 its right one.
 * ShowSide collects what a side displays and also brings the active parameters in the sheet into
 * line with the stored settings. The editing methods act on the carrier selected in the side's
 * layer, so the selection must be made first, for instance with TakeSide. A passing edge and its
 * partner's edge in the other layer hold the same setting and link to each other, so changes are
 * written to both layers and the partner lists are built again.
 */
#include "editor/InterfaceTransmission.h"

#include <algorithm>

#include "blocks/RecordLayout.h"
#include "editor/ChangeMarks.h"
#include "editor/ParameterFields.h"
#include "editor/SheetRecords.h"
#include "platform/StringTable.h"

namespace editor {

void RegisterTransmissionStrings()
{
    // Added again on every call: in a program that also holds Curvidor's
    // texts, the editor's take their numbers back whenever a page is made.
    {
        static const platform::StringEntry english[] = {
            {ids::LeftElectrode, "Left electrode"},
            {ids::ElectrodeOnTheLeft, "Electrode"},
            {ids::LeftEdgeOfTheSystem, "Left edge of the system"},
            {ids::RightElectrode, "Right electrode"},
            {ids::ElectrodeOnTheRight, "Electrode"},
            {ids::RightEdgeOfTheSystem, "Right edge of the system"},
            {ids::ModelFreeParticles, "Free particles, Maxwell distribution"},
            {ids::ModelRichardson, "Elementary Richardson equation"},
            {ids::ModelRichardsonFactor, "Richardson equaton with an additional factor"},
        };
        platform::addBuiltInStrings(english);
    }
}

// Arrangement 0 has an electrode on the left only, 1 on the right only, and other values have one
// at both ends.
bool LeftEndIsElectrode(int arrangement)
{
    return arrangement != 1;
}

bool RightEndIsElectrode(int arrangement)
{
    return arrangement != 0;
}

// With a single electrode its text needs no left or right; the sided texts are for arrangements
// with two.
uint32_t EndText(int arrangement, int side)
{
    if (side == 0)
        return arrangement == 0 ? ids::ElectrodeOnTheLeft
            : arrangement == 1  ? ids::LeftEdgeOfTheSystem
                                : ids::LeftElectrode;
    return arrangement == 0 ? ids::RightEdgeOfTheSystem
        : arrangement == 1  ? ids::ElectrodeOnTheRight
                            : ids::RightElectrode;
}

// The results are offsets within a carrier's set, to be added to the set's first parameter. For a
// set of 100 parameters the left edge's six are 86 to 91 and the right edge's 92 to 97, leaving 98
// and 99. The last two numbers returned are counted from the start of the set and do not depend on
// its size.
CarrierEdge CarrierEdgeSlots(int setSize, int edge)
{
    // The edge settings close the carrier's set: the left edge's six, then
    // the right edge's six, then two more parameters.
    const int base = setSize - (edge == 0 ? 14 : 8);
    return {base, base + 1, base + 2, base + 3, base + 4, base + 5, edge == 0 ? 36 : 58, edge == 0 ? 47 : 69};
}

InterfaceTransmission::InterfaceTransmission(SheetRecords& sheet)
    : m_sheet(sheet)
{
}

int InterfaceTransmission::Arrangement() const
{
    // The arrangement belongs to the whole system and so lies in record 0, not in a layer.
    return m_sheet.IntegerAt(0, kArrangementParm);
}

// A record without groups gives 0, which makes the offsets counted from the set's end negative.
// SlotDescription answers those with an empty text.
int InterfaceTransmission::SetSize(int layer) const
{
    const auto& groups = m_sheet.m_records[layer].groups;
    return groups.empty() ? 0 : groups[group::Carrier].paramsPerSet;
}

// The range test here lets IsCarrier and CarrierFirst take the number of an end, 0 or the record
// count, and report no carrier.
int InterfaceTransmission::CarrierCount(int layer) const
{
    if (layer < 1 || layer >= m_sheet.RecordCount() || m_sheet.m_records[layer].groups.empty())
        return 0;
    return m_sheet.m_records[layer].groups[group::Carrier].setCount;
}

bool InterfaceTransmission::IsCarrier(int layer, int carrier) const
{
    return carrier >= 0 && carrier < CarrierCount(layer);
}

// Callers must test for -1 before adding a slot, or the sum would point at an unrelated parameter.
int InterfaceTransmission::CarrierFirst(int layer, int carrier) const
{
    return IsCarrier(layer, carrier) ? SetStart(m_sheet.m_records[layer], group::Carrier, carrier) : -1;
}

const std::string& InterfaceTransmission::SlotDescription(int layer, int slot) const
{
    // The empty text is static because the method returns a reference, which has to outlive the
    // call.
    static const std::string none;
    const auto& groups = m_sheet.m_records[layer].groups;
    if (groups.empty() || slot < 0 || static_cast<size_t>(slot) >= groups[group::Carrier].templates.size())
        return none;
    return groups[group::Carrier].templates[slot].description;
}

// The carrier must exist; the callers establish that before they ask for its charge.
int InterfaceTransmission::Charge(int layer, int carrier) const
{
    return m_sheet.IntegerAt(layer, CarrierFirst(layer, carrier) + parm::CarrierCharge);
}

int InterfaceTransmission::SelectedCarrier(int layer) const
{
    return m_sheet.SelectedSet(layer, group::Carrier);
}

// An interface that already touches the layer stays: with 2 | 3 shown, going to layer 3 changes
// nothing, while going to layer 5 shows 5 | 6.
void InterfaceTransmission::FollowLayer(int layer)
{
    if (layer == m_interfaceLayers[0])
        m_interfaceLayers[1] = layer + 1;
    else if (layer == m_interfaceLayers[1])
        m_interfaceLayers[0] = layer - 1;
    else
        m_interfaceLayers = {layer, layer + 1};
}

int InterfaceTransmission::ChooseInterface(int side, int item)
{
    // The count includes record 0, so a system of three layers has a count of 4 and four
    // interfaces, items 0 to 3.
    const int count = m_sheet.RecordCount();
    // Side 0 lists the left end and the layers, side 1 the layers and the
    // right end: item i is the interface i | i + 1 either way.
    item = std::clamp(item, 0, count - 1);
    m_interfaceLayers = {item, item + 1};
    // The current layer has to be a real one, so an end gives way to the layer beside it. With a
    // count of 4, item 0 on side 0 yields layer 1, and item 3 on side 1 yields layer 3.
    const int current = side == 0 ? std::max(item, 1) : std::min(item + 1, count - 1);
    m_sheet.m_currentLayer = static_cast<int16_t>(current);
    return current;
}

// Both sides give the same item because the two numbers of the pair always differ by one.
int InterfaceTransmission::InterfaceItem(int side) const
{
    return side == 0 ? m_interfaceLayers[0] : m_interfaceLayers[1] - 1;
}

// The right end's number is one past the last layer, so it must not be used to index the records.
bool InterfaceTransmission::IsEndSide(int side) const
{
    return side == 0 ? m_interfaceLayers[0] == 0 : m_interfaceLayers[1] == m_sheet.RecordCount();
}

// An end has no carriers of its own; its parameters are kept in the layer next to it. At either
// end of the system both sides therefore work on the same layer.
int InterfaceTransmission::SideLayer(int side) const
{
    if (!IsEndSide(side))
        return m_interfaceLayers[side];
    return side == 0 ? 1 : m_sheet.RecordCount() - 1;
}

// At 2 | 3 side 0 uses the right edge of layer 2 and side 1 the left edge of layer 3. At 0 | 1
// both sides come out as edge 0, the left edge of layer 1.
int InterfaceTransmission::FacingEdge(int side) const
{
    // A layer left of the interface faces it with its right edge; the layer
    // next to an end faces the end with its edge on that side.
    return IsEndSide(side) ? side : 1 - side;
}

CarrierEdge InterfaceTransmission::Slots(int side) const
{
    return CarrierEdgeSlots(SetSize(SideLayer(side)), FacingEdge(side));
}

// Makes this side's layer the current one. The result tells whether the layer changed, not whether
// the carrier did: a new carrier in the same layer is selected and still gives false.
bool InterfaceTransmission::TakeSide(int side, int carrier)
{
    if (IsEndSide(side))
        return false;
    const int layer = m_interfaceLayers[side];
    if (layer < 1 || layer >= m_sheet.RecordCount())
        return false;
    const bool changed = m_sheet.m_currentLayer != layer;
    m_sheet.m_currentLayer = static_cast<int16_t>(layer);
    if (IsCarrier(layer, carrier))
        m_sheet.SelectSet(layer, group::Carrier, carrier);
    return changed;
}

// The pointer leads into the sheet's own lists, so it should not be kept across
// RebuildPartnerLists. Null means there is no list for this carrier, which PartnerItems treats
// like an empty one.
const std::vector<int16_t>* InterfaceTransmission::Partners(int side, int carrier) const
{
    const int layer = SideLayer(side);
    if (static_cast<size_t>(layer) >= m_sheet.m_carriers.size())
        return nullptr;
    // The left layer's partners lie in its right neighbour and back.
    const auto& lists = side == 0 ? m_sheet.m_carriers[layer].right : m_sheet.m_carriers[layer].left;
    if (carrier < 0 || static_cast<size_t>(carrier) >= lists.size())
        return nullptr;
    return &lists[carrier];
}

// The position of a partner depends on the setting: partners 0 and 2 give the items -1, 0, 2 on a
// blocking edge but 0, 2 on a passing one. An item number is therefore meaningful only with the
// setting its list was made for. Without partners the list is empty and has no -1 either.
std::vector<int> InterfaceTransmission::PartnerItems(int side, int carrier, int setting) const
{
    std::vector<int> items;
    const auto* partners = Partners(side, carrier);
    if (!partners || partners->empty())
        return items;
    // While the edge neither passes nor bars the carrier, it may stay unlinked.
    if (setting < edge::Transparent)
        items.push_back(-1);
    items.insert(items.end(), partners->begin(), partners->end());
    return items;
}

// Run this after the links are written, since both layers' lists are to match them. At an end the
// second number is no layer and is skipped.
void InterfaceTransmission::RebuildPartnerLists(int side)
{
    for (int layer : {SideLayer(side), m_interfaceLayers[1 - side]})
        if (layer >= 1 && layer < m_sheet.RecordCount())
            m_sheet.BuildNeighbourLists(layer);
}

// Marks and change code are touched only when the state really flips. ShowSide depends on this,
// because it calls here on each display and must not report a change where there is none.
void InterfaceTransmission::SetActive(int layer, int parm, bool active)
{
    if (layer < 0 || layer >= m_sheet.RecordCount() || parm < 0 ||
        static_cast<size_t>(parm) >= m_sheet.m_records[layer].params.size())
        return;
    Parameter& parameter = m_sheet.m_records[layer].params[parm];
    if (parameter.type == 0 || parameter.IsActive() == active)
        return;
    parameter.type = static_cast<int16_t>(-parameter.type);
    m_sheet.m_marks[layer].parmModified[parm] = 1;
    m_sheet.m_changeCode = MarkValueChange(m_sheet.m_changeCode);
}

// Callers pass the slot after the injection model, so the model number itself stays active.
void InterfaceTransmission::RetireInjection(int layer, int parm)
{
    for (int i = parm; i < parm + kInjectionParameters; ++i)
        SetActive(layer, i, false);
}

// An edge that no longer injects: the injection parameters of this carrier
// at the interface and of what faces it: at an end its own toward the end; in
// the other layer the facing edge of the carrier selected there and, when the
// edge was linked, of its partner, whose edge changed with this one.
void InterfaceTransmission::RetireInjectionAtBothEdges(int side, int carrier, int partner)
{
    const int layer = SideLayer(side);
    const CarrierEdge slots = Slots(side);
    const int first = CarrierFirst(layer, carrier);
    RetireInjection(layer, first + slots.layerInjection + 1);
    const int other = m_interfaceLayers[1 - side];
    // At an end there is no second layer; the end's injection parameters sit in the same carrier's
    // set.
    if (other < 1 || other >= m_sheet.RecordCount()) {
        RetireInjection(layer, first + slots.electrodeInjection + 1);
        return;
    }
    // The other layer faces this side with the edge numbered like the side: seen from side 0, the
    // layer on the right is met at its left edge, 0.
    const int facingInjection = CarrierEdgeSlots(SetSize(other), side).layerInjection + 1;
    // The two may be the same carrier, in which case the second pass finds nothing left to switch
    // off. A partner of -1 is skipped by the test on its first parameter.
    for (int facing : {SelectedCarrier(other), partner}) {
        const int facingFirst = CarrierFirst(other, facing);
        if (facingFirst >= 0)
            RetireInjection(other, facingFirst + facingInjection);
    }
}

// Decides which carrier a side displays. The layer being edited shows its selection; the opposite
// one follows the link from there, and without a link keeps the carrier it showed last.
int InterfaceTransmission::ChooseShownCarrier(int side, int layer)
{
    const int current = m_sheet.m_currentLayer;
    int carrier = m_shownCarrier[side];
    if (layer == current || CarrierCount(current) == 0) {
        carrier = SelectedCarrier(layer);
    } else {
        // The current layer is on the other side; the edge of its selected
        // carrier that faces this side may link it with a carrier here.
        const int selected = SelectedCarrier(current);
        const int first = CarrierFirst(current, selected);
        const CarrierEdge facing = CarrierEdgeSlots(SetSize(current), side);
        // A link is followed only from a passing edge. On a blocking or ohmic edge the linked
        // number is merely a choice not yet in force.
        if (first >= 0 && m_sheet.IntegerAt(current, first + facing.setting) > edge::Ohmic)
            carrier = m_sheet.IntegerAt(current, first + facing.linked);
    }
    // A remembered or linked number may not fit this layer, for instance after the interface
    // moved, so it is checked again before use.
    return IsCarrier(layer, carrier) ? carrier : -1;
}

// Although it fills a view, this also writes to the sheet through SetActive and
// ApplyFunctionModel. An end and a layer share the first part; the descriptions come from the
// group's templates and need no selected carrier.
TransmissionSide InterfaceTransmission::ShowSide(int side)
{
    TransmissionSide view;
    view.layer = SideLayer(side);
    view.end = IsEndSide(side);
    view.other = m_interfaceLayers[1 - side];
    view.otherIsLayer = view.other >= 1 && view.other < m_sheet.RecordCount();
    view.carriers = CarrierCount(view.layer);
    const CarrierEdge slots = Slots(side);
    view.barrierDescription = SlotDescription(view.layer, view.end ? slots.electrodeBarrier : slots.barrier);
    view.injectionDescription = SlotDescription(view.layer, view.end ? slots.electrodeInjection : slots.layerInjection);
    if (view.end)
        ShowEndSide(side, view);
    else
        ShowLayerSide(side, view);
    return view;
}

void InterfaceTransmission::ShowLayerSide(int side, TransmissionSide& view)
{
    view.partnersShown = view.otherIsLayer;
    if (view.carriers == 0)
        return;
    view.carrierEnabled = true;
    const int layer = view.layer;
    const int carrier = ChooseShownCarrier(side, layer);
    // Kept for the next display, when the other layer may be current and have no link to follow. A
    // result of -1 is remembered too.
    m_shownCarrier[side] = carrier;
    view.carrier = carrier;
    // A side without a shown carrier offers only the choice of one.
    if (carrier < 0)
        return;
    const int first = CarrierFirst(layer, carrier);
    const CarrierEdge slots = Slots(side);
    const int setting = m_sheet.IntegerAt(layer, first + slots.setting);
    view.setting = setting;
    view.buttonEnabled[edge::Blocks] = view.buttonEnabled[edge::Ohmic] = true;

    if (view.otherIsLayer) {
        // The buttons for passing settings are enabled only when there is a partner to pass to;
        // otherwise blocking and ohmic remain the choices.
        view.partnerItems = PartnerItems(side, carrier, setting);
        if (!view.partnerItems.empty()) {
            view.buttonEnabled[edge::Transparent] = view.buttonEnabled[edge::Barrier] = true;
            view.partnersEnabled = true;
            const int linked = m_sheet.IntegerAt(layer, first + slots.linked);
            const auto found = std::find(view.partnerItems.begin(), view.partnerItems.end(), linked);
            const bool isPartner = linked >= 0 && found != view.partnerItems.end();
            if (isPartner) {
                view.partnerSelection = static_cast<int>(found - view.partnerItems.begin());
                // Carriers of opposite charge cannot meet at a barrier.
                if (Charge(layer, carrier) + Charge(view.other, linked) == 0)
                    view.buttonEnabled[edge::Barrier] = false;
            } else if (setting < edge::Transparent) {
                // Item 0 is the unlinked entry on such an edge. Until a partner is chosen there is
                // nothing to pass to, so both passing buttons are switched off again.
                view.partnerSelection = 0;
                view.buttonEnabled[edge::Transparent] = view.buttonEnabled[edge::Barrier] = false;
            }
        }
    } else {
        // At an end no carrier can be linked, so the transparent button is not enabled here, and a
        // barrier needs an electrode behind it.
        view.buttonEnabled[edge::Barrier] =
            view.other == 0 ? LeftEndIsElectrode(Arrangement()) : RightEndIsElectrode(Arrangement());
    }

    // Without a barrier its parameter is not in use. A negative setting checks no button.
    if (setting < edge::Barrier) {
        SetActive(layer, first + slots.barrier, false);
        view.checked = setting >= 0 ? setting : -1;
        if (setting == edge::Ohmic) {
            view.concentrationBoxEnabled = true;
            const int concentration = first + slots.concentration;
            // The check box has no flag of its own: the active state of the concentration
            // parameter is its value, as written by SetConcentrationUsed.
            if (m_sheet.m_records[layer].params[concentration].IsActive()) {
                view.concentrationChecked = true;
                view.concentrationParm = concentration;
            }
        }
        return;
    }
    view.checked = edge::Barrier;
    view.injectionModelParm = first + slots.layerInjection;
    const int model = m_sheet.IntegerAt(layer, view.injectionModelParm);
    // The stored model is applied again on display, so the parameters it uses are active after an
    // earlier setting had retired them.
    view.reapplied = ApplyFunctionModel(m_sheet, layer, view.injectionModelParm, model, kLayerInjectionCounts,
                                        kInjectionParameters, true);
    SetActive(layer, first + slots.barrier, model > 0);
    if (model > 0)
        view.barrierParm = first + slots.barrier;
}

// Displays the electrode's half of an end interface. It reads the same setting slot as the layer
// side, since FacingEdge gives both sides the same edge, but has its own barrier and injection
// slots.
void InterfaceTransmission::ShowEndSide(int side, TransmissionSide& view)
{
    const int layer = view.layer;
    view.carrier = SelectedCarrier(layer);
    if (view.carrier < 0)
        return;
    const int first = CarrierFirst(layer, view.carrier);
    const CarrierEdge slots = Slots(side);
    view.setting = m_sheet.IntegerAt(layer, first + slots.setting);
    if (view.setting < edge::Barrier) {
        SetActive(layer, first + slots.electrodeBarrier, false);
        return;
    }
    // The end's buttons only tell what the layer side chose.
    view.checked = edge::Barrier;
    view.injectionModelParm = first + slots.electrodeInjection;
    view.electrodeModels = true;
    const int model = m_sheet.IntegerAt(layer, view.injectionModelParm);
    SetActive(layer, first + slots.electrodeBarrier, model > 0);
    // The Schottky choice goes with the barrier, so model 0 offers neither.
    if (model > 0) {
        view.barrierParm = first + slots.electrodeBarrier;
        view.schottkyEnabled = true;
        view.schottkyChecked = m_sheet.IntegerAt(layer, first + slots.schottky) != 0;
    }
    view.reapplied = ApplyFunctionModel(m_sheet, layer, view.injectionModelParm, model, kElectrodeInjectionCounts,
                                        kInjectionParameters, true);
}

// Stores the setting of the selected carrier's edge and carries it over to the linked carrier
// across the interface. An end refuses it, as the setting is made on the layer side.
bool InterfaceTransmission::SetEdgeSetting(int side, int value)
{
    // These comparisons need the settings in rising order: blocks, ohmic, transparent, barrier.
    // Those above ohmic let the carrier pass.
    if (IsEndSide(side) || value < edge::Blocks || value > edge::Barrier)
        return false;
    const int layer = SideLayer(side);
    const int carrier = SelectedCarrier(layer);
    const int first = CarrierFirst(layer, carrier);
    if (first < 0)
        return false;
    const CarrierEdge slots = Slots(side);
    const int old = m_sheet.IntegerAt(layer, first + slots.setting);
    if (old == value)
        return false;
    m_sheet.SetInteger(layer, first + slots.setting, value);
    m_sheet.m_changeCode = MarkValueChange(m_sheet.m_changeCode);

    const int other = m_interfaceLayers[1 - side];
    const bool otherIsLayer = other >= 1 && other < m_sheet.RecordCount();
    // Read before the link is cleared below, because the old partner's edge still has to be
    // closed. At an end there is no partner and the number is -1.
    const int partner = otherIsLayer ? m_sheet.IntegerAt(layer, first + slots.linked) : -1;
    const int partnerFirst = otherIsLayer ? CarrierFirst(other, partner) : -1;
    const CarrierEdge partnerSlots = otherIsLayer ? CarrierEdgeSlots(SetSize(other), side) : CarrierEdge{};

    if (value <= edge::Ohmic) {
        // The edge stops passing the carrier: the link ends on both sides.
        const bool wasLinked = old > edge::Ohmic && otherIsLayer;
        if (wasLinked) {
            m_sheet.SetInteger(layer, first + slots.linked, -1);
            // The partner's edge becomes blocking even when this one turns ohmic; an ohmic setting
            // is not mirrored.
            if (partnerFirst >= 0) {
                m_sheet.SetInteger(other, partnerFirst + partnerSlots.setting, edge::Blocks);
                m_sheet.SetInteger(other, partnerFirst + partnerSlots.linked, -1);
            }
            RebuildPartnerLists(side);
        }
        // A choice that was never in force is not a partner, so -1 is passed and only the carrier
        // selected in the other layer is treated.
        RetireInjectionAtBothEdges(side, carrier, wasLinked ? partner : -1);
        return true;
    }
    if (partnerFirst >= 0) {
        m_sheet.SetInteger(other, partnerFirst + partnerSlots.setting, value);
        // Between transparent and barrier the link already stands. Coming from blocking or ohmic
        // it must be made mutual: if carrier 0 here has chosen carrier 1 there, carrier 1 now gets
        // this setting and links back to 0.
        if (old < edge::Transparent) {
            if (m_sheet.IntegerAt(other, partnerFirst + partnerSlots.linked) != carrier)
                m_sheet.SetInteger(other, partnerFirst + partnerSlots.linked, carrier);
            RebuildPartnerLists(side);
        }
    }
    // A transparent edge injects nothing, so the parameters retire on both sides; a barrier keeps
    // them.
    if (value == edge::Transparent)
        RetireInjectionAtBothEdges(side, carrier, partner);
    return true;
}

// Takes a position in the list from PartnerItems, not a carrier number.
bool InterfaceTransmission::ChooseLinkedCarrier(int side, int item)
{
    if (IsEndSide(side))
        return false;
    const int layer = SideLayer(side);
    const int other = m_interfaceLayers[1 - side];
    const int carrier = SelectedCarrier(layer);
    const int first = CarrierFirst(layer, carrier);
    if (first < 0 || other < 1 || other >= m_sheet.RecordCount())
        return false;
    const CarrierEdge slots = Slots(side);
    const int setting = m_sheet.IntegerAt(layer, first + slots.setting);
    // The list is made again with the current setting so that the item means what it meant when
    // displayed, including a leading -1.
    const std::vector<int> items = PartnerItems(side, carrier, setting);
    if (item < 0 || static_cast<size_t>(item) >= items.size())
        return false;
    const int linked = items[item];
    const int old = m_sheet.IntegerAt(layer, first + slots.linked);
    if (linked == old)
        return false;
    m_sheet.SetInteger(layer, first + slots.linked, linked);
    m_sheet.m_changeCode = MarkValueChange(m_sheet.m_changeCode);
    // A blocking or ohmic edge just records the choice. The other layer is touched later, when
    // SetEdgeSetting makes the edge pass.
    if (setting <= edge::Ohmic)
        return true;

    // A passing edge moves its link: the old partner's edge closes, the new
    // one's takes this edge's setting and links back.
    const CarrierEdge partnerSlots = CarrierEdgeSlots(SetSize(other), side);
    const int oldFirst = CarrierFirst(other, old);
    if (oldFirst >= 0)
        m_sheet.SetInteger(other, oldFirst + partnerSlots.setting, edge::Blocks);
    const int newFirst = CarrierFirst(other, linked);
    if (newFirst >= 0) {
        m_sheet.SetInteger(other, newFirst + partnerSlots.setting, setting);
        m_sheet.SetInteger(other, newFirst + partnerSlots.linked, carrier);
    }
    RebuildPartnerLists(side);
    // Charges of +1 and -1 add up to 0 and rule out a barrier. The edge falls back to transparent
    // through SetEdgeSetting, which reads the partner from the sheet and so must run after the new
    // link is stored.
    if (setting == edge::Barrier && newFirst >= 0 && Charge(layer, carrier) + Charge(other, linked) == 0)
        SetEdgeSetting(side, edge::Transparent);
    return true;
}

// An end and its neighbouring layer keep separate injection models in the same carrier's set; the
// side decides which of them is changed and which table of parameter counts applies.
bool InterfaceTransmission::ChooseInjectionModel(int side, int model)
{
    const int layer = SideLayer(side);
    const int first = CarrierFirst(layer, SelectedCarrier(layer));
    if (first < 0)
        return false;
    const CarrierEdge slots = Slots(side);
    const bool end = IsEndSide(side);
    const int parm = first + (end ? slots.electrodeInjection : slots.layerInjection);
    const bool applied = end
        ? ApplyFunctionModel(m_sheet, layer, parm, model, kElectrodeInjectionCounts, kInjectionParameters)
        : ApplyFunctionModel(m_sheet, layer, parm, model, kLayerInjectionCounts, kInjectionParameters);
    // A model that was not applied leaves the barrier's state as it was.
    if (!applied)
        return false;
    // A barrier is crossed by the models above the constant one only.
    SetActive(layer, first + (end ? slots.electrodeBarrier : slots.barrier), model > 0);
    return true;
}

// Stored without comparing with the old value, so each call for an existing carrier marks a
// change.
void InterfaceTransmission::SetSchottky(int side, bool on)
{
    const int layer = SideLayer(side);
    const int first = CarrierFirst(layer, SelectedCarrier(layer));
    if (first < 0)
        return;
    m_sheet.SetInteger(layer, first + Slots(side).schottky, on ? 1 : 0);
    m_sheet.m_changeCode = MarkValueChange(m_sheet.m_changeCode);
}

// Switches the concentration parameter itself on or off, and its number is kept. An end has no
// such choice.
void InterfaceTransmission::SetConcentrationUsed(int side, bool used)
{
    const int layer = SideLayer(side);
    const int first = CarrierFirst(layer, SelectedCarrier(layer));
    if (first < 0 || IsEndSide(side))
        return;
    SetActive(layer, first + Slots(side).concentration, used);
}

// The injection slot holds the model number and the values follow it, hence the added 1. With the
// set at 200 and the slot at 40, the model is at 240 and the first value at 241.
int InterfaceTransmission::ValueParm(int side) const
{
    const int layer = SideLayer(side);
    const int first = CarrierFirst(layer, SelectedCarrier(layer));
    if (first < 0)
        return -1;
    const CarrierEdge slots = Slots(side);
    return first + (IsEndSide(side) ? slots.electrodeInjection : slots.layerInjection) + 1;
}

// At an end this is the electrode's barrier, which is a different parameter from the one the layer
// side edits.
int InterfaceTransmission::BarrierParm(int side) const
{
    const int layer = SideLayer(side);
    const int first = CarrierFirst(layer, SelectedCarrier(layer));
    if (first < 0)
        return -1;
    const CarrierEdge slots = Slots(side);
    return first + (IsEndSide(side) ? slots.electrodeBarrier : slots.barrier);
}

int InterfaceTransmission::ConcentrationParm(int side) const
{
    const int layer = SideLayer(side);
    const int first = CarrierFirst(layer, SelectedCarrier(layer));
    return first < 0 || IsEndSide(side) ? -1 : first + Slots(side).concentration;
}

// Takes back the 1 that ValueParm added, and passes on its -1 when no carrier is selected.
int InterfaceTransmission::InjectionModelParm(int side) const
{
    return ValueParm(side) < 0 ? -1 : ValueParm(side) - 1;
}

} // namespace editor
