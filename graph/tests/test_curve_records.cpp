/*
 * These tests pin the binary layout of the curve format and X dataset records by writing them
 * through RecordWriter and reading the bytes back through RecordReader. Fixed byte offsets are
 * checked beside the round trip, since a writer and reader that both swapped two fields would
 * still agree with each other. Out-of-range style indices, a truncated image and an overlong name
 * cover the input a stored record can bring. The default formats of new curves and the plotted
 * rule are checked without any image.
 */
#include "graph/CurveFormat.h"
#include "graph/XtData.h"

#include "platform/RecordIO.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveFormat, DefaultFormatsOfNewCurves)
{
    const CURVEFORMAT model = DefaultModelFormat();
    const CURVEFORMAT formula = DefaultFormulaFormat();
    const CURVEFORMAT analysis = DefaultFreeCurveFormat();
    for (const CURVEFORMAT& f : {model, formula, analysis}) {
        EXPECT_EQ(f.maxPoints, 501);
        EXPECT_EQ(f.size, 2);
        EXPECT_EQ(f.legend, 1);
        EXPECT_EQ(f.line, 1);
        EXPECT_EQ(f.symbols, 0);
        EXPECT_TRUE(f.IsPlotted());
    }
    EXPECT_EQ(model.color, 1);
    EXPECT_EQ(model.width, 0);
    EXPECT_EQ(formula.color, 0);
    EXPECT_EQ(formula.width, 1);
    EXPECT_EQ(analysis.color, 2);
}

TEST(CurveFormat, ACurveIsPlottedByItsLineOrItsSymbols)
{
    CURVEFORMAT f;
    EXPECT_FALSE(f.IsPlotted());
    f.symbols = 1;
    EXPECT_TRUE(f.IsPlotted());
    f = {};
    f.line = -1; // hidden by a paste or import beyond the hide limit
    EXPECT_FALSE(f.IsPlotted());
}

TEST(CurveFormat, ImageHoldsFourteenLittleEndianWordsInOrder)
{
    // Distinct values show a swapped pair of words: word i starts at byte 4 * i, so bytes[12] is
    // word 3 (12) and bytes[52] is word 13 (-77 = 0xFFFFFFB3).
    CURVEFORMAT f{7, 501, 3, 12, 9, 4, 5, 1, 8, 3, 1, 1, 0, -77};
    platform::RecordWriter writer;
    WriteCurveFormat(writer, f);
    ASSERT_EQ(writer.size(), kCurveFormatBytes);
    const std::vector<uint8_t>& bytes = writer.bytes();
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[4], 0xF5); // 501 = 0x1F5
    EXPECT_EQ(bytes[5], 0x01);
    EXPECT_EQ(bytes[12], 12);
    EXPECT_EQ(bytes[52], 0xB3); // -77
    EXPECT_EQ(bytes[55], 0xFF);

    platform::RecordReader reader(bytes);
    CURVEFORMAT back;
    ReadCurveFormat(reader, back);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(back, f);
}

TEST(CurveFormat, StyleIndicesReadFromAnImageAreClampedIntoTheirTables)
{
    platform::RecordWriter writer;
    // Words 3 to 9 lie one or more steps outside their tables: color 13 comes back as 12, width -1
    // as 0 and style 99 as 4.
    for (int32_t word : {0, 501, 1, 13, -1, 99, 6, 2, 9, 4, 1, 1, 1, 0})
        writer.writeInt32(word);
    platform::RecordReader reader(writer.bytes());
    CURVEFORMAT f;
    ReadCurveFormat(reader, f);
    EXPECT_EQ(f.color, 12);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.style, 4);
    EXPECT_EQ(f.shape, 5);
    EXPECT_EQ(f.interior, 1);
    EXPECT_EQ(f.size, 8);
    EXPECT_EQ(f.edge, 3);
    EXPECT_EQ(f.maxPoints, 501); // not a style index
}

TEST(CurveFormat, AShortImageFailsTheRead)
{
    // 55 bytes hold thirteen whole words and three bytes of the last, so only the final read runs
    // short.
    std::vector<uint8_t> bytes(kCurveFormatBytes - 1, 1);
    platform::RecordReader reader(bytes);
    CURVEFORMAT f;
    ReadCurveFormat(reader, f);
    EXPECT_FALSE(reader.ok());
}

TEST(XtData, ImageRoundTripAndFieldOffsets)
{
    XTDATA curve{"n (x = 1.5e-06)", 4, 2, 1, 1.5e-6, 0, 1};
    platform::RecordWriter writer;
    WriteXtData(writer, curve);
    ASSERT_EQ(writer.size(), kXtDataBytes);
    const std::vector<uint8_t>& bytes = writer.bytes();
    EXPECT_EQ(bytes[0], 'n');
    EXPECT_EQ(bytes[curve.name.size()], 0);
    // The fields after the name start at 1004 however short the name is.
    EXPECT_EQ(bytes[1004], 4);
    EXPECT_EQ(bytes[1008], 2);
    EXPECT_EQ(bytes[1012], 1);
    EXPECT_EQ(bytes[1028], 1);

    platform::RecordReader reader(bytes);
    XTDATA back;
    ReadXtData(reader, back);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(back, curve);
}

TEST(XtData, ANameFillingItsFieldIsCutToLeaveRoomForItsEnd)
{
    XTDATA curve;
    curve.name.assign(2000, 'a');
    platform::RecordWriter writer;
    WriteXtData(writer, curve);
    ASSERT_EQ(writer.size(), kXtDataBytes);
    platform::RecordReader reader(writer.bytes());
    XTDATA back;
    ReadXtData(reader, back);
    EXPECT_EQ(back.name.size(), XTDATA::kNameBytes - 1);
}

} // namespace
