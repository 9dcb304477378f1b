/*
 * Covers the byte blocks that carry formulas and curve formats. A formula block is the text, a NUL
 * and then the fixed-size record image; a curve format block is the record image alone. The tests
 * write a block, shorten or alter it, and read it back: a short block is refused, while
 * out-of-range fields in a complete one are brought into range.
 */
#include "graph/CurveClipboardBlocks.h"

#include "graph/CurveFormat.h"

#include <gtest/gtest.h>

namespace {

EqDataRecord sampleRecord()
{
    EqDataRecord record;
    SetFixedText(record.name, "U(t)");
    record.ownPointCount = 101;
    record.localCount = 2;
    SetFixedText(record.locals[0].name, "a");
    record.locals[0].value = 1.5;
    SetFixedText(record.locals[1].name, "b");
    record.locals[1].value = -2;
    return record;
}

// Writes `value` as the little-endian int32 at `offset` of the record in `block`.
void setRecordInt32(std::vector<uint8_t>& block, size_t textLength, size_t offset, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        block[textLength + 1 + offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Position of localCount within the record image. setRecordInt32 adds the text and its NUL, so
// with "y = 1" the count starts at byte 5 + 1 + 2036 = 2042.
constexpr size_t kLocalCountOffset = 2036;

} // namespace

TEST(FormulaBlock, RoundTripKeepsTextAndRecord)
{
    const std::vector<uint8_t> block = FormulaBlockImage("y = a*t + b", sampleRecord());
    ASSERT_EQ(block.size(), 11 + 1 + EqDataRecord::kImageSize);
    FormulaBlock read;
    ASSERT_TRUE(ReadFormulaBlock(block.data(), block.size(), read));
    EXPECT_EQ(read.text, "y = a*t + b");
    EXPECT_EQ(read.record, sampleRecord());
}

TEST(FormulaBlock, RefusesBlocksWithoutTheWholeRecordAndMendsItsFields)
{
    std::vector<uint8_t> block = FormulaBlockImage("y = 1", sampleRecord());
    FormulaBlock read;
    EXPECT_FALSE(ReadFormulaBlock(block.data(), block.size() - 1, read)); // one byte of the record missing
    EXPECT_FALSE(ReadFormulaBlock(block.data(), 5, read));                // no NUL after the text
    EXPECT_FALSE(ReadFormulaBlock(nullptr, 0, read));

    // A stored count is clamped into 0 .. 20, so 99 reads as 20 and -5 as 0.
    struct Case {
        int32_t stored;
        int32_t read;
    } counts[] = {{99, 20}, {-5, 0}, {20, 20}, {3, 3}};
    for (const Case& c : counts) {
        setRecordInt32(block, 5, kLocalCountOffset, c.stored);
        ASSERT_TRUE(ReadFormulaBlock(block.data(), block.size(), read));
        EXPECT_EQ(read.record.localCount, c.read) << c.stored;
    }

    // The name is the record's first field: it starts at byte 6 and takes 1004 bytes. The reader
    // ends it with a NUL, which leaves 1003 characters.
    std::fill(block.begin() + 6, block.begin() + 6 + 1004, uint8_t('n')); // a name without its NUL
    ASSERT_TRUE(ReadFormulaBlock(block.data(), block.size(), read));
    EXPECT_EQ(FixedTextView(read.record.name).size(), 1003u);
}

TEST(CurveFormatBlock, ReadsTheRecordAndClampsItsStyles)
{
    CURVEFORMAT format;
    format.maxPoints = 501;
    format.color = 3;
    format.line = 1;
    std::vector<uint8_t> image = CurveFormatImage(format);
    ASSERT_EQ(image.size(), CURVEFORMAT::kImageSize);
    CURVEFORMAT read;
    ASSERT_TRUE(ReadCurveFormatBlock(image.data(), image.size(), read));
    EXPECT_EQ(read, format);
    EXPECT_FALSE(ReadCurveFormatBlock(image.data(), image.size() - 1, read));

    image[12] = 200; // colour index far beyond the palette
    ASSERT_TRUE(ReadCurveFormatBlock(image.data(), image.size(), read));
    // Clamping the result once more must change nothing, which shows that the reader had already
    // clamped it.
    CURVEFORMAT clamped = read;
    ClampStyleIndices(clamped);
    EXPECT_EQ(read, clamped);
    EXPECT_LT(read.color, 200);
}
