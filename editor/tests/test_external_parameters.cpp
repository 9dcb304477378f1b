// External conditions: edges that follow the thicknesses, electrodes and the
// circuit they use, the source and the resistance, voltage types and the
// checks of their settings.
#include "FakeField.h"
#include "SheetFixture.h"
#include "editor/ExternalParameters.h"
#include "editor/InterfaceTransmission.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;
using namespace editor::external;

namespace {

// Works on two layers of thickness 10 and 20 with two electrodes, so the system is 30 wide and the
// expected edges can be worked out by hand. Record 0 holds the parameters of the whole system,
// records 1 and 2 those of the layers.
class ExternalTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        MakeSheet(2);
        sheet->SetNumber(1, parm::Thickness, 10.0);
        sheet->SetNumber(2, parm::Thickness, 20.0);
        sheet->SetInteger(0, Electrodes, TwoElectrodes);
        // The setters above may leave a change code behind. Cleared here, a code found in a test
        // comes from the test's own calls.
        sheet->m_changeCode = change::None;
    }
    Parameter& System(int parm) { return Record(0).params[parm]; }
};

} // namespace

// One edge is entered and the other is computed from it and the thicknesses: X1 = X0 + 30, or X0 =
// X1 - 30 once SetEnteredEdge has swapped their roles.
TEST_F(ExternalTest, TheEdgeNotEnteredFollowsTheThicknesses)
{
    FieldPage page{*sheet};
    FakeField x0("5");
    // Field 1342 stores X0 = 5, and the same call must carry X1 to 5 + 10 + 20 = 35 and mark it as
    // modified, although nothing was typed for it.
    ASSERT_EQ(ReadExternalField(page, *ExternalFieldOf(1342), x0), 1);
    EXPECT_EQ(sheet->NumberAt(0, X1), 35.0);
    EXPECT_TRUE(sheet->m_marks[0].parmModified[X1]);
    EXPECT_EQ(sheet->m_changeCode, change::Meaning);

    // With false, X1 becomes the entered edge. Only the entered edge is active, and asking for the
    // same one again reports no change.
    ASSERT_TRUE(SetEnteredEdge(*sheet, false));
    EXPECT_FALSE(System(X0).IsActive());
    EXPECT_TRUE(System(X1).IsActive());
    EXPECT_FALSE(SetEnteredEdge(*sheet, false));
    FakeField x1("100");
    // Now the sum runs the other way: 100 - 10 - 20 = 70 goes to X0.
    ASSERT_EQ(ReadExternalField(page, *ExternalFieldOf(1344), x1), 1);
    EXPECT_EQ(sheet->NumberAt(0, X0), 70.0);
}

// Arrangement 0 has no electrode on the right, so a barrier at the right edge of the last layer
// has to fall back to Blocks.
TEST_F(ExternalTest, OneElectrodeLeavesTheCircuitUnusedAndTheBareEndBlocking)
{
    const CarrierEdge right = CarrierEdgeSlots(96, 1);
    Add(2, group::Carrier);
    SetInt(2, group::Carrier, 0, right.setting, edge::Barrier);
    sheet->m_changeCode = change::None;
    ASSERT_TRUE(SetElectrodes(*sheet, 0));
    EXPECT_EQ(Int(2, group::Carrier, 0, right.setting), edge::Blocks);
    // The circuit is retired by a call of its own. Its parameters must be marked as modified as
    // well as switched off.
    RetireCircuit(*sheet);
    for (int parm : {U0, U1, U2, Area, Resistance, Capacitance, 29, 38, 55}) {
        EXPECT_FALSE(System(parm).IsActive()) << parm;
        EXPECT_TRUE(sheet->m_marks[0].parmModified[parm]) << parm;
    }
    // The arrangement is already 0, so this call reports nothing; the code below comes from the
    // earlier calls.
    EXPECT_FALSE(SetElectrodes(*sheet, 0));
    EXPECT_EQ(sheet->m_changeCode, change::Values);
}

// ResistanceChanged is given the former resistance and finds the new one in the sheet, so the new
// value must be stored before the call.
TEST_F(ExternalTest, WithoutAResistanceTheSourceFollowsTheElectrode)
{
    sheet->SetNumber(0, Resistance, 0.0);
    // Going from 100 to 0 sets SourceFollows and retires U2. The result is false here and also in
    // the 0 to 0 call below, so it does not tell whether a setting changed.
    EXPECT_FALSE(ResistanceChanged(*sheet, 100.0));
    EXPECT_EQ(sheet->IntegerAt(0, SourceFollows), 1);
    EXPECT_FALSE(System(U2).IsActive());
    // Again 0: nothing more.
    sheet->SetInteger(0, SourceFollows, 0);
    // SourceFollows was cleared by hand above and must stay cleared: it is forced when the
    // resistance becomes 0, not whenever it is 0.
    EXPECT_FALSE(ResistanceChanged(*sheet, 0.0));
    EXPECT_EQ(sheet->IntegerAt(0, SourceFollows), 0);
    sheet->SetNumber(0, Resistance, 100.0);
    EXPECT_TRUE(ResistanceChanged(*sheet, 0.0));

    EXPECT_EQ(SourceFollowsText(*sheet), "s24 = s20");
    // The right side of the text names the varied electrode: s20 before this call, s21 after it.
    ASSERT_TRUE(SetVariedElectrode(*sheet, true));
    EXPECT_EQ(SourceFollowsText(*sheet), "s24 = s21");
    ASSERT_TRUE(SetSourceFollows(*sheet, true));
    EXPECT_FALSE(System(U2).IsActive());
    // U2 is in use only while the source does not follow the electrode, so it comes back here.
    ASSERT_TRUE(SetSourceFollows(*sheet, false));
    EXPECT_TRUE(System(U2).IsActive());
}

// Row 0 is the first parameter of the type: 29 for type 1, 33 for type 2, 36 for type 3. The
// numbers in the messages are these parameter numbers. In the first case 31 is 2e-3, given only in
// its row, and 32 is 1e-3, so 31 < 32 fails.
TEST_F(ExternalTest, VoltageSettingsThatDoNotHoldTogetherKeepTheType)
{
    // Type 1 tests 32 > 0 before 31 < 32: in the third case 1 and 0 break both rules, and only the
    // first is told. A 0 in parameter 30 or 34 turns off the comparison of its type, which lets
    // 2e-3 against 1e-3 pass in the fourth case.
    struct Case {
        int type;
        std::vector<std::pair<int, double>> stored;
        std::array<const char*, 4> rows;
        const char* message; // empty: the settings hold
    } cases[] = {
        {1, {{30, 1.0}, {32, 1e-3}}, {"0", "1", "2e-3", "1e-3"}, "s31 must be less than s32."},
        {1, {{30, 1.0}, {32, 1e-3}}, {"0", "1", "1e-4", "1e-3"}, ""},
        {1, {{30, 1.0}}, {"0", "1", "1", "0"}, "s32 must be greater than 0."},
        {1, {{30, 0.0}, {32, 1e-3}}, {"0", "0", "2e-3", "1e-3"}, ""},
        {2, {{33, 5.0}, {34, 1.0}}, {"5", "1", "4", ""}, "s35 must be greater than s33."},
        {2, {{33, 5.0}, {34, 0.0}}, {"5", "0", "4", ""}, ""},
        {3, {{37, 2.0}}, {"0", "2", "0", ""}, "s38 must be greater than 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.message);
        // One sheet serves all the cases, so a parameter that a case does not list keeps what was
        // stored before.
        for (auto [parm, value] : c.stored)
            sheet->SetNumber(0, parm, value);
        std::array<FakeField, 4> rows{FakeField(c.rows[0]), FakeField(c.rows[1]), FakeField(c.rows[2]),
                                      FakeField(c.rows[3])};
        std::array<ParameterField*, 4> pointers{&rows[0], &rows[1], &rows[2], &rows[3]};
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(CheckVoltageSettings(nullptr, *sheet, c.type, pointers), *c.message == 0);
        if (*c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.message);
        }
    }
}

// A change of type has to retire the old type's parameters as well as activate the new ones, so
// each loop runs over the whole voltage range.
TEST_F(ExternalTest, AnotherVoltageTypeUsesOnlyItsOwnParameters)
{
    ASSERT_TRUE(ChooseVoltageType(*sheet, 1));
    for (int parm = FirstVoltageParm; parm <= LastVoltageParm; ++parm)
        EXPECT_EQ(System(parm).IsActive(), parm >= 29 && parm <= 32) << parm;
    ASSERT_TRUE(ChooseVoltageType(*sheet, 3));
    for (int parm = FirstVoltageParm; parm <= LastVoltageParm; ++parm)
        EXPECT_EQ(System(parm).IsActive(), parm >= 36 && parm <= 38) << parm;
    EXPECT_FALSE(ChooseVoltageType(*sheet, 3));
    EXPECT_EQ(sheet->IntegerAt(0, VoltageType), 3);
    EXPECT_EQ(VoltageParameters(2).size(), 3u);
    EXPECT_STREQ(VoltageParameters(2)[1].unit, "V/s");
}

// Works like the voltage checks, with rows that begin at parameter 62 for type 1, 66 for type 2
// and 69 for type 3. A 0 in 63, 67 or 70 turns the check off: in the last case 71 = 4 passes
// although 69 = 5, because 70 is 0.
TEST_F(ExternalTest, FluxSettingsThatDoNotHoldTogetherKeepTheType)
{
    struct Case {
        int type;
        std::vector<std::pair<int, double>> stored;
        std::array<const char*, 4> rows;
        const char* message; // empty: the settings hold
    } cases[] = {
        {1, {{63, 5.0}, {65, 1.0}}, {"0", "5", "2", "1"}, "s64 must be less than s65."},
        {1, {{63, 5.0}, {65, 1.0}}, {"0", "5", "0.5", "1"}, ""},
        {1, {{63, 5.0}}, {"0", "5", "1", "0"}, "s65 must be greater than 0."},
        {1, {{63, 0.0}, {65, 1.0}}, {"0", "0", "2", "1"}, ""}, // no pulses: nothing to check
        {2, {{67, 1.0}}, {"0", "1", "0", ""}, "s68 must be greater than 0."},
        {2, {{67, 0.0}}, {"0", "0", "0", ""}, ""},
        {3, {{69, 5.0}, {70, 1.0}}, {"5", "1", "4", ""}, "s71 must be greater than s69."},
        {3, {{69, 5.0}, {70, 0.0}}, {"5", "0", "4", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.message);
        for (auto [parm, value] : c.stored)
            sheet->SetNumber(0, parm, value);
        std::array<FakeField, 4> rows{FakeField(c.rows[0]), FakeField(c.rows[1]), FakeField(c.rows[2]),
                                      FakeField(c.rows[3])};
        std::array<ParameterField*, 4> pointers{&rows[0], &rows[1], &rows[2], &rows[3]};
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(CheckFluxSettings(nullptr, *sheet, c.type, pointers), *c.message == 0);
        if (*c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.message);
        }
    }
}

TEST_F(ExternalTest, AnotherFluxTypeUsesOnlyItsOwnParameters)
{
    using namespace illumination;
    ASSERT_TRUE(ChooseFluxType(*sheet, 2));
    for (int parm = FirstFluxParm; parm <= LastFluxParm; ++parm)
        EXPECT_EQ(System(parm).IsActive(), parm >= 66 && parm <= 68) << parm;
    // Type 0 has no parameters, so choosing it retires the whole range.
    ASSERT_TRUE(ChooseFluxType(*sheet, 0));
    for (int parm = FirstFluxParm; parm <= LastFluxParm; ++parm)
        EXPECT_FALSE(System(parm).IsActive()) << parm;
    EXPECT_FALSE(ChooseFluxType(*sheet, 0));
    // Types count from 0, so kFluxTypes is one past the last and is refused.
    EXPECT_FALSE(ChooseFluxType(*sheet, kFluxTypes));
    EXPECT_STREQ(FluxParameters(3)[1].unit, "1/s^2/cm^2");
}
