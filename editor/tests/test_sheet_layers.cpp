// Appending, inserting and deleting layers; coordinates, edges and carrier lists.
#include "SheetFixture.h"
#include "editor/FunctionNames.h"
#include "editor/LayerOptions.h"

using namespace editor;

namespace {
// The slots count back from the end of a carrier set of 96 parameters, so the left edge model is
// 82 and the right one 88. An edge's link, the number of the carrier it passes into, sits two
// slots after its model: 90 on the right, and kLeftEdgeModel + 2 = 84 on the left.
constexpr int kLeftEdgeModel = 96 - 14, kRightEdgeModel = 96 - 8, kRightEdgeLink = 96 - 6;
// A spectral component has one absorption slot per layer, at FirstAbsorption plus the layer
// number. The slots of absent layers exist too but are inactive.
constexpr int kAbsorptionOfLayer1 = parm::FirstAbsorption + 1, kAbsorptionOfLayer2 = parm::FirstAbsorption + 2;
} // namespace

// Names carry a layer index only while there is more than one layer: "w" becomes "w1" and "abs1"
// becomes "abs_1_1". Both the append and the delete must therefore rename the parameters of layer
// 1 and of record 0, which the user did not touch.
TEST_F(SheetTest, ASecondLayerNumbersTheNamesOfTheFirstAndDeletingItRestoresThem)
{
    MakeSheet(1);
    Add(1, group::Carrier);
    Add(0, group::SpectralComponent);
    EXPECT_EQ(Record(1).params[parm::Thickness].name, "w");
    EXPECT_EQ(At(1, group::Carrier, 0, parm::CarrierCharge).name, "t0_21");
    EXPECT_EQ(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer1).name, "abs1");
    EXPECT_FALSE(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer2).IsActive());

    ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Append));
    ASSERT_EQ(sheet->RecordCount(), 3);
    EXPECT_EQ(Record(1).params[parm::Thickness].name, "w1");
    EXPECT_EQ(At(1, group::Carrier, 0, parm::CarrierCharge).name, "t0_2_1_1");
    EXPECT_EQ(Record(2).params[parm::Thickness].name, "w2");
    EXPECT_EQ(Record(2).name, "%02d"); // the header text
    EXPECT_EQ(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer1).name, "abs_1_1");
    EXPECT_TRUE(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer2).IsActive());
    EXPECT_EQ(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer2).number, 5.0); // the template's default
    EXPECT_EQ(sheet->m_changeCode, change::Structure);

    // Delete acts on m_currentLayer. Choosing the last layer leaves no layer to move into its
    // place, so the selection has to step back.
    sheet->m_currentLayer = 2;
    ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Delete));
    EXPECT_EQ(sheet->RecordCount(), 2);
    EXPECT_EQ(sheet->m_currentLayer, 1); // the layer before the deleted last one
    EXPECT_EQ(Record(1).params[parm::Thickness].name, "w");
    EXPECT_EQ(At(1, group::Carrier, 0, parm::CarrierCharge).name, "t0_21");
    EXPECT_EQ(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer1).name, "abs1");
    EXPECT_FALSE(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer2).IsActive());
}

// Insert puts the new layer in front of the current one, so the old layer 1 becomes record 2. Its
// sets, its marks and its column of the absorptions in record 0 have to move by one together.
TEST_F(SheetTest, ALayerInsertedBeforeTheFirstIsEmptyAndTheOldFirstMovesWithItsSetsFlagsAndSelections)
{
    MakeSheet(1);
    Add(1, group::Carrier);
    Add(1, group::Carrier);
    Add(0, group::SpectralComponent);
    At(0, group::SpectralComponent, 0, kAbsorptionOfLayer1).number = 7.0;
    sheet->m_marks[1].selectedSet[group::Carrier] = 1;
    // Adding sets flags their parameters, so the flags are cleared first. The single flag on the
    // thickness can then be recognised in record 2 afterwards.
    sheet->m_marks[1].parmModified.assign(Record(1).params.size(), 0);
    sheet->m_marks[1].parmModified[parm::Thickness] = 1;
    Record(1).params[parm::Thickness].number = 2.0;

    ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Insert));

    EXPECT_EQ(sheet->m_currentLayer, 1);
    EXPECT_EQ(Record(1).name, "%02d");
    for (const ParameterGroup& g : Record(1).groups)
        EXPECT_EQ(g.setCount, 0);
    // 14 parameters are what a layer has without any set.
    EXPECT_EQ(Record(1).params.size(), 14u);
    EXPECT_EQ(Sets(2, group::Carrier), 2);
    EXPECT_EQ(sheet->m_marks[2].selectedSet[group::Carrier], 1);
    EXPECT_EQ(sheet->m_marks[2].parmModified[parm::Thickness], 1);
    // Without sets only the node interval function is left, at index 0. In record 2 the first
    // carrier's functions therefore start at index 1, now with the layer number 2.
    EXPECT_EQ(Record(1).fxNames.size(), 1u);
    EXPECT_EQ(Record(2).fxNames[1], "Layer 2: Carrier No. 1 concentration (1/cm^3)");
    // The absorption of the old first layer moved to the second slot.
    EXPECT_EQ(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer2).number, 7.0);
    // The freed slot takes the template's default and not a copy of the 7.0 that moved on.
    EXPECT_EQ(At(0, group::SpectralComponent, 0, kAbsorptionOfLayer1).number, 5.0);
    // Both layers are 2 thick (the new one copies its pattern), from x0 = 0.
    EXPECT_EQ(Record(0).params[parm::RightCoordinate].number, 4.0);
}

// The sign of a coordinate's type tells which end is entered: PARM_DOUBLE is the user's,
// -PARM_DOUBLE is computed from the other end and the sum of the thicknesses.
TEST_F(SheetTest, ThicknessChangesMoveTheEndThatIsNotEntered)
{
    MakeSheet(2);
    Record(0).params[parm::LeftCoordinate].number = 1.0;
    sheet->UpdateSystemCoordinates();
    EXPECT_EQ(Record(0).params[parm::RightCoordinate].number, 1.0 + 1.0 + 2.0);
    // The computed end is flagged like an edited value, although nobody typed it.
    EXPECT_EQ(sheet->m_marks[0].parmModified[parm::RightCoordinate], 1);

    // With the roles swapped the right end stays at 10. The thicknesses 1 and 5 add up to 6, which
    // puts the left end at 4.
    Record(0).params[parm::LeftCoordinate].type = -PARM_DOUBLE;
    Record(0).params[parm::RightCoordinate].type = PARM_DOUBLE;
    Record(0).params[parm::RightCoordinate].number = 10.0;
    Record(2).params[parm::Thickness].number = 5.0;
    sheet->UpdateSystemCoordinates();
    EXPECT_EQ(Record(0).params[parm::LeftCoordinate].number, 10.0 - 6.0);
}

// Only the interface between the old layers 1 and 2 is broken up. What belongs to the outer edges
// must survive, which is why each carrier has model 3 on both sides.
TEST_F(SheetTest, ANewLayerCutsTheLinksAcrossTheOldInterfaceAndResetsTheEdgesBesideIt)
{
    MakeSheet(2);
    Add(1, group::Carrier, {{kRightEdgeModel, 3}, {kLeftEdgeModel, 3}});
    Add(1, group::InterfaceTrap, {}, 2); // coincides with layer 2's first trap
    Add(1, group::InterfaceTrap, {}, 1);
    Add(2, group::InterfaceTrap, {}, 1);
    Add(2, group::Carrier, {{kLeftEdgeModel, 3}, {kRightEdgeModel, 3}});
    // The new layer goes between the two, and the old layer 2 is record 3 in the checks below.
    sheet->m_currentLayer = 2;

    ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Insert));

    EXPECT_EQ(Sets(1, group::InterfaceTrap), 1);
    // Slot 2 holds the edge code. The trap left has code 1, so the one deleted was the coinciding
    // trap with code 2.
    EXPECT_EQ(Int(1, group::InterfaceTrap, 0, 2), 1);
    EXPECT_EQ(Sets(3, group::InterfaceTrap), 1);
    EXPECT_EQ(Int(1, group::Carrier, 0, kRightEdgeModel), 0);
    EXPECT_EQ(Int(1, group::Carrier, 0, kLeftEdgeModel), 3); // the outer edge stays
    EXPECT_EQ(Int(3, group::Carrier, 0, kLeftEdgeModel), 0);
    EXPECT_EQ(Int(3, group::Carrier, 0, kRightEdgeModel), 3);
}

// Record 0 is the system, so ten layers make kMaxRecords records. The loop appends nine layers to
// the first; at either limit the call returns false and the count stays.
TEST_F(SheetTest, LayerCountStaysBetweenOneAndTen)
{
    MakeSheet(1);
    EXPECT_FALSE(sheet->AddOrDeleteLayer(LayerAction::Delete));
    for (int layers = 1; layers < 10; ++layers)
        ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Append));
    EXPECT_FALSE(sheet->AddOrDeleteLayer(LayerAction::Append));
    EXPECT_FALSE(sheet->AddOrDeleteLayer(LayerAction::Insert));
    EXPECT_EQ(sheet->RecordCount(), kMaxRecords);
}

// Lists hold carrier numbers within a layer, counted from 0. Layer 1 ends up with the charges 0,
// 0, 1, 1 and layer 2 with -1, 1, 1.
TEST_F(SheetTest, CarrierListsPairChargesWithinALayerAndPartnersAcrossItsEdges)
{
    MakeSheet(2);
    Add(1, group::Carrier, {{parm::CarrierCharge, 0}});
    Add(1, group::Carrier, {{parm::CarrierCharge, 0}});
    Add(1, group::Carrier, {{parm::CarrierCharge, 1}});
    // Layer 2: a free carrier of charge -1 (edge model 0), one of charge 1
    // passing only into layer 1's carrier 2, one of charge 1 passing into carrier 0.
    Add(2, group::Carrier, {{parm::CarrierCharge, -1}});
    Add(2, group::Carrier, {{parm::CarrierCharge, 1}, {kLeftEdgeModel, 2}, {kLeftEdgeModel + 2, 2}});
    Add(2, group::Carrier, {{parm::CarrierCharge, 1}, {kLeftEdgeModel, 2}, {kLeftEdgeModel + 2, 0}});
    Add(1, group::Carrier, {{parm::CarrierCharge, 1}, {kRightEdgeModel, 2}, {kRightEdgeLink, 0}});
    sheet->BuildChargeLists(1);
    sheet->BuildNeighbourLists(1);

    const CarrierLists& lists = sheet->m_carriers[1];
    // Charge 0 pairs with every other charge-0 carrier both ways.
    EXPECT_EQ(lists.sameCharge[0], (std::vector<int16_t>{1}));
    EXPECT_EQ(lists.oppositeCharge[0], (std::vector<int16_t>{1}));
    EXPECT_EQ(lists.sameCharge[2], (std::vector<int16_t>{3}));
    // Layer 1 has no carrier of charge -1, so its charge 1 carriers find no opposite.
    EXPECT_TRUE(lists.oppositeCharge[2].empty());
    EXPECT_TRUE(lists.left[2].empty()); // record 0 is no layer
    // Carrier 0 of layer 2 is free and carrier 1 names carrier 2, so both are partners. Carrier 2
    // of layer 2 names carrier 0 and drops out.
    EXPECT_EQ(lists.right[2], (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(lists.right[3], (std::vector<int16_t>{0}));

    // Each layer has its own lists, so the left partners of layer 2 need a call of their own.
    sheet->BuildNeighbourLists(2);
    // Layer 1's last carrier passes only into layer 2's carrier 0.
    EXPECT_EQ(sheet->m_carriers[2].left[0], (std::vector<int16_t>{2, 3}));
    // Layer 1's carrier 3 is missing here because its link names carrier 0, not 1.
    EXPECT_EQ(sheet->m_carriers[2].left[1], (std::vector<int16_t>{2}));
}

// These two functions are stored in record 0 but named after layer 1, so a rename of layer 1 has
// to reach into another record.
TEST_F(SheetTest, TheSystemsLeftEdgeFunctionsFollowTheFirstLayersNameAndPlacement)
{
    MakeSheet(2);
    // Record 0's f(t) functions 16 and 17 are the left edge's surface charges.
    Record(0).ftNames.assign(18, "");
    // The flags run parallel to the names and need the same length. Starting at 0 shows that the
    // rename sets them.
    sheet->m_marks[0].timeNameModified.assign(18, 0);
    const std::vector<std::string> before = Record(0).ftNames;

    sheet->m_currentLayer = 2; // another layer's name leaves them alone
    sheet->OnLayerNameChanged("Back");
    EXPECT_EQ(Record(0).ftNames, before);

    sheet->m_currentLayer = 1;
    sheet->OnLayerNameChanged("Oxide");
    EXPECT_EQ(Record(0).ftNames[16], "Oxide: Left edge surface charge density (e/cm^2)");
    EXPECT_EQ(Record(0).ftNames[17], "Oxide: Left edge free surface charge density (e/cm^2)");
    EXPECT_EQ(sheet->m_marks[0].timeNameModified[16], 1);
    EXPECT_EQ(sheet->m_marks[0].timeNameModified[17], 1);

    // Placement 1 moves the layer name behind the text in brackets, and the next rename keeps it
    // there.
    ChangeNamePlacement(*sheet, 1, 1);
    EXPECT_EQ(Record(0).ftNames[16], "Left edge surface charge density (e/cm^2) (Oxide)");
    sheet->OnLayerNameChanged("Film");
    EXPECT_EQ(Record(0).ftNames[17], "Left edge free surface charge density (e/cm^2) (Film)");
}

TEST_F(SheetTest, TheSystemsLeftEdgeFunctionsFollowALayerInsertedBeforeTheFirstOrTheFirstDeleted)
{
    MakeSheet(1);
    Record(0).ftNames.assign(18, "");
    sheet->m_marks[0].timeNameModified.assign(18, 0);
    sheet->m_currentLayer = 1;
    sheet->OnLayerNameChanged("Oxide");

    ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Insert));
    const std::string newFirst = FormattedLayerName(Record(1), 1);
    // The check on the function name would prove nothing if the inserted layer were also called
    // "Oxide".
    ASSERT_NE(newFirst, "Oxide");
    EXPECT_EQ(Record(0).ftNames[16], newFirst + ": Left edge surface charge density (e/cm^2)");

    // Deleting the inserted layer makes "Oxide" layer 1 again, and the functions must take its
    // name back.
    sheet->m_currentLayer = 1;
    ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Delete));
    EXPECT_EQ(Record(0).ftNames[17], "Oxide: Left edge free surface charge density (e/cm^2)");
}
