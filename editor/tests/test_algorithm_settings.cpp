// The algorithm settings: the change code each edit raises, the thread
// count, node intervals of uniform layers, and the checks before leaving.
#include "FakeField.h"
#include "SheetFixture.h"
#include "editor/AlgorithmSettings.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;
using namespace editor::algorithm;

namespace {

class AlgorithmTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        MakeSheet(1);
        // Nonzero step limits and a MinR below MaxR let the leaving checks pass until a test
        // breaks one of them.
        for (int parm : {MaxChange, DtMax, DtMaxGraph})
            sheet->SetNumber(0, parm, 1.0);
        sheet->SetNumber(0, MaxR, 10.0);
        sheet->SetNumber(0, MinR, 2.0);
        // Starts from no change, so that a code found later comes from the test's own edits.
        sheet->m_changeCode = change::None;
    }
};

} // namespace

TEST_F(AlgorithmTest, EachEditRaisesTheCodeOfItsKindOrIsRefused)
{
    // The rows share one sheet and run in order, so stored values carry over: control 1055 goes to
    // 0.3, then 0.4, and the refused 0 and 0.6 leave it there. Its first two rows show that the
    // page code is raised from None but does not replace Values. The text 3.7 for control 1406 is
    // cut to 3, not rounded.
    struct Case {
        uint32_t control;
        int32_t codeBefore;
        const char* text;
        int32_t codeAfter;
        const char* shown; // the field afterwards, or the message of a refusal
        bool refused;
    } cases[] = {
        {1044, change::None, "0.5", change::Values, "0.5", false},
        {1055, change::None, "0.3", algorithm::kPageCode, "0.3", false},
        {1055, change::Values, "0.4", change::Values, "0.4", false},
        {1055, change::None, "0", change::None, "s7 must be greater than 0.", true},
        {1055, change::None, "0.6", change::None, "s7 can not be greater than 0.5.", true},
        {1406, change::None, "3.7", algorithm::kPageCode, "3", false},
        {1406, change::None, "65", change::None, "s15 can not be greater than 64.", true},
        {1345, change::None, "10", change::Meaning, "10", false},
        {1345, change::None, "1", change::None, "nX can not be less than 2.", true},
        {1050, change::None, "0.5", change::None, "s2 can not be less than 1.", true},
    };
    FieldPage page{*sheet};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " " << c.text);
        // Only the code is reset for each row; the parameters keep what earlier rows stored.
        sheet->m_changeCode = c.codeBefore;
        const AlgorithmField* field = AlgorithmFieldOf(c.control);
        ASSERT_TRUE(field);
        // A new recorder for each row makes the count of one message below belong to this row
        // alone.
        ScriptedMessageBoxes boxes;
        FakeField edit(c.text);
        EXPECT_EQ(ReadAlgorithmField(page, 1, *field, edit), c.refused ? 0 : 1);
        EXPECT_EQ(sheet->m_changeCode, c.codeAfter);
        if (c.refused) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.shown);
        } else {
            EXPECT_EQ(edit.text, c.shown);
        }
    }
    // The same value again leaves the code alone.
    sheet->m_changeCode = change::None;
    // 0.4 is the last value accepted for this control. The result is 0 although the field reports
    // itself modified, so the comparison is with the stored value.
    FakeField same("0.4");
    EXPECT_EQ(ReadAlgorithmField(page, 1, *AlgorithmFieldOf(1055), same), 0);
    EXPECT_EQ(sheet->m_changeCode, change::None);
}

TEST_F(AlgorithmTest, ThreadsSwitchBetweenOptimisedAndAConstantNumberKeepingIt)
{
    // The sign holds the mode and the magnitude the number: negative is optimised, positive
    // constant. 0 has no sign to carry the mode and becomes -1, which a second call leaves alone.
    // Switching 8 gives -8 and back 8, so the number survives.
    sheet->SetInteger(0, Threads, 0);
    EXPECT_TRUE(NormaliseThreadCount(*sheet));
    EXPECT_EQ(sheet->IntegerAt(0, Threads), -1);
    EXPECT_EQ(sheet->m_changeCode, algorithm::kPageCode);
    EXPECT_FALSE(NormaliseThreadCount(*sheet));

    sheet->SetInteger(0, Threads, 8);
    EXPECT_TRUE(SetThreadsOptimised(*sheet, true));
    EXPECT_EQ(sheet->IntegerAt(0, Threads), -8);
    EXPECT_FALSE(SetThreadsOptimised(*sheet, true));
    EXPECT_TRUE(SetThreadsOptimised(*sheet, false));
    EXPECT_EQ(sheet->IntegerAt(0, Threads), 8);
}

TEST_F(AlgorithmTest, SettingsStoreOnlyWhatDiffers)
{
    // The setting is stored as 1 or -1, and asking for the state it already has returns false.
    EXPECT_TRUE(SetChangeReference(*sheet, true));
    EXPECT_EQ(sheet->NumberAt(0, ChangeReference), 1.0);
    EXPECT_FALSE(SetChangeReference(*sheet, true));
    EXPECT_TRUE(SetChangeReference(*sheet, false));
    EXPECT_EQ(sheet->NumberAt(0, ChangeReference), -1.0);

    sheet->SetNumber(0, SmoothingMethodParm, 2.6); // read as 3
    EXPECT_FALSE(SetSmoothingMethod(*sheet, 3));
    EXPECT_TRUE(SetSmoothingMethod(*sheet, 0));

    sheet->m_changeCode = change::None;
    EXPECT_TRUE(SetAlgorithmFlag(*sheet, StopWhenStationary, true));
    EXPECT_EQ(sheet->m_changeCode, algorithm::kPageCode);
    // The code is not reset after the previous flag, so this also shows Values replacing the page
    // code.
    EXPECT_TRUE(SetAlgorithmFlag(*sheet, SmoothRates, true));
    EXPECT_EQ(sheet->m_changeCode, change::Values);

    // Uniform nodes: the end is stored, the code stays.
    sheet->m_changeCode = change::None;
    // A ratio of 1 makes the nodes uniform; the same kind of edit with ratio 3 below raises
    // Meaning.
    sheet->SetNumber(1, IntervalRatio, 1.0);
    EXPECT_TRUE(SetNodeInterval(*sheet, 1, LeftInterval, true));
    EXPECT_EQ(sheet->IntegerAt(1, LeftInterval), 1);
    EXPECT_EQ(sheet->m_changeCode, change::None);
    sheet->SetNumber(1, IntervalRatio, 3.0);
    EXPECT_TRUE(SetNodeInterval(*sheet, 1, RightInterval, true));
    EXPECT_EQ(sheet->m_changeCode, change::Meaning);
}

TEST_F(AlgorithmTest, ThePageIsLeftOnlyWithMinRUpToMaxRAndAStepLimit)
{
    ScriptedMessageBoxes boxes;
    // The field's 20 is refused against the stored MaxR of 10 although the stored MinR is still 2,
    // so the check goes by the text on the page. The 0 in maxChange is no obstacle yet, as DtMax
    // and DtMaxGraph are 1.
    FakeField minR("20"), maxChange("0");
    EXPECT_FALSE(AlgorithmMayLeave(nullptr, *sheet, minR, maxChange));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "s3 can not be greater than s2.");
    EXPECT_EQ(minR.refocused, 1);

    // Equal to MaxR, which is still allowed.
    minR.text = "10";
    EXPECT_TRUE(AlgorithmMayLeave(nullptr, *sheet, minR, maxChange));
    // One nonzero limit would be enough, so all three have to be cleared to get the refusal. The
    // recorder is shared by the whole test, hence two messages by then.
    for (int parm : {MaxChange, DtMax, DtMaxGraph})
        sheet->SetNumber(0, parm, 0.0);
    EXPECT_FALSE(AlgorithmMayLeave(nullptr, *sheet, minR, maxChange));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "At least one of parameters s0, s1 and s4 must be greater than zero.");
    EXPECT_EQ(maxChange.refocused, 1);
}
