// The initial distribution of a layer: the charge-density rule, the filling
// modes of traps, value models with their bounds, and the trap charges.
#include "FakeField.h"
#include "SheetFixture.h"
#include "editor/InitialDistribution.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;
using namespace editor::initslot;

namespace {

// Layer 1 starts with one carrier and one bulk trap, each reached as set 0 of its group. The
// change code is cleared last because building the sheet may set it.
class InitialDistributionTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        MakeSheet(1);
        Add(1, group::Carrier);
        Add(1, group::BulkTrap);
        sheet->m_changeCode = change::None;
    }
    Parameter& Trap(int q) { return At(1, group::BulkTrap, 0, q); }
};

} // namespace

// Model 2 takes the value from the charge density. Carriers and bulk traps are counted together
// and may have one such set between them; interface traps are counted apart and may have one too.
// In the last case one carrier and one interface trap therefore pass: the bulk trap has model 1,
// and the other interface trap is in mode 0, where the model does not count.
TEST_F(InitialDistributionTest, OnlyOneKindMayTakeItsValueFromTheChargeDensity)
{
    struct Case {
        std::vector<int> carrierModels;
        std::vector<std::pair<int, int>> bulk, surface; // (filling mode, model)
        // Empty when no conflict is expected. Two bulk traps give the same start as two carriers,
        // since one message serves both kinds.
        const char* messageStart;
    } cases[] = {
        {{2}, {{1, 2}}, {}, "Laisvųjų"},
        {{2, 2}, {}, {}, "Laisvųjų"},
        {{2}, {{0, 2}}, {}, ""}, // a trap of one charge has no model
        {{0}, {{2, 2}, {1, 2}}, {}, "Laisvųjų"},
        {{2}, {}, {{1, 2}, {2, 2}}, "Paviršinių"},
        {{2}, {{1, 1}}, {{1, 2}, {0, 2}}, ""},
    };
    for (const Case& c : cases) {
        // Starts over, so that the layer holds just the sets of this case and not the fixture's
        // carrier and trap.
        MakeSheet(1);
        for (int model : c.carrierModels) {
            Add(1, group::Carrier);
            SetInt(1, group::Carrier, Sets(1, group::Carrier) - 1, CarrierModel, model);
        }
        // Both trap groups keep mode and model at the same positions, so one loop fills either.
        // Sets - 1 is the index of the set just added.
        for (auto [group, sets] : {std::pair{group::BulkTrap, &c.bulk}, {group::InterfaceTrap, &c.surface}}) {
            for (auto [mode, model] : *sets) {
                Add(1, group);
                SetInt(1, group, Sets(1, group) - 1, FillingMode, mode);
                SetInt(1, group, Sets(1, group) - 1, TrapModel, model);
            }
        }
        const std::string message = ChargeDensityConflict(*sheet, 1);
        EXPECT_EQ(message.substr(0, std::string(c.messageStart).size()), c.messageStart) << message;
        // With an empty messageStart the comparison above holds for any message, so this line is
        // what shows that no conflict was reported.
        EXPECT_EQ(message.empty(), *c.messageStart == 0);
    }
    // The text is kept as UTF-8.
    MakeSheet(1);
    for (int i = 0; i < 2; ++i) {
        Add(1, group::Carrier);
        SetInt(1, group::Carrier, i, CarrierModel, 2);
    }
    EXPECT_NE(ChargeDensityConflict(*sheet, 1).find("tūrinėms gaudyklėms."), std::string::npos);
}

TEST_F(InitialDistributionTest, AFillingModeOfTwoChargesUsesTheirParametersAndSendsInFull)
{
    ASSERT_EQ(Int(1, group::BulkTrap, 0, FillingMode), filling::AllEqual);
    Trap(AllCharge).type = PARM_INT;
    // A negative type marks a parameter as not in use and still keeps its kind. Only AllCharge is
    // left in use here, as AllEqual needs it, so the switch below has to turn all of these round.
    for (int q = FirstCharge; q <= TrapValue; ++q)
        Trap(q).type = static_cast<int16_t>(-std::abs(Trap(q).type));
    // Old marks would hide a parameter that SetFillingMode forgets to mark.
    std::fill(sheet->m_marks[1].parmModified.begin(), sheet->m_marks[1].parmModified.end(), 0);

    ASSERT_TRUE(SetFillingMode(*sheet, 1, 1, filling::FirstSpecified));
    EXPECT_FALSE(Trap(AllCharge).IsActive());
    for (int q = FirstCharge; q <= TrapValue; ++q)
        EXPECT_TRUE(Trap(q).IsActive()) << q;
    // Marks are indexed by position in the whole record, hence First plus the position in the set.
    for (int q = FillingMode; q <= TrapValue; ++q)
        EXPECT_TRUE(sheet->m_marks[1].parmModified[First(1, group::BulkTrap, 0) + q]) << q;
    EXPECT_EQ(sheet->m_changeCode, change::Structure);

    // The second charge specified: only the mode changes.
    ASSERT_TRUE(SetFillingMode(*sheet, 1, 1, filling::SecondSpecified));
    EXPECT_TRUE(Trap(FirstCharge).IsActive());
    EXPECT_FALSE(SetFillingMode(*sheet, 1, 1, filling::SecondSpecified));
    // Going back reverses the exchange: AllCharge returns and TrapValue retires.
    ASSERT_TRUE(SetFillingMode(*sheet, 1, 1, filling::AllEqual));
    EXPECT_TRUE(Trap(AllCharge).IsActive());
    EXPECT_FALSE(Trap(TrapValue).IsActive());
}

TEST_F(InitialDistributionTest, ANewModelStartsAtZeroAndAFractionStaysWithinOne)
{
    Trap(TrapValue).number = 5.0;
    // The stored 5.0 would mean something else under the new model, so the choice resets it to 0.
    // Choosing the same model again reports no change.
    ASSERT_TRUE(SelectInitialModel(*sheet, 1, 1, initmodel::Relative));
    EXPECT_EQ(Trap(TrapValue).number, 0.0);
    EXPECT_EQ(sheet->m_changeCode, change::Meaning);
    EXPECT_FALSE(SelectInitialModel(*sheet, 1, 1, initmodel::Relative));

    FieldPage page{*sheet};
    // The bounds depend on section (0 carrier, 1 bulk trap) and model: a trap's fraction of 1.5 is
    // over 1, a carrier's ratio or constant may not be negative, but a charge density of -3e5 may.
    struct Case {
        int section, model;
        const char* text;
        const char* message; // empty: taken
    } cases[] = {
        {1, initmodel::Relative, "1.5", "Fraction can not be greater than 1."},
        {1, initmodel::Relative, "0.5", ""},
        {0, initmodel::Relative, "-1", "Ratio of concentrations can not be less than 0."},
        {0, initmodel::ChargeDensity, "-3e5", ""},
        {0, initmodel::Constant, "-3", " can not be less than 0."}, // after the parameter's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int group = c.section == 0 ? group::Carrier : group::BulkTrap;
        // Writes the model directly, because SelectInitialModel would reset the value to 0 and the
        // check after the loop needs it kept.
        SetInt(1, group, 0, InitialModelParm(c.section), c.model);
        sheet->m_changeCode = change::None;
        ScriptedMessageBoxes boxes;
        FakeField edit(c.text);
        const int stored = ReadInitialValue(page, 1, c.section, edit);
        if (*c.message == 0) {
            EXPECT_EQ(stored, 1);
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(sheet->m_changeCode, change::Meaning);
        } else {
            EXPECT_EQ(stored, 0);
            ASSERT_EQ(boxes.shown.size(), 1u);
            // A leading space in the expected text means that the parameter's name comes before
            // it.
            const std::string name = *c.message == ' ' ? At(1, group::Carrier, 0, CarrierValue).name : "";
            EXPECT_EQ(boxes.shown[0].text, name + c.message);
        }
    }
    // The last case, -3, was refused, so the value taken in the case before it still stands.
    EXPECT_EQ(At(1, group::Carrier, 0, CarrierValue).number, -3e5);
}

TEST_F(InitialDistributionTest, TheTwoChargesOfATrapMustDiffer)
{
    SetFillingMode(*sheet, 1, 1, filling::FirstSpecified);
    SetInt(1, group::BulkTrap, 0, FirstCharge, 1);
    SetInt(1, group::BulkTrap, 0, SecondCharge, 0);
    FieldPage page{*sheet};
    ScriptedMessageBoxes boxes;
    FakeField same("0");
    // The second charge is 0, so entering 0 for the first is refused: the stored 1 stays, the
    // input is flagged invalid and the field gets the focus back.
    EXPECT_FALSE(ReadTrapCharge(page, 1, 1, 1, same));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Charge values must be different.");
    EXPECT_EQ(sheet->m_inputInvalid, -2);
    EXPECT_EQ(same.refocused, 1);
    EXPECT_EQ(Int(1, group::BulkTrap, 0, FirstCharge), 1);

    sheet->m_changeCode = change::None;
    FakeField other("-1");
    // -1 differs from 0 and is stored. A new charge counts as a change of structure, not just of a
    // value.
    EXPECT_TRUE(ReadTrapCharge(page, 1, 1, 1, other));
    EXPECT_EQ(Int(1, group::BulkTrap, 0, FirstCharge), -1);
    EXPECT_FALSE(other.modified);
    EXPECT_EQ(sheet->m_changeCode, change::Structure);
}
