// How carriers pass an interface: the interface that is shown, what each
// side allows, and how the buttons and the partner choice change both layers.
#include "SheetFixture.h"
#include "editor/ChangeMarks.h"
#include "editor/InterfaceTransmission.h"

using namespace editor;

namespace {

constexpr int kSize = 96;
// Positions in a carrier's set, at its left (a) and right (b) edge.
const CarrierEdge kLeft = CarrierEdgeSlots(kSize, 0);
const CarrierEdge kRight = CarrierEdgeSlots(kSize, 1);

class TransmissionTest : public SheetTest {
protected:
    // Layers with carriers of the given charges, and the electrode arrangement.
    void MakeLayers(std::initializer_list<std::vector<int>> charges, int arrangement = 2)
    {
        MakeSheet(static_cast<int>(charges.size()));
        int layer = 1;
        for (const auto& layerCharges : charges) {
            for (int charge : layerCharges) {
                Add(layer, group::Carrier);
                SetInt(layer, group::Carrier, Sets(layer, group::Carrier) - 1, parm::CarrierCharge, charge);
            }
            ++layer;
        }
        sheet->m_records[0].params[kArrangementParm].integer = arrangement;
        for (int r = 1; r < sheet->RecordCount(); ++r)
            sheet->BuildNeighbourLists(r);
        sheet->m_changeCode = change::None;
        transmission = std::make_unique<InterfaceTransmission>(*sheet);
    }
    // Shows the interface of the current layer as the page does.
    void Show(int current)
    {
        sheet->m_currentLayer = static_cast<int16_t>(current);
        transmission->FollowLayer(current);
        sides[0] = transmission->ShowSide(0);
        sides[1] = transmission->ShowSide(1);
    }
    bool Active(int r, int c, int slot) { return At(r, group::Carrier, c, slot).IsActive(); }

    std::unique_ptr<InterfaceTransmission> transmission;
    std::array<TransmissionSide, 2> sides;
};

} // namespace

TEST_F(TransmissionTest, TheLayerCombosChooseTheInterfaceAndTheLayerNextToAnEndStaysCurrent)
{
    MakeLayers({{1}});
    Show(1);
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{1, 2}));
    EXPECT_TRUE(sides[1].end);
    EXPECT_EQ(sides[1].layer, 1);
    // Side 1's items: layer 1, then the right end.
    EXPECT_EQ(transmission->ChooseInterface(1, 0), 1);
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(transmission->ChooseInterface(1, 1), 1);
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{1, 2}));
    EXPECT_EQ(transmission->InterfaceItem(1), 1);
    // Side 0's items: the left end, then layer 1.
    EXPECT_EQ(transmission->ChooseInterface(0, 0), 1);
    EXPECT_EQ(transmission->InterfaceItem(0), 0);
    Show(1);
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{0, 1}));
    EXPECT_TRUE(sides[0].end);
    EXPECT_FALSE(sides[1].end);

    // With three layers the interface moves with the shown layer.
    MakeLayers({{1}, {1}, {1}});
    Show(2);
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{2, 3}));
    Show(3);
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{2, 3}));
    Show(1);
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{1, 2}));
    EXPECT_EQ(transmission->ChooseInterface(1, 3), 3); // the right end
    EXPECT_EQ(transmission->m_interfaceLayers, (std::array<int, 2>{3, 4}));
}

TEST_F(TransmissionTest, TheEndsAreNamedAndBarredByTheElectrodeArrangement)
{
    struct Case {
        int arrangement;
        uint32_t left, right;
        bool barrierAtLeft, barrierAtRight;
    } cases[] = {
        {0, ids::ElectrodeOnTheLeft, ids::RightEdgeOfTheSystem, true, false},
        {1, ids::LeftEdgeOfTheSystem, ids::ElectrodeOnTheRight, false, true},
        {2, ids::LeftElectrode, ids::RightElectrode, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrangement);
        EXPECT_EQ(EndText(c.arrangement, 0), c.left);
        EXPECT_EQ(EndText(c.arrangement, 1), c.right);
        MakeLayers({{1}}, c.arrangement);
        transmission->ChooseInterface(0, 0);
        Show(1);
        // Side 1 is layer 1 at the left end: never transparent there.
        EXPECT_FALSE(sides[1].buttonEnabled[edge::Transparent]);
        EXPECT_EQ(sides[1].buttonEnabled[edge::Barrier], c.barrierAtLeft);
        EXPECT_TRUE(sides[1].buttonEnabled[edge::Ohmic]);
        EXPECT_FALSE(sides[1].partnersShown);
        // The end side offers no button.
        EXPECT_EQ(sides[0].buttonEnabled, (std::array<bool, 4>{}));
        transmission->ChooseInterface(1, 1);
        Show(1);
        EXPECT_EQ(sides[0].buttonEnabled[edge::Barrier], c.barrierAtRight);
    }
}

TEST_F(TransmissionTest, ACarrierWithoutACarrierOfItsChargeNextDoorCanOnlyBeBlockedOrOhmic)
{
    MakeLayers({{2}, {1, -1}});
    Show(1);
    EXPECT_EQ(sides[0].carrier, 0);
    EXPECT_TRUE(sides[0].partnersShown);
    EXPECT_FALSE(sides[0].partnersEnabled);
    EXPECT_TRUE(sides[0].partnerItems.empty());
    EXPECT_EQ(sides[0].buttonEnabled, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(sides[0].checked, edge::Blocks);

    // A layer without carriers shows nothing to act on.
    MakeLayers({{}, {1}});
    Show(1);
    EXPECT_EQ(sides[0].carriers, 0);
    EXPECT_FALSE(sides[0].carrierEnabled);
    EXPECT_EQ(sides[0].buttonEnabled, (std::array<bool, 4>{}));
    EXPECT_EQ(sides[0].barrierDescription, "description of t0_89");
    EXPECT_EQ(sides[0].injectionDescription, "description of t0_58");
    EXPECT_FALSE(transmission->SetEdgeSetting(0, edge::Ohmic));
    // The layer on the other side then shows its own selected carrier.
    EXPECT_EQ(sides[1].carrier, 0);
}

TEST_F(TransmissionTest, ASideWithoutAShownCarrierOffersOnlyTheChoiceOfOne)
{
    MakeLayers({{1}, {1}});
    Show(1);
    // Layer 2 is not current and layer 1's carrier does not pass into it:
    // side 1 has shown no carrier yet.
    EXPECT_EQ(sides[1].carrier, -1);
    EXPECT_TRUE(sides[1].carrierEnabled);
    EXPECT_EQ(sides[1].buttonEnabled, (std::array<bool, 4>{}));
    EXPECT_FALSE(sides[1].partnersEnabled);
    EXPECT_EQ(sides[1].checked, -1);

    // Chosen in its carrier combo, it stays shown when layer 1 is current again.
    EXPECT_TRUE(transmission->TakeSide(1, 0));
    Show(2);
    EXPECT_EQ(sides[1].carrier, 0);
    Show(1);
    EXPECT_EQ(sides[1].carrier, 0);

    // A transparent edge whose link points nowhere shows no carrier.
    SetInt(1, group::Carrier, 0, kRight.setting, edge::Transparent);
    SetInt(1, group::Carrier, 0, kRight.linked, -1);
    Show(1);
    EXPECT_EQ(sides[1].carrier, -1);
    EXPECT_FALSE(sides[1].buttonEnabled[edge::Transparent]);
}

TEST_F(TransmissionTest, LinkingAPartnerAndMakingTheEdgeABarrierSetsBothLayers)
{
    MakeLayers({{1}, {1, -1, 1}});
    Show(1);
    // Unlinked: the empty item, then the partners of the same magnitude.
    EXPECT_EQ(sides[0].partnerItems, (std::vector<int>{-1, 0, 1, 2}));
    EXPECT_EQ(sides[0].partnerSelection, 0);
    EXPECT_FALSE(sides[0].buttonEnabled[edge::Transparent]);

    ASSERT_TRUE(transmission->ChooseLinkedCarrier(0, 3));
    EXPECT_EQ(Int(1, group::Carrier, 0, kRight.linked), 2);
    EXPECT_EQ(sheet->m_changeCode, change::Values);
    Show(1);
    EXPECT_EQ(sides[0].partnerSelection, 3);
    EXPECT_EQ(sides[0].buttonEnabled, (std::array<bool, 4>{true, true, true, true}));

    ASSERT_TRUE(transmission->SetEdgeSetting(0, edge::Barrier));
    EXPECT_EQ(Int(1, group::Carrier, 0, kRight.setting), edge::Barrier);
    EXPECT_EQ(Int(2, group::Carrier, 2, kLeft.setting), edge::Barrier);
    EXPECT_EQ(Int(2, group::Carrier, 2, kLeft.linked), 0);
    // Layer 2's other carriers of charge 1 are no partners any more.
    EXPECT_EQ(sheet->m_carriers[1].right[0], (std::vector<int16_t>{0, 1, 2}));
    EXPECT_TRUE(sheet->m_carriers[2].left[0].empty());
    EXPECT_EQ(sheet->m_carriers[2].left[2], (std::vector<int16_t>{0}));

    Show(1);
    // A barrier shows the linked carrier on the other side, without the empty item.
    EXPECT_EQ(sides[1].carrier, 2);
    EXPECT_EQ(sides[0].partnerItems, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sides[0].checked, edge::Barrier);
    EXPECT_EQ(sides[1].checked, edge::Barrier);
    // Injection model "Constant": the barrier is not used; its value is.
    EXPECT_EQ(sides[0].barrierParm, -1);
    EXPECT_FALSE(Active(1, 0, kRight.barrier));
    EXPECT_TRUE(Active(1, 0, kRight.layerInjection + 1));
    EXPECT_TRUE(sides[0].reapplied);
    // Free particles cross the barrier, whose height is then edited.
    ASSERT_TRUE(transmission->ChooseInjectionModel(0, 1));
    EXPECT_TRUE(Active(1, 0, kRight.barrier));
    EXPECT_FALSE(Active(1, 0, kRight.layerInjection + 1));
    Show(1);
    EXPECT_EQ(sides[0].barrierParm, First(1, group::Carrier, 0) + kRight.barrier);
    EXPECT_EQ(transmission->BarrierParm(0), sides[0].barrierParm);
}

TEST_F(TransmissionTest, APartnerOfOppositeChargeTurnsABarrierTransparentOnBothSides)
{
    MakeLayers({{1}, {1, -1}});
    Show(1);
    ASSERT_TRUE(transmission->ChooseLinkedCarrier(0, 1)); // layer 2's carrier 0
    ASSERT_TRUE(transmission->SetEdgeSetting(0, edge::Barrier));
    Show(1);
    ASSERT_EQ(sides[0].partnerItems, (std::vector<int>{0, 1}));

    ASSERT_TRUE(transmission->ChooseLinkedCarrier(0, 1)); // the carrier of charge -1
    EXPECT_EQ(Int(1, group::Carrier, 0, kRight.setting), edge::Transparent);
    EXPECT_EQ(Int(1, group::Carrier, 0, kRight.linked), 1);
    EXPECT_EQ(Int(2, group::Carrier, 1, kLeft.setting), edge::Transparent);
    EXPECT_EQ(Int(2, group::Carrier, 1, kLeft.linked), 0);
    // The old partner's edge closes.
    EXPECT_EQ(Int(2, group::Carrier, 0, kLeft.setting), edge::Blocks);
    Show(1);
    EXPECT_EQ(sides[0].checked, edge::Transparent);
    EXPECT_FALSE(sides[0].buttonEnabled[edge::Barrier]);
    EXPECT_EQ(sides[1].carrier, 1);
}

TEST_F(TransmissionTest, BlockingABarrierClearsBothLinksAndRetiresTheInjectionOfBothEdges)
{
    MakeLayers({{1}, {1, 1}});
    Show(1);
    ASSERT_TRUE(transmission->ChooseLinkedCarrier(0, 2)); // layer 2's carrier 1
    ASSERT_TRUE(transmission->SetEdgeSetting(0, edge::Barrier));
    // Both carriers of layer 2 inject toward layer 1 by a constant; carrier
    // 0 is the one selected there, carrier 1 the partner.
    At(2, group::Carrier, 0, kLeft.layerInjection + 1).type = PARM_DOUBLE;
    At(2, group::Carrier, 1, kLeft.layerInjection + 1).type = PARM_DOUBLE;
    Show(1);
    ASSERT_TRUE(Active(1, 0, kRight.layerInjection + 1));

    ASSERT_TRUE(transmission->SetEdgeSetting(0, edge::Blocks));
    EXPECT_EQ(Int(1, group::Carrier, 0, kRight.setting), edge::Blocks);
    EXPECT_EQ(Int(1, group::Carrier, 0, kRight.linked), -1);
    EXPECT_EQ(Int(2, group::Carrier, 1, kLeft.setting), edge::Blocks);
    EXPECT_EQ(Int(2, group::Carrier, 1, kLeft.linked), -1);
    EXPECT_FALSE(Active(1, 0, kRight.layerInjection + 1));
    EXPECT_FALSE(Active(2, 1, kLeft.layerInjection + 1));
    EXPECT_FALSE(Active(2, 0, kLeft.layerInjection + 1));
    EXPECT_TRUE(sheet->m_marks[2].parmModified[First(2, group::Carrier, 0) + kLeft.layerInjection + 1]);
    EXPECT_TRUE(sheet->m_marks[2].parmModified[First(2, group::Carrier, 1) + kLeft.layerInjection + 1]);
    // Layer 1's carrier is a partner of both carriers of layer 2 again.
    EXPECT_EQ(sheet->m_carriers[2].left[0], (std::vector<int16_t>{0}));
    EXPECT_EQ(sheet->m_carriers[2].left[1], (std::vector<int16_t>{0}));
    // Pressing it again changes nothing.
    sheet->m_changeCode = change::None;
    EXPECT_FALSE(transmission->SetEdgeSetting(0, edge::Blocks));
    EXPECT_EQ(sheet->m_changeCode, change::None);
}

TEST_F(TransmissionTest, AnEdgeThatStopsInjectingRetiresTheInjectionOfTheCarrierSelectedAcrossTheInterface)
{
    // Layer 1's carrier changes its right edge. Layer 2 has three carriers
    // that inject toward layer 1 by a constant: carrier 1 is the one selected
    // there, carrier 0 the partner when the edge is linked.
    struct Case {
        const char* what;
        int from, to, linked;
    } cases[] = {
        {"blocks to ohmic, never linked", edge::Blocks, edge::Ohmic, -1},
        {"ohmic to blocks, never linked", edge::Ohmic, edge::Blocks, -1},
        {"linked ohmic made transparent", edge::Ohmic, edge::Transparent, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLayers({{1}, {1, 1, 1}});
        sheet->SelectSet(2, group::Carrier, 1);
        SetInt(1, group::Carrier, 0, kRight.setting, c.from);
        SetInt(1, group::Carrier, 0, kRight.linked, c.linked);
        At(1, group::Carrier, 0, kRight.layerInjection + 1).type = PARM_DOUBLE;
        for (int carrier : {0, 1, 2})
            At(2, group::Carrier, carrier, kLeft.layerInjection + 1).type = PARM_DOUBLE;
        Show(1);

        ASSERT_TRUE(transmission->SetEdgeSetting(0, c.to));
        EXPECT_FALSE(Active(1, 0, kRight.layerInjection + 1));
        EXPECT_FALSE(Active(2, 1, kLeft.layerInjection + 1));
        EXPECT_TRUE(sheet->m_marks[2].parmModified[First(2, group::Carrier, 1) + kLeft.layerInjection + 1]);
        EXPECT_EQ(Active(2, 0, kLeft.layerInjection + 1), c.linked != 0);
        EXPECT_TRUE(Active(2, 2, kLeft.layerInjection + 1));
    }
}

TEST_F(TransmissionTest, AnElectrodeBarrierIsUsedOnlyByTheInjectionModelsAboveTheConstant)
{
    MakeLayers({{1}});
    transmission->ChooseInterface(0, 0);
    Show(1);
    ASSERT_TRUE(transmission->SetEdgeSetting(1, edge::Barrier));
    EXPECT_EQ(Int(1, group::Carrier, 0, kLeft.setting), edge::Barrier);
    Show(1);
    // The end side: its barrier is only an indication; "Constant" injects.
    EXPECT_TRUE(sides[0].end);
    EXPECT_EQ(sides[0].checked, edge::Barrier);
    EXPECT_TRUE(sides[0].electrodeModels);
    EXPECT_EQ(sides[0].barrierParm, -1);
    EXPECT_FALSE(sides[0].schottkyEnabled);
    EXPECT_TRUE(Active(1, 0, kLeft.electrodeInjection + 1));
    EXPECT_FALSE(Active(1, 0, kLeft.electrodeBarrier));

    // The elementary Richardson equation has no parameters but the barrier.
    ASSERT_TRUE(transmission->ChooseInjectionModel(0, 2));
    EXPECT_TRUE(Active(1, 0, kLeft.electrodeBarrier));
    for (int q = 1; q <= 4; ++q)
        EXPECT_FALSE(Active(1, 0, kLeft.electrodeInjection + q)) << q;
    transmission->SetSchottky(0, true);
    Show(1);
    EXPECT_EQ(sides[0].barrierParm, First(1, group::Carrier, 0) + 85);
    EXPECT_TRUE(sides[0].schottkyEnabled);
    EXPECT_TRUE(sides[0].schottkyChecked);
    EXPECT_EQ(transmission->ValueParm(0), First(1, group::Carrier, 0) + 48);
    // Back to blocking: the electrode barrier and the injection retire.
    ASSERT_TRUE(transmission->SetEdgeSetting(1, edge::Blocks));
    Show(1);
    EXPECT_FALSE(Active(1, 0, kLeft.electrodeBarrier));
    EXPECT_EQ(sides[0].checked, -1);
}

TEST_F(TransmissionTest, AnOhmicEdgeMayHoldAFixedConcentration)
{
    MakeLayers({{1}, {1}});
    Show(1);
    EXPECT_FALSE(sides[0].concentrationBoxEnabled);
    ASSERT_TRUE(transmission->SetEdgeSetting(0, edge::Ohmic));
    Show(1);
    EXPECT_TRUE(sides[0].concentrationBoxEnabled);
    EXPECT_FALSE(sides[0].concentrationChecked);
    transmission->SetConcentrationUsed(0, true);
    Show(1);
    EXPECT_TRUE(sides[0].concentrationChecked);
    EXPECT_EQ(sides[0].concentrationParm, First(1, group::Carrier, 0) + 93);
    EXPECT_EQ(transmission->ConcentrationParm(0), sides[0].concentrationParm);
}
