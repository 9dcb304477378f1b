/*
 * Checks the fixed-size byte image of an ARRAYDATA and the tables that go with it. imageOf writes
 * a record through a RecordWriter into a ByteImage, which is compared with an image built offset
 * by offset; the other image tests pass bytes to a RecordReader and look at the record that comes
 * back. The remaining tests pin the element sizes and the built-in arrays. No state is shared
 * between tests.
 */
#include "core/ArrayRecords.h"

#include <cstring>
#include <string_view>

#include <gtest/gtest.h>

#include "core/ByteImage.h"
#include "formula/Opcodes.h"

namespace {

ByteImage<ARRAYDATA::kImageSize> imageOf(const ARRAYDATA& array)
{
    platform::RecordWriter writer;
    WriteArrayDataImage(array, writer);
    EXPECT_EQ(writer.size(), ARRAYDATA::kImageSize);
    ByteImage<ARRAYDATA::kImageSize> image;
    // The size check above does not stop the function, so the smaller size keeps the copy inside
    // both buffers when they differ.
    std::memcpy(image.data(), writer.bytes().data(), std::min(writer.size(), image.size()));
    return image;
}

TEST(ArrayData, TemplateImageHasTheFieldsAtTheirOffsets)
{
    ARRAYDATA templateArray = ArrayTemplate();
    templateArray.data = &templateArray; // allocated arrays say so with a 1, never with their address
    ByteImage<ARRAYDATA::kImageSize> image = imageOf(templateArray);

    ByteImage<ARRAYDATA::kImageSize> expected;
    expected.setText(0, "Array", 1001);
    expected.setInt32(1004, 1);
    expected.setInt32(1008, 100);
    expected.setInt32(1088, 1);
    expected.setInt32(1168, 0);
    expected.setInt32(1172, 1);
    // 100 elements of type code 0, at 8 bytes each, make 800.
    expected.setInt32(1176, 800);
    expected.setInt32(1180, 100);
    for (size_t offset = 1204; offset < 1224; offset += 4)
        expected.setInt32(offset, -1);
    expected.setText(1224, "100", 101);
    expected.setText(1325, "0", 101);
    expected.setText(1426, "i1, i2, i3", 101);
    EXPECT_EQ(image, expected);
}

TEST(ArrayData, ImageRoundTripsEveryField)
{
    ARRAYDATA array = ArrayTemplate();
    std::strcpy(array.name, "Grid");
    array.dimensionCount = 3;
    for (size_t i = 0; i < ARRAYDATA::kMaxDimensions; ++i) {
        // The extents count down from 4000000000, above the signed 32-bit limit of 2147483647, and
        // the strides go 0, -1, -2, so lost signs or swapped entries show.
        array.extents[i] = static_cast<uint32_t>(4000000000u - i);
        array.strides[i] = -static_cast<int32_t>(i);
    }
    array.elementType = 7;
    array.memorySize = 123;
    array.elementCount = 456;
    array.builtInNumber = 18;
    array.reserved1[3] = 9;
    array.reserved2[4] = 8;
    std::strcpy(array.dimensionText, "2, 3, 4");
    std::strcpy(array.initializer, "i1*i2");
    std::strcpy(array.indexNames, "a, b, c");
    array.sameValue = 1;
    array.reserved3[2] = 5;

    platform::RecordWriter writer;
    WriteArrayDataImage(array, writer);
    platform::RecordReader reader(writer.bytes());
    ARRAYDATA back;
    bool hadStorage = true;
    ASSERT_TRUE(ReadArrayDataImage(reader, back, hadStorage));
    EXPECT_FALSE(hadStorage);
    EXPECT_EQ(reader.remaining(), 0u);

    // A second writing compares the fields without naming them: one the reader dropped would lose
    // its odd value from above and change the bytes.
    platform::RecordWriter again;
    WriteArrayDataImage(back, again);
    EXPECT_EQ(again.bytes(), writer.bytes());
    EXPECT_EQ(back.data, nullptr);
}

TEST(ArrayData, ReadingKeepsTextsInsideTheirFieldsAndRefusesShortImages)
{
    std::vector<uint8_t> bytes(ARRAYDATA::kImageSize, 'A'); // no NUL anywhere
    platform::RecordReader reader(bytes);
    ARRAYDATA array;
    bool hadStorage = false;
    ASSERT_TRUE(ReadArrayDataImage(reader, array, hadStorage));
    // The storage mark read here is neither 0 nor 1 and still counts as storage, but data stays
    // null.
    EXPECT_TRUE(hadStorage);
    EXPECT_EQ(std::string_view(array.name).size(), 1000u);
    EXPECT_EQ(std::string_view(array.indexNames).size(), 100u);
    EXPECT_EQ(array.data, nullptr);

    // One byte short is refused, and hadStorage, true from the read above, must be cleared.
    bytes.resize(ARRAYDATA::kImageSize - 1);
    platform::RecordReader shortReader(bytes);
    EXPECT_FALSE(ReadArrayDataImage(shortReader, array, hadStorage));
    EXPECT_FALSE(hadStorage);
}

TEST(ArrayData, ElementSizesByTypeCode)
{
    auto sizes = ElementSizeTable();
    const int32_t expected[] = {8, 4, 4, 4, 2, 2, 1, 1};
    for (size_t code = 0; code < sizes.size(); ++code)
        EXPECT_EQ(sizes[code], code < 8 ? expected[code] : 0) << code;
}

TEST(ArrayData, BuiltInArraysHaveNameDimensionsAndNumberButNoData)
{
    const int32_t dimensions[] = {3, 3, 1, 3, 2, 3, 1, 1, 1, 1, 2, 2, 1, 1, 1, 3, 3, 1};
    std::vector<ARRAYDATA> arrays = BuiltInArrays();
    ASSERT_EQ(arrays.size(), 18u);
    for (size_t i = 0; i < arrays.size(); ++i) {
        SCOPED_TRACE(formula::kBuiltInArrayNames[i]);
        EXPECT_EQ(std::string_view(arrays[i].name), formula::kBuiltInArrayNames[i]);
        EXPECT_EQ(arrays[i].dimensionCount, dimensions[i]);
        EXPECT_EQ(arrays[i].builtInNumber, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(arrays[i].extents[0], 0u);
        EXPECT_EQ(arrays[i].strides[0], 0);
        EXPECT_EQ(arrays[i].elementCount, 0);
        EXPECT_EQ(arrays[i].memorySize, 0);
        EXPECT_EQ(arrays[i].data, nullptr);
    }
    // Fixed names, since the loop compares with a shared table: index 15 is XF, with number 16.
    EXPECT_EQ(std::string_view(arrays[15].name), "XF");
    EXPECT_EQ(std::string_view(arrays[17].name), "NF");
}

} // namespace
