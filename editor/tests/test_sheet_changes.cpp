// What Apply and OK send: the form by the change code, the flags the keyed
// form takes, the full form's contents, and the refusal while Curvidor has a
// dialog open.
#include "SheetFixture.h"
#include "editor/FunctionNames.h"
#include "editor/testing/ChangeReadBack.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;

namespace {

struct Sent {
    uint32_t dwData;
    std::vector<uint8_t> bytes;
};

// Reads what was sent back as the receiver of `sheet`'s records would.
ChangeBlock ReadBack(const SheetRecords& sheet, const std::vector<uint8_t>& bytes)
{
    auto block = testblocks::ReadBack(sheet, bytes);
    EXPECT_TRUE(block);
    return block.value_or(ChangeBlock{});
}

class SheetChangeTest : public SheetTest {
protected:
    bool Send(uint32_t dwData = 2)
    {
        return sheet->SendParameterChanges(
            [&](uint32_t data, std::span<const uint8_t> bytes) {
                sent.push_back({data, {bytes.begin(), bytes.end()}});
                return true;
            },
            dwData);
    }
    // A value change as a page makes it.
    void ChangeNumber(int record, int parameter, double value)
    {
        Record(record).params[parameter].number = value;
        sheet->m_marks[record].parmModified[parameter] = 1;
        if (sheet->m_changeCode == change::None)
            sheet->m_changeCode = change::Values;
    }
    std::vector<Sent> sent;
};

} // namespace

TEST_F(SheetChangeTest, AValueChangeIsSentOnceInTheKeyedFormAndThenNothing)
{
    MakeSheet(2);
    ASSERT_TRUE(Send(77));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dwData, 77u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0, 0, 0, 0}));

    ChangeNumber(2, parm::Thickness, 1.5);
    ASSERT_TRUE(Send());
    // Code -6, record 2, 10 bytes: key 8 + 2 and the double.
    EXPECT_EQ(sent[1].bytes,
              (std::vector<uint8_t>{0xFA, 0xFF, 0xFF, 0xFF, 2, 0, 10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    EXPECT_EQ(sheet->m_changeCode, change::None);
    ASSERT_TRUE(Send());
    EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(SheetChangeTest, AnInactiveParameterTravelsWithANegativeKeyAndNamesAfterTheParameters)
{
    MakeSheet(1);
    Add(1, group::Carrier);
    ASSERT_TRUE(Send()); // the full form of the new carrier
    ASSERT_TRUE(Send()); // a keyed one, which takes the flags the full one left
    Record(1).params[parm::Thickness].type = -PARM_DOUBLE;
    ChangeNumber(1, parm::Thickness, 3.0);
    sheet->OnLayerNameChanged("Front %d\nsecond line");

    ASSERT_TRUE(Send());
    const ChangeBlock block = ReadBack(*sheet, sent.back().bytes);
    EXPECT_EQ(block.code, change::Values);
    ASSERT_EQ(block.keyed.size(), 1u);
    const std::vector<KeyedEntry>& entries = block.keyed[0].entries;
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, EntryKind::LayerName);
    EXPECT_EQ(entries[0].value.text, "Front %d");
    EXPECT_EQ(entries[1].key, -(parm::Thickness + 2));
    EXPECT_EQ(entries[1].value.type, -PARM_DOUBLE);
    // Every function name of the renamed layer follows.
    const size_t names = Record(1).ftNames.size() + Record(1).fxNames.size();
    ASSERT_EQ(entries.size(), 2 + names);
    EXPECT_EQ(entries.back().kind, EntryKind::CoordName);
    EXPECT_EQ(entries.back().value.text, "Front 1: Carrier No. 1 conc. gradient (1/cm^4)");
}

TEST_F(SheetChangeTest, AFullBlockCarriesEveryNameAndTheConcentrationsWhenSetsOrLayersChanged)
{
    MakeSheet(1);
    Add(1, group::Carrier);
    Add(1, group::BulkTrap);
    Add(1, group::BulkChargeState);
    Record(1).params[3].integer = 99; // a carrier list slot: the editor's own
    ASSERT_TRUE(sheet->AddOrDeleteLayer(LayerAction::Append));
    ASSERT_TRUE(Send());

    const ChangeBlock block = ReadBack(*sheet, sent.back().bytes);
    EXPECT_EQ(block.code, change::Structure);
    ASSERT_EQ(block.records.size(), 3u);
    EXPECT_EQ(block.records[1].ftNames, Record(1).ftNames);
    EXPECT_EQ(block.records[1].params[3].integer, 0);
    EXPECT_EQ(block.records[1].params[parm::Thickness].number, 1.0);
    EXPECT_EQ(block.records[1].groups[group::Carrier].setCount, 1);
    // Concentrations: the carrier's first function (0) and the charge state's,
    // after the carrier's six and the trap's two.
    EXPECT_EQ(block.records[1].concentrations, (std::vector<int16_t>{0, 8}));
    EXPECT_TRUE(block.records[0].concentrations.empty());
    EXPECT_EQ(block.x1, 1.0 + 1.0);

    // OK afterwards with nothing new: the keyed form with code 0.
    ASSERT_TRUE(Send());
    EXPECT_EQ(ReadBack(*sheet, sent.back().bytes).code, change::None);
}

TEST_F(SheetChangeTest, AFullBlockOfAChangedMeaningCarriesOnlyTheFlaggedNames)
{
    MakeSheet(1);
    Add(1, group::Carrier);
    ASSERT_TRUE(Send());
    for (auto& flag : sheet->m_marks[1].timeNameModified)
        flag = 0;
    sheet->m_marks[1].timeNameModified[9] = 1;
    sheet->m_changeCode = change::Meaning;
    ASSERT_TRUE(Send());

    const ChangeBlock block = ReadBack(*sheet, sent.back().bytes);
    EXPECT_EQ(block.code, change::Meaning);
    const std::vector<std::string>& names = block.records[1].ftNames;
    ASSERT_EQ(names.size(), Record(1).ftNames.size());
    for (size_t j = 0; j < names.size(); ++j)
        EXPECT_EQ(names[j], j == 9 ? Record(1).ftNames[9] : "") << j;
    EXPECT_TRUE(block.records[1].concentrations.empty());
    // The full form leaves the flags for the next keyed block.
    EXPECT_EQ(sheet->m_marks[1].timeNameModified[9], 1);
}

TEST_F(SheetChangeTest, WhileCurvidorHasADialogOpenValuesGoAndStructuralChangesWait)
{
    MakeSheet(1);
    sheet->m_dialogState = 1;
    ChangeNumber(1, parm::Thickness, 2.0);
    ASSERT_TRUE(Send());
    EXPECT_EQ(ReadBack(*sheet, sent.back().bytes).code, change::Values);

    ScriptedMessageBoxes boxes;
    Add(1, group::Carrier);
    const std::vector<int32_t> flags = sheet->m_marks[1].parmModified;
    EXPECT_FALSE(Send());
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The current changes can not be applied, because a dialog window is open in the "
              "program Curvidor. Close that dialog window and try again.");
    EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
    EXPECT_EQ(sheet->m_changeCode, change::Structure);
    EXPECT_EQ(sheet->m_marks[1].parmModified, flags);

    sheet->m_dialogState = 0;
    ASSERT_TRUE(Send());
    EXPECT_EQ(ReadBack(*sheet, sent.back().bytes).code, change::Structure);
}
