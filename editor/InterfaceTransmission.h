#pragma once
// How the free carriers pass an interface, without widgets: the interface
// the transmission page shows (two neighbouring layers, or a layer and an end
// of the system), what each of its two sides shows and allows, and what the
// page's buttons, combos and boxes do to the carriers of both layers. Side 0
// lies left of the interface (a layer's right edge, or the left end), side 1
// right of it (a layer's left edge, or the right end).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace editor {

class SheetRecords;

// The texts of the page that are the editor's own strings.
namespace ids {
constexpr uint32_t LeftElectrode = 159, ElectrodeOnTheLeft = 160, LeftEdgeOfTheSystem = 161, RightElectrode = 162,
                   ElectrodeOnTheRight = 163, RightEdgeOfTheSystem = 164, ModelFreeParticles = 165,
                   ModelRichardson = 166, ModelRichardsonFactor = 167;
} // namespace ids
void RegisterTransmissionStrings();

// What an edge does to a carrier.
namespace edge {
constexpr int Blocks = 0, Ohmic = 1, Transparent = 2, Barrier = 3;
} // namespace edge

// The electrode arrangement (record 0): an electrode on the left, on the
// right, or on both ends.
constexpr int kArrangementParm = 17;
bool LeftEndIsElectrode(int arrangement);
bool RightEndIsElectrode(int arrangement);
// The text of the left (side 0) or right (side 1) end.
uint32_t EndText(int arrangement, int side);

// A carrier's parameters at one edge of its layer, as positions in its set.
struct CarrierEdge {
    int setting;            // edge::Blocks .. edge::Barrier
    int barrier;            // barrier height toward a layer
    int linked;             // the carrier of the neighbour layer it passes into, -1 none
    int electrodeBarrier;   // barrier height toward an electrode
    int schottky;           // Schottky effect at an electrode, 0 or 1
    int concentration;      // fixed concentration at an ohmic edge
    int layerInjection;     // injection model toward a layer; its parameters follow
    int electrodeInjection; // injection model at an electrode; its parameters follow
};
// Edge 0 the layer's left edge, 1 its right edge; `setSize` the carrier set's size.
CarrierEdge CarrierEdgeSlots(int setSize, int edge);

// Parameters per injection model, toward a layer and at an electrode.
constexpr std::array<int16_t, 2> kLayerInjectionCounts{1, 0};
constexpr std::array<int16_t, 4> kElectrodeInjectionCounts{1, 2, 0, 1};
// The parameters after an injection model that its models may use.
constexpr int kInjectionParameters = 10;

// What one side of the interface shows. Parameters are absolute indices in
// the record of `layer`; -1 where none.
struct TransmissionSide {
    int layer = -1;   // the layer whose parameters the side shows
    bool end = false; // the side is an end of the system
    int other = -1;   // the layer on the other side (0 or the record count: an end)
    bool otherIsLayer = false;
    int carriers = 0; // carriers of `layer`
    int carrier = -1; // the shown carrier, -1 none
    bool carrierEnabled = false;
    std::array<bool, 4> buttonEnabled{}; // by edge setting
    int checked = -1;                    // the checked button, -1 none
    int setting = -1;                    // the shown carrier's edge setting
    bool partnersShown = false;
    bool partnersEnabled = false;
    std::vector<int> partnerItems; // per combo item the carrier of the other layer, -1 the empty item
    int partnerSelection = -1;
    std::string barrierDescription;   // labels of the barrier and the injection
    std::string injectionDescription; // while they are not edited
    int barrierParm = -1;             // the barrier height, when it is edited
    int injectionModelParm = -1;      // the model shown in the combo, when it is chosen
    bool electrodeModels = false;     // the combo lists the electrode's models
    bool reapplied = false;           // the barrier's injection model was applied again
    bool concentrationBoxEnabled = false;
    bool concentrationChecked = false;
    int concentrationParm = -1; // the concentration, when it is edited
    bool schottkyEnabled = false;
    bool schottkyChecked = false;
};

class InterfaceTransmission {
public:
    explicit InterfaceTransmission(SheetRecords& sheet);

    // The layer on the left and on the right of the interface; 0 on the left
    // stands for the left end, the record count on the right for the right end.
    std::array<int, 2> m_interfaceLayers{-1, -1};
    // The carrier each side last showed.
    std::array<int, 2> m_shownCarrier{-1, -1};

    // The interface moves with the shown layer: it stays when that layer is
    // one of its sides, else it becomes that layer and the one to its right.
    void FollowLayer(int layer);
    // The user chose item `item` of a side's layer combo; returns the layer
    // that becomes the current one.
    int ChooseInterface(int side, int item);
    // The item of a side's layer combo that shows the interface.
    int InterfaceItem(int side) const;

    // The layer a side shows and whether it is an end.
    int SideLayer(int side) const;
    bool IsEndSide(int side) const;
    // Makes a layer side's layer current and `carrier` its selected carrier;
    // true when the current layer changed.
    bool TakeSide(int side, int carrier);

    // What a side shows. Refilling it also retires the barrier heights its
    // setting leaves unused and brings back those in use (each flip flagged
    // and marked); a barrier's injection model is applied again.
    TransmissionSide ShowSide(int side);

    // The four buttons of a layer side (edge::Blocks .. edge::Barrier) for
    // its selected carrier; false when nothing changed.
    bool SetEdgeSetting(int side, int value);
    // The corresponding-carrier combo chose `item` (an index into the side's
    // partnerItems); false when nothing changed.
    bool ChooseLinkedCarrier(int side, int item);
    // The injection model combo of a side; false when the model is the stored one.
    bool ChooseInjectionModel(int side, int model);
    void SetSchottky(int side, bool on);
    void SetConcentrationUsed(int side, bool used);

    // Parameters the side's edits and button address (absolute, in the
    // side's layer); -1 when the side has no carrier.
    int ValueParm(int side) const;
    int BarrierParm(int side) const;
    int ConcentrationParm(int side) const;
    int InjectionModelParm(int side) const;

private:
    int Arrangement() const;
    int SetSize(int layer) const;
    int CarrierCount(int layer) const;
    int CarrierFirst(int layer, int carrier) const;
    bool IsCarrier(int layer, int carrier) const;
    const std::string& SlotDescription(int layer, int slot) const;
    // The edge of a side's layer that faces the interface (or the end).
    int FacingEdge(int side) const;
    CarrierEdge Slots(int side) const;
    int SelectedCarrier(int layer) const;
    int ChooseShownCarrier(int side, int layer);
    const std::vector<int16_t>* Partners(int side, int carrier) const;
    std::vector<int> PartnerItems(int side, int carrier, int setting) const;
    void RebuildPartnerLists(int side);
    int Charge(int layer, int carrier) const;
    void SetActive(int layer, int parm, bool active);
    void RetireInjection(int layer, int parm);
    void RetireInjectionAtBothEdges(int side, int carrier, int partner);
    void ShowLayerSide(int side, TransmissionSide& view);
    void ShowEndSide(int side, TransmissionSide& view);

    SheetRecords& m_sheet;
};

} // namespace editor
