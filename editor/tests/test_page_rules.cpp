// The rules every page follows: how edits raise the change code, how typed
// numbers are checked and taken, and how a function model switches the
// parameters that belong to it.
#include <cmath>

#include "FakeField.h"
#include "SheetFixture.h"
#include "editor/ChangeMarks.h"
#include "editor/ParameterFields.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;

// These tests feed hand-written entries and codes to the editor's marking, checking and reading
// functions and compare what comes back. The marking rules are plain functions from the old change
// code to the new one. ValidateNumberField checks a text against bounds, and ReadParameterField,
// run on a sheet with one layer, stores the number, flags the parameter and raises the code. Its
// return of 1 means a change was stored, while 0 covers an equal, refused or unedited entry, so
// the tests also look at m_inputInvalid and the field's own modified state.
TEST(ChangeMarks, EachRuleKeepsTheStrongestChangeSinceTheLastBlock)
{
    struct Case {
        const char* rule;
        int32_t before;
        int32_t after;
    };
    const auto apply = [](const std::string& rule, int32_t code) {
        if (rule == "value")
            return MarkValueChange(code);
        if (rule == "partial-11")
            return MarkPartialChange(code, -11);
        if (rule == "structural")
            return MarkStructuralChange(code);
        // Any other rule name ends up here, so a misspelt name in the table would be tested as
        // "set".
        return MarkSetChange(code);
    };
    // Among negative codes, the one nearer zero is stronger: "value" turns -11 into -6 but leaves
    // -1 alone. From -100 down the same order holds with 100 taken off, so -111 becomes -106, not
    // -6. "set" moves a code into that lower range (-6 becomes -106) and leaves one that is
    // already there. The positive code 1 stays as it is.
    const Case cases[] = {
        {"value", 0, -6},
        {"value", -11, -6},
        {"value", -99, -6},
        {"value", -6, -6},
        {"value", -1, -1},
        {"value", 1, 1},
        {"value", -100, -106},
        {"value", -111, -106},
        {"value", -106, -106},
        {"value", -101, -101},
        {"partial-11", 0, -11},
        {"partial-11", -12, -11},
        {"partial-11", -99, -11},
        {"partial-11", -6, -6},
        {"partial-11", -10, -10},
        {"partial-11", -1, -1},
        {"partial-11", -100, -111},
        {"partial-11", -150, -111},
        {"partial-11", -106, -106},
        {"structural", 0, -1},
        {"structural", -6, -1},
        {"structural", -99, -1},
        {"structural", 1, 1},
        {"structural", -100, -101},
        {"structural", -106, -101},
        {"structural", -101, -101},
        {"set", 0, -100},
        {"set", -6, -106},
        {"set", -1, -101},
        {"set", -99, -199},
        {"set", 1, 1},
        {"set", -106, -106},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apply(c.rule, c.before), c.after) << c.rule << " on " << c.before;
}

TEST(FieldValidation, NumbersTextsAndBoundsAsTheUserSeesThem)
{
    // A strict bound refuses the bound itself: "0" is taken with lowerStrict false and refused
    // with it true. Blanks alone count as 0, but an empty text is a format error. Only the first
    // line of a text is read. "1e999" has the form of a number and fails on range, whereas the
    // word "inf" fails on format.
    struct Case {
        const char* text;
        bool lowerStrict;
        bool upperStrict;
        int result;
        double value;
        const char* message;
    };
    // Bounds 0 and 10 with their texts "0" and "10".
    const Case cases[] = {
        {"1,5", false, false, validation::Ok, 1.5, ""},
        {"  2.5e0\t ", false, false, validation::Ok, 2.5, ""},
        {"   ", false, false, validation::Ok, 0.0, ""},
        {"7\nsecond line", false, false, validation::Ok, 7.0, ""},
        {"", false, false, validation::FormatShown, 0, "w: Incorrect number format."},
        {"1.5e", false, false, validation::FormatShown, 0, "w: Incorrect number format."},
        {"12 x", false, false, validation::FormatShown, 0, "w: Incorrect number format."},
        {"inf", false, false, validation::FormatShown, 0, "w: Incorrect number format."},
        {"nan", false, false, validation::FormatShown, 0, "w: Incorrect number format."},
        {"0x10", false, false, validation::FormatShown, 0, "w: Incorrect number format."},
        {"1,5,0", false, false, validation::FormatShown, 0, "w: Incorrect number format."},
        {"0", false, false, validation::Ok, 0.0, ""},
        {"0", true, false, validation::RangeShown, 0, "w must be greater than 0."},
        {"-1", false, false, validation::RangeShown, 0, "w can not be less than 0."},
        {"10", false, false, validation::Ok, 10.0, ""},
        {"10", false, true, validation::RangeShown, 0, "w must be less than 10."},
        {"11", false, false, validation::RangeShown, 0, "w can not be greater than 10."},
        {"1e999", false, false, validation::RangeShown, 0, "w can not be greater than 10."},
    };
    for (const Case& c : cases) {
        // Each case gets its own recorder, so the count of one box below belongs to that case
        // alone.
        ScriptedMessageBoxes boxes;
        FakeField field(c.text);
        NumberBounds bounds{c.lowerStrict, 0.0, "0", c.upperStrict, 10.0, "10"};
        // No accepted entry can give -42, so finding it afterwards shows that a refusal did not
        // write to the caller's variable.
        double value = -42.0;
        EXPECT_EQ(ValidateNumberField(nullptr, field, value, "w", bounds), c.result) << c.text;
        if (c.result == validation::Ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_TRUE(boxes.shown.empty()) << c.text;
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
            EXPECT_EQ(boxes.shown[0].text, c.message) << c.text;
            EXPECT_EQ(value, -42.0) << c.text;
            EXPECT_EQ(field.refocused, 1) << c.text;
        }
    }
}

TEST(FieldValidation, SilentChecksReplaceAnEntryOutOfRangeByTheBound)
{
    ScriptedMessageBoxes boxes;
    FakeField field("-3");
    double value = 5.0;
    const FieldReports silent{false, false, false, true};
    // The default bounds refuse -3 and supply 0 as the replacement. Unlike a refusal with a
    // message, this one overwrites both the value (5 becomes 0) and the text.
    EXPECT_EQ(ValidateNumberField(nullptr, field, value, "w", {}, silent), validation::RangeSilent);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(field.text, "0");
    // A text that is no number is reported by the result code alone, again without a box.
    field.text = "x";
    EXPECT_EQ(ValidateNumberField(nullptr, field, value, "w", {}, silent), validation::FormatSilent);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FieldValidation, TheOtherWordingOfALanguageTakesTheNextMessageOnlyForRanges)
{
    // A language table whose texts name their own number.
    auto language = std::make_shared<platform::StringTable>();
    // Message 2003 takes only the field's name, while the range messages also take the bound's
    // text. The even numbers are filled too, so a range check that failed to step on to the next
    // message would show up as, say, [2004] instead of [2005].
    for (uint32_t id = 2003; id <= 2011; ++id)
        language->set(id, "[" + std::to_string(id) + (id == 2003 ? "] %s" : "] %s %s"));
    platform::setLanguageStrings(language);
    struct Case {
        const char* text;
        bool lowerStrict;
        bool upperStrict;
        const char* message;
    };
    const Case cases[] = {
        {"x", false, false, "[2003] w"},  {"0", true, false, "[2005] w 0"},  {"-1", false, false, "[2007] w 0"},
        {"1", false, true, "[2009] w 1"}, {"2", false, false, "[2011] w 1"},
    };
    const FieldReports alternate{true, true, true, true};
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        FakeField field(c.text);
        double value = 0.0;
        ValidateNumberField(nullptr, field, value, "w", {c.lowerStrict, 0.0, "0", c.upperStrict, 1.0, "1"}, alternate);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
        EXPECT_EQ(boxes.shown[0].text, c.message) << c.text;
    }
    // The table is shared by the whole program, so it is taken out again before other tests
    // compare the ordinary wording.
    platform::setLanguageStrings(nullptr);
}

TEST(FieldValidation, TheWholeLineCountsNotItsFirstCharacters)
{
    ScriptedMessageBoxes boxes;
    // 31 digits: its first 30 characters alone would be 1e29.
    FakeField field("1000000000000000000000000000000");
    double value = 0.0;
    ASSERT_EQ(ValidateNumberField(nullptr, field, value, "w", {}), validation::Ok);
    EXPECT_EQ(value, 1e30);
    // A mistake after the thirtieth character is still a mistake.
    field.text = "0.5                            x";
    EXPECT_EQ(ValidateNumberField(nullptr, field, value, "w", {}), validation::FormatShown);
}

class ReadFieldTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        MakeSheet(1);
        Add(1, group::BulkTrap);
        sheet->m_changeCode = change::None;
        // This comes after Add, so that there is one cleared flag for each parameter the record
        // has by then.
        sheet->m_marks[1].parmModified.assign(Record(1).params.size(), 0);
    }
    int Read(int parm, FakeField& field, const NumberBounds& bounds = {})
    {
        // The callback logs each report to the page in order, which lets a test tell no report
        // from a report of false.
        FieldPage page{*sheet, nullptr, [this](bool modified) { pageModified.push_back(modified); }};
        return ReadParameterField(page, 1, parm, field, bounds);
    }
    std::vector<bool> pageModified;
};

TEST_F(ReadFieldTest, IntegersAreTruncatedTowardZeroAndShownAsTaken)
{
    const int charge = First(1, group::BulkTrap, 0) + 16;
    const NumberBounds bounds{false, -10, "-10", false, 10, "10"};
    // Truncation drops the fraction on both sides of zero, so -2.9 gives -2, not -3, and the field
    // is rewritten to show the integer really stored.
    for (auto [typed, stored, shown] : {std::tuple{"2.9", 2, "2"}, {"-2.9", -2, "-2"}, {"10", 10, "10"}}) {
        FakeField field(typed);
        EXPECT_EQ(Read(charge, field, bounds), 1) << typed;
        EXPECT_EQ(sheet->IntegerAt(1, charge), stored) << typed;
        EXPECT_EQ(field.text, shown) << typed;
        EXPECT_FALSE(field.modified);
    }
    // The flag is a mark, not a counter: it is still 1 after three changes.
    EXPECT_EQ(sheet->m_marks[1].parmModified[charge], 1);
    EXPECT_EQ(sheet->m_changeCode, change::Values);
    EXPECT_EQ(pageModified, (std::vector<bool>{true, true, true}));
}

TEST_F(ReadFieldTest, TheSameValueAgainChangesNothingAndARefusalKeepsTheOldValue)
{
    const int thickness = parm::Thickness;
    // "1,0" reads as the 1.0 the sheet already holds. The edit counts as dealt with, so the
    // field's modified state is cleared, yet no flag, code or page report follows.
    FakeField same("1,0");
    EXPECT_EQ(Read(thickness, same), 0);
    EXPECT_FALSE(same.modified);
    EXPECT_EQ(sheet->m_marks[1].parmModified[thickness], 0);
    EXPECT_EQ(sheet->m_changeCode, change::None);
    EXPECT_TRUE(pageModified.empty());

    ScriptedMessageBoxes boxes;
    FakeField negative("-1");
    // A refusal returns 0 just like an equal value; m_inputInvalid is what tells them apart. The
    // field stays modified, so the next read checks it again.
    EXPECT_EQ(Read(thickness, negative), 0);
    EXPECT_EQ(sheet->m_inputInvalid, 1);
    EXPECT_EQ(sheet->NumberAt(1, thickness), 1.0);
    EXPECT_TRUE(negative.modified);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "w can not be less than 0.");

    FakeField unchanged("abc", false); // not edited: not even read
    EXPECT_EQ(Read(thickness, unchanged), 0);
    FakeField valid("2");
    EXPECT_EQ(Read(thickness, valid), 1);
    // An accepted entry clears the mark left by the earlier refusal.
    EXPECT_EQ(sheet->m_inputInvalid, 0);
    // Still the one box from "-1": "abc" would have added a second had it been checked.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ReadFieldTest, AFunctionModelActivatesOnlyItsOwnParameters)
{
    // A density model parameter at position 3 followed by ten parameters;
    // models with 0, 2 and 3 parameters.
    const int model = First(1, group::BulkTrap, 0) + 3;
    // Entry i is the number of parameters of model i; the entries not listed are zero.
    const int16_t counts[10] = {0, 2, 3};
    // The models' parameters lie one after another behind the model number. Model 2 skips the 0 +
    // 2 parameters of models 0 and 1, so its three sit at offsets 3 to 5.
    ASSERT_TRUE(ApplyFunctionModel(*sheet, 1, model, 2, counts, 10));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(Record(1).params[model + i].IsActive(), i >= 3 && i <= 5) << i;
    EXPECT_EQ(sheet->IntegerAt(1, model), 2);
    EXPECT_EQ(sheet->m_changeCode, change::Values);
    // Only the parameters that flipped are flagged: the template's were all active.
    EXPECT_EQ(sheet->m_marks[1].parmModified[model + 3], 0);
    EXPECT_EQ(sheet->m_marks[1].parmModified[model + 6], 1);
    // Choosing the model already stored is no change, so the second call returns false.
    EXPECT_FALSE(ApplyFunctionModel(*sheet, 1, model, 2, counts, 10));

    // A field showing an inactive parameter puts it back into use.
    sheet->m_changeCode = change::None;
    // Offset 1 belongs to model 1 and was switched off above.
    ActivateShownParameter(*sheet, 1, model + 1);
    EXPECT_TRUE(Record(1).params[model + 1].IsActive());
    EXPECT_EQ(sheet->m_changeCode, change::Values);
}
