/*
 * Exercises parameter rows along their whole path: applied to the global store, edited in a list,
 * shown as text, and carried through the equation record and a byte block. In the longer list test
 * the edits build on each other, so a row index there counts the rows as the earlier calls left
 * them. The block tests pin offsets and limits, because writer and reader have to agree byte for
 * byte.
 */
#include "core/EqDataRecord.h"
#include "program/ParameterBlock.h"
#include "program/ParameterList.h"
#include "program/ParameterValueFormat.h"

#include <gtest/gtest.h>

#include <string>

using formula::PARMDATA;
using program::ParameterList;

namespace {

// Row i is named p plus i, has the value i and no expression, so Rows(3) ends with p2 at 2.0. The
// tests can tell from this which row stands at an index after a move.
std::vector<PARMDATA> Rows(int n)
{
    std::vector<PARMDATA> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({"p" + std::to_string(i), static_cast<double>(i), ""});
    return rows;
}

} // namespace

TEST(ParameterList, ApplyKeepsTheValueArrayWhileTheCountStaysAndReplacesItOtherwise)
{
    GlobalParameters store;
    program::ApplyGlobalParameters(store, Rows(2));
    // Taken before the second call, so that comparing it later shows the values were written in
    // place. Going from 2 rows to 2 returns false; 2 to 3 and 3 to 0 return true.
    const double* live = store.values.data();

    std::vector<PARMDATA> changed = Rows(2);
    changed[1].value = 7.5;
    EXPECT_FALSE(program::ApplyGlobalParameters(store, changed));
    EXPECT_EQ(store.values.data(), live);
    EXPECT_EQ(store.values[1], 7.5);

    EXPECT_TRUE(program::ApplyGlobalParameters(store, Rows(3)));
    EXPECT_EQ(store.count, 3);
    EXPECT_EQ(store.values.size(), 3u);
    EXPECT_EQ(store.parameters[2].name, "p2");

    EXPECT_TRUE(program::ApplyGlobalParameters(store, {}));
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(store.values.empty());
}

TEST(ParameterList, LocalListsStopAtTwentyRowsGlobalListsDoNot)
{
    ParameterList local(Rows(19), true, false);
    EXPECT_TRUE(local.CanGrow());
    // Index 19 equals the count, so this appends the twentieth row. The second constructor
    // argument is what makes the list a local one.
    local.Insert(19, {"q", 1.0, ""});
    EXPECT_FALSE(local.CanGrow());

    ParameterList global(Rows(20), false, false);
    EXPECT_TRUE(global.CanGrow());
}

TEST(ParameterList, FittingRecordsFollowTheRows)
{
    PARMFITDATA fitTemplate;
    fitTemplate.initialValue = -1.0;
    std::vector<PARMFITDATA> fits(3);
    fits[1].varied = 1;
    fits[1].lowerBound = 0.5;
    fits[1].upperBound = 9.0;
    fits[1].initialValue = 4.0;
    fits[2].standardError = 0.25;
    ParameterList list(Rows(3), false, true, fits, fitTemplate);

    // The copy goes in at 2 and pushes p2 with its record to 3. It takes the bounds and initial
    // value of row 1 but starts as not varied, although the original is.
    const int copy = list.Duplicate(1, "p1_1");
    EXPECT_EQ(copy, 2);
    EXPECT_EQ(list.row(2).name, "p1_1");
    EXPECT_EQ(list.row(2).value, 1.0);
    EXPECT_EQ(list.fitRecords()[2].lowerBound, 0.5);
    EXPECT_EQ(list.fitRecords()[2].upperBound, 9.0);
    EXPECT_EQ(list.fitRecords()[2].initialValue, 4.0);
    EXPECT_EQ(list.fitRecords()[2].varied, 0);

    // Row 3 is the former row 2, whose standard error was 0.25; replacing it with true as the last
    // argument leaves -1.0 there.
    list.Replace(3, {"p2", 5.0, ""}, true);
    EXPECT_EQ(list.fitRecords()[3].standardError, -1.0);

    EXPECT_TRUE(list.Remove(1));  // varied: the fit must be reset
    EXPECT_FALSE(list.Remove(0)); // not varied
    // Left are the duplicate at 0 and p2 at 1, so the Insert at 2 below appends.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.fitRecords().size(), 2u);

    list.Insert(2, {"n", 3.5, ""});
    list.SetValue(0, 8.0); // the duplicate, new since opening
    // Rows added since the list was made hand their current value to their fitting record and lose
    // the new mark: 8.0 for row 0, 3.5 for row 2.
    list.TakeNewRowValues();
    EXPECT_EQ(list.fitRecords()[0].initialValue, 8.0);
    EXPECT_EQ(list.fitRecords()[2].initialValue, 3.5);
    EXPECT_FALSE(list.isNewRow(2));

    // A later change of the value leaves the initial value as it was.
    list.SetValue(2, 1.0);
    list.TakeNewRowValues();
    EXPECT_EQ(list.fitRecords()[2].initialValue, 3.5);
}

TEST(ParameterList, WithoutFittingNoRecordIsKept)
{
    // Two records are passed in although fitting is off; they are dropped, and the edits below
    // work without any record to move.
    ParameterList list(Rows(2), true, false, std::vector<PARMFITDATA>(2));
    list.Insert(0, {"x", 0.0, ""});
    list.Duplicate(0, "x1");
    list.Remove(1);
    EXPECT_TRUE(list.fitRecords().empty());
}

TEST(ParameterList, RowTextsAndValues)
{
    EXPECT_EQ(program::ParameterRowText(0, {"a", 2.0, ""}, "%-.14g"), "1\ta = 2");
    // A precision of 3 with %e usually gives a two-digit exponent, 5.000e-01; the row text has
    // three digits.
    EXPECT_EQ(program::ParameterRowText(9, {"b", 0.5, ""}, "%-.3e"), "10\tb = 5.000e-001");
    // A format that is no single floating conversion never reaches the formatter.
    EXPECT_EQ(program::FormatParameterValue(1.5, "%s%n"), "1.5");
}

TEST(ParameterList, StoredExpressions)
{
    // Surrounding blanks are dropped and the expression ends at the first line break.
    const program::ExpressionEntry first = program::ReadExpressionField("  a*3 \t\r\nsecond line");
    EXPECT_EQ(first.text, "a*3");
    EXPECT_TRUE(first.calculable());
    EXPECT_EQ(program::ReadExpressionField("   ").text, "");
    EXPECT_TRUE(program::ReadExpressionField(std::string(100, 'x')).calculable());
    // 100 characters still fit. Of 120 the first 97 are kept, and the three dots bring the text to
    // exactly 100.
    const program::ExpressionEntry longText = program::ReadExpressionField(std::string(120, 'x'));
    EXPECT_EQ(longText.text, std::string(97, 'x') + "...");
    EXPECT_EQ(longText.warning, "Expression is longer than 100 characters and will be truncated.");
    EXPECT_TRUE(longText.cutNow);
    EXPECT_FALSE(longText.calculable());
    // The cut text back in the field stays uncalculable, without a new warning.
    const program::ExpressionEntry again = program::ReadExpressionField(longText.text, longText.text);
    EXPECT_FALSE(again.cutNow);
    EXPECT_FALSE(again.calculable());
    // Once the field differs from the cut text it is calculable again.
    EXPECT_TRUE(program::ReadExpressionField("x*2", longText.text).calculable());
    EXPECT_TRUE(program::IsBlankExpression(" \t"));
    EXPECT_FALSE(program::IsBlankExpression(" a"));
}

TEST(ParameterList, ExpressionsTravelInTheStoredRecord)
{
    formula::EQDATA eq;
    eq.localCount = 1;
    eq.locals[0] = {"k", 1.25, "2*T"};
    const formula::EQDATA back = EqDataFromRecord(RecordFromEqData(eq));
    EXPECT_EQ(back.locals[0].expression, "2*T");
    EXPECT_EQ(back.locals[0].value, 1.25);

    EqDataRecord::Parameter image;
    // 150 characters are cut to 100, and the byte behind them holds the terminating zero.
    image.setExpression(std::string(150, 'y'));
    EXPECT_EQ(image.expression(), std::string(100, 'y'));
    EXPECT_EQ(image.carried[100], 0);
}

TEST(ParameterValueFormat, ReadsAndWritesTheChoice)
{
    struct Case {
        const char* text;
        int digits;
        bool exponent;
    };
    // The precision of %g counts significant digits, that of %e the digits after the point, so
    // %-.8e means 9 digits. A precision of 20 comes back as 14, a format without one as 4.
    for (const Case& c : {Case{"%-.14g", 14, false}, Case{"%-.8e", 9, true}, Case{"%-.3E", 4, true},
                          Case{"%-.20g", 14, false}, Case{"%g", 4, false}, Case{"", 4, false}}) {
        const program::ParameterValueFormat format = program::ReadParameterValueFormat(c.text);
        EXPECT_EQ(format.digits, c.digits) << c.text;
        EXPECT_EQ(format.alwaysExponent, c.exponent) << c.text;
    }
    EXPECT_EQ(program::ParameterValueFormatText({4, true}), "%-.3e");
    EXPECT_EQ(program::ParameterValueFormatText({14, false}), "%-.14g");
    EXPECT_EQ(program::ParameterValueFormatText({9, true}), "%-.8e");
    EXPECT_EQ(program::ExponentChoiceText(9), "When < 1e-4  or  >= 1e9");
}

TEST(ParameterBlock, WritesTheRecordLayoutAndReadsItBack)
{
    const std::vector<PARMDATA> parameters = {{"a", 2.0, "1+1"}, {"Shift", -0.5, ""}};
    const std::vector<uint8_t> block = program::WriteParameterBlock(parameters);
    // A 4-byte count, then 168 bytes for each record: the name at 0, the value at 56, the
    // expression at 64. The high byte of 2.0 is therefore at 4 + 56 + 7.
    ASSERT_EQ(block.size(), 4u + 2 * 168);
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(block[4], 'a');
    EXPECT_EQ(block[5], 0);
    EXPECT_EQ(block[4 + 56 + 7], 0x40); // 2.0, little-endian
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[4 + 64]), 3), "1+1");
    EXPECT_EQ(block[4 + 64 + 3], 0);

    const std::vector<PARMDATA> back = program::ReadParameterBlock(block);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "a");
    EXPECT_EQ(back[0].expression, "1+1");
    EXPECT_EQ(back[1].name, "Shift");
    EXPECT_EQ(back[1].value, -0.5);
}

TEST(ParameterBlock, ReadsNoMoreRecordsThanTheBlockHolds)
{
    std::vector<uint8_t> block = program::WriteParameterBlock(std::vector<PARMDATA>(3, PARMDATA{"p", 1.0, ""}));
    block[0] = 50; // says more than it holds
    // Three records take 4 + 3 * 168 = 508 bytes. With one byte gone, 503 remain behind the count,
    // which is two whole records.
    block.resize(block.size() - 1);
    EXPECT_EQ(program::ReadParameterBlock(block).size(), 2u);
    // Byte 3 is the highest of the little-endian count, so 0x80 sets its sign bit.
    block[3] = 0x80; // negative
    EXPECT_TRUE(program::ReadParameterBlock(block).empty());
    EXPECT_TRUE(program::ReadParameterBlock(std::vector<uint8_t>{1, 0}).empty());

    // Texts without their NUL stop at the field's end; an expression at 100.
    std::vector<uint8_t> full(4 + 168, 'x');
    full[0] = 1;
    // The fill byte must not stay in the count, or it would be far more than 1.
    full[1] = full[2] = full[3] = 0;
    const std::vector<PARMDATA> read = program::ReadParameterBlock(full);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, std::string(56, 'x'));
    EXPECT_EQ(read[0].expression, std::string(100, 'x'));
}
