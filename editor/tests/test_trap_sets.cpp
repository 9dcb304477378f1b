// Traps, their processes and regions as the trap pages change them: the
// charge states that follow, the recombination cycle, the traps a new
// interface trap may coincide with, and what the add-or-delete dialog offers.
#include "SheetFixture.h"
#include "editor/CarrierSets.h"
#include "editor/ChargeStates.h"
#include "editor/EditorStrings.h"
#include "editor/SrhCycle.h"
#include "editor/SrhRecombination.h"
#include "editor/TrapSets.h"

using namespace editor;

namespace {

constexpr int kFillingMode = 15, kOwnCharge = 16, kChargeA = 17, kChargeB = 18, kReleaseModel = 4;

class TrapSetTest : public SheetTest {
protected:
    // A carrier of charge `charge` in layer `layer`.
    void AddCarrier(int layer, int32_t charge)
    {
        Add(layer, group::Carrier);
        Set(layer, group::Carrier, Sets(layer, group::Carrier) - 1, parm::CarrierCharge, charge);
    }
    // A trap with one own state, or two when `second` is given.
    void AddTrap(int layer, int trapGroup, int32_t charge, std::optional<int32_t> second = {}, int32_t edge = 0)
    {
        ASSERT_TRUE(ChangeTrap(*sheet, layer, trapGroup, SetAction::Append, edge));
        const int trap = Sets(layer, trapGroup) - 1;
        Set(layer, trapGroup, trap, kFillingMode, second ? 1 : 0);
        Set(layer, trapGroup, trap, second ? kChargeA : kOwnCharge, charge);
        if (second)
            Set(layer, trapGroup, trap, kChargeB, *second);
        UpdateChargeStates(*sheet, trapGroup, layer, ChargeStateChange::OneTrap, trap);
    }
    // A process of the selected trap with a carrier and an initial trap charge.
    int AddProcess(int layer, int group, int carrier, int32_t charge, int32_t model = 0)
    {
        EXPECT_TRUE(ChangeProcess(*sheet, layer, group, SetAction::Append));
        const int process = Sets(layer, group) - 1;
        Set(layer, group, process, trapslot::InitialCharge, charge);
        Set(layer, group, process, kReleaseModel, model);
        SetProcessCarrier(*sheet, layer, group, process, carrier);
        return process;
    }
    void Set(int layer, int g, int s, int q, int32_t value) { sheet->SetInteger(layer, First(layer, g, s) + q, value); }
    std::vector<int32_t> States(int layer, int trapGroup, int trap)
    {
        return TrapChargeStates(*sheet, layer, trapGroup, trap);
    }
};

} // namespace

TEST_F(TrapSetTest, ANewTrapHasItsOwnChargeAsItsOnlyState)
{
    MakeSheet(1);
    Record(1).groups[group::BulkTrap].templates[kOwnCharge].integer = 1;
    ASSERT_TRUE(ChangeTrap(*sheet, 1, group::BulkTrap, SetAction::Append));
    ASSERT_EQ(Sets(1, group::BulkChargeState), 1);
    EXPECT_EQ(Int(1, group::BulkChargeState, 0, 1), 0);
    EXPECT_EQ(Int(1, group::BulkChargeState, 0, 2), 0);
    EXPECT_EQ(Int(1, group::BulkChargeState, 0, 3), 1);
    EXPECT_EQ(sheet->SelectedSet(1, group::BulkTrap), 0);
    // The state's functions carry its charge in their names.
    EXPECT_EQ(Record(1).fxNames.back(), "Layer 1: Bulk trap No. 1 (+1) concentration (1/cm^3)");
}

TEST_F(TrapSetTest, ProcessesAddTheChargesTheyLeadToAndTakeThemAlongWhenDeleted)
{
    MakeSheet(1);
    AddCarrier(1, -1);
    AddTrap(1, group::BulkTrap, 1, 0);
    AddTrap(1, group::BulkTrap, 5);
    sheet->SelectSet(1, group::BulkTrap, 0);
    const int capture = AddProcess(1, group::BulkCapture, 0, 0);
    EXPECT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{1, 0, -1}));
    EXPECT_EQ(States(1, group::BulkTrap, 1), (std::vector<int32_t>{5}));
    EXPECT_EQ(Sets(1, group::BulkChargeState), 4);

    // A process without a carrier contributes nothing.
    ASSERT_TRUE(SetProcessCarrier(*sheet, 1, group::BulkCapture, capture, -1));
    EXPECT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{1, 0}));
    ASSERT_TRUE(SetProcessCarrier(*sheet, 1, group::BulkCapture, capture, 0));
    sheet->m_changeCode = change::None;

    // Deleting it removes the state; the second trap's state moves down.
    sheet->SelectSet(1, group::BulkCapture, capture);
    ASSERT_TRUE(ChangeProcess(*sheet, 1, group::BulkCapture, SetAction::Delete));
    EXPECT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{1, 0}));
    ASSERT_EQ(Sets(1, group::BulkChargeState), 3);
    EXPECT_EQ(Int(1, group::BulkChargeState, 2, 1), 1);
    EXPECT_EQ(Int(1, group::BulkChargeState, 2, 3), 5);
    EXPECT_EQ(sheet->m_changeCode, change::Structure);

    // A release of charge 1 for a carrier of charge -1 leads to 2.
    AddProcess(1, group::BulkRelease, 0, 1);
    EXPECT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{1, 0, 2}));

    // Deleting the trap deletes its processes and states; the selection stays in range.
    ASSERT_TRUE(ChangeTrap(*sheet, 1, group::BulkTrap, SetAction::Delete));
    EXPECT_EQ(Sets(1, group::BulkRelease), 0);
    ASSERT_EQ(Sets(1, group::BulkChargeState), 1);
    EXPECT_EQ(Int(1, group::BulkChargeState, 0, 1), 0);
    EXPECT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{5}));
    ASSERT_TRUE(ChangeTrap(*sheet, 1, group::BulkTrap, SetAction::Delete));
    EXPECT_EQ(sheet->SelectedSet(1, group::BulkTrap), -1);
    EXPECT_FALSE(ChangeTrap(*sheet, 1, group::BulkTrap, SetAction::Delete));
}

// What the carrier page does to a layer's carriers reaches the states
// through one recount of the whole layer.
TEST_F(TrapSetTest, TheStatesFollowTheChargeAndTheDeletionOfACarrier)
{
    MakeSheet(1);
    AddCarrier(1, -1);
    AddTrap(1, group::BulkTrap, 1, 0);
    AddProcess(1, group::BulkCapture, 0, 0);
    ASSERT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{1, 0, -1}));

    Set(1, group::Carrier, 0, parm::CarrierCharge, -2);
    UpdateChargeStates(*sheet, group::BulkTrap, 1, ChargeStateChange::WholeLayer, -1);
    EXPECT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{1, 0, -2}));

    ASSERT_TRUE(sheet->ChangeParameterSet(1, SetAction::Delete, 0, group::Carrier));
    UpdateChargeStates(*sheet, group::BulkTrap, 1, ChargeStateChange::WholeLayer, -1);
    EXPECT_EQ(Int(1, group::BulkCapture, 0, trapslot::ProcessCarrier), -1);
    EXPECT_EQ(States(1, group::BulkTrap, 0), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(Sets(1, group::BulkChargeState), 2);
}

// A carrier that changes its charge, or goes, takes its trap processes'
// charges out of every trap they reached: the layer's own traps and the
// primary traps that its secondary interface traps coincide with.
TEST_F(TrapSetTest, TheStatesFollowACarrierTheCarriersPageChangedOrDeleted)
{
    struct Case {
        const char* what;
        bool deleted;
    };
    for (const Case& c : {Case{"charge changed", false}, Case{"deleted", true}}) {
        SCOPED_TRACE(c.what);
        MakeSheet(2);
        AddCarrier(2, -1);
        AddTrap(1, group::InterfaceTrap, 1, {}, 1); // at the right edge of layer 1
        ASSERT_TRUE(ChangeTrap(*sheet, 2, group::InterfaceTrap, SetAction::Append, CoincidingEdgeCode(0, 0)));
        AddProcess(2, group::InterfaceCapture, 0, 1);
        AddTrap(2, group::BulkTrap, 1);
        AddProcess(2, group::BulkCapture, 0, 1);
        ASSERT_EQ(States(1, group::InterfaceTrap, 0), (std::vector<int32_t>{1, 0}));
        ASSERT_EQ(States(2, group::BulkTrap, 0), (std::vector<int32_t>{1, 0}));

        sheet->SelectSet(2, group::Carrier, 0);
        if (c.deleted) {
            ASSERT_TRUE(ChangeCarrier(*sheet, 2, SetAction::Delete));
        } else {
            Set(2, group::Carrier, 0, parm::CarrierCharge, 1);
            CarrierChargeChanged(*sheet, 2, 0);
        }
        EXPECT_EQ(Int(2, group::InterfaceCapture, 0, trapslot::ProcessCarrier), -1);
        EXPECT_EQ(States(1, group::InterfaceTrap, 0), (std::vector<int32_t>{1}));
        EXPECT_EQ(States(2, group::BulkTrap, 0), (std::vector<int32_t>{1}));
        EXPECT_EQ(Sets(2, group::BulkChargeState), 1);
    }
}

TEST_F(TrapSetTest, ASecondaryInterfaceTrapAddsItsProcessesToItsPrimaryTrap)
{
    MakeSheet(2);
    AddCarrier(2, -1);
    AddTrap(1, group::InterfaceTrap, 1, {}, 1); // at the right edge of layer 1
    const int32_t edge = CoincidingEdgeCode(0, 0);
    ASSERT_EQ(edge, -2);
    ASSERT_TRUE(ChangeTrap(*sheet, 2, group::InterfaceTrap, SetAction::Append, edge));
    EXPECT_EQ(Int(2, group::InterfaceTrap, 0, trapslot::EdgeCode), -2);
    EXPECT_EQ(Sets(2, group::InterfaceChargeState), 0);

    AddProcess(2, group::InterfaceCapture, 0, 1);
    EXPECT_EQ(States(1, group::InterfaceTrap, 0), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(Sets(2, group::InterfaceChargeState), 0);

    // Deleting the secondary trap recomputes the primary without its processes.
    ASSERT_TRUE(ChangeTrap(*sheet, 2, group::InterfaceTrap, SetAction::Delete));
    EXPECT_EQ(States(1, group::InterfaceTrap, 0), (std::vector<int32_t>{1}));

    // Deleting a primary trap deletes the secondary traps that coincide with it.
    ASSERT_TRUE(ChangeTrap(*sheet, 2, group::InterfaceTrap, SetAction::Append, edge));
    sheet->SelectSet(1, group::InterfaceTrap, 0);
    ASSERT_TRUE(ChangeTrap(*sheet, 1, group::InterfaceTrap, SetAction::Delete));
    EXPECT_EQ(Sets(2, group::InterfaceTrap), 0);
    EXPECT_EQ(sheet->SelectedSet(2, group::InterfaceTrap), -1);
}

// A layer inserted or deleted next to a primary interface trap takes the
// secondary trap across the old interface along, and with it the charges
// that trap's processes gave the primary.
TEST_F(TrapSetTest, APrimaryTrapLosesTheChargesOfASecondaryTrapThatALayerChangeDeleted)
{
    for (LayerAction action : {LayerAction::Insert, LayerAction::Delete}) {
        SCOPED_TRACE(action == LayerAction::Insert ? "insert" : "delete");
        MakeSheet(2);
        AddCarrier(2, -1);
        AddTrap(1, group::InterfaceTrap, 1, {}, 1); // at the right edge of layer 1
        ASSERT_TRUE(ChangeTrap(*sheet, 2, group::InterfaceTrap, SetAction::Append, CoincidingEdgeCode(0, 0)));
        AddProcess(2, group::InterfaceCapture, 0, 1);
        ASSERT_EQ(States(1, group::InterfaceTrap, 0), (std::vector<int32_t>{1, 0}));

        sheet->m_currentLayer = 2;
        ASSERT_TRUE(sheet->AddOrDeleteLayer(action));
        EXPECT_EQ(States(1, group::InterfaceTrap, 0), (std::vector<int32_t>{1}));
        EXPECT_EQ(Sets(1, group::InterfaceChargeState), 1);
    }
}

TEST_F(TrapSetTest, InterfaceTrapsOfTheNeighboursThatFaceALayerAreItsCandidates)
{
    MakeSheet(3);
    for (int32_t edge : {0, -1, 1})
        ASSERT_TRUE(ChangeTrap(*sheet, 1, group::InterfaceTrap, SetAction::Append, edge));
    for (int32_t edge : {1, -1, -2})
        ASSERT_TRUE(ChangeTrap(*sheet, 3, group::InterfaceTrap, SetAction::Append, edge));
    const auto candidates = PrimaryTrapCandidates(*sheet, 2, group::InterfaceTrap);
    EXPECT_EQ(candidates[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(candidates[1], (std::vector<int>{1}));
    EXPECT_EQ(CoincidingEdgeCode(1, 0), 2);

    // Record 0 and records past the last layer are no neighbours.
    const auto first = PrimaryTrapCandidates(*sheet, 1, group::InterfaceTrap);
    EXPECT_TRUE(first[0].empty());
    const auto last = PrimaryTrapCandidates(*sheet, 3, group::InterfaceTrap);
    EXPECT_TRUE(last[1].empty());

    EXPECT_EQ(EdgeCodeOfPosition(1), -1);
    EXPECT_EQ(EdgeCodeOfPosition(2), 1);
    EXPECT_EQ(EdgeCodeOfPosition(3), 0);
    EXPECT_EQ(EdgeTextId(-1), ids::TrapsAtLeftEdge);
    EXPECT_EQ(EdgeTextId(0), ids::TrapsAtBothEdges);
    EXPECT_EQ(EdgeTextId(1), ids::TrapsAtRightEdge);
}

TEST_F(TrapSetTest, TheDialogOffersWhatTheLayerAllows)
{
    MakeSheet(1);
    uint32_t message = 0;
    EXPECT_EQ(LayerDialogMode(1), setdialog::NoDelete);
    EXPECT_EQ(LayerDialogMode(5), setdialog::Everything);
    EXPECT_EQ(LayerDialogMode(10), setdialog::OnlyDelete);
    EXPECT_EQ(TrapDialogMode(*sheet, 1, group::BulkTrap), setdialog::OnlyAdd);
    EXPECT_EQ(ProcessDialogMode(*sheet, 1, group::BulkCapture, 0, message), 0);
    EXPECT_EQ(message, ids::NoBulkTraps);
    EXPECT_EQ(ProcessDialogMode(*sheet, 1, group::InterfaceRelease, 0, message), 0);
    EXPECT_EQ(message, ids::NoInterfaceTraps);

    AddTrap(1, group::BulkTrap, 1);
    EXPECT_EQ(TrapDialogMode(*sheet, 1, group::BulkTrap), setdialog::Everything);
    EXPECT_EQ(ProcessDialogMode(*sheet, 1, group::BulkCapture, 0, message), setdialog::OnlyDelete);
    EXPECT_EQ(message, ids::NoCarriers);
    AddCarrier(1, 1);
    EXPECT_EQ(ProcessDialogMode(*sheet, 1, group::BulkCapture, 0, message), setdialog::OnlyAdd);
    EXPECT_EQ(message, 0u);
    EXPECT_EQ(ProcessDialogMode(*sheet, 1, group::BulkCapture, 1, message), setdialog::Everything);
    EXPECT_EQ(RegionDialogMode(*sheet, 1, 0), setdialog::OnlyAdd);

    // A trap that would take the layer past its parameters offers only "Delete".
    Record(1).params.resize(kMaxParameters - 20);
    EXPECT_EQ(TrapDialogMode(*sheet, 1, group::BulkTrap), setdialog::OnlyDelete);
}

TEST_F(TrapSetTest, RegionsFollowTheirTrapAndMarkAChangeOfMeaning)
{
    MakeSheet(1);
    AddTrap(1, group::BulkTrap, 1);
    AddTrap(1, group::BulkTrap, 1);
    struct Case {
        int32_t before;
        int32_t after;
    };
    for (Case c : {Case{0, -1}, Case{-6, -1}, Case{-106, -101}, Case{1, 1}}) {
        sheet->m_changeCode = c.before;
        ASSERT_TRUE(ChangeRegion(*sheet, 1, SetAction::Append));
        EXPECT_EQ(sheet->m_changeCode, c.after) << c.before;
    }
    // Every region refers to the selected trap, the last one added is selected.
    EXPECT_EQ(SetsOfTrap(*sheet, 1, group::Region, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(sheet->SelectedSet(1, group::Region), 3);
    EXPECT_TRUE(SetsOfTrap(*sheet, 1, group::Region, 0).empty());
    // Another trap's list selects its first region.
    sheet->SelectSet(1, group::BulkTrap, 0);
    ASSERT_TRUE(ChangeRegion(*sheet, 1, SetAction::Append));
    EXPECT_EQ(SetsOfTrap(*sheet, 1, group::Region, 0), (std::vector<int>{4}));
    sheet->SelectSet(1, group::Region, 1);
    EXPECT_EQ(KeepSelectionInList(*sheet, 1, group::Region, SetsOfTrap(*sheet, 1, group::Region, 0)), 0);
    EXPECT_EQ(sheet->SelectedSet(1, group::Region), 4);
    // Deleting the trap takes its regions along.
    sheet->SelectSet(1, group::BulkTrap, 1);
    ASSERT_TRUE(ChangeTrap(*sheet, 1, group::BulkTrap, SetAction::Delete));
    EXPECT_EQ(Sets(1, group::Region), 1);
    EXPECT_EQ(sheet->SelectedSet(1, group::Region), 0);
}

class SrhCycleTest : public TrapSetTest {
protected:
    // Electrons (carrier 0, -1) and holes (carrier 1, +1) with a trap of the
    // states 0 and -1 and the four processes of the cycle around charge 0.
    void SetUp() override
    {
        TrapSetTest::SetUp();
        MakeSheet(1);
        AddCarrier(1, -1);
        AddCarrier(1, 1);
        AddTrap(1, group::BulkTrap, 0, -1);
        capture = AddProcess(1, group::BulkCapture, 0, 0);
        secondaryCapture = AddProcess(1, group::BulkCapture, 1, -1);
        primaryRelease = AddProcess(1, group::BulkRelease, 0, -1, 1);
        secondaryRelease = AddProcess(1, group::BulkRelease, 1, 0, 2);
    }
    SrhCycle Check() { return CheckSrhCycle(*sheet, 1, 0, 1, capture); }
    int capture = -1, secondaryCapture = -1, primaryRelease = -1, secondaryRelease = -1;
};

TEST_F(SrhCycleTest, FourProcessesBetweenTwoStatesWithModelReleasesFormTheCycle)
{
    const SrhCycle cycle = Check();
    ASSERT_TRUE(cycle.valid);
    EXPECT_EQ(cycle.primaryRelease, primaryRelease);
    EXPECT_EQ(cycle.secondaryCapture, secondaryCapture);
    EXPECT_EQ(cycle.secondaryRelease, secondaryRelease);
    EXPECT_EQ(CapturesOfCarrier(*sheet, 1, 0), (std::vector<int>{capture}));
    EXPECT_FALSE(CheckSrhCycle(*sheet, 1, 0, 1, -1).valid);
}

TEST_F(SrhCycleTest, ACycleFailsByEachOfItsConditions)
{
    // A constant release model.
    Set(1, group::BulkRelease, secondaryRelease, kReleaseModel, 0);
    EXPECT_FALSE(Check().valid);
    Set(1, group::BulkRelease, secondaryRelease, kReleaseModel, 1);
    ASSERT_TRUE(Check().valid);
    // A third release that touches the two states.
    sheet->SelectSet(1, group::BulkTrap, 0);
    const int third = AddProcess(1, group::BulkRelease, 0, -1, 1);
    EXPECT_FALSE(Check().valid);
    sheet->SelectSet(1, group::BulkRelease, third);
    ASSERT_TRUE(ChangeProcess(*sheet, 1, group::BulkRelease, SetAction::Delete));
    ASSERT_TRUE(Check().valid);
    // No secondary capture.
    SetProcessCarrier(*sheet, 1, group::BulkCapture, secondaryCapture, -1);
    EXPECT_FALSE(Check().valid);
    SetProcessCarrier(*sheet, 1, group::BulkCapture, secondaryCapture, 1);
    ASSERT_TRUE(Check().valid);
    // A third charge state of the trap.
    Set(1, group::BulkTrap, 0, kFillingMode, 0);
    Set(1, group::BulkTrap, 0, kOwnCharge, 3);
    UpdateChargeStates(*sheet, group::BulkTrap, 1, ChargeStateChange::OneTrap, 0);
    EXPECT_EQ(States(1, group::BulkTrap, 0).size(), 3u);
    EXPECT_FALSE(Check().valid);
}

// The recombination set's chosen capture and trap-charge switch: what the
// dialog lists and selects, and that only what the user touched is written.
TEST_F(SrhCycleTest, TheRecombinationChoiceListsThePrimaryCapturesAndWritesOnlyWhatWasTouched)
{
    Add(1, group::Recombination);
    const int constant = First(1, group::Recombination, 0) + 4;
    const int pc = constant + 2, flag = pc + 1;
    const int16_t counts[] = {1, 0, 1, 2};
    const auto choose = [&] { return SrhRecombinationChoice(*sheet, 1, 0, 1, constant, counts, 3); };
    // A stored process that is no capture of the primary carrier selects nothing.
    for (int32_t stored : {-1, secondaryCapture, 7}) {
        sheet->SetInteger(1, pc, stored);
        const SrhRecombinationChoice c = choose();
        EXPECT_EQ(c.captureParm(), pc);
        EXPECT_EQ(c.listed(), (std::vector<int>{capture}));
        EXPECT_EQ(c.selected(), -1) << stored;
        EXPECT_FALSE(c.cycle().valid);
    }

    sheet->m_changeCode = change::None;
    sheet->m_marks[1].parmModified.assign(sheet->m_marks[1].parmModified.size(), 0);
    SrhRecombinationChoice untouched = choose();
    EXPECT_EQ(untouched.Store(), 0);
    EXPECT_EQ(sheet->m_changeCode, change::None);

    SrhRecombinationChoice c = choose();
    EXPECT_TRUE(c.Select(0));
    EXPECT_FALSE(c.Select(0));
    EXPECT_FALSE(c.Select(1));
    EXPECT_TRUE(c.cycle().valid);
    // The switch clicked on and off again still counts.
    c.SetIncludeTrapCharge(true);
    c.SetIncludeTrapCharge(false);
    EXPECT_EQ(c.Store(), 2);
    EXPECT_EQ(sheet->IntegerAt(1, pc), capture);
    EXPECT_EQ(sheet->IntegerAt(1, flag), 0);
    EXPECT_TRUE(sheet->m_marks[1].parmModified[pc] && sheet->m_marks[1].parmModified[flag]);
    EXPECT_EQ(sheet->m_changeCode, change::Values);
    EXPECT_EQ(choose().selected(), 0);
}
