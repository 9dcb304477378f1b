// Adding and deleting parameter sets: references, dependent sets, names.
#include "SheetFixture.h"

using namespace editor;

namespace {
// Slots of the model's sets that the tests set by hand.
constexpr int kTrapOfProcess = 1, kCarrierOfProcess = 2, kFirstCarrier = 1, kSecondCarrier = 2;
constexpr int kTrapOfState = 1, kLink = 2;
} // namespace

TEST_F(SheetTest, DeletingABulkTrapDeletesItsProcessesAndStatesAndRenumbersCaptureNumbers)
{
    MakeSheet(1);
    Add(1, group::Carrier);
    Add(1, group::BulkTrap);
    Add(1, group::BulkTrap);
    Add(1, group::BulkCapture, {{kTrapOfProcess, 0}, {kCarrierOfProcess, 0}});
    Add(1, group::BulkCapture, {{kTrapOfProcess, 1}, {kCarrierOfProcess, 0}});
    Add(1, group::BulkCapture, {{kTrapOfProcess, 1}, {kCarrierOfProcess, 0}});
    Add(1, group::BulkRelease, {{kTrapOfProcess, 0}});
    Add(1, group::BulkChargeState, {{kTrapOfState, 0}});
    Add(1, group::BulkChargeState, {{kTrapOfState, 1}});
    // Shockley-Read-Hall recombinations naming captures 0 and 2, and one of
    // another model whose number is no capture process.
    Add(1, group::Recombination, {{parm::RecombinationModel, 3}, {parm::PrimaryCaptureProcess, 0}});
    Add(1, group::Recombination, {{parm::RecombinationModel, 3}, {parm::PrimaryCaptureProcess, 2}});
    Add(1, group::Recombination, {{parm::RecombinationModel, 1}, {parm::PrimaryCaptureProcess, 0}});
    sheet->m_changeCode = change::None;

    ASSERT_TRUE(sheet->ChangeParameterSet(1, SetAction::Delete, 0, group::BulkTrap));

    EXPECT_EQ(Sets(1, group::BulkTrap), 1);
    EXPECT_EQ(Sets(1, group::BulkCapture), 2);
    EXPECT_EQ(Int(1, group::BulkCapture, 0, kTrapOfProcess), 0);
    EXPECT_EQ(Int(1, group::BulkCapture, 1, kTrapOfProcess), 0);
    EXPECT_EQ(Sets(1, group::BulkRelease), 0);
    EXPECT_EQ(Sets(1, group::BulkChargeState), 1);
    EXPECT_EQ(Int(1, group::BulkChargeState, 0, kTrapOfState), 0);
    EXPECT_EQ(Int(1, group::Recombination, 0, parm::PrimaryCaptureProcess), -1);
    EXPECT_EQ(Int(1, group::Recombination, 1, parm::PrimaryCaptureProcess), 1);
    EXPECT_EQ(Int(1, group::Recombination, 2, parm::PrimaryCaptureProcess), 0);
    EXPECT_EQ(sheet->m_changeCode, change::Structure);
    // Names and flags stay in step with the sets that are left.
    const RecordMarks& marks = sheet->m_marks[1];
    EXPECT_EQ(Record(1).params.size(), marks.parmModified.size());
    EXPECT_EQ(Record(1).ftNames.size(), marks.timeNameModified.size());
    EXPECT_EQ(Record(1).fxNames.size(), marks.coordNameModified.size());
    // f(x,t): node interval, 6 of the carrier, 3 recombinations, 2 of the
    // trap, the two captures, the charge state.
    ASSERT_EQ(Record(1).fxNames.size(), 15u);
    EXPECT_EQ(Record(1).fxNames[12], "Layer 1: 1 (+0) <- 1 capture rate (1/s/cm^3)");
    EXPECT_EQ(Record(1).fxNames[14], "Layer 1: Bulk trap No. 1 (+0) concentration (1/cm^3)");
}

TEST_F(SheetTest, InsertingACarrierFirstRaisesEveryCarrierReferenceWhileNamesStayWithTheirSlots)
{
    MakeSheet(1);
    Add(1, group::Carrier);
    Add(1, group::Carrier);
    SetInt(1, group::Carrier, 0, parm::CarrierCharge, -1);
    Add(1, group::BulkTrap);
    Add(1, group::Transformation, {{kFirstCarrier, 0}, {kSecondCarrier, 1}});
    Add(1, group::BulkCapture, {{kTrapOfProcess, 0}, {kCarrierOfProcess, 1}});

    ASSERT_TRUE(sheet->ChangeParameterSet(1, SetAction::Insert, 0, group::Carrier));

    EXPECT_EQ(Int(1, group::Transformation, 0, kFirstCarrier), 1);
    EXPECT_EQ(Int(1, group::Transformation, 0, kSecondCarrier), 2);
    EXPECT_EQ(Int(1, group::BulkCapture, 0, kCarrierOfProcess), 2);
    EXPECT_EQ(Int(1, group::BulkCapture, 0, kTrapOfProcess), 0);
    // The old first carrier is the second now; the name belongs to the slot.
    EXPECT_EQ(Int(1, group::Carrier, 1, parm::CarrierCharge), -1);
    EXPECT_EQ(At(1, group::Carrier, 1, parm::CarrierCharge).name, "t0_22");
    EXPECT_EQ(Int(1, group::Carrier, 0, parm::CarrierCharge), 1);
    EXPECT_EQ(Record(1).fxNames[1], "Layer 1: Carrier No. 1 concentration (1/cm^3)");
}

TEST_F(SheetTest, AnInterfaceTrapCoincidingWithADeletedTrapOfTheNeighbourGoesWithIt)
{
    MakeSheet(2);
    Add(1, group::InterfaceTrap, {}, 1);
    Add(1, group::InterfaceTrap, {}, 1);
    // Layer 2: one trap coinciding with layer 1's second trap, one with its first.
    Add(2, group::InterfaceTrap, {}, -3);
    Add(2, group::InterfaceTrap, {}, -2);
    Add(2, group::InterfaceCapture, {{kTrapOfProcess, 1}});

    ASSERT_TRUE(sheet->ChangeParameterSet(1, SetAction::Delete, 0, group::InterfaceTrap));

    ASSERT_EQ(Sets(2, group::InterfaceTrap), 1);
    EXPECT_EQ(Int(2, group::InterfaceTrap, 0, kLink), -2); // still the same trap, now set 0 of layer 1
    EXPECT_EQ(Sets(2, group::InterfaceCapture), 0);        // its capture process went with the deleted trap
    EXPECT_EQ(Sets(1, group::InterfaceTrap), 1);
}

TEST_F(SheetTest, EdgeStatesDecideTheSurfaceFunctionsOfInterfaceTrapsAndTheirProcesses)
{
    MakeSheet(2);
    Add(1, group::Carrier);
    Add(1, group::InterfaceTrap, {}, 0); // both edges: four f(t) functions
    Add(1, group::InterfaceTrap, {}, 1); // one edge: two
    Add(1, group::InterfaceTrap, {}, 2); // coincides with the right neighbour's: none
    // A capture of the one-edge trap: it refers to the trap the pages show,
    // and to no carrier yet.
    sheet->m_marks[1].selectedSet[group::InterfaceTrap] = 1;
    Add(1, group::InterfaceCapture);

    EXPECT_EQ(sheet->m_marks[1].setEdgeState, (std::vector<int16_t>{0, 0, 1, -1, 1}));
    const std::vector<std::string>& ft = Record(1).ftNames;
    ASSERT_EQ(ft.size(), size_t(8 + 6 + 4 + 2 + 0 + 1));
    EXPECT_EQ(ft[14], "Layer 1: Interface trap No. 1 conc. (1/cm^2) |< |");
    EXPECT_EQ(ft[17], "Layer 1: Interface trap No. 1 charge dens. (e/cm^2) | >|");
    EXPECT_EQ(ft[18], "Layer 1: Interface trap No. 2 conc. (1/cm^2)");
    EXPECT_EQ(ft[20], "Layer 1: 2 (+0) <- ??? capture rate (1/s/cm^2)");
    // Sets of interface traps have no f(x,t) functions.
    EXPECT_EQ(Record(1).fxNames.size(), size_t(1 + 6));
}

TEST_F(SheetTest, ANewSetTakesItsTemplatesFlaggedAndItsParentsSelectedSet)
{
    MakeSheet(1);
    Add(1, group::BulkTrap);
    Add(1, group::BulkTrap);
    sheet->m_marks[1].selectedSet[group::BulkTrap] = 1;
    Add(1, group::BulkChargeState);

    const int first = First(1, group::BulkChargeState, 0);
    EXPECT_EQ(Int(1, group::BulkChargeState, 0, kTrapOfState), 1);
    for (int q = 0; q < Record(1).groups[group::BulkChargeState].paramsPerSet; ++q)
        EXPECT_EQ(sheet->m_marks[1].parmModified[first + q], 1) << q;
    EXPECT_EQ(At(1, group::BulkChargeState, 0, 3).description, "description of t7_3");
    EXPECT_EQ(sheet->m_changeCode, change::Structure);
}

TEST_F(SheetTest, SetsBeyondTheRecordsCapacityAreRefused)
{
    MakeSheet(1);
    int carriers = 0;
    while (sheet->ChangeParameterSet(1, SetAction::Append, 0, group::Carrier))
        ++carriers;
    EXPECT_EQ(carriers, (kMaxParameters - 14) / 96);
    EXPECT_LE(Record(1).params.size(), size_t(kMaxParameters));
    EXPECT_FALSE(sheet->ChangeParameterSet(1, SetAction::Delete, carriers, group::Carrier));
    EXPECT_FALSE(sheet->ChangeParameterSet(1, SetAction::Insert, carriers + 1, group::Carrier));
}
