// Carriers of a layer and their processes: a charge change and what it
// undoes, carriers added and deleted with the processes they lead and the
// neighbours' partner numbers, process lists and the add-or-remove dialog.
#include "FakeField.h"
#include "SheetFixture.h"
#include "editor/CarrierSets.h"
#include "editor/ChargeStates.h"
#include "editor/InterfaceTransmission.h"
#include "editor/TrapSets.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;

namespace {

const CarrierEdge kLeft = CarrierEdgeSlots(96, 0);
const CarrierEdge kRight = CarrierEdgeSlots(96, 1);
constexpr int kTransmutation = ProcessGroupOfKind(0), kGeneration = ProcessGroupOfKind(1);

class CarrierSetsTest : public SheetTest {
protected:
    void AddCarriers(int layer, std::initializer_list<int> charges)
    {
        for (int charge : charges) {
            Add(layer, group::Carrier);
            SetInt(layer, group::Carrier, Sets(layer, group::Carrier) - 1, parm::CarrierCharge, charge);
        }
        for (int r = 1; r < sheet->RecordCount(); ++r)
            RebuildPartnerLists(*sheet, r);
    }
    // A process of `group` led by `primary` with `secondary`.
    void AddProcess(int layer, int group, int primary, int secondary)
    {
        Add(layer, group, {{processslot::Primary, primary}, {processslot::Secondary, secondary}});
    }
    // Links carrier a of layer l with carrier b of layer l + 1 through a transparent edge.
    void Link(int l, int a, int b)
    {
        SetInt(l, group::Carrier, a, kRight.setting, edge::Transparent);
        SetInt(l, group::Carrier, a, kRight.linked, b);
        SetInt(l + 1, group::Carrier, b, kLeft.setting, edge::Transparent);
        SetInt(l + 1, group::Carrier, b, kLeft.linked, a);
    }
};

} // namespace

TEST_F(CarrierSetsTest, ANewChargeUndoesTheLinksAndPairingsOfTheCarrierAndSendsInFull)
{
    MakeSheet(3);
    AddCarriers(1, {-1});
    AddCarriers(2, {-1, -1, 1});
    AddCarriers(3, {-1});
    Link(1, 0, 0);
    Link(2, 0, 0);
    AddProcess(2, kTransmutation, 0, 1); // led by carrier 0
    AddProcess(2, kTransmutation, 1, 0); // carrier 0 secondary
    AddProcess(2, kGeneration, 2, 1);    // carrier 0 not involved
    Add(2, group::BulkTrap);
    Add(2, group::BulkCapture, {{1, 0}, {2, 0}}); // trap 0 captures carrier 0
    sheet->m_changeCode = change::None;
    sheet->SelectSet(2, group::Carrier, 0);

    FakeField edit("+1");
    FieldPage page{*sheet};
    ASSERT_TRUE(ReadCarrierCharge(page, 2, 0, edit));
    EXPECT_EQ(Int(2, group::Carrier, 0, parm::CarrierCharge), 1);
    EXPECT_EQ(sheet->m_changeCode, change::Structure);
    // No links left on either side.
    for (auto [layer, edgeSlots] : {std::pair{1, kRight}, {3, kLeft}}) {
        EXPECT_EQ(Int(layer, group::Carrier, 0, edgeSlots.setting), edge::Blocks) << layer;
        EXPECT_EQ(Int(layer, group::Carrier, 0, edgeSlots.linked), -1) << layer;
    }
    EXPECT_EQ(Int(2, group::Carrier, 0, kLeft.linked), -1);
    EXPECT_EQ(Int(2, group::Carrier, 0, kRight.setting), edge::Blocks);
    // It leads its transmutation still, without a partner; it is nobody's partner.
    EXPECT_EQ(Int(2, kTransmutation, 0, processslot::Primary), 0);
    EXPECT_EQ(Int(2, kTransmutation, 0, processslot::Secondary), -1);
    EXPECT_EQ(Int(2, kTransmutation, 1, processslot::Primary), 1);
    EXPECT_EQ(Int(2, kTransmutation, 1, processslot::Secondary), -1);
    EXPECT_EQ(Int(2, kGeneration, 0, processslot::Secondary), 1);
    EXPECT_EQ(Int(2, group::BulkCapture, 0, 2), -1);
    // Partner lists by the new charge.
    EXPECT_EQ(sheet->m_carriers[2].sameCharge[0], (std::vector<int16_t>{2}));
    EXPECT_EQ(sheet->m_carriers[2].oppositeCharge[0], (std::vector<int16_t>{1}));
    EXPECT_EQ(sheet->m_carriers[1].right[0], (std::vector<int16_t>{0, 1, 2}));
}

TEST_F(CarrierSetsTest, AZeroOrOutOfRangeChargeIsRefusedAndKeepsTheOldOne)
{
    MakeSheet(1);
    AddCarriers(1, {1});
    FieldPage page{*sheet};
    struct Case {
        const char* text;
        const char* message; // after the parameter's name
    } cases[] = {
        {"0", " can not be zero."},
        {"11", " can not be greater than 10."},
        {"x", ": Incorrect number format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedMessageBoxes boxes;
        FakeField edit(c.text);
        EXPECT_FALSE(ReadCarrierCharge(page, 1, 0, edit));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, At(1, group::Carrier, 0, parm::CarrierCharge).name + c.message);
        EXPECT_EQ(sheet->m_inputInvalid, 1);
        EXPECT_EQ(edit.refocused, 1);
        EXPECT_EQ(Int(1, group::Carrier, 0, parm::CarrierCharge), 1);
    }
}

TEST_F(CarrierSetsTest, DeletingACarrierTakesTheProcessesItLeadsAndRenumbersTheNeighbours)
{
    MakeSheet(2);
    AddCarriers(1, {1, 1, -1});
    AddCarriers(2, {1, 1});
    Link(1, 2, 1); // layer 1's carrier 2 and layer 2's carrier 1
    SetInt(2, group::Carrier, 0, kLeft.linked, 1);
    AddProcess(1, kTransmutation, 0, 1);
    AddProcess(1, kTransmutation, 1, 0); // led by the carrier that goes
    AddProcess(1, kGeneration, 1, 2);
    AddProcess(1, kGeneration, 2, 1); // carrier 1 only secondary
    sheet->SelectSet(1, kTransmutation, 1);
    sheet->SelectSet(1, kGeneration, 1);
    sheet->SelectSet(1, group::Carrier, 1);
    sheet->m_changeCode = change::None;

    ASSERT_TRUE(ChangeCarrier(*sheet, 1, SetAction::Delete));
    EXPECT_EQ(Sets(1, group::Carrier), 2);
    ASSERT_EQ(Sets(1, kTransmutation), 1);
    EXPECT_EQ(Int(1, kTransmutation, 0, processslot::Primary), 0);
    ASSERT_EQ(Sets(1, kGeneration), 1);
    EXPECT_EQ(Int(1, kGeneration, 0, processslot::Primary), 1); // the former carrier 2
    EXPECT_EQ(Int(1, kGeneration, 0, processslot::Secondary), -1);
    // The selections: the deleted transmutation's goes to the first, the
    // generation after the deleted one moves down.
    EXPECT_EQ(sheet->SelectedSet(1, kTransmutation), 0);
    EXPECT_EQ(sheet->SelectedSet(1, kGeneration), 0);
    EXPECT_EQ(sheet->SelectedSet(1, group::Carrier), 1);
    // Layer 2 keeps its partners by their new numbers; a link to the deleted one ends.
    EXPECT_EQ(Int(2, group::Carrier, 1, kLeft.linked), 1);
    EXPECT_EQ(Int(2, group::Carrier, 0, kLeft.linked), -1);
    EXPECT_GT(sheet->m_changeCode, 0);

    // Inserting before carrier 0 moves every partner number up.
    sheet->SelectSet(1, group::Carrier, 0);
    ASSERT_TRUE(ChangeCarrier(*sheet, 1, SetAction::Insert));
    EXPECT_EQ(Int(2, group::Carrier, 1, kLeft.linked), 2);
    EXPECT_EQ(Int(1, group::Carrier, 2, kRight.linked), 1);
    EXPECT_EQ(sheet->m_carriers[2].left[1], (std::vector<int16_t>{0, 1, 2}));
    ASSERT_TRUE(ChangeCarrier(*sheet, 1, SetAction::Append));
    EXPECT_EQ(sheet->SelectedSet(1, group::Carrier), 3);
}

TEST_F(CarrierSetsTest, ProcessListsShowWhatTheCarrierLeadsAndCountWhatItTakesPartIn)
{
    MakeSheet(1);
    AddCarriers(1, {1, 1, -1});
    AddProcess(1, kTransmutation, 1, 0);
    AddProcess(1, kTransmutation, 0, 1);
    AddProcess(1, kTransmutation, 0, -1);
    sheet->SelectSet(1, group::Carrier, 0);
    sheet->SelectSet(1, kTransmutation, 0); // not one of carrier 0's
    const ProcessList list = ListProcesses(*sheet, 1, 0);
    EXPECT_EQ(list.sets, (std::vector<int>{1, 2}));
    EXPECT_EQ(list.involved, 3);
    EXPECT_EQ(list.position, 0);
    EXPECT_EQ(sheet->SelectedSet(1, kTransmutation), 1);

    sheet->m_changeCode = change::None;
    EXPECT_TRUE(SetSecondaryCarrier(*sheet, 1, 0, 2, 1));
    EXPECT_EQ(Int(1, kTransmutation, 2, processslot::Secondary), 1);
    EXPECT_EQ(sheet->m_changeCode, change::Values);
    EXPECT_FALSE(SetSecondaryCarrier(*sheet, 1, 0, 2, 1));
}

TEST_F(CarrierSetsTest, TheProcessDialogOffersWhatTheCarrierAllows)
{
    struct Case {
        std::vector<int> charges;
        int kind, listed, mode;
        uint32_t message;
    } cases[] = {
        {{}, 0, 0, 0, ids::NoCarriers},
        {{1}, 0, 0, 0, ids::NoSameChargeCarriers},
        {{1}, 1, 0, 0, ids::NoOppositeChargeCarriers},
        {{1}, 2, 1, setdialog::OnlyDelete, 0},
        {{1, -1}, 1, 0, setdialog::OnlyAdd, 0},
        {{1, -1}, 2, 2, setdialog::Everything, 0},
        {{1, 1}, 0, 1, setdialog::Everything, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charges.size() << " carriers, kind " << c.kind);
        MakeSheet(1);
        for (int charge : c.charges) {
            Add(1, group::Carrier);
            SetInt(1, group::Carrier, Sets(1, group::Carrier) - 1, parm::CarrierCharge, charge);
        }
        RebuildPartnerLists(*sheet, 1);
        sheet->SelectSet(1, group::Carrier, 0);
        uint32_t message = 0;
        EXPECT_EQ(ProcessKindDialogMode(*sheet, 1, c.kind, c.listed, message), c.mode);
        EXPECT_EQ(message, c.message);
    }
    MakeSheet(1);
    EXPECT_EQ(CarrierDialogMode(*sheet, 1), setdialog::OnlyAdd);
    Add(1, group::Carrier);
    EXPECT_EQ(CarrierDialogMode(*sheet, 1), setdialog::Everything);
}
