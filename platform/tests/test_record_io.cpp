/*
 * Writes records field by field, reads them back in the same order and checks what happens at the
 * edges. Fields are packed low byte first with no tags or padding between them, so the reader must
 * know their order and widths. A failed read clears its output and makes later reads on that
 * reader fail too, which is why the bounds checks start over with fresh readers.
 */
#include "platform/RecordIO.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::RecordReader;
using platform::RecordWriter;

TEST(RecordIO, FieldsRoundTripLittleEndian)
{
    RecordWriter writer;
    writer.writeInt32(-2);
    writer.writeUInt16(0xBEEF);
    writer.writeDouble(1.5);
    writer.writeFloat(-0.25f);
    writer.writeFixedText("abc", 6);
    writer.writeInt64(0x0102030405060708LL);

    const auto& bytes = writer.bytes();
    // The fields start at 0, 4, 6, 14, 18 and 24, which makes 32 bytes; the indexes below rest on
    // these offsets.
    ASSERT_EQ(bytes.size(), 4u + 2 + 8 + 4 + 6 + 8);
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[4], 0xEF);
    EXPECT_EQ(bytes[5], 0xBE);
    EXPECT_EQ(bytes[13], 0x3F); // 1.5 = 0x3FF8000000000000, high byte last
    EXPECT_EQ(bytes[18], 'a');
    EXPECT_EQ(bytes[21], 0); // text padded with zeros
    EXPECT_EQ(bytes[24], 0x08);

    RecordReader reader(bytes);
    int32_t i32;
    uint16_t u16;
    double d;
    float f;
    std::string text;
    int64_t i64;
    EXPECT_TRUE(reader.readInt32(i32));
    EXPECT_TRUE(reader.readUInt16(u16));
    EXPECT_TRUE(reader.readDouble(d));
    EXPECT_TRUE(reader.readFloat(f));
    EXPECT_TRUE(reader.readFixedText(text, 6));
    EXPECT_TRUE(reader.readInt64(i64));
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(f, -0.25f);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(i64, 0x0102030405060708LL);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_TRUE(reader.ok());
}

TEST(RecordIO, ShortReadFailsAndStaysFailed)
{
    const uint8_t bytes[] = {1, 2, 3};
    RecordReader reader(bytes, sizeof(bytes));
    int32_t value = 77;
    EXPECT_FALSE(reader.readInt32(value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(reader.ok());
    uint8_t small = 9;
    EXPECT_FALSE(reader.readUInt8(small)); // failure is sticky
    EXPECT_EQ(small, 0);
    std::string text = "old";
    EXPECT_FALSE(reader.readFixedText(text, 1));
    EXPECT_TRUE(text.empty());
}

TEST(RecordIO, SkipSeekAndHugeCountsAreBoundsChecked)
{
    const uint8_t bytes[8] = {};
    RecordReader reader(bytes, sizeof(bytes));
    EXPECT_TRUE(reader.skip(8));
    EXPECT_FALSE(reader.skip(1));
    RecordReader other(bytes, sizeof(bytes));
    EXPECT_FALSE(other.seek(9));
    RecordReader huge(bytes, sizeof(bytes));
    uint8_t target[4];
    // The count exceeds both the 8 source bytes and the 4-byte target, so it has to be refused
    // before anything is copied.
    EXPECT_FALSE(huge.readBytes(target, SIZE_MAX));
    RecordReader none(nullptr, 100);
    EXPECT_EQ(none.size(), 0u);
}

TEST(RecordIO, FixedTextIsCutToLeaveRoomForTheTerminator)
{
    RecordWriter writer;
    writer.writeFixedText("abcdef", 4);
    ASSERT_EQ(writer.size(), 4u);
    EXPECT_EQ(writer.bytes()[2], 'c');
    EXPECT_EQ(writer.bytes()[3], 0);

    writer.patchInt32(0, 0x11223344);
    EXPECT_EQ(writer.bytes()[0], 0x44);
    // The patch needs bytes 2 to 5 and only 0 to 3 exist. Had the part that fits been written,
    // byte 3 would be 0 and not the 0x11 from the patch before.
    writer.patchInt32(2, 5); // would run past the end: ignored
    EXPECT_EQ(writer.bytes()[3], 0x11);
}
